/*
 * Keeps the full project list and a second list of the positions that pass the search; rows refer
 * to the second. Changing the projects or the search rebuilds it inside a model reset, while
 * moving the clock only announces new status texts. The texts themselves are put together on
 * request in data().
 */
#include "ui/welcome/RecentProjectModel.h"

#include "ui/welcome/RelativeSaveTime.h"
#include "document/AlbumSize.h"

#include <QDateTime>

namespace quillory {

QString albumCountText(int count)
{
    return QString::number(count) + (count == 1 ? QStringLiteral(" album") : QStringLiteral(" albums"));
}

bool nameMatchesSearch(const QString& name, const QString& search)
{
    const QString needle = search.trimmed().toLower();
    return needle.isEmpty() || name.toLower().contains(needle);
}

RecentProjectModel::RecentProjectModel(QObject* parent)
    : QAbstractListModel(parent)
    , now_(QDateTime::currentMSecsSinceEpoch())
{
}

void RecentProjectModel::setProjects(const QList<RecentProject>& projects)
{
    beginResetModel();
    projects_ = projects;
    // Must stay between the begin and end calls, because it changes the row count and views have
    // to drop their old indexes first.
    refilter();
    endResetModel();
}

void RecentProjectModel::setSearch(const QString& text)
{
    if (text == search_)
        return;
    beginResetModel();
    search_ = text;
    refilter();
    endResetModel();
}

void RecentProjectModel::setNow(qint64 now)
{
    now_ = now;
    // With nothing shown, the last row would be -1, so no change is announced.
    if (!shown_.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(shown_.size()) - 1), {StatusRole});
}

void RecentProjectModel::refilter()
{
    shown_.clear();
    for (int i = 0; i < projects_.size(); ++i)
        if (nameMatchesSearch(projects_[i].name, search_))
            shown_ << i;
}

int RecentProjectModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(shown_.size());
}

QVariant RecentProjectModel::data(const QModelIndex& index, int role) const
{
    // project() does no range check of its own, so stale rows must be stopped here.
    if (!index.isValid() || index.row() >= shown_.size())
        return {};
    const RecentProject& p = project(index.row());
    switch (role) {
    case KeyRole:
        return p.key;
    case Qt::DisplayRole:
    case NameRole:
        return p.name;
    case Qt::ToolTipRole:
    case Qt::AccessibleTextRole:
        return QStringLiteral("Open ") + p.name;
    case StatusRole: {
        QString status = relativeSaveTime(p.savedAt, now_);
        if (p.size)
            status += QStringLiteral(" · ")
                      + QString::fromStdString(
                          formatAlbumSize(p.size->toStdString(), p.unit.isEmpty() ? "in" : p.unit.toStdString(), false));
        return status;
    }
    case Qt::AccessibleDescriptionRole:
        return data(index, StatusRole);
    case ThumbRole:
        return p.thumb;
    case SavedAtRole:
        return p.savedAt;
    default:
        return {};
    }
}

} // namespace quillory
