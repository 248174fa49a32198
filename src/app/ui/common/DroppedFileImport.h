#pragma once
// Image files dropped on an editor, imported with the host's image pipeline: pool photos (not
// yet in the pool) in file order; a file that fails shows a notice and is left out.

#include "document/Album.h"
#include "session/ImagePipeline.h"

#include <QFuture>
#include <QList>

#include <functional>

class QObject;

namespace quillory {

struct ScreenServices;

// Turns dropped files into pool photos; the editors take a replacement in tests.
using DroppedFileImporter = std::function<QFuture<QList<PhotoRef>>(const QList<PhotoFile>&)>;

// Imports `files` with the pipeline; the results arrive in `context`'s thread while it lives.
QFuture<QList<PhotoRef>> importDroppedFiles(ScreenServices& services, const QList<PhotoFile>& files, QObject* context);

} // namespace quillory
