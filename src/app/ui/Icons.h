#pragma once
// The bundled line icons, drawn in a palette colour.

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QString>

namespace quillory::icons {

// `name` is a lucide icon listed in assets/icons.txt; null when it is not bundled.
QPixmap pixmap(const QString& name, const QColor& color, int size);
QIcon icon(const QString& name, const QColor& color, int size = 18);

} // namespace quillory::icons
