/*
 * Builds a bar of labels and buttons and keeps it in step with the session and the view state.
 * Clicks go to the session, its project or the view state, or leave as signals; no click handler
 * changes the labels or icons itself. Change signals then come back to the refresh methods, which
 * read the current state afresh. The file menu is tied both ways: its hiding is reported to the
 * view state, and a view state that turns closed hides it.
 */
#include "ui/designer/DesignerHeader.h"

#include "ui/Icons.h"
#include "ui/DesignerViewState.h"
#include "ui/ScreenServices.h"
#include "ui/Theme.h"
#include "document/AlbumSize.h"
#include "session/DesignerSession.h"

#include <QAction>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>

#include <functional>

namespace quillory {

namespace {
constexpr int kHeightPx = 56;
constexpr int kIconPx = 18;
constexpr int kBrandPx = 26;
} // namespace

// Edits the locale's own short time pattern instead of building one, which keeps its order,
// separator and AM/PM mark. The date is dropped. With the pattern "h:mm AP", 9:05 in the morning
// reads "Saved 09:05 AM".
QString DesignerHeader::savedText(const QDateTime& time, const QLocale& locale)
{
    QString format = locale.timeFormat(QLocale::ShortFormat);
    // Hours and minutes only, both with two digits.
    format.remove(QRegularExpression(QStringLiteral("[:.]ss?")));
    // The lookarounds match only a letter standing alone, so "h:mm" becomes "hh:mm" while "HH:mm"
    // stays as it is.
    format.replace(QRegularExpression(QStringLiteral("(?<![hH])([hH])(?![hH])")), QStringLiteral("\\1\\1"));
    format.replace(QRegularExpression(QStringLiteral("(?<!m)m(?!m)")), QStringLiteral("mm"));
    return QStringLiteral("Saved ") + locale.toString(time.time(), format);
}

DesignerHeader::DesignerHeader(ScreenServices& services, QWidget* parent)
    : QFrame(parent)
    , services_(services)
    , fileMenu_(new QMenu(this))
{
    setObjectName(QStringLiteral("designerHeader"));
    setAccessibleName(QStringLiteral("Header"));
    setFixedHeight(kHeightPx);

    // Installed before the buttons are made, because addButton() appends to layout().
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 8, 16, 8);
    row->setSpacing(8);

    brandMark_ = new QLabel(this);
    brandMark_->setObjectName(QStringLiteral("brandMark"));
    brandName_ = new QLabel(QStringLiteral("Quillory"), this);
    brandName_->setObjectName(QStringLiteral("brandName"));
    auto* badge = new QLabel(QStringLiteral("Atelier"), this);
    badge->setObjectName(QStringLiteral("editionBadge"));
    row->addWidget(brandMark_);
    row->addWidget(brandName_);
    row->addWidget(badge);
    row->addSpacing(8);

    auto* divider = new QFrame(this);
    divider->setObjectName(QStringLiteral("headerDivider"));
    divider->setFixedSize(1, 24);
    row->addWidget(divider);
    row->addSpacing(8);

    albumName_ = new QLabel(this);
    albumName_->setObjectName(QStringLiteral("albumName"));
    bullet_ = new QLabel(QStringLiteral("•"), this);
    bullet_->setObjectName(QStringLiteral("albumBullet"));
    bullet_->setProperty("role", QStringLiteral("muted"));
    albumSize_ = new QLabel(this);
    albumSize_->setObjectName(QStringLiteral("albumSize"));
    savedNote_ = new QLabel(this);
    savedNote_->setObjectName(QStringLiteral("savedNote"));
    savedNote_->setProperty("role", QStringLiteral("muted"));
    row->addWidget(albumName_);
    row->addWidget(bullet_);
    row->addWidget(albumSize_);
    row->addWidget(savedNote_);
    // Takes the spare width and so pushes the buttons added after it to the right edge.
    row->addStretch(1);

    // Each call appends to the row, so the order here is the order on screen. The icons, and the
    // theme button's text, come later from refreshTheme().
    theme_ = addButton(QStringLiteral("themeToggle"), {}, QStringLiteral("Toggle Light/Dark Mode"));
    undo_ = addButton(QStringLiteral("undoButton"), {}, QStringLiteral("Undo (Ctrl+Z)"));
    redo_ = addButton(QStringLiteral("redoButton"), {}, QStringLiteral("Redo (Ctrl+Shift+Z)"));
    save_ = addButton(QStringLiteral("saveButton"), QStringLiteral("Save"), QStringLiteral("Save project (Ctrl+S)"));
    file_ = addButton(QStringLiteral("fileButton"), QStringLiteral("File"), QStringLiteral("Project file options"));
    export_ = addButton(QStringLiteral("exportButton"), QStringLiteral("Export"), QStringLiteral("Export options"));
    export_->setProperty("variant", QStringLiteral("primary"));
    home_ = addButton(QStringLiteral("homeButton"), QStringLiteral("Home"), QStringLiteral("Go to Home / Project Manager"));
    tips_ = addButton(QStringLiteral("tipsButton"), {}, QStringLiteral("Tips & keyboard shortcuts"));
    for (QPushButton* iconOnly : {undo_, redo_, tips_})
        iconOnly->setProperty("variant", QStringLiteral("icon"));
    // Undo and redo sit together, apart from the theme toggle and the file buttons.
    row->insertSpacing(row->indexOf(undo_), 4);
    // Inserting at a button's index puts the gap in front of it. The index is looked up for each
    // call, since a gap inserted earlier shifts what follows.
    row->insertSpacing(row->indexOf(save_), 4);
    row->insertSpacing(row->indexOf(home_), 4);

