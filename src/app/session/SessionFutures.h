#pragma once
// Small helpers for the session's future-based operations.

#include "session/ProjectStoreApi.h"

#include <QFuture>
#include <QString>

#include <exception>

namespace quillory::sessionfutures {

template <class T>
QFuture<T> ready(T value)
{
    return QtFuture::makeReadyFuture(std::move(value));
}

inline QFuture<void> ready()
{
    return QtFuture::makeReadyFuture();
}

// The text of a failure that reached a continuation.
inline QString failureMessage(const std::exception& error)
{
    if (const auto* storeError = dynamic_cast<const StoreError*>(&error))
        return storeError->message();
    return QString::fromLocal8Bit(error.what());
}

} // namespace quillory::sessionfutures
