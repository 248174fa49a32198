/*
 * Tests the analysis that decodes a photo's image, measures its aspect and tells whether it is a
 * square picture padded with bars. The answer is a copy of the photo, delivered through a future.
 * The image comes from the display lookup if it has one, then from the thumbnail, then from the
 * photo's url. Some tests replace the decoder, either to count its calls or to hold it at a
 * semaphore until the test lets it go on.
 */
#include "session/SpreadBuilders.h"
#include "session/PhotoAnalysis.h"

#include <QImageWriter>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QtTest/QtTest>
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>

using namespace quillory;
using namespace quillory::testing;

namespace {

// Waits with the event loop running, so that results and timers which depend on it can be
// delivered. Blocking in result() straight away would stop that loop.
template <class T>
T await(QFuture<T> future)
{
    EXPECT_TRUE(QTest::qWaitFor([&] { return future.isFinished(); }, 20000));
    return future.result();
}

// Counts decodes and hands them to the real decoder.
struct CountingDecoder {
    // Shared, so that copies of the decoder add to the one counter the test reads; atomic, because
    // decodes may run on other threads.
    std::shared_ptr<std::atomic<int>> calls = std::make_shared<std::atomic<int>>(0);
    AnalysisImage operator()(const ImageSource& source) const
    {
        ++*calls;
        return decodeForAnalysis(source);
    }
};

} // namespace

TEST(PhotoAnalysis, MeasuresTheDecodedAspectAndFindsPaddedSquares)
{
    PhotoAnalyser analyser;
    // 1000 × 800 is analysed at 192 × 154: bars of 19 pixels, 21 columns examined at each end.
    const PhotoRef padded = picturePhoto("padded", 1000, 800, true);
    const PhotoRef full = picturePhoto("full", 1000, 800, false);
    const PhotoRef tall = picturePhoto("tall", 800, 1000, true);
    // At 192 × 120 each bar is (192 - 120) / 2 = 36 pixels, or 18.75 % of the width, so this one
    // is not taken for a padded square.
    const PhotoRef wide = picturePhoto("wide", 1600, 1000, true); // bars above 18 % of the width

    const std::vector<PhotoRef> copies = await(analyser.analysePhotos({padded, full, tall, wide}));
    ASSERT_EQ(copies.size(), 4u);
    EXPECT_EQ(idsOf(copies), (std::vector<std::string>{"padded", "full", "tall", "wide"}));
    // The photo itself stores an aspect of 1, so 1.25 can only have been measured from the
    // picture.
    EXPECT_DOUBLE_EQ(copies[0]->aspectRatio, 1.25);
    EXPECT_DOUBLE_EQ(copies[2]->aspectRatio, 0.8);
    EXPECT_DOUBLE_EQ(copies[3]->aspectRatio, 1.6);
    EXPECT_EQ(copies[0]->smartSquare, std::optional<bool>(true));
    EXPECT_EQ(copies[1]->smartSquare, std::optional<bool>(false));
    EXPECT_EQ(copies[2]->smartSquare, std::optional<bool>(true));
    EXPECT_EQ(copies[3]->smartSquare, std::optional<bool>(false));
    // Copies: the pool's photo is left as it was.
    EXPECT_NE(copies[0], padded);
    EXPECT_FALSE(padded->smartSquare.has_value());
    EXPECT_DOUBLE_EQ(padded->aspectRatio, 1);
    EXPECT_EQ(copies[0]->thumbUrl.bytes, padded->thumbUrl.bytes);
}

TEST(PhotoAnalysis, DecodesTheReadyDisplayImageThenTheThumbnailThenThePhotosImage)
{
    // Three shapes with aspects 3, 0.5 and 1, so the measured value tells which image was decoded.
    const Bytes wide = pngBytes(testPicture(300, 100, false));
    const Bytes tall = pngBytes(testPicture(100, 200, false));
    const Bytes square = pngBytes(testPicture(120, 120, false));

    auto photo = std::make_shared<PoolPhoto>();
    photo->id = "p";
    photo->url.bytes = wide;
    photo->thumbUrl.bytes = tall;
    // Copied with both images, then stripped of the thumbnail, which leaves the url's picture as
    // the next choice.
    auto urlOnly = std::make_shared<PoolPhoto>(*photo);
    urlOnly->thumbUrl = {};

    PhotoAnalyser analyser;
    EXPECT_DOUBLE_EQ(await(analyser.analysePhoto(photo))->aspectRatio, 0.5);
    EXPECT_DOUBLE_EQ(await(analyser.analysePhoto(urlOnly))->aspectRatio, 3);

    // Once the display loader has the display image ready, that is analysed instead.
    analyser.setDisplayLookup([&](const PoolPhoto& p) -> std::optional<ImageSource> {
        if (p.id != "p")
            return std::nullopt;
        ImageSource display;
        display.bytes = square;
        return display;
    });
    EXPECT_DOUBLE_EQ(await(analyser.analysePhoto(photo))->aspectRatio, 1);
}

TEST(PhotoAnalysis, MeasuresTurnedPicturesUpright)
{
    // A landscape JPEG whose EXIF orientation turns it a quarter: shown, it is a portrait.
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setTransformation(QImageIOHandler::TransformationRotate90);
    ASSERT_TRUE(writer.write(testPicture(300, 100, false)));
    // The stored aspect of 3 is that of the unturned pixels, so the analysis has to replace it
    // with 1/3.
    auto photo = std::make_shared<PoolPhoto>(*aspectPhoto("turned", 3));
    photo->url.bytes = std::make_shared<const std::vector<std::uint8_t>>(data.begin(), data.end());

    PhotoAnalyser analyser;
    EXPECT_DOUBLE_EQ(await(analyser.analysePhoto(photo))->aspectRatio, 100.0 / 300.0);
}

