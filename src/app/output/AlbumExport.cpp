/*
 * Runs an album export on a worker thread while the options, progress and running state change on
 * the GUI thread. exportAlbum gathers the album into a request, bundles callbacks into hooks and
 * starts runExport; progress travels back as queued calls, and the outcome through a continuation
 * that resets the state and posts the notice. When files already exist, the worker blocks in
 * askConflicts until the GUI thread answers. The atomic cancel flag is shared by both threads, and
 * a proof upload has its own cancel object beside it.
 */
#include "output/AlbumExport.h"

#include "output/OnlineProof.h"
#include "output/ProofCancel.h"
#include "output/ProofExport.h"
#include "session/DesignerSession.h"

#include <QMetaObject>
#include <QPointer>
#include <QPromise>
#include <QtConcurrent>

namespace quillory {

// An answer awaited by the run's thread, given once: by the resolver, or as "cancel" when
// the export goes away first.
struct AlbumExport::PendingAnswer {
    QMutex mutex;
    QPromise<ConflictAnswer> promise;
    bool given = false;

    // Callable from either thread; the first answer wins and later ones are dropped, so a resolver
    // replying after the destructor's Cancel changes nothing.
    void give(ConflictAnswer answer)
    {
        QMutexLocker lock(&mutex);
        if (given)
            return;
        given = true;
        promise.addResult(answer);
        promise.finish();
    }
};

AlbumExport::AlbumExport(DesignerSession& session, CommandBus& bus, QObject* parent)
    : QObject(parent)
    , session_(session)
    , bus_(bus)
{
    thread_.setMaxThreadCount(1);
}

AlbumExport::~AlbumExport()
{
    // The flag is set before the lock is taken: askConflicts checks it under the same lock, so
    // either it sees the flag and asks nothing, or its question is already stored and gets
    // answered here.
    cancelled_ = true;
    if (proofCancel_)
        proofCancel_->cancel();
    {
        QMutexLocker lock(&questionMutex_);
        if (question_)
            question_->give(ConflictAnswer::Cancel);
    }
    // The run uses this object's flag and askConflicts, so it has to end before the members go. A
    // question left unanswered above would keep this waiting.
    thread_.waitForDone();
}

void AlbumExport::setOptions(const ExportOptions& options)
{
    if (options == options_)
        return;
    options_ = options;
    Q_EMIT optionsChanged();
}

void AlbumExport::cancel()
{
    cancelled_ = true;
    if (proofCancel_)
        proofCancel_->cancel();
}

void AlbumExport::chooseProofDestination()
{
    if (!proof_)
        return;
    ExportOptions options = options_;
    options.destination = QStringLiteral("proof");
    options.scope = QStringLiteral("all");
    options.format = QStringLiteral("jpeg");
    options.dpi = 100;
    options.quality = 0.9;
    setOptions(options);
    ProofChoice choice = proof_->choice();
    if (choice.name.isEmpty()) {
        const QString albumName = session_.settings() ? QString::fromStdString(session_.settings()->name) : QString();
        choice.name = albumName.isEmpty() ? QStringLiteral("Album Proof") : albumName;
        proof_->setChoice(choice);
    }
    // Without the service's addresses the dialog says what to set; nothing is asked yet.
    if (!proof_->settings().problem().isEmpty())
        return;
    proof_->loadOnlineAlbums().then(this, [this](const QString& error) {
        if (error.isEmpty())
            return;
        session_.noticeBoard().notify(error, NoticeKind::Error);
        // Starts from the current options, as they may have changed while the albums were loading.
        ExportOptions back = options_;
        back.destination = QStringLiteral("local");
        setOptions(back);
    });
}

void AlbumExport::setProgress(std::optional<ExportProgress> progress)
{
    if (progress == progress_)
        return;
    progress_ = std::move(progress);
    Q_EMIT progressChanged();
}

ConflictAnswer AlbumExport::askConflicts(int count)
{
    // On the run's thread: the question is put to the GUI thread and its answer awaited here.
    auto pending = std::make_shared<PendingAnswer>();
    pending->promise.start();
    QFuture<ConflictAnswer> answer = pending->promise.future();
    {
        QMutexLocker lock(&questionMutex_);
        if (cancelled_)
            return ConflictAnswer::Cancel;
        question_ = pending;
    }
    QMetaObject::invokeMethod(
        this,
        [this, pending, count] {
            if (!resolver_) {
                pending->give(ConflictAnswer::Keep);
                return;
            }
            // A cancelled resolver future still has to produce an answer, or the worker would go
            // on waiting.
            resolver_(count).then(this, [pending](ConflictAnswer given) { pending->give(given); }).onCanceled(this, [pending] {
                pending->give(ConflictAnswer::Cancel);
            });
        },
        Qt::QueuedConnection);
    answer.waitForFinished();
    {
        QMutexLocker lock(&questionMutex_);
        question_.reset();
    }
    return answer.resultCount() > 0 ? answer.result() : ConflictAnswer::Cancel;
}

QFuture<ExportOutcome> AlbumExport::exportAlbum(const ExportOptions& options)
{
    // The options are kept even when the guard below refuses the run; a refused call answers a
    // default outcome at once.
    setOptions(options);
    if (running_ || !session_.hasAlbum() || session_.spreads().empty())
        return QtFuture::makeReadyFuture(ExportOutcome{});

    // Album, index and options are gathered here on the GUI thread, because runExport is handed
    // this request and not the session.
    auto request = std::make_shared<ExportRequest>();
    request->album = Album{*session_.settings(), session_.photos(), session_.spreads()};
    request->currentIndex = session_.activeIndex();
    request->options = options;
    if (labProfilePath_)
        request->labProfilePath = labProfilePath_();
    // Clears a cancel left from an earlier run or pressed while idle; this must come before the
    // worker starts.
    cancelled_ = false;
    running_ = true;
    Q_EMIT runningChanged();

    QPointer<AlbumExport> self(this);
    auto hooks = std::make_shared<ExportHooks>();
    hooks->progress = [self](const std::optional<ExportProgress>& progress) {
        QMetaObject::invokeMethod(
            self,
            [self, progress] {
                if (self)
                    self->setProgress(progress);
            },
            Qt::QueuedConnection);
    };
    hooks->resolveConflicts = [this](int count) { return askConflicts(count); };
    hooks->cancelled = &cancelled_;
    if (options.destination == QLatin1String("proof") && proof_) {
        auto proof = std::make_shared<ProofRequest>(proof_->request(QString::fromStdString(request->album.settings.name)));
        auto cancel = std::make_shared<ProofCancel>();
        proofCancel_ = cancel;
        // The progress function is copied into the closure; capturing `hooks` itself would make it
        // own itself and never be freed.
        hooks->uploadProof = [proof, cancel, progress = hooks->progress](SpreadCanvases& spreads) {
            return uploadProofOutcome(*proof, spreads, progress, cancel);
        };
    }

    CommandBus* bus = &bus_;
    return QtConcurrent::run(&thread_, [bus, request, hooks] { return runExport(*bus, *request, *hooks); })
        .then(this, [this](const ExportOutcome& outcome) {
            // The state is reset before runningChanged, so a slot that starts the next export
            // finds this one over, and its new cancel object is not wiped.
            setProgress(std::nullopt);
            running_ = false;
            proofCancel_.reset();
            Q_EMIT runningChanged();
            if (outcome.kind == ExportOutcome::Kind::Exported && !outcome.link.isEmpty())
                Q_EMIT proofReady(outcome.link, outcome.title);
            if (outcome.kind == ExportOutcome::Kind::Exported)
                session_.noticeBoard().notify(outcome.notice, NoticeKind::Success);
            else if (outcome.kind == ExportOutcome::Kind::Failed)
                session_.noticeBoard().notify(outcome.notice, NoticeKind::Error);
            else if (outcome.kind == ExportOutcome::Kind::Cancelled)
                session_.noticeBoard().notify(outcome.notice, NoticeKind::Info);
            return outcome;
        });
}

} // namespace quillory
