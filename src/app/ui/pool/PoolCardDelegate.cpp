/*
 * Draws a photo card in the pool and explains its parts in tooltips. paint() asks the model for
 * the photo, its use count and its selection, fetches the best thumbnail at hand and layers the
 * marks over it. Each mark has its own corner: selection top left, remove button top right, damage
 * bottom left, use count bottom right. The static rectangle functions serve both painting and
 * helpEvent(), so a tooltip's area matches what is drawn. Scaled pictures are kept in a cache
 * limited by size.
 */
#include "ui/pool/PoolCardDelegate.h"

#include "ui/Icons.h"
#include "ui/Theme.h"
#include "ui/common/DamagedMark.h"
#include "ui/common/PhotoImages.h"
#include "ui/pool/PoolPhotoModel.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

#include <algorithm>

namespace quillory {

namespace {

constexpr int kCardRadius = 6;
constexpr int kMarkSize = 20;
constexpr int kMarkInset = 6;
// The cache counts its cost in kilobytes, so this allows 96 MB of scaled pixels.
constexpr int kScaledCacheKb = 96 * 1024;

QString badgeText(int count)
{
    return QStringLiteral("%1×").arg(count);
}

} // namespace

PoolCardDelegate::PoolCardDelegate(PoolPhotoModel& model, PhotoImages& images, ThemeName theme, QObject* parent)
    : QStyledItemDelegate(parent)
    , model_(model)
    , images_(images)
    , scaled_(kScaledCacheKb)
{
    setTheme(theme);
}

// Recomputes the colours and the two icons, which have their colour baked in and would otherwise
// keep the old theme. It does not repaint anything itself.
void PoolCardDelegate::setTheme(ThemeName theme)
{
    // Marks drawn over photos use the dark palette in both themes: they sit on pictures, not on
    // the panel.
    colors_.placeholder = theme::color(theme, PaletteRole::BgTertiary);
    colors_.placeholderMark = theme::color(theme, PaletteRole::TextMuted);
    colors_.accent = theme::color(theme, PaletteRole::Accent);
    colors_.focus = theme::color(theme, PaletteRole::AccentHover);
    colors_.onPhoto = theme::color(ThemeName::Dark, PaletteRole::BgPrimary);
    colors_.onPhoto.setAlphaF(0.72);
    colors_.onPhotoText = theme::color(ThemeName::Dark, PaletteRole::TextPrimary);
    colors_.danger = theme::color(theme, PaletteRole::Danger);
    removeIcon_ = icons::pixmap(QStringLiteral("x"), colors_.onPhotoText, 12);
    placeholderIcon_ = icons::pixmap(QStringLiteral("image"), colors_.placeholderMark, 20);
}

QRect PoolCardDelegate::removeButtonRect(const QRect& card)
{
    // QRect::right() is the last pixel inside, hence the + 1. For a card from x = 0 with width
    // 200, right() is 199 and the button starts at 174, covers 174 to 193 and leaves 6 pixels
    // free.
    return QRect(card.right() - kMarkInset - kMarkSize + 1, card.top() + kMarkInset, kMarkSize, kMarkSize);
}

// The width follows the text and font, so callers must pass the same count and metrics to get the
// same rectangle.
QRect PoolCardDelegate::badgeRect(const QRect& card, int usageCount, const QFontMetrics& metrics)
{
    const int width = metrics.horizontalAdvance(badgeText(usageCount)) + 12;
    const int height = metrics.height() + 4;
    return QRect(card.right() - kMarkInset - width + 1, card.bottom() - kMarkInset - height + 1, width, height);
}

QRect PoolCardDelegate::damagedMarkRect(const QRect& card)
{
    const int size = int(damagedmark::kSizePx);
    return QRect(card.left() + kMarkInset, card.bottom() - kMarkInset - size + 1, size, size);
}

// Returns the picture filling `size` at the screen's pixel ratio. A 100 by 80 card at ratio 2
// needs 200 by 160 pixels: a 300 by 200 picture is scaled to 240 by 160, then 20 pixels are cut
// from each side.
QPixmap PoolCardDelegate::scaledPicture(const QImage& picture, const QSize& size, qreal ratio) const
{
    const QSize pixels = size * ratio;
    // cacheKey() identifies the image's content, so a better thumbnail arriving later gets an
    // entry of its own.
    const QString key = QStringLiteral("%1:%2x%3").arg(picture.cacheKey()).arg(pixels.width()).arg(pixels.height());
    if (const QPixmap* cached = scaled_.object(key))
        return *cached;
    // The card keeps the photo's aspect ratio; a picture whose own ratio differs a little is
    // cropped to fill, never stretched.
    const QImage fitted = picture.scaled(pixels, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    const QRect crop((fitted.width() - pixels.width()) / 2, (fitted.height() - pixels.height()) / 2, pixels.width(),
                     pixels.height());
    auto* pixmap = new QPixmap(QPixmap::fromImage(fitted.copy(crop)));
    pixmap->setDevicePixelRatio(ratio);
    // Copied before the insert: QCache takes ownership and may delete the pixmap at once if it
    // does not fit. The copy shares the pixel data.
    QPixmap result = *pixmap;
    // Four bytes per pixel, in kilobytes: 200 by 160 costs 125. The minimum of 1 keeps tiny
    // pictures from counting as free.
    scaled_.insert(key, pixmap, std::max<qsizetype>(1, qsizetype(pixels.width()) * pixels.height() * 4 / 1024));
    return result;
}

// The order of drawing matters: picture, use bar, badge and damage mark first, then selection,
// focus and the remove button over them.
void PoolCardDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const int row = index.row();
    const PhotoRef photo = model_.photoAt(row);
    if (!photo)
        return;
    const QRect card = option.rect;
    const bool selected = model_.isSelected(row);
    const int usage = model_.usageCount(row);

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    QPainterPath outline;
    outline.addRoundedRect(QRectF(card), kCardRadius, kCardRadius);

    const QImage picture = images_.best(photo, PhotoImages::Quality::Thumbnail);
    if (picture.isNull()) {
        painter->fillPath(outline, colors_.placeholder);
        // The 20-pixel icon is left out on cards too small to give it room; the offset of 10
        // centres it.
        if (card.width() > 40 && card.height() > 40)
            painter->drawPixmap(card.center() - QPoint(10, 10), placeholderIcon_);
    } else {
        painter->setClipPath(outline);
        painter->drawPixmap(card.topLeft(), scaledPicture(picture, card.size(), painter->device()->devicePixelRatioF()));
        // The rounded clip is meant for the picture alone; the use bar sets it again inside its
        // own save and restore.
        painter->setClipping(false);
    }

    // Used photos carry a bar along the bottom edge.
    if (usage > 0) {
        painter->save();
        painter->setClipPath(outline);
        // Four rows, from bottom() - 3 to bottom(), because bottom() is itself the last row of the
        // card.
        painter->fillRect(QRect(card.left(), card.bottom() - 3, card.width(), 4), colors_.accent);
        painter->restore();
    }
    // A single use shows only the bar; the badge starts at two.
    if (usage >= 2) {
        const QRect badge = badgeRect(card, usage, option.fontMetrics);
        painter->setPen(Qt::NoPen);
        painter->setBrush(colors_.onPhoto);
        painter->drawRoundedRect(badge, badge.height() / 2.0, badge.height() / 2.0);
        painter->setPen(colors_.onPhotoText);
        painter->drawText(badge, Qt::AlignCenter, badgeText(usage));
    }

    if (photo->damaged)
        damagedmark::paint(*painter, damagedMarkRect(card), 1);

    if (selected) {
        painter->setPen(QPen(colors_.accent, 3));
        painter->setBrush(Qt::NoBrush);
        // Inset by half the pen's width, so the 3-pixel stroke stays inside the card and does not
        // spill onto its neighbours.
        painter->drawRoundedRect(QRectF(card).adjusted(1.5, 1.5, -1.5, -1.5), kCardRadius - 1, kCardRadius - 1);
        const QRect check(card.left() + kMarkInset, card.top() + kMarkInset, kMarkSize, kMarkSize);
        painter->setPen(Qt::NoPen);
        painter->setBrush(colors_.accent);
        painter->drawEllipse(check);
        QFont bold = option.font;
        bold.setBold(true);
        painter->setFont(bold);
        painter->setPen(colors_.onPhotoText);
        painter->drawText(check, Qt::AlignCenter, QStringLiteral("✓"));
    }

    if (option.state.testFlag(QStyle::State_HasFocus)) {
        QPen pen(colors_.focus, 2, Qt::DashLine);
        painter->setPen(pen);
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(QRectF(card).adjusted(1, 1, -1, -1), kCardRadius, kCardRadius);
    }

    if (option.state.testFlag(QStyle::State_MouseOver)) {
        const QRect remove = removeButtonRect(card);
        painter->setPen(Qt::NoPen);
        painter->setBrush(colors_.onPhoto);
        painter->drawEllipse(remove);
        painter->drawPixmap(remove.center() - QPoint(6, 6), removeIcon_);
    }
    painter->restore();
}

bool PoolCardDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                 const QModelIndex& index)
{
    if (!event || event->type() != QEvent::ToolTip || !index.isValid())
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    const int usage = model_.usageCount(index.row());
    QString text = index.data(Qt::DisplayRole).toString();
    // The first match wins, so on a small card where areas overlap the remove button comes first,
    // then the count, then the damage mark. Elsewhere the item's display text stays.
    if (removeButtonRect(option.rect).contains(event->pos()))
        text = QStringLiteral("Remove photo");
    else if (usage >= 2 && badgeRect(option.rect, usage, option.fontMetrics).contains(event->pos()))
        text = QStringLiteral("Used %1 times in the album").arg(usage);
    else if (const PhotoRef photo = model_.photoAt(index.row());
             photo && photo->damaged && damagedMarkRect(option.rect).contains(event->pos()))
        text = damagedmark::tooltip();
    QToolTip::showText(event->globalPos(), text, view);
    // Returning true marks the event as handled; an empty text makes QToolTip hide any tip still
    // showing.
    return true;
}

} // namespace quillory
