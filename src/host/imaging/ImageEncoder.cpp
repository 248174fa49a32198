/*
 * Writes pixels as JPEG, fed row by row through JpegRowEncoder, or as PNG, in one call to
 * encodePng. Both libraries report fatal errors by a long jump, so each group of library calls
 * runs behind a setjmp that turns the jump into a false result. For JPEG the first error is kept
 * in the compressor: later rows are then ignored, and finish hands back the error in place of the
 * bytes. The output goes into a QByteArray in memory that is moved to the caller at the end.
 */
#include "imaging/ImageEncoder.h"

#include "GuiPart.h"

#include <QSysInfo>

#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <new>
#include <vector>

#include <jpeglib.h>
#include <png.h>

namespace quillory::imaging {

namespace {

// Qt's PNG writer maps its 0-100 compression setting onto zlib levels 0-9 (times 9 over 91):
// the setting 11 the copies were written at gives level 1.
constexpr int FastPngLevel = 1;

// What Qt gives a new picture when no screen tells it otherwise: 100 dpi.
constexpr int DefaultDotsPerMeter = 3937;

QString outOfMemoryText()
{
    return QStringLiteral("not enough memory to encode the image");
}

} // namespace

// libjpeg reports a fatal error by calling error_exit, which must not return: it jumps back
// to the call into libjpeg that failed, with only libjpeg's own frames in between.
struct JpegRowEncoder::Compressor {
    struct ErrorManager {
        // Must stay the first member: libjpeg hands back a pointer to this base, which is cast to
        // the whole ErrorManager to find the owner.
        jpeg_error_mgr base;
        std::jmp_buf jump;
        Compressor* owner;
    };
    // The encoded bytes go into `bytes`, grown as needed; `written` of them are used.
    struct Destination {
        // First for the same reason: info->dest is cast back to Destination.
        jpeg_destination_mgr base;
        Compressor* owner;
    };

    jpeg_compress_struct info{};
    ErrorManager errors{};
    Destination destination{};
    // Set once jpeg_create_compress has returned, so that the destructor does not destroy a
    // compressor that was never made.
    bool created = false;
    QString error;
    QByteArray bytes;
    std::vector<std::uint8_t> widened; // a grey row as RGBX
    int rows = 0;
    int height = 0;
    PixelLayout layout = PixelLayout::Rgbx;

    static Compressor& of(j_common_ptr info) { return *reinterpret_cast<ErrorManager*>(info->err)->owner; }

    // Keeps an error that is already set, such as the out-of-memory text from growBuffer, and
    // otherwise takes libjpeg's own message. The jump makes the setjmp of the running method
    // return 1.
    [[noreturn]] static void jumpBack(j_common_ptr info)
    {
        Compressor& self = of(info);
        if (self.error.isEmpty()) {
            char message[JMSG_LENGTH_MAX] = {};
            (*info->err->format_message)(info, message);
            self.error = QString::fromLatin1(message);
        }
        std::longjmp(self.errors.jump, 1);
    }

    // Replaces libjpeg's default, which prints warnings to the standard error stream.
    static void quiet(j_common_ptr, int) {}

    // Called by jpeg_start_compress. It offers the whole buffer, so bytes must have its size
    // before start runs.
    static void startBuffer(j_compress_ptr info)
    {
        Compressor& self = *reinterpret_cast<Destination*>(info->dest)->owner;
        info->dest->next_output_byte = reinterpret_cast<JOCTET*>(self.bytes.data());
        info->dest->free_in_buffer = size_t(self.bytes.size());
    }

    // The buffer is full: double it. Pages of the new part are touched only when written.
    static boolean growBuffer(j_compress_ptr info)
    {
        Compressor& self = *reinterpret_cast<Destination*>(info->dest)->owner;
        // libjpeg calls this when no room is left, so the whole old size counts as written.
        const qsizetype used = self.bytes.size();
        bool grown = true;
        try {
            self.bytes.resize(used * 2);
        } catch (const std::bad_alloc&) {
            grown = false;
        }
        // The jump waits until the catch block has ended, as jumping out of the handler would
        // leave the exception unfinished.
        if (!grown) {
            self.error = outOfMemoryText();
            jumpBack(reinterpret_cast<j_common_ptr>(info));
        }
        // Growing may have moved the data, so the write position is worked out again from the new
        // start.
        info->dest->next_output_byte = reinterpret_cast<JOCTET*>(self.bytes.data()) + used;
        info->dest->free_in_buffer = size_t(self.bytes.size() - used);
        return TRUE;
    }

