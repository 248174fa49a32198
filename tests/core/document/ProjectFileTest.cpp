/*
 * The tests write an album to file pieces with projectFilePieces, join them in a FileImage and
 * read them back through a callback. A file starts with eight magic bytes and a four-byte header
 * length, low byte first, followed by a JSON header and then the photos' bytes. The header gives
 * the length of each original and thumbnail, which lets the reader compare them with the file size
 * before it asks for any picture. FileImage logs every requested length, so the tests can tell how
 * far a refused file was read.
 */
#include "document/BlankSpread.h"
#include "document/ProjectFile.h"
#include "document/StoredForm.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace quillory;

namespace {

// The result is a shared buffer, so comparing two Bytes compares pointers. A null Bytes means
// there is no picture, which is not the same as an empty buffer.
Bytes bytesOf(const std::string& text)
{
    return std::make_shared<const std::vector<std::uint8_t>>(text.begin(), text.end());
}

// The size is always 100, whatever the thumbnail holds; the lengths in the file header come from
// the byte buffers instead.
PhotoRef photo(const std::string& id, const std::string& name, Bytes thumb, std::optional<std::string> path = {})
{
    auto p = std::make_shared<PoolPhoto>();
    p->id = id;
    p->name = name;
    p->size = 100;
    p->aspectRatio = 1.5;
    p->path = std::move(path);
    p->thumbBlob = std::move(thumb);
    return p;
}

// The file as one buffer, with a reader that records the lengths it was asked for.
struct FileImage {
    // Open to the tests, which cut it short or overwrite bytes before reading.
    std::vector<std::uint8_t> data;
    // A length is logged before the bounds check, so a request that fails is listed too.
    std::vector<std::uint64_t> asked;
    // Shared by all readers taken from this image and not rewound by read(), so a read from the
    // start needs a fresh FileImage.
    std::size_t offset = 0;

    // Each piece is dereferenced, so none may be null.
    explicit FileImage(const std::vector<Bytes>& pieces)
    {
        for (const Bytes& piece : pieces)
            data.insert(data.end(), piece->begin(), piece->end());
    }
    ProjectFileReader reader()
    {
        // The callback holds a pointer to this image, which must outlive it.
        return [this](std::uint64_t n) -> Bytes {
            asked.push_back(n);
            // A request beyond the end throws instead of returning a shorter block.
            if (offset + n > data.size())
                throw ProjectFileError("failed to fill whole buffer");
            auto out = std::make_shared<const std::vector<std::uint8_t>>(data.begin() + offset, data.begin() + offset + n);
            offset += n;
            return out;
        };
    }
    ProjectFileContents read() { return readProjectFile(reader(), data.size()); }
    std::uint32_t headerLength() const
    {
        std::uint32_t length = 0;
        // The length lies at bytes 8 to 11, after the magic; memcpy reads it without needing an
        // aligned address.
        std::memcpy(&length, data.data() + 8, 4);
        return length;
    }
    Json header() const { return Json::parse(data.begin() + 12, data.begin() + 12 + headerLength()); }
};

Album album(std::vector<PhotoRef> photos, const std::string& name = "Trip")
{
    Album a;
    a.settings.name = name;
    a.settings.size = "12x8";
    a.photos = PhotoList(photos);
    // The settings are filled in first because a blank spread is laid out from them. The photos
    // are only in the pool, not in a frame.
    std::vector<SpreadRef> spreads{makeSpreadRef(&a.settings)};
    a.spreads = SpreadList(spreads);
    return a;
}

// Returns the text of the error. A file that reads without one fails the test and gives an empty
// text; other exception types pass through.
std::string expectFailure(FileImage& file)
{
    try {
        file.read();
    } catch (const ProjectFileError& error) {
        return error.what();
    }
    ADD_FAILURE() << "the file was accepted";
    return {};
}

} // namespace

TEST(ProjectFile, OfferedNames)
{
    // A run of other characters becomes a single underscore, so the colon and space after 2024
    // give one, as do the é and the space after it. Hyphens and underscores already in the name
    // stay, even doubled.
    const std::pair<std::string, std::string> cases[] = {
        {"Summer 2024: Lake", "Summer_2024_Lake.album"},
        {"album_12x8", "album_12x8.album"},
        {"Café Noël", "Caf_No_l.album"},
        {"--a__b--", "--a__b--.album"},
        {"  ", "_.album"},
    };
    for (const auto& [base, offered] : cases)
        EXPECT_EQ(offeredProjectFileName(base), offered) << base;
}

