#pragma once
// The damaged photos of a print: placed photos whose files end early, so only part of their
// picture could be read and the rest prints filled in. A photo counts when the session found it
// damaged, or when the run's own decoding of its picture ran out of data. The export run
// reports them with its outcome; the export dialog shows them beside the low-resolution ones.

#include "document/Album.h"
#include "output/PhotoOnSpread.h"

#include <QString>

#include <vector>

namespace quillory {

class RenderImageTable;

// The damaged photos of `spread` (at `spreadIndex` in the album, labelled `spreadLabel`), in
// drawing order. Photos the table has no picture for are not drawn, so not reported.
std::vector<PhotoOnSpread> damagedPhotos(const Spread& spread, int spreadIndex, const QString& spreadLabel,
                                         const AlbumSettings& settings, const RenderImageTable& table);

} // namespace quillory
