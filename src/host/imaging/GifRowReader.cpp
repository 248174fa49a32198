/*
 * Turns the first frame of an in-memory GIF into full canvas rows of four bytes a pixel.
 * Construction runs giflib up to the frame's descriptor and settles canvas, palette and clear
 * colour, so size, layout and memory are known before any pixel is decoded. Reading the rows
 * continues from the same position in the source, which nothing rewinds, so it works once per
 * reader. A header failure leaves an error text that makes the later read do nothing, while pixel
 * data that ends early only sets the truncated flag.
 */
#include "imaging/GifRowReader.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace quillory::imaging {

namespace {

// The input position giflib reads from; `at` stays at or below `size`, which keeps the subtraction
// in readFromMemory from wrapping.
struct MemorySource {
    const GifByteType* data = nullptr;
    size_t size = 0;
    size_t at = 0;
};

int readFromMemory(GifFileType* gif, GifByteType* out, int length)
{
    auto* source = static_cast<MemorySource*>(gif->UserData);
    // A request past the end gets what is left: with 10 bytes remaining, asking for 256 copies 10
    // and answers 10, and the next call answers 0. A negative length counts as 0.
    const size_t count = std::min(size_t(std::max(length, 0)), source->size - source->at);
    std::memcpy(out, source->data + source->at, count);
    source->at += count;
    return int(count);
}

QString gifErrorText(int code)
{
    const char* text = GifErrorString(code);
    return text ? QString::fromLatin1(text) : QStringLiteral("Unable to read image data");
}

} // namespace

bool looksLikeGif(QByteArrayView bytes)
{
    return bytes.size() >= 6 && (std::memcmp(bytes.data(), "GIF87a", 6) == 0 || std::memcmp(bytes.data(), "GIF89a", 6) == 0);
}

// giflib keeps the address of `source`, so a Decoder must stay where it was built; the reader
// holds it by pointer for its whole life.
struct GifRowReader::Decoder {
    MemorySource source;
    GifFileType* gif = nullptr;
    QString error;
    int canvasWidth = 0;
    int canvasHeight = 0;
    int left = 0, top = 0, width = 0, height = 0;
    bool interlaced = false;
    // The palette index drawn with alpha 0, or -1 when there is none.
    int transparent = -1;
    bool truncated = false;
    // RGBA of each palette index, the transparent one with alpha 0.
    std::uint8_t palette[256][4] = {};
    // RGBA of canvas pixels that get no frame pixel, which includes rows lost to truncated data.
    std::uint8_t clear[4] = {0, 0, 0, 0};

    ~Decoder()
    {
        if (gif)
            DGifCloseFile(gif, nullptr);
    }

    bool alpha() const { return transparent >= 0; }

