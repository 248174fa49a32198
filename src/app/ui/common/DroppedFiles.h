#pragma once
// Files dropped from the desktop, as import files: local files only, typed by their name.

#include "session/ImagePipeline.h"

#include <QList>

class QMimeData;

namespace quillory {

QList<PhotoFile> droppedFiles(const QMimeData& data);

} // namespace quillory
