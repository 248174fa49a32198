#pragma once
// The recent projects that pass the search, in list order, as a list model for the card grid.

#include "session/ProjectStoreApi.h"

#include <QAbstractListModel>

namespace quillory {

class RecentProjectModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role {
        KeyRole = Qt::UserRole + 1,
        NameRole,
        StatusRole, // relative save time, then "· " and the size when there is one
        ThumbRole,  // the representative thumbnail (QImage), null when there is none
        SavedAtRole,
    };

    explicit RecentProjectModel(QObject* parent = nullptr);

    void setProjects(const QList<RecentProject>& projects);
    // Keeps the projects whose lower-cased name contains the trimmed, lower-cased text.
    void setSearch(const QString& text);
    // The clock the relative times are measured against (milliseconds since 1970).
    void setNow(qint64 now);

    int totalCount() const { return int(projects_.size()); }
    const RecentProject& project(int row) const { return projects_[shown_[row]]; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    void refilter();

    QList<RecentProject> projects_;
    QList<int> shown_;
    QString search_;
    qint64 now_ = 0;
};

// "1 album", "3 albums".
QString albumCountText(int count);
// Passes an empty search, else when the lower-cased name contains the trimmed, lower-cased text.
bool nameMatchesSearch(const QString& name, const QString& search);

} // namespace quillory
