#pragma once
// A picture decoded on a thread of its own while an output canvas is drawn band by band:
// the decoder's rows are reduced with the Lanczos-3 filter to the drawn size and kept in a
// window of at most `capacity` rows; the decoder waits while the window is full, and the
// canvas's bands take rows from the window as they go down. Neither the decoded picture nor
// the reduced one is ever held whole.
//
// Only pictures whose rows come in drawing order stream: upright or mirrored left-right.

#include "output/PictureRows.h"

#include <QByteArray>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace quillory {

class PictureStream final : public PictureRows {
public:
    // Decodes the bytes `read` answers (on the stream's thread; empty when they cannot be
    // had) resampled to `size`, mirrored left-right when `mirror`, keeping at most
    // `capacity` rows; the rows above `firstNeeded` are dropped as they come. Only the
    // columns [visibleFrom, visibleTo) of the resampled picture are ever drawn: when a
    // whole number of source columns maps onto a whole number of picture columns close
    // around them, only those are resampled and kept. Data that ends early sets `endedEarly`
    // (when given).
    PictureStream(std::function<QByteArray()> read, QSize size, bool mirror, int capacity, int firstNeeded, int visibleFrom,
                  int visibleTo, std::shared_ptr<std::atomic<bool>> endedEarly = nullptr);
    ~PictureStream() override;
    PictureStream(const PictureStream&) = delete;
    PictureStream& operator=(const PictureStream&) = delete;

    QSize size() const override { return size_; }
    int firstColumn() const override;
    QImage rows(int first, int last) override;
    void done() override;
    void release(int row) override;

    // Waits until the decoder holds its share of the decode budget (or failed): streams
    // started later cannot then keep it from starting.
    void waitStarted();

private:
    class RowInput;
    class ColumnCrop;
    void produce();
    // The decoder's side: room for the next row, then the row made.
    std::uint8_t* nextRow();
    void rowMade();
    void end(bool failed);

    std::function<QByteArray()> read_;
    QByteArray bytes_;
    QSize size_;
    bool mirror_;
    int visibleFrom_;
    int visibleTo_;
    int keptFrom_ = 0; // the first column kept, in the unmirrored picture
    int keptWidth_ = 0;
    int capacity_;
    std::shared_ptr<std::atomic<bool>> endedEarly_;

    std::mutex mutex_;
    std::condition_variable changed_;
    QImage buffer_; // `capacity_` rows; row 0 holds picture row `base_`
    int base_ = 0;
    int produced_ = 0; // picture rows made so far
    int keepFrom_ = 0; // rows above are no longer needed
    bool reading_ = false;
    bool started_ = false;
    bool finished_ = false;
    bool failed_ = false;
    bool stopped_ = false;
    std::thread thread_;
};

} // namespace quillory
