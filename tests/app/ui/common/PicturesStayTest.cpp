// The pool's cards and the strip's pictures keep showing a photo whatever its display copy
// does: arrive before the thumbnail is decoded, fall back, or fail.
#include "support/SessionFixture.h"

#include "session/DesignerSession.h"
#include "session/DisplayLoader.h"
#include "session/PipelineError.h"
#include "session/SpreadBuilders.h"
#include "ui/DesignerViewState.h"
#include "ui/ScreenServices.h"
#include "ui/common/PhotoImages.h"
#include "ui/pool/PoolMasonryView.h"
#include "ui/pool/PoolPanel.h"
#include "ui/strip/SpreadPictureCache.h"
#include "ui/strip/SpreadStrip.h"

#include <QBuffer>
#include <QtTest/QtTest>
#include <gtest/gtest.h>

using namespace quillory;
using namespace quillory::testing;

namespace {

// Shows one spread of eight flat-coloured photos in a pool panel and a strip, then samples painted
// pixels to see which photos are still visible. open() has to run first, since it builds the
// loader, the image cache, the services and the widgets in the order they depend on each other.
// settle() then waits for decodes and strip renders, and only after that do the two sampling
// helpers give a stable answer. `behaviour` decides how display requests end, and `jobs` counts
// them.
constexpr int kPhotos = 8;

// Hues are spaced 45 degrees apart, so photo 1 gets 45 and photo 7 gets 315. An index below
// kPhotos keeps the hue under 360, the range fromHsv() accepts.
QColor colourOf(int i)
{
    return QColor::fromHsv(i * 360 / kPhotos, 255, 230);
}

// The margin of 40 per channel absorbs JPEG and scaling loss without mixing up two photos:
// neighbouring hues differ by at least 115 in some channel, for instance red 230,0,0 against
// 230,172,0. A white background matches none of them, as each colour has a channel at or near
// zero.
bool near(QColor a, QColor b)
{
    return std::abs(a.red() - b.red()) < 40 && std::abs(a.green() - b.green()) < 40 && std::abs(a.blue() - b.blue()) < 40;
}

enum class DisplayAnswer { ArrivesAtOnce, Fails };

// A pool panel and a strip over one spread of eight solid-colour photos, with a display loader
// that answers every request at once with a tiny copy, or fails it. The thumbnails are large,
// so a display copy is decoded before them.
class PicturesStay : public SessionFixture {
protected:
    int jobs = 0;
    DisplayAnswer behaviour = DisplayAnswer::ArrivesAtOnce;
    // Members are destroyed in reverse order, so the strip and the pool go before the services
    // they use, and the image cache goes before the loader whose raw pointer it was given.
    std::unique_ptr<DisplayLoader> loader;
    std::unique_ptr<PhotoImages> images;
    DesignerViewState viewState{session};
    std::unique_ptr<ScreenServices> services;
    std::unique_ptr<PoolPanel> pool;
    std::unique_ptr<SpreadStrip> strip;
    std::vector<PhotoRef> photos;

