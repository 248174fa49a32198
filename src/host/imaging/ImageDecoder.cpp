/*
 * Chooses a decoding route from the first bytes of a picture and drives it through three steps:
 * the constructor reads the header, start reserves memory and readies the reader, and readRows
 * sends the rows to the sink. Each step works on route_ and the one reader that goes with it, and
 * a non-empty error_ stops the later ones. A JPEG can move to the general route at any of the
 * three steps. When that happens in readRows, the caller has to call start again and build new
 * sinks, since size and layout may have changed.
 */
#include "imaging/ImageDecoder.h"

#include "GuiPart.h"
#include "imaging/GeneralImageReader.h"
#include "imaging/GifRowReader.h"
#include "imaging/HeifRowReader.h"
#include "imaging/JpegStripReader.h"
#include "imaging/PngRowReader.h"

#include <algorithm>
#include <new>

namespace quillory::imaging {

namespace {

QString tooLargeText(quint64 width, quint64 height)
{
    return QStringLiteral("image is too large: %1 x %2 pixels exceeds the limit of %3 megapixels")
        .arg(width)
        .arg(height)
        .arg(MaxSourcePixels / 1'000'000);
}

// Adding 7 rounds up: a side of 1001 at one eighth gives 1008 / 8 = 126, where plain division
// would give 125.
quint64 ceilEighths(quint64 side, int eighths)
{
    return (side * quint64(eighths) + 7) / 8;
}

bool looksLikeJpeg(QByteArrayView bytes)
{
    return bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF && static_cast<unsigned char>(bytes[1]) == 0xD8;
}

} // namespace

// Both sides are widened before multiplying, because 50000 x 50000 already overflows an int. A
// picture of exactly the cap is accepted.
bool exceedsPixelCap(QSize size)
{
    return quint64(size.width()) * quint64(size.height()) > MaxSourcePixels;
}

QString tooLargeText(QSize size)
{
    // An invalid QSize has sides of -1, which are shown as 0 and not as huge unsigned numbers.
    return tooLargeText(quint64(std::max(size.width(), 0)), quint64(std::max(size.height(), 0)));
}

QSize scaledByEighths(QSize size, int eighths)
{
    return QSize(int(ceilEighths(quint64(size.width()), eighths)), int(ceilEighths(quint64(size.height()), eighths)));
}

quint32 clampDecodeTarget(quint32 target)
{
    if (target == 0)
        return 1;
    return target > 65535 ? 65535 : target;
}

// Tries the smallest scale first, and one side reaching the target is enough. For 4000 x 3000 and
// a target of 1000, one eighth gives 500 x 375 and two eighths give 1000 x 750, so the answer is
// 2. A target larger than the picture ends at 8, its full size.
int jpegScaleEighths(quint32 width, quint32 height, quint32 target)
{
    for (int eighths : {1, 2, 4}) {
        if (ceilEighths(width, eighths) >= target || ceilEighths(height, eighths) >= target)
            return eighths;
    }
    return 8;
}

// Holds one reader at a time, the one route_ names.
struct RowDecoder::Readers {
    std::unique_ptr<JpegStripReader> jpeg;
    std::unique_ptr<PngRowReader> png;
    std::unique_ptr<GifRowReader> gif;
    std::unique_ptr<HeifRowReader> heif;
    std::unique_ptr<GeneralImageReader> general;
};

RowDecoder::RowDecoder(QByteArrayView bytes, quint32 target)
    : bytes_(bytes)
    , target_(clampDecodeTarget(target))
    , readers_(std::make_unique<Readers>())
{
    if (bytes.isEmpty()) {
        error_ = QStringLiteral("empty file");
        return;
    }
    if (looksLikeJpeg(bytes)) {
        // A header this route cannot read, or a colour space it does not take, goes to the
        // general route with no reason given.
        readers_->jpeg = std::make_unique<JpegStripReader>(bytes);
        const JpegStripReader& reader = *readers_->jpeg;
        if (reader.hasHeader()) {
            sourceSize_ = reader.sourceSize();
            // The cap is held against the stored size, not the scaled one, so a small target does
            // not let a larger picture through.
            if (exceedsPixelCap(sourceSize_)) {
                error_ = tooLargeText(sourceSize_);
                return;
            }
            jpegEighths_ = jpegScaleEighths(quint32(sourceSize_.width()), quint32(sourceSize_.height()), target_);
            size_ = scaledByEighths(sourceSize_, jpegEighths_);
            layout_ = reader.layout();
            route_ = Route::Jpeg;
            return;
        }
        readers_->jpeg.reset();
        openGeneral();
        return;
    }
    // A row reader has read its header: the size and layout, or why the file cannot be read.
    const auto takeHeader = [this](const auto& reader, Route route) {
        error_ = reader.error();
        sourceSize_ = size_ = reader.size();
        layout_ = reader.layout();
        // A reason given by the reader is kept. The cap is looked at only when the header could be
        // read.
        if (error_.isEmpty() && exceedsPixelCap(size_))
            error_ = tooLargeText(size_);
        route_ = route;
    };
    if (looksLikePng(bytes)) {
        readers_->png = std::make_unique<PngRowReader>(bytes);
        takeHeader(*readers_->png, Route::Png);
    } else if (looksLikeGif(bytes)) {
        readers_->gif = std::make_unique<GifRowReader>(bytes);
        takeHeader(*readers_->gif, Route::Gif);
    } else if (looksLikeHeif(bytes)) {
        readers_->heif = std::make_unique<HeifRowReader>(bytes, target_);
        takeHeader(*readers_->heif, Route::Heif);
        // takeHeader has set both sizes to that of the rows, which may be a thumbnail's, so the
        // primary image's size is put back here.
        sourceSize_ = readers_->heif->sourceSize();
    } else {
        openGeneral();
    }
}

// Defined here because the unique_ptr can only destroy Readers where the struct is complete.
RowDecoder::~RowDecoder() = default;

// Reached from the constructor, from start and from readRows. It drops the JPEG reader and clears
// started_, so the new reader cannot be read from before start has reserved memory for it.
void RowDecoder::openGeneral()
{
    route_ = Route::Qt;
    started_ = false;
    Readers& r = *readers_;
    r.jpeg.reset();
    const GuiPart* part = guiPart();
    r.general = part ? part->openImage(bytes_, target_) : nullptr;
    if (!r.general) {
        error_ = QStringLiteral("Unsupported image format");
        return;
    }
    takeGeneralFacts();
}

// Taken once after opening and again after decoding, because decoding can settle facts the header
// left open, such as the layout, or bring an error.
void RowDecoder::takeGeneralFacts()
{
    const GeneralImageReader& reader = *readers_->general;
    error_ = reader.error();
    sourceSize_ = reader.sourceSize();
    size_ = reader.size();
    layout_ = reader.layout();
}

bool RowDecoder::decodeGeneral()
{
    const bool decoded = readers_->general->decode();
    takeGeneralFacts();
    return decoded;
}

// Asks the reader of the current route, which must still be held: readRows lets it go.
quint64 RowDecoder::ownMemoryNeeded() const
{
    switch (route_) {
    case Route::Jpeg:
        return readers_->jpeg->memoryNeeded(jpegEighths_);
    case Route::Png:
        return readers_->png->memoryNeeded();
    case Route::Gif:
        return readers_->gif->memoryNeeded();
    case Route::Heif:
        return readers_->heif->memoryNeeded();
    case Route::Qt:
        return readers_->general->memoryNeeded();
    case Route::None:
        break;
    }
    return 0;
}

// Loops because a JPEG that will not start changes the route. The next round then reserves what
// the general reader needs, and an error set on the way ends the loop.
bool RowDecoder::start(quint64 sinkBytes)
{
    while (error_.isEmpty()) {
        if (started_)
            return true;
        // Nothing is held while waiting: a decode never waits on memory it holds itself.
        lease_.release();
        lease_ = DecodeBudget::shared().reserve(ownMemoryNeeded() + sinkBytes);
        if (!lease_.granted()) {
            error_ = tooLargeText(sourceSize_);
            break;
        }
        switch (route_) {
        case Route::Jpeg:
            if (readers_->jpeg->start(jpegEighths_)) {
                started_ = true;
                break;
            }
            // The decoder refused to start: the general route takes the file.
            openGeneral();
            continue;
        case Route::Qt:
            // This route decodes the whole picture here, under the lease just granted. readRows
            // later only passes the rows on.
            started_ = decodeGeneral();
            break;
        case Route::Png:
        case Route::Gif:
        case Route::Heif:
            // These readers decode while their rows are read, so reserving the memory is all there
            // is to do at this point.
            started_ = true;
            break;
        case Route::None:
            error_ = QStringLiteral("Unsupported image format");
            break;
        }
    }
    return error_.isEmpty();
}

// Also answers true after a failure, which ends the caller's loop: success has to be read from
// error(), not from the result.
bool RowDecoder::readRows(RowSink& sink)
{
    if (!error_.isEmpty() || !started_)
        return true;
    started_ = false;
    Readers& r = *readers_;
    switch (route_) {
    case Route::Jpeg: {
        const bool whole = r.jpeg->readRows(sink);
        truncated_ = r.jpeg->endedEarly();
        r.jpeg.reset();
        if (whole)
            return true;
        // The decoder gave up part-way: the general route starts again.
        truncated_ = false;
        // Gives the memory back at once, so that other decodes can use it until start reserves
        // anew for the general route.
        lease_.release();
        openGeneral();
        return false;
    }
    case Route::Png:
        if (!r.png->readRows(sink))
            error_ = r.png->error();
        truncated_ = r.png->truncated();
        // The reader goes as soon as its rows are out, but lease_ stays, since it also covers the
        // memory of the sinks.
        r.png.reset();
        return true;
    case Route::Gif:
        r.gif->readRows(sink);
        truncated_ = r.gif->truncated();
        r.gif.reset();
        return true;
    case Route::Heif:
        if (!r.heif->readRows(sink))
            error_ = r.heif->error();
        r.heif.reset();
        return true;
    case Route::Qt:
        r.general->sendRows(sink);
        r.general.reset();
        return true;
    case Route::None:
        break;
    }
    return true;
}

} // namespace quillory::imaging
