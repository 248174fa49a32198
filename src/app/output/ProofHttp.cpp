/*
 * Sends a batch of requests at once and waits for them in a local event loop, then returns their
 * answers in call order. The connected lambdas share the open-request counter, the cancelled flag
 * and the reply list on the stack of sendAll, so the loop has to end before that frame does. An
 * HTTP error status is still an answer and goes back to the caller; exceptions are kept for
 * refusals, cancellation and silence.
 */
#include "output/ProofHttp.h"

#include "output/ProofError.h"
#include "output/ProofServiceSettings.h"

#include <QBuffer>
#include <QEventLoop>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

namespace quillory {

namespace {

// A request with no progress for this long fails as unanswered.
constexpr int kTransferTimeoutMs = 60000;

} // namespace

QString unreachableServiceText()
{
    return QStringLiteral("Could not reach the proof service.");
}

ProofHttp::ProofHttp(std::shared_ptr<ProofCancel> cancel)
    : cancel_(std::move(cancel))
{
}

void ProofHttp::checkCancelled() const
{
    if (cancel_ && cancel_->isCancelled())
        throw ProofError::cancellation();
}

HttpAnswer ProofHttp::send(const HttpCall& call)
{
    return sendAll({call}).front();
}

std::vector<HttpAnswer> ProofHttp::sendAll(const std::vector<HttpCall>& calls)
{
    checkCancelled();
    // The whole batch is checked before anything is sent, so one refused address means that none
    // of the calls goes out.
    for (const HttpCall& call : calls)
        if (call.carriesToken && !mayCarryToken(call.url))
            throw ProofError(QStringLiteral("The proof service's address must use https."));

    QEventLoop loop;
    std::vector<QPointer<QNetworkReply>> replies;
    int open = 0;
    bool cancelled = false;
    // The flag is set here because aborted replies may look unanswered afterwards; it tells a
    // cancellation from an unreachable service.
    const auto abortAll = [&] {
        cancelled = true;
        for (const QPointer<QNetworkReply>& reply : replies)
            if (reply && reply->isRunning())
                reply->abort();
        loop.quit();
    };
    // Connected before the flag is looked at again, so a cancel between the two still counts.
    QMetaObject::Connection onCancel;
    // Queued with the loop as receiver, so the abort runs on this thread even when the cancel
    // comes from another one; network replies must not be touched across threads.
    if (cancel_)
        onCancel = QObject::connect(cancel_.get(), &ProofCancel::cancelled, &loop, abortAll, Qt::QueuedConnection);

    for (const HttpCall& call : calls) {
        QNetworkRequest request(call.url);
        for (const auto& [name, value] : call.headers)
            request.setRawHeader(name, value);
        request.setTransferTimeout(kTransferTimeoutMs);
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, call.carriesToken
                                                                           ? QNetworkRequest::SameOriginRedirectPolicy
                                                                           : QNetworkRequest::NoLessSafeRedirectPolicy);
        if (call.uncached) {
            request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
            request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
        }
        QNetworkReply* reply = nullptr;
        if (call.method == "GET")
            reply = manager_.get(request);
        else if (call.method == "DELETE")
            reply = manager_.deleteResource(request);
        else
            reply = manager_.sendCustomRequest(request, call.method, call.body);
        replies.emplace_back(reply);
        ++open;
        QObject::connect(reply, &QNetworkReply::finished, &loop, [&open, &loop] {
            if (--open == 0)
                loop.quit();
        });
    }
    // A cancel during the sending has only queued its handler. Aborting directly avoids entering
    // the loop, since a quit() called before exec() would not stop it.
    if (cancel_ && cancel_->isCancelled())
        abortAll();
    else if (open > 0)
        loop.exec();
    if (onCancel)
        QObject::disconnect(onCancel);

    std::vector<HttpAnswer> answers;
    bool unanswered = false;
    for (const QPointer<QNetworkReply>& reply : replies) {
        HttpAnswer answer;
        if (reply) {
            if (reply->isRunning())
                reply->abort();
            // A missing status attribute converts to 0, the mark for no answer, while a 404 stays
            // 404.
            answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            if (reply->isOpen())
                answer.body = reply->readAll();
            unanswered = unanswered || answer.status == 0;
            delete reply.data();
        }
        answers.push_back(std::move(answer));
    }
    // Tested before `unanswered`, because an aborted request usually has status 0 and would
    // otherwise be reported as an unreachable service.
    if (cancelled)
        throw ProofError::cancellation();
    if (unanswered)
        throw ProofError(unreachableServiceText());
    return answers;
}

} // namespace quillory
