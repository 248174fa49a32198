#include "imaging/PngRowReader.h"

#include <png.h>

#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

namespace quillory::imaging {

namespace {

constexpr unsigned char Signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

quint32 bigEndian32(const char* at)
{
    const auto* b = reinterpret_cast<const unsigned char*>(at);
    return (quint32(b[0]) << 24) | (quint32(b[1]) << 16) | (quint32(b[2]) << 8) | quint32(b[3]);
}

// Ancillary chunks the rendition does not use: libpng skips them unread instead of
// allocating and inflating them. The orientation is read from the file separately.
constexpr png_byte IgnoredChunks[] = "tEXt\0zTXt\0iTXt\0iCCP\0sPLT\0eXIf\0";

// The file's bytes as libpng reads them. Running out of bytes is told apart from damage.
struct MemorySource {
    const unsigned char* data = nullptr;
    size_t size = 0;
    size_t at = 0;
    bool ranOut = false;
};

void readFromMemory(png_structp png, png_bytep out, size_t length)
{
    auto* source = static_cast<MemorySource*>(png_get_io_ptr(png));
    if (source->size - source->at < length) {
        source->ranOut = true;
        png_error(png, "the file ends before its image data does");
    }
    std::memcpy(out, source->data + source->at, length);
    source->at += length;
}

// libpng reports a fatal error by longjmp-ing back to the setjmp of the call that failed;
// the message is kept for the caller. Warnings (a damaged ancillary chunk) are not shown.
struct ErrorState {
    char message[200] = {};
};

void keepError(png_structp png, png_const_charp message)
{
    auto* state = static_cast<ErrorState*>(png_get_error_ptr(png));
    std::strncpy(state->message, message ? message : "PNG decoding failed", sizeof state->message - 1);
    png_longjmp(png, 1);
}

void ignoreWarning(png_structp, png_const_charp) {}

} // namespace

bool looksLikePng(QByteArrayView bytes)
{
    return bytes.size() >= 8 && std::memcmp(bytes.data(), Signature, 8) == 0;
}

QString pngChunkError(QByteArrayView bytes)
{
    const qsizetype size = bytes.size();
    qsizetype at = 8;
    while (at < size) {
        if (size - at < 8)
            return QStringLiteral("Corrupt PNG: the file ends inside a chunk header");
        const quint32 length = bigEndian32(bytes.data() + at);
        if (length > 0x7fffffffu)
            return QStringLiteral("Corrupt PNG: a chunk length is out of range");
        if (quint64(length) + 12 > quint64(size - at))
            return QStringLiteral("Corrupt PNG: a chunk claims more bytes than the file holds");
        const bool end = std::memcmp(bytes.data() + at + 4, "IEND", 4) == 0;
        at += qsizetype(length) + 12;
        if (end)
            break;
    }
    return QString();
}

struct PngRowReader::Decoder {
    png_structp png = nullptr;
    png_infop info = nullptr;
    MemorySource source;
    ErrorState errors;
    QString error;
    quint32 width = 0;
    quint32 height = 0;
    bool interlaced = false;
    bool truncated = false;
    PixelLayout layout = PixelLayout::Rgbx;
    std::vector<std::uint8_t> row;
    quint32 rowsSent = 0;
    std::uint8_t* whole = nullptr; // an interlaced picture, gathered
    std::vector<png_bytep> rowPointers;

    ~Decoder()
    {
        std::free(whole);
        if (png)
            png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    }

    int channels() const { return bytesPerPixel(layout); }

