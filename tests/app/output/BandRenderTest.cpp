// Spreads drawn band by band from streamed pictures must be the very pixels of the same
// spread drawn in one pass from pictures decoded whole: orientation, mirrors, rotation,
// crops, a photo placed twice, transparency, photo numbers and the cover's grain and shadow.
// Photos with their own colour profile are drawn in sRGB by both.
#include "bus/BusFixture.h"
#include "output/OutputFixtures.h"
#include "output/RenderImageTable.h"
#include "output/SpreadPictureLoader.h"
#include "output/SpreadRenderer.h"
#include "imaging/ColourFixtures.h"
#include "imaging/ExifOrientation.h"

#include <lcms2.h>

#include <cstring>

using namespace quillory;
using namespace quillory::testing;

namespace {

// Provides photos from both kinds of source, on disk and in memory, and two ways to draw a spread
// from one shared image table. inBands() takes the loader and the BandRenderer, while inOnePass()
// decodes each picture whole and paints a single band as high as the canvas. The tests compare the
// two results.
class BandRenderTest : public BusFixture {
protected:
    // A photo whose picture is read from disk. The pool entry starts as a small grey picture, so
    // drawing that instead of the file would show up in a colour check.
    PhotoRef photoFromFile(const std::string& id, const QByteArray& bytes)
    {
        const QString file = path(QString::fromStdString(id) + ".jpg");
        writeFile(QString::fromStdString(id) + ".jpg", bytes);
        auto photo = std::make_shared<PoolPhoto>(*picturedPhoto(id, solidPicture(30, 20, Qt::gray)));
        photo->path = file.toStdString();
        return photo;
    }

    // The same, with the encoded bytes held in memory and no path set here, so the other kind of
    // source is covered.
    PhotoRef photoHeld(const std::string& id, const QByteArray& bytes)
    {
        auto photo = std::make_shared<PoolPhoto>(*picturedPhoto(id, solidPicture(30, 20, Qt::gray)));
        photo->file = bytesOf(bytes);
        return photo;
    }

    // The spread drawn band by band by the export's own path.
    QImage inBands(const Spread& spread, const AlbumSettings& settings, const RenderOptions& options,
                   const RenderImageTable& table)
    {
        // The order matters: start() begins loading, waitStarted() waits for that to get under
        // way, and take() hands over the pictures for the renderer.
        SpreadPictureLoader loader(bus, table, 2);
        PendingPictures pending = loader.start(spread, settings, options.dpi);
        pending.waitStarted();
        const SpreadPictures pictures = pending.take();
        const QSize size = canvasPixelSize(spread, settings, options.dpi);
        // A new QImage has undefined content, so rows that no band delivers would hold garbage;
        // the check on `top` below guards against that.
        QImage canvas(size, QImage::Format_RGB32);
        int top = 0;
        BandRenderer bands;
        // Bands arrive from top to bottom without a position of their own, so `top` adds up the
        // rows received so far. Only the first `rows` lines of a band count. Copying whole lines
        // requires that the band has the width and pixel format of the canvas.
        EXPECT_TRUE(bands.render(spread, settings, options, pictures, [&](const QImage& band, int rows) {
            for (int y = 0; y < rows; ++y)
                std::memcpy(canvas.scanLine(top + y), band.constScanLine(y), std::size_t(canvas.bytesPerLine()));
            top += rows;
        }));
        // The rows of the bands must add up to the full height, with none missing or delivered
        // twice.
        EXPECT_EQ(top, size.height());
        return canvas;
    }

