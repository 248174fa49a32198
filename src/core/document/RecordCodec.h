#pragma once
// Field tables that read and write typed records from and to stored JSON objects. A key
// whose value has the wrong type for its field is kept verbatim with the unknown keys, so
// nothing a reader does not understand is changed or dropped.

#include "Album.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace quillory::codec {

inline bool decode(const Json& j, double& out) { return readJsonNumber(j, out); }
inline bool decode(const Json& j, bool& out)
{
    if (!j.is_boolean())
        return false;
    out = j.get<bool>();
    return true;
}
inline bool decode(const Json& j, std::string& out)
{
    if (!j.is_string())
        return false;
    out = j.get<std::string>();
    return true;
}
inline bool decode(const Json& j, Point& out)
{
    if (!j.is_object() || !j.contains("x") || !j.contains("y"))
        return false;
    return readJsonNumber(j["x"], out.x) && readJsonNumber(j["y"], out.y);
}
inline bool decode(const Json& j, CustomFont& out)
{
    if (!j.is_object() || !j.contains("name") || !j.contains("data"))
        return false;
    return decode(j["name"], out.name) && decode(j["data"], out.data);
}
template <class T>
bool decode(const Json& j, std::optional<T>& out)
{
    T value{};
    if (!decode(j, value))
        return false;
    out = std::move(value);
    return true;
}
template <class T>
bool decode(const Json& j, Nullable<T>& out)
{
    if (j.is_null()) {
        out = std::optional<T>{};
        return true;
    }
    T value{};
    if (!decode(j, value))
        return false;
    out = std::optional<T>(std::move(value));
    return true;
}

inline Json encode(double v) { return jsonNumber(v); }
inline Json encode(bool v) { return Json(v); }
inline Json encode(const std::string& v) { return Json(v); }
inline Json encode(const Point& p)
{
    Json j = Json::object();
    j["x"] = jsonNumber(p.x);
    j["y"] = jsonNumber(p.y);
    return j;
}
inline Json encode(const CustomFont& f)
{
    Json j = Json::object();
    j["name"] = f.name;
    j["data"] = f.data;
    return j;
}

// Writes a value under its key; optional values only when present.
template <class T>
void encodeInto(Json& out, const std::string& key, const T& value)
{
    out[key] = encode(value);
}
template <class T>
void encodeInto(Json& out, const std::string& key, const std::optional<T>& value)
{
    if (value)
        out[key] = encode(*value);
}
template <class T>
void encodeInto(Json& out, const std::string& key, const Nullable<T>& value)
{
    if (!value)
        return;
    out[key] = *value ? encode(**value) : Json(nullptr);
}

template <class R>
struct Field {
    std::string key;
    std::function<bool(R&, const Json&)> read;
    std::function<void(const R&, Json&)> write;
};

template <class R, class T>
Field<R> field(std::string key, T R::*member)
{
    return {key, [member](R& record, const Json& j) { return decode(j, record.*member); },
            [key, member](const R& record, Json& out) { encodeInto(out, key, record.*member); }};
}

// Reads every key of `object` into `record` through `fields`; keys in `skip` are ignored
// and everything else that no field takes goes to `extras` in order.
template <class R>
void readFields(const std::vector<Field<R>>& fields, const Json& object, R& record, Json& extras,
                const std::vector<std::string>& skip = {})
{
    for (auto it = object.begin(); it != object.end(); ++it) {
        const std::string& key = it.key();
        if (std::find(skip.begin(), skip.end(), key) != skip.end())
            continue;
        bool taken = false;
        for (const auto& f : fields) {
            if (f.key == key) {
                taken = f.read(record, it.value());
                break;
            }
        }
        if (!taken)
            extras[key] = it.value();
    }
}

template <class R>
void writeFields(const std::vector<Field<R>>& fields, const R& record, Json& out)
{
    for (const auto& f : fields)
        f.write(record, out);
}

inline void appendExtras(const Json& extras, Json& out)
{
    for (auto it = extras.begin(); it != extras.end(); ++it)
        if (!out.contains(it.key()))
            out[it.key()] = it.value();
}

} // namespace quillory::codec
