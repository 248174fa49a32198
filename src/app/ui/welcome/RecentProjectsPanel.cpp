/*
 * Connects the session's recent projects to a searchable card grid, with an invitation page when
 * there are none. Project data comes in through showProjects, which runs once at construction and
 * again whenever the session reports a change. Grid requests go back to the session by project
 * key, and the list is not edited here. A timer moves the model's clock so that the displayed ages
 * keep up.
 */
#include "ui/welcome/RecentProjectsPanel.h"

#include "ui/Icons.h"
#include "ui/Theme.h"
#include "ui/welcome/RecentProjectGrid.h"
#include "ui/welcome/RecentProjectModel.h"
#include "session/DesignerSession.h"

#include <QAction>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

namespace quillory {

namespace {
// Relative times are refreshed this often while the screen is up.
constexpr int kClockTickMs = 30'000;
} // namespace

RecentProjectsPanel::RecentProjectsPanel(DesignerSession& session, QWidget* parent)
    : QWidget(parent)
    , session_(session)
    , model_(new RecentProjectModel(this))
    , clock_(new QTimer(this))
{
    setObjectName(QStringLiteral("recentProjectsPanel"));
    setAccessibleName(QStringLiteral("Recent Projects"));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);

    toolbar_ = new QWidget(this);
    toolbar_->setObjectName(QStringLiteral("recentToolbar"));
    auto* bar = new QHBoxLayout(toolbar_);
    bar->setContentsMargins(8, 0, 8, 0);
    bar->setSpacing(12);
    search_ = new QLineEdit(toolbar_);
    search_->setObjectName(QStringLiteral("projectSearch"));
    search_->setAccessibleName(QStringLiteral("Search projects"));
    search_->setPlaceholderText(QStringLiteral("Search projects…"));
    search_->setClearButtonEnabled(true);
    search_->setMinimumWidth(280);
    search_->setMaximumWidth(360);
    // Gets its picture in setTheme, as does the empty page's icon, because both colours depend on
    // the theme.
    searchIcon_ = new QAction(search_);
    search_->addAction(searchIcon_, QLineEdit::LeadingPosition);
    count_ = new QLabel(toolbar_);
    count_->setObjectName(QStringLiteral("projectCount"));
    count_->setProperty("welcomeRole", QStringLiteral("hint"));
    bar->addWidget(search_);
    bar->addStretch(1);
    bar->addWidget(count_);
    column->addWidget(toolbar_);

    auto* stackHost = new QWidget(this);
    pages_ = new QStackedLayout(stackHost);
    grid_ = new RecentProjectGrid(stackHost);
    grid_->setObjectName(QStringLiteral("projectGrid"));
    grid_->setAccessibleName(QStringLiteral("Recent projects"));
    // The grid needs its model before any layout or hover code runs, since that code asks model()
    // for rows without a null check.
    grid_->setModel(model_);
    pages_->addWidget(grid_);

    emptyState_ = new QWidget(stackHost);
    emptyState_->setObjectName(QStringLiteral("emptyState"));
    auto* empty = new QVBoxLayout(emptyState_);
    empty->setContentsMargins(0, 40, 0, 40);
    empty->setSpacing(8);
    empty->addStretch(1);
    emptyIcon_ = new QLabel(emptyState_);
    emptyIcon_->setObjectName(QStringLiteral("emptyIcon"));
    emptyIcon_->setAlignment(Qt::AlignCenter);
    emptyIcon_->setFixedSize(72, 72);
    auto* heading = new QLabel(QStringLiteral("No projects yet"), emptyState_);
    heading->setObjectName(QStringLiteral("emptyHeading"));
    heading->setAlignment(Qt::AlignCenter);
    auto* text = new QLabel(QStringLiteral("Create your first album to see it here."), emptyState_);
    text->setObjectName(QStringLiteral("emptyText"));
    text->setAlignment(Qt::AlignCenter);
    auto* newProject = new QPushButton(QStringLiteral("New Project"), emptyState_);
    newProject->setObjectName(QStringLiteral("emptyNewProjectButton"));
    newProject->setAccessibleName(QStringLiteral("New Project"));
    newProject->setProperty("variant", QStringLiteral("primary"));
    newProject->setCursor(Qt::PointingHandCursor);
    empty->addWidget(emptyIcon_, 0, Qt::AlignHCenter);
    empty->addSpacing(8);
    empty->addWidget(heading);
    empty->addWidget(text);
    empty->addSpacing(12);
    empty->addWidget(newProject, 0, Qt::AlignHCenter);
    // With a stretch of 1 above and 2 below, a third of the spare height lies above the block, so
    // it sits higher than the middle.
    empty->addStretch(2);
    pages_->addWidget(emptyState_);
    column->addWidget(stackHost, 1);