    bool readHeader()
    {
        int code = 0;
        gif = DGifOpen(&source, readFromMemory, &code);
        if (!gif) {
            error = gifErrorText(code);
            return false;
        }
        for (;;) {
            GifRecordType record = UNDEFINED_RECORD_TYPE;
            if (DGifGetRecordType(gif, &record) == GIF_ERROR) {
                error = gifErrorText(gif->Error);
                return false;
            }
            if (record == IMAGE_DESC_RECORD_TYPE)
                break;
            if (record != EXTENSION_RECORD_TYPE) {
                error = QStringLiteral("Unable to read image data");
                return false;
            }
            // In the first block, block[0] is the byte count, block[1] the flags and block[4] the
            // transparent index. Flags of 1 with index 7 give 7; flags of 0 reset an earlier index
            // to -1.
            int function = 0;
            GifByteType* block = nullptr;
            if (DGifGetExtension(gif, &function, &block) == GIF_ERROR) {
                error = gifErrorText(gif->Error);
                return false;
            }
            // The last graphic control block before the frame decides its transparency.
            if (function == GRAPHICS_EXT_FUNC_CODE && block && block[0] >= 4)
                transparent = (block[1] & 1) ? int(block[4]) : -1;
            // The remaining sub-blocks must be read off, else the next record type would be taken
            // from the middle of them.
            while (block) {
                if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) {
                    error = gifErrorText(gif->Error);
                    return false;
                }
            }
        }
        if (DGifGetImageDesc(gif) == GIF_ERROR) {
            error = gifErrorText(gif->Error);
            return false;
        }
        left = gif->Image.Left;
        top = gif->Image.Top;
        width = gif->Image.Width;
        height = gif->Image.Height;
        interlaced = gif->Image.Interlace;
        // A logical screen ten times larger than the frame (and than 16384) is not believed,
        // nor one of no size: the frame's extent is taken instead, as Qt's reader does.
        canvasWidth = gif->SWidth;
        canvasHeight = gif->SHeight;
        if (canvasWidth / 10 > std::max(width, 16384) || canvasWidth <= 0)
            canvasWidth = left + width;
        if (canvasHeight / 10 > std::max(height, 16384) || canvasHeight <= 0)
            canvasHeight = top + height;
        if (canvasWidth <= 0 || canvasHeight <= 0 || width <= 0 || height <= 0) {
            error = QStringLiteral("Unable to read image data");
            return false;
        }

        // The frame's own colours win over the file's. Entries past the map's count stay black, so
        // whatever index byte a row holds has a colour.
        const ColorMapObject* map = gif->Image.ColorMap ? gif->Image.ColorMap : gif->SColorMap;
        for (int i = 0; i < 256; ++i) {
            std::uint8_t* entry = palette[i];
            if (map && i < map->ColorCount) {
                entry[0] = map->Colors[i].Red;
                entry[1] = map->Colors[i].Green;
                entry[2] = map->Colors[i].Blue;
            }
            entry[3] = i == transparent ? 0 : 255;
        }
        // Outside a frame that does not cover the screen: transparent, else the global
        // background colour, else black.
        const bool covers = left == 0 && top == 0 && width >= canvasWidth && height >= canvasHeight;
        // An opaque frame that covers the screen keeps black as its clear colour, so rows missing
        // from its data come out black.
        if (!alpha()) {
            clear[3] = 255;
            if (!covers && gif->SColorMap && gif->SBackGroundColor < gif->SColorMap->ColorCount) {
                const GifColorType& background = gif->SColorMap->Colors[gif->SBackGroundColor];
                clear[0] = background.Red;
                clear[1] = background.Green;
                clear[2] = background.Blue;
            }
        }
        return true;
    }

    // The canvas row: cleared, with the frame's row of indexes (null when it has none) drawn
    // over its span.
    void composeRow(const GifPixelType* indexes, std::vector<std::uint8_t>& out) const
    {
        for (int x = 0; x < canvasWidth; ++x)
            std::memcpy(out.data() + size_t(x) * 4, clear, 4);
        if (!indexes)
            return;
        // Clips a frame that reaches past the right edge: left 80 and width 50 on a canvas 100
        // wide end at 100, drawing 20 pixels.
        const int end = std::min(left + width, canvasWidth);
        for (int x = left; x < end; ++x)
            std::memcpy(out.data() + size_t(x) * 4, palette[indexes[x - left]], 4);
    }

    void readRows(RowSink& sink)
    {
        std::vector<std::uint8_t> out(size_t(canvasWidth) * 4);
        std::vector<GifPixelType> line(static_cast<size_t>(width));
        if (!interlaced) {
            for (int y = 0; y < canvasHeight; ++y) {
                const bool inFrame = y >= top && y - top < height;
                // Lines arrive top to bottom, so one is decoded exactly when its canvas row is
                // due. After the first failure no further line is asked for, and the rest of the
                // frame's rows come out cleared.
                const bool read = inFrame && !truncated && DGifGetLine(gif, line.data(), width) == GIF_OK;
                if (inFrame && !read)
                    truncated = true;
                composeRow(read ? line.data() : nullptr, out);
                sink.takeRow(out.data());
            }
            return;
        }
        // Passes of rows 0, 8, 16 ...; 4, 12 ...; 2, 6 ...; 1, 3 ...: the part of the frame on
        // the screen is gathered first.
        const int shownWidth = visibleWidth();
        const int shownHeight = visibleHeight();
        std::vector<GifPixelType> frame(size_t(shownWidth) * size_t(shownHeight));
        std::vector<bool> arrived(size_t(shownHeight), false);
        static constexpr int Start[4] = {0, 4, 2, 1};
        static constexpr int Step[4] = {8, 8, 4, 2};
        // For a frame of 10 rows the passes bring 0, 8; then 4; then 2, 6; then 1, 3, 5, 7, 9.
        for (int pass = 0; pass < 4 && !truncated; ++pass) {
            for (int y = Start[pass]; y < height; y += Step[pass]) {
                // Lines below the screen are decoded too, since the stream offers no way to skip
                // to the ones after them.
                if (DGifGetLine(gif, line.data(), width) != GIF_OK) {
                    truncated = true;
                    break;
                }
                if (y < shownHeight) {
                    // A frame without columns has nothing to copy (and no buffers to copy between).
                    if (shownWidth > 0)
                        std::memcpy(frame.data() + size_t(y) * size_t(shownWidth), line.data(), size_t(shownWidth));
                    arrived[size_t(y)] = true;
                }
            }
        }
        std::vector<GifPixelType> padded(static_cast<size_t>(width));
        for (int y = 0; y < canvasHeight; ++y) {
            const bool inFrame = y >= top && y - top < shownHeight && arrived[size_t(y - top)];
            // Only the visible columns are filled; composeRow stops at the canvas edge and does
            // not read the others.
            if (inFrame && shownWidth > 0)
                std::memcpy(padded.data(), frame.data() + size_t(y - top) * size_t(shownWidth), size_t(shownWidth));
            composeRow(inFrame ? padded.data() : nullptr, out);
            sink.takeRow(out.data());
        }
    }

    // The frame's columns and rows that lie on the screen.
    int visibleWidth() const { return std::clamp(canvasWidth - left, 0, width); }
    int visibleHeight() const { return std::clamp(canvasHeight - top, 0, height); }
};

