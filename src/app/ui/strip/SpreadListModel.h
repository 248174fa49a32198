#pragma once
// The session's spread list as a list model: one row per item (the cover first when there is
// one), labelled as the strip shows them. A change of the list announces only the rows whose
// spread records changed; drags carry the row as "application/x-spread-reorder".

#include "document/Album.h"

#include <QAbstractListModel>

namespace quillory {

class DesignerSession;

class SpreadListModel : public QAbstractListModel {
    Q_OBJECT
public:
    static inline const QString kReorderType = QStringLiteral("application/x-spread-reorder");

    enum Role {
        IsCoverRole = Qt::UserRole + 1,
        IsActiveRole,
    };

    explicit SpreadListModel(DesignerSession& session, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    Qt::DropActions supportedDragActions() const override { return Qt::MoveAction; }
    Qt::DropActions supportedDropActions() const override { return Qt::MoveAction; }
    bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                         const QModelIndex& parent) const override;
    // A drop on an item moves the dragged item to that item's place.
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column, const QModelIndex& parent) override;

    SpreadRef spreadAt(int row) const;
    int rowOf(const Spread* spread) const;
    const SpreadList& spreads() const { return shown_; }
    // The spread's label (spreadLabel): "Cover", or "Spread " and its number (the first
    // spread is 1 with or without a cover).
    static QString label(const SpreadList& spreads, int row);
    // The row a drag carries, or -1.
    static int draggedRow(const QMimeData* data);

    // Announces that the row showing `spread` looks different.
    void refresh(const Spread* spread);

private:
    void follow();
    void followActive();

    DesignerSession& session_;
    SpreadList shown_;
    int active_ = -1;
};

} // namespace quillory
