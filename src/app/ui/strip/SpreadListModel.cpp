/*
 * Keeps its own copy of the session's spread list and brings it up to date when the session
 * signals a change. Views read only that copy, so it may be replaced only together with the
 * matching model notification. Edits go the other way: a drop asks the session to reorder, and the
 * rows change here once the session reports the new list. The active row is tracked separately, so
 * a change of it repaints two rows at most.
 */
#include "ui/strip/SpreadListModel.h"

#include "document/SpreadLabel.h"
#include "session/DesignerSession.h"

#include <QMimeData>

namespace quillory {

SpreadListModel::SpreadListModel(DesignerSession& session, QObject* parent)
    : QAbstractListModel(parent)
    , session_(session)
    , shown_(session.spreads())
    , active_(session.activeIndex())
{
    connect(&session_, &DesignerSession::spreadsChanged, this, &SpreadListModel::follow);
    connect(&session_, &DesignerSession::albumOpenChanged, this, &SpreadListModel::follow);
    connect(&session_, &DesignerSession::activeIndexChanged, this, &SpreadListModel::followActive);
}

int SpreadListModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: items have no children.
    return parent.isValid() ? 0 : int(shown_.size());
}

SpreadRef SpreadListModel::spreadAt(int row) const
{
    // Out of range rows, including the -1 of an invalid index or a failed drag, give null; the
    // callers rely on this as their range check.
    return row >= 0 && row < int(shown_.size()) ? shown_[row] : nullptr;
}

int SpreadListModel::rowOf(const Spread* spread) const
{
    // Compares records by address, not by id, so a record that has been replaced in the list is no
    // longer found.
    for (int row = 0; row < int(shown_.size()); ++row)
        if (shown_[row].get() == spread)
            return row;
    return -1;
}

QString SpreadListModel::label(const SpreadList& spreads, int row)
{
    if (row < 0 || row >= int(spreads.size()))
        return {};
    return QString::fromStdString(spreadLabel(row, spreads.front()->isCover()));
}

QVariant SpreadListModel::data(const QModelIndex& index, int role) const
{
    const SpreadRef spread = spreadAt(index.row());
    if (!spread || index.column() != 0)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return label(shown_, index.row());
    case IsCoverRole:
        return spread->isCover();
    case IsActiveRole:
        return index.row() == active_;
    default:
        return {};
    }
}

Qt::ItemFlags SpreadListModel::flags(const QModelIndex& index) const
{
    const SpreadRef spread = spreadAt(index.row());
    if (!spread)
        return Qt::NoItemFlags;
    // An invalid index gets no flags, so drops are accepted on items but not in the space between
    // them.
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDropEnabled;
    // The cover stays first: it cannot be dragged.
    if (!spread->isCover())
        flags |= Qt::ItemIsDragEnabled;
    return flags;
}

QStringList SpreadListModel::mimeTypes() const
{
    return {kReorderType};
}

QMimeData* SpreadListModel::mimeData(const QModelIndexList& indexes) const
{
    // Returning null keeps the view from starting a drag. Only a single spread can be dragged.
    if (indexes.size() != 1 || !(flags(indexes.front()) & Qt::ItemIsDragEnabled))
        return nullptr;
    auto* data = new QMimeData;
    // The row is sent as decimal text and refers to the list at the start of the drag.
    data->setData(kReorderType, QByteArray::number(indexes.front().row()));
    return data;
}

int SpreadListModel::draggedRow(const QMimeData* data)
{
    if (!data || !data->hasFormat(kReorderType))
        return -1;
    bool ok = false;
    const int row = data->data(kReorderType).trimmed().toInt(&ok);
    return ok ? row : -1;
}

bool SpreadListModel::canDropMimeData(const QMimeData* data, Qt::DropAction, int, int, const QModelIndex& parent) const
{
    // Only a drop onto an item has a valid parent. A foreign or unreadable drag gives row -1, for
    // which spreadAt() is null.
    return parent.isValid() && spreadAt(parent.row()) && spreadAt(draggedRow(data));
}

bool SpreadListModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column, const QModelIndex& parent)
{
    if (!canDropMimeData(data, action, row, column, parent))
        return false;
    const int from = draggedRow(data);
    // A drop on the cover counts as a drop on the first spread.
    const int to = spreadAt(parent.row())->isCover() ? 1 : parent.row();
    if (from == to)
        return false;
    // shown_ is left alone here; follow() updates it when the session signals the change.
    session_.spreadListEdits().reorderSpread(from, to);
    return true;
}

void SpreadListModel::refresh(const Spread* spread)
{
    const int row = rowOf(spread);
    if (row >= 0)
        Q_EMIT dataChanged(index(row), index(row));
}

void SpreadListModel::follow()
{
    const SpreadList next = session_.spreads();
    if (next.isSameAs(shown_))
        return;
    const int before = int(shown_.size());
    const int after = int(next.size());
    // The longest unchanged run at each end tells whether rows were inserted or removed in one
    // place, or changed in place.
    int head = 0;
    while (head < before && head < after && shown_[head] == next[head])
        ++head;
    // The tail stops where the head ended, so no row counts twice when the same record could match
    // from both sides.
    int tail = 0;
    while (tail < before - head && tail < after - head && shown_[before - 1 - tail] == next[after - 1 - tail])
        ++tail;
    // Worked out now, while shown_ still holds the old list.
    const bool labelsShift = (before > 0 && shown_.front()->isCover()) != (after > 0 && next.front()->isCover());

    // Same length: only the rows between the two runs are announced. A, B, C, D becoming A, C, B,
    // D has head 1 and tail 1, so rows 1 to 2.
    if (before == after) {
        shown_ = next;
        if (head < before)
            Q_EMIT dataChanged(index(head), index(before - 1 - tail));
    } else if (after > before && head + tail == before) {
        // The old rows all survive. A, B, C becoming A, X, B, C has head 1 and tail 2, so row 1 is
        // inserted. The list is replaced between begin and end because views expect the old count
        // before and the new one after.
        beginInsertRows({}, head, head + (after - before) - 1);
        shown_ = next;
        endInsertRows();
    } else if (after < before && head + tail == after) {
        beginRemoveRows({}, head, head + (before - after) - 1);
        shown_ = next;
        endRemoveRows();
    } else {
        // Anything else, such as A, B becoming A, X, Y (head 1, tail 0), cannot be told as one
        // insertion or removal. Views drop their selection and current item on a reset.
        beginResetModel();
        shown_ = next;
        endResetModel();
    }
    // Adding or removing the cover renumbers every spread.
    if (labelsShift && after > 0)
        Q_EMIT dataChanged(index(0), index(after - 1), {Qt::DisplayRole});
    // Comes last, so that the active row is checked against the new rows.
    followActive();
}

void SpreadListModel::followActive()
{
    const int active = session_.activeIndex();
    if (active == active_)
        return;
    const int previous = active_;
    // Stored before the signals, as views may read IsActiveRole while handling them. The previous
    // row may lie beyond the end of a shortened list, hence the range check.
    active_ = active;
    for (const int row : {previous, active})
        if (row >= 0 && row < rowCount())
            Q_EMIT dataChanged(index(row), index(row), {IsActiveRole});
}

} // namespace quillory
