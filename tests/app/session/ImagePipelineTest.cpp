/*
 * Tests how a picture file becomes a photo with a thumbnail and a display copy. importFile() goes
 * down three routes, by path through the host, from bytes through the host, then decoding in this
 * process, and the tests run the routes both singly and as that chain. Pictures are made in code,
 * held in memory or written to the fixture's folder, and the copies are decoded again to check
 * their size and format. displayRenditionFor() makes the display copy later for a photo that came
 * without one. Results arrive as futures, so await() or failureOf() has to take each answer before
 * it can be checked.
 */
#include "session/PhotoPipelineFixture.h"

#include "imaging/Rendition.h"
#include "session/ImagePipeline.h"

#include <QImageReader>
#include <gmock/gmock.h>

using namespace quillory;
using namespace quillory::testing;

namespace {

// The first entry of a JPEG's first quantisation table: 6 at quality 82, 3 at quality 90 for
// libjpeg's scaled standard tables.
int firstLuminanceQuantiser(const QByteArray& jpeg)
{
    // Searches for the table's marker, FF DB. Two length bytes and one byte of precision and table
    // number follow it, which puts the first entry at i + 5; the loop bound keeps that read inside
    // the data. The casts to uchar matter where char is signed: 0xFF would otherwise compare as
    // -1.
    for (qsizetype i = 2; i + 5 < jpeg.size(); ++i)
        if (uchar(jpeg[i]) == 0xFF && uchar(jpeg[i + 1]) == 0xDB)
            return uchar(jpeg[i + 5]);
    // No quantiser can be -1, so a JPEG without a table fails the caller's comparison.
    return -1;
}

// Measures the decoded pixels, so the tests do not rely on a size the photo records about itself.
QSize sizeOf(const Bytes& bytes)
{
    return decodeBytes(bytes).size();
}

QByteArray formatOf(const Bytes& bytes)
{
    // The buffer reads this array through a pointer, so it needs a name and must outlive the
    // reader. The reader sees no file name and has to tell the format from the content.
    QByteArray data = toByteArray(bytes);
    QBuffer buffer(&data);
    return QImageReader(&buffer).format();
}

// `jpeg` with an EXIF block holding only the orientation tag.
QByteArray withExifOrientation(const QByteArray& jpeg, quint16 orientation)
{
    // The length is given because the literal holds zero bytes, at which a plain C string would
    // end. "II" makes the numbers that follow little-endian, and the 8 is the offset of the first
    // directory, right behind these eight bytes.
    QByteArray tiff("II*\0\x08\0\0\0", 8);
    tiff += QByteArray("\x01\0", 2);                   // one entry
    tiff += QByteArray("\x12\x01\x03\0\x01\0\0\0", 8); // 0x0112, SHORT, count 1
    // Low byte first, to agree with the "II" above: orientation 6 becomes 06 00.
    tiff += char(orientation & 0xFF);
    tiff += char(orientation >> 8);
    tiff += QByteArray("\0\0\0\0\0\0", 6); // padding, no next IFD
    const QByteArray payload = QByteArray("Exif\0\0", 6) + tiff;
    // The segment length counts its own two bytes but not the marker. The payload is 6 + 26 = 32
    // bytes, so 34 is written.
    const int length = int(payload.size()) + 2;
    QByteArray segment("\xFF\xE1", 2);
    // JPEG lengths are big-endian, unlike the TIFF data inside the segment: 34 becomes 00 22.
    segment += char(length >> 8);
    segment += char(length & 0xFF);
    // The segment goes straight after the two-byte start marker, which must stay first in the
    // file; the rest follows unchanged.
    return jpeg.left(2) + segment + payload + jpeg.mid(2);
}

// Packs a record from any two byte strings; they need not be pictures. The default source length
// of 777 matches neither blob, so a size taken from the wrong place shows up.
QByteArray rendition(quint32 width, quint32 height, const QByteArray& thumb, const QByteArray& display, quint64 source = 777)
{
    imaging::RenditionHeader header;
    header.width = width;
    header.height = height;
    header.sourceLen = source;
    return imaging::packRendition(header, thumb, display);
}

} // namespace

