#pragma once
// Paints one pool card: the photo's thumbnail at the card's size (a placeholder while it is
// being decoded), the selected check mark, the used mark with its "{n}×" badge, the damaged
// mark of a photo whose file ends early and, under the pointer, the remove button. Scaled thumbnails are cached, so scrolling
// draws each card from a ready pixmap.

#include "session/ThemeName.h"

#include <QCache>
#include <QColor>
#include <QPixmap>
#include <QStyledItemDelegate>

namespace quillory {

class PhotoImages;
class PoolPhotoModel;

class PoolCardDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    PoolCardDelegate(PoolPhotoModel& model, PhotoImages& images, ThemeName theme, QObject* parent = nullptr);

    void setTheme(ThemeName theme);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

    // Where a card of `card` shows its remove button, its usage badge and its damaged mark.
    static QRect removeButtonRect(const QRect& card);
    static QRect badgeRect(const QRect& card, int usageCount, const QFontMetrics& metrics);
    static QRect damagedMarkRect(const QRect& card);

private:
    QPixmap scaledPicture(const QImage& picture, const QSize& size, qreal ratio) const;

    PoolPhotoModel& model_;
    PhotoImages& images_;
    struct Colors {
        QColor placeholder, placeholderMark, accent, focus, onPhoto, onPhotoText, danger;
    } colors_;
    QPixmap removeIcon_;
    QPixmap placeholderIcon_;
    // Scaled thumbnails by picture and card size; bounded in kilobytes.
    mutable QCache<QString, QPixmap> scaled_;
};

} // namespace quillory
