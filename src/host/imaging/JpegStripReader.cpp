#include "imaging/JpegStripReader.h"

#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <vector>

#include <jpeglib.h>
#include <jerror.h>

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
    bool endedEarly = false; // the data ran out, or stopped at a marker, in a scan
};

[[noreturn]] void jumpBack(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
}

// Warnings (extraneous bytes, a file cut short and filled in) are counted, never printed;
// the decoder's "premature end" warnings are remembered.
void countWarnings(j_common_ptr info, int level)
{
    if (level >= 0)
        return;
    ++info->err->num_warnings;
    if (info->err->msg_code == JWRN_JPEG_EOF || info->err->msg_code == JWRN_HIT_MARKER)
        reinterpret_cast<ErrorManager*>(info->err)->endedEarly = true;
}

// Inverted CMYK, as Adobe's programs write it and Qt's reader reads it, to RGBX in place.
void cmykToRgbx(std::uint8_t* row, JDIMENSION width)
{
    for (JDIMENSION x = 0; x < width; ++x, row += 4) {
        const unsigned k = row[3];
        row[0] = std::uint8_t(k * row[0] / 255);
        row[1] = std::uint8_t(k * row[1] / 255);
        row[2] = std::uint8_t(k * row[2] / 255);
        row[3] = 255;
    }
}

void limitScans(j_common_ptr info)
{
    if (info->is_decompressor && reinterpret_cast<j_decompress_ptr>(info)->input_scan_number > MaxScans)
        jumpBack(info);
}

} // namespace

struct JpegStripReader::Decoder {
    jpeg_decompress_struct info{};
    ErrorManager errors{};
    jpeg_progress_mgr progress{};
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
        case JCS_CMYK:
        case JCS_YCCK:
            info.out_color_space = JCS_CMYK; // turned into RGBX row by row
            return true;
        default:
            return false;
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
            for (JDIMENSION i = 0; i < read; ++i) {
                if (info.out_color_space == JCS_CMYK)
                    cmykToRgbx(rows[i], info.output_width);
                sink.takeRow(rows[i]);
            }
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

quint64 JpegStripReader::memoryNeeded(int eighths) const
{
    if (!hasHeader())
        return 0;
    const jpeg_decompress_struct& info = decoder_->info;
    const quint64 scaledWidth = (quint64(info.image_width) * quint64(eighths) + 7) / 8;
    // A strip of output rows, and the decoder's own rows (sample rows of every component,
    // upsampling and colour conversion) at the scaled width, with room to spare.
    quint64 bytes = scaledWidth * 4 * StripRows + scaledWidth * quint64(info.num_components) * 64 + 256 * 1024;
    // A file of several scans keeps every DCT coefficient (64 of 2 bytes a block) of the
    // whole picture, whatever the output scale.
    if (info.progressive_mode || info.comps_in_scan < info.num_components) {
        for (int c = 0; c < info.num_components; ++c) {
            const jpeg_component_info& component = info.comp_info[c];
            bytes += quint64(component.width_in_blocks) * quint64(component.height_in_blocks) * 128;
        }
    }
    return bytes;
}

bool JpegStripReader::endedEarly() const
{
    return decoder_->errors.endedEarly;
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
