#include "imaging/RenditionService.h"

#include "imaging/ExifOrientation.h"
#include "imaging/IccProfile.h"
#include "imaging/ImageDecoder.h"
#include "imaging/ImageEncoder.h"
#include "imaging/LanczosResizer.h"
#include "imaging/Rendition.h"
#include "imaging/RowRelay.h"
#include "imaging/SrgbConversion.h"

#include <algorithm>
#include <memory>
#include <new>
#include <optional>

namespace quillory::imaging {

namespace {

QString outOfMemoryText()
{
    return QStringLiteral("not enough memory to resize the image");
}

// The photo's colour profile; one that its file holds in pieces that do not fit is ignored.
QByteArray embeddedProfile(const QByteArray& source, const QByteArray& sourceName)
{
    EmbeddedIccProfile found = readEmbeddedIccProfile(source);
    if (!found.problem.isEmpty())
        qCWarning(lcColour) << "Ignoring the colour profile of" << sourceName << "-" << found.problem;
    return std::move(found.bytes);
}

// One copy's output. An upright JPEG copy is encoded as its rows arrive; a copy that must
// be turned or mirrored, or written as PNG, is gathered first (it is small) and encoded at
// the end.
class CopyOutput {
public:
    // The memory a copy of `size` may take at most: gathered, turned and encoded.
    static quint64 memoryNeeded(QSize size) { return quint64(size.width()) * quint64(size.height()) * 4 * 3; }

    CopyOutput(QSize size, PixelLayout layout, int orientation, int quality)
        : png_(hasAlpha(layout))
        , orientation_(orientation)
        , quality_(quality)
        , size_(orientation >= 5 && orientation <= 8 ? size.transposed() : size)
    {
        if (!png_ && !turnsOrMirrors(orientation)) {
            encoder_ = std::make_unique<JpegRowEncoder>(size, layout, quality);
        } else {
            collector_ = std::make_unique<ImageRowCollector>(size, layout);
            if (!collector_->hasImage())
                throw std::bad_alloc();
        }
    }

    RowSink& sink() { return encoder_ ? static_cast<RowSink&>(*encoder_) : *collector_; }
    // The size after turning.
    QSize size() const { return size_; }

    EncodedImage finish()
    {
        if (encoder_)
            return encoder_->finish();
        PixelBuffer pixels = collector_->takePixels();
        if (turnsOrMirrors(orientation_))
            pixels = applyExifOrientation(pixels.view(), orientation_);
        if (pixels.isNull())
            return EncodedImage{QByteArray(), outOfMemoryText()};
        return png_ ? encodePng(pixels.view(), newImageDensity()) : encodeJpeg(pixels.view(), quality_);
    }

private:
    bool png_;
    int orientation_;
    int quality_;
    QSize size_;
    std::unique_ptr<JpegRowEncoder> encoder_;
    std::unique_ptr<ImageRowCollector> collector_;
};

// The stages decoded rows run through. Without a display copy the rows are resized to the
// thumbnail. With one they are resized to the display copy, whose rows are both encoded
// and resized again to the thumbnail, so the thumbnail is made from the display copy. The
// EXIF orientation is applied to each copy at the end: resizing first and turning after
// gives the same pixels as turning first, on far fewer of them. A photo with its own colour
// profile has its resized rows converted to sRGB before they reach the copies, so the
// conversion runs on the display copy's pixels, not the source's.
class CopyStages {
public:
    // The memory the stages may take for a decoded picture of `decoded` pixels, whatever
    // its layout.
    static quint64 memoryNeeded(QSize decoded, quint32 thumbMax, quint32 displayMax)
    {
        const QSize first = fitWithin(decoded, displayMax == 0 ? thumbMax : displayMax);
        quint64 bytes = LanczosRowResizer::memoryNeeded(decoded, first, PixelLayout::Rgba) + CopyOutput::memoryNeeded(first)
                        + quint64(first.width()) * 4;
        if (displayMax > 0) {
            const QSize thumbnail = fitWithin(first, thumbMax);
            bytes += LanczosRowResizer::memoryNeeded(first, thumbnail, PixelLayout::Rgba) + CopyOutput::memoryNeeded(thumbnail);
        }
        return bytes;
    }

