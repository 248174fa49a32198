/*
 * Checks that rows pushed into a RowRelay reach the sink its callback supplies, in order and byte
 * for byte, and that an exception from that callback surfaces at finish(). Row contents are
 * derived from the row number, so the recording sink can be compared with freshly generated rows.
 * The sink is read after finish() has returned.
 */
#include "imaging/RowRelay.h"

#include <gtest/gtest.h>

#include <new>
#include <vector>

using namespace quillory::imaging;

namespace {

class RecordedRows final : public RowSink {
public:
    explicit RecordedRows(size_t rowBytes)
        : rowBytes_(rowBytes)
    {
    }
    void takeRow(const std::uint8_t* row) override { rows.emplace_back(row, row + rowBytes_); }
    std::vector<std::vector<std::uint8_t>> rows;

private:
    size_t rowBytes_;
};

std::vector<std::uint8_t> rowNumbered(size_t rowBytes, int y)
{
    std::vector<std::uint8_t> row(rowBytes);
    // Neighbouring rows differ because the start value steps by 7; the cast wraps modulo 256, so
    // row 40 starts with 280 - 256 = 24.
    for (size_t x = 0; x < rowBytes; ++x)
        row[x] = std::uint8_t(y * 7 + int(x));
    return row;
}

} // namespace

// Counts around the chunk size and past every chunk queued at once.
TEST(RowRelayTest, EveryRowArrivesUnchangedAndInOrder)
{
    for (const int count : {0, 1, 15, 16, 17, 129, 1000}) {
        const size_t rowBytes = 13;
        RecordedRows sink(rowBytes);
        RowRelay relay(rowBytes, [&]() -> RowSink& { return sink; });
        for (int y = 0; y < count; ++y)
            relay.takeRow(rowNumbered(rowBytes, y).data());
        relay.finish();
        ASSERT_EQ(sink.rows.size(), size_t(count));
        for (int y = 0; y < count; ++y)
            ASSERT_EQ(sink.rows[size_t(y)], rowNumbered(rowBytes, y)) << "row " << y << " of " << count;
    }
}

TEST(RowRelayTest, WhatPrepareThrowsComesBackFromFinish)
{
    RowRelay relay(8, []() -> RowSink& { throw std::bad_alloc(); });
    const std::vector<std::uint8_t> row(8, 1);
    for (int y = 0; y < 1000; ++y)
        relay.takeRow(row.data());
    EXPECT_THROW(relay.finish(), std::bad_alloc);
}
