/*
 * Draws a project card from the model's roles and supplies the geometry that painting and hit
 * testing share. The card rectangle is derived from the item rectangle, the thumbnail from the
 * card and the remove button from the thumbnail, so a change to one moves those after it. Hover
 * state, card width and theme are set from outside before painting; setting them here does not
 * trigger a repaint. Icons and scaled thumbnails are cached in mutable members because painting is
 * const.
 */
#include "ui/welcome/RecentProjectCard.h"

#include "ui/Icons.h"
#include "ui/welcome/RecentProjectModel.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

namespace quillory {

namespace {
constexpr int kRemoveSizePx = 32;
constexpr int kPaddingPx = 12;
constexpr int kThumbCacheCost = 600; // scaled thumbnails kept (cards of several screens)
} // namespace

RecentProjectCard::RecentProjectCard(QObject* parent)
    : QStyledItemDelegate(parent)
    , thumbs_(kThumbCacheCost)
{
}

void RecentProjectCard::setTheme(ThemeName theme)
{
    theme_ = theme;
    // The icon key holds the palette role but not the theme, so old entries would keep the
    // previous colours. Thumbnails do not depend on the theme and stay cached.
    icons_.clear();
}

QSize RecentProjectCard::cardSize() const
{
    // Integer arithmetic: at the minimum width, 208 * 66 / 100 gives 137, plus 64 for the text
    // makes a card of 208 by 201.
    return {cardWidth_, cardWidth_ * kThumbHeightRatioPercent / 100 + kTextBlockPx};
}

void RecentProjectCard::setHover(int row, bool onRemove)
{
    hoverRow_ = row;
    hoverRemove_ = onRemove;
}

QRect RecentProjectCard::cardRect(const QRect& itemRect) const
{
    QRect card(QPoint(0, 0), cardSize());
    card.moveCenter(itemRect.center());
    return card;
}

QRect RecentProjectCard::thumbRect(const QRect& itemRect) const
{
    const QRect card = cardRect(itemRect);
    return {card.left(), card.top(), card.width(), cardWidth_ * kThumbHeightRatioPercent / 100};
}

QRect RecentProjectCard::removeRect(const QRect& itemRect) const
{
    const QRect thumb = thumbRect(itemRect);
    // QRect::right() is the last pixel inside, hence the + 1. For a thumbnail spanning 0 to 207
    // the button starts at 168 and ends at 199, which leaves 8 pixels to the edge.
    return {thumb.right() - 8 - kRemoveSizePx + 1, thumb.top() + 8, kRemoveSizePx, kRemoveSizePx};
}

QSize RecentProjectCard::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const
{
    return cardSize() + QSize(kCellGapPx, kCellGapPx);
}

// Returns a reference into the hash, which a later insertion may invalidate. paint therefore draws
// each icon before it asks for the next.
const QPixmap& RecentProjectCard::icon(const QString& name, PaletteRole role, int size) const
{
    const QString key = QStringLiteral("%1/%2/%3").arg(name).arg(int(role)).arg(size);
    auto it = icons_.find(key);
    if (it == icons_.end())
        it = icons_.insert(key, icons::pixmap(name, theme::color(theme_, role), size));
    return *it;
}

QPixmap RecentProjectCard::scaledThumb(const QModelIndex& index, QSize size, qreal ratio) const
{
    // The save time is part of the key, so a project saved again gets a fresh thumbnail; size and
    // pixel ratio keep differently scaled copies apart.
    const QString key = QStringLiteral("%1@%2@%3x%4@%5")
                            .arg(index.data(RecentProjectModel::KeyRole).toString())
                            .arg(index.data(RecentProjectModel::SavedAtRole).toLongLong())
                            .arg(size.width())
                            .arg(size.height())
                            .arg(ratio);
    if (QPixmap* cached = thumbs_.object(key))
        return *cached;
    // A null image is not cached; the empty pixmap returned makes paint draw the placeholder.
    const QImage image = index.data(RecentProjectModel::ThumbRole).value<QImage>();
    if (image.isNull())
        return {};
    // Fills the thumbnail area, cropping the longer side around the centre.
    const QSize device = (QSizeF(size) * ratio).toSize();
    // Scaled in device pixels to stay sharp. A 208 by 137 area at ratio 2 needs 416 by 274; an 800
    // by 600 image becomes 416 by 312, and the crop starts 19 rows down.
    const QImage filled = image.scaled(device, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    QPixmap pixmap = QPixmap::fromImage(filled.copy((filled.width() - device.width()) / 2,
                                                    (filled.height() - device.height()) / 2, device.width(), device.height()));
    pixmap.setDevicePixelRatio(ratio);
    // The cache owns this heap copy and may evict it later, so the caller gets its own pixmap
    // object. Each entry has the default cost of 1, which makes the cache limit a number of
    // pixmaps.
    thumbs_.insert(key, new QPixmap(pixmap));
    return pixmap;
}

void RecentProjectCard::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const auto color = [this](PaletteRole role) { return theme::color(theme_, role); };
    const bool hovered = index.row() == hoverRow_;
    const bool focused = (option.state & QStyle::State_HasFocus) && (option.state & QStyle::State_Active);
    const QRect card = cardRect(option.rect);
    const QRect thumb = thumbRect(option.rect);
    const qreal radius = theme::kRadiusPx + 2;

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);

