#include "imaging/JpegStripReader.h"

#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <vector>

#include <jpeglib.h>

namespace quillory::imaging {

namespace {

// Progressive files with more scans than this are refused instead of taking minutes.
constexpr int MaxScans = 500;

// Rows asked of the decoder per call.
constexpr int StripRows = 16;

// libjpeg reports a fatal error by calling error_exit, which must not return: it jumps back
// to the call into libjpeg that failed. Only libjpeg's own frames lie between the two, so no
// destructor is skipped.
struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

[[noreturn]] void jumpBack(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
}

// Warnings (extraneous bytes, a file cut short and filled in) are counted, never printed.
void countWarnings(j_common_ptr info, int level)
{
    if (level < 0)
        ++info->err->num_warnings;
}

void limitScans(j_common_ptr info)
{
    if (info->is_decompressor && reinterpret_cast<j_decompress_ptr>(info)->input_scan_number > MaxScans)
        jumpBack(info);
}

} // namespace

struct JpegStripReader::Decoder {
    jpeg_decompress_struct info {};
    ErrorManager errors {};
    jpeg_progress_mgr progress {};
    bool created = false;
    bool headerRead = false;
    bool started = false;
    std::vector<JSAMPLE> strip;

    ~Decoder()
    {
        if (created)
            jpeg_destroy_decompress(&info);
    }

    // Each step below runs one libjpeg call sequence under its own jump point; the locals
    // they touch after setjmp are members, so nothing needs to be volatile.
    bool readHeader(QByteArrayView bytes)
    {
        info.err = jpeg_std_error(&errors.base);
        errors.base.error_exit = jumpBack;
        errors.base.emit_message = countWarnings;
        if (setjmp(errors.jump))
            return false;
        jpeg_create_decompress(&info);
        created = true;
        progress.progress_monitor = limitScans;
        info.progress = &progress;
        jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()));
        if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK || info.image_width == 0 || info.image_height == 0)
            return false;
        switch (info.jpeg_color_space) {
        case JCS_GRAYSCALE:
            info.out_color_space = JCS_GRAYSCALE;
            return true;
        case JCS_YCbCr:
        case JCS_RGB:
            info.out_color_space = JCS_EXT_RGBX;
            return true;
        default:
            return false;  // CMYK and YCCK need the full decoder
        }
    }

    bool start(int eighths)
    {
        if (setjmp(errors.jump))
            return false;
        info.scale_num = unsigned(eighths);
        info.scale_denom = 8;
        // The decoder's defaults, as the whole-image interface uses them: accurate integer
        // transform and smooth chroma upsampling.
        info.dct_method = JDCT_ISLOW;
        info.do_fancy_upsampling = TRUE;
        jpeg_start_decompress(&info);
        const auto scaled = [eighths](JDIMENSION side) { return (quint64(side) * quint64(eighths) + 7) / 8; };
        if (info.output_width != scaled(info.image_width) || info.output_height != scaled(info.image_height)
            || info.output_components != (info.out_color_space == JCS_GRAYSCALE ? 1 : 4))
            return false;
        strip.resize(size_t(info.output_width) * size_t(info.output_components) * StripRows);
        return true;
    }

    bool readRows(RowSink& sink)
    {
        JSAMPROW rows[StripRows];
        const size_t rowBytes = size_t(info.output_width) * size_t(info.output_components);
        for (int i = 0; i < StripRows; ++i)
            rows[i] = strip.data() + size_t(i) * rowBytes;
        if (setjmp(errors.jump))
            return false;
        while (info.output_scanline < info.output_height) {
            const JDIMENSION read = jpeg_read_scanlines(&info, rows, StripRows);
            for (JDIMENSION i = 0; i < read; ++i)
                sink.takeRow(rows[i]);
            if (read == 0)
                return false;
        }
        // The rest of the file (trailing markers, a missing end marker) does not matter.
        jpeg_abort_decompress(&info);
        return true;
    }
};

JpegStripReader::JpegStripReader(QByteArrayView bytes)
    : decoder_(std::make_unique<Decoder>())
{
    decoder_->headerRead = decoder_->readHeader(bytes);
}

JpegStripReader::~JpegStripReader() = default;

bool JpegStripReader::hasHeader() const
{
    return decoder_->headerRead;
}

QSize JpegStripReader::sourceSize() const
{
    return hasHeader() ? QSize(int(decoder_->info.image_width), int(decoder_->info.image_height)) : QSize();
}

bool JpegStripReader::start(int eighths)
{
    if (!hasHeader() || decoder_->started)
        return false;
    decoder_->started = decoder_->start(eighths);
    return decoder_->started;
}

QSize JpegStripReader::size() const
{
    return decoder_->started ? QSize(int(decoder_->info.output_width), int(decoder_->info.output_height)) : QSize();
}

PixelLayout JpegStripReader::layout() const
{
    return decoder_->info.out_color_space == JCS_GRAYSCALE ? PixelLayout::Grey : PixelLayout::Rgbx;
}

bool JpegStripReader::readRows(RowSink& sink)
{
    return decoder_->started && decoder_->readRows(sink);
}

} // namespace quillory::imaging
