/*
 * Reads typed values out of one command's JSON arguments, with error_ as the state that links the
 * reads. They all go through find, which answers null once an error is set, so the first failure
 * is kept and later reads give empty or zero values. Such a value means nothing until ok() has
 * been checked. The payload is held by reference and must outlive this object.
 */
#include "bus/CommandArguments.h"

#include "files/NativeFile.h"

#include <cmath>
#include <limits>
#include <optional>

namespace quillory {

namespace {

// How an unexpected JSON value is described: `integer `-1``, `floating point `1.5``, ...
QString unexpected(const Json& value)
{
    switch (value.type()) {
    case Json::value_t::null:
        return QStringLiteral("null");
    case Json::value_t::boolean:
        return QStringLiteral("boolean `%1`").arg(value.get<bool>() ? "true" : "false");
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
        return QStringLiteral("integer `%1`").arg(QString::fromStdString(value.dump()));
    case Json::value_t::number_float: {
        const double v = value.get<double>();
        QString text = QString::number(v, 'g', 17);
        // A whole number such as 2 prints without a point and gets ".0", so that it is not taken
        // for an integer. 1.5 stays as it is, and so does 1e+20, whose exponent already marks it.
        if (std::isfinite(v) && std::trunc(v) == v && !text.contains(QLatin1Char('e')))
            text += QStringLiteral(".0");
        return QStringLiteral("floating point `%1`").arg(text);
    }
    case Json::value_t::string:
        return QStringLiteral("string \"%1\"").arg(QString::fromStdString(value.get<std::string>()));
    case Json::value_t::array:
        return QStringLiteral("sequence");
    case Json::value_t::object:
        return QStringLiteral("map");
    default:
        return QStringLiteral("value");
    }
}

} // namespace

CommandArguments::CommandArguments(QString command, const BusPayload& payload)
    : command_(std::move(command))
    , payload_(payload)
{
}

// Null has two meanings: with ok() still true an optional key is absent, otherwise this read or an
// earlier one failed. The pointer leads into the payload and is not a copy.
const Json* CommandArguments::find(const char* key, bool required)
{
    if (!ok())
        return nullptr;
    // A binary body has no keys, so even an optional read fails here.
    if (payload_.isBytes()) {
        error_ =
            QStringLiteral("command %1 expected a value for key %2 but the IPC call used a bytes payload").arg(command_, key);
        return nullptr;
    }
    static const Json empty = Json::object();
    // Arguments that are absent or not an object count as an empty object: a required key is then
    // reported missing and an optional one is simply absent.
    const Json& args = payload_.args && payload_.args->is_object() ? *payload_.args : empty;
    auto it = args.find(key);
    if (it == args.end()) {
        if (required)
            error_ = QStringLiteral("command %1 missing required key %2").arg(command_, key);
        return nullptr;
    }
    return &*it;
}

// Overwrites error_ without looking at it. Callers get here only after find has answered a value,
// which proves that no earlier error would be lost.
void CommandArguments::invalid(const char* key, const QString& description)
{
    error_ = QStringLiteral("invalid args `%1` for command `%2`: %3").arg(key, command_, description);
}

QString CommandArguments::text(const char* key)
{
    const Json* value = find(key, true);
    if (!value)
        return {};
    if (!value->is_string()) {
        invalid(key, QStringLiteral("invalid type: %1, expected a string").arg(unexpected(*value)));
        return {};
    }
    return QString::fromStdString(value->get<std::string>());
}

std::optional<QString> CommandArguments::optionalText(const char* key)
{
    const Json* value = find(key, false);
    if (!value || value->is_null())
        return std::nullopt;
    // A wrong type answers nullopt just as an absent key does; only ok() tells the two apart.
    if (!value->is_string()) {
        invalid(key, QStringLiteral("invalid type: %1, expected a string").arg(unexpected(*value)));
        return std::nullopt;
    }
    return QString::fromStdString(value->get<std::string>());
}

// A whole number of zero or more, however the value was built (a parsed text gives an
// unsigned number, a value made in the program a signed one).
static std::optional<std::uint64_t> nonNegativeInteger(const Json& value)
{
    // The unsigned test has to come first: is_number_integer is true for unsigned numbers as well,
    // and one above 9223372036854775807 would turn negative when read as int64.
    if (value.is_number_unsigned())
        return value.get<std::uint64_t>();
    if (value.is_number_integer() && value.get<std::int64_t>() >= 0)
        return static_cast<std::uint64_t>(value.get<std::int64_t>());
    return std::nullopt;
}

std::uint64_t CommandArguments::usize(const char* key)
{
    const Json* value = find(key, true);
    if (!value)
        return 0;
    if (const auto whole = nonNegativeInteger(*value))
        return *whole;
    // -1 has the right type but a bad value, giving "invalid value: integer `-1`, expected usize".
    // 1.0 is a float and is reported as an invalid type, although it is whole.
    if (value->is_number_integer())
        invalid(key, QStringLiteral("invalid value: %1, expected usize").arg(unexpected(*value)));
    else
        invalid(key, QStringLiteral("invalid type: %1, expected usize").arg(unexpected(*value)));
    return 0;
}

std::uint32_t CommandArguments::u32(const char* key)
{
    const Json* value = find(key, true);
    if (!value)
        return 0;
    // 4294967295 is the largest number accepted. 4294967296 fails this test and is reported below
    // as an invalid value, not cut down to 0.
    if (const auto whole = nonNegativeInteger(*value); whole && *whole <= std::numeric_limits<std::uint32_t>::max())
        return static_cast<std::uint32_t>(*whole);
    if (value->is_number_integer())
        invalid(key, QStringLiteral("invalid value: %1, expected u32").arg(unexpected(*value)));
    else
        invalid(key, QStringLiteral("invalid type: %1, expected u32").arg(unexpected(*value)));
    return 0;
}

QStringList CommandArguments::textList(const char* key)
{
    const Json* value = find(key, true);
    if (!value)
        return {};
    if (!value->is_array()) {
        invalid(key, QStringLiteral("invalid type: %1, expected a sequence").arg(unexpected(*value)));
        return {};
    }
    QStringList list;
    for (const auto& item : *value) {
        // One item that is not a text rejects the whole list; the error names the key and the
        // item's value, not its position.
        if (!item.is_string()) {
            invalid(key, QStringLiteral("invalid type: %1, expected a string").arg(unexpected(item)));
            return {};
        }
        list << QString::fromStdString(item.get<std::string>());
    }
    return list;
}

QString CommandArguments::existingPath(const char* key)
{
    QString path = text(key);
    // ok() comes first so that a failed read keeps its own message and its empty path is not
    // looked up. The path is answered even when the file is missing.
    if (ok() && !pathExists(path))
        error_ = QStringLiteral("File not found on disk");
    return path;
}

} // namespace quillory