    void open(DisplayAnswer display)
    {
        behaviour = display;
        loader = std::make_unique<DisplayLoader>([this](const PhotoRef& photo) -> QFuture<std::optional<ImageSource>> {
            ++jobs;
            if (behaviour == DisplayAnswer::Fails) {
                // The promise is started, given its exception and finished before its future is
                // handed out, so the caller receives a request that has already failed.
                QPromise<std::optional<ImageSource>> failed;
                failed.start();
                failed.setException(std::make_exception_ptr(PipelineError(QStringLiteral("no original"))));
                failed.finish();
                return failed.future();
            }
            // The ids made below are "p" and an index, so dropping the first character of "p3"
            // gives 3.
            const int i = std::stoi(photo->id.substr(1));
            // The small copy has the same colour as the thumbnail. The pixel checks therefore tell
            // a picture from a blank, not one copy from the other.
            return QtFuture::makeReadyFuture(std::optional<ImageSource>(ImageSource{solidJpeg({8, 8}, colourOf(i)), {}, 0}));
        });
        images = std::make_unique<PhotoImages>(loader.get());
        services = std::make_unique<ScreenServices>(ScreenServices{session, preferences, *images, viewState});

        SlotList left, right;
        // Photos 0 to 3 fill the quarters of the left page and 4 to 7 those of the right. Photo 6,
        // for example, lands at x 0, y 50 on the right page, its lower left quarter.
        for (int i = 0; i < kPhotos; ++i) {
            auto p = std::make_shared<PoolPhoto>();
            p->id = std::string("p").append(std::to_string(i));
            p->name = p->id + ".jpg";
            p->aspectRatio = 1.5;
            p->thumbBlob = solidJpeg({3000, 2000}, colourOf(i));
            p->thumbUrl.bytes = p->thumbBlob;
            p->url = p->thumbUrl;
            photos.push_back(p);
            (i < kPhotos / 2 ? left : right)
                .push_back(frameAt(std::string("f").append(std::to_string(i)), (i % 2) * 50, (i % 4) / 2 * 50, 50, 50, p));
        }
        Album album;
        album.settings = albumSettings();
        album.photos = PhotoList(photos);
        album.spreads = SpreadList({spreadOf(left, right)});
        session.project().loadAlbum(album, QStringLiteral("pictures_stay"));

        pool = std::make_unique<PoolPanel>(*services);
        pool->resize(pool->panelWidth(), 900);
        pool->show();
        strip = std::make_unique<SpreadStrip>(*services);
        strip->resize(800, strip->height());
        strip->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(pool.get()));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(strip.get()));
        // What the spread editor does for the photos of the open spread.
        for (const PhotoRef& photo : photos)
            images->best(photo, PhotoImages::Quality::Display);
    }

    void settle()
    {
        // Decodes are waited for before renders, because a finished decode can lead to another
        // strip render. The last wait runs the event loop so that queued repaints get through.
        QTRY_COMPARE_WITH_TIMEOUT(images->pendingDecodes(), 0, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(strip->pictures()->pendingRenders(), 0, 10000);
        QTest::qWait(50);
    }

    // Which photos' cards show their colour, as painted now.
    std::vector<int> cardsShowingTheirPhoto()
    {
        PoolMasonryView& view = pool->thumbnails();
        // visualRect() answers in viewport coordinates, so the viewport is grabbed rather than the
        // whole view. The row doubles as the photo index, which relies on the model keeping the
        // album's order.
        const QImage shown = view.viewport()->grab().toImage();
        std::vector<int> showing;
        for (int row = 0; row < view.model()->rowCount(); ++row) {
            const QPoint centre = view.visualRect(view.model()->index(row, 0)).center();
            if (near(shown.pixelColor(centre), colourOf(row)))
                showing.push_back(row);
        }
        return showing;
    }

    // Which photos the strip's picture of the spread shows in their frames.
    std::vector<int> stripCellsShowingTheirPhoto()
    {
        const QImage picture = strip->pictures()->picture(session.spreads()[0]);
        std::vector<int> showing;
        // With no picture yet the list stays empty, so the comparison with kAll fails without
        // sampling a null image.
        if (picture.isNull())
            return showing;
        for (int i = 0; i < kPhotos; ++i) {
            // Fractions of the whole sheet at the middle of each frame. Photo 5 gives x = 0.5 +
            // 0.75 / 2 = 0.875 and y = 0.25.
            const double x = (i < kPhotos / 2 ? 0 : 0.5) + ((i % 2) * 0.5 + 0.25) / 2;
            const double y = (i % 4) / 2 * 0.5 + 0.25;
            if (near(picture.pixelColor(int(x * picture.width()), int(y * picture.height())), colourOf(i)))
                showing.push_back(i);
        }
        return showing;
    }
};

const std::vector<int> kAll = {0, 1, 2, 3, 4, 5, 6, 7};

} // namespace

TEST_F(PicturesStay, ADisplayCopyArrivingBeforeTheThumbnailLeavesNoCardOrCellBlank)
{
    open(DisplayAnswer::ArrivesAtOnce);
    settle();
    EXPECT_EQ(cardsShowingTheirPhoto(), kAll);
    EXPECT_EQ(stripCellsShowingTheirPhoto(), kAll);
}

TEST_F(PicturesStay, AFailedDisplayRequestKeepsTheThumbnailAndIsAskedAgainWhenNextPainted)
{
    open(DisplayAnswer::Fails);
    settle();
    EXPECT_EQ(cardsShowingTheirPhoto(), kAll);
    EXPECT_EQ(stripCellsShowingTheirPhoto(), kAll);
    for (const PhotoRef& photo : photos) {
        const QImage shown = images->best(photo, PhotoImages::Quality::Display);
        EXPECT_FALSE(shown.isNull()) << photo->id << ": the thumbnail stands in";
    }
    // open() makes the first 8 requests and the loop above the other 8. The count is read without
    // waiting, so best() has to start its request before it returns, and an extra retry while
    // settling would push the total past 16.
    EXPECT_EQ(jobs, 2 * kPhotos) << "each display copy was asked for again";
    settle();
    EXPECT_EQ(cardsShowingTheirPhoto(), kAll);
}
