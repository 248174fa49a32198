#pragma once
// Field tables that read and write typed records from and to stored JSON objects.
//
// A record read from storage keeps the object it was read from. Writing it walks that
// object's keys in their order: a known field whose value still is what reading gave writes
// the stored value itself (wrong-typed values, extra members and number spellings included),
// a changed field writes its new value in the same place, an absent field is left out, and
// every other key is written as stored. Fields set later that were not stored follow at the
// end. A record the program made writes every field in table order.

#include "document/Album.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quillory::codec {

inline bool decode(const Json& j, double& out)
{
    return readJsonNumber(j, out);
}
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

inline Json encode(double v)
{
    return jsonNumber(v);
}
inline Json encode(bool v)
{
    return Json(v);
}
inline Json encode(const std::string& v)
{
    return Json(v);
}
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

// The value written for a field; none when an optional field is absent.
template <class T>
std::optional<Json> written(const T& value)
{
    return encode(value);
}
template <class T>
std::optional<Json> written(const std::optional<T>& value)
{
    if (!value)
        return std::nullopt;
    return encode(*value);
}
template <class T>
std::optional<Json> written(const Nullable<T>& value)
{
    if (!value)
        return std::nullopt;
    return *value ? encode(**value) : Json(nullptr);
}

template <class R>
struct Field {
    std::string key;
    // Takes a stored value into the record; false (record untouched) when its type is wrong.
    std::function<bool(R&, const Json&)> read;
    // The record's current value.
    std::function<std::optional<Json>(const R&)> current;
    // What reading gives for a stored value, or for an absent key (null pointer).
    std::function<std::optional<Json>(const Json*)> readable;
};

template <class R, class T>
Field<R> field(std::string key, T R::*member)
{
    const T absent = R{}.*member;
    return {std::move(key),
            [member](R& record, const Json& j) {
                T value = record.*member;
                if (!decode(j, value))
                    return false;
                record.*member = std::move(value);
                return true;
            },
            [member](const R& record) { return written(record.*member); },
            [absent](const Json* j) {
                T value = absent;
                if (j && !decode(*j, value))
                    value = absent;
                return written(value);
            }};
}

template <class R>
const Field<R>* findField(const std::vector<Field<R>>& fields, const std::string& key)
{
    for (const auto& f : fields)
        if (f.key == key)
            return &f;
    return nullptr;
}

template <class R>
void readFields(const std::vector<Field<R>>& fields, const Json& object, R& record)
{
    for (auto it = object.begin(); it != object.end(); ++it)
        if (const Field<R>* f = findField(fields, it.key()))
            f->read(record, it.value());
}

// A changed object value written over a stored object keeps the stored object's other
// members and its member order.
inline Json writtenOver(const Json& stored, Json now)
{
    if (!stored.is_object() || !now.is_object())
        return now;
    Json merged = stored;
    for (auto it = now.begin(); it != now.end(); ++it)
        merged[it.key()] = std::move(it.value());
    return merged;
}

// Writes a known field found in the stored object at its place.
template <class R>
void writeStoredField(const Field<R>& f, const R& record, const Json& stored, Json& out)
{
    std::optional<Json> now = f.current(record);
    if (now == f.readable(&stored))
        out[f.key] = stored;
    else if (now)
        out[f.key] = writtenOver(stored, std::move(*now));
}

// Writes the fields the stored object does not hold: all present ones for a record the
// program made (`stored` null), else only those an edit has set.
template <class R>
void writeNewFields(const std::vector<Field<R>>& fields, const R& record, const Json* stored, Json& out)
{
    for (const auto& f : fields) {
        if (stored && stored->contains(f.key))
            continue;
        std::optional<Json> now = f.current(record);
        if (now && (!stored || now != f.readable(nullptr)))
            out[f.key] = std::move(*now);
    }
}

} // namespace quillory::codec
