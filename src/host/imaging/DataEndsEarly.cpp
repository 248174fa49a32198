/*
 * Decodes a JPEG, PNG or GIF only to learn whether its data stops short. The leading bytes decide
 * whether to try at all; RowDecoder then feeds a sink that ignores the rows, and its truncated
 * flag is the answer. A failure on the way, running out of memory included, answers false.
 */
#include "imaging/DataEndsEarly.h"

#include "imaging/ImageDecoder.h"
#include "imaging/RowSink.h"

#include <new>

namespace quillory::imaging {

namespace {

class DiscardedRows final : public RowSink {
public:
    void takeRow(const std::uint8_t*) override {}
};

bool startsWith(QByteArrayView bytes, QByteArrayView magic)
{
    // The length is compared first because first() needs that many bytes to exist.
    return bytes.size() >= magic.size() && bytes.first(magic.size()) == magic;
}

// The formats whose row decoders notice data ending early; anything else would be decoded
// whole by Qt for nothing.
bool readRowByRow(QByteArrayView bytes)
{
    return startsWith(bytes, QByteArrayView("\xFF\xD8", 2)) || startsWith(bytes, QByteArrayView("\x89PNG\r\n\x1A\n", 8))
           || startsWith(bytes, "GIF87a") || startsWith(bytes, "GIF89a");
}

} // namespace

bool dataEndsEarly(QByteArrayView bytes)
{
    if (!readRowByRow(bytes))
        return false;
    try {
        RowDecoder decoder(bytes, 1);
        DiscardedRows rows;
        do {
            // Zero, as no output picture is kept.
            if (!decoder.error().isEmpty() || !decoder.start(0))
                return false;
        } while (!decoder.readRows(rows));
        return decoder.error().isEmpty() && decoder.truncated();
    } catch (const std::bad_alloc&) {
        return false;
    }
}

} // namespace quillory::imaging
