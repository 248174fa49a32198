/*
 * Decodes the primary image of a HEIF file, or a stored thumbnail large enough for the request,
 * into rows of four bytes a pixel. Construction parses the file, fixes size and layout and chooses
 * what to decode; reading the rows then decodes that whole image with libheif and passes it on row
 * by row. The free functions answer separate questions, and those for Exif and colour open the
 * file anew through one shared helper. libheif reads the caller's bytes in place, so they must
 * outlive the reader. A failure in either stage is kept as the reader's error text.
 */
#include "imaging/HeifRowReader.h"

#include "imaging/ImageDecoder.h"

#include <libheif/heif.h>
#include <lcms2.h>

#include <algorithm>
#include <cmath>

#include <cstring>
#include <vector>

namespace quillory::imaging {

namespace {

QString heifErrorText(const heif_error& error)
{
    return QStringLiteral("Corrupt HEIF: %1").arg(QString::fromUtf8(error.message ? error.message : "unknown error"));
}

// The caller must have checked that `length` bytes, 8 at most, are there. Bytes 00 00 01 10 give 1
// * 256 + 16 = 272.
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
        // The size counts the header too. 1 means that a 64-bit size follows the type, 0 that the
        // box runs to the end of the range.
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
        // Refusing sizes below the header guarantees that `from` moves on, and the limit to what
        // is left keeps the conversion to qsizetype in range. A size of 24 at offset 0 visits the
        // body from 8 to 24 and goes on at 24.
        if (size < quint64(header) || size > quint64(to - from))
            return;
        visit(bytes.sliced(from + 4, 4), from + header, from + qsizetype(size));
        from += qsizetype(size);
    }
}

} // namespace

// Owns the libheif objects of one open file; the image handles are released before their context.
struct HeifRowReader::File {
    heif_context* context = heif_context_alloc();
    heif_image_handle* primary = nullptr;
    heif_image_handle* thumbnail = nullptr; // decoded instead of the primary when it covers the request

    ~File()
    {
        if (thumbnail)
            heif_image_handle_release(thumbnail);
        if (primary)
            heif_image_handle_release(primary);
        heif_context_free(context);
    }

    heif_image_handle* decoded() const { return thumbnail ? thumbnail : primary; }
};

bool looksLikeHeif(QByteArrayView bytes)
{
    if (bytes.size() < 12)
        return false;
    // The first 12 bytes hold the file type box's size, name and main brand. Capping the length at
    // 64 also keeps the cast to int in range.
    const heif_filetype_result type =
        heif_check_filetype(reinterpret_cast<const std::uint8_t*>(bytes.data()), int(std::min<qsizetype>(bytes.size(), 64)));
    return type == heif_filetype_yes_supported;
}

// Walks the boxes without opening the file in libheif: meta, then iprp, then ipco, whose children
// are the image properties. There irot is a rotation and imir a mirroring. A box that does not fit
// ends the walk of its level, and what was found before it still counts.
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
    // The handle given to `use` dies with this local on return. On failure `use` is not called, so
    // callers keep their empty result.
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
            // With an offset of 6 the TIFF data begins at byte 10. An offset that leaves no data
            // behind it gives an empty result.
            const quint64 offset = bigEndian(block, 0, 4);
            if (offset < quint64(block.size() - 4))
                tiff = block.mid(4 + qsizetype(offset));
        }
    });
    return tiff;
}

