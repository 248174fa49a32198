#include "bus/BusMessage.h"

namespace quillory {

std::optional<QByteArray> BusRequest::header(const QString& name) const
{
    for (const auto& [key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return std::nullopt;
}

bool isReadableHeaderValue(const QByteArray& value)
{
    for (const char c : value) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte != '\t' && (byte < 0x20 || byte >= 0x7f))
            return false;
    }
    return true;
}

} // namespace quillory
