/*
 * Counts the bytes reserved by running decodes and makes a new one wait until its share fits.
 * reserve() adds to the count and hands out a Lease, whose release or destruction subtracts the
 * bytes through give() and wakes the waiters. One mutex guards both capacity and count. A Lease
 * keeps a plain pointer, so the budget must outlive it.
 */
#include "imaging/DecodeBudget.h"

#include <utility>

#if defined(_WIN32)
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace quillory::imaging {

namespace {
// Used when the system does not tell its memory size.
constexpr quint64 FallbackCapacity = quint64(2) << 30;
} // namespace

quint64 physicalMemoryBytes()
{
#if defined(_WIN32)
    MEMORYSTATUSEX status{};
    // Windows requires the structure's size to be set before the call, which fails otherwise.
    status.dwLength = sizeof status;
    return GlobalMemoryStatusEx(&status) ? quint64(status.ullTotalPhys) : 0;
#else
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    return pages > 0 && pageSize > 0 ? quint64(pages) * quint64(pageSize) : 0;
#endif
}

DecodeBudget::DecodeBudget(quint64 capacity)
    : capacity_(capacity)
{
}

DecodeBudget& DecodeBudget::shared()
{
    // Initialised once, on first use, even with several threads: 16 GB of memory gives a 4 GB
    // budget.
    static DecodeBudget budget([] {
        const quint64 memory = physicalMemoryBytes();
        return memory > 0 ? memory / 4 : FallbackCapacity;
    }());
    return budget;
}

DecodeBudget::Lease DecodeBudget::reserve(quint64 bytes)
{
    Lease lease;
    std::unique_lock lock(mutex_);
    if (bytes > capacity_)
        return lease;
    // The capacity is read again after each wake: a test may have changed it.
    freed_.wait(lock, [&] { return bytes <= capacity_ && inUse_ <= capacity_ - bytes; });
    // The wait tests bytes <= capacity_ first so that the unsigned subtraction cannot wrap. With a
    // capacity of 100 and 70 in use, a request for 40 waits until use falls to 60.
    inUse_ += bytes;
    lease.budget_ = this;
    lease.bytes_ = bytes;
    lease.granted_ = true;
    return lease;
}

quint64 DecodeBudget::capacity() const
{
    std::lock_guard lock(mutex_);
    return capacity_;
}

quint64 DecodeBudget::inUse() const
{
    std::lock_guard lock(mutex_);
    return inUse_;
}

void DecodeBudget::setCapacity(quint64 capacity)
{
    {
        std::lock_guard lock(mutex_);
        capacity_ = capacity;
    }
    freed_.notify_all();
}

void DecodeBudget::give(quint64 bytes)
{
    {
        std::lock_guard lock(mutex_);
        inUse_ -= bytes;
    }
    // Wakes all waiters because they want different amounts: a single one woken might still not
    // fit while another would.
    freed_.notify_all();
}

DecodeBudget::Lease::~Lease()
{
    release();
}

// The source is left without a budget, so its destructor gives nothing back and the bytes are
// returned once.
DecodeBudget::Lease::Lease(Lease&& other) noexcept
    : budget_(std::exchange(other.budget_, nullptr))
    , bytes_(std::exchange(other.bytes_, 0))
    , granted_(std::exchange(other.granted_, false))
{
}

DecodeBudget::Lease& DecodeBudget::Lease::operator=(Lease&& other) noexcept
{
    if (this != &other) {
        // The bytes already held go back first; overwriting them would leave them counted as in
        // use for good.
        release();
        budget_ = std::exchange(other.budget_, nullptr);
        bytes_ = std::exchange(other.bytes_, 0);
        granted_ = std::exchange(other.granted_, false);
    }
    return *this;
}

void DecodeBudget::Lease::release()
{
    // Clearing the pointer makes a second release do nothing. granted() keeps its answer
    // afterwards, while bytes() drops to 0.
    if (budget_)
        std::exchange(budget_, nullptr)->give(bytes_);
    bytes_ = 0;
}

} // namespace quillory::imaging
