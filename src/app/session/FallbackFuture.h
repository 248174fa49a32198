#pragma once
// Chains of attempts over futures: try one way, and when it fails, another.

#include <QFuture>
#include <QObject>
#include <QPromise>
#include <QString>

#include <exception>
#include <functional>
#include <memory>

namespace quillory::fallback {

// The text of a failure a future carried.
QString failureText(const std::exception_ptr& failure);

// Settles `promise` with what `future` gives: its result or its failure.
template <class T>
void settleFrom(QFuture<T> future, QObject* context, std::shared_ptr<QPromise<T>> promise)
{
    future
        .then(context,
              [promise](T value) {
                  promise->addResult(std::move(value));
                  promise->finish();
              })
        .onFailed(context, [promise] {
            promise->setException(std::current_exception());
            promise->finish();
        });
}

// `first`'s result; when it fails, `fallback` is called on `context`'s thread with the
// failure's text and its future answers instead.
template <class T>
QFuture<T> orElse(QFuture<T> first, QObject* context, std::function<QFuture<T>(const QString&)> fallback)
{
    auto promise = std::make_shared<QPromise<T>>();
    promise->start();
    QFuture<T> answer = promise->future();
    first
        .then(context,
              [promise](T value) {
                  promise->addResult(std::move(value));
                  promise->finish();
              })
        .onFailed(context, [promise, context, fallback = std::move(fallback)] {
            QFuture<T> next;
            try {
                next = fallback(failureText(std::current_exception()));
            } catch (...) {
                promise->setException(std::current_exception());
                promise->finish();
                return;
            }
            settleFrom(next, context, promise);
        });
    return answer;
}

// A future that has already failed with `failure`.
template <class T, class Failure>
QFuture<T> failed(Failure failure)
{
    QPromise<T> promise;
    promise.start();
    promise.setException(std::make_exception_ptr(failure));
    promise.finish();
    return promise.future();
}

} // namespace quillory::fallback
