// Rendered spreads checked at sample pixels: frame positions, crops, clips, outlines, photo
// numbers and the print-quality reduction of large pictures.
#include "output/NumberBadge.h"
#include "output/OutputFixtures.h"
#include "output/SpreadPlacements.h"
#include "output/SpreadRenderer.h"

#include <QPainterPath>

#include <algorithm>

using namespace quillory;
using namespace quillory::testing;

namespace {

const QColor kWhite(255, 255, 255);

// At the default 300 dpi a square album gives a 6000 × 3000 canvas, so one percent of a page is 30
// pixels; the sample points in the tests rest on that. A null canvas is recorded as a failure but
// still returned, so the caller's own checks run on it as well.
QImage render(const SpreadRef& s, const AlbumSettings& settings, const RenderPictures& pictures, bool numbers = false,
              double dpi = 300)
{
    const QImage canvas = renderSpread(*s, settings, RenderOptions{dpi, numbers, std::nullopt}, pictures);
    EXPECT_FALSE(canvas.isNull());
    return canvas;
}

TEST(SpreadRenderer, PixelSizes)
{
    struct Case {
        const char* size;
        double dpi;
        QSize pixels;
    };
    // The size names one page in inches and the canvas holds two pages side by side: 12x8 at 300
    // dpi is 2 × 12 × 300 = 7200 wide and 8 × 300 = 2400 high. Text that cannot be read as a size
    // gives the same pixels as 10x10.
    const Case cases[] = {{"12x8", 300, {7200, 2400}},  {"12x8", 100, {2400, 800}},   {"10x10", 300, {6000, 3000}},
                          {"10x10", 100, {2000, 1000}}, {"12x12", 300, {7200, 3600}}, {"not a size", 300, {6000, 3000}}};
    for (const Case& c : cases) {
        AlbumSettings settings;
        settings.size = c.size;
        EXPECT_EQ(spreadPixelSize(settings, c.dpi), c.pixels) << c.size << " at " << c.dpi;
    }
}

TEST(SpreadRenderer, RightPageFramesStartAtTheCrease)
{
    const PhotoRef red = picturedPhoto("red", solidPicture(300, 600, kRed));
    RenderPictures pictures;
    pictures.insert(*red, solidPicture(300, 600, kRed));
    const SlotRef right = frameAt("r-1", 50, 0, 50, 100, red);
    // The right page begins at x 3000, so a frame at 50 percent starts at 3000 + 1500 = 4500 and,
    // being half a page wide, ends at 6000.
    EXPECT_EQ(framePixelRect(*right, PageSide::Right, QSize(6000, 3000)), QRectF(4500, 0, 1500, 3000));

    const QImage canvas = render(spread({}, {right}), squareAlbum(), pictures);
    ASSERT_EQ(canvas.size(), QSize(6000, 3000));
    // The samples lie a pixel or two to either side of the edge at 4500, so a frame placed
    // slightly wrong fails while blending on the edge itself does not matter.
    EXPECT_TRUE(colourNear(canvas, 4498, 1500, kWhite));
    EXPECT_TRUE(colourNear(canvas, 4501, 1500, kRed));
    EXPECT_TRUE(colourNear(canvas, 5998, 10, kRed));
    EXPECT_TRUE(colourNear(canvas, 2000, 1500, kWhite));
}

TEST(SpreadRenderer, CropMovesThePhotoByLayoutUnits)
{
    // A 2:1 picture in a square frame of the whole left page: its halves meet at the frame's
    // centre (x 1500); a crop of 40 units moves that 40 × 7.5 = 300 pixels right.
    const QImage halves = halvesPicture(1200, 600, kRed, kBlue);
    const PhotoRef photo = picturedPhoto("p", halves);
    RenderPictures pictures;
    pictures.insert(*photo, halves);
    const SlotRef whole = frameAt("l-1", 0, 0, 100, 100, photo);

    const QImage plain = render(spread({whole}, {}), squareAlbum(), pictures);
    // Covering the 3000-pixel square makes the 2:1 picture 6000 wide, with 1500 pixels hidden on
    // each side. The samples sit 10 pixels to either side of the join.
    EXPECT_TRUE(colourNear(plain, 1490, 1500, kRed));
    EXPECT_TRUE(colourNear(plain, 1510, 1500, kBlue));

    const QImage moved = render(spread({withCrop(whole, {40, 0})}, {}), squareAlbum(), pictures);
    // The join is now at 1500 + 300 = 1800. The shift stays within the 1500 hidden pixels, so the
    // frame is still full.
    EXPECT_TRUE(colourNear(moved, 1790, 1500, kRed));
    EXPECT_TRUE(colourNear(moved, 1810, 1500, kBlue));

    // A crop past the picture's reach is drawn as stored: the page shows above the photo.
    const QImage beyond = render(spread({withCrop(whole, {0, 200})}, {}), squareAlbum(), pictures);
    // 200 units × 7.5 is 1500 pixels. The picture is exactly as high as the frame and has nothing
    // spare above, so the upper 1500 rows show the page. At x 1000 the sample is left of the join,
    // hence red below that.
    EXPECT_TRUE(colourNear(beyond, 1000, 1000, kWhite)) << "the picture starts 1500 pixels down";
    EXPECT_TRUE(colourNear(beyond, 1000, 1600, kRed));
}

TEST(SpreadRenderer, CornerRadiusIsLimitedByHalfTheFrame)
{
    // cornerRadius 40 × k 7.5 = 300 pixels, limited to half the width of a 200 × 300 frame.
    const QRectF rect(300, 300, 200, 300);
    QPainterPath expected;
    expected.addRoundedRect(rect, 100, 100);
    EXPECT_EQ(frameClip(rect, 40, 7.5), expected);
    QPainterPath square;
    square.addRect(rect);
    EXPECT_EQ(frameClip(rect, 0, 7.5), square);

    AlbumSettings settings = squareAlbum();
    settings.cornerRadius = 40;
    const PhotoRef red = picturedPhoto("red", solidPicture(200, 300, kRed));
    RenderPictures pictures;
    pictures.insert(*red, solidPicture(200, 300, kRed));
    // Frame values are percentages of a page, so 200 pixels is 200 / 30 percent. With 10 percent
    // for the rest this is the same 300, 300, 200 × 300 rectangle as above.
    const SlotRef f = frameAt("l-1", 10, 10, 200.0 / 30, 10, red);
    const QImage canvas = render(spread({f}, {}), settings, pictures);
    // The corner's circle has its centre at (400, 400) and radius 100. (315, 315) is about 120
    // pixels from the centre and stays white; (340, 340) is about 85 away and is red.
    EXPECT_TRUE(colourNear(canvas, 315, 315, kWhite)) << "outside the corner's circle";
    EXPECT_TRUE(colourNear(canvas, 340, 340, kRed));
    // With a radius of 100 the left edge is straight from y 400 down, so x 302 is covered. A
    // corner 150 high would still be curving at y 410 and begin near x 303.6.
    EXPECT_TRUE(colourNear(canvas, 302, 410, kRed)) << "a circle of radius 100, not an ellipse 150 high";
    EXPECT_TRUE(colourNear(canvas, 400, 450, kRed));
}

TEST(SpreadRenderer, EmptyFramesAreOutlinedAndNotNumbered)
{
    const SlotRef empty = frameAt("l-1", 10, 10, 30, 30);
    const QImage canvas = render(spread({empty}, {}), squareAlbum(), RenderPictures(), true);
    const QColor outline(0xdd, 0xdd, 0xdd);
    // The outline is centred on the frame's edge at x 300 and so covers columns 299 and 300.
    EXPECT_TRUE(colourNear(canvas, 299, 700, outline, 2));
    EXPECT_TRUE(colourNear(canvas, 300, 700, outline, 2));
    EXPECT_TRUE(colourNear(canvas, 302, 700, kWhite, 2)) << "two pixels wide";
    EXPECT_TRUE(colourNear(canvas, 297, 700, kWhite, 2));
    EXPECT_TRUE(colourNear(canvas, 1200, 299, outline, 2));
    EXPECT_TRUE(colourNear(canvas, 600, 600, kWhite, 0));
    // Numbers are switched on for this render, so a clean corner shows that the empty frame itself
    // is passed over.
    EXPECT_TRUE(colourNear(canvas, 340, 340, kWhite, 0)) << "no badge";
}

// The canvas without numbers, with badges for `numbers` drawn on top at the given frames.
QImage withBadges(QImage canvas, const std::vector<std::pair<int, QPointF>>& badges)
{
    // The canvas is taken by value, and painting detaches it from the caller's image. The same
    // plain render can therefore be reused for several expectations.
    QPainter painter(&canvas);
    for (const auto& [n, corner] : badges)
        drawNumberBadge(painter, n, corner, canvas.height());
    return canvas;
}

TEST(SpreadRenderer, PhotoNumbersCountPhotoFramesPerSpread)
{
    // The font is 66 pixels at height 3000, or 2.2 percent. The same share of 400 would be 8.8,
    // which the lower limit raises to 12.
    EXPECT_EQ(badgeMetrics(3000).fontSize, 66);
    EXPECT_EQ(badgeMetrics(3000).paddingX, 36);
    EXPECT_EQ(badgeMetrics(3000).paddingY, 20);
    EXPECT_EQ(badgeMetrics(3000).inset, 26);
    EXPECT_EQ(badgeMetrics(3000).radius, 18);
    EXPECT_EQ(badgeMetrics(400).fontSize, 12) << "never below 12 pixels";

    const PhotoRef a = picturedPhoto("a", solidPicture(40, 40, kRed));
    const PhotoRef b = picturedPhoto("b", solidPicture(40, 40, kBlue));
    const PhotoRef unloaded = picturedPhoto("c", solidPicture(40, 40, kBlue));
    RenderPictures pictures;
    pictures.insert(*a, solidPicture(40, 40, kRed));
    pictures.insert(*b, solidPicture(40, 40, kBlue));
    // Left: two photos and an empty frame between them; right: one photo whose picture
    // did not load, which still gets its number.
    const SpreadRef first =
        spread({frameAt("l-1", 0, 0, 50, 50, a), frameAt("l-2", 50, 0, 50, 50), frameAt("l-3", 0, 50, 50, 50, b)},
               {frameAt("r-1", 10, 10, 50, 50, unloaded)});
    const SpreadRef second = spread({}, {frameAt("r-1", 10, 10, 50, 50, b)}, "s2");
    const AlbumSettings settings = squareAlbum();

    const QImage numbered = render(first, settings, pictures, true, 100);
    const QImage plain = render(first, settings, pictures, false, 100);
    EXPECT_NE(numbered, plain);
    // At 100 dpi a page is 1000 pixels, so the corners are (0, 0), (0, 500) and 1000 + 100 = 1100
    // across. Counting runs on from the left page to the right and skips the empty frame, which
    // makes the right photo number 3.
    EXPECT_EQ(numbered, withBadges(plain, {{1, {0, 0}}, {2, {0, 500}}, {3, {1100, 100}}}));
    // Had the empty frame been counted, the last badge would read 4. This also proves that the
    // image comparison notices a single wrong digit.
    EXPECT_NE(numbered, withBadges(plain, {{1, {0, 0}}, {2, {0, 500}}, {4, {1100, 100}}}));
    const QRectF badge = badgeBox(3, {1100, 100}, badgeMetrics(1000));
    // Two pixels below the top edge the sample meets the badge's background, above the digit.
    EXPECT_TRUE(colourNear(numbered, int(badge.center().x()), int(badge.top()) + 2, QColor(0xf5, 0xc5, 0x18), 2));

    const QImage next = render(second, settings, pictures, true, 100);
    EXPECT_EQ(next, withBadges(render(second, settings, pictures, false, 100), {{1, {1100, 100}}}))
        << "each spread counts from 1";
}

TEST(SpreadRenderer, RotatedAndMirroredPhotosStillCoverTheirFrames)
{
    const QImage halves = halvesPicture(800, 800, kRed, kBlue);
    const PhotoRef photo = picturedPhoto("p", halves);
    RenderPictures pictures;
    pictures.insert(*photo, halves);
    // The helper's slot is copied into a new one so that the rotation can be set before the slot
    // goes into the spread.
    auto turned = std::make_shared<Slot>(*frameAt("l-1", 10, 10, 40, 20, photo));
    turned->rotation = 10;
    const QImage canvas = render(spread({turned}, {}), squareAlbum(), pictures);
    const QRectF rect = framePixelRect(*turned, PageSide::Left, canvas.size());
    // Without extra enlargement a turned picture would leave the page showing at the corners. The
    // points are moved 2 or 3 pixels inwards, and the right and bottom edges need the larger step
    // because the last covered pixel lies before the rectangle's end.
    for (const QPointF corner : {rect.topLeft() + QPointF(2, 2), rect.bottomRight() - QPointF(3, 3),
                                 rect.topRight() + QPointF(-3, 2), rect.bottomLeft() + QPointF(2, -3)}) {
        const QColor c = canvas.pixelColor(corner.toPoint());
        EXPECT_NE(c, QColor(kWhite)) << corner.x() << "," << corner.y();
    }

    auto mirrored = std::make_shared<Slot>(*frameAt("l-1", 0, 0, 50, 50, photo));
    mirrored->flipH = true;
    const QImage flipped = render(spread({mirrored}, {}), squareAlbum(), pictures);
    // Unmirrored, the red half is on the left. The frame is 1500 pixels wide, so 100 and 1400 fall
    // well inside opposite halves.
    EXPECT_TRUE(colourNear(flipped, 100, 700, kBlue));
    EXPECT_TRUE(colourNear(flipped, 1400, 700, kRed));
}

// Standard deviation of the red channel over a rectangle.
double redDeviation(const QImage& image, const QRect& area)
{
    // The area must lie inside the image and hold at least one pixel, since the sums are divided
    // by the count.
    double sum = 0, squares = 0;
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const double v = qRed(image.pixel(x, y));
            sum += v;
            squares += v * v;
            ++n;
        }
    const double mean = sum / n;
    // Uses the mean of the squares minus the square of the mean. On an even area rounding can push
    // that slightly below zero, and the square root would then be NaN.
    return std::sqrt(std::max(0.0, squares / n - mean * mean));
}