TEST(ProjectFile, LightFileHoldsHeaderAndThumbnailsOnly)
{
    const Album a = album({photo("a", "a.jpg", bytesOf("AAA"), "/p/a.jpg"), photo("b", "b.png", bytesOf("BB")),
                           photo("c", "c.webp", bytesOf("C"))});
    // The originals line up with the album's photos by position. The first is supplied on purpose:
    // a light file must still record its fullLen as 0.
    const std::vector<Bytes> originals{bytesOf("ORIGINAL"), nullptr, nullptr};
    const auto pieces = projectFilePieces(a, originals, true, 42);
    ASSERT_EQ(pieces.size(), 4u);
    FileImage file(pieces);
    EXPECT_EQ(std::string(file.data.begin(), file.data.begin() + 8), "ALBUMKE2");
    const Json header = file.header();
    std::vector<std::string> keys;
    // Json keeps keys in the order they were added, so this checks the written order as well as
    // the names.
    for (const auto& [key, value] : header.items())
        keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"app", "version", "savedAt", "lightweight", "settings", "spreads", "photos"}));
    EXPECT_EQ(
        header["photos"][0].dump(),
        R"({"id":"a","name":"a.jpg","size":100,"aspectRatio":1.5,"path":"/p/a.jpg","fullType":"image/jpeg","fullLen":0,"thumbLen":3})");
    EXPECT_EQ(header["photos"][1]["fullType"], "image/png");
    EXPECT_EQ(header["photos"][2]["fullType"], "image/webp");
    EXPECT_EQ(header["lightweight"], true);
    // Behind the header lie only the thumbnails, 3 + 2 + 1 = 6 bytes.
    EXPECT_EQ(file.data.size(), 12 + file.headerLength() + 6);

    const ProjectFileContents contents = file.read();
    // One request for the twelve bytes in front, one for the header and one per thumbnail; the
    // originals of length 0 cause no request.
    EXPECT_EQ(file.asked, (std::vector<std::uint64_t>{12, file.headerLength(), 3, 2, 1}));
    ASSERT_EQ(contents.photos.size(), 3u);
    for (const auto& p : contents.photos) {
        // Without its original a photo shows its thumbnail in both places, and the pointer
        // comparison proves that the one buffer is shared.
        EXPECT_TRUE(p->needsFull);
        EXPECT_FALSE(p->file);
        EXPECT_EQ(p->url.bytes, p->thumbBlob);
        EXPECT_EQ(p->thumbUrl.bytes, p->thumbBlob);
    }
    EXPECT_EQ(*contents.photos[0]->path, "/p/a.jpg");
    EXPECT_FALSE(contents.photos[1]->path);
    EXPECT_EQ(contents.settings.name, "Trip");
    EXPECT_EQ(contents.spreads.size(), 1u);
}

TEST(ProjectFile, WithPhotosRoundTripsOriginalsAndKeepsVanishedOnesAsNeedingThem)
{
    auto png = photo("a", "looks-like.jpg", bytesOf("T1"));
    auto held = std::make_shared<PoolPhoto>(*png);
    held->file = bytesOf("PNGDATA");
    // The name ends in .jpg but the held type is PNG, so the check after reading shows that the
    // held type wins over the extension.
    held->fileType = "image/png";
    const Album a = album({held, photo("b", "b.jpg", nullptr, "/gone/b.jpg"), photo("c", "c.jpg", nullptr)}, "Café Noël");
    // The second photo has a path but no original bytes, as when its file has vanished; the save
    // must go on and record length 0.
    const auto pieces = projectFilePieces(a, {held->file, nullptr, nullptr}, false, 7);
    FileImage file(pieces);
    const std::string headerText(file.data.begin() + 12, file.data.begin() + 12 + file.headerLength());
    EXPECT_NE(headerText.find("Café Noël"), std::string::npos);
    EXPECT_EQ(file.headerLength(), headerText.size()); // bytes, not characters
    EXPECT_EQ(file.header()["photos"][1]["fullLen"], 0);

    const ProjectFileContents contents = file.read();
    EXPECT_EQ(contents.settings.name, "Café Noël");
    ASSERT_EQ(contents.photos.size(), 3u);
    const PoolPhoto& first = *contents.photos[0];
    ASSERT_TRUE(first.file);
    EXPECT_EQ(std::string(first.file->begin(), first.file->end()), "PNGDATA");
    EXPECT_EQ(first.fileType, "image/png");
    EXPECT_FALSE(first.needsFull);
    EXPECT_TRUE(first.displayReady);
    // With the original at hand, the main picture uses that very buffer and the thumbnail stays
    // separate.
    EXPECT_EQ(first.url.bytes, first.file);
    EXPECT_EQ(std::string(first.thumbBlob->begin(), first.thumbBlob->end()), "T1");
    // No picture at all: kept, with nothing to show, waiting for its original.
    EXPECT_TRUE(contents.photos[1]->needsFull);
    EXPECT_TRUE(contents.photos[2]->needsFull);
    EXPECT_FALSE(contents.photos[2]->thumbBlob);
    EXPECT_TRUE(contents.photos[2]->url.empty());
}

