/*
 * Tests the details of exported image files: their names, the density stamped into JPEG bytes and
 * the lookup of the resolution chunk in a PNG. The binary tests build tiny files with jfifJpeg and
 * chunk and compare single bytes by offset, so the layout produced by these helpers and the
 * offsets in the tests have to change together.
 */
#include "output/ExportFileName.h"
#include "output/JpegDensity.h"
#include "output/PngResolution.h"

#include <gtest/gtest.h>

#include <string>

using namespace quillory;

namespace {

// The index starts at 0 and counts the cover, so index 1 is spread_2 whether or not a cover comes
// before it. The format "jpeg" gives the ending .jpg.
TEST(ExportFileName, CoverCountsInTheNumbering)
{
    struct Case {
        bool cover;
        int index;
        const char* format;
        const char* name;
    };
    const Case cases[] = {
        {true, 0, "jpeg", "cover.jpg"},    {false, 1, "jpeg", "spread_2.jpg"}, {false, 0, "jpeg", "spread_1.jpg"},
        {false, 2, "png", "spread_3.png"}, {true, 0, "png", "cover.png"},      {false, 9, "jpeg", "spread_10.jpg"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(exportFileName(c.cover, c.index, c.format), c.name);
}

// Builds a 22 byte file with the density unit at offset 13, x at 14, y at 16 and the thumbnail
// size at 18. Both densities are stored high byte first.
std::string jfifJpeg(int units, int x, int y)
{
    std::string bytes = "\xFF\xD8\xFF\xE0";
    // The explicit length is needed because the text contains zero bytes; without it the string
    // would end at the first one, here at once.
    bytes += std::string("\x00\x10JFIF\x00\x01\x01", 9);
    bytes += char(units);
    bytes += char(x >> 8);
    bytes += char(x & 0xFF);
    bytes += char(y >> 8);
    bytes += char(y & 0xFF);
    bytes += std::string("\x00\x00\xFF\xD9", 4);
    return bytes;
}

int densityAt(const std::string& bytes, std::size_t offset)
{
    // char may be signed, so a byte of 0x80 or more would turn negative without the casts.
    return (static_cast<unsigned char>(bytes[offset]) << 8) | static_cast<unsigned char>(bytes[offset + 1]);
}

TEST(JpegDensity, LeadingJfifIsPatchedInPlace)
{
    // 300 needs both bytes (1 and 44), while 100 leaves the high byte at 0.
    for (const int dpi : {300, 100}) {
        const std::string source = jfifJpeg(0, 1, 1);
        const std::string stamped = stampJpegDpi(source, "image/jpeg", dpi);
        ASSERT_EQ(stamped.size(), source.size());
        EXPECT_EQ(stamped[13], 1) << "dots per inch";
        EXPECT_EQ(densityAt(stamped, 14), dpi);
        EXPECT_EQ(densityAt(stamped, 16), dpi);
        EXPECT_EQ(stamped.substr(18), source.substr(18));
    }
}

// The source literal is split before "Exif" because E is a hex digit and would otherwise be read
// as part of the \x08 escape.
TEST(JpegDensity, OtherJpegsGetAnInsertedSegment)
{
    // Starts with an EXIF segment instead of JFIF.
    const std::string source = std::string("\xFF\xD8\xFF\xE1\x00\x08"
                                           "Exif\x00\x00\xFF\xD9",
                                           14);
    const std::string stamped = stampJpegDpi(source, "image/jpeg", 300);
    // The 18 byte segment goes in right after the first two bytes, so everything from offset 2 on
    // moves to offset 20.
    ASSERT_EQ(stamped.size(), source.size() + 18);
    const auto segment = jfifDensitySegment(300);
    EXPECT_EQ(stamped.substr(0, 2), source.substr(0, 2));
    EXPECT_EQ(stamped.substr(2, 18), std::string(segment.begin(), segment.end()));
    EXPECT_EQ(stamped.substr(2, 11), std::string("\xFF\xE0\x00\x10JFIF\x00\x01\x01", 11));
    EXPECT_EQ(stamped[13], 1);
    EXPECT_EQ(densityAt(stamped, 14), 300);
    EXPECT_EQ(densityAt(stamped, 16), 300);
    EXPECT_EQ(stamped.substr(18, 2), std::string("\x00\x00", 2)) << "no thumbnail";
    EXPECT_EQ(stamped.substr(20), source.substr(2));
}

TEST(JpegDensity, NonJpegBytesAndOtherTypesStayAsTheyAre)
{
    EXPECT_EQ(stampJpegDpi("\x89PNG....", "image/jpeg", 300), "\x89PNG....");
    EXPECT_EQ(stampJpegDpi("", "image/jpeg", 300), "");
    // The type decides before the bytes do: JPEG data declared as PNG is returned unchanged.
    EXPECT_EQ(stampJpegDpi(jfifJpeg(0, 1, 1), "image/png", 300), jfifJpeg(0, 1, 1));
    // A file cut short inside the JFIF fields keeps its length.
    const std::string cut = jfifJpeg(0, 1, 1).substr(0, 15);
    const std::string stamped = stampJpegDpi(cut, "image/jpeg", 300);
    ASSERT_EQ(stamped.size(), 15u);
    EXPECT_EQ(stamped[13], 1);
    // The file ends at offset 14, so the unit and the high byte of x (300 >> 8 = 1) are written
    // and the rest is left out.
    EXPECT_EQ(static_cast<unsigned char>(stamped[14]), 300 >> 8);
}

// A chunk is a 4 byte length, high byte first, a 4 byte type, the data and a 4 byte checksum, so
// it is 12 bytes longer than its data. The length counts the data alone.
std::string chunk(const char* type, const std::string& data)
{
    std::string out;
    const auto n = std::uint32_t(data.size());
    out += char(n >> 24);
    out += char(n >> 16);
    out += char(n >> 8);
    out += char(n);
    out += type;
    out += data;
    // Fills the checksum field. The lookup is expected to succeed with these bytes, so it must not
    // depend on a matching checksum.
    out += "CRC!";
    return out;
}

TEST(PngResolution, FindsThePhysChunkBeforeTheImageData)
{
    const std::string signature("\x89PNG\r\n\x1A\n", 8);
    const std::string header = chunk("IHDR", std::string(13, '\0'));
    const std::string phys = chunk("pHYs", std::string(9, '\x01'));
    const std::string data = chunk("IDAT", "xx") + chunk("IEND", "");
    const std::string png = signature + header + phys + data;
    const auto found = pngResolutionChunk(reinterpret_cast<const std::uint8_t*>(png.data()), png.size());
    ASSERT_TRUE(found);
    // The offset points at the chunk's length field: 8 + (12 + 13) = 33.
    EXPECT_EQ(found->offset, signature.size() + header.size());
    // The whole chunk counts, not just its data: 12 + 9 = 21.
    EXPECT_EQ(found->length, 21u);

    const std::string without = signature + header + data;
    EXPECT_FALSE(pngResolutionChunk(reinterpret_cast<const std::uint8_t*>(without.data()), without.size()));
    // A chunk claiming more bytes than the file has ends the search.
    const std::string broken = signature + std::string("\x7F\xFF\xFF\xFFIHDR", 8);
    EXPECT_FALSE(pngResolutionChunk(reinterpret_cast<const std::uint8_t*>(broken.data()), broken.size()));
}

} // namespace