    // The spread drawn in one pass from pictures decoded whole; with `throughClip`, each told
    // where it is seen (as the loader tells them).
    QImage inOnePass(const Spread& spread, const AlbumSettings& settings, const RenderOptions& options,
                     const RenderImageTable& table, bool throughClip = false)
    {
        SpreadPictures pictures;
        const auto aspectOf = [&table](const PoolPhoto& photo) { return table.aspectOf(photo); };
        // Taken by reference because the placement is changed in the loop before it is stored.
        for (PlacedPhoto& placed : placedPhotos(spread, settings, options.dpi, aspectOf)) {
            // The table must have been prepared from this same spread, since the entry found is
            // dereferenced at once.
            const RenderSource* source = table.find(*placed.photo);
            QImage picture = decodeForPlacement(sourceBytes(bus, *source), *source, placed.placement,
                                                throughClip ? std::optional<QRectF>(placed.clip.boundingRect()) : std::nullopt);
            // The decoding above was already given the mirror flags. They are cleared so that the
            // painter does not flip the picture a second time.
            placed.placement.mirrorX = placed.placement.mirrorY = false;
            pictures.items.push_back({placed, std::make_shared<WholePicture>(picture)});
        }
        const QSize size = canvasPixelSize(spread, settings, options.dpi);
        QImage canvas(size, QImage::Format_RGB32);
        QPainter painter(&canvas);
        // Starting at row 0 with the full height makes the whole canvas one band, through the same
        // painting function.
        paintSpread(painter, size, 0, size.height(), spread, settings, options, pictures, grainFor(spread, options));
        return canvas;
    }
};

// `largest` is the widest gap in a single colour channel, from 0 to 255; `pixels` counts the
// pixels with a gap at all. Together they tell a faint difference over a wide area from a strong
// one in a few places.
struct Difference {
    int largest = 0;
    int pixels = 0;
};

// Compares red, green and blue and leaves alpha out. For example (10, 20, 30) against (10, 22, 29)
// has gaps of 0, 2 and 1, so it adds one pixel and raises `largest` to at least 2.
Difference compare(const QImage& a, const QImage& b)
{
    Difference d;
    // Different sizes cannot be compared pixel by pixel, so the result is the worst possible one
    // and fails the callers' limits.
    if (a.size() != b.size())
        return {255, a.width() * a.height()};
    for (int y = 0; y < a.height(); ++y) {
        const auto* ra = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* rb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            const int most = std::max({std::abs(qRed(ra[x]) - qRed(rb[x])), std::abs(qGreen(ra[x]) - qGreen(rb[x])),
                                       std::abs(qBlue(ra[x]) - qBlue(rb[x]))});
            d.largest = std::max(d.largest, most);
            // The comparison counts as 0 or 1, so a pixel is counted once however many channels
            // differ.
            d.pixels += most > 0;
        }
    }
    return d;
}

// Edits a copy and returns that, leaving the frame passed in as it was.
SlotRef placed(SlotRef frame, std::function<void(Slot&)> edit)
{
    auto f = std::make_shared<Slot>(*frame);
    edit(*f);
    return f;
}