TEST(ProjectFile, FramesKeepPhotosWithoutPictures)
{
    const auto bare = photo("p", "p.jpg", nullptr);
    Album a = album({bare});
    // Spreads in a list are const, so the test copies the spread and its frame, edits the copies
    // and builds a new list.
    Spread spread = *a.spreads[0];
    auto frame = std::make_shared<Slot>(*spread.left.at(0));
    frame->image = bare;
    spread.left = {frame};
    a.spreads = SpreadList({std::make_shared<const Spread>(spread)});
    // A light file uses no originals, so the list of them may be empty.
    FileImage file(projectFilePieces(a, {}, true, 1));
    const ProjectFileContents contents = file.read();
    ASSERT_EQ(contents.spreads[0]->left.size(), 1u);
    // The frame must point at the pool's own photo object, not at an equal copy.
    EXPECT_EQ(contents.spreads[0]->left[0]->image, contents.photos[0]);
}

TEST(ProjectFile, RefusesDamagedFilesBeforeReadingWhatTheyCannotHold)
{
    const Album a = album({photo("a", "a.jpg", bytesOf("THUMB"))});
    const auto pieces = projectFilePieces(a, {bytesOf("ORIGINALBYTES")}, false, 1);

    FileImage wrongMagic(pieces);
    wrongMagic.data[0] = 'X';
    EXPECT_EQ(expectFailure(wrongMagic), kWrongMagicText);
    // The magic is judged from the first twelve bytes, before the header is requested.
    EXPECT_EQ(wrongMagic.asked, (std::vector<std::uint64_t>{12}));

    FileImage cut(pieces);
    // The header survives intact but declares 13 + 5 = 18 picture bytes where only 15 remain, so
    // the file is refused before a picture is requested.
    cut.data.resize(cut.data.size() - 3);
    EXPECT_EQ(expectFailure(cut), kInvalidProjectFileText);
    EXPECT_EQ(cut.asked, (std::vector<std::uint64_t>{12, cut.headerLength()}));

    FileImage longHeader(pieces);
    longHeader.data[11] = 0x7f; // a header of about 2 GB in a file of a few hundred bytes
    EXPECT_EQ(expectFailure(longHeader), kInvalidProjectFileText);
    // The length is held against the file size first, so no block of that size is ever requested.
    EXPECT_EQ(longHeader.asked, (std::vector<std::uint64_t>{12}));

    FileImage shortFile(pieces);
    // Ten bytes cannot even hold the magic and the header length.
    shortFile.data.resize(10);
    EXPECT_EQ(expectFailure(shortFile), kInvalidProjectFileText);

    // In turn: a length far beyond the file, a length that is not whole, two lengths whose 64-bit
    // sum would wrap round to 1, a header that is not an object, and broken JSON.
    for (const char* forged : {R"({"photos":[{"id":"a","fullLen":1e18}]})", R"({"photos":[{"id":"a","thumbLen":2.5}]})",
                               R"({"photos":[{"id":"a","fullLen":18446744073709551615,"thumbLen":2}]})", "[1,2]", "{bad"}) {
        const std::string text = forged;
        std::vector<std::uint8_t> data{'A', 'L', 'B', 'U', 'M', 'K', 'E', '2'};
        const auto length = static_cast<std::uint32_t>(text.size());
        // Writes the length low byte first, so 300 becomes 44, 1, 0, 0.
        for (int i = 0; i < 4; ++i)
            data.push_back(std::uint8_t(length >> (8 * i)));
        data.insert(data.end(), text.begin(), text.end());
        FileImage forgedFile({std::make_shared<const std::vector<std::uint8_t>>(data)});
        EXPECT_EQ(expectFailure(forgedFile), kInvalidProjectFileText) << forged;
        // The front and the header were requested, and nothing after them.
        EXPECT_EQ(forgedFile.asked.size(), 2u) << forged;
    }
}

TEST(ProjectFile, LayoutWithoutPhotoBytesStillChecksTheirLengths)
{
    const Album a = album({photo("a", "a.jpg", bytesOf("THUMB"))});
    FileImage file(projectFilePieces(a, {bytesOf("ORIGINAL")}, false, 1));
    // The last argument leaves the picture bytes out, so the lengths 8 and 5 come from the header
    // and original stays null.
    const ProjectFileLayout layout = readProjectFileLayout(file.reader(), file.data.size(), false);
    ASSERT_EQ(layout.photos.size(), 1u);
    EXPECT_EQ(layout.photos[0].fullLen, 8u);
    EXPECT_EQ(layout.photos[0].thumbLen, 5u);
    EXPECT_FALSE(layout.photos[0].original);
    EXPECT_THROW(readProjectFileLayout(file.reader(), file.data.size() - 1, false), ProjectFileError);
}
