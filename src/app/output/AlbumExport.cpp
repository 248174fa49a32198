#include "output/AlbumExport.h"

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
    cancelled_ = true;
    {
        QMutexLocker lock(&questionMutex_);
        if (question_)
            question_->give(ConflictAnswer::Cancel);
    }
    thread_.waitForDone();
}

void AlbumExport::setOptions(const ExportOptions& options)
{
    if (options == options_)
        return;
    options_ = options;
    Q_EMIT optionsChanged();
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
    QMetaObject::invokeMethod(this, [this, pending, count] {
        if (!resolver_) {
            pending->give(ConflictAnswer::Keep);
            return;
        }
        resolver_(count).then(this, [pending](ConflictAnswer given) { pending->give(given); }).onCanceled(this, [pending] {
            pending->give(ConflictAnswer::Cancel);
        });
    }, Qt::QueuedConnection);
    answer.waitForFinished();
    {
        QMutexLocker lock(&questionMutex_);
        question_.reset();
    }
    return answer.resultCount() > 0 ? answer.result() : ConflictAnswer::Cancel;
}

QFuture<ExportOutcome> AlbumExport::exportAlbum(const ExportOptions& options)
{
    setOptions(options);
    if (running_ || !session_.hasAlbum() || session_.spreads().empty())
        return QtFuture::makeReadyFuture(ExportOutcome{});

    auto request = std::make_shared<ExportRequest>();
    request->album = Album{*session_.settings(), session_.photos(), session_.spreads()};
    request->currentIndex = session_.activeIndex();
    request->options = options;
    cancelled_ = false;
    running_ = true;
    Q_EMIT runningChanged();

    QPointer<AlbumExport> self(this);
    auto hooks = std::make_shared<ExportHooks>();
    hooks->progress = [self](const std::optional<ExportProgress>& progress) {
        QMetaObject::invokeMethod(self, [self, progress] {
            if (self)
                self->setProgress(progress);
        }, Qt::QueuedConnection);
    };
    hooks->resolveConflicts = [this](int count) { return askConflicts(count); };
    hooks->cancelled = &cancelled_;

    CommandBus* bus = &bus_;
    return QtConcurrent::run(&thread_, [bus, request, hooks] { return runExport(*bus, *request, *hooks); })
        .then(this, [this](const ExportOutcome& outcome) {
            setProgress(std::nullopt);
            running_ = false;
            Q_EMIT runningChanged();
            if (outcome.kind == ExportOutcome::Kind::Exported)
                session_.notify(outcome.notice, NoticeKind::Success);
            else if (outcome.kind == ExportOutcome::Kind::Failed)
                session_.notify(outcome.notice, NoticeKind::Error);
            return outcome;
        });
}

} // namespace quillory