class ImagePipelineTest : public PhotoPipelineFixture {
protected:
    // The bus is inherited, so it exists before the pipeline is built and is destroyed after it.
    ImagePipeline pipeline{bus};

    PhotoRef decodeHere(const QByteArray& file, const QString& name, const QString& type)
    {
        // There is no path and the size is 0. The photo therefore has to keep the original bytes
        // itself and take its size from their count.
        return await(pipeline.decodeInProcess(PhotoFile{toBytes(file), name, type, std::nullopt, 0}));
    }
};

// ---- Decoding in this process -------------------------------------------------------------------

TEST_F(ImagePipelineTest, LargeJpegDecodedHereGivesBothCopiesAtTheirQualities)
{
    // Static, so a repeated run in the same process does not draw and encode the 24 million pixels
    // again.
    static const QByteArray jpeg = encoded(gradientPicture(6000, 4000), "JPEG", 92);
    const PhotoRef photo = decodeHere(jpeg, QStringLiteral("big.jpg"), QStringLiteral("image/jpeg"));
    ASSERT_TRUE(photo);
    EXPECT_DOUBLE_EQ(photo->aspectRatio, 1.5);
    // The long edge becomes 400 and the short one follows: 4000 × 400 / 6000 = 266.7, rounded to
    // 267. The display copy works the same way with 1400: 933.3 becomes 933.
    EXPECT_EQ(sizeOf(photo->thumbBlob), QSize(400, 267));
    EXPECT_EQ(sizeOf(photo->displayBlob), QSize(1400, 933));
    EXPECT_EQ(firstLuminanceQuantiser(toByteArray(photo->thumbBlob)), 6) << "thumbnail at quality 82";
    EXPECT_EQ(firstLuminanceQuantiser(toByteArray(photo->displayBlob)), 3) << "display copy at quality 90";
    // Bytes are shared pointers, so equality means the very same buffer here, not merely equal
    // content.
    EXPECT_EQ(photo->url.bytes, photo->displayBlob);
    EXPECT_EQ(photo->thumbUrl.bytes, photo->thumbBlob);
    EXPECT_TRUE(photo->displayReady);
    EXPECT_EQ(photo->size, double(jpeg.size())) << "the byte count when no size was given";
    ASSERT_TRUE(photo->file) << "without a path the original stays in memory";
    EXPECT_EQ(photo->fileType, "image/jpeg");
}