    // Each step runs its libpng calls under its own jump point and touches only members
    // after it, so nothing needs to be volatile.
    bool readHeader()
    {
        png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &errors, keepError, ignoreWarning);
        if (!png)
            return false;
        info = png_create_info_struct(png);
        if (!info)
            return false;
        if (setjmp(png_jmpbuf(png)))
            return false;
        png_set_read_fn(png, &source, readFromMemory);
        png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, 0);
        png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, IgnoredChunks, int(sizeof IgnoredChunks / 5));
        png_read_info(png, info);

        width = png_get_image_width(png, info);
        height = png_get_image_height(png, info);
        const int colorType = png_get_color_type(png, info);
        const int bitDepth = png_get_bit_depth(png, info);
        const bool transparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
        if (bitDepth == 16)
            png_set_scale_16(png); // rounds as v / 257, like Qt's 16-to-8-bit conversion
        if (colorType == PNG_COLOR_TYPE_PALETTE)
            png_set_palette_to_rgb(png);
        if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8)
            png_set_expand_gray_1_2_4_to_8(png);
        if (transparency)
            png_set_tRNS_to_alpha(png);
        const bool grey = colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA;
        const bool alpha = (colorType & PNG_COLOR_MASK_ALPHA) != 0 || transparency;
        if (grey && alpha)
            png_set_gray_to_rgb(png);
        if (!grey && !alpha)
            png_set_filler(png, 0xff, PNG_FILLER_AFTER);
        layout = alpha ? PixelLayout::Rgba : grey ? PixelLayout::Grey : PixelLayout::Rgbx;
        interlaced = png_set_interlace_handling(png) > 1;
        png_read_update_info(png, info);
        return png_get_rowbytes(png, info) == size_t(width) * size_t(channels());
    }

    size_t rowBytes() const { return size_t(width) * size_t(channels()); }

    // Rows the data did not reach are handed out as zeros.
    void sendMissingRows(RowSink& sink)
    {
        std::memset(row.data(), 0, row.size());
        for (; rowsSent < height; ++rowsSent)
            sink.takeRow(row.data());
    }

    bool readSequential(RowSink& sink)
    {
        if (setjmp(png_jmpbuf(png)))
            return false;
        for (; rowsSent < height; ++rowsSent) {
            png_read_row(png, row.data(), nullptr);
            sink.takeRow(row.data());
        }
        return true;
    }

    bool readInterlaced()
    {
        if (setjmp(png_jmpbuf(png)))
            return false;
        png_read_image(png, rowPointers.data());
        return true;
    }

    bool readRows(RowSink& sink)
    {
        row.resize(rowBytes());
        if (!interlaced) {
            if (readSequential(sink))
                return true;
            return finishAfterFailure(sink, rowsSent > 0);
        }
        // Zeroed pages from the system: rows a cut-short file never reaches stay zero.
        whole = static_cast<std::uint8_t*>(std::calloc(size_t(height), rowBytes()));
        if (!whole)
            throw std::bad_alloc();
        rowPointers.resize(height);
        for (quint32 y = 0; y < height; ++y)
            rowPointers[y] = whole + size_t(y) * rowBytes();
        const bool read = readInterlaced();
        if (!read && !source.ranOut)
            return finishAfterFailure(sink, false);
        for (; rowsSent < height; ++rowsSent)
            sink.takeRow(rowPointers[rowsSent]);
        truncated = !read;
        return true;
    }

    // A file cut short after some of its rows is shown as far as it goes; anything else fails.
    bool finishAfterFailure(RowSink& sink, bool someRows)
    {
        if (source.ranOut && someRows) {
            truncated = true;
            sendMissingRows(sink);
            return true;
        }
        error = QString::fromLatin1(errors.message);
        if (error.isEmpty())
            error = QStringLiteral("Unable to read image data");
        return false;
    }
};

PngRowReader::PngRowReader(QByteArrayView bytes)
    : decoder_(std::make_unique<Decoder>())
{
    Decoder& d = *decoder_;
    d.error = pngChunkError(bytes);
    if (!d.error.isEmpty())
        return;
    d.source.data = reinterpret_cast<const unsigned char*>(bytes.data());
    d.source.size = size_t(bytes.size());
    if (!d.readHeader()) {
        d.error = QString::fromLatin1(d.errors.message);
        if (d.error.isEmpty())
            d.error = QStringLiteral("Unable to read image data");
    } else if (d.width == 0 || d.height == 0) {
        d.error = QStringLiteral("Unable to read image data");
    }
}

PngRowReader::~PngRowReader() = default;

QString PngRowReader::error() const
{
    return decoder_->error;
}

QSize PngRowReader::size() const
{
    return error().isEmpty() ? QSize(int(decoder_->width), int(decoder_->height)) : QSize();
}

PixelLayout PngRowReader::layout() const
{
    return decoder_->layout;
}

quint64 PngRowReader::memoryNeeded() const
{
    const Decoder& d = *decoder_;
    // libpng keeps the current and previous raw rows (up to 8 bytes a pixel) and inflates
    // into one of them; ours is the 8-bit row.
    const quint64 rows = quint64(d.width) * (8 * 3 + 4) + 65536;
    return d.interlaced ? rows + quint64(d.width) * quint64(d.height) * quint64(d.channels()) : rows;
}

bool PngRowReader::readRows(RowSink& sink)
{
    if (!error().isEmpty())
        return false;
    return decoder_->readRows(sink);
}

bool PngRowReader::truncated() const
{
    return decoder_->truncated;
}

} // namespace quillory::imaging
