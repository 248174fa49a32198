/*
 * Converts paths between QString and the raw bytes used by system calls, keeping bytes that are
 * not valid UTF-8. pathFromSystem turns each such byte into a lone low surrogate, and systemPath
 * turns it back. Valid text between them goes through Qt's UTF-8 conversion in whole runs.
 */
#include "files/SystemPath.h"

#include "SystemError.h"

#include <cerrno>

namespace quillory {

namespace {

// An escaped byte is this base plus its value, so 0xFF becomes U+DCFF. Bytes below 0x80 are always
// valid, which is why escapes start at U+DC80.
constexpr char16_t kEscapeBase = 0xDC00;

// Length of the valid UTF-8 sequence at `data` (at most `available` bytes), 0 when invalid.
int validSequenceLength(const unsigned char* data, qsizetype available)
{
    const unsigned char lead = data[0];
    int length;
    char32_t minimum;
    if (lead < 0x80)
        return 1;
    // 0xC0 and 0xC1 are left out because they could only begin overlong forms.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        minimum = 0x10000;
    } else {
        return 0;
    }
    if (available < length)
        return 0;
    // The shift leaves the lead byte's payload bits: 0x1F for two bytes, 0x0F for three, 0x07 for
    // four. For 0xC3 0xA9 that gives 3, and the loop makes it (3 << 6) | 0x29 = 0xE9.
    char32_t code = lead & (0xFF >> (length + 1));
    for (int i = 1; i < length; ++i) {
        if ((data[i] & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (data[i] & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not valid UTF-8.
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return length;
}

} // namespace

std::optional<QByteArray> systemPath(const QString& path, QString* error)
{
    if (path.contains(QChar(u'\0'))) {
        if (error)
            *error = osErrorText(EINVAL);
        return std::nullopt;
    }
    QByteArray bytes;
    bytes.reserve(path.size());
    // Start of the text not yet converted. Converting runs rather than single units keeps
    // surrogate pairs together.
    qsizetype plainFrom = 0;
    const auto flushPlain = [&](qsizetype to) {
        if (to > plainFrom)
            bytes += QStringView(path).mid(plainFrom, to - plainFrom).toUtf8();
    };
    for (qsizetype i = 0; i < path.size(); ++i) {
        const char16_t unit = path[i].unicode();
        if (unit >= 0xDC80 && unit <= 0xDCFF) {
            // An escaped byte, unless it is the low half of a proper surrogate pair.
            const bool paired = i > 0 && QChar::isHighSurrogate(path[i - 1].unicode());
            // The low half of a real pair, as in many emoji, stays in the plain run and is encoded
            // with its partner.
            if (!paired) {
                flushPlain(i);
                bytes += char(unit - kEscapeBase);
                plainFrom = i + 1;
            }
        }
    }
    flushPlain(path.size());
    return bytes;
}

QString pathFromSystem(const QByteArray& bytes)
{
    QString path;
    path.reserve(bytes.size());
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    qsizetype validFrom = 0;
    qsizetype i = 0;
    while (i < bytes.size()) {
        // The remaining length is passed along, so a sequence cut off at the end counts as invalid
        // and is not read past the buffer.
        const int length = validSequenceLength(data + i, bytes.size() - i);
        if (length > 0) {
            i += length;
            continue;
        }
        // The valid run goes out first to keep the order. Only one byte is then escaped and
        // checking resumes at the next, so "a", 0xFF, "b" gives "a", U+DCFF, "b".
        path += QString::fromUtf8(bytes.constData() + validFrom, i - validFrom);
        path += QChar(char16_t(kEscapeBase + data[i]));
        ++i;
        validFrom = i;
    }
    path += QString::fromUtf8(bytes.constData() + validFrom, bytes.size() - validFrom);
    return path;
}

} // namespace quillory
