/*
 * The tests cover an album's JSON record, which holds settings, photo entries, spreads, a
 * thumbnail id and the save time but no picture bytes. On the way back, recordPhotoIds lists the
 * ids, photoFromKeptBytes rebuilds a photo from its entry and whatever bytes were kept, and
 * albumFromRecord fills the frames from the pool it is given. ProjectRecordText writes the same
 * record as text while keeping pieces between calls, so projectRecord's dump serves as its
 * reference.
 */
#include "document/ProjectRecord.h"
#include "document/ProjectRecordText.h"
#include "document/StoredForm.h"

#include <gtest/gtest.h>

using namespace quillory;

namespace {

// Each call makes a separate buffer, and the checks on Bytes compare pointers, so they tell which
// buffer was used and not just that the contents match.
Bytes bytesOf(const std::string& text)
{
    return std::make_shared<const std::vector<std::uint8_t>>(text.begin(), text.end());
}

PhotoRef photo(const std::string& id, std::optional<std::string> path = std::nullopt)
{
    auto p = std::make_shared<PoolPhoto>();
    p->id = id;
    p->name = id + ".jpg";
    p->size = 2048;
    p->aspectRatio = 1.5;
    p->path = std::move(path);
    return p;
}

// The cover has only a back photo, while another photo sits in a frame and comes first in the
// pool. This lets the tests see that the cover is preferred when the thumbnail id is picked.
Album albumWithBackCover()
{
    const PhotoRef a = photo("a", "/photos/a.jpg");
    const PhotoRef b = photo("b");
    auto cover = std::make_shared<Spread>();
    cover->id = "cov";
    cover->isCoverKey = true;
    cover->cover.backImage = b;
    auto frame = std::make_shared<Slot>();
    frame->id = "l-0.5";
    frame->image = a;
    auto spread = std::make_shared<Spread>();
    spread->id = "s1";
    spread->left = {frame};

    Album album;
    // The settings are read from JSON so that they carry a key the program does not know.
    album.settings = settingsFromJson(Json::parse(R"({"name":"Holiday","size":"12x8","futureKey":"kept"})"));
    album.photos = PhotoList({a, b});
    album.spreads = SpreadList({cover, spread});
    return album;
}

} // namespace

TEST(ProjectRecord, HoldsKeysInOrderWithoutBytesAndReadsBack)
{
    const Album album = albumWithBackCover();
    const Json record = projectRecord(album, 1734000000123);

    std::vector<std::string> keys;
    for (auto it = record.begin(); it != record.end(); ++it)
        keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"settings", "photos", "spreads", "thumbId", "savedAt"}));
    EXPECT_EQ(record["thumbId"], "b") << "the cover's back photo represents an album without a front photo";
    EXPECT_EQ(record["savedAt"], 1734000000123);
    EXPECT_EQ(record["photos"][0].dump(), R"({"id":"a","name":"a.jpg","size":2048,"aspectRatio":1.5,"path":"/photos/a.jpg"})");
    // A photo without a path is written with a null path.
    EXPECT_TRUE(record["photos"][1]["path"].is_null());
    EXPECT_EQ(recordPhotoIds(record), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(recordSavedAt(record), 1734000000123);

    // The pool holds only photo b. Frames are filled from this pool and not from the record's
    // photo entries, so a's frame comes back empty although the record lists a.
    const Album loaded = albumFromRecord(record, PhotoList({album.photos[1]}));
    EXPECT_EQ(loaded.settings.name, "Holiday");
    EXPECT_EQ(record["settings"]["futureKey"], "kept");
    ASSERT_EQ(loaded.spreads.size(), 2u);
    EXPECT_EQ(loaded.spreads[0]->cover.backImage, album.photos[1]);
    EXPECT_EQ(loaded.spreads[1]->left[0]->image, nullptr) << "a photo outside the pool leaves its frame empty";
    EXPECT_EQ(loaded.spreads[1]->left[0]->id, "l-0.5");
}

TEST(ProjectRecord, AnAlbumWithoutPhotosHasNoThumbId)
{
    Album album;
    // With no photo placed and none in the pool, there is nothing to take an id from.
    album.spreads = SpreadList({std::make_shared<Spread>()});
    EXPECT_TRUE(projectRecord(album, 5)["thumbId"].is_null());
}

