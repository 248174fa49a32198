#pragma once
// The "Recent Projects" tab: a search field with the count of matching albums above the card
// grid, or, when the store holds no album, the empty state with its "New Project" button.
// Cards open their album; their remove button asks before the album is deleted.

#include "session/ThemeName.h"

#include <QWidget>

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedLayout;
class QTimer;

namespace quillory {

class DesignerSession;
class RecentProjectGrid;
class RecentProjectModel;

class RecentProjectsPanel : public QWidget {
    Q_OBJECT
public:
    explicit RecentProjectsPanel(DesignerSession& session, QWidget* parent = nullptr);

    void setTheme(ThemeName theme);
    // Back to an empty search.
    void reset();
    RecentProjectModel* model() const { return model_; }
    RecentProjectGrid* grid() const { return grid_; }

Q_SIGNALS:
    // The empty state's "New Project" button.
    void newProjectRequested();

private:
    void showProjects();
    void updateCount();

    DesignerSession& session_;
    RecentProjectModel* model_;
    QWidget* toolbar_;
    QLineEdit* search_;
    QAction* searchIcon_;
    QLabel* count_;
    RecentProjectGrid* grid_;
    QWidget* emptyState_;
    QLabel* emptyIcon_;
    QStackedLayout* pages_;
    QTimer* clock_;
};

} // namespace quillory
