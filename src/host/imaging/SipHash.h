/*
 * Computes a 64-bit keyed hash over a stream of bytes. The constructor mixes the two key halves
 * into four state words; write() packs input into 8-byte words and runs the rounds on each,
 * keeping up to 7 leftover bytes for the next call. finish() folds those leftovers and the length
 * into a copy of the state and returns the digest.
 */
#pragma once
// SipHash with a configurable number of compression and finalisation rounds; SipHasher13 is
// the variant that names rendition cache entries. Bytes may be fed in any number of pieces:
// the result depends only on the concatenated input.

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace quillory::imaging {

template <int CompressionRounds, int FinalRounds>
class SipHasher {
public:
    explicit SipHasher(std::uint64_t k0 = 0, std::uint64_t k1 = 0)
        : v0_(k0 ^ 0x736f6d6570736575ULL)
        , v1_(k1 ^ 0x646f72616e646f6dULL)
        , v2_(k0 ^ 0x6c7967656e657261ULL)
        , v3_(k1 ^ 0x7465646279746573ULL)
    {
    }

    // With 3 bytes held back, a write of 10 takes 5 to complete the word, compresses it, and
    // leaves 5 in the buffer.
    void write(const void* data, std::size_t size)
    {
        const auto* bytes = static_cast<const unsigned char*>(data);
        length_ += size;
        if (buffered_ > 0) {
            // Complete the word left partly filled by the previous call.
            const std::size_t take = size < 8 - buffered_ ? size : 8 - buffered_;
            if (take > 0)
                std::memcpy(buffer_ + buffered_, bytes, take);
            buffered_ += take;
            bytes += take;
            size -= take;
            if (buffered_ < 8)
                return;
            compress(load(buffer_));
            buffered_ = 0;
        }
        for (; size >= 8; bytes += 8, size -= 8)
            compress(load(bytes));
        if (size > 0) // an empty write may come with a null pointer
            std::memcpy(buffer_, bytes, size);
        buffered_ = size;
    }

    template <typename Unsigned>
    void writeLittleEndian(Unsigned value)
    {
        // Fixes the byte order, so a 16-bit 0x0102 is hashed as 02 01 on any host.
        unsigned char bytes[sizeof(Unsigned)];
        for (std::size_t i = 0; i < sizeof(Unsigned); ++i)
            bytes[i] = static_cast<unsigned char>(value >> (8 * i));
        write(bytes, sizeof bytes);
    }

    std::uint64_t finish() const
    {
        // Works on copies, so more bytes can be written after a digest has been taken.
        std::uint64_t v0 = v0_, v1 = v1_, v2 = v2_, v3 = v3_;
        // The low byte of the length takes the top 8 bits; at most 7 leftover bytes fill bits 0 to
        // 55, so the two never overlap.
        std::uint64_t last = std::uint64_t(length_ & 0xff) << 56;
        for (std::size_t i = 0; i < buffered_; ++i)
            last |= std::uint64_t(buffer_[i]) << (8 * i);
        v3 ^= last;
        for (int i = 0; i < CompressionRounds; ++i)
            round(v0, v1, v2, v3);
        v0 ^= last;
        v2 ^= 0xff;
        for (int i = 0; i < FinalRounds; ++i)
            round(v0, v1, v2, v3);
        return v0 ^ v1 ^ v2 ^ v3;
    }

private:
    static std::uint64_t load(const unsigned char* p)
    {
        std::uint64_t word = 0;
        for (int i = 0; i < 8; ++i)
            word |= std::uint64_t(p[i]) << (8 * i);
        return word;
    }

    // b must lie from 1 to 63, since a 0 would shift right by 64, which is undefined.
    static std::uint64_t rotl(std::uint64_t x, int b) { return (x << b) | (x >> (64 - b)); }

    static void round(std::uint64_t& v0, std::uint64_t& v1, std::uint64_t& v2, std::uint64_t& v3)
    {
        v0 += v1;
        v1 = rotl(v1, 13);
        v1 ^= v0;
        v0 = rotl(v0, 32);
        v2 += v3;
        v3 = rotl(v3, 16);
        v3 ^= v2;
        v0 += v3;
        v3 = rotl(v3, 21);
        v3 ^= v0;
        v2 += v1;
        v1 = rotl(v1, 17);
        v1 ^= v2;
        v2 = rotl(v2, 32);
    }

    void compress(std::uint64_t word)
    {
        // finish() repeats these steps on its copies for the last word, so the two must change
        // together.
        v3_ ^= word;
        for (int i = 0; i < CompressionRounds; ++i)
            round(v0_, v1_, v2_, v3_);
        v0_ ^= word;
    }

    std::uint64_t v0_, v1_, v2_, v3_;
    unsigned char buffer_[8] = {}; // bytes not yet compressed
    std::size_t buffered_ = 0;
    std::uint64_t length_ = 0;
};

using SipHasher13 = SipHasher<1, 3>;
using SipHasher24 = SipHasher<2, 4>;

} // namespace quillory::imaging
