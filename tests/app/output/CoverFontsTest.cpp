/*
 * Checks how a wanted font family, weight and slant become a real Qt font, for the bundled faces
 * and for faces uploaded with a cover. The bundled faces are loaded before each fixture test, and
 * the resolver then walks a family list until a name matches or a generic family is reached.
 * Uploads arrive as data addresses, are decoded, and are registered under a name that the cover
 * refers to. Those registrations outlast a single call, success and failure alike, so the tests
 * use a different upload name for each purpose.
 */
#include "output/BundledFonts.h"
#include "output/CoverFonts.h"
#include "output/FontResolver.h"

#include "cover/Vibe.h"

#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <gtest/gtest.h>

using namespace quillory;

namespace {

// Wraps a bundled font in the form an upload has. An unreadable resource gives an empty string.
QString resourceDataUrl(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QStringLiteral("data:font/woff;base64,") + QString::fromLatin1(file.readAll().toBase64());
}

class CoverFonts : public ::testing::Test {
protected:
    // A fatal failure in SetUp() keeps the test body from running, so missing resources are
    // reported once here and not as many wrong fonts.
    void SetUp() override { ASSERT_GT(bundledfonts::load(), 0) << "bundled faces are in the resources"; }
};

TEST_F(CoverFonts, EveryVibeResolvesToItsBundledFaceAtItsWeight)
{
    for (const Vibe& vibe : vibes()) {
        const QString family = QString::fromStdString(primaryFamily(vibe));
        const ResolvedFont resolved = resolveFont(splitFontFamilies(vibe.css), vibe.weight, false);
        EXPECT_EQ(resolved.matchedFamily, family);
        EXPECT_FALSE(resolved.generic);

        // Dereferenced below, hence the fatal check. The face carries the family name Qt knows it
        // by, which is compared separately from the style-sheet name.
        const auto face = bundledfonts::match(family, vibe.weight, false);
        ASSERT_TRUE(face) << family.toStdString();
        EXPECT_EQ(face->weight, vibe.weight) << family.toStdString();
        // QFontInfo describes the font that Qt really picked, while QFont itself would only repeat
        // the request.
        const QFontInfo info(resolved.font);
        EXPECT_EQ(info.family(), face->qtFamily) << family.toStdString();
        EXPECT_EQ(info.weight(), vibe.weight) << family.toStdString();
        EXPECT_FALSE(info.italic());
        // Asks the font database for an upright style of exactly this weight, so that the weight
        // is backed by a registered face.
        bool styleAtWeight = false;
        for (const QString& style : QFontDatabase::styles(face->qtFamily))
            styleAtWeight =
                styleAtWeight
                || (QFontDatabase::weight(face->qtFamily, style) == vibe.weight && !QFontDatabase::italic(face->qtFamily, style));
        EXPECT_TRUE(styleAtWeight) << family.toStdString() << " has a face of weight " << vibe.weight;
    }
}

TEST_F(CoverFonts, EveryRequestedStyleIsBundled)
{
    struct Style {
        const char* family;
        std::vector<int> weights;
        bool italic;
    };
    // The styles that have to be present, by family, weights and slant. A face removed from the
    // resources fails here by name.
    const Style styles[] = {
        {"Fraunces", {400, 600}, false},
        {"Fraunces", {400}, true},
        {"Marcellus", {400}, false},
        {"Cormorant Garamond", {400, 600}, false},
        {"Cormorant Garamond", {400}, true},
        {"Bodoni Moda", {500, 600, 700}, false},
        {"Bodoni Moda", {500}, true},
        {"Italiana", {400}, false},
        {"Tenor Sans", {400}, false},
        {"Jost", {300, 400, 500}, false},
        {"Cinzel", {500, 600}, false},
        {"Parisienne", {400}, false},
        {"DM Sans", {400, 500, 600, 700}, false},
        {"Outfit", {300, 400, 500, 600, 700, 800}, false},
    };
    for (const Style& style : styles)
        for (int weight : style.weights) {
            const auto face = bundledfonts::match(QString::fromLatin1(style.family), weight, style.italic);
            ASSERT_TRUE(face) << style.family << " " << weight;
            // A match alone is not enough, because a missing weight can be answered with a
            // neighbouring one; the weight and slant found must be those requested.
            EXPECT_EQ(face->weight, weight) << style.family;
            EXPECT_EQ(face->italic, style.italic) << style.family << " " << weight;
            const QFontInfo info(resolveFont(QStringList{QString::fromLatin1(style.family)}, weight, style.italic).font);
            EXPECT_EQ(info.weight(), weight) << style.family;
            EXPECT_EQ(info.italic(), style.italic) << style.family << " " << weight;
        }
}

TEST_F(CoverFonts, FallsBackAlongTheListToTheGenericFamily)
{
    // The unknown family is skipped and the generic one is taken, which is reported through
    // `generic` and the style hint.
    const ResolvedFont serif = resolveFont(QStringList{QStringLiteral("No Such Family"), QStringLiteral("serif")}, 400, false);
    EXPECT_EQ(serif.matchedFamily, QStringLiteral("serif"));
    EXPECT_TRUE(serif.generic);
    EXPECT_EQ(serif.font.styleHint(), QFont::Serif);
    for (const auto& [generic, hint] : {std::pair{"sans-serif", QFont::SansSerif}, std::pair{"cursive", QFont::Cursive}})
        EXPECT_EQ(resolveFont(QStringList{QString::fromLatin1(generic)}, 400, false).font.styleHint(), hint) << generic;

    // A weight the family lacks takes the nearest face by the style-sheet rule; a missing
    // slant is drawn oblique from the upright face.
    const QFontInfo cinzel(resolveFont(QStringList{QStringLiteral("cinzel")}, 650, true).font);
    // For weights above 500 the style-sheet rule looks at heavier faces first: 650 takes 700,
    // although 600 is just as near. The lower-case name also shows that family names match
    // regardless of case.
    EXPECT_EQ(cinzel.weight(), 700);
    EXPECT_EQ(cinzel.family(), QStringLiteral("Cinzel"));

    // With no known name and no generic family in the list, the matched family stays empty.
    EXPECT_TRUE(resolveFont(QStringList{QStringLiteral("Nothing Here")}, 400, false).matchedFamily.isEmpty());
}

TEST_F(CoverFonts, AnUploadedFaceRegistersOncePerName)
{
    const QString data = resourceDataUrl(QStringLiteral(":/fonts/parisienne-latin-400-normal.woff"));
    ASSERT_FALSE(data.isEmpty());

    const FontRegistration first = registerFontFace(QStringLiteral("My Upload"), data);
    ASSERT_TRUE(first.ok()) << first.error.toStdString();
    // The family returned is the one stored inside the font data, not the name chosen for the
    // upload.
    EXPECT_EQ(first.family, QStringLiteral("Parisienne"));
    // The data is not looked at again for a name already registered, so even unusable bytes give
    // the first result.
    const FontRegistration again = registerFontFace(QStringLiteral("My Upload"), QStringLiteral("data:,not a font"));
    EXPECT_TRUE(again.ok()) << "the first registration of a name stands";
    EXPECT_EQ(again.family, first.family);

    const FontRegistration broken = registerFontFace(QStringLiteral("Broken Upload"), QStringLiteral("data:,not a font"));
    EXPECT_FALSE(broken.ok());
    // Failures are remembered in the same way: good data under the same name does not repair it.
    EXPECT_FALSE(registerFontFace(QStringLiteral("Broken Upload"), data).ok()) << "a failed name stays failed";
    // An empty name is refused even when the data is good.
    EXPECT_FALSE(registerFontFace(QString(), data).ok());

    // Title text in the uploaded face, under the name the cover knows it by.
    CoverFields cover;
    // The vibe has a font of its own, but the uploaded one takes precedence for the title.
    cover.vibe = 5;
    cover.customFont = std::optional<CustomFont>(CustomFont{"My Upload", data.toStdString()});
    const ResolvedFont title = resolveTitleFont(titleMetrics(cover, 100));
    EXPECT_EQ(title.matchedFamily, QStringLiteral("My Upload"));
    EXPECT_EQ(QFontInfo(title.font).family(), QStringLiteral("Parisienne"));
}

TEST_F(CoverFonts, EnsureCoverFontOnlyForUploadedFaces)
{
    CoverFields cover;
    // No result at all means that there was nothing to register, which differs from a registration
    // that failed.
    EXPECT_FALSE(ensureCoverFont(cover));
    // Without data the name stands for an installed font, so again nothing is registered.
    cover.customFont = std::optional<CustomFont>(CustomFont{"Georgia", ""}); // an installed family by name
    EXPECT_FALSE(ensureCoverFont(cover));
    const QString data = resourceDataUrl(QStringLiteral(":/fonts/italiana-latin-400-normal.woff"));
    cover.customFont = std::optional<CustomFont>(CustomFont{"Cover Upload", data.toStdString()});
    const auto registration = ensureCoverFont(cover);
    ASSERT_TRUE(registration);
    EXPECT_EQ(registration->family, QStringLiteral("Italiana"));
    // The upload can now be looked up by the cover's name for it, which leads to Qt's family name.
    EXPECT_EQ(registeredFontFamily(QStringLiteral("Cover Upload")), QStringLiteral("Italiana"));
}

TEST(CoverFontData, DataAddresses)
{
    // With no base64 marker the text is percent-decoded, so %20 becomes a space; the media type
    // may be left out.
    EXPECT_EQ(dataUrlBytes(QStringLiteral("data:,Hello%20World")), QByteArray("Hello World"));
    // The scheme is matched in any letter case, and a line break inside the base64 text is
    // skipped.
    EXPECT_EQ(dataUrlBytes(QStringLiteral("DATA:font/ttf;base64,SGVs\nbG8=")), QByteArray("Hello"));
    // Characters outside the base64 alphabet, a missing comma and any other scheme give no value
    // rather than empty bytes.
    EXPECT_FALSE(dataUrlBytes(QStringLiteral("data:font/ttf;base64,@@@")));
    EXPECT_FALSE(dataUrlBytes(QStringLiteral("data:font/ttf;base64")));
    EXPECT_FALSE(dataUrlBytes(QStringLiteral("file:///tmp/font.ttf")));
}

} // namespace
