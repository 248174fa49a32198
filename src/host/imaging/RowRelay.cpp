/*
 * Passes rows from the calling thread to a worker thread through a fixed set of reusable chunks. A
 * chunk's index travels from the free list to the caller, through the queue to the worker and back
 * to the free list. The mutex guards those two lists and the end flag, while row bytes are copied
 * outside it because a chunk has one owner at a time. One condition variable serves both
 * directions. finish() must run before the sink's results are used.
 */
#include "imaging/RowRelay.h"

#include <cstring>
#include <system_error>

namespace quillory::imaging {

namespace {

// 16 rows a chunk, the strip a JPEG decoder reads at once; 8 chunks cover the rows decoded
// while the relay's thread prepares its sink.
constexpr int ChunkRows = 16;
constexpr size_t Chunks = 8;

} // namespace

quint64 RowRelay::memoryNeeded(size_t rowBytes)
{
    // For rows of 6400 bytes this is 6400 * 16 * 8 = 819,200 bytes.
    return quint64(rowBytes) * ChunkRows * Chunks;
}

RowRelay::RowRelay(size_t rowBytes, std::function<RowSink&()> prepare)
    : rowBytes_(rowBytes)
    , prepare_(std::move(prepare))
    , chunks_(Chunks)
{
    // Filled in reverse so that chunk 0 lies at the back and is taken first.
    for (size_t i = 0; i < Chunks; ++i)
        free_.push_back(Chunks - 1 - i);
    try {
        thread_ = std::thread([this] { relay(); });
    } catch (const std::system_error&) {
        // On this path whatever prepare throws leaves the constructor directly.
        direct_ = &prepare_();
    }
}

RowRelay::~RowRelay()
{
    try {
        finish();
    } catch (...) {
        // Already answered by finish(), or of no interest to a relay given up.
    }
}

void RowRelay::takeRow(const std::uint8_t* row)
{
    if (direct_) {
        direct_->takeRow(row);
        return;
    }
    if (!filling_) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return !free_.empty(); });
        fillingIndex_ = free_.back();
        free_.pop_back();
        filling_ = &chunks_[fillingIndex_];
        // Reset before the allocation: should that throw, finish() queues a chunk of zero rows,
        // which the worker passes over without touching its null buffer.
        filling_->rows = 0;
        if (!filling_->bytes)
            filling_->bytes = std::make_unique_for_overwrite<std::uint8_t[]>(rowBytes_ * ChunkRows);
    }
    std::memcpy(filling_->bytes.get() + size_t(filling_->rows) * rowBytes_, row, rowBytes_);
    if (++filling_->rows == ChunkRows)
        queueFilling();
}

void RowRelay::queueFilling()
{
    {
        const std::lock_guard lock(mutex_);
        queued_.push_back(fillingIndex_);
    }
    filling_ = nullptr;
    changed_.notify_all();
}

void RowRelay::finish()
{
    // After the join the thread is no longer joinable, so a second call, such as the destructor's,
    // skips this part. The partly filled chunk is queued before the end is flagged, or its rows
    // would be lost.
    if (thread_.joinable()) {
        if (filling_)
            queueFilling();
        {
            const std::lock_guard lock(mutex_);
            ended_ = true;
        }
        changed_.notify_all();
        thread_.join();
    }
    // Read without the lock, since the join has already ordered the worker's writes before it. The
    // exchange clears the failure, so it is thrown only once.
    if (failure_)
        std::rethrow_exception(std::exchange(failure_, nullptr));
}

void RowRelay::relay()
{
    RowSink* sink = nullptr;
    try {
        sink = &prepare_();
    } catch (...) {
        failure_ = std::current_exception();
    }
    for (;;) {
        size_t index = 0;
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [this] { return !queued_.empty() || ended_; });
            // The end flag alone does not stop the loop; chunks still queued are handled first.
            if (queued_.empty())
                return;
            index = queued_.front();
            queued_.pop_front();
        }
        const Chunk& chunk = chunks_[index];
        if (sink) {
            try {
                for (int row = 0; row < chunk.rows; ++row)
                    sink->takeRow(chunk.bytes.get() + size_t(row) * rowBytes_);
            } catch (...) {
                failure_ = std::current_exception();
                // The loop goes on without a sink and keeps freeing chunks, otherwise takeRow()
                // could wait forever for a free one.
                sink = nullptr;
            }
        }
        {
            const std::lock_guard lock(mutex_);
            free_.push_back(index);
        }
        changed_.notify_all();
    }
}

} // namespace quillory::imaging