TEST(SpreadRenderer, LargePicturesAreReducedWithoutAliasing)
{
    // One-pixel stripes far finer than the frame shows: a filtered reduction turns them into
    // an even grey, while sampling the picture directly would leave stripes and moiré.
    QImage stripes(2400, 2400, QImage::Format_RGB32);
    for (int y = 0; y < stripes.height(); ++y) {
        // Format_RGB32 stores one 32-bit value per pixel, which is what makes writing the row as
        // QRgb valid. The stripes step sideways every three rows, so they vary both across and
        // down.
        auto* row = reinterpret_cast<QRgb*>(stripes.scanLine(y));
        for (int x = 0; x < stripes.width(); ++x)
            row[x] = (x + y / 3) % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
    }
    // The photo itself carries only a small red picture. The stripes are handed over in
    // RenderPictures, which is where the renderer must take its pixels from.
    const PhotoRef photo = picturedPhoto("stripes", solidPicture(10, 10, kRed));
    RenderPictures pictures;
    pictures.insert(*photo, stripes);
    // 700 × 700 pixels on a 100-dpi canvas: a reduction by 3.43.
    const SlotRef f = frameAt("l-1", 0, 0, 70, 70, photo);
    const QImage canvas = render(spread({f}, {}), squareAlbum(), pictures, false, 100);
    // Untouched black and white stripes deviate by about 127, an even grey by almost nothing. The
    // area keeps 50 pixels away from the frame's edges.
    EXPECT_LT(redDeviation(canvas, QRect(50, 50, 600, 600)), 6.0);
    // A low deviation alone would also accept plain black or white, so the level is checked
    // against the average of 0 and 255.
    EXPECT_NEAR(qRed(canvas.pixel(350, 350)), 128, 12);
}

} // namespace
