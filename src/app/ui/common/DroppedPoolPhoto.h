#pragma once
// The pool photo a drop names: the one whose id is the drop's text (as the pool and frame
// drags set it), or else the first selected pool photo; none when neither exists.

#include "document/Album.h"

#include <QList>

class QMimeData;

namespace quillory {

PhotoRef droppedPoolPhoto(const QMimeData& data, const PhotoList& pool, const QList<PhotoRef>& selection);

} // namespace quillory
