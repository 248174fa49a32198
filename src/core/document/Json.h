#pragma once
// JSON values whose object keys keep their insertion order, as stored album records need.

#include <nlohmann/json.hpp>

namespace quillory {

using Json = nlohmann::ordered_json;

// A number as a script engine would store it: whole values within the exactly representable
// range become JSON integers, so they are written "10" rather than "10.0".
Json jsonNumber(double value);

// Reads a JSON number (integer or floating) as a double; false for any other type.
bool readJsonNumber(const Json& value, double& out);

} // namespace quillory
