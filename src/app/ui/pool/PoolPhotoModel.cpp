/*
 * Keeps local copies of the session's photos, selection and usage counts, and turns each session
 * signal into the narrowest row change it can find. The sync methods fetch the session's current
 * state, compare it with the copy, replace the copy and then tell the views. photos_ and rowById_
 * must change together, so rebuildIndex() follows each assignment to photos_. Usage and selection
 * are keyed by photo id rather than by row, so they stay valid when rows move.
 */
#include "ui/pool/PoolPhotoModel.h"

#include "document/PhotoUsage.h"
#include "session/DesignerSession.h"
#include "ui/common/PhotoImages.h"

#include <QMimeData>

#include <algorithm>
#include <cmath>
#include <optional>

namespace quillory {

namespace {

const QString kPhotoIdType = QStringLiteral("text/plain");

// The rows of `after` when it is `before` with some photos taken out (same order), else none.
std::optional<QList<int>> removedRows(const PhotoList& before, const PhotoList& after)
{
    if (after.size() >= before.size())
        return std::nullopt;
    QList<int> removed;
    // One walk over both lists, with `kept` counting the photos of `after` matched so far. For
    // before [A, B, C, D] and after [A, C], A and C match and rows 1 and 3 are returned.
    std::size_t kept = 0;
    for (std::size_t row = 0; row < before.size(); ++row) {
        if (kept < after.size() && after[kept] == before[row])
            ++kept;
        else
            removed.append(int(row));
    }
    // A photo of `after` left unmatched is new, replaced or out of order, so the change is more
    // than a deletion.
    if (kept != after.size())
        return std::nullopt;
    return removed;
}

bool startsWith(const PhotoList& list, const PhotoList& prefix)
{
    if (prefix.size() > list.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (list[i] != prefix[i])
            return false;
    return true;
}

} // namespace

PoolPhotoModel::PoolPhotoModel(DesignerSession& session, PhotoImages& images, QObject* parent)
    : QAbstractListModel(parent)
    , session_(session)
{
    // The photos are loaded first because syncUsage() and syncSelection() compare row by row over
    // photos_.
    photos_ = session_.photos();
    rebuildIndex();
    syncUsage();
    syncSelection();
    connect(&session_, &DesignerSession::photosChanged, this, &PoolPhotoModel::syncPhotos);
    connect(&session_, &DesignerSession::albumOpenChanged, this, &PoolPhotoModel::syncPhotos);
    connect(&session_, &DesignerSession::spreadsChanged, this, &PoolPhotoModel::syncUsage);
    connect(&session_, &DesignerSession::poolSelectionChanged, this, &PoolPhotoModel::syncSelection);
    connect(&images, &PhotoImages::imageReady, this, [this](const QString& photoId) {
        const int row = rowOf(photoId.toStdString());
        // data() returns nothing for this role; it only tells views that the card's picture
        // changed. A photo outside the pool gives row -1 and is ignored.
        if (row >= 0)
            Q_EMIT dataChanged(index(row), index(row), {Qt::DecorationRole});
    });
}

int PoolPhotoModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(photos_.size());
}

PhotoRef PoolPhotoModel::photoAt(int row) const
{
    return row >= 0 && row < int(photos_.size()) ? photos_[std::size_t(row)] : PhotoRef();
}

int PoolPhotoModel::rowOf(const std::string& photoId) const
{
    const auto found = rowById_.find(photoId);
    return found == rowById_.end() ? -1 : found->second;
}

bool PoolPhotoModel::isSelected(int row) const
{
    const PhotoRef photo = photoAt(row);
    return photo && selected_.contains(QString::fromStdString(photo->id));
}

int PoolPhotoModel::usageCount(int row) const
{
    const PhotoRef photo = photoAt(row);
    if (!photo)
        return 0;
    const auto found = usage_.find(photo->id);
    return found == usage_.end() ? 0 : found->second;
}

double PoolPhotoModel::aspectRatio(int row) const
{
    const PhotoRef photo = photoAt(row);
    const double ratio = photo ? photo->aspectRatio : 1.0;
    // Zero, negative, infinite and NaN ratios all become 1, so callers can divide by the result.
    return std::isfinite(ratio) && ratio > 0 ? ratio : 1.0;
}

QVariant PoolPhotoModel::data(const QModelIndex& index, int role) const
{
    const PhotoRef photo = photoAt(index.row());
    if (!index.isValid() || !photo)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return QString::fromStdString(photo->name);
    case PhotoIdRole:
        return QString::fromStdString(photo->id);
    case AspectRatioRole:
        return aspectRatio(index.row());
    case SelectedRole:
        return isSelected(index.row());
    case UsageCountRole:
        return usageCount(index.row());
    default:
        return {};
    }
}

Qt::ItemFlags PoolPhotoModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemNeverHasChildren;
}

QStringList PoolPhotoModel::mimeTypes() const
{
    return {kPhotoIdType};
}

QMimeData* PoolPhotoModel::mimeData(const QModelIndexList& indexes) const
{
    // A pool drag names one photo: the card the drag started on.
    for (const QModelIndex& index : indexes) {
        // An invalid index has row -1, for which photoAt() gives null, so it is passed over.
        if (const PhotoRef photo = photoAt(index.row())) {
            auto* data = new QMimeData;
            data->setData(kPhotoIdType, QByteArray::fromStdString(photo->id));
            return data;
        }
    }
    return nullptr;
}

