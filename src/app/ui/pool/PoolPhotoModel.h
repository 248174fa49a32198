#pragma once
// The session's photo pool as a list model, one row per photo in pool order, with each photo's
// selection and usage. Rows change only where the pool, the selection, the usage or a decoded
// picture changed, so views repaint just those cards. Drags carry the photo's id as
// "text/plain". Lives on the GUI thread.

#include "document/Album.h"

#include <QAbstractListModel>
#include <QHash>

#include <unordered_map>

namespace quillory {

class DesignerSession;
class PhotoImages;

class PoolPhotoModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role {
        PhotoIdRole = Qt::UserRole + 1,
        AspectRatioRole,
        SelectedRole,
        UsageCountRole,
    };

    PoolPhotoModel(DesignerSession& session, PhotoImages& images, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    Qt::DropActions supportedDragActions() const override { return Qt::CopyAction; }

    PhotoRef photoAt(int row) const;
    int rowOf(const std::string& photoId) const;
    bool isSelected(int row) const;
    // Placements of the row's photo across the album's spreads.
    int usageCount(int row) const;
    // Aspect ratio used for the card: the photo's, 1 when missing or unusable.
    double aspectRatio(int row) const;
    // Pool photos placed on some spread.
    int usedPhotoCount() const { return usedInPool_; }
    qsizetype selectedCount() const { return selected_.size(); }

private:
    void syncPhotos();
    void syncUsage();
    void syncSelection();
    void rebuildIndex();
    void countUsedInPool();
    // Tells views which rows changed, neighbouring rows together.
    void announceRows(const QList<int>& rows, const QList<int>& roles);

    DesignerSession& session_;
    PhotoList photos_;
    std::unordered_map<std::string, int> rowById_;
    std::unordered_map<std::string, int> usage_;
    QHash<QString, bool> selected_;
    int usedInPool_ = 0;
};

} // namespace quillory
