/*
 * Finds headers by scanning the list in order, so when two names differ only in case the first
 * one's value is answered, and checks header values byte by byte.
 */
#include "bus/BusMessage.h"

namespace quillory {

namespace {

std::optional<QByteArray> headerIn(const BusHeaders& headers, const QString& name)
{
    for (const auto& [key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return std::nullopt;
}

} // namespace

std::optional<QByteArray> BusRequest::header(const QString& name) const
{
    return headerIn(headers, name);
}

std::optional<QByteArray> BusResult::header(const QString& name) const
{
    return headerIn(headers, name);
}

bool isReadableHeaderValue(const QByteArray& value)
{
    for (const char c : value) {
        const auto byte = static_cast<unsigned char>(c);
        // Line breaks and DEL (0x7f) are refused, as is a UTF-8 byte such as 0xC3; an empty value
        // passes.
        if (byte != '\t' && (byte < 0x20 || byte >= 0x7f))
            return false;
    }
    return true;
}

} // namespace quillory