void PoolPhotoModel::rebuildIndex()
{
    rowById_.clear();
    rowById_.reserve(photos_.size());
    for (std::size_t row = 0; row < photos_.size(); ++row)
        rowById_[photos_[row]->id] = int(row);
}

void PoolPhotoModel::countUsedInPool()
{
    usedInPool_ = 0;
    for (const PhotoRef& photo : photos_)
        if (usage_.contains(photo->id))
            ++usedInPool_;
}

void PoolPhotoModel::syncPhotos()
{
    const PhotoList now = session_.photos();
    const PhotoList before = photos_;
    // Going from 3 to 5 photos with the same first three inserts rows 3 to 4. An empty list is a
    // prefix of any other, so filling an empty pool also comes here.
    if (now.size() > before.size() && startsWith(now, before)) {
        // Imports append: only the new rows arrive.
        beginInsertRows({}, int(before.size()), int(now.size()) - 1);
        // The list may change only between the begin and end calls, and the index is rebuilt
        // before endInsertRows() lets views ask for the new rows.
        photos_ = now;
        rebuildIndex();
        endInsertRows();
    } else if (const auto removed = removedRows(before, now)) {
        // Deletions: each run of removed rows goes at once, from the end so rows stay valid.
        for (qsizetype i = removed->size() - 1; i >= 0;) {
            // For removed rows [1, 2, 5], row 5 goes first, then rows 1 to 2 as one run.
            qsizetype first = i;
            while (first > 0 && removed->at(first - 1) == removed->at(first) - 1)
                --first;
            beginRemoveRows({}, removed->at(first), removed->at(i));
            std::vector<PhotoRef> items(photos_.begin(), photos_.end());
            items.erase(items.begin() + removed->at(first), items.begin() + removed->at(i) + 1);
            // The shortened list is stored on each pass, so rowCount() agrees with what views have
            // been told before the next run begins.
            photos_ = PhotoList(std::move(items));
            rebuildIndex();
            endRemoveRows();
            i = first - 1;
        }
    } else if (now.size() == before.size() && startsWith(now, before)) {
        return;
    } else if (now.size() == before.size()) {
        // Same length, some photos replaced (reloaded or relinked): only those rows change.
        QList<int> changed;
        for (std::size_t row = 0; row < now.size(); ++row)
            if (now[row] != before[row])
                changed.append(int(row));
        photos_ = now;
        rebuildIndex();
        // An empty role list means that any role may have changed, as a replaced photo can differ
        // in name and aspect ratio.
        announceRows(changed, {});
    } else {
        // Additions mixed with removals, or with replacements at a different length, fit none of
        // the row changes above, so views start over.
        beginResetModel();
        photos_ = now;
        rebuildIndex();
        endResetModel();
    }
    // usage_ also holds placed photos that are not in the pool, so a recount is enough here and
    // the spreads need not be read again.
    countUsedInPool();
    // Selection and usage may name photos that just arrived or left.
    syncSelection();
}

void PoolPhotoModel::syncUsage()
{
    PhotoUsage usage = photoUsage(session_.spreads());
    QList<int> changed;
    for (std::size_t row = 0; row < photos_.size(); ++row) {
        const std::string& id = photos_[row]->id;
        const auto before = usage_.find(id);
        const auto after = usage.counts.find(id);
        const int was = before == usage_.end() ? 0 : before->second;
        const int is = after == usage.counts.end() ? 0 : after->second;
        if (was != is)
            changed.append(int(row));
    }
    // Both the counts and the pool total are current before the rows are announced, so a view that
    // reads back at once gets the new values.
    usage_ = std::move(usage.counts);
    countUsedInPool();
    announceRows(changed, {UsageCountRole});
}

void PoolPhotoModel::syncSelection()
{
    // Used as a set: the value is always true, and a photo listed twice counts once in
    // selectedCount().
    QHash<QString, bool> now;
    for (const PhotoRef& photo : session_.poolSelection())
        if (photo)
            now.insert(QString::fromStdString(photo->id), true);
    if (now == selected_)
        return;
    QList<int> changed;
    for (std::size_t row = 0; row < photos_.size(); ++row) {
        const QString id = QString::fromStdString(photos_[row]->id);
        if (now.contains(id) != selected_.contains(id))
            changed.append(int(row));
    }
    selected_ = std::move(now);
    announceRows(changed, {SelectedRole});
}

void PoolPhotoModel::announceRows(const QList<int>& rows, const QList<int>& roles)
{
    // Runs of neighbouring rows are told together.
    for (qsizetype i = 0; i < rows.size();) {
        // Rows [2, 3, 4, 7] give two signals, 2 to 4 and 7. The rows must be in ascending order,
        // which callers get by scanning from row 0 up.
        qsizetype last = i;
        while (last + 1 < rows.size() && rows.at(last + 1) == rows.at(last) + 1)
            ++last;
        Q_EMIT dataChanged(index(rows.at(i)), index(rows.at(last)), roles);
        i = last + 1;
    }
}

} // namespace quillory
