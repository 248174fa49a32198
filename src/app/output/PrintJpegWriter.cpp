#include "output/PrintJpegWriter.h"

#include <QSysInfo>

#include <csetjmp>
#include <cstdio>
#include <new>
#include <vector>

#include <jpeglib.h>

namespace quillory {

namespace {

QString outOfMemoryText()
{
    return QStringLiteral("not enough memory to encode the image");
}

} // namespace

// libjpeg reports a fatal error by calling error_exit, which must not return: it jumps back
// to the call into libjpeg that failed.
struct PrintJpegWriter::Compressor {
    struct ErrorManager {
        jpeg_error_mgr base;
        std::jmp_buf jump;
        Compressor* owner;
    };
    struct Destination {
        jpeg_destination_mgr base;
        Compressor* owner;
    };

    jpeg_compress_struct info {};
    ErrorManager errors {};
    Destination destination {};
    bool created = false;
    bool started = false;
    QString error;
    QByteArray bytes;
    int rows = 0;
    int height = 0;
    std::vector<JSAMPROW> pointers;

    [[noreturn]] static void jumpBack(j_common_ptr common)
    {
        Compressor& self = *reinterpret_cast<ErrorManager*>(common->err)->owner;
        if (self.error.isEmpty()) {
            char message[JMSG_LENGTH_MAX] = {};
            (*common->err->format_message)(common, message);
            self.error = QString::fromLatin1(message);
        }
        std::longjmp(self.errors.jump, 1);
    }

    static void quiet(j_common_ptr, int) {}

    static Compressor& of(j_compress_ptr compress) { return *reinterpret_cast<Destination*>(compress->dest)->owner; }

    static void startBuffer(j_compress_ptr compress)
    {
        Compressor& self = of(compress);
        compress->dest->next_output_byte = reinterpret_cast<JOCTET*>(self.bytes.data());
        compress->dest->free_in_buffer = size_t(self.bytes.size());
    }

    static boolean growBuffer(j_compress_ptr compress)
    {
        Compressor& self = of(compress);
        const qsizetype used = self.bytes.size();
        bool grown = true;
        try {
            self.bytes.resize(used * 2);
        } catch (const std::bad_alloc&) {
            grown = false;
        }
        if (!grown) {
            self.error = outOfMemoryText();
            jumpBack(reinterpret_cast<j_common_ptr>(compress));
        }
        compress->dest->next_output_byte = reinterpret_cast<JOCTET*>(self.bytes.data()) + used;
        compress->dest->free_in_buffer = size_t(self.bytes.size() - used);
        return TRUE;
    }

    static void endBuffer(j_compress_ptr compress)
    {
        Compressor& self = of(compress);
        self.bytes.resize(self.bytes.size() - qsizetype(compress->dest->free_in_buffer));
    }

    ~Compressor()
    {
        if (created)
            jpeg_destroy_compress(&info);
    }

    bool start(QSize size, int quality, int dpi)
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
        info.input_components = 4;
        // 0xAARRGGBB words: B, G, R, A in memory on little-endian machines.
        info.in_color_space = QSysInfo::ByteOrder == QSysInfo::LittleEndian ? JCS_EXT_BGRX : JCS_EXT_XRGB;
        jpeg_set_defaults(&info);
        jpeg_set_colorspace(&info, JCS_YCbCr);
        jpeg_set_quality(&info, quality, TRUE);
        for (int c = 0; c < info.num_components; ++c) {
            info.comp_info[c].h_samp_factor = 1;
            info.comp_info[c].v_samp_factor = 1;
        }
        info.dct_method = JDCT_ISLOW;
        if (dpi > 0) {
            info.write_JFIF_header = TRUE;
            info.density_unit = 1;
            info.X_density = UINT16(dpi);
            info.Y_density = UINT16(dpi);
        }
        jpeg_start_compress(&info, TRUE);
        started = true;
        return true;
    }

    bool write(const QImage& image, int count)
    {
        pointers.resize(std::size_t(count));
        for (int y = 0; y < count; ++y)
            pointers[std::size_t(y)] = const_cast<JSAMPROW>(image.constScanLine(y));
        if (setjmp(errors.jump))
            return false;
        JDIMENSION done = 0;
        while (done < JDIMENSION(count))
            done += jpeg_write_scanlines(&info, pointers.data() + done, JDIMENSION(count) - done);
        rows += count;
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

PrintJpegWriter::PrintJpegWriter(QSize size, int qualityPercent, int dpi)
    : compressor_(std::make_unique<Compressor>())
{
    Compressor& c = *compressor_;
    c.height = size.height();
    if (size.isEmpty()) {
        c.error = QStringLiteral("the picture is empty");
        return;
    }
    try {
        // Room for a print at the top quality (about 1.3 bytes a pixel for photographs at
        // quality 100 without subsampling), so the buffer never grows and copies; pages past
        // what is written stay untouched.
        c.bytes.resize(qsizetype(size.width()) * size.height() * 3 / 2 + 65536);
    } catch (const std::bad_alloc&) {
        c.error = outOfMemoryText();
        return;
    }
    if (!c.start(size, qualityPercent, dpi) && c.error.isEmpty())
        c.error = QStringLiteral("the encoder could not start");
}

PrintJpegWriter::~PrintJpegWriter() = default;

void PrintJpegWriter::writeRows(const QImage& rows, int count)
{
    Compressor& c = *compressor_;
    if (!c.error.isEmpty() || !c.started)
        return;
    count = std::min(count, c.height - c.rows);
    const bool words = rows.format() == QImage::Format_RGB32 || rows.format() == QImage::Format_ARGB32
        || rows.format() == QImage::Format_ARGB32_Premultiplied;
    if (count <= 0 || int(c.info.image_width) != rows.width())
        return;
    if (!words) {
        const QImage converted = rows.copy(0, 0, rows.width(), count).convertToFormat(QImage::Format_RGB32);
        c.write(converted, count);
        return;
    }
    c.write(rows, count);
}

QByteArray PrintJpegWriter::finish()
{
    Compressor& c = *compressor_;
    if (c.error.isEmpty() && c.rows < c.height)
        c.error = QStringLiteral("the picture ended after %1 of its %2 rows").arg(c.rows).arg(c.height);
    if (c.error.isEmpty())
        c.finish();
    if (!c.error.isEmpty())
        return {};
    if (c.bytes.isEmpty())
        c.error = QStringLiteral("the encoder produced no data");
    return std::move(c.bytes);
}

QString PrintJpegWriter::error() const
{
    return compressor_->error;
}

} // namespace quillory