    // Called by jpeg_finish_compress. Cuts off the unused tail, so that the size of bytes is the
    // length of the JPEG.
    static void endBuffer(j_compress_ptr info)
    {
        Compressor& self = *reinterpret_cast<Destination*>(info->dest)->owner;
        self.bytes.resize(self.bytes.size() - qsizetype(info->dest->free_in_buffer));
    }

    ~Compressor()
    {
        if (created)
            jpeg_destroy_compress(&info);
    }

    bool start(QSize size, const JpegSettings& settings)
    {
        info.err = jpeg_std_error(&errors.base);
        errors.base.error_exit = jumpBack;
        errors.base.emit_message = quiet;
        errors.owner = this;
        if (setjmp(errors.jump))
            return false;
        jpeg_create_compress(&info);
        created = true;
        destination.owner = this;
        destination.base.init_destination = startBuffer;
        destination.base.empty_output_buffer = growBuffer;
        destination.base.term_destination = endBuffer;
        info.dest = &destination.base;

        info.image_width = JDIMENSION(size.width());
        info.image_height = JDIMENSION(size.height());
        // Rows reach libjpeg with four bytes a pixel. The fourth is skipped, so alpha has no
        // effect on the result.
        info.input_components = 4;
        if (settings.qtPixelWords) // 0xAARRGGBB words: B, G, R, A in memory on little-endian machines
            info.in_color_space = QSysInfo::ByteOrder == QSysInfo::LittleEndian ? JCS_EXT_BGRX : JCS_EXT_XRGB;
        else
            info.in_color_space = hasAlpha(layout) ? JCS_EXT_RGBA : JCS_EXT_RGBX; // grey is widened
        // The defaults depend on in_color_space, so that is set before. The settings below come
        // after, or this call would overwrite them.
        jpeg_set_defaults(&info);
        jpeg_set_colorspace(&info, JCS_YCbCr);
        jpeg_set_quality(&info, settings.quality, TRUE); // baseline tables scaled by the quality
        // Factors of 1 for each component keep colour at full resolution, where the defaults would
        // halve it in both directions.
        for (int c = 0; c < info.num_components; ++c) {
            info.comp_info[c].h_samp_factor = 1;
            info.comp_info[c].v_samp_factor = 1;
        }
        info.dct_method = settings.accurateDct ? JDCT_ISLOW : JDCT_IFAST;
        if (settings.dotsPerInch > 0) {
            info.write_JFIF_header = TRUE;
            // Unit 1 means dots per inch.
            info.density_unit = 1;
            info.X_density = UINT16(settings.dotsPerInch);
            info.Y_density = UINT16(settings.dotsPerInch);
        }
        jpeg_start_compress(&info, TRUE);
        return true;
    }

    bool write(const std::uint8_t* row)
    {
        JSAMPROW rowPointer = const_cast<JSAMPROW>(row);
        if (layout == PixelLayout::Grey) {
            // A grey value of 200 becomes 200, 200, 200, 255. The buffer was sized for one row by
            // the constructor and is reused for the next.
            for (size_t x = 0; x < info.image_width; ++x) {
                widened[x * 4] = widened[x * 4 + 1] = widened[x * 4 + 2] = row[x];
                widened[x * 4 + 3] = 255;
            }
            rowPointer = widened.data();
        }
        // Set again in each method, because a jump point is dead once the function that set it has
        // returned.
        if (setjmp(errors.jump))
            return false;
        // Takes the row in full: growBuffer either makes room or jumps, so libjpeg is never told
        // to pause.
        jpeg_write_scanlines(&info, &rowPointer, 1);
        return true;
    }