// Builds an ICC profile from primaries, white point and transfer curve. The answer is empty for
// BT.709 or unspecified primaries, whatever their transfer, for transfers not listed below, and
// when lcms fails.
QByteArray profileForColourParameters(const ColourParameters& nclx)
{
    if (nclx.primaries == heif_color_primaries_ITU_R_BT_709_5 || nclx.primaries == heif_color_primaries_unspecified)
        return {};
    cmsToneCurve* curve = nullptr;
    switch (nclx.transfer) {
    case heif_transfer_characteristic_IEC_61966_2_1:
    case heif_transfer_characteristic_unspecified: {
        // Curve type 4 of lcms takes g, a, b, c, d: (aX + b)^g from d upwards, cX below it. At X =
        // 0.04045 both parts give about 0.00313, so the curve has no jump.
        const cmsFloat64Number srgb[5] = {2.4, 1 / 1.055, 0.055 / 1.055, 1 / 12.92, 0.04045};
        curve = cmsBuildParametricToneCurve(nullptr, 4, srgb);
        break;
    }
    case heif_transfer_characteristic_ITU_R_BT_709_5:
    case heif_transfer_characteristic_ITU_R_BT_601_6:
    case heif_transfer_characteristic_ITU_R_BT_2020_2_10bit:
    case heif_transfer_characteristic_ITU_R_BT_2020_2_12bit: {
        const cmsFloat64Number bt709[5] = {1 / 0.45, 1 / 1.099, 0.099 / 1.099, 1 / 4.5, 0.081};
        curve = cmsBuildParametricToneCurve(nullptr, 4, bt709);
        break;
    }
    case heif_transfer_characteristic_linear:
        curve = cmsBuildGamma(nullptr, 1.0);
        break;
    default:
        return {};
    }
    const auto& xy = nclx.chromaticities;
    // The array holds x, y pairs for red, green, blue and white, in the order heifIccProfile fills
    // them in.
    const cmsCIExyY white{xy[6], xy[7], 1.0};
    const cmsCIExyYTRIPLE primaries{{xy[0], xy[1], 1.0}, {xy[2], xy[3], 1.0}, {xy[4], xy[5], 1.0}};
    cmsToneCurve* curves[3] = {curve, curve, curve};
    cmsHPROFILE profile = curve ? cmsCreateRGBProfile(&white, &primaries, curves) : nullptr;
    if (curve)
        cmsFreeToneCurve(curve);
    QByteArray bytes;
    cmsUInt32Number size = 0;
    // The first call, without a buffer, only asks for the size; the second writes the bytes.
    if (profile && cmsSaveProfileToMem(profile, nullptr, &size) && size > 0) {
        bytes.resize(qsizetype(size));
        if (!cmsSaveProfileToMem(profile, bytes.data(), &size))
            bytes.clear();
    }
    if (profile)
        cmsCloseProfile(profile);
    return bytes;
}

// A stored ICC profile (prof or rICC) is answered as it is, and nclx parameters are turned into
// one where possible; a file with neither gives an empty result.
QByteArray heifIccProfile(QByteArrayView bytes)
{
    QByteArray profile;
    withPrimaryImage(bytes, [&](heif_image_handle* primary) {
        const heif_color_profile_type type = heif_image_handle_get_color_profile_type(primary);
        if (type == heif_color_profile_type_nclx) {
            heif_color_profile_nclx* nclx = nullptr;
            if (heif_image_handle_get_nclx_color_profile(primary, &nclx).code == heif_error_Ok && nclx)
                profile = profileForColourParameters(
                    {int(nclx->color_primaries),
                     int(nclx->transfer_characteristics),
                     {nclx->color_primary_red_x, nclx->color_primary_red_y, nclx->color_primary_green_x,
                      nclx->color_primary_green_y, nclx->color_primary_blue_x, nclx->color_primary_blue_y,
                      nclx->color_primary_white_x, nclx->color_primary_white_y}});
            heif_nclx_color_profile_free(nclx);
            return;
        }
        if (type != heif_color_profile_type_prof && type != heif_color_profile_type_rICC)
            return;
        profile.resize(qsizetype(heif_image_handle_get_raw_color_profile_size(primary)));
        if (heif_image_handle_get_raw_color_profile(primary, profile.data()).code != heif_error_Ok)
            profile.clear();
    });
    return profile;
}

HeifRowReader::HeifRowReader(QByteArrayView bytes, quint32 target)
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
    // sourceSize_ keeps the primary image's size, while size_ becomes the thumbnail's if one is
    // chosen.
    sourceSize_ = size_ = QSize(heif_image_handle_get_width(file_->primary), heif_image_handle_get_height(file_->primary));
    layout_ = heif_image_handle_has_alpha_channel(file_->primary) ? PixelLayout::Rgba : PixelLayout::Rgbx;
    // The pixel cap judges the primary image even when a thumbnail would be decoded. A target of 0
    // asks for the full picture.
    if (size_.isEmpty())
        error_ = QStringLiteral("Corrupt HEIF: the image has no size");
    else if (exceedsPixelCap(size_))
        error_ = tooLargeText(size_);
    else if (target > 0)
        useThumbnailFor(target);
}

