#include "output/PictureStream.h"

#include "imaging/ImageDecoder.h"
#include "imaging/LanczosResizer.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

namespace quillory {

// Takes the resampled rows in the decoder's layout and writes them into the window in the
// painter's own format (0xAARRGGBB words, premultiplied).
class PictureStream::RowInput final : public imaging::RowSink {
public:
    RowInput(PictureStream& stream, imaging::PixelLayout layout) : stream_(stream), layout_(layout) {}

    void takeRow(const std::uint8_t* row) override
    {
        std::uint8_t* target = stream_.nextRow();
        if (!target)
            return; // stopped: the rest is decoded and dropped
        const int width = stream_.size_.width();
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

PictureStream::PictureStream(std::function<QByteArray()> read, QSize size, bool mirror, int capacity, int firstNeeded)
    : read_(std::move(read))
    , size_(size)
    , mirror_(mirror)
    , capacity_(std::max(1, capacity))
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
        std::unique_ptr<RowInput> input;
        std::unique_ptr<imaging::LanczosRowResizer> resizer;
        do {
            resizer.reset();
            input.reset();
            const quint64 window = quint64(size_.width()) * 4 * quint64(capacity_);
            if (!decoder.error().isEmpty()
                || !decoder.start(imaging::LanczosRowResizer::memoryNeeded(decoder.size(), size_, imaging::PixelLayout::Rgba) + window)) {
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
                    buffer_ = QImage(size_.width(), capacity_,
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
            resizer = std::make_unique<imaging::LanczosRowResizer>(decoder.size(), size_, decoder.layout(), *input);
        } while (!decoder.readRows(*resizer));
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
                std::memmove(buffer_.scanLine(0), buffer_.constScanLine(from - base_), std::size_t(kept) * buffer_.bytesPerLine());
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
