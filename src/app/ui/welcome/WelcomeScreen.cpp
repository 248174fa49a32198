/*
 * Lays out the welcome page and decides which of its two tabs shows. The constructor builds the
 * widgets, connects them to the session and ends with applyTheme and reset, so the first display
 * takes the same path as the return after an album closes. Tab changes go through showTab. The
 * flag tabFollowsListing_ tells whether a newly arrived list of recent projects may still choose
 * the tab: reset sets it, and the first listing or a click on a tab or a "New Project" button
 * clears it.
 */
#include "ui/welcome/WelcomeScreen.h"

#include "ui/Icons.h"
#include "ui/ScreenServices.h"
#include "ui/Theme.h"
#include "ui/welcome/BrandHeader.h"
#include "ui/welcome/NewAlbumForm.h"
#include "ui/welcome/RecentProjectsPanel.h"
#include "session/DesignerSession.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace quillory {

namespace {
constexpr int kContentMaxWidthPx = 1040;
constexpr int kFormMaxWidthPx = 560;

// The text doubles as the accessible name, so a button made without text has to be given its name
// afterwards.
QPushButton* button(const QString& text, const QString& objectName, const QString& role, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(objectName);
    b->setAccessibleName(text);
    b->setProperty("welcomeRole", role);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

// A row holding `content` centred, at most `maxWidth` wide.
QHBoxLayout* centred(QWidget* content, int maxWidth)
{
    content->setMaximumWidth(maxWidth);
    auto* row = new QHBoxLayout();
    row->setContentsMargins(0, 0, 0, 0);
    // The content's stretch of 1 against 0 gives it the width first; only what lies beyond its
    // maximum goes to the two spacers, in equal parts. A row of 1352 px around a content of at
    // most 1040 px leaves 156 px on each side.
    row->addStretch(0);
    row->addWidget(content, 1);
    row->addStretch(0);
    return row;
}
} // namespace

WelcomeScreen::WelcomeScreen(ScreenServices& services, QWidget* parent)
    : QWidget(parent)
    , session_(services.session)
{
    setObjectName(QStringLiteral("welcomeScreen"));
    setAccessibleName(QStringLiteral("Welcome"));
    // A QWidget subclass does not paint a style sheet's background by itself; this attribute makes
    // it do so.
    setAttribute(Qt::WA_StyledBackground);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(24, 16, 24, 16);
    root->setSpacing(0);

    // Utility buttons at the upper right.
    auto* utilities = new QHBoxLayout();
    utilities->setSpacing(8);
    utilities->addStretch(1);
    // Made without text because the label depends on the theme; applyTheme fills it in and leaves
    // the accessible name set below as it is.
    themeButton_ = button(QString(), QStringLiteral("themeToggleButton"), QStringLiteral("utility"), this);
    themeButton_->setToolTip(QStringLiteral("Toggle Light/Dark Mode"));
    themeButton_->setAccessibleName(QStringLiteral("Toggle Light/Dark Mode"));
    openFileButton_ = button(QStringLiteral("Open File"), QStringLiteral("openFileButton"), QStringLiteral("utility"), this);
    openFileButton_->setToolTip(QStringLiteral("Open a .album file"));
    utilities->addWidget(themeButton_);
    utilities->addWidget(openFileButton_);
    root->addLayout(utilities);

    root->addSpacing(8);
    brand_ = new BrandHeader(QStringLiteral(":/brand-%1.svg"), this);
    root->addWidget(brand_, 0, Qt::AlignHCenter);
    root->addSpacing(28);

    // Tabs, divider and the tab's content, in a centred column.
    auto* body = new QWidget(this);
    body->setObjectName(QStringLiteral("welcomeBody"));
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* tabs = new QHBoxLayout();
    tabs->setContentsMargins(8, 0, 8, 0);
    tabs->setSpacing(4);
    recentTab_ = button(QStringLiteral("Recent Projects"), QStringLiteral("recentTab"), QStringLiteral("tab"), body);
    newAlbumTab_ = button(QStringLiteral("New Album"), QStringLiteral("newAlbumTab"), QStringLiteral("tab"), body);
    // A click on a checkable button flips its check mark before clicked is emitted, so clicking
    // the current tab would unmark it; showTab sets both marks again from the chosen tab.
    for (QPushButton* tab : {recentTab_, newAlbumTab_})
        tab->setCheckable(true);
    newProjectButton_ =
        button(QStringLiteral("New Project"), QStringLiteral("newProjectButton"), QStringLiteral("newProject"), body);
    newProjectButton_->setProperty("variant", QStringLiteral("primary"));
    tabs->addWidget(recentTab_, 0, Qt::AlignBottom);
    tabs->addWidget(newAlbumTab_, 0, Qt::AlignBottom);
    tabs->addStretch(1);
    tabs->addWidget(newProjectButton_, 0, Qt::AlignVCenter);
    column->addLayout(tabs);
    auto* divider = new QFrame(body);
    divider->setObjectName(QStringLiteral("welcomeDivider"));
    divider->setFrameShape(QFrame::NoFrame);
    divider->setFixedHeight(1);
    column->addWidget(divider);
    column->addSpacing(20);

    pages_ = new QStackedWidget(body);
    pages_->setObjectName(QStringLiteral("welcomePages"));
    // showTab selects pages by index, so the recent projects must be added first (0) and the form
    // second (1).
    recent_ = new RecentProjectsPanel(session_, pages_);
    pages_->addWidget(recent_);

    auto* formScroll = new QScrollArea(pages_);
    formScroll->setObjectName(QStringLiteral("newAlbumScroll"));
    formScroll->setWidgetResizable(true);
    formScroll->setFrameShape(QFrame::NoFrame);
    formScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* formHolder = new QWidget(formScroll);
    formHolder->setObjectName(QStringLiteral("newAlbumHolder"));
    auto* holderLayout = new QVBoxLayout(formHolder);
    holderLayout->setContentsMargins(8, 4, 8, 24);
    form_ = new NewAlbumForm(session_, services.preferences, formHolder);
    holderLayout->addLayout(centred(form_, kFormMaxWidthPx));
    // Takes the spare height below the form, which keeps the form at the top of a tall window.
    holderLayout->addStretch(1);
    formScroll->setWidget(formHolder);
    pages_->addWidget(formScroll);
    column->addWidget(pages_, 1);
    root->addLayout(centred(body, kContentMaxWidthPx), 1);

    connect(themeButton_, &QPushButton::clicked, &session_, &DesignerSession::toggleTheme);
    connect(openFileButton_, &QPushButton::clicked, this, [this] { session_.project().openFile(); });
    // A choice made by the user ends the following, so that a listing arriving later does not
    // switch the tab away.
    const auto pickTab = [this](Tab tab) {
        tabFollowsListing_ = false;
        showTab(tab);
    };
    connect(recentTab_, &QPushButton::clicked, this, [pickTab] { pickTab(Tab::Recent); });
    connect(newAlbumTab_, &QPushButton::clicked, this, [pickTab] { pickTab(Tab::NewAlbum); });
    connect(newProjectButton_, &QPushButton::clicked, this, [pickTab] { pickTab(Tab::NewAlbum); });
    connect(recent_, &RecentProjectsPanel::newProjectRequested, this, [pickTab] { pickTab(Tab::NewAlbum); });
    connect(&session_, &DesignerSession::themeChanged, this, &WelcomeScreen::applyTheme);
    connect(&session_.project(), &ProjectLife::recentProjectsChanged, this, &WelcomeScreen::recentListArrived);
    // The signal also comes when an album opens; only closing starts the screen over.
    connect(&session_, &DesignerSession::albumOpenChanged, this, [this] {
        if (!session_.hasAlbum())
            reset();
    });

    // Both calls reach into the brand, the panel and the form, so they come after all of these are
    // built.
    applyTheme();
    reset();
}

// Chooses from the list the session holds now, and lets the next recentProjectsChanged choose once
// more in case that list was not up to date.
void WelcomeScreen::reset()
{
    tabFollowsListing_ = true;
    brand_->reset();
    recent_->reset();
    form_->reset();
    showTab(session_.project().recentProjects().isEmpty() ? Tab::NewAlbum : Tab::Recent);
}

// Acts once after each reset. Later changes, even one that empties the list, leave the user on the
// present tab.
void WelcomeScreen::recentListArrived()
{
    if (!tabFollowsListing_)
        return;
    tabFollowsListing_ = false;
    showTab(session_.project().recentProjects().isEmpty() ? Tab::NewAlbum : Tab::Recent);
}

// Leaves tabFollowsListing_ alone, so a tab set by a direct call can still be replaced by the
// first listing; pickTab is the way that makes a choice final.
void WelcomeScreen::showTab(Tab tab)
{
    tab_ = tab;
    recentTab_->setChecked(tab == Tab::Recent);
    newAlbumTab_->setChecked(tab == Tab::NewAlbum);
    pages_->setCurrentIndex(tab == Tab::Recent ? 0 : 1);
    if (tab == Tab::NewAlbum)
        form_->focusName();
}

void WelcomeScreen::applyTheme()
{
    const ThemeName theme = session_.theme();
    const QColor iconColor = theme::color(theme, PaletteRole::TextSecondary);
    const bool dark = theme == ThemeName::Dark;
    // Icon and label name the theme a click leads to, not the present one: in the dark theme the
    // button shows the sun and "Light".
    themeButton_->setIcon(icons::icon(dark ? QStringLiteral("sun") : QStringLiteral("moon"), iconColor, 16));
    themeButton_->setText(dark ? QStringLiteral("Light") : QStringLiteral("Dark"));
    openFileButton_->setIcon(icons::icon(QStringLiteral("folder-open"), iconColor, 16));
    // Near-white like the primary button's text, in both themes.
    newProjectButton_->setIcon(icons::icon(QStringLiteral("plus"), theme::color(ThemeName::Dark, PaletteRole::TextPrimary), 16));
    brand_->setTheme(theme);
    recent_->setTheme(theme);
    form_->setTheme(theme);
}

} // namespace quillory
