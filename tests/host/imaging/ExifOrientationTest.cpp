/*
 * Checks that orientation values turn or mirror small pixel grids as listed, and that the tag is
 * read from JPEG, PNG, TIFF and WebP bytes. Source and expected grids both pass through imageOf,
 * so whole images are compared in three channel layouts. Missing, invalid or cut-off data must
 * read as 1, the value that leaves a picture unchanged.
 */
#include "gui/QtImages.h"
#include "imaging/ExifOrientation.h"

#include "imaging/ImagingFixtures.h"

#include <gtest/gtest.h>

#include <vector>

using namespace quillory::imaging;
using namespace quillory::imaging::testing;

namespace {

using Grid = std::vector<std::vector<int>>;

// The same values in every channel layout: grey v, RGB (v, v+100, 255-v), RGBA with alpha v+1.
QImage imageOf(const Grid& grid, QImage::Format format)
{
    QImage image(int(grid[0].size()), int(grid.size()), format);
    // Gives 1, 3 or 4 bytes, and the inner loop writes that many of the channel values below.
    const int bytes = image.depth() / 8;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const int v = grid[size_t(y)][size_t(x)];
            // The channels differ within a pixel, so mixed-up bytes show: 11 becomes 11, 111, 244
            // and 12.
            const int channels[4] = {v, v + 100, 255 - v, v + 1};
            for (int c = 0; c < bytes; ++c)
                image.scanLine(y)[x * bytes + c] = uchar(channels[c]);
        }
    return image;
}

} // namespace

TEST(ImagingOrientationTest, EachValueTurnsOrMirrorsAsDefined)
{
    // Every value is unique, so each pixel can be followed. Orientation 6 turns clockwise: the
    // left column, read upwards as 11, 1, becomes the top row.
    const Grid source = {{1, 2, 3}, {11, 12, 13}};
    const struct {
        int orientation;
        Grid expected;
    } cases[] = {
        {1, {{1, 2, 3}, {11, 12, 13}}},   {2, {{3, 2, 1}, {13, 12, 11}}},   {3, {{13, 12, 11}, {3, 2, 1}}},
        {4, {{11, 12, 13}, {1, 2, 3}}},   {5, {{1, 11}, {2, 12}, {3, 13}}}, {6, {{11, 1}, {12, 2}, {13, 3}}},
        {7, {{13, 3}, {12, 2}, {11, 1}}}, {8, {{3, 13}, {2, 12}, {1, 11}}}, {0, {{1, 2, 3}, {11, 12, 13}}},
        {9, {{1, 2, 3}, {11, 12, 13}}},
    };
    for (QImage::Format format : {QImage::Format_Grayscale8, QImage::Format_RGB888, QImage::Format_RGBA8888})
        for (const auto& c : cases)
            EXPECT_EQ(applyExifOrientation(imageOf(source, format), c.orientation), imageOf(c.expected, format))
                << "orientation " << c.orientation << " format " << format;
}

TEST(ImagingOrientationTest, ReadsTheTagFromJpegPngTiffAndWebp)
{
    const QImage image = photoLikeImage(64, 48);
    const QByteArray jpeg = cameraJpeg(image);
    for (int orientation = 1; orientation <= 8; ++orientation)
        EXPECT_EQ(readExifOrientation(withOrientation(jpeg, orientation)), orientation);
    // Uses 6 because 1 is also the answer when no tag is found.
    for (const char* format : {"png", "tiff", "webp"})
        EXPECT_EQ(readExifOrientation(withOrientation(encodeWithQt(image, format), 6)), 6) << format;
}

TEST(ImagingOrientationTest, MissingOrInvalidMeansUpright)
{
    const QByteArray jpeg = cameraJpeg(photoLikeImage(32, 32));
    EXPECT_EQ(readExifOrientation(jpeg), 1); // no EXIF at all
    EXPECT_EQ(readExifOrientation(withOrientation(jpeg, 0)), 1);
    EXPECT_EQ(readExifOrientation(withOrientation(jpeg, 9)), 1);
    EXPECT_EQ(readExifOrientation(QByteArray()), 1);
    EXPECT_EQ(readExifOrientation(QByteArray("not an image at all")), 1);
    // A JPEG whose EXIF segment is cut short.
    const QByteArray tagged = withOrientation(jpeg, 6);
    EXPECT_EQ(readExifOrientation(tagged.left(40)), 1);
}
