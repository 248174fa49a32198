/*
 * Decodes uploaded fonts from data addresses and registers them with Qt, remembering each result
 * by font name. ensureCoverFont takes name and data from a cover and passes them to
 * registerFontFace, which consults one process-wide table guarded by a mutex; registeredFontFamily
 * reads the same table without registering anything.
 */
#include "output/CoverFonts.h"

#include <QFontDatabase>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>

namespace quillory {

namespace {

struct UploadedFaces {
    QMutex mutex;
    QHash<QString, FontRegistration> byName;
};

UploadedFaces& uploadedFaces()
{
    static UploadedFaces faces;
    return faces;
}

FontRegistration registerBytes(const QString& dataUrl)
{
    const std::optional<QByteArray> bytes = dataUrlBytes(dataUrl);
    // An address that decodes to nothing is reported like a malformed one.
    if (!bytes || bytes->isEmpty())
        return {{}, QStringLiteral("The font data is not a data address")};
    const int id = QFontDatabase::addApplicationFontFromData(*bytes);
    // addApplicationFontFromData answers -1 for data Qt cannot load, so no family is looked up for
    // it.
    const QStringList families = id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList();
    if (families.isEmpty())
        return {{}, QStringLiteral("The font file could not be read")};
    return {families.first(), {}};
}

} // namespace

std::optional<QByteArray> dataUrlBytes(const QString& dataUrl)
{
    if (!dataUrl.startsWith(QLatin1String("data:"), Qt::CaseInsensitive))
        return std::nullopt;
    const qsizetype comma = dataUrl.indexOf(QLatin1Char(','));
    if (comma < 0)
        return std::nullopt;
    // For "data:font/ttf;base64,AAEC" the comma is at 20, so 15 characters from 5 on give
    // "font/ttf;base64".
    const QString header = dataUrl.mid(5, comma - 5).trimmed();
    // The body is percent-decoded first, then, for base64, read with white space ignored and
    // any other stray character refused.
    const QByteArray body = QByteArray::fromPercentEncoding(dataUrl.mid(comma + 1).toUtf8());
    if (!header.endsWith(QLatin1String(";base64"), Qt::CaseInsensitive))
        return body;
    QByteArray compact;
    compact.reserve(body.size());
    for (const char c : body)
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r' && c != '\f')
            compact.append(c);
    const auto decoded = QByteArray::fromBase64Encoding(compact, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return *decoded;
}

FontRegistration registerFontFace(const QString& name, const QString& dataUrl)
{
    if (name.isEmpty() || dataUrl.isEmpty())
        return {{}, QStringLiteral("No font name or data")};
    UploadedFaces& faces = uploadedFaces();
    // The lock is held through the registration, so two threads asking for the same name cannot
    // both register it.
    QMutexLocker lock(&faces.mutex);
    auto found = faces.byName.constFind(name);
    if (found != faces.byName.constEnd())
        return *found;
    FontRegistration result = registerBytes(dataUrl);
    faces.byName.insert(name, result);
    return result;
}

std::optional<QString> registeredFontFamily(const QString& name)
{
    UploadedFaces& faces = uploadedFaces();
    QMutexLocker lock(&faces.mutex);
    auto found = faces.byName.constFind(name);
    // A remembered failure answers none, just like an unknown name.
    if (found == faces.byName.constEnd() || !found->ok())
        return std::nullopt;
    return found->family;
}

std::optional<FontRegistration> ensureCoverFont(const CoverFields& cover)
{
    // Both levels are tested before the double dereference below: the field may be absent, or
    // present without a font.
    if (!cover.customFont || !*cover.customFont)
        return std::nullopt;
    const CustomFont& font = **cover.customFont;
    if (font.name.empty() || font.data.empty())
        return std::nullopt;
    return registerFontFace(QString::fromStdString(font.name), QString::fromStdString(font.data));
}

} // namespace quillory
