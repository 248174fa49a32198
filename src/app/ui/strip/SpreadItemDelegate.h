#pragma once
// Paints one strip item: the spread's picture from the picture cache (a quiet placeholder
// until it is drawn), the label at its lower left, the active highlight, the cover's own
// border and the drop target mark on its left edge. Sizes items by the picture height and the
// item's aspect.

#include "document/Album.h"
#include "session/ThemeName.h"

#include <QStyledItemDelegate>

namespace quillory {

class SpreadPictureCache;

class SpreadItemDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    SpreadItemDelegate(SpreadPictureCache& pictures, QObject* parent = nullptr);

    void setAlbum(const AlbumSettings& settings) { settings_ = settings; }
    void setTheme(ThemeName theme) { theme_ = theme; }
    void setPictureHeight(int height) { height_ = height; }
    int pictureHeight() const { return height_; }
    void setDropTarget(int row) { dropTarget_ = row; }
    int dropTarget() const { return dropTarget_; }

    // The item's size: the picture height by round(height × the item's aspect).
    QSize itemSize(const Spread& spread) const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    SpreadPictureCache& pictures_;
    AlbumSettings settings_;
    ThemeName theme_ = ThemeName::Light;
    int height_ = 0;
    int dropTarget_ = -1;
};

} // namespace quillory
