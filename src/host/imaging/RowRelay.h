#pragma once
// Rows handed over to a second thread, so the stages after a decoder (resizing, encoding)
// run beside it on another processor instead of between its strips. The relay's thread
// first makes the sink the rows go to, then hands them on in the order they came. Rows are
// copied in chunks; the decoder waits only when every chunk is still queued. A chunk's memory
// is taken when a chunk is first needed and the one freed last is filled next, so a sink that
// keeps up touches only a few.

#include "imaging/RowSink.h"

#include <QtGlobal>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace quillory::imaging {

class RowRelay final : public RowSink {
public:
    // `prepare` runs on the relay's thread before any row is handed on and answers the sink;
    // what it throws comes back from finish(), and the rows are then dropped. When no thread
    // can be started, prepare runs here and the rows go straight through.
    RowRelay(size_t rowBytes, std::function<RowSink&()> prepare);
    ~RowRelay() override;
    RowRelay(const RowRelay&) = delete;
    RowRelay& operator=(const RowRelay&) = delete;

    // Throws std::bad_alloc when a chunk's memory cannot be had.
    void takeRow(const std::uint8_t* row) override;

    // Waits until every row taken has been handed on; rethrows what the relay's thread threw.
    void finish();

    // The memory of the chunks, for rows of `rowBytes`.
    static quint64 memoryNeeded(size_t rowBytes);

private:
    struct Chunk {
        std::unique_ptr<std::uint8_t[]> bytes;
        int rows = 0;
    };
    void relay();
    void queueFilling();

    size_t rowBytes_;
    std::function<RowSink&()> prepare_;
    std::vector<Chunk> chunks_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<size_t> queued_;
    std::vector<size_t> free_;
    Chunk* filling_ = nullptr;
    size_t fillingIndex_ = 0;
    bool ended_ = false;
    std::exception_ptr failure_;
    RowSink* direct_ = nullptr;
    std::thread thread_;
};

} // namespace quillory::imaging
