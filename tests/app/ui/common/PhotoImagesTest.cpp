#include "ui/common/PhotoImages.h"

#include "session/SpreadBuilders.h"

#include <QBuffer>
#include <QImage>
#include <QSignalSpy>
#include <QtTest/QtTest>
#include <gtest/gtest.h>

using namespace quillory;
using namespace quillory::testing;

namespace {

PhotoRef photoWith(const std::string& id, Bytes thumb, Bytes display = {})
{
    auto p = std::make_shared<PoolPhoto>();
    p->id = id;
    p->thumbBlob = std::move(thumb);
    p->displayBlob = std::move(display);
    return p;
}

// Waits until the cache has no decode left.
void settle(PhotoImages& images)
{
    QTRY_COMPARE_WITH_TIMEOUT(images.pendingDecodes(), 0, 5000);
    QCoreApplication::processEvents();
}

} // namespace

TEST(PhotoImages, DecodesOffTheCallerAndSaysWhenBetterPicturesArrive)
{
    PhotoImages images;
    QSignalSpy ready(&images, &PhotoImages::imageReady);
    const PhotoRef photo = photoWith("a", solidJpeg({40, 30}, Qt::red), solidJpeg({400, 300}, Qt::blue));

    // Decoded on the cache's threads: nothing yet, unless that decode was already done by the
    // time its result was collected.
    const QImage first = images.best(photo, PhotoImages::Quality::Thumbnail);
    EXPECT_TRUE(first.isNull() || first.size() == QSize(40, 30));
    settle(images);
    ASSERT_GE(ready.count(), 1);
    EXPECT_EQ(ready.first().first().toString(), QStringLiteral("a"));
    EXPECT_EQ(images.best(photo, PhotoImages::Quality::Thumbnail).size(), QSize(40, 30));

    // The display copy is wanted: the thumbnail stands in until it is decoded (which a quick
    // decode may already have done).
    EXPECT_FALSE(images.best(photo, PhotoImages::Quality::Display).isNull());
    settle(images);
    EXPECT_EQ(images.best(photo, PhotoImages::Quality::Display).size(), QSize(400, 300));
    EXPECT_EQ(images.peek("a", PhotoImages::Quality::Thumbnail).size(), QSize(40, 30));
}

TEST(PhotoImages, StaysWithinItsBudgetAndForgetsOnRequest)
{
    // Each 100 x 100 picture is 40,000 bytes; the budget holds two.
    PhotoImages images(nullptr, 90'000);
    const Bytes bytes = solidJpeg({100, 100}, Qt::green);
    std::vector<PhotoRef> photos;
    for (const char* id : {"p1", "p2", "p3"}) {
        photos.push_back(photoWith(id, bytes));
        images.best(photos.back(), PhotoImages::Quality::Thumbnail);
        settle(images);
    }
    EXPECT_TRUE(images.peek("p1", PhotoImages::Quality::Thumbnail).isNull()) << "least recently used goes first";
    EXPECT_FALSE(images.peek("p2", PhotoImages::Quality::Thumbnail).isNull());
    EXPECT_FALSE(images.peek("p3", PhotoImages::Quality::Thumbnail).isNull());

    images.forget("p3");
    EXPECT_TRUE(images.peek("p3", PhotoImages::Quality::Thumbnail).isNull());
}

TEST(PhotoImages, AnUnreadablePictureLeavesNothingAndNoSignal)
{
    PhotoImages images;
    QSignalSpy ready(&images, &PhotoImages::imageReady);
    const auto junk = std::make_shared<const std::vector<std::uint8_t>>(std::vector<std::uint8_t>{1, 2, 3, 4});
    images.best(photoWith("bad", junk), PhotoImages::Quality::Thumbnail);
    settle(images);
    EXPECT_EQ(ready.count(), 0);
    EXPECT_TRUE(images.peek("bad", PhotoImages::Quality::Thumbnail).isNull());
}

TEST(PhotoImages, ARefreshedPhotoShowsItsOldPicturesUntilTheNewDisplayCopySwitchesAtOnce)
{
    PhotoImages images;
    const PhotoRef before = photoWith("r", solidJpeg({40, 30}, Qt::red), solidJpeg({400, 300}, Qt::red));
    images.best(before, PhotoImages::Quality::Display);
    settle(images);
    images.best(before, PhotoImages::Quality::Display);
    settle(images);
    ASSERT_EQ(images.best(before, PhotoImages::Quality::Display).size(), QSize(400, 300));

    // The original was retouched: a new copy with the same id.
    const PhotoRef after = photoWith("r", solidJpeg({30, 40}, Qt::blue), solidJpeg({300, 400}, Qt::blue));
    images.refresh("r");
    QSignalSpy ready(&images, &PhotoImages::imageReady);
    // The old display copy, or the new one when its decode was already done: never a blank or a
    // blurry step in between.
    const QSize first = images.best(after, PhotoImages::Quality::Display).size();
    EXPECT_TRUE(first == QSize(400, 300) || first == QSize(300, 400)) << first.width() << "x" << first.height();
    settle(images);
    images.best(after, PhotoImages::Quality::Display);
    settle(images);
    const QImage shown = images.best(after, PhotoImages::Quality::Display);
    EXPECT_EQ(shown.size(), QSize(300, 400));
    EXPECT_GT(qBlue(shown.pixel(150, 200)), 200);
    EXPECT_EQ(ready.count(), 1) << "one switch, one repaint";
    EXPECT_EQ(images.peek("r", PhotoImages::Quality::Thumbnail).size(), QSize(30, 40));

    // Refreshed again while only thumbnails are wanted (a photo on a spread not shown): the new
    // thumbnail alone switches it, as no display copy is coming.
    const PhotoRef third = photoWith("r", solidJpeg({20, 20}, Qt::green), solidJpeg({200, 200}, Qt::green));
    images.refresh("r");
    const QSize stale = images.best(third, PhotoImages::Quality::Thumbnail).size();
    EXPECT_TRUE(stale == QSize(30, 40) || stale == QSize(20, 20));
    settle(images);
    EXPECT_EQ(images.best(third, PhotoImages::Quality::Thumbnail).size(), QSize(20, 20));
}

TEST(PhotoImages, APictureDroppedByTheBudgetIsDecodedAgainWhenNextAskedForAndSaysSo)
{
    // The budget holds one 100 x 100 picture.
    PhotoImages images(nullptr, 50'000);
    const PhotoRef first = photoWith("first", solidJpeg({100, 100}, Qt::red));
    const PhotoRef second = photoWith("second", solidJpeg({100, 100}, Qt::blue));
    images.best(first, PhotoImages::Quality::Thumbnail);
    settle(images);
    images.best(second, PhotoImages::Quality::Thumbnail);
    settle(images);
    ASSERT_TRUE(images.peek("first", PhotoImages::Quality::Thumbnail).isNull());

    QSignalSpy ready(&images, &PhotoImages::imageReady);
    // Decoded again (at once only when that decode was done before its result was collected).
    const QImage again = images.best(first, PhotoImages::Quality::Thumbnail);
    EXPECT_TRUE(again.isNull() || again.size() == QSize(100, 100));
    settle(images);
    ASSERT_EQ(ready.count(), 1) << "the view that asked repaints";
    EXPECT_EQ(ready.first().first().toString(), QStringLiteral("first"));
    EXPECT_EQ(images.best(first, PhotoImages::Quality::Thumbnail).size(), QSize(100, 100));
}