TEST_F(ImagePipelineTest, CopyFormatFollowsTheSourceType)
{
    // Smaller than both copy limits, 400 and 1400, so an enlarged copy would show in the size
    // checks below.
    const QImage picture = gradientPicture(300, 200);
    struct Case {
        const char* format;
        QString type;
        QByteArray expected;
    };
    // PNG and WebP sources, which can hold transparency, give PNG copies; BMP and JPEG sources
    // give JPEG, which has no alpha channel.
    const Case cases[] = {
        {"PNG", QStringLiteral("image/png"), "png"},
        {"WEBP", QStringLiteral("image/webp"), "png"},
        {"BMP", QStringLiteral("image/bmp"), "jpeg"},
        {"JPEG", QStringLiteral("image/jpeg"), "jpeg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        const PhotoRef photo = decodeHere(encoded(picture, c.format), QStringLiteral("p"), c.type);
        ASSERT_TRUE(photo);
        EXPECT_EQ(formatOf(photo->thumbBlob), c.expected);
        EXPECT_EQ(formatOf(photo->displayBlob), c.expected);
        // Never enlarged.
        EXPECT_EQ(sizeOf(photo->thumbBlob), QSize(300, 200));
        EXPECT_EQ(sizeOf(photo->displayBlob), QSize(300, 200));
    }
    // Qt reads GIF but cannot write it: a one-pixel file made by hand.
    static const char gif[] = "GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\xff\xff\x00\x00\x00!\xf9\x04\x01\x00\x00\x00\x00"
                              ",\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02D\x01\x00;";
    // The explicit length carries the zero bytes inside the literal, and the - 1 leaves out the
    // terminating zero the compiler adds.
    const PhotoRef photo = decodeHere(QByteArray(gif, sizeof gif - 1), QStringLiteral("p"), QStringLiteral("image/gif"));
    ASSERT_TRUE(photo);
    EXPECT_EQ(formatOf(photo->thumbBlob), "png");
    EXPECT_EQ(sizeOf(photo->displayBlob), QSize(1, 1));
}

TEST_F(ImagePipelineTest, DecodingHereTurnsThePictureUpright)
{
    // The pixels stay stored as 600 × 400; orientation 6 asks for a quarter turn, so the upright
    // picture is 400 × 600. Its thumbnail is 267 × 400. The aspect has to come from the full size,
    // 0.6667, since the rounded thumbnail would give 0.6675.
    const QByteArray turned = withExifOrientation(encoded(gradientPicture(600, 400), "JPEG", 90), 6);
    const PhotoRef photo = decodeHere(turned, QStringLiteral("turned.jpg"), QStringLiteral("image/jpeg"));
    ASSERT_TRUE(photo);
    EXPECT_EQ(sizeOf(photo->thumbBlob), QSize(267, 400));
    EXPECT_DOUBLE_EQ(photo->aspectRatio, 400.0 / 600.0);
}

TEST_F(ImagePipelineTest, AFileThatDoesNotDecodeFailsTheRoute)
{
    // Name and type both claim a JPEG, so the failure has to come from the content.
    EXPECT_NE(failureOf(pipeline.decodeInProcess(PhotoFile{toBytes("not a picture"), "x.jpg", "image/jpeg", {}, 0})),
              "<no failure>");
}

TEST(InProcessCopies, CopySizesAndAspects)
{
    // The limit applies to the longer edge, whichever it is: width in the first case, height in
    // the second. A picture already within the limit keeps its size.
    EXPECT_EQ(copySize(QSize(6000, 4000), 400), QSize(400, 267));
    EXPECT_EQ(copySize(QSize(4000, 6000), 1400), QSize(933, 1400));
    EXPECT_EQ(copySize(QSize(300, 200), 1400), QSize(300, 200));
    // 3 × 400 / 5000 is 0.24, which would round to a height of 0 and leave no picture.
    EXPECT_EQ(copySize(QSize(5000, 3), 400), QSize(400, 1)) << "at least one pixel";
    // A picture without width or height counts as square, which avoids a division by zero.
    EXPECT_DOUBLE_EQ(pictureAspect(QSize(0, 0)), 1.0);
    EXPECT_DOUBLE_EQ(pictureAspect(QSize(30, 0)), 1.0);
    // The type is compared without regard to case. TIFF belongs with the types whose copies are
    // JPEG.
    EXPECT_TRUE(copiesArePng(QStringLiteral("image/SVG+xml")));
    EXPECT_FALSE(copiesArePng(QStringLiteral("image/tiff")));
}

// ---- Rendition records ----------------------------------------------------------------------------

TEST(PhotoFromRendition, BuildsThePhotoFromTheRecord)
{
    // These are not pictures, so the photo has to be built without decoding them, with the aspect
    // taken from the header. Their lengths differ, 5 and 8 bytes, so a split at the wrong place
    // would show.
    const QByteArray thumb("THUMB"), display("DISPLAY!");
    const PoolPhoto both = photoFromRendition(rendition(1400, 933, thumb, display), "a.jpg", 0, QStringLiteral("/p/a.jpg"));
    EXPECT_EQ(toByteArray(both.thumbBlob), thumb);
    EXPECT_EQ(toByteArray(both.displayBlob), display);
    EXPECT_EQ(both.url.bytes, both.displayBlob);
    EXPECT_TRUE(both.displayReady);
    EXPECT_DOUBLE_EQ(both.aspectRatio, 1400.0 / 933.0);
    EXPECT_EQ(both.size, 777) << "the record's source length when no size was given";
    EXPECT_EQ(both.path, "/p/a.jpg");
    EXPECT_FALSE(both.file);
    EXPECT_FALSE(both.id.empty());

    // An empty display part means the record holds a thumbnail alone. The given size of 55 wins
    // over the record's 777.
    const PoolPhoto thumbOnly = photoFromRendition(rendition(400, 267, thumb, {}), "a.jpg", 55, std::nullopt);
    EXPECT_EQ(thumbOnly.url.bytes, thumbOnly.thumbBlob) << "shown from the thumbnail";
    EXPECT_FALSE(thumbOnly.displayReady);
    EXPECT_FALSE(thumbOnly.displayBlob);
    EXPECT_EQ(thumbOnly.size, 55);
    EXPECT_FALSE(thumbOnly.path);

    // A header of 0 × 0 gives an aspect of 1, as pictureAspect() does.
    EXPECT_DOUBLE_EQ(photoFromRendition(rendition(0, 0, thumb, {}), "z", 1, std::nullopt).aspectRatio, 1.0);
}

TEST(PhotoFromRendition, RefusesRecordsWhoseLengthsDoNotMatch)
{
    // The whole record is well formed, so cutting it is what makes it invalid. Losing a single
    // byte must already throw, rather than give a photo with a shortened picture.
    QByteArray record = rendition(4, 3, "THUMB", "DISPLAY");
    EXPECT_THROW(photoFromRendition(record.left(record.size() - 1), "a", 0, std::nullopt), PipelineError);
    EXPECT_THROW(photoFromRendition(record.left(20), "a", 0, std::nullopt), PipelineError);
}

// ---- Routes through the host ----------------------------------------------------------------------

TEST_F(ImagePipelineTest, PathImportAsksForTheThumbnailOnlyAndShowsTheOriginal)
{
    const QString path = writeJpeg(QStringLiteral("a.jpg"), 800, 600);
    // The size is passed as 0, so the expected byte count below has to be read from the file on
    // disk.
    const PhotoRef photo = await(pipeline.importFromPath(path, QStringLiteral("a.jpg"), 0));
    ASSERT_TRUE(photo);
    EXPECT_EQ(sizeOf(photo->thumbBlob), QSize(400, 300));
    // The photo is shown from its file until a display copy is made: the url has a path and a
    // version but no bytes, and displayReady stays false.
    EXPECT_EQ(photo->url.path, path.toStdString());
    EXPECT_GT(photo->url.version, 0);
    EXPECT_FALSE(photo->url.bytes);
    EXPECT_FALSE(photo->displayBlob);
    EXPECT_FALSE(photo->displayReady);
    EXPECT_EQ(photo->size, QFileInfo(path).size());
    EXPECT_DOUBLE_EQ(photo->aspectRatio, 800.0 / 600.0);
}

TEST_F(ImagePipelineTest, RoutesFallBackInOrder)
{
    // Declared before the imports, so that the lines they log are caught.
    LogCapture log;
    // The host refuses the cache folder: the path route fails, the bytes route serves.
    writeFile(QStringLiteral("renditions"), "a file where the cache folder should be");
    const QString jpeg = writeJpeg(QStringLiteral("a.jpg"), 800, 600);
    // The photo file holds a path and no bytes, so the bytes route has to read the file before it
    // can serve.
    const PhotoRef fromBytes = await(pipeline.importFile(PhotoFile{nullptr, QStringLiteral("a.jpg"), QString(), jpeg, 0}));
    ASSERT_TRUE(fromBytes);
    EXPECT_TRUE(log.contains(QStringLiteral("Path import failed, trying bytes tier")));
    // Checks that the chain stopped at the second route; without this, a decode in this process
    // could pass for the host's answer.
    EXPECT_FALSE(log.contains(QStringLiteral("Bytes import failed")));
    EXPECT_TRUE(fromBytes->displayReady) << "the bytes route makes both copies";
    EXPECT_EQ(sizeOf(fromBytes->displayBlob), QSize(800, 600));
    EXPECT_FALSE(fromBytes->file);
    EXPECT_EQ(fromBytes->path, jpeg.toStdString());

    // A format the host does not take: both host routes fail, the picture is decoded here.
    const QString ppm = writeFile(QStringLiteral("b.ppm"), encoded(gradientPicture(90, 60), "PPM"));
    // The picture is 90 × 60, so the thumbnail keeps that size, and the aspect is 90 / 60 = 1.5.
    const PhotoRef decodedHere = await(
        pipeline.importFile(PhotoFile{nullptr, QStringLiteral("b.ppm"), QStringLiteral("image/x-portable-pixmap"), ppm, 0}));
    ASSERT_TRUE(decodedHere);
    EXPECT_TRUE(log.contains(QStringLiteral("Bytes import failed, falling back to webview decode")));
    EXPECT_EQ(sizeOf(decodedHere->thumbBlob), QSize(90, 60));
    EXPECT_DOUBLE_EQ(decodedHere->aspectRatio, 1.5);
    EXPECT_FALSE(decodedHere->file) << "a file on disk is not kept in memory";

    // Nothing reads it: the last route's failure reaches the caller.
    const QString junk = writeFile(QStringLiteral("c.jpg"), "junk");
    // The name says JPEG and the file exists, so all three routes have something to try before the
    // last one fails.
    EXPECT_NE(failureOf(pipeline.importFile(PhotoFile{nullptr, QStringLiteral("c.jpg"), QString(), junk, 0})), "<no failure>");
}

// Every route says when a file's data ends early; a whole file is never marked.
TEST_F(ImagePipelineTest, EveryRouteMarksAPhotoWhoseFileEndsEarly)
{
    const QByteArray whole = encoded(gradientPicture(640, 480), "JPEG", 90);
    // The headers stand at the start of a JPEG, so the first half still decodes to a picture with
    // its lower part missing. The import succeeds and only the mark tells the two files apart.
    const QByteArray cut = whole.left(whole.size() / 2);
    const QString wholePath = writeFile(QStringLiteral("whole.jpg"), whole);
    const QString cutPath = writeFile(QStringLiteral("cut.jpg"), cut);
    // Name and type are the same for both files, so a difference in the mark can come from the
    // bytes alone.
    const auto held = [](const QByteArray& bytes) {
        return PhotoFile{toBytes(bytes), QStringLiteral("p.jpg"), QStringLiteral("image/jpeg"), std::nullopt, 0};
    };
    // All six calls are made while the array is filled, before the first result is awaited, so the
    // imports may overlap. The marks must not get mixed up between them.
    const struct {
        const char* route;
        QFuture<PhotoRef> photo;
        bool damaged;
    } cases[] = {
        {"by path", pipeline.importFromPath(wholePath, QStringLiteral("whole.jpg"), 0), false},
        {"by path, cut", pipeline.importFromPath(cutPath, QStringLiteral("cut.jpg"), 0), true},
        {"from bytes", pipeline.importFromBytes(held(whole)), false},
        {"from bytes, cut", pipeline.importFromBytes(held(cut)), true},
        {"decoded here", pipeline.decodeInProcess(held(whole)), false},
        {"decoded here, cut", pipeline.decodeInProcess(held(cut)), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.route);
        const PhotoRef photo = await(c.photo);
        ASSERT_TRUE(photo);
        EXPECT_EQ(photo->damaged, c.damaged);
    }
}

// A photo that arrives without the mark (an album reopened) is found damaged when its
// display copy is made: by the host from its path, or here from the original it holds.
TEST_F(ImagePipelineTest, DisplayCopiesOfACutFileAnnounceTheDamage)
{
    // 3000 pixels is above the display limit of 1400, so a scaled copy has to be made, and making
    // it is what reads the data to its end.
    const QByteArray whole = encoded(gradientPicture(3000, 2000), "JPEG", 90);
    const QByteArray cut = whole.left(whole.size() / 2);
    const QString cutPath = writeFile(QStringLiteral("cut.jpg"), cut);
    const QString wholePath = writeFile(QStringLiteral("whole.jpg"), whole);
    QStringList found;
    // Connected before the first request, so no announcement is missed.
    QObject::connect(&pipeline, &ImagePipeline::photoFoundDamaged, [&](const QString& id) { found << id; });
    // Builds a photo as a reopened album would hold it: it has a path, but no bytes in memory and
    // no damage mark.
    const auto onDisk = [](const char* id, const QString& path) {
        auto photo = std::make_shared<PoolPhoto>();
        photo->id = id;
        photo->name = std::string(id) + ".jpg";
        photo->path = path.toStdString();
        photo->url.path = path.toStdString();
        return photo;
    };
    auto held = std::make_shared<PoolPhoto>();
    held->id = "held";
    held->name = "held.jpg";
    // With bytes and no path, this photo cannot go through the host, so the damage has to be found
    // while scaling in this process.
    held->file = toBytes(cut);
    held->fileType = "image/jpeg";

    EXPECT_TRUE(await(pipeline.displayRenditionFor(onDisk("sound", wholePath))));
    EXPECT_TRUE(await(pipeline.displayRenditionFor(onDisk("linked", cutPath))));
    EXPECT_TRUE(await(pipeline.displayRenditionFor(held)));
    // Each request is awaited before the next starts, which fixes the order of the ids. The whole
    // file must not appear, and each cut one appears once.
    EXPECT_EQ(found, (QStringList{"linked", "held"}));
}

TEST_F(ImagePipelineTest, ReadPickedFileTypesTheBytesByName)
{
    // The content is no picture, so the type can come from the name alone; the capital letters
    // check that the extension's case does not matter.
    const QString path = writeFile(QStringLiteral("x.PNG"), "12345");
    const TypedBytes read = await(pipeline.readPickedFile(path, QStringLiteral("x.PNG")));
    EXPECT_EQ(toByteArray(read.bytes), "12345");
    EXPECT_EQ(read.type, QStringLiteral("image/png"));
    // Matched up to where the error number begins, so the number itself may be anything.
    EXPECT_THAT(failureOf(pipeline.readPickedFile(pathOf(QStringLiteral("missing.jpg")), QStringLiteral("missing.jpg"))),
                ::testing::HasSubstr("(os error "));
}

TEST_F(ImagePipelineTest, DisplayCopies)
{
    // The display copy is 1400 wide: 1000 × 1400 / 3000 = 466.7, rounded to 467.
    const QString path = writeJpeg(QStringLiteral("wide.jpg"), 3000, 1000);
    auto pathPhoto = std::make_shared<PoolPhoto>();
    pathPhoto->name = "wide.jpg";
    pathPhoto->path = path.toStdString();
    pathPhoto->url.path = path.toStdString();
    const auto fromHost = await(pipeline.displayRenditionFor(pathPhoto));
    ASSERT_TRUE(fromHost && fromHost->bytes);
    EXPECT_EQ(sizeOf(fromHost->bytes), QSize(1400, 467));

    // Held in memory and larger than a display copy: scaled down here.
    auto memoryPhoto = std::make_shared<PoolPhoto>();
    memoryPhoto->name = "m.png";
    // Twice the display limit in width, so both edges are halved: 2800 × 700 becomes 1400 × 350. A
    // PNG source keeps a PNG copy.
    memoryPhoto->file = toBytes(encoded(gradientPicture(2800, 700), "PNG"));
    memoryPhoto->fileType = "image/png";
    const auto scaled = await(pipeline.displayRenditionFor(memoryPhoto));
    ASSERT_TRUE(scaled && scaled->bytes);
    EXPECT_EQ(sizeOf(scaled->bytes), QSize(1400, 350));
    EXPECT_EQ(formatOf(scaled->bytes), "png");

    // Small enough already: shown from its own image.
    auto small = std::make_shared<PoolPhoto>(*memoryPhoto);
    // Replaces the picture but keeps the copied name and type. At 300 × 200 no scaling is needed,
    // and the answer must be the buffer the url already holds.
    small->file = toBytes(encoded(gradientPicture(300, 200), "PNG"));
    small->url.bytes = small->file;
    const auto own = await(pipeline.displayRenditionFor(small));
    ASSERT_TRUE(own);
    EXPECT_EQ(own->bytes, small->url.bytes);

    // Undecodable: the thumbnail.
    auto broken = std::make_shared<PoolPhoto>();
    // There is no path to ask the host about and the bytes do not decode, so the thumbnail is the
    // last image left.
    broken->file = toBytes("junk");
    broken->thumbUrl.bytes = toBytes("thumb");
    const auto thumb = await(pipeline.displayRenditionFor(broken));
    ASSERT_TRUE(thumb);
    EXPECT_EQ(thumb->bytes, broken->thumbUrl.bytes);
}

TEST_F(ImagePipelineTest, ReadyDisplayImagesAreNeverFetched)
{
    // Makes both host commands fail and counts their calls. The counters are read at the end,
    // since a fallback could hide a failed call in the result.
    const auto renditions = failCommand(QStringLiteral("import_renditions"), QStringLiteral("unexpected"));
    const auto reads = failCommand(QStringLiteral("read_file_bytes"), QStringLiteral("unexpected"));
    auto photo = std::make_shared<PoolPhoto>();
    photo->path = "/photos/a.jpg";
    photo->url.bytes = toBytes("display");
    // The photo has a path, so without this flag the host could be asked for a copy.
    photo->displayReady = true;
    const auto shown = await(pipeline.displayRenditionFor(photo));
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->bytes, photo->url.bytes);
    EXPECT_EQ(*renditions + *reads, 0);
}

