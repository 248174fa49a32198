#pragma once
// The short notices shown at the corner of the window and the confirmations waiting for an
// answer. Notices expire by themselves; confirmations are answered one at a time, in the order
// they were asked. Lives on the GUI thread.

#include <QFuture>
#include <QList>
#include <QObject>
#include <QPromise>
#include <QString>

#include <deque>
#include <functional>
#include <memory>
#include <optional>

namespace quillory {

enum class NoticeKind { Info, Success, Error };

// A button on a notice, such as "Undo". Pressing it runs `run` once and takes the notice away.
struct NoticeAction {
    QString label;
    std::function<void()> run;
    explicit operator bool() const { return bool(run); }
};

struct Notice {
    int id = 0;
    QString message;
    NoticeKind kind = NoticeKind::Info;
    NoticeAction action;
};

struct ConfirmOptions {
    QString title = QStringLiteral("Please confirm");
    QString confirmLabel = QStringLiteral("OK");
    QString cancelLabel = QStringLiteral("Cancel");
    bool danger = false;
};

struct ConfirmRequest {
    QString message;
    ConfirmOptions options;
};

class NoticeBoard : public QObject {
    Q_OBJECT
public:
    static constexpr int kNoticeLifetimeMs = 2800;
    // A notice with a button stays long enough to reach it.
    static constexpr int kActionNoticeLifetimeMs = 6000;

    explicit NoticeBoard(QObject* parent = nullptr);
    ~NoticeBoard() override;

    const QList<Notice>& notices() const { return notices_; }
    void notify(const QString& message, NoticeKind kind = NoticeKind::Info, NoticeAction action = {});
    // The button of notice `id`: its action runs once and the notice goes. Nothing when the
    // notice has already gone or has no button.
    void runNoticeAction(int id);
    // The notices stay, without their buttons: a button acts on the album it was shown for.
    void dropNoticeActions();

    // The request the dialog shows now, if any.
    std::optional<ConfirmRequest> confirmRequest() const;
    // Answers true for the confirm button, false for cancel. Requests made while a dialog is
    // open wait their turn.
    QFuture<bool> askConfirm(const QString& message, const ConfirmOptions& options = {});
    void answerConfirm(bool confirmed);

Q_SIGNALS:
    void noticesChanged();
    void confirmChanged();

private:
    QList<Notice> notices_;
    int noticeCounter_ = 0;
    struct PendingConfirm {
        ConfirmRequest request;
        std::shared_ptr<QPromise<bool>> promise;
    };
    std::deque<PendingConfirm> confirms_;
};

} // namespace quillory