    bool finish()
    {
        if (setjmp(errors.jump))
            return false;
        jpeg_finish_compress(&info);
        return true;
    }
};

JpegRowEncoder::JpegRowEncoder(QSize size, PixelLayout layout, int quality)
    : JpegRowEncoder(size, layout, JpegSettings{quality})
{
}

JpegRowEncoder::JpegRowEncoder(QSize size, PixelLayout layout, const JpegSettings& settings)
    : compressor_(std::make_unique<Compressor>())
{
    Compressor& c = *compressor_;
    // Pixel words are four bytes each whatever layout was passed, so write must not treat them as
    // grey.
    c.layout = settings.qtPixelWords ? PixelLayout::Rgbx : layout;
    c.height = size.height();
    try {
        // Room for a photo's usual size; pages past what is written stay untouched.
        c.bytes.resize(qsizetype(size.width()) * size.height() * 3 / 2 + 65536);
        if (layout == PixelLayout::Grey)
            c.widened.resize(size_t(size.width()) * 4);
    } catch (const std::bad_alloc&) {
        c.error = outOfMemoryText();
        return;
    }
    if (!c.start(size, settings) && c.error.isEmpty())
        c.error = QStringLiteral("the encoder could not start");
}

JpegRowEncoder::~JpegRowEncoder() = default;

// Rows after an error or beyond the height are dropped without a word. A row is counted only once
// libjpeg has taken it, and finish relies on that count.
void JpegRowEncoder::takeRow(const std::uint8_t* row)
{
    Compressor& c = *compressor_;
    if (!c.error.isEmpty() || c.rows >= c.height)
        return;
    if (c.write(row))
        ++c.rows;
}

EncodedImage JpegRowEncoder::finish()
{
    Compressor& c = *compressor_;
    EncodedImage out;
    // Checked before libjpeg is asked to finish, so that a short picture is reported with its row
    // counts.
    if (c.error.isEmpty() && c.rows < c.height)
        c.error = QStringLiteral("the picture ended after %1 of its %2 rows").arg(c.rows).arg(c.height);
    if (c.error.isEmpty())
        c.finish();
    if (!c.error.isEmpty()) {
        out.error = c.error;
        return out;
    }
    // The buffer is moved out, so finish can deliver the picture only once.
    out.bytes = std::move(c.bytes);
    return out;
}

EncodedImage encodeJpeg(const PixelView& pixels, int quality)
{
    // With alpha skipped, premultiplied colours would come out too dark: half-transparent red is
    // stored as about 128, 0, 0.
    if (pixels.layout == PixelLayout::RgbaPremultiplied)
        return EncodedImage{QByteArray(), QStringLiteral("premultiplied pixels cannot be written as JPEG")};
    JpegRowEncoder encoder(pixels.size, pixels.layout, quality);
    sendRows(pixels, encoder);
    return encoder.finish();
}

PngDensity newImageDensity()
{
    if (const GuiPart* part = presentGuiPart())
        return part->newImageDensity();
    return {DefaultDotsPerMeter, DefaultDotsPerMeter};
}

namespace {

void appendPngBytes(png_structp png, png_bytep data, size_t length)
{
    QByteArray& bytes = *static_cast<QByteArray*>(png_get_io_ptr(png));
    bytes.append(reinterpret_cast<const char*>(data), qsizetype(length));
}

// The bytes are already in memory. A null callback would make libpng use its own, which takes the
// io pointer for a FILE.
void flushNothing(png_structp) {}

void quietPng(png_structp, png_const_charp) {}

// libpng requires that its error callback does not return. The message is dropped, and write
// answers false.
[[noreturn]] void failPng(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

// libpng's state and the bytes it writes. The write runs under one jump point and touches
// only these members after it, so nothing needs to be volatile.
struct PngWriter {
    png_structp png = nullptr;
    png_infop info = nullptr;
    QByteArray bytes;

    // Frees libpng's state after success and failure alike. info is still null when creating it
    // failed.
    ~PngWriter() { png_destroy_write_struct(&png, info ? &info : nullptr); }

    bool write(const PixelView& rgba, PngDensity density)
    {
        png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, failPng, quietPng);
        info = png ? png_create_info_struct(png) : nullptr;
        if (!info)
            return false;
        if (setjmp(png_jmpbuf(png)))
            return false;
        // Errors libpng counts as benign become warnings, which quietPng swallows, and the write
        // goes on.
        png_set_benign_errors(png, 1);
        png_set_compression_level(png, FastPngLevel);
        png_set_write_fn(png, &bytes, appendPngBytes, flushNothing);
        png_set_IHDR(png, info, png_uint_32(rgba.width()), png_uint_32(rgba.height()), 8, PNG_COLOR_TYPE_RGB_ALPHA,
                     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        // Without a positive density no pHYs chunk is written. It has to be set before
        // png_write_info, which writes the header chunks.
        if (density.dotsPerMeterX > 0 || density.dotsPerMeterY > 0)
            png_set_pHYs(png, info, png_uint_32(density.dotsPerMeterX), png_uint_32(density.dotsPerMeterY), PNG_RESOLUTION_METER);
        png_write_info(png, info);
        for (int y = 0; y < rgba.height(); ++y) {
            png_bytep row = const_cast<png_bytep>(rgba.row(y));
            png_write_rows(png, &row, 1);
        }
        png_write_end(png, info);
        return true;
    }
};

} // namespace

EncodedImage encodePng(const PixelView& rgba, PngDensity density)
{
    // The header declares four channels with straight alpha, so rows of another layout would be
    // misread.
    if (rgba.isNull() || rgba.layout != PixelLayout::Rgba)
        return EncodedImage{QByteArray(), QStringLiteral("PNG copies are written from RGBA pixels")};
    PngWriter writer;
    if (!writer.write(rgba, density))
        return EncodedImage{QByteArray(), outOfMemoryText()};
    return EncodedImage{std::move(writer.bytes), QString()};
}

} // namespace quillory::imaging
