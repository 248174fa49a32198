/*
 * Walks a family list in order and returns a font for the first entry that can be supplied, trying
 * each entry as an uploaded face, then a bundled one, then a generic keyword, then an installed
 * family. The string-vector and title overloads only convert their input and end in the
 * QStringList version, which holds the search. Each path builds its font through styled, so the
 * weight limits and the slant are applied the same way whichever source wins.
 */
#include "output/FontResolver.h"

#include "output/BundledFonts.h"
#include "output/CoverFonts.h"

#include <QFontDatabase>

#include <algorithm>
#include <cmath>
#include <optional>

namespace quillory {

namespace {

std::optional<QFont::StyleHint> genericHint(const QString& family)
{
    const QString name = family.toLower();
    if (name == QLatin1String("serif"))
        return QFont::Serif;
    if (name == QLatin1String("sans-serif"))
        return QFont::SansSerif;
    if (name == QLatin1String("cursive"))
        return QFont::Cursive;
    if (name == QLatin1String("monospace"))
        return QFont::Monospace;
    if (name == QLatin1String("fantasy"))
        return QFont::Fantasy;
    return std::nullopt;
}

// The family's font, or the application's default font when there is no family.
QFont styled(const QString& family, int weight, bool italic)
{
    QFont font;
    if (!family.isEmpty())
        font.setFamily(family);
    // QFont takes weights from 1 to 1000, so a weight of 0 becomes 1 and 1200 becomes 1000.
    font.setWeight(static_cast<QFont::Weight>(std::clamp(weight, 1, 1000)));
    font.setItalic(italic);
    return font;
}

bool isInstalled(const QString& family)
{
    const QStringList installed = QFontDatabase::families();
    return std::any_of(installed.begin(), installed.end(),
                       [&](const QString& name) { return name.compare(family, Qt::CaseInsensitive) == 0; });
}

} // namespace

ResolvedFont resolveFont(const QStringList& families, int weight, bool italic)
{
    for (const QString& entry : families) {
        const QString family = entry.trimmed();
        if (family.isEmpty())
            continue;
        if (const auto uploaded = registeredFontFamily(family))
            return {styled(*uploaded, weight, italic), family, false};
        if (const auto face = bundledfonts::match(family, weight, italic)) {
            // The face's own family and weight select exactly that face; a slant it lacks is
            // drawn oblique.
            return {styled(face->qtFamily, face->weight, italic), family, false};
        }
        if (const auto hint = genericHint(family)) {
            QFont font = styled(QString(), weight, italic);
            // The hint must be set before defaultFamily is asked, because the answer depends on
            // it. Entries after a generic name are never reached.
            font.setStyleHint(*hint);
            font.setFamily(font.defaultFamily());
            return {font, family, true};
        }
        if (isInstalled(family))
            return {styled(family, weight, italic), family, false};
    }
    // Reached when the list is empty or holds only blank or unavailable names; the empty
    // matchedFamily tells the caller so.
    return {styled(QString(), weight, italic), QString(), false};
}

ResolvedFont resolveFont(const std::vector<std::string>& families, int weight, bool italic)
{
    QStringList list;
    for (const std::string& family : families)
        list.append(QString::fromStdString(family));
    return resolveFont(list, weight, italic);
}

ResolvedFont resolveTitleFont(const TitleMetrics& metrics)
{
    return resolveFont(metrics.families, static_cast<int>(std::lround(metrics.weight)), metrics.italic);
}

} // namespace quillory
