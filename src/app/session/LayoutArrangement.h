#pragma once
// Arranging a spread automatically: the photo limit and its dialog, the photos a spread holds,
// and a spread rebuilt from one layout proposal.

#include "document/Album.h"
#include "layout/LayoutCandidate.h"

#include <QString>

#include <vector>

namespace quillory {

inline constexpr int kMaxPhotosPerSpread = 24;

// The dialog shown when more photos than a spread can hold are placed at once.
struct TooManyPhotosDialog {
    int limit = kMaxPhotosPerSpread;
    int count = 0;

    static QString title() { return QStringLiteral("Too many photos"); }
    static QString buttonLabel() { return QStringLiteral("OK"); }
    // The message with the limit in bold, as rich text.
    QString richText() const;
    QString plainText() const;
};

// The photos in a spread's frames: left page, then right page, in frame order.
std::vector<PhotoRef> spreadPhotos(const Spread& spread);

// The spread with both pages replaced by the proposal's frames: each takes the photo at its
// `photoIndex` in `photos`, centred at zoom 1, unrotated and unmirrored, under a fresh "l-"
// or "r-" id. Empty frames go too; the page backgrounds stay.
Spread spreadWithCandidate(const Spread& spread, const std::vector<PhotoRef>& photos, const LayoutCandidate& candidate);

} // namespace quillory
