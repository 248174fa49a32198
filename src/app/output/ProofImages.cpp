/*
 * Cuts a drawn spread into two page JPEGs and scales the whole spread down to a WebP preview.
 * makeProofImages drives the encoders one after the other, and a failure in any of them throws, so
 * a caller never receives a partial set.
 */
#include "output/ProofImages.h"

#include "output/CanvasEncoding.h"
#include "output/ProofError.h"

#include <QBuffer>
#include <QImageWriter>

#include <algorithm>
#include <cmath>

namespace quillory {

namespace {

[[noreturn]] void failEncoding()
{
    throw ProofError(QStringLiteral("Could not render proof image."));
}

ProofImage jpegPage(const QImage& page)
{
    EncodedCanvas encoded = encodeCanvasJpeg(page, kProofPageQualityPercent);
    if (!encoded.error.isEmpty() || encoded.bytes.isEmpty())
        failEncoding();
    return {std::move(encoded.bytes), QByteArrayLiteral("image/jpeg"), page.size()};
}

ProofImage webpPreview(const QImage& spread)
{
    const QSize size = proofPreviewSize(spread.size());
    const QImage scaled = size == spread.size() ? spread : spread.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "webp");
    writer.setQuality(kProofPreviewQualityPercent);
    if (!writer.write(scaled) || bytes.isEmpty())
        failEncoding();
    return {std::move(bytes), QByteArrayLiteral("image/webp"), scaled.size()};
}

} // namespace

int proofLeftWidth(int spreadWidth)
{
    return spreadWidth / 2;
}

// Never enlarges: 800×300 stays as it is, while 1600×501 becomes 1200 wide and floor(375.75 + 0.5)
// = 376 high. The floor of one row keeps very flat spreads encodable.
QSize proofPreviewSize(QSize spread)
{
    const int width = std::min(kProofPreviewMaxWidth, spread.width());
    if (spread.width() <= 0)
        return QSize(width, 1);
    const double height = std::floor(double(spread.height()) * width / spread.width() + 0.5);
    return QSize(width, std::max(1, int(height)));
}

ProofImages makeProofImages(const QImage& spread)
{
    // A width of 1 would give the left page no columns, since 1 / 2 is 0.
    if (spread.isNull() || spread.width() < 2)
        failEncoding();
    const int leftWidth = proofLeftWidth(spread.width());
    ProofImages images;
    images.left = jpegPage(spread.copy(0, 0, leftWidth, spread.height()));
    // Takes the remainder rather than half again, so an odd width loses no column: 2001 splits
    // into 1000 and 1001.
    images.right = jpegPage(spread.copy(leftWidth, 0, spread.width() - leftWidth, spread.height()));
    images.preview = webpPreview(spread);
    return images;
}

} // namespace quillory
