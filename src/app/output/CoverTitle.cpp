#include "output/CoverTitle.h"

#include "cover/TextShadow.h"
#include "cover/TitleMetrics.h"
#include "output/CssColor.h"
#include "output/FontResolver.h"
#include "output/ShapeShadow.h"

#include <QFontMetricsF>
#include <QRegularExpression>
#include <QTransform>

#include <algorithm>

namespace quillory {

namespace {

// Outlines are made at this size and scaled to the line's size, so fractional sizes and
// spacings are kept exactly and no hinting bends the shapes.
constexpr int kOutlinePixels = 1024;
constexpr double kLineHeight = 1.1;
constexpr double kEventGap = 0.18;
constexpr double kDateGap = 0.06;

// One kind of line (title, event name or date) set at one size: measures and outlines text.
class LineSetter {
public:
    LineSetter(const QFont& base, double size, double spacing)
        : unit_(size / kOutlinePixels)
        , font_(withSize(base, spacing / unit_))
        , metrics_(font_)
    {
    }

    double width(const QString& text) const { return metrics_.horizontalAdvance(text) * unit_; }
    // The height of the face's capitals as a fraction of the size.
    double capHeight() const { return metrics_.capHeight() / kOutlinePixels; }
    QPainterPath outline(const QString& text) const
    {
        QPainterPath path;
        path.addText(0, 0, font_, text);
        return path;
    }

private:
    static QFont withSize(QFont font, double spacing)
    {
        font.setPixelSize(kOutlinePixels);
        font.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
        font.setKerning(true);
        return font;
    }

    double unit_;
    QFont font_;
    QFontMetricsF metrics_;
};

struct SetLine {
    QString text;
    double width = 0;
    double scale = 1; // below 1 for a single word set smaller to fit the block
};

// Greedy breaking between words; whitespace runs count as one space, as in running text.
std::vector<SetLine> breakLines(const QString& text, const LineSetter& setter, double maxWidth)
{
    static const QRegularExpression whitespace(QStringLiteral("\\s+"));
    const QStringList words = text.split(whitespace, Qt::SkipEmptyParts);
    std::vector<SetLine> lines;
    QString current;
    const auto flush = [&] {
        if (current.isEmpty())
            return;
        const double width = setter.width(current);
        const double scale = width > maxWidth && maxWidth > 0 ? maxWidth / width : 1;
        lines.push_back({current, width * scale, scale});
        current.clear();
    };
    for (const QString& word : words) {
        const QString joined = current.isEmpty() ? word : current + QLatin1Char(' ') + word;
        if (!current.isEmpty() && setter.width(joined) > maxWidth)
            flush();
        current = current.isEmpty() ? word : current + QLatin1Char(' ') + word;
    }
    flush();
    return lines;
}

} // namespace

double coverTitleMaxWidth(const CoverGeometry& geometry, double dpi)
{
    return 1.05 * geometry.frontPage.w * dpi;
}

TitleBlockLayout coverTitleLayout(const CoverFields& cover, QSize canvas, double dpi, double maxWidth)
{
    TitleBlockLayout layout;
    const std::vector<TitleLine> lines = titleLines(cover);
    if (lines.empty())
        return layout;
    const TitleMetrics metrics = titleMetrics(cover, canvas.height());
    const QFont base = resolveTitleFont(metrics).font;
    const double spacing = metrics.letterSpacingPixels(dpi);

    // Lines are first set from a top of 0, then the block is moved onto its anchor.
    double y = 0;
    double blockWidth = 0;
    bool first = true;
    std::vector<std::pair<TitleLineShape, double>> shapes; // shape at x 0, its width
    for (const TitleLine& line : lines) {
        const double size = line.secondary() ? metrics.secondarySize : metrics.titleSize;
        if (size <= 0)
            continue;
        if (!first)
            y += metrics.titleSize * (line.kind == TitleLineKind::Date ? kDateGap : kEventGap);
        first = false;
        const LineSetter setter(base, size, spacing);
        const double capHeight = setter.capHeight();
        const QString text = line.capitals ? QString::fromStdString(line.text).toUpper() : QString::fromStdString(line.text);
        for (const SetLine& set : breakLines(text, setter, maxWidth)) {
            const double lineSize = size * set.scale;
            const double boxHeight = kLineHeight * lineSize;
            // The glyphs sit in the middle of the line box by their capitals, so the middle of
            // the capitals is the middle of the box whatever the face's ascent and descent.
            const double baseline = y + boxHeight / 2 + capHeight * lineSize / 2;
            const double unit = lineSize / kOutlinePixels;
            TitleLineShape shape;
            shape.kind = line.kind;
            shape.outline = QTransform(unit, 0, 0, unit, 0, baseline).map(setter.outline(set.text));
            shape.size = lineSize;
            shape.baseline = baseline;
            shape.box = QRectF(0, y, set.width, boxHeight);
            shapes.emplace_back(std::move(shape), set.width);
            blockWidth = std::max(blockWidth, set.width);
            y += boxHeight;
        }
    }
    if (shapes.empty())
        return layout;

    const Point anchor = cover.textPosOr();
    const double left = anchor.x / 100 * canvas.width() - blockWidth / 2;
    const double top = anchor.y / 100 * canvas.height() - y / 2;
    const std::string align = cover.textAlignOr();
    for (auto& [shape, width] : shapes) {
        double x = left + (blockWidth - width) / 2;
        if (align == "left")
            x = left;
        else if (align == "right")
            x = left + blockWidth - width;
        shape.outline.translate(x, top);
        shape.baseline += top;
        shape.box.translate(x, top);
        layout.lines.push_back(std::move(shape));
    }
    layout.box = QRectF(left, top, blockWidth, y);
    return layout;
}

void drawCoverTitle(QPainter& painter, const TitleBlockLayout& layout, const CoverFields& cover, QSize canvas)
{
    if (layout.lines.empty())
        return;
    const TitleMetrics metrics = titleMetrics(cover, canvas.height());
    const QColor fill = cssColorOr(metrics.colour, Qt::black);
    const std::optional<TextShadow> shadow = textShadow(cover, metrics.titleSize);
    const std::optional<QColor> shadowColour = shadow ? cssColor(shadow->color) : std::nullopt;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    for (const TitleLineShape& line : layout.lines) {
        if (shadowColour)
            drawShapeShadow(painter, line.outline, *shadowColour, shadow->blur, QPointF(shadow->offsetX, shadow->offsetY));
        painter.fillPath(line.outline, fill);
    }
    painter.restore();
}

void drawCoverTitle(QPainter& painter, const CoverFields& cover, QSize canvas, double dpi, double maxWidth)
{
    drawCoverTitle(painter, coverTitleLayout(cover, canvas, dpi, maxWidth), cover, canvas);
}

} // namespace quillory
