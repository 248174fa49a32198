/*
 * Takes file names apart and builds numbered variants purely as text, without looking at the disk.
 * numberedName relies on splitExtension to put the number before the extension.
 */
#include "files/PathNames.h"

#include <QRegularExpression>
#include <QStringList>

namespace quillory {

std::optional<QString> lastPathComponent(const QString& path)
{
    static const QRegularExpression separators(QStringLiteral("[/\\\\]"));
    QStringList parts = path.split(separators, Qt::SkipEmptyParts);
    // Dropping "." parts lets "a/b/./" give "b"; a final ".." names no file and is refused below.
    parts.removeAll(QStringLiteral("."));
    if (parts.isEmpty() || parts.last() == QLatin1String(".."))
        return std::nullopt;
    return parts.last();
}

StemAndExtension splitExtension(const QString& name)
{
    if (name == QLatin1String(".."))
        return {name, std::nullopt};
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot <= 0)
        return {name, std::nullopt};
    // A trailing dot yields an empty extension, not a missing one, so "photo." numbers as "photo
    // (2).".
    return {name.left(dot), name.mid(dot + 1)};
}

QString numberedName(const QString& name, int n)
{
    StemAndExtension parts = splitExtension(name);
    // Only an empty name has an empty stem, because a leading dot stays in the stem.
    const QString stem = parts.stem.isEmpty() ? QStringLiteral("file") : parts.stem;
    if (parts.extension)
        return QStringLiteral("%1 (%2).%3").arg(stem).arg(n).arg(*parts.extension);
    return QStringLiteral("%1 (%2)").arg(stem).arg(n);
}

} // namespace quillory
