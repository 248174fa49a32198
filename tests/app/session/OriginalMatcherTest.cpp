/*
 * Tests how a photo finds its original among a list of candidate files. Names are normalised
 * first, then an equal name is preferred to an equal stem, and the size decides between files of
 * the same name. take() gives each file out once, so the order of the calls within a test matters.
 */
#include "session/OriginalMatcher.h"

#include <gtest/gtest.h>

using namespace quillory;

namespace {

// Every photo gets the same id, so a match cannot rest on it. A size of 0 stands for unknown.
PoolPhoto photoNamed(const char* name, double size = 0, const char* path = nullptr)
{
    PoolPhoto photo;
    photo.id = std::string("p");
    photo.name = std::string(name);
    photo.size = size;
    if (path)
        photo.path = std::string(path);
    return photo;
}

} // namespace

TEST(OriginalMatcher, NamesAreComparedByLastComponentCompositionAndCase)
{
    struct Case {
        const char* input;
        const char* name;
        const char* stem;
    };
    const Case cases[] = {
        {"C:\\Photos\\Beach.JPG", "beach.jpg", "beach"},
        {"/home/anna/2024/IMG_1.tar.gz", "img_1.tar.gz", "img_1.tar"},
        {"  Party.PNG  ", "party.png", "party"},
        {".hidden", ".hidden", ".hidden"},
        {"noextension", "noextension", "noextension"},
        {"Cafe\xCC\x81.jpg", "caf\xC3\xA9.jpg", "caf\xC3\xA9"}, // decomposed é becomes one character
        {"CAF\xC3\x89.JPG", "caf\xC3\xA9.jpg", "caf\xC3\xA9"},
        {"folder/", "", ""},
    };
    for (const Case& c : cases) {
        // The stem is taken from the normalised name and ends at the last dot: "img_1.tar.gz"
        // gives "img_1.tar". A dot in first place starts no extension.
        const QString name = normaliseFileName(QString::fromUtf8(c.input));
        EXPECT_EQ(name, QString::fromUtf8(c.name)) << c.input;
        EXPECT_EQ(fileStem(name), QString::fromUtf8(c.stem)) << c.input;
    }
}

TEST(OriginalMatcher, SameNameBeatsSameStem)
{
    // The PNG comes first in the list, so a search by stem or by list order alone would pick the
    // wrong file.
    OriginalMatcher matcher({{"/new/beach.png", "beach.png", 10}, {"/new/Beach.JPG", "Beach.JPG", 20}});
    const auto match = matcher.take(photoNamed("beach.jpg"));
    ASSERT_TRUE(match);
    EXPECT_EQ(match->path, "/new/Beach.JPG");
    // The stem finds the other file for a second photo of that stem; then nothing is left.
    const auto second = matcher.take(photoNamed("BEACH.tif"));
    ASSERT_TRUE(second);
    EXPECT_EQ(second->path, "/new/beach.png");
    EXPECT_FALSE(matcher.take(photoNamed("beach.jpg")));
}

TEST(OriginalMatcher, SizeChoosesAmongFilesOfTheSameName)
{
    OriginalMatcher matcher({{"/a/IMG_1.jpg", "IMG_1.jpg", 100}, {"/b/IMG_1.jpg", "IMG_1.jpg", 200}});
    // The second photo asks first: each still takes the file of its own size.
    const auto large = matcher.take(photoNamed("IMG_1.jpg", 200));
    const auto small = matcher.take(photoNamed("IMG_1.jpg", 100));
    ASSERT_TRUE(large && small);
    EXPECT_EQ(large->path, "/b/IMG_1.jpg");
    EXPECT_EQ(small->path, "/a/IMG_1.jpg");

    // Unknown sizes take the first file.
    OriginalMatcher unknown({{"/a/x.jpg", "x.jpg", 100}, {"/b/x.jpg", "x.jpg", 0}});
    EXPECT_EQ(unknown.take(photoNamed("x.jpg", 0))->path, "/a/x.jpg");
    // 300 fits neither size, and the first file is already taken, so the one left is answered.
    EXPECT_EQ(unknown.take(photoNamed("x.jpg", 300))->path, "/b/x.jpg");
}

TEST(OriginalMatcher, NamesComeFromPathsWhenMissing)
{
    // Both names are empty and come from the paths instead, one with slashes and one with
    // backslashes; lower-casing then makes them equal.
    OriginalMatcher matcher({{"/disk/Holiday/DSC_0042.NEF.jpg", "", 0}});
    const auto match = matcher.take(photoNamed("", 0, "D:\\old\\dsc_0042.nef.jpg"));
    ASSERT_TRUE(match);
    EXPECT_EQ(match->path, "/disk/Holiday/DSC_0042.NEF.jpg");
    // With neither name nor path there is nothing to compare, and an empty name must not match.
    EXPECT_FALSE(OriginalMatcher({{"/x/other.jpg", "other.jpg", 0}}).take(photoNamed("")));
}
