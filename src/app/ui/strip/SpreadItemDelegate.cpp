/*
 * Draws a strip item in layers: picture or placeholder, border, label chip, then the drop mark.
 * The spread comes from the model and its picture from the cache, which may answer with nothing or
 * with an older picture while a new one is drawn in the background. Album, theme, height and drop
 * target are plain stored values: changing one repaints nothing, so the view must be updated or
 * laid out again afterwards.
 */
#include "ui/strip/SpreadItemDelegate.h"

#include "ui/Theme.h"
#include "ui/strip/SpreadListModel.h"
#include "ui/strip/SpreadPictureCache.h"
#include "ui/strip/StripMetrics.h"

#include <QPainter>

namespace quillory {

namespace {

constexpr int kLabelInset = 4;
constexpr int kLabelPadX = 6;
constexpr int kLabelPadY = 2;
constexpr int kDropMarkWidth = 3;
constexpr double kRadius = 4;

QColor withAlpha(QColor colour, double alpha)
{
    colour.setAlphaF(float(alpha));
    return colour;
}

// Works only for indexes that come straight from a SpreadListModel. For another model, such as a
// proxy, the result is null, and the item then gets an invalid size and is not painted.
SpreadRef spreadOf(const QModelIndex& index)
{
    const auto* model = qobject_cast<const SpreadListModel*>(index.model());
    return model ? model->spreadAt(index.row()) : nullptr;
}

} // namespace

SpreadItemDelegate::SpreadItemDelegate(SpreadPictureCache& pictures, QObject* parent)
    : QStyledItemDelegate(parent)
    , pictures_(pictures)
{
}

QSize SpreadItemDelegate::itemSize(const Spread& spread) const
{
    // The cover's aspect depends on its own data as well as the settings, so its width can differ
    // from that of the spreads.
    const double aspect = spread.isCover() ? strip::coverAspect(settings_, spread.cover) : strip::spreadAspect(settings_);
    return QSize(strip::itemWidth(height_, aspect), height_);
}

QSize SpreadItemDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const
{
    const SpreadRef spread = spreadOf(index);
    return spread ? itemSize(*spread) : QSize();
}

void SpreadItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const SpreadRef spread = spreadOf(index);
    if (!spread)
        return;
    // The layout stretches items to the row's height; the picture keeps its own.
    const QRect rect(option.rect.topLeft(), QSize(option.rect.width(), std::min(option.rect.height(), height_)));
    const bool active = index.data(SpreadListModel::IsActiveRole).toBool();
    const bool hovered = option.state & QStyle::State_MouseOver;
    const QColor accent = theme::color(theme_, PaletteRole::Accent);

    painter->save();
    // This call can start a drawing but does not wait for it, so painting stays quick.
    const QImage picture = pictures_.picture(spread);
    if (picture.isNull()) {
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(theme::color(theme_, PaletteRole::BgTertiary));
        painter->drawRoundedRect(QRectF(rect), kRadius, kRadius);
    } else if (picture.size() == rect.size()) {
        // At the exact size the picture is copied without scaling, which keeps it sharp.
        painter->drawImage(rect.topLeft(), picture);
    } else {
        // A stand-in drawn at another size, until the new picture is ready.
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        painter->drawImage(rect, picture);
    }

    // Border: the active item in the accent, the cover in its own colour.
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setBrush(Qt::NoBrush);
    if (active) {
        painter->setPen(QPen(accent, 2));
        // Each border is moved in by half its pen width (1, 0.75 or 0.5), so the whole stroke
        // stays inside the picture's rectangle.
        painter->drawRoundedRect(QRectF(rect).adjusted(1, 1, -1, -1), kRadius, kRadius);
    } else if (spread->isCover()) {
        painter->setPen(QPen(withAlpha(accent, 0.55), 1.5));
        painter->drawRoundedRect(QRectF(rect).adjusted(0.75, 0.75, -0.75, -0.75), kRadius, kRadius);
    } else {
        painter->setPen(QPen(theme::color(theme_, hovered ? PaletteRole::TextMuted : PaletteRole::BorderColor), 1));
        painter->drawRoundedRect(QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
    }

    // The label chip at the lower left.
    const QString label = index.data(Qt::DisplayRole).toString();
    // Starts from the view's font and fixes the size in pixels, so the chip does not grow with the
    // font size of the view.
    QFont font = option.font;
    font.setPixelSize(11);
    font.setWeight(QFont::DemiBold);
    painter->setFont(font);
    const QFontMetrics metrics(font);
    const QSize text(metrics.horizontalAdvance(label), metrics.height());
    // bottom() + 1 is the true lower edge. With an edge at 80 and text 14 high, the chip starts at
    // 80 - 4 - 14 - 4 = 58, is 18 high and ends 4 pixels above the edge.
    const QRect chip(rect.left() + kLabelInset, rect.bottom() + 1 - kLabelInset - text.height() - 2 * kLabelPadY,
                     text.width() + 2 * kLabelPadX, text.height() + 2 * kLabelPadY);
    painter->setPen(Qt::NoPen);
    painter->setBrush(active ? accent : withAlpha(theme::color(theme_, PaletteRole::BgSecondary), 0.9));
    // A radius of half the height gives the chip fully round ends.
    painter->drawRoundedRect(QRectF(chip), chip.height() / 2.0, chip.height() / 2.0);
    painter->setPen(active ? theme::color(theme_, PaletteRole::BgSecondary) : theme::color(theme_, PaletteRole::TextPrimary));
    painter->drawText(chip, Qt::AlignCenter, label);

    // A target of -1 matches no row. The mark lies in the gap to the left of the item, from 4 to 1
    // pixels before its edge, so a repaint clipped to the item's rectangle does not reach it.
    if (index.row() == dropTarget_) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(accent);
        painter->drawRoundedRect(QRectF(rect.left() - kDropMarkWidth - 1, rect.top(), kDropMarkWidth, rect.height()), 1.5, 1.5);
    }
    painter->restore();
}

} // namespace quillory