TEST_F(BandRenderTest, BandsFromStreamsMatchOnePassFromWholePictures)
{
    const QImage detail = detailedPicture(900, 600);
    const QByteArray jpeg = encodedPicture(detail, "JPEG", 92);
    // Alpha rises from left to right: 0 at the left edge, 127 at x = 200 and 254 in the last
    // column. Blending is thus tested at nearly all strengths, and PNG is used below because JPEG
    // would drop the alpha.
    QImage translucent = detailedPicture(400, 300).convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < translucent.height(); ++y)
        for (int x = 0; x < translucent.width(); ++x)
            translucent.setPixel(x, y, (translucent.pixel(x, y) & 0x00FFFFFF) | (QRgb((x * 255) / 400) << 24));

    const PhotoRef turned = photoFromFile("turned", jpeg);
    // Placed in two frames of different size, one of them flipped, so one source has to serve two
    // placements in the same spread.
    const PhotoRef twice = photoFromFile("twice", encodedPicture(detailedPicture(600, 600), "JPEG", 92));
    // Orientation 6 asks for a quarter turn, so the stored 900 × 600 picture is seen as 600 × 900.
    // Orientation 2 is a left-right mirror.
    const PhotoRef sideways = photoHeld("sideways", withExifOrientation(jpeg, 6));
    const PhotoRef mirrored = photoHeld("mirrored", withExifOrientation(jpeg, 2));
    const PhotoRef logo = photoHeld("logo", encodedPicture(translucent, "PNG"));
    const PhotoRef plain = photoHeld("plain", jpeg);
    // Wide pictures in narrow frames: only a third of their columns show.
    const QByteArray wide = encodedPicture(detailedPicture(1800, 600), "JPEG", 92);
    const PhotoRef narrow = photoHeld("narrow", wide);
    const PhotoRef narrowTurned = photoFromFile("narrowTurned", wide);

    // Each frame combines features that could go wrong together. In r-2 the photo's own EXIF
    // mirror meets the frame's flipH, so the two cancel out; applying only one of them would show.
    const SpreadRef pages = spread({placed(frameAt("l-1", 5, 5, 60, 50, turned),
                                           [](Slot& f) {
                                               f.rotation = 7;
                                               f.crop = {12, -4};
                                               f.scale = 1.3;
                                           }),
                                    frameAt("l-2", 5, 60, 40, 35, logo),
                                    placed(frameAt("l-3", 50, 60, 45, 35, twice), [](Slot& f) { f.flipV = true; })},
                                   {placed(frameAt("r-1", 0, 0, 50, 60, sideways), [](Slot& f) { f.flipH = true; }),
                                    placed(frameAt("r-2", 50, 0, 50, 60, mirrored),
                                           [](Slot& f) {
                                               f.flipH = true;
                                               f.crop = {-10, 0};
                                           }),
                                    frameAt("r-3", 10, 65, 35, 30, twice), frameAt("r-4", 55, 65, 40, 30, plain)});
    // The crops have opposite signs, so the visible strip is shifted both ways, once plainly and
    // once with a flip and a rotation. One photo is held in memory and the other is read from
    // disk.
    const SpreadRef narrowFrames = spread({placed(frameAt("l-1", 10, 10, 30, 50, narrow),
                                                  [](Slot& f) {
                                                      f.crop = {60, 0};
                                                  }),
                                           placed(frameAt("l-2", 55, 10, 30, 50, narrowTurned),
                                                  [](Slot& f) {
                                                      f.flipH = true;
                                                      f.rotation = 4;
                                                      f.crop = {-40, 0};
                                                  })},
                                          {}, "narrow");
    // The cover reuses photos from the pages and adds what only covers have: front and back
    // pictures, a logo with transparency, grain, a title and a shadow.
    auto cover = std::make_shared<Spread>();
    cover->id = "cover";
    cover->isCoverKey = true;
    cover->cover.backImage = turned;
    cover->cover.backRotation = -3;
    cover->cover.frontImage = plain;
    cover->cover.frontFlipH = true;
    cover->cover.logo = logo;
    cover->cover.grain = 0.2;
    cover->cover.title = "Bands";
    cover->cover.date = "as one";
    cover->cover.shadowY = 0.1;

    AlbumSettings settings = squareAlbum();
    // Rounded corners give the clips curved, antialiased edges, the hardest part to match where
    // two bands meet.
    settings.cornerRadius = 12;
    const std::vector<SpreadRef> spreads{pages, cover, narrowFrames};
    const RenderImageTable table = prepareRenderImages(bus, spreads, {});
    // The three spreads use eight different photos. Those placed more than once, such as "twice"
    // or the cover's pictures, have a single entry.
    ASSERT_EQ(table.size(), 8u);
    for (const SpreadRef& s : spreads) {
        // Both ways of drawing get the same options, so whatever is derived from them, the grain
        // included, has to agree.
        const RenderOptions options{100, true, 42};
        const QImage bands = inBands(*s, settings, options, table);
        const QImage whole = inOnePass(*s, settings, options, table);
        // The same pictures in the same places; only the antialiased edges of clips may
        // round a level apart where the rasteriser meets a band's edge.
        const Difference difference = compare(bands, whole);
        EXPECT_LE(difference.largest, 2) << s->id;
        // At most one pixel in 2000 may differ: on a canvas of 2000 × 1000 that means fewer than
        // 1000 pixels.
        EXPECT_LT(difference.pixels, bands.width() * bands.height() / 2000) << s->id;
    }
    // The EXIF orientation turned the sideways picture upright: a tall picture in a tall
    // frame, no longer cropped to its middle third.
    EXPECT_NEAR(*table.aspectOf(*sideways), 600.0 / 900, 1e-9);
}