TEST_F(ImagePipelineTest, FailedHostDisplayCopyFallsBackToTheStoredPreviewOncePerPath)
{
    LogCapture log;
    const auto calls = failCommand(QStringLiteral("import_renditions"), QStringLiteral("gone"));
    // Gives each photo a thumbnail text of its own, so a preview answered for the wrong photo is
    // noticed.
    const auto photoAt = [](const std::string& id, const std::string& path) {
        auto photo = std::make_shared<PoolPhoto>();
        photo->id = id;
        photo->name = id + ".jpg";
        photo->path = path;
        photo->thumbUrl.bytes = toBytes(QByteArray::fromStdString("thumb of " + id));
        return photo;
    };
    const auto photo = photoAt("a", "/photos/a.jpg");
    const auto shown = await(pipeline.displayRenditionFor(photo));
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->bytes, photo->thumbUrl.bytes);
    EXPECT_EQ(*calls, 1);

    // The same missing path again, and a photo still awaiting its original: no host call, no
    // further log line, the stored preview at once.
    const auto again = photoAt("b", "/photos/a.jpg");
    auto awaiting = photoAt("c", "/photos/c.jpg");
    // This path has not failed before, so it is the flag alone that keeps the host from being
    // asked.
    awaiting->needsFull = true;
    for (const auto& other : {again, awaiting}) {
        const auto preview = await(pipeline.displayRenditionFor(other));
        ASSERT_TRUE(preview);
        EXPECT_EQ(preview->bytes, other->thumbUrl.bytes) << other->id;
    }
    EXPECT_EQ(*calls, 1);
    // Three previews were answered, but the one real failure is logged once.
    EXPECT_EQ(LogCapture::lines().filter(QStringLiteral("Native display rendition failed, using stored preview")).size(), 1);
}

TEST(ImportBatchSize, StaysBetweenFourAndEight)
{
    // Fixes the range alone, so the exact number may differ from one machine to another.
    EXPECT_GE(importBatchSize(), 4);
    EXPECT_LE(importBatchSize(), 8);
}
