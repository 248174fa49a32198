/*
 * Turns an optional header value into a 32-bit number, or the fallback unless it is digits after
 * at most one plus sign.
 */
#include "imaging/RenditionService.h"

#include "bus/BusMessage.h"

namespace quillory::imaging {

quint32 parseMaxHeader(const std::optional<QByteArray>& value, quint32 fallback)
{
    if (!value || !isReadableHeaderValue(*value))
        return fallback;
    QByteArrayView digits(*value);
    if (digits.startsWith('+'))
        digits = digits.sliced(1);
    if (digits.isEmpty())
        return fallback;
    quint64 number = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9')
            return fallback;
        number = number * 10 + quint64(c - '0');
        // Checked after each digit, so the 64-bit number cannot wrap: 4294967295 passes,
        // 4294967296 does not.
        if (number > 0xffffffffULL)
            return fallback;
    }
    return quint32(number);
}

} // namespace quillory::imaging