void HeifRowReader::useThumbnailFor(quint32 target)
{
    // The smallest stored thumbnail whose longer side reaches the target and whose shape is
    // the primary image's (a thumbnail of another crop would place the photo wrongly).
    const int count = heif_image_handle_get_number_of_thumbnails(file_->primary);
    if (count <= 0 || quint32(std::max(size_.width(), size_.height())) <= target)
        return;
    std::vector<heif_item_id> ids(static_cast<std::size_t>(count));
    heif_image_handle_get_list_of_thumbnail_IDs(file_->primary, ids.data(), count);

    for (const heif_item_id id : ids) {
        heif_image_handle* thumbnail = nullptr;
        if (heif_image_handle_get_thumbnail(file_->primary, id, &thumbnail).code != heif_error_Ok || !thumbnail)
            continue;
        const QSize size(heif_image_handle_get_width(thumbnail), heif_image_handle_get_height(thumbnail));
        // The same shape within the rounding of the thumbnail's pixels.
        // the shorter side against what the longer one makes of the photo's shape
        const bool wide = size_.width() >= size_.height();
        // For a 4000 by 3000 photo and target 256, a thumbnail of 320 by 240 fits: 320 * 3000 /
        // 4000 = 240, and 320 reaches 256. One of 160 by 120 has the shape but is too small; one
        // of 320 by 320 is off by 80.
        const bool sameShape = !size.isEmpty()
                               && (wide ? std::abs(size.height() - double(size.width()) * size_.height() / size_.width())
                                        : std::abs(size.width() - double(size.height()) * size_.width() / size_.height()))
                                      <= 1.5;
        const bool covers = sameShape && quint32(std::max(size.width(), size.height())) >= target;
        // Once a thumbnail is chosen, size_ is its size, so a later candidate must be narrower to
        // replace it.
        const bool smaller = !file_->thumbnail || size.width() < size_.width();
        if (covers && smaller) {
            if (file_->thumbnail)
                heif_image_handle_release(file_->thumbnail);
            // file_ now owns the handle and releases it at the end; candidates that lose are
            // released in the loop.
            file_->thumbnail = thumbnail;
            size_ = size;
        } else {
            heif_image_handle_release(thumbnail);
        }
    }
}

HeifRowReader::~HeifRowReader() = default;

// Four bytes a pixel for the planes and four for the interleaved copy, at the size to be decoded:
// 320 by 240 takes 614400. The clamp turns a negative side, as in a default QSize, into 0.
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
    // RGBA is asked for with or without an alpha channel, so a row has four bytes a pixel in both
    // layouts the constructor can choose.
    const heif_error status =
        heif_decode_image(file_->decoded(), &image, heif_colorspace_RGB, heif_chroma_interleaved_RGBA, options);
    heif_decoding_options_free(options);
    if (status.code != heif_error_Ok) {
        error_ = heifErrorText(status);
        return false;
    }
    int stride = 0;
    const std::uint8_t* pixels = heif_image_get_plane_readonly(image, heif_channel_interleaved, &stride);
    const QSize decoded(heif_image_get_width(image, heif_channel_interleaved),
                        heif_image_get_height(image, heif_channel_interleaved));
    // The loop below goes by size_, so a smaller decoded image would be read past its end.
    if (!pixels || decoded != size_) {
        heif_image_release(image);
        error_ = QStringLiteral("Corrupt HEIF: the decoded image does not have its stated size");
        return false;
    }
    // Rows lie `stride` bytes apart, which padding can make more than width * 4. They point into
    // `image`, so it is released only after the last one is taken.
    for (int y = 0; y < size_.height(); ++y)
        sink.takeRow(pixels + qsizetype(y) * stride);
    heif_image_release(image);
    return true;
}

} // namespace quillory::imaging
