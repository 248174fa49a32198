#pragma once
// The mark of a photo whose file is damaged (its data ends early, so only part of the picture
// could be read), drawn where the photo shows: on its pool card and on the frames of the
// spread editor. It sits on pictures, not on the panel, so it looks the same in both themes:
// white on the danger red, with a light rim that keeps it apart from red pictures.

#include <QRectF>
#include <QString>

class QPainter;

namespace quillory::damagedmark {

inline constexpr double kSizePx = 20; // logical pixels

QString tooltip();
// Draws the mark filling `mark`; `scale` is device pixels per logical pixel.
void paint(QPainter& painter, const QRectF& mark, double scale);

} // namespace quillory::damagedmark
