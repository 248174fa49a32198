/*
 * Keeps a list of notices, which leave by timer or by their button, and a queue of confirmations
 * whose front is the one shown. A notice is found again by its id, because its place in the list
 * shifts as others go. askConfirm hands out a future that answerConfirm completes once its request
 * has reached the front.
 */
#include "session/NoticeBoard.h"

#include <QTimer>

#include <algorithm>

namespace quillory {

NoticeBoard::NoticeBoard(QObject* parent)
    : QObject(parent)
{
}

NoticeBoard::~NoticeBoard() = default;

void NoticeBoard::notify(const QString& message, NoticeKind kind, NoticeAction action)
{
    const int id = ++noticeCounter_;
    // Must be read before the next line moves the action into the notice.
    const int lifetime = action ? kActionNoticeLifetimeMs : kNoticeLifetimeMs;
    notices_.append(Notice{id, message, kind, std::move(action)});
    Q_EMIT noticesChanged();
    // With this object as context, the timer does nothing once the board is destroyed. If the
    // button has already removed the notice, no signal is sent.
    QTimer::singleShot(lifetime, Qt::PreciseTimer, this, [this, id] {
        if (notices_.removeIf([id](const Notice& notice) { return notice.id == id; }) > 0)
            Q_EMIT noticesChanged();
    });
}

void NoticeBoard::runNoticeAction(int id)
{
    const auto found = std::find_if(notices_.cbegin(), notices_.cend(), [id](const Notice& n) { return n.id == id; });
    if (found == notices_.cend() || !found->action)
        return;
    // Taken out first: the action may show notices of its own.
    const std::function<void()> run = found->action.run;
    // Erasing destroys the notice and its action, which is why `run` was copied.
    notices_.erase(found);
    Q_EMIT noticesChanged();
    run();
}

void NoticeBoard::dropNoticeActions()
{
    bool actionsDropped = false;
    for (Notice& notice : notices_)
        if (notice.action) {
            notice.action = {};
            actionsDropped = true;
        }
    if (actionsDropped)
        Q_EMIT noticesChanged();
}

std::optional<ConfirmRequest> NoticeBoard::confirmRequest() const
{
    if (confirms_.empty())
        return std::nullopt;
    return confirms_.front().request;
}

QFuture<bool> NoticeBoard::askConfirm(const QString& message, const ConfirmOptions& options)
{
    auto promise = std::make_shared<QPromise<bool>>();
    promise->start();
    QFuture<bool> answer = promise->future();
    confirms_.push_back(PendingConfirm{ConfirmRequest{message, options}, promise});
    // Only a request that reaches an empty queue changes what is shown; later ones are announced
    // when an answer brings them to the front.
    if (confirms_.size() == 1)
        Q_EMIT confirmChanged();
    return answer;
}

void NoticeBoard::answerConfirm(bool confirmed)
{
    if (confirms_.empty())
        return;
    // Taken off the queue before the promise is finished, because code waiting on the answer may
    // run at once and ask again.
    PendingConfirm answered = std::move(confirms_.front());
    confirms_.pop_front();
    Q_EMIT confirmChanged();
    answered.promise->addResult(confirmed);
    answered.promise->finish();
}

} // namespace quillory
