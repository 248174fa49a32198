#pragma once
// Random identifiers of spreads, photos, frames and stored projects.

#include <cstdint>
#include <string>

namespace quillory {

// A uniformly random fraction in [0, 1) with 52 random bits.
double randomFraction();

// The base-36 digits after "0." of a fraction, as the shortest text that reads back to the
// same double (the form a script engine prints); empty for 0.
std::string fractionBase36Digits(double fraction);

// Shortest decimal text of a double in plain notation, e.g. "0.2857130941".
std::string shortestDecimal(double value);

// Non-negative integer in base 36 with lower-case digits.
std::string integerBase36(std::uint64_t value);

// Spread and pool photo ids: up to 9 base-36 digits of a random fraction.
std::string newItemId();

// Frame ids: "l-" or "r-" followed by a random decimal fraction.
std::string newSlotId(char pageLetter);

// Frame ids made by re-flowing a page: "slot-" followed by random base-36 digits.
std::string newReflowSlotId();

} // namespace quillory

namespace quillory {
// Keys of the local project store: "proj_" + time in base 36 + "_" + 6 random base-36 digits.
std::string newProjectKey(std::int64_t nowMs);
} // namespace quillory
