/*
 * Registers the fonts in the `:/fonts` resource folder with Qt and answers which registered face
 * fits a family, weight and slant. The first call to faces() does the registration and the list is
 * kept for the run; load() and match() both go through it. File names supply the family id, weight
 * and slant, while Qt supplies the registered names.
 */
#include "output/BundledFonts.h"

#include "cover/FontWeightMatch.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHash>
#include <QRegularExpression>

#include <vector>

namespace quillory::bundledfonts {

namespace {

// Resource names carry the face: "<family id>-latin-<weight>-<normal|italic>.woff".
struct FaceFile {
    QString familyId;
    int weight = 400;
    bool italic = false;
    QString qtFamily;
};

QList<BundledFace> registerAll()
{
    static const QRegularExpression pattern(QStringLiteral("^(.+)-latin-(\\d{3})-(normal|italic)\\.woff2?$"));
    std::vector<FaceFile> files;
    QDirIterator it(QStringLiteral(":/fonts"), QDir::Files);
    while (it.hasNext()) {
        const QString path = it.next();
        const QRegularExpressionMatch m = pattern.match(QFileInfo(path).fileName());
        // Registered even if the file name does not fit the pattern; such a face is known to Qt
        // but left out of the table.
        const int id = QFontDatabase::addApplicationFont(path);
        const QStringList families = id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList();
        if (!m.hasMatch() || families.isEmpty())
            continue;
        files.push_back({m.captured(1), m.captured(2).toInt(), m.captured(3) == QLatin1String("italic"), families.first()});
    }
    // A family's own name is the one its regular face is registered under; without a regular
    // face, the shortest of its names ("Jost" before "Jost Light").
    QHash<QString, QString> familyOf;
    for (const FaceFile& f : files)
        if (f.weight == 400 && !f.italic)
            familyOf.insert(f.familyId, f.qtFamily);
    QHash<QString, QString> shortest;
    for (const FaceFile& f : files) {
        auto found = shortest.find(f.familyId);
        // On equal lengths the first name met stays.
        if (found == shortest.end() || f.qtFamily.size() < found->size())
            shortest.insert(f.familyId, f.qtFamily);
    }
    // Only fills in families that have no upright face of weight 400.
    for (auto it = shortest.cbegin(); it != shortest.cend(); ++it)
        if (!familyOf.contains(it.key()))
            familyOf.insert(it.key(), it.value());
    QList<BundledFace> faces;
    for (const FaceFile& f : files)
        faces.append({familyOf.value(f.familyId), f.weight, f.italic, f.qtFamily});
    return faces;
}

} // namespace

const QList<BundledFace>& faces()
{
    // Initialisation of a function-local static runs once, even if several threads arrive
    // together.
    static const QList<BundledFace> registered = registerAll();
    return registered;
}

int load()
{
    return static_cast<int>(faces().size());
}

std::optional<BundledFace> match(const QString& family, int weight, bool italic)
{
    // The weight is chosen within one slant only: for an italic of a family with upright faces
    // alone, `wanted` stays empty, the weight comes from `others`, and the upright face is
    // returned.
    std::vector<int> wanted;
    std::vector<int> others;
    for (const BundledFace& face : faces())
        if (face.family.compare(family, Qt::CaseInsensitive) == 0)
            (face.italic == italic ? wanted : others).push_back(face.weight);
    const bool slantFound = !wanted.empty();
    const std::optional<int> chosen = matchFontWeight(slantFound ? wanted : others, weight);
    if (!chosen)
        return std::nullopt;
    const bool chosenItalic = slantFound ? italic : !italic;
    for (const BundledFace& face : faces())
        if (face.family.compare(family, Qt::CaseInsensitive) == 0 && face.weight == *chosen && face.italic == chosenItalic)
            return face;
    return std::nullopt;
}

} // namespace quillory::bundledfonts