    CopyStages(QSize decoded, PixelLayout layout, quint32 thumbMax, quint32 displayMax, int orientation,
               std::shared_ptr<const SrgbConversion> colour)
    {
        const QSize first = fitWithin(decoded, displayMax == 0 ? thumbMax : displayMax);
        if (displayMax == 0) {
            thumbnail_ = std::make_unique<CopyOutput>(first, layout, orientation, ThumbnailJpegQuality);
            toFirst_ = std::make_unique<LanczosRowResizer>(
                decoded, first, layout, inSrgb(std::move(colour), first.width(), layout, thumbnail_->sink(), toSrgb_));
            return;
        }
        const QSize thumbnail = fitWithin(first, thumbMax);
        display_ = std::make_unique<CopyOutput>(first, layout, orientation, DisplayJpegQuality);
        thumbnail_ = std::make_unique<CopyOutput>(thumbnail, layout, orientation, ThumbnailJpegQuality);
        toThumbnail_ = std::make_unique<LanczosRowResizer>(first, thumbnail, layout, thumbnail_->sink());
        split_ = std::make_unique<RowFanOut>(display_->sink(), *toThumbnail_);
        toFirst_ = std::make_unique<LanczosRowResizer>(decoded, first, layout,
                                                       inSrgb(std::move(colour), first.width(), layout, *split_, toSrgb_));
    }

    RowSink& head() { return *toFirst_; }
    CopyOutput* display() { return display_.get(); }
    CopyOutput& thumbnail() { return *thumbnail_; }

private:
    std::unique_ptr<CopyOutput> display_;
    std::unique_ptr<CopyOutput> thumbnail_;
    std::unique_ptr<LanczosRowResizer> toThumbnail_;
    std::unique_ptr<RowFanOut> split_;
    std::unique_ptr<SrgbRowConverter> toSrgb_;
    std::unique_ptr<LanczosRowResizer> toFirst_;
};

} // namespace

RenditionResult makeRendition(const QByteArray& source, quint32 thumbMax, quint32 displayMax, const QByteArray& sourceName)
{
    RenditionResult result;
    RowDecoder decoder(source, std::max(thumbMax, displayMax));
    // The stages run on the relay's thread, beside the decoder. That thread also reads the
    // EXIF orientation and the colour profile (once, the first time) before it makes the
    // stages, while the first rows decode.
    std::optional<int> orientation;
    std::optional<QByteArray> profile;
    std::unique_ptr<CopyStages> stages;
    std::unique_ptr<RowRelay> relay;
    try {
        bool whole = false;
        do {
            relay.reset();
            stages.reset();
            const quint64 relayBytes = RowRelay::memoryNeeded(size_t(std::max(decoder.size().width(), 0)) * 4);
            if (!decoder.error().isEmpty()
                || !decoder.start(CopyStages::memoryNeeded(decoder.size(), thumbMax, displayMax) + relayBytes)) {
                result.error = decoder.error();
                return result;
            }
            const QSize size = decoder.size();
            const PixelLayout layout = decoder.layout();
            relay = std::make_unique<RowRelay>(size_t(size.width()) * size_t(bytesPerPixel(layout)), [&]() -> RowSink& {
                if (!orientation)
                    orientation = readExifOrientation(source);
                if (!profile)
                    profile = embeddedProfile(source, sourceName);
                stages = std::make_unique<CopyStages>(size, layout, thumbMax, displayMax, *orientation,
                                                      SrgbConversion::forProfile(*profile, layout, sourceName));
                return stages->head();
            });
            whole = decoder.readRows(*relay);
            relay->finish();
        } while (!whole);
    } catch (const std::bad_alloc&) {
        result.error = outOfMemoryText();
        return result;
    }
    if (!decoder.error().isEmpty()) {
        result.error = decoder.error();
        return result;
    }
    result.truncated = decoder.truncated();
    const bool png = hasAlpha(decoder.layout());

    EncodedImage thumbBytes = stages->thumbnail().finish();
    if (!thumbBytes.error.isEmpty()) {
        result.error = thumbBytes.error;
        return result;
    }
    EncodedImage displayBytes;
    if (CopyOutput* display = stages->display()) {
        displayBytes = display->finish();
        if (!displayBytes.error.isEmpty()) {
            result.error = displayBytes.error;
            return result;
        }
    }

    RenditionHeader header;
    const QSize named = stages->display() ? stages->display()->size() : stages->thumbnail().size();
    header.width = quint32(named.width());
    header.height = quint32(named.height());
    header.sourceLen = quint64(source.size());
    header.format = png ? PngCopies : JpegCopies;
    result.bytes = packRendition(header, std::move(thumbBytes.bytes), std::move(displayBytes.bytes));
    return result;
}

} // namespace quillory::imaging
