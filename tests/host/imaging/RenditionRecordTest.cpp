/*
 * Pins the byte layout of a rendition record, a 25-byte little-endian header followed by thumbnail
 * and display copy, by packing one record, comparing it with literal bytes and reading it back.
 */
#include "imaging/Rendition.h"

#include <gtest/gtest.h>

using namespace quillory::imaging;

TEST(RenditionRecordTest, PacksLittleEndianHeaderThenCopies)
{
    RenditionHeader header;
    // Every byte of this value differs, so a wrong byte order would show; likewise 933 is 0x03A5
    // and is stored as a5 03 00 00. The two copy lengths are not set here, as packRendition takes
    // them from the copies, 5 and 4.
    header.width = 0x01020304;
    header.height = 933;
    header.sourceLen = 0x1122334455667788ULL;
    header.format = 1;
    const QByteArray record = packRendition(header, "THUMB", "DISP");
    const QByteArray expected = QByteArray("\x04\x03\x02\x01"
                                           "\xa5\x03\x00\x00"
                                           "\x05\x00\x00\x00"
                                           "\x04\x00\x00\x00"
                                           "\x88\x77\x66\x55\x44\x33\x22\x11"
                                           "\x01",
                                           25)
                                + "THUMBDISP";
    EXPECT_EQ(record, expected);

    const auto read = readRenditionHeader(record);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->width, header.width);
    EXPECT_EQ(read->height, 933u);
    EXPECT_EQ(read->thumbLen, 5u);
    EXPECT_EQ(read->displayLen, 4u);
    EXPECT_EQ(read->sourceLen, header.sourceLen);
    EXPECT_EQ(read->format, 1);

    EXPECT_TRUE(isCompleteRendition(record));
    EXPECT_FALSE(isCompleteRendition(record.chopped(1)));
    EXPECT_FALSE(isCompleteRendition(record + "x"));
    EXPECT_FALSE(isCompleteRendition(record.left(24)));
    // One byte short of the header, so no header is returned.
    EXPECT_FALSE(readRenditionHeader(record.left(24)));
}
