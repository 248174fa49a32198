// Session operations at start-up: opening a project file named on the command line,
// and clearing the fallback record when the interface starts fresh after a failure.
#include "session/DesignerSession.h"

#include "session/SessionFutures.h"
#include "session/SessionLog.h"

#include <QPointer>

namespace quillory {

using sessionfutures::failureMessage;

QFuture<void> DesignerSession::openFilePath(const QString& path)
{
    setFileMenuOpen(false);
    QPointer<DesignerSession> self(this);
    return files_.openPath(path)
        .then(this,
              [self](const Album& album) {
                  if (self)
                      self->loadAlbum(album, std::nullopt);
              })
        .onFailed(this, [self](const std::exception& error) {
            qCWarning(lcSession).noquote() << "Open failed" << failureMessage(error);
            if (self)
                self->noticeBoard_.notify(QStringLiteral("Invalid project file"), NoticeKind::Error);
        });
}

QFuture<void> DesignerSession::clearFallbackRecord()
{
    return store_.deleteProject(kFallbackProjectKey).onFailed(this, [](const std::exception&) {});
}

} // namespace quillory