    QPainterPath cardPath;
    // The half-pixel inset centres a one-pixel antialiased border on whole pixels.
    cardPath.addRoundedRect(QRectF(card).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    painter->fillPath(cardPath, color(PaletteRole::BgSecondary));

    // Thumbnail, clipped to the card's rounded top.
    painter->save();
    // The clip lives in its own save and restore pair; left in place, it would cut off the outer
    // half of the border drawn later.
    painter->setClipPath(cardPath);
    painter->fillRect(thumb, color(PaletteRole::BgTertiary));
    const QPixmap picture = scaledThumb(index, thumb.size(), painter->device()->devicePixelRatioF());
    if (!picture.isNull()) {
        painter->drawPixmap(thumb.topLeft(), picture);
    } else {
        const QPixmap& placeholder = icon(QStringLiteral("image"), PaletteRole::TextMuted, 36);
        painter->drawPixmap(thumb.center() - QPoint(18, 18), placeholder);
    }
    painter->setPen(QPen(color(PaletteRole::BorderColor), 1));
    painter->drawLine(thumb.bottomLeft() + QPointF(0, 0.5), thumb.bottomRight() + QPointF(1, 0.5));
    painter->restore();

    // Border: the accent when the pointer or the keyboard is on the card.
    painter->setPen(
        QPen(hovered || focused ? color(PaletteRole::Accent) : color(PaletteRole::BorderColor), hovered || focused ? 1.5 : 1.0));
    painter->setBrush(Qt::NoBrush);
    painter->drawPath(cardPath);

    // The remove button, shown on the card under the pointer or the keyboard.
    if (hovered || focused) {
        const QRect remove = removeRect(option.rect);
        // hoverRemove_ is one flag for the whole grid, so it counts only together with hovered.
        // Otherwise a card that merely has keyboard focus would show the danger colour too.
        QColor chip = hoverRemove_ && hovered ? color(PaletteRole::Danger) : color(PaletteRole::BgSecondary);
        if (!(hoverRemove_ && hovered))
            chip.setAlphaF(0.92);
        painter->setPen(Qt::NoPen);
        painter->setBrush(chip);
        painter->drawRoundedRect(remove, theme::kRadiusPx, theme::kRadiusPx);
        const QPixmap& trash =
            icon(QStringLiteral("trash-2"), hoverRemove_ && hovered ? PaletteRole::BgSecondary : PaletteRole::TextSecondary, 16);
        // The centre of a 32-pixel QRect rounds down to offset 15, so subtracting 7 puts the
        // 16-pixel icon at offset 8, with equal margins.
        painter->drawPixmap(remove.center() - QPoint(7, 7), trash);
    }

    // Name and status line.
    const int textLeft = card.left() + kPaddingPx;
    const int textWidth = card.width() - 2 * kPaddingPx;
    QFont nameFont = option.font;
    nameFont.setPixelSize(15);
    nameFont.setWeight(QFont::DemiBold);
    painter->setFont(nameFont);
    painter->setPen(color(PaletteRole::TextPrimary));
    // These offsets must fit in kTextBlockPx: with a 137-pixel thumbnail the name covers rows 148
    // to 169 and the status 173 to 190, inside a card that ends at row 200.
    const QRect nameRect(textLeft, thumb.bottom() + 12, textWidth, 22);
    painter->drawText(
        nameRect, Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetrics(nameFont).elidedText(index.data(RecentProjectModel::NameRole).toString(), Qt::ElideRight, textWidth));

    QFont statusFont = option.font;
    statusFont.setPixelSize(12);
    painter->setFont(statusFont);
    painter->setPen(color(PaletteRole::TextMuted));
    const QRect statusRect(textLeft, nameRect.bottom() + 4, textWidth, 18);
    const QPixmap& clock = icon(QStringLiteral("clock"), PaletteRole::TextMuted, 13);
    painter->drawPixmap(statusRect.left(), statusRect.center().y() - 6, clock);
    // Leaves room for the 13-pixel clock and a gap of 6; the text is elided to the narrowed width.
    const QRect statusText = statusRect.adjusted(19, 0, 0, 0);
    painter->drawText(statusText, Qt::AlignLeft | Qt::AlignVCenter,
                      QFontMetrics(statusFont)
                          .elidedText(index.data(RecentProjectModel::StatusRole).toString(), Qt::ElideRight, statusText.width()));
    painter->restore();
}

} // namespace quillory