// An sRGB colour as a photo in the space of `profile` would hold it.
QColor inProfileSpace(const QColor& colour, const QByteArray& profile)
{
    // Little CMS converts one 8-bit pixel from sRGB into the profile's space. Drawing the stored
    // colour should therefore undo this and give the original back.
    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    cmsHPROFILE target = cmsOpenProfileFromMem(profile.constData(), cmsUInt32Number(profile.size()));
    cmsHTRANSFORM transform = cmsCreateTransform(srgb, TYPE_RGB_8, target, TYPE_RGB_8, INTENT_RELATIVE_COLORIMETRIC, 0);
    const std::uint8_t in[3] = {std::uint8_t(colour.red()), std::uint8_t(colour.green()), std::uint8_t(colour.blue())};
    std::uint8_t out[3] = {};
    cmsDoTransform(transform, in, out, 1);
    // The library hands out plain handles, so the transform and both profiles have to be released
    // by hand.
    cmsDeleteTransform(transform);
    cmsCloseProfile(target);
    cmsCloseProfile(srgb);
    return QColor(out[0], out[1], out[2]);
}

TEST_F(BandRenderTest, PhotosWithTheirOwnProfileAreDrawnInSrgb)
{
    using namespace quillory::imaging::testing;
    // Without the profile the picture would carry no tag and the test would prove nothing, so an
    // empty read stops it.
    const QByteArray adobeRgb = fileBytes(kAdobeRgbProfileFile);
    ASSERT_FALSE(adobeRgb.isEmpty());
    const QColor wanted(60, 150, 90);
    const QColor stored = inProfileSpace(wanted, adobeRgb);
    // Makes sure that the test can fail: a sum above 12 over two channels means that one of them
    // is off by at least 7, more than the tolerance of 3 used below. A renderer that ignored the
    // profile would be noticed.
    ASSERT_GT(std::abs(stored.green() - wanted.green()) + std::abs(stored.red() - wanted.red()), 12) << "the spaces differ here";
    const QByteArray tagged = jpegWithProfile(encodedPicture(solidPicture(300, 200, stored), "JPEG", 95), adobeRgb, 60000);
    // The same tagged bytes come once from disk and once from memory, on the left and the right
    // page, so both sources must honour the profile.
    const PhotoRef onDisk = photoFromFile("tagged", tagged);
    const PhotoRef held = photoHeld("held", tagged);
    const SpreadRef pages = spread({frameAt("l-1", 10, 10, 80, 80, onDisk)}, {frameAt("r-1", 10, 10, 80, 80, held)});
    const AlbumSettings settings = squareAlbum();
    const RenderImageTable table = prepareRenderImages(bus, {pages}, {});
    const RenderOptions options{100, false, 42};
    // Three drawings have to agree with the wanted colour: in bands, from whole pictures, and from
    // whole pictures that were told which part is seen.
    for (const QImage& drawn : {inBands(*pages, settings, options, table), inOnePass(*pages, settings, options, table),
                                inOnePass(*pages, settings, options, table, true)}) {
        // The frames span 10 to 90 percent of their pages, so a quarter and three quarters of the
        // canvas width fall on the middles of the left and right photo.
        EXPECT_TRUE(colourNear(drawn, drawn.width() / 4, drawn.height() / 2, wanted, 3));
        EXPECT_TRUE(colourNear(drawn, drawn.width() * 3 / 4, drawn.height() / 2, wanted, 3));
        // The frame's edges too, where only the seen part was converted.
        const int left = int(drawn.width() / 2 * 0.1) + 1;
        // Just inside the left edge: on a canvas 2000 wide a page takes 1000, the frame starts at
        // 100 and the sample is at 101. The next check does the same at the bottom, at row 898 of
        // 1000.
        EXPECT_TRUE(colourNear(drawn, left, drawn.height() / 2, wanted, 3));
        EXPECT_TRUE(colourNear(drawn, drawn.width() / 4, int(drawn.height() * 0.9) - 2, wanted, 3));
    }
}

} // namespace