    fileMenu_->setObjectName(QStringLiteral("fileMenu"));
    fileMenu_->setAccessibleName(QStringLiteral("Project file options"));
    DesignerSession& session = services_.session;
    DesignerViewState& view = services_.view;
    struct Entry {
        const char* objectName;
        const char* text;
        std::function<void()> run;
    };
    // The captured references are bound to the session and view objects, which must outlive the
    // menu. The array itself is needed only while the loop runs, as connect() keeps its own copy
    // of run.
    const Entry entries[] = {
        {"fileSaveLight", "Save project (light)…", [&session] { session.project().saveToFile(true); }},
        {"fileSaveWithPhotos", "Save with photos (portable)…", [&session] { session.project().saveToFile(false); }},
        {"fileOpen", "Open project file…", [&session] { session.project().openFile(); }},
        {"fileCheckAlbum", "Check album…", [this] { Q_EMIT checkRequested(); }},
        {"fileNewProject", "New project",
         [&session, &view] {
             // The menu is reported closed before the project is left.
             view.setFileMenuOpen(false);
             session.project().goHome();
         }},
    };
    for (const Entry& entry : entries) {
        // The texts are read as UTF-8 because the ellipsis in them lies outside Latin-1.
        QAction* action = fileMenu_->addAction(QString::fromUtf8(entry.text));
        action->setObjectName(QString::fromLatin1(entry.objectName));
        connect(action, &QAction::triggered, this, entry.run);
        // Separators after these two leave three groups: saving and opening, the check, and the
        // new project.
        if (QLatin1String(entry.objectName) == QLatin1String("fileOpen")
            || QLatin1String(entry.objectName) == QLatin1String("fileCheckAlbum"))
            fileMenu_->addSeparator();
    }

    connect(theme_, &QPushButton::clicked, &session, &DesignerSession::toggleTheme);
    connect(undo_, &QPushButton::clicked, &session, &DesignerSession::undo);
    connect(redo_, &QPushButton::clicked, &session, &DesignerSession::redo);
    connect(save_, &QPushButton::clicked, &session, [&session] { session.project().saveToStore(); });
    connect(file_, &QPushButton::clicked, this, &DesignerHeader::showFileMenu);
    connect(export_, &QPushButton::clicked, this, &DesignerHeader::exportRequested);
    connect(home_, &QPushButton::clicked, &session.project(), &ProjectLife::goHome);
    connect(tips_, &QPushButton::clicked, &view, [&view] { view.setTipsOpen(true); });
    // The menu closes by a choice or a press beside it; the view state hears of both.
    connect(fileMenu_, &QMenu::aboutToHide, &view, [&view] { view.setFileMenuOpen(false); });

    connect(&session, &DesignerSession::settingsChanged, this, &DesignerHeader::refreshAlbum);
    connect(&session.project(), &ProjectLife::lastSavedChanged, this, &DesignerHeader::refreshAlbum);
    connect(&session, &DesignerSession::historyChanged, this, &DesignerHeader::refreshHistory);
    connect(&session, &DesignerSession::themeChanged, this, [this] {
        brandImageFailed_ = false; // the brand picture of the other theme is tried again
        refreshTheme();
    });
    // Only closing is handled here: a view state set to open does not pop the menu up,
    // showFileMenu() does that. The visibility test skips a menu that is already hidden.
    connect(&view, &DesignerViewState::fileMenuOpenChanged, this, [this] {
        if (!services_.view.isFileMenuOpen() && fileMenu_->isVisible())
            fileMenu_->hide();
    });
    // The signals report changes only, so the first state is read here, once the widgets that the
    // refreshes touch exist.
    refreshAlbum();
    refreshHistory();
    refreshTheme();
}