    connect(newProject, &QPushButton::clicked, this, &RecentProjectsPanel::newProjectRequested);
    // textChanged also fires for changes made in code, so clearing the field in reset() takes this
    // same path and brings all projects back.
    connect(search_, &QLineEdit::textChanged, this, [this](const QString& text) {
        model_->setSearch(text);
        updateCount();
    });
    // The row counts filtered cards, so it has to go through the model to find the project; used
    // as a position in the session's own list it could open another one during a search.
    connect(grid_, &RecentProjectGrid::openRequested, this,
            [this](int row) { session_.project().openRecent(model_->project(row).key); });
    connect(grid_, &RecentProjectGrid::removeRequested, this, [this](int row) {
        const RecentProject& project = model_->project(row);
        session_.project().deleteRecent(project.key, project.name);
    });
    connect(&session_.project(), &ProjectLife::recentProjectsChanged, this, &RecentProjectsPanel::showProjects);
    // Only the model's clock moves here; the project list is not read again, so scroll position
    // and current card are kept.
    connect(clock_, &QTimer::timeout, this, [this] { model_->setNow(QDateTime::currentMSecsSinceEpoch()); });
    clock_->start(kClockTickMs);

    // Both calls come last because they use the icons, grid, toolbar, pages and count label
    // created above. They also give the panel its first content without waiting for a signal.
    setTheme(session_.theme());
    showProjects();
}

void RecentProjectsPanel::setTheme(ThemeName theme)
{
    searchIcon_->setIcon(icons::icon(QStringLiteral("search"), theme::color(theme, PaletteRole::TextMuted), 16));
    emptyIcon_->setPixmap(icons::pixmap(QStringLiteral("images"), theme::color(theme, PaletteRole::Accent), 36));
    grid_->setTheme(theme);
}

void RecentProjectsPanel::reset()
{
    // Emits textChanged only if there was text to clear; with an empty field the filter is already
    // open.
    search_->clear();
}

void RecentProjectsPanel::showProjects()
{
    // The clock is set before the list so that the new cards' ages are measured from now, not from
    // the last timer tick, which may be up to 30 seconds old.
    model_->setNow(QDateTime::currentMSecsSinceEpoch());
    model_->setProjects(session_.project().recentProjects());
    // Uses the total, not the filtered rows. A search without matches therefore leaves the toolbar
    // and an empty grid in view, and the user can still change the text.
    const bool empty = model_->totalCount() == 0;
    toolbar_->setVisible(!empty);
    pages_->setCurrentWidget(empty ? emptyState_ : static_cast<QWidget*>(grid_));
    // Needed here as well as on search changes, since a new list can alter the count while the
    // text stays the same.
    updateCount();
}

void RecentProjectsPanel::updateCount()
{
    // Counts the cards that pass the search: with 12 projects of which one matches, the label
    // reads "1 album".
    const QString text = albumCountText(model_->rowCount());
    count_->setText(text);
    count_->setAccessibleName(text);
}

} // namespace quillory
