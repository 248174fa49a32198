/*
 * Starts one pipeline import per file and gathers the outcomes into a single future. The callbacks
 * share one Run, which they keep alive: a result slot per file and a countdown, both touched only
 * in the thread of `context`. The last file to finish removes the empty slots and completes the
 * promise.
 */
#include "ui/common/DroppedFileImport.h"

#include "session/DesignerSession.h"
#include "session/PhotoServices.h"
#include "ui/ScreenServices.h"

#include <QPromise>

#include <memory>

namespace quillory {

QFuture<QList<PhotoRef>> importDroppedFiles(ScreenServices& services, const QList<PhotoFile>& files, QObject* context)
{
    if (!services.photos)
        return QtFuture::makeReadyFuture(QList<PhotoRef>());
    struct Run {
        QPromise<QList<PhotoRef>> promise;
        QList<PhotoRef> photos;
        int waiting = 0;
    };
    auto run = std::make_shared<Run>();
    run->photos.resize(files.size());
    run->waiting = int(files.size());
    run->promise.start();
    QFuture<QList<PhotoRef>> done = run->promise.future();
    NoticeBoard* notices = &services.session.noticeBoard();
    for (qsizetype i = 0; i < files.size(); ++i) {
        const QString name = files[i].name;
        // A failure becomes a null photo here, so the next step still runs and counts the file.
        services.photos->pipeline()
            .importFile(files[i])
            .onFailed(context,
                      [notices, name] {
                          notices->notify(QStringLiteral("Could not import %1").arg(name), NoticeKind::Error);
                          return PhotoRef();
                      })
            .then(context, [run, i](const PhotoRef& photo) {
                // Imports may finish in any order: the second of three files lands in slot 1 even
                // when it is first.
                run->photos[i] = photo;
                if (--run->waiting > 0)
                    return;
                run->photos.removeIf([](const PhotoRef& p) { return !p; });
                run->promise.addResult(run->photos);
                run->promise.finish();
            });
    }
    return done;
}

} // namespace quillory
