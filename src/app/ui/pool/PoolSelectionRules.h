#pragma once
// How clicks and drags change the pool selection. The selection keeps its order; on the cover
// a click or a drag keeps at most the two most recent photos.

#include "document/Album.h"

#include <QList>

namespace quillory::poolselection {

// A click on a card: a selected photo leaves the selection; otherwise it is appended (on the
// cover with two or more selected: the selection becomes [second selected, this photo]).
QList<PhotoRef> afterClick(const QList<PhotoRef>& selection, const PhotoRef& photo, bool onCover);

// A drag started on a card: an unselected photo becomes the selection ([this photo], or on the
// cover with two or more selected [second selected, this photo]); a selected one changes nothing.
QList<PhotoRef> afterDragStart(const QList<PhotoRef>& selection, const PhotoRef& photo, bool onCover);

bool contains(const QList<PhotoRef>& selection, const std::string& photoId);

} // namespace quillory::poolselection
