/*
 * Decodes a picture once, upright and already reduced, and encodes PNG or JPEG copies from it.
 * decodeUpright does the reading for both public routes and reports failure through a null image
 * with an error text; the natural size it returns, not the size of the reduced image, is what
 * later decisions use. makeInProcessRenditions makes a thumbnail and a display copy, and
 * scaleDownInProcess makes one copy or tells why there is none. The functions share no changing
 * state, so they can run on several pool threads at once.
 */
#include "session/InProcessRenditions.h"

#include "imaging/DataEndsEarly.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace quillory {

namespace {

// Pictures with more pixels than this are refused before any pixel is allocated.
constexpr qint64 kMaxSourcePixels = 250'000'000;

struct UprightPicture {
    QImage image;  // at the requested copy size; null on failure
    QSize natural; // the whole picture's size, upright
    QString error;
};

// Reads `file` upright at the size of its copy at most `maxSide` long. Readers that can scale
// while decoding (JPEG) decode only what that size needs.
UprightPicture decodeUpright(const Bytes& file, int maxSide)
{
    UprightPicture result;
    if (!file || file->empty()) {
        result.error = QStringLiteral("empty image file");
        return result;
    }
    QBuffer buffer; // outlives the reader reading from it
    // fromRawData does not copy, so the caller's bytes have to stay alive and unchanged until the
    // reader is done.
    buffer.setData(QByteArray::fromRawData(reinterpret_cast<const char*>(file->data()), qsizetype(file->size())));
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    reader.setQuality(100); // smooth scaling where the reader scales

    QSize target;
    const QSize stored = reader.size();
    if (stored.isValid() && !stored.isEmpty()) {
        // The product is taken in 64 bits: 50,000 by 50,000 is 2.5 billion, which would overflow a
        // 32-bit int and could slip under the limit.
        if (qint64(stored.width()) * stored.height() > kMaxSourcePixels) {
            result.error = QStringLiteral("image of %1 x %2 pixels is too large").arg(stored.width()).arg(stored.height());
            return result;
        }
        // The reader scales before it turns the picture upright.
        const bool turned = reader.transformation().testFlag(QImageIOHandler::TransformationRotate90);
        // A picture stored as 4000 by 3000 with a quarter turn is naturally 3000 by 4000. For a
        // maxSide of 2000 the target is 1500 by 2000, and the reader is asked for 2000 by 1500.
        result.natural = turned ? stored.transposed() : stored;
        target = copySize(result.natural, maxSide);
        reader.setScaledSize(turned ? target.transposed() : target);
    }

    QImage image = reader.read();
    if (image.isNull()) {
        result.error = reader.errorString();
        return result;
    }
    if (target.isEmpty()) {
        // The format told its size only by decoding.
        result.natural = image.size();
        target = copySize(result.natural, maxSide);
    }
    // Does the scaling for a picture that was decoded at full size, and leaves one that already
    // has the target size untouched.
    if (image.size() != target)
        image = image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    result.image = std::move(image);
    return result;
}

Bytes encodeCopy(const QImage& image, bool png, int jpegQuality)
{
    QByteArray encoded;
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, png ? "png" : "jpeg");
    if (!png)
        writer.setQuality(jpegQuality);
    // JPEG cannot hold transparency, so the alpha channel is dropped before writing; PNG copies
    // keep it.
    const QImage pixels = png || !image.hasAlphaChannel() ? image : image.convertToFormat(QImage::Format_RGB32);
    if (!writer.write(pixels) || encoded.isEmpty())
        return nullptr;
    return std::make_shared<const std::vector<std::uint8_t>>(encoded.cbegin(), encoded.cend());
}

bool endsEarly(const Bytes& file)
{
    // Needs a file that is not null. Both callers come here only after decodeUpright has
    // succeeded, and it refuses null and empty files.
    return imaging::dataEndsEarly(QByteArrayView(reinterpret_cast<const char*>(file->data()), qsizetype(file->size())));
}

QImage scaledTo(const QImage& image, QSize size)
{
    return image.size() == size ? image : image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace

bool copiesArePng(const QString& mediaType)
{
    // Matches anywhere in the type and in either case, so "image/svg+xml" and "IMAGE/PNG" give PNG
    // copies and "image/jpeg" gives JPEG.
    static const QRegularExpression pngKinds(QStringLiteral("png|webp|gif|svg"), QRegularExpression::CaseInsensitiveOption);
    return pngKinds.match(mediaType).hasMatch();
}

QSize copySize(QSize natural, int maxSide)
{
    const double longer = std::max(natural.width(), natural.height());
    // The factor is capped at 1, so a small picture is never enlarged. For 6000 by 4000 and a
    // maxSide of 1600 it is about 0.267, which gives 1600 by 1067. A strip of 5000 by 1 would
    // round to a height of 0 and is held at 1.
    const double scale = longer > 0 ? std::min(1.0, maxSide / longer) : 1.0;
    // Halves round up, as the copies' sizes have always been rounded.
    const auto side = [scale](int length) { return std::max(1, int(std::floor(length * scale + 0.5))); };
    return QSize(side(natural.width()), side(natural.height()));
}

double pictureAspect(QSize natural)
{
    // In floating point a zero height gives infinity or NaN and does not trap; the next line turns
    // both, and a zero width, into 1.
    const double aspect = double(natural.width()) / natural.height();
    return std::isfinite(aspect) && aspect > 0 ? aspect : 1.0;
}

InProcessRenditions makeInProcessRenditions(const Bytes& file, const QString& mediaType, int thumbMax, int displayMax)
{
    InProcessRenditions result;
    // One decode at the larger limit serves both copies, each of which is then scaled down from
    // it.
    const UprightPicture picture = decodeUpright(file, std::max(thumbMax, displayMax));
    if (picture.image.isNull()) {
        result.error = picture.error;
        return result;
    }
    result.aspectRatio = pictureAspect(picture.natural);
    result.endedEarly = endsEarly(file);
    const bool png = copiesArePng(mediaType);
    // The size comes from the natural size, not from the reduced image, so rounding is not applied
    // twice.
    result.thumbnail = encodeCopy(scaledTo(picture.image, copySize(picture.natural, thumbMax)), png, kThumbnailJpegQuality);
    result.display = encodeCopy(scaledTo(picture.image, copySize(picture.natural, displayMax)), png, kCopyJpegQuality);
    // The error is set when either copy fails, but the other one is kept, so a caller should test
    // the copies and not just the text.
    if (!result.thumbnail || !result.display)
        result.error = QStringLiteral("could not encode the copies");
    return result;
}

ScaledDownCopy scaleDownInProcess(const Bytes& file, const QString& mediaType, int maxSide)
{
    const UprightPicture picture = decodeUpright(file, maxSide);
    if (picture.image.isNull())
        return {ScaledDownCopy::Outcome::Undecodable, nullptr};
    const bool endedEarly = endsEarly(file);
    // Compares the natural size, because the decoded image has already been brought within maxSide
    // and would pass every time.
    if (std::max(picture.natural.width(), picture.natural.height()) <= maxSide)
        return {ScaledDownCopy::Outcome::FitsAlready, nullptr, endedEarly};
    // The image already has its final size from decodeUpright, so it is encoded as it is.
    Bytes bytes = encodeCopy(picture.image, copiesArePng(mediaType), kCopyJpegQuality);
    if (!bytes)
        return {ScaledDownCopy::Outcome::NotEncoded, nullptr, endedEarly};
    return {ScaledDownCopy::Outcome::Made, std::move(bytes), endedEarly};
}

} // namespace quillory