GifRowReader::GifRowReader(QByteArrayView bytes)
    : decoder_(std::make_unique<Decoder>())
{
    decoder_->source.data = reinterpret_cast<const GifByteType*>(bytes.data());
    decoder_->source.size = size_t(bytes.size());
    decoder_->readHeader();
}

GifRowReader::~GifRowReader() = default;

QString GifRowReader::error() const
{
    return decoder_->error;
}

QSize GifRowReader::size() const
{
    return error().isEmpty() ? QSize(decoder_->canvasWidth, decoder_->canvasHeight) : QSize();
}

PixelLayout GifRowReader::layout() const
{
    return decoder_->alpha() ? PixelLayout::Rgba : PixelLayout::Rgbx;
}

quint64 GifRowReader::memoryNeeded() const
{
    const Decoder& d = *decoder_;
    // One canvas row, two index lines of the frame's width and a fixed 65536. A canvas 100 wide
    // with a 50 by 40 frame gives 400 + 100 + 65536 = 66036; interlaced and fully visible, it adds
    // 2000 for the gathered frame and 40 for the row flags.
    const quint64 rows = quint64(d.canvasWidth) * 4 + quint64(d.width) * 2 + 65536;
    return d.interlaced ? rows + quint64(d.visibleWidth()) * quint64(d.visibleHeight()) + quint64(d.height) : rows;
}

void GifRowReader::readRows(RowSink& sink)
{
    if (error().isEmpty())
        decoder_->readRows(sink);
}

bool GifRowReader::truncated() const
{
    return decoder_->truncated;
}

} // namespace quillory::imaging