// Makes a header button and appends it to the row. A button without text takes its tooltip as
// accessible name, so undo_ is announced as "Undo (Ctrl+Z)".
QPushButton* DesignerHeader::addButton(const QString& objectName, const QString& text, const QString& title)
{
    auto* button = new QPushButton(text, this);
    button->setObjectName(objectName);
    button->setToolTip(title);
    button->setAccessibleName(text.isEmpty() ? title : text);
    button->setAccessibleDescription(title);
    button->setProperty("header", true);
    button->setIconSize(QSize(kIconPx, kIconPx));
    button->setCursor(Qt::PointingHandCursor);
    layout()->addWidget(button);
    return button;
}

// The view state turns open before the menu appears, and the menu's aboutToHide turns it back.
// popup() returns at once; a choice arrives later through the action's triggered signal. The
// menu's corner is placed 4 pixels below the button, at its left edge.
void DesignerHeader::showFileMenu()
{
    services_.view.setFileMenuOpen(true);
    fileMenu_->popup(file_->mapToGlobal(QPoint(0, file_->height() + 4)));
}

void DesignerHeader::refreshAlbum()
{
    const DesignerSession& session = services_.session;
    const auto& settings = session.settings();
    const QString name = settings ? QString::fromStdString(settings->name) : QString();
    albumName_->setText(name);
    albumName_->setVisible(!name.isEmpty());
    QString size;
    // The size can be unset while settings exist, so both are checked before the size is read.
    if (settings && settings->size)
        size = QString::fromStdString(formatAlbumSize(*settings->size, settings->unitOr(), false));
    albumSize_->setText(size);
    albumSize_->setVisible(!size.isEmpty());
    // The bullet separates name and size, so it shows only when both do.
    bullet_->setVisible(!name.isEmpty() && !size.isEmpty());
    // An empty value hides the note; otherwise it holds milliseconds since the epoch, which are
    // shown in local time.
    const auto saved = session.project().lastSaved();
    savedNote_->setText(saved ? QStringLiteral("· ") + savedText(QDateTime::fromMSecsSinceEpoch(*saved), QLocale()) : QString());
    savedNote_->setVisible(saved.has_value());
}

void DesignerHeader::refreshHistory()
{
    const History& history = services_.session.history();
    undo_->setEnabled(history.canUndo());
    redo_->setEnabled(history.canRedo());
}

void DesignerHeader::refreshTheme()
{
    const ThemeName name = services_.session.theme();
    const QColor text = theme::color(name, PaletteRole::TextSecondary);
    const bool dark = name == ThemeName::Dark;
    // The button names the theme a click leads to: while dark is active it offers "Light" with a
    // sun.
    theme_->setText(dark ? QStringLiteral("Light") : QStringLiteral("Dark"));
    theme_->setIcon(icons::icon(dark ? QStringLiteral("sun") : QStringLiteral("moon"), text, kIconPx));

    // Disabled buttons draw their icon in the muted colour.
    auto twoState = [&](const QString& icon) {
        // One icon holds both pixmaps, so setEnabled() in refreshHistory() is enough to change the
        // colour.
        QIcon result;
        result.addPixmap(icons::pixmap(icon, text, kIconPx), QIcon::Normal);
        result.addPixmap(icons::pixmap(icon, theme::color(name, PaletteRole::TextMuted), kIconPx), QIcon::Disabled);
        return result;
    };
    undo_->setIcon(twoState(QStringLiteral("undo-2")));
    redo_->setIcon(twoState(QStringLiteral("redo-2")));
    save_->setIcon(icons::icon(QStringLiteral("save"), text, kIconPx));
    file_->setIcon(icons::icon(QStringLiteral("folder-open"), text, kIconPx));
    // On the accent fill, in the primary button's white.
    export_->setIcon(icons::icon(QStringLiteral("download"), theme::color(ThemeName::Light, PaletteRole::BgSecondary), kIconPx));
    home_->setIcon(icons::icon(QStringLiteral("house"), text, kIconPx));
    tips_->setIcon(icons::icon(QStringLiteral("lightbulb"), text, kIconPx));

    // The brand picture of the theme, else the icon and the product name.
    QPixmap brand;
    if (!brandImageFailed_) {
        brand = QPixmap(dark ? QStringLiteral(":/brand-dark.png") : QStringLiteral(":/brand-light.png"));
        brandImageFailed_ = brand.isNull();
    }
    if (!brand.isNull()) {
        // Only the height is given, so the width follows the picture's proportions.
        brandMark_->setPixmap(brand.scaledToHeight(kBrandPx, Qt::SmoothTransformation));
        brandName_->hide();
    } else {
        brandMark_->setPixmap(QIcon(QStringLiteral(":/favicon.svg")).pixmap(kBrandPx, kBrandPx));
        brandName_->show();
    }
    // A label showing a pixmap has no text to announce, so the name is set for both the picture
    // and the fallback icon.
    brandMark_->setAccessibleName(QStringLiteral("Quillory"));
}

} // namespace quillory
