#pragma once
// Paints one recent project as a card: the thumbnail (or a placeholder), the remove button,
// the name and the status line. Scaled thumbnails are cached, so a card is scaled once when it
// first comes into view rather than when the list is read.

#include "ui/Theme.h"

#include <QCache>
#include <QHash>
#include <QPixmap>
#include <QStyledItemDelegate>

namespace quillory {

class RecentProjectCard : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kMinWidthPx = 208;
    static constexpr int kCellGapPx = 16;               // space between cards, half on each side of a cell
    static constexpr int kThumbHeightRatioPercent = 66; // thumbnail height per card width
    static constexpr int kTextBlockPx = 64;             // name and status under the thumbnail

    explicit RecentProjectCard(QObject* parent = nullptr);

    void setTheme(ThemeName theme);
    void setCardWidth(int width) { cardWidth_ = width; }
    int cardWidth() const { return cardWidth_; }
    QSize cardSize() const;
    // Hover state drawn by the grid: the row under the pointer and whether it is over the
    // remove button.
    void setHover(int row, bool onRemove);

    // Where the card, its thumbnail and its remove button lie inside an item rectangle.
    QRect cardRect(const QRect& itemRect) const;
    QRect thumbRect(const QRect& itemRect) const;
    QRect removeRect(const QRect& itemRect) const;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    QPixmap scaledThumb(const QModelIndex& index, QSize size, qreal ratio) const;
    const QPixmap& icon(const QString& name, PaletteRole role, int size) const;

    ThemeName theme_ = ThemeName::Light;
    int cardWidth_ = kMinWidthPx;
    int hoverRow_ = -1;
    bool hoverRemove_ = false;
    mutable QCache<QString, QPixmap> thumbs_;
    mutable QHash<QString, QPixmap> icons_;
};

} // namespace quillory
