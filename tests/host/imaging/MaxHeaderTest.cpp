/*
 * Feeds parseMaxHeader a table of header values, each with the fallback 400, so an expected 400
 * means that the text was refused.
 */
#include "imaging/RenditionService.h"

#include <gtest/gtest.h>

using namespace quillory::imaging;

TEST(RenditionMaxHeaderTest, ParsesUnsignedDecimalElseFallsBack)
{
    // The largest quint32, 4294967295, still parses, while one more falls back instead of wrapping
    // to 0. The literal with the NUL is split so that the octal escape does not take in the two
    // zeros after it, and its length of 4 keeps the NUL inside the value.
    const struct {
        std::optional<QByteArray> value;
        quint32 expected;
    } cases[] = {
        {std::nullopt, 400},
        {QByteArray("abc"), 400},
        {QByteArray("+300"), 300},
        {QByteArray("-300"), 400},
        {QByteArray("300"), 300},
        {QByteArray("0"), 0},
        {QByteArray("+0"), 0},
        {QByteArray("007"), 7},
        {QByteArray("4294967295"), 4294967295u},
        {QByteArray("4294967296"), 400},
        {QByteArray("99999999999999999999"), 400},
        {QByteArray(""), 400},
        {QByteArray("+"), 400},
        {QByteArray("++3"), 400},
        {QByteArray(" 300"), 400},
        {QByteArray("300 "), 400},
        {QByteArray("3\t"), 400},
        {QByteArray("1e3"), 400},
        {QByteArray("30\x80"), 400},
        {QByteArray("3\0"
                    "00",
                    4),
         400},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseMaxHeader(c.value, 400), c.expected) << (c.value ? c.value->toStdString() : "<absent>");
    EXPECT_EQ(parseMaxHeader(std::nullopt, DefaultDisplayMax), 1600u);
}
