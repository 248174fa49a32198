/*
 * Compares SipHasher24 and SipHasher13 with fixed expected hashes, then checks that splitting a
 * message over several write() calls gives the same result as one call. Messages are mostly
 * counting bytes, so a length alone determines the input. Each hasher takes its writes first and
 * is then asked for finish().
 */
#include "imaging/SipHash.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace quillory::imaging;

namespace {
std::vector<unsigned char> counting(size_t length)
{
    std::vector<unsigned char> bytes(length);
    for (size_t i = 0; i < length; ++i)
        bytes[i] = static_cast<unsigned char>(i);
    return bytes;
}
} // namespace

// The published SipHash-2-4 vectors (key 00..0f, message 00 01 02 ...) check the shared
// round function, padding and length byte.
TEST(SipHashTest, ReferenceVectorsOfTwoFour)
{
    // Lengths sit around the 8-byte word: 7 leaves a partial word, 8 fills one, 15 is one word
    // plus 7 bytes, and 63 is seven words plus 7.
    const struct {
        size_t length;
        std::uint64_t expected;
    } cases[] = {
        {0, 0x726fdb47dd0e0e31ULL},  {1, 0x74f839c593dc67fdULL},  {7, 0xab0200f58b01d137ULL},  {8, 0x93f5f5799a932462ULL},
        {15, 0xa129ca6149be45e5ULL}, {16, 0x3f2acc7f57c29bdbULL}, {63, 0x958a324ceb064572ULL},
    };
    for (const auto& c : cases) {
        // The key bytes 00..0f are read as two little-endian halves, so byte 00 ends up lowest in
        // the first and byte 08 lowest in the second.
        SipHasher24 hasher(0x0706050403020100ULL, 0x0f0e0d0c0b0a0908ULL);
        const auto message = counting(c.length);
        hasher.write(message.data(), message.size());
        EXPECT_EQ(hasher.finish(), c.expected) << "length " << c.length;
    }
}

// SipHash-1-3 with both key halves zero, as used for cache keys.
TEST(SipHashTest, OneThreeWithZeroKey)
{
    const auto hash = [](const std::vector<unsigned char>& bytes) {
        SipHasher13 hasher;
        hasher.write(bytes.data(), bytes.size());
        return hasher.finish();
    };
    const auto text = [](const std::string& s) { return std::vector<unsigned char>(s.begin(), s.end()); };
    EXPECT_EQ(hash({}), 0xd1fba762150c532cULL);
    EXPECT_EQ(hash(text("siphash")), 0x8264ceeccb16bcbeULL);
    EXPECT_EQ(hash(text("digest-sip_hash")), 0xce31007e34130c0aULL);
    EXPECT_EQ(hash(counting(7)), 0x2f098ab0c751325aULL);
    EXPECT_EQ(hash(counting(15)), 0xf30eb725bb91c9eaULL);
    EXPECT_EQ(hash(counting(64)), 0x75e05fd5bbc870c6ULL);
}

TEST(SipHashTest, PiecewiseFeedingMatchesOneShot)
{
    const auto message = counting(64);
    SipHasher13 whole;
    whole.write(message.data(), message.size());
    for (size_t piece : {1u, 3u, 7u, 8u, 9u, 13u}) {
        SipHasher13 pieces;
        // With pieces of 13 the writes start at 0, 13, 26, 39 and 52; std::min cuts the last one
        // to 12 bytes.
        for (size_t at = 0; at < message.size(); at += piece)
            pieces.write(message.data() + at, std::min(piece, message.size() - at));
        // whole.finish() runs again for each piece size, so this also relies on repeated calls
        // returning the same value.
        EXPECT_EQ(pieces.finish(), whole.finish()) << "pieces of " << piece;
    }
}