TEST(ProjectRecord, PhotoIdsAreReadAsTextFromListsOnly)
{
    // A numeric id is turned into text, 12 giving "12", while entries without an id or that are
    // not objects are skipped. If photos is not a list, or the record is not an object, the result
    // is empty.
    const struct {
        const char* record;
        std::vector<std::string> ids;
    } cases[] = {
        {R"({"photos":[{"id":"x"},{"id":12},{"name":"no id"},"not an entry",{"id":"y"}]})", {"x", "12", "y"}},
        {R"({"photos":{"id":"x"}})", {}},
        {R"({"settings":{}})", {}},
        {R"([1,2])", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(recordPhotoIds(Json::parse(c.record)), c.ids) << c.record;
}

TEST(ProjectRecord, SavedAtDefaultsToZero)
{
    // In turn: a missing key, text instead of a number, a number too large for 64 bits, and a
    // record that is not an object.
    for (const char* text : {R"({})", R"({"savedAt":"yesterday"})", R"({"savedAt":1e300})", R"([])"})
        EXPECT_EQ(recordSavedAt(Json::parse(text)), 0) << text;
    // A whole number stored in floating-point form still counts.
    EXPECT_EQ(recordSavedAt(Json::parse(R"({"savedAt":1700000000000.0})")), 1700000000000);
}

TEST(ProjectRecord, PhotoFromKeptBytes)
{
    const Bytes original = bytesOf("original");
    const Bytes thumb = bytesOf("thumb");
    const Bytes display = bytesOf("display");
    const Json withPath = Json::parse(R"({"id":"p","name":"p.png","size":10,"aspectRatio":0.75,"path":"/d/p.png"})");
    const Json withoutPath = Json::parse(R"({"id":"p","name":"p.png","size":10,"aspectRatio":0.75,"path":null})");
    // Expected back only as the version of a url that points at a path.
    const std::int64_t now = 1700000000999;

    struct Expected {
        Bytes file, url, thumbUrl, thumbBlob, displayBlob;
        bool urlIsPath, displayReady, needsFull;
    };
    // A kept original wins even if the photo has a path, and alone it also serves as the thumbnail
    // url while thumbBlob stays null. Without it, a photo with a thumbnail and a path shows the
    // file on disk, drops the display copy and needs no original. With a thumbnail but no path it
    // shows the display copy, or else the thumbnail, and is marked as needing its original.
    const struct {
        const char* name;
        const Json& entry;
        KeptPhotoBytes kept;
        // Empty where no photo can be rebuilt: neither a display copy alone nor a path alone is
        // enough.
        std::optional<Expected> expected;
    } cases[] = {
        {"original and display",
         withoutPath,
         {original, "image/png", thumb, display},
         Expected{original, display, thumb, thumb, display, false, true, false}},
        {"original alone",
         withPath,
         {original, "image/png", nullptr, nullptr},
         Expected{original, original, original, nullptr, nullptr, false, true, false}},
        {"thumbnail of a photo on disk",
         withPath,
         {nullptr, "", thumb, display},
         Expected{nullptr, nullptr, thumb, thumb, nullptr, true, false, false}},
        {"thumbnail and display copy",
         withoutPath,
         {nullptr, "", thumb, display},
         Expected{nullptr, display, thumb, thumb, display, false, true, true}},
        {"thumbnail alone",
         withoutPath,
         {nullptr, "", thumb, nullptr},
         Expected{nullptr, thumb, thumb, thumb, nullptr, false, false, true}},
        {"display copy alone", withoutPath, {nullptr, "", nullptr, display}, std::nullopt},
        {"nothing kept", withPath, {}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto photo = photoFromKeptBytes(c.entry, c.kept, now);
        // Must stop the test on a mismatch, because c.expected is dereferenced below whenever a
        // photo came back.
        ASSERT_EQ(photo.has_value(), c.expected.has_value());
        if (!photo)
            continue;
        const Expected& e = *c.expected;
        EXPECT_EQ(photo->id, "p");
        EXPECT_EQ(photo->aspectRatio, 0.75);
        EXPECT_EQ(photo->file, e.file);
        EXPECT_EQ(photo->fileType, e.file ? "image/png" : "");
        EXPECT_EQ(photo->url.bytes, e.url);
        EXPECT_EQ(photo->url.path, e.urlIsPath ? "/d/p.png" : "");
        // A url made of bytes has version 0.
        EXPECT_EQ(photo->url.version, e.urlIsPath ? now : 0);
        EXPECT_EQ(photo->thumbUrl.bytes, e.thumbUrl);
        EXPECT_EQ(photo->thumbBlob, e.thumbBlob);
        EXPECT_EQ(photo->displayBlob, e.displayBlob);
        EXPECT_EQ(photo->displayReady, e.displayReady);
        EXPECT_EQ(photo->needsFull, e.needsFull);
    }
}

TEST(ProjectRecordText, IsTheRecordsTextThroughEditsWithPiecesKept)
{
    // One object serves all the calls below, since pieces kept from an earlier call are what could
    // go stale.
    ProjectRecordText text;
    Album album = albumWithBackCover();
    EXPECT_EQ(text.text(album, 7), projectRecord(album, 7).dump());
    EXPECT_EQ(text.text(album, 8), projectRecord(album, 8).dump()) << "all from kept pieces";

    // A spread edited (a new record), a photo renamed (a new object with the same id), one
    // photo gone, the settings changed: the changed entries are made again.
    auto edited = std::make_shared<Spread>(*album.spreads[1]);
    edited->bgLeft = "#123456";
    auto renamed = std::make_shared<PoolPhoto>(*album.photos[0]);
    // The quotes must be escaped in the text just as dump() escapes them.
    renamed->name = "renamed \"a\".jpg";
    // The cover stays the same object, so its kept piece is still valid beside the new one for the
    // edited spread.
    album.spreads = SpreadList({album.spreads[0], edited});
    // Photo b leaves the pool while the cover still refers to it.
    album.photos = PhotoList({renamed});
    album.settings.name = "Élan";
    EXPECT_EQ(text.text(album, 9), projectRecord(album, 9).dump());

    // Nothing at all.
    EXPECT_EQ(text.text(Album{}, 0), projectRecord(Album{}, 0).dump());
}
