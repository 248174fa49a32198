#include "output/CoverTitle.h"

#include "cover/TextShadow.h"
#include "cover/TitleMetrics.h"
#include "output/CssColor.h"
#include "output/FontResolver.h"
#include "output/ShapeShadow.h"

#include <QFontMetricsF>
#include <QTransform>

namespace quillory {

namespace {

// Outlines are made at this size and scaled to the line's size, so fractional sizes and
// spacings are kept exactly and no hinting bends the shapes.
constexpr int kOutlinePixels = 1024;

} // namespace

std::vector<TitleLineShape> coverTitleShapes(const CoverFields& cover, QSize canvas, double dpi)
{
    std::vector<TitleLineShape> shapes;
    const std::vector<TitleLine> lines = titleLines(cover);
    if (lines.empty())
        return shapes;
    const TitleMetrics metrics = titleMetrics(cover, canvas.height());
    const double gap = metrics.titleSize * 0.22;
    double block = 0;
    for (const TitleLine& line : lines)
        block += line.secondary() ? metrics.secondarySize : metrics.titleSize;
    block += gap * double(lines.size() - 1);
    const Point anchor = cover.textPosOr();
    const double x = anchor.x / 100 * canvas.width();
    double y = anchor.y / 100 * canvas.height() - block / 2;

    const QString align = QString::fromStdString(cover.textAlignOr());
    const QFont base = resolveTitleFont(metrics).font;
    const double spacing = metrics.letterSpacingPixels(dpi);
    for (const TitleLine& line : lines) {
        const double size = line.secondary() ? metrics.secondarySize : metrics.titleSize;
        y += size;
        const QString text = line.capitals ? QString::fromStdString(line.text).toUpper() : QString::fromStdString(line.text);
        if (size > 0) {
            const double unit = size / kOutlinePixels;
            QFont font = base;
            font.setPixelSize(kOutlinePixels);
            font.setLetterSpacing(QFont::AbsoluteSpacing, spacing / unit);
            font.setKerning(true);
            const double width = QFontMetricsF(font).horizontalAdvance(text) * unit;
            double left = x - width / 2;
            if (align == QLatin1String("left"))
                left = x;
            else if (align == QLatin1String("right"))
                left = x - width;
            QPainterPath outline;
            outline.addText(0, 0, font, text);
            shapes.push_back({QTransform(unit, 0, 0, unit, left, y).map(outline), size, y});
        }
        y += gap;
    }
    return shapes;
}

void drawCoverTitle(QPainter& painter, const CoverFields& cover, QSize canvas, double dpi)
{
    const std::vector<TitleLineShape> shapes = coverTitleShapes(cover, canvas, dpi);
    if (shapes.empty())
        return;
    const TitleMetrics metrics = titleMetrics(cover, canvas.height());
    const QColor fill = cssColorOr(metrics.colour, Qt::black);
    const std::optional<TextShadow> shadow = textShadow(cover, metrics.titleSize);
    const std::optional<QColor> shadowColour = shadow ? cssColor(shadow->color) : std::nullopt;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    for (const TitleLineShape& line : shapes) {
        if (shadowColour)
            drawShapeShadow(painter, line.outline, *shadowColour, shadow->blur, QPointF(shadow->offsetX, shadow->offsetY));
        painter.fillPath(line.outline, fill);
    }
    painter.restore();
}

} // namespace quillory