TEST(PhotoAnalysis, DecodesAPhotoOncePerImageSource)
{
    PhotoAnalyser analyser;
    CountingDecoder decoder;
    analyser.setDecoder(decoder);
    const PhotoRef photo = picturePhoto("p", 200, 100);

    const PhotoRef first = await(analyser.analysePhoto(photo));
    const PhotoRef again = await(analyser.analysePhoto(photo));
    EXPECT_EQ(*decoder.calls, 1);
    EXPECT_EQ(first, again) << "the cached copy is answered";

    // Another photo object with the same bytes is analysed by itself.
    await(analyser.analysePhoto(std::make_shared<PoolPhoto>(*photo)));
    EXPECT_EQ(*decoder.calls, 2);

    // A new source for the same photo object starts a new analysis.
    ImageSource display;
    display.bytes = pngBytes(testPicture(100, 100, false));
    // The lookup now answers for any photo. The earlier result belongs to another source, so a
    // third decode is needed, and it measures the square.
    analyser.setDisplayLookup([&](const PoolPhoto&) { return std::optional<ImageSource>(display); });
    EXPECT_DOUBLE_EQ(await(analyser.analysePhoto(photo))->aspectRatio, 1);
    EXPECT_EQ(*decoder.calls, 3);
}

TEST(PhotoAnalysis, AFailedAnalysisKeepsTheStoredAspectAndIsNotSmartSquare)
{
    QTemporaryDir folder;
    // 1.7 matches none of the pictures used here, so finding it in the copy shows that the stored
    // value was kept.
    const auto withAspect = [](ImageSource source) {
        auto p = std::make_shared<PoolPhoto>(*aspectPhoto("stored", 1.7));
        p->url = std::move(source);
        return PhotoRef(p);
    };
    ImageSource garbage;
    garbage.bytes = std::make_shared<const std::vector<std::uint8_t>>(std::vector<std::uint8_t>{'n', 'o', 'p', 'e'});
    ImageSource missingFile;
    // Nothing is written to the new folder, so this path cannot exist.
    missingFile.path = folder.filePath(QStringLiteral("gone.jpg")).toStdString();

    PhotoAnalyser analyser;
    for (const auto& [label, source] : std::vector<std::pair<const char*, ImageSource>>{{"undecodable bytes", garbage},
                                                                                        {"missing file", missingFile},
                                                                                        {"no image at all", ImageSource{}}}) {
        const PhotoRef copy = await(analyser.analysePhoto(withAspect(source)));
        EXPECT_DOUBLE_EQ(copy->aspectRatio, 1.7) << label;
        // A failure answers false rather than leaving the value unset.
        EXPECT_EQ(copy->smartSquare, std::optional<bool>(false)) << label;
    }
}

TEST(PhotoAnalysis, APictureThatNeverAnswersTimesOut)
{
    PhotoAnalyser analyser;
    // Starts without permits, so the decoder stops at acquire(). It is shared because the decoder
    // may still be waiting there after the timeout has been answered.
    auto gate = std::make_shared<QSemaphore>();
    analyser.setDecoder([gate](const ImageSource& source) {
        gate->acquire();
        return decodeForAnalysis(source);
    });
    analyser.setTimeoutMs(30);
    auto photo = std::make_shared<PoolPhoto>(*picturePhoto("p", 200, 100, true));
    // The picture measures 200 / 100 = 2, so 1.4 can only be the stored value.
    photo->aspectRatio = 1.4;

    const PhotoRef copy = await(analyser.analysePhoto(photo));
    EXPECT_DOUBLE_EQ(copy->aspectRatio, 1.4);
    EXPECT_EQ(copy->smartSquare, std::optional<bool>(false));
    // Lets the waiting decoder finish; the pause below gives its answer time to arrive.
    gate->release(); // the late answer changes nothing
    QTest::qWait(20);
    // Asked again, the answer is still the stored 1.4 and not the measured 2.
    EXPECT_DOUBLE_EQ(await(analyser.analysePhoto(photo))->aspectRatio, 1.4);
}

TEST(PhotoAnalysis, AnalysesAtMostFourPhotosAtATimeAndAnswersInOrder)
{
    PhotoAnalyser analyser;
    auto gate = std::make_shared<QSemaphore>();
    auto started = std::make_shared<std::atomic<int>>(0);
    // Counts before it blocks, so while the gate is shut the counter shows how many decodes are
    // running at once.
    analyser.setDecoder([gate, started](const ImageSource& source) {
        ++*started;
        gate->acquire();
        return decodeForAnalysis(source);
    });
    std::vector<PhotoRef> photos;
    std::vector<std::string> ids;
    for (int i = 0; i < 9; ++i) {
        // The widths run from 100 to 180, which gives each photo an aspect of its own, from 1.0 to
        // 1.8.
        photos.push_back(picturePhoto(std::string("p").append(std::to_string(i)), 100 + 10 * i, 100));
        ids.push_back(std::string("p").append(std::to_string(i)));
    }
    QFuture<std::vector<PhotoRef>> all = analyser.analysePhotos(photos);
    EXPECT_TRUE(QTest::qWaitFor([&] { return *started == 4; }));
    // Gives a fifth decode time to start, which an immediate check could miss.
    QTest::qWait(50);
    EXPECT_EQ(*started, 4);
    // One permit per photo: the four waiting decodes go on, and the five that follow pass without
    // stopping.
    gate->release(9);
    const std::vector<PhotoRef> copies = await(all);
    EXPECT_EQ(*started, 9);
    // The answers must come in the order of the request, whatever order the decodes finished in.
    EXPECT_EQ(idsOf(copies), ids);
    EXPECT_DOUBLE_EQ(copies[8]->aspectRatio, 1.8);
}
