#pragma once
// The print guides an editor shows while "Guides" is on: the bleed beyond the trim dimmed (it
// prints but is cut away), the trim line, and the safe-zone line inside each page that text
// and faces should keep within. Coordinates are the editor's device pixels.

#include "session/ThemeName.h"

#include <QRectF>

#include <vector>

class QPainter;

namespace quillory {

struct PrintGuideSheet {
    QRectF trim;               // the sheet as it is cut
    double bleed = 0;          // beyond the trim on every side
    std::vector<QRectF> pages; // the pages whose safe zone is marked
    double safeZone = 0;       // inside each page
};

void paintPrintGuides(QPainter& painter, const PrintGuideSheet& sheet, ThemeName theme, double ratio);

} // namespace quillory
