#include "imaging/HeifRowReader.h"

#include "imaging/ImageDecoder.h"

#include <libheif/heif.h>

#include <cstring>

namespace quillory::imaging {

namespace {

QString heifErrorText(const heif_error& error)
{
    return QStringLiteral("Corrupt HEIF: %1").arg(QString::fromUtf8(error.message ? error.message : "unknown error"));
}

quint64 bigEndian(QByteArrayView bytes, qsizetype at, int length)
{
    quint64 value = 0;
    for (int i = 0; i < length; ++i)
        value = (value << 8) | std::uint8_t(bytes[at + i]);
    return value;
}

// Calls visit(type, bodyFrom, bodyTo) for each box in [from, to), stopping at one that does
// not fit.
template <class Visit>
void forEachBox(QByteArrayView bytes, qsizetype from, qsizetype to, const Visit& visit)
{
    while (from + 8 <= to) {
        quint64 size = bigEndian(bytes, from, 4);
        qsizetype header = 8;
        if (size == 1) {
            if (from + 16 > to)
                return;
            size = bigEndian(bytes, from + 8, 8);
            header = 16;
        } else if (size == 0) {
            size = quint64(to - from);
        }
        if (size < quint64(header) || size > quint64(to - from))
            return;
        visit(bytes.sliced(from + 4, 4), from + header, from + qsizetype(size));
        from += qsizetype(size);
    }
}

} // namespace

struct HeifRowReader::File {
    heif_context* context = heif_context_alloc();
    heif_image_handle* primary = nullptr;

    ~File()
    {
        if (primary)
            heif_image_handle_release(primary);
        heif_context_free(context);
    }
};

bool looksLikeHeif(QByteArrayView bytes)
{
    if (bytes.size() < 12)
        return false;
    const heif_filetype_result type =
        heif_check_filetype(reinterpret_cast<const std::uint8_t*>(bytes.data()), int(std::min<qsizetype>(bytes.size(), 64)));
    return type == heif_filetype_yes_supported;
}

bool heifHasTransformations(QByteArrayView bytes)
{
    bool found = false;
    forEachBox(bytes, 0, bytes.size(), [&](QByteArrayView type, qsizetype from, qsizetype to) {
        if (type != "meta")
            return;
        // meta is a full box: version and flags come before its boxes.
        forEachBox(bytes, from + 4, to, [&](QByteArrayView type, qsizetype from, qsizetype to) {
            if (type != "iprp")
                return;
            forEachBox(bytes, from, to, [&](QByteArrayView type, qsizetype from, qsizetype to) {
                if (type != "ipco")
                    return;
                forEachBox(bytes, from, to,
                           [&](QByteArrayView type, qsizetype, qsizetype) { found = found || type == "irot" || type == "imir"; });
            });
        });
    });
    return found;
}

// Calls `use` with the primary image of the file, when the file can be read.
template <class Use>
void withPrimaryImage(QByteArrayView bytes, const Use& use)
{
    HeifRowReader::File file;
    if (file.context
        && heif_context_read_from_memory_without_copy(file.context, bytes.data(), size_t(bytes.size()), nullptr).code
               == heif_error_Ok
        && heif_context_get_primary_image_handle(file.context, &file.primary).code == heif_error_Ok)
        use(file.primary);
}

QByteArray heifExifTiff(QByteArrayView bytes)
{
    QByteArray tiff;
    withPrimaryImage(bytes, [&](heif_image_handle* primary) {
        heif_item_id id = 0;
        if (heif_image_handle_get_list_of_metadata_block_IDs(primary, "Exif", &id, 1) != 1)
            return;
        QByteArray block(qsizetype(heif_image_handle_get_metadata_size(primary, id)), '\0');
        // The block starts with the offset of the TIFF header after its first four bytes.
        if (block.size() > 4 && heif_image_handle_get_metadata(primary, id, block.data()).code == heif_error_Ok) {
            const quint64 offset = bigEndian(block, 0, 4);
            if (offset < quint64(block.size() - 4))
                tiff = block.mid(4 + qsizetype(offset));
        }
    });
    return tiff;
}

QByteArray heifIccProfile(QByteArrayView bytes)
{
    QByteArray profile;
    withPrimaryImage(bytes, [&](heif_image_handle* primary) {
        const heif_color_profile_type type = heif_image_handle_get_color_profile_type(primary);
        if (type != heif_color_profile_type_prof && type != heif_color_profile_type_rICC)
            return;
        profile.resize(qsizetype(heif_image_handle_get_raw_color_profile_size(primary)));
        if (heif_image_handle_get_raw_color_profile(primary, profile.data()).code != heif_error_Ok)
            profile.clear();
    });
    return profile;
}

HeifRowReader::HeifRowReader(QByteArrayView bytes)
    : file_(std::make_unique<File>())
{
    if (!file_->context) {
        error_ = QStringLiteral("not enough memory to read the image");
        return;
    }
    heif_error status = heif_context_read_from_memory_without_copy(file_->context, bytes.data(), size_t(bytes.size()), nullptr);
    if (status.code == heif_error_Ok)
        status = heif_context_get_primary_image_handle(file_->context, &file_->primary);
    if (status.code != heif_error_Ok) {
        error_ = heifErrorText(status);
        return;
    }
    size_ = QSize(heif_image_handle_get_width(file_->primary), heif_image_handle_get_height(file_->primary));
    layout_ = heif_image_handle_has_alpha_channel(file_->primary) ? PixelLayout::Rgba : PixelLayout::Rgbx;
    if (size_.isEmpty())
        error_ = QStringLiteral("Corrupt HEIF: the image has no size");
    else if (exceedsPixelCap(size_))
        error_ = tooLargeText(size_);
}

HeifRowReader::~HeifRowReader() = default;

quint64 HeifRowReader::memoryNeeded() const
{
    // The decoded planes (up to 4:4:4 at 8 bits, with alpha) and the interleaved picture.
    return quint64(std::max(size_.width(), 0)) * quint64(std::max(size_.height(), 0)) * 8;
}

bool HeifRowReader::readRows(RowSink& sink)
{
    if (!error_.isEmpty())
        return false;
    heif_decoding_options* options = heif_decoding_options_alloc();
    options->ignore_transformations = 0; // rotation and mirroring as the file says
    heif_image* image = nullptr;
    const heif_error status =
        heif_decode_image(file_->primary, &image, heif_colorspace_RGB, heif_chroma_interleaved_RGBA, options);
    heif_decoding_options_free(options);
    if (status.code != heif_error_Ok) {
        error_ = heifErrorText(status);
        return false;
    }
    int stride = 0;
    const std::uint8_t* pixels = heif_image_get_plane_readonly(image, heif_channel_interleaved, &stride);
    const QSize decoded(heif_image_get_width(image, heif_channel_interleaved),
                        heif_image_get_height(image, heif_channel_interleaved));
    if (!pixels || decoded != size_) {
        heif_image_release(image);
        error_ = QStringLiteral("Corrupt HEIF: the decoded image does not have its stated size");
        return false;
    }
    for (int y = 0; y < size_.height(); ++y)
        sink.takeRow(pixels + qsizetype(y) * stride);
    heif_image_release(image);
    return true;
}

} // namespace quillory::imaging
