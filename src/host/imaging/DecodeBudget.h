#pragma once
// The memory that picture decodes may take at once, shared by every decode in the process.
// A decode reserves its estimated peak before it allocates: when the budget cannot hold it
// now, it waits until earlier decodes give theirs back; when it could never hold it, the
// decode is refused. Small files that claim huge pictures therefore cannot make several
// workers allocate gigabytes together.
//
//     DecodeBudget::Lease lease = DecodeBudget::shared().reserve(bytes);
//     if (!lease.granted()) ... refuse the picture
//     ... decode; the bytes return to the budget when the lease is dropped

#include <QtGlobal>

#include <condition_variable>
#include <mutex>

namespace quillory::imaging {

class DecodeBudget {
public:
    explicit DecodeBudget(quint64 capacity);
    DecodeBudget(const DecodeBudget&) = delete;
    DecodeBudget& operator=(const DecodeBudget&) = delete;

    // The process's budget: a quarter of the machine's physical memory.
    static DecodeBudget& shared();

    class Lease {
    public:
        Lease() = default;
        ~Lease();
        Lease(Lease&& other) noexcept;
        Lease& operator=(Lease&& other) noexcept;
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;

        // False when the reservation was larger than the whole budget.
        bool granted() const { return granted_; }
        quint64 bytes() const { return bytes_; }
        // Gives the bytes back now.
        void release();

    private:
        friend class DecodeBudget;
        DecodeBudget* budget_ = nullptr;
        quint64 bytes_ = 0;
        bool granted_ = false;
    };

    // Waits until `bytes` fit beside the reservations held, then holds them. Answers at once
    // with a lease that is not granted when `bytes` exceed the capacity.
    Lease reserve(quint64 bytes);

    quint64 capacity() const;
    quint64 inUse() const;
    // Tests lower the budget to exercise refusals and waiting; reservations held are kept.
    void setCapacity(quint64 capacity);

private:
    void give(quint64 bytes);

    mutable std::mutex mutex_;
    std::condition_variable freed_;
    quint64 capacity_;
    quint64 inUse_ = 0;
};

// The machine's physical memory in bytes; 0 when the system does not say.
quint64 physicalMemoryBytes();

} // namespace quillory::imaging
