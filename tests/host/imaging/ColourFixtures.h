#pragma once
// Photos with an embedded colour profile, made at test time: a profile that Debian ships
// (colord-data) and JPEG files carrying a profile in APP2 segments.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <vector>

namespace quillory::imaging::testing {

inline constexpr char kAdobeRgbProfileFile[] = "/usr/share/color/icc/colord/AdobeRGB1998.icc";

inline QByteArray fileBytes(const char* path)
{
    QFile file(QString::fromLatin1(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A JPEG with `profile` in APP2 segments of at most `pieceSize` bytes, written in `order`
// (segment numbers from 1; a number missing from `order` is left out).
inline QByteArray jpegWithProfile(const QByteArray& jpeg, const QByteArray& profile, qsizetype pieceSize,
                                  std::vector<int> order = {})
{
    const int count = int((profile.size() + pieceSize - 1) / pieceSize);
    if (order.empty())
        for (int n = 1; n <= count; ++n)
            order.push_back(n);
    QByteArray segments;
    for (const int n : order) {
        const QByteArray piece = profile.mid(qsizetype(n - 1) * pieceSize, pieceSize);
        const QByteArray body = QByteArray("ICC_PROFILE", 12) + char(n) + char(count) + piece;
        segments += QByteArray("\xFF\xE2", 2) + char((body.size() + 2) >> 8) + char((body.size() + 2) & 0xFF) + body;
    }
    return jpeg.left(2) + segments + jpeg.mid(2);
}

} // namespace quillory::imaging::testing
