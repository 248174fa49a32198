#include "output/PictureStream.h"

#include "imaging/IccProfile.h"
#include "imaging/ImageDecoder.h"
#include "imaging/LanczosResizer.h"
#include "imaging/SrgbConversion.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <memory>
#include <new>

namespace quillory {

// Takes the resampled rows in the decoder's layout and writes them into the window in the
// painter's own format (0xAARRGGBB words, premultiplied).
class PictureStream::RowInput final : public imaging::RowSink {
public:
    RowInput(PictureStream& stream, imaging::PixelLayout layout)
        : stream_(stream)
        , layout_(layout)
    {
    }

    void takeRow(const std::uint8_t* row) override
    {
        std::uint8_t* target = stream_.nextRow();
        if (!target)
            return; // stopped: the rest is decoded and dropped
        const int width = stream_.keptWidth_;
        auto* out = reinterpret_cast<QRgb*>(target);
        // One plain loop per layout, so the compiler can vectorise it; mirrored rows are
        // reversed afterwards.
        switch (layout_) {
        case imaging::PixelLayout::Grey:
            for (int x = 0; x < width; ++x)
                out[x] = 0xFF000000u | (QRgb(row[x]) << 16) | (QRgb(row[x]) << 8) | row[x];
            break;
        case imaging::PixelLayout::Rgbx:
            for (int x = 0; x < width; ++x)
                out[x] = 0xFF000000u | (QRgb(row[4 * x]) << 16) | (QRgb(row[4 * x + 1]) << 8) | row[4 * x + 2];
            break;
        case imaging::PixelLayout::RgbaPremultiplied:
            for (int x = 0; x < width; ++x)
                out[x] = (QRgb(row[4 * x + 3]) << 24) | (QRgb(row[4 * x]) << 16) | (QRgb(row[4 * x + 1]) << 8) | row[4 * x + 2];
            break;
        case imaging::PixelLayout::Rgba:
            for (int x = 0; x < width; ++x)
                out[x] = qPremultiply(qRgba(row[4 * x], row[4 * x + 1], row[4 * x + 2], row[4 * x + 3]));
            break;
        }
        if (stream_.mirror_)
            std::reverse(out, out + width);
        stream_.rowMade();
    }

private:
    PictureStream& stream_;
    imaging::PixelLayout layout_;
};

// Hands on only the source columns [from, from + width) of each row.
class PictureStream::ColumnCrop final : public imaging::RowSink {
public:
    ColumnCrop(int from, int bytesPerPixel, imaging::RowSink& next)
        : offset_(std::size_t(from) * std::size_t(bytesPerPixel))
        , next_(next)
    {
    }
    void takeRow(const std::uint8_t* row) override { next_.takeRow(row + offset_); }

private:
    std::size_t offset_;
    imaging::RowSink& next_;
};

namespace {

// The columns of a row of `from` source pixels resampled to `to` that cover picture columns
// [visibleFrom, visibleTo) exactly as the whole row would: source columns [a, a + sourceWidth)
// resampled to picture columns [c, c + width), with c·from / to = a a whole number, so the
// filter meets the same source pixels at the same phases; a margin of picture columns on
// each side keeps the cut edges' filter windows outside what shows.
struct CropPlan {
    int sourceFrom = 0;
    int sourceWidth = 0;
    int from = 0;
    int width = 0;
};

CropPlan cropPlan(int from, int to, int visibleFrom, int visibleTo)
{
    const CropPlan whole{0, from, 0, to};
    if (from <= 0 || to <= 0)
        return whole;
    const int divisor = std::gcd(from, to);
    const int q = to / divisor; // picture columns per step
    const int p = from / divisor;
    constexpr int kMargin = 5;
    int c = std::max(0, (visibleFrom - kMargin) / q * q);
    int d = std::min(to, ((visibleTo + kMargin + q - 1) / q) * q);
    if (d - c > to * 4 / 5)
        return whole; // too little to save
    return CropPlan{int(qint64(c) / q * p), int(qint64(d - c) / q * p), c, d - c};
}

} // namespace

PictureStream::PictureStream(std::function<QByteArray()> read, QSize size, bool mirror, int capacity, int firstNeeded,
                             int visibleFrom, int visibleTo, std::shared_ptr<std::atomic<bool>> endedEarly)
    : read_(std::move(read))
    , size_(size)
    , mirror_(mirror)
    , visibleFrom_(visibleFrom)
    , visibleTo_(visibleTo)
    , capacity_(std::max(1, capacity))
    , endedEarly_(std::move(endedEarly))
    , keepFrom_(std::max(0, firstNeeded))
{
    thread_ = std::thread([this] { produce(); });
}

PictureStream::~PictureStream()
{
    {
        std::lock_guard lock(mutex_);
        stopped_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void PictureStream::produce()
{
    try {
        bytes_ = read_();
        if (bytes_.isEmpty()) {
            end(true);
            return;
        }
        imaging::RowDecoder decoder(bytes_, quint32(std::max(size_.width(), size_.height())));
        const QByteArray profile = imaging::readEmbeddedIccProfile(bytes_).bytes;
        std::unique_ptr<RowInput> input;
        std::unique_ptr<imaging::SrgbRowConverter> toSrgb;
        std::unique_ptr<imaging::LanczosRowResizer> resizer;
        std::unique_ptr<ColumnCrop> crop;
        do {
            crop.reset();
            resizer.reset();
            toSrgb.reset();
            input.reset();
            // The visible columns in the unmirrored picture.
            const int shownFrom = mirror_ ? size_.width() - visibleTo_ : visibleFrom_;
            const int shownTo = mirror_ ? size_.width() - visibleFrom_ : visibleTo_;
            const CropPlan plan = cropPlan(decoder.size().width(), size_.width(), shownFrom, shownTo);
            const QSize source(plan.sourceWidth, decoder.size().height());
            const QSize kept(plan.width, size_.height());
            const quint64 window = quint64(kept.width()) * 4 * quint64(capacity_);
            if (!decoder.error().isEmpty()
                || !decoder.start(imaging::LanczosRowResizer::memoryNeeded(source, kept, imaging::PixelLayout::Rgba) + window)) {
                end(true);
                return;
            }
            {
                std::lock_guard lock(mutex_);
                started_ = true;
                if (produced_ > 0) {
                    // The decoder gave up part way and starts again; rows already handed out
                    // cannot be taken back, so the picture ends here.
                    failed_ = true;
                } else if (buffer_.isNull()) {
                    keptFrom_ = plan.from;
                    keptWidth_ = plan.width;
                    buffer_ =
                        QImage(plan.width, capacity_,
                               imaging::hasAlpha(decoder.layout()) ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
                    if (buffer_.isNull())
                        failed_ = true;
                }
            }
            changed_.notify_all();
            if (failed_) {
                end(true);
                return;
            }
            input = std::make_unique<RowInput>(*this, decoder.layout());
            // A photo with its own colour profile is drawn in sRGB, converted at the drawn size.
            imaging::RowSink& resized = imaging::inSrgb(imaging::SrgbConversion::forProfile(profile, decoder.layout()),
                                                        kept.width(), decoder.layout(), *input, toSrgb);
            resizer = std::make_unique<imaging::LanczosRowResizer>(source, kept, decoder.layout(), resized);
            crop = std::make_unique<ColumnCrop>(plan.sourceFrom, imaging::bytesPerPixel(decoder.layout()), *resizer);
        } while (!decoder.readRows(*crop));
        if (decoder.truncated() && endedEarly_)
            endedEarly_->store(true);
        end(!decoder.error().isEmpty());
    } catch (const std::bad_alloc&) {
        end(true);
    }
}

std::uint8_t* PictureStream::nextRow()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        if (stopped_ || failed_)
            return nullptr;
        if (produced_ >= size_.height())
            return nullptr;
        if (produced_ - base_ < capacity_)
            break;
        // Full: move the rows still needed to the top, once no band is reading them.
        if (!reading_ && keepFrom_ > base_) {
            const int from = std::min(keepFrom_, produced_);
            const int kept = produced_ - from;
            if (kept > 0)
                std::memmove(buffer_.scanLine(0), buffer_.constScanLine(from - base_),
                             std::size_t(kept) * buffer_.bytesPerLine());
            base_ = from;
            continue;
        }
        changed_.wait(lock);
    }
    // Rows above the first one needed are made too (the decoder cannot skip them); the next
    // move drops them.
    return buffer_.scanLine(produced_ - base_);
}

void PictureStream::rowMade()
{
    {
        std::lock_guard lock(mutex_);
        ++produced_;
    }
    changed_.notify_all();
}

void PictureStream::end(bool failed)
{
    {
        std::lock_guard lock(mutex_);
        started_ = true;
        finished_ = true;
        failed_ = failed_ || failed;
    }
    changed_.notify_all();
}

int PictureStream::firstColumn() const
{
    // Set before the first row is handed out; read only after rows() answered.
    return mirror_ ? size_.width() - keptFrom_ - keptWidth_ : keptFrom_;
}

void PictureStream::waitStarted()
{
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return started_ || finished_ || failed_; });
}

QImage PictureStream::rows(int first, int last)
{
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return produced_ >= last || finished_ || failed_; });
    if (produced_ < last || first < base_ || first >= last || last - base_ > capacity_)
        return {};
    reading_ = true;
    return QImage(buffer_.constScanLine(first - base_), buffer_.width(), last - first, buffer_.bytesPerLine(), buffer_.format());
}

void PictureStream::done()
{
    {
        std::lock_guard lock(mutex_);
        reading_ = false;
    }
    changed_.notify_all();
}

void PictureStream::release(int row)
{
    {
        std::lock_guard lock(mutex_);
        keepFrom_ = std::max(keepFrom_, row);
    }
    changed_.notify_all();
}

} // namespace quillory
