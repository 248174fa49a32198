/*
 * Puts the welcome, designer or error screen in front and ties the window's dialogs, notices and
 * keys to the session. showCurrentScreen chooses by failed_ first and then by whether an album is
 * open; the session's signal, new factories and reload lead to it. Screens are built by factories
 * inside ViewFailures::guard, and a reported failure comes back through showFailure, which sets
 * failed_. That can happen in the middle of a build, so the flag is checked again before a new
 * screen is shown.
 */
#include "ui/window/MainWindow.h"

#include "ui/ConfirmDialog.h"
#include "ui/NoticeStack.h"
#include "ui/DesignerViewState.h"
#include "ui/ScreenServices.h"
#include "ui/Theme.h"
#include "ui/designer/DesignerScreen.h"
#include "ui/designer/ErrorScreen.h"
#include "ui/designer/OpenProgressWindow.h"
#include "ui/designer/QuickLookOverlay.h"
#include "ui/TooManyPhotosWindow.h"
#include "ui/designer/ShellKeyboard.h"
#include "ui/WheelGuard.h"
#include "ui/spread/SpreadCanvas.h"
#include "ui/designer/TipsWindow.h"
#include "ui/designer/ViewFailures.h"
#include "ui/export/ExportConflictDialog.h"
#include "ui/export/CheckAlbumDialog.h"
#include "ui/export/ExportDialog.h"
#include "ui/export/ExportProgressDialog.h"
#include "ui/pool/PoolPanel.h"
#include "ui/properties/CoverPropertiesPanel.h"
#include "ui/properties/SpreadPropertiesPanel.h"
#include "ui/workspace/SpreadWorkspace.h"
#include "ui/strip/SpreadStrip.h"
#include "ui/welcome/WelcomeScreen.h"
#include "session/DesignerSession.h"
#include "session/PhotoServices.h"
#include "session/Preferences.h"
#include "ui/common/PhotoImages.h"

#include <QApplication>
#include <QCloseEvent>
#include <QShortcut>
#include <QLabel>
#include <QPointer>
#include <QLayout>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace quillory {

namespace {

QWidget* makeWelcomeScreen(ScreenServices& services, QWidget* parent)
{
    return new WelcomeScreen(services, parent);
}

// The designer screen with its views in their places.
DesignerScreen* makeDesignerScreen(ScreenServices& services, QWidget* parent)
{
    auto* screen = new DesignerScreen(services, parent);
    screen->setPoolPanel(new PoolPanel(services));
    screen->setWorkspace(new SpreadWorkspace(services));
    screen->setSpreadStrip(new SpreadStrip(services));
    auto* properties = new SpreadPropertiesPanel(services);
    properties->setCoverPanel(new CoverPropertiesPanel(services));
    screen->setPropertiesPanel(properties);
    return screen;
}

} // namespace

// The order counts: the error screen must exist before a build can fail, and the designer factory,
// the keyboard and the notices before showCurrentScreen near the end, which uses them at once if
// an album is already open.
MainWindow::MainWindow(ScreenServices& services, QWidget* parent)
    : QMainWindow(parent)
    , services_(services)
    , welcomeFactory_(makeWelcomeScreen)
{
    setObjectName(QStringLiteral("mainWindow"));
    setWindowTitle(QStringLiteral("Quillory"));
    setAccessibleName(QStringLiteral("Quillory"));
    resize(kInitialWidth, kInitialHeight);

    container_ = new QWidget(this);
    container_->setObjectName(QStringLiteral("appContainer"));
    auto* layout = new QVBoxLayout(container_);
    layout->setContentsMargins(0, 0, 0, 0);
    screens_ = new QStackedWidget(container_);
    screens_->setObjectName(QStringLiteral("screens"));
    layout->addWidget(screens_);
    // Made up front and never dropped, so that showing a failure does not depend on building
    // another screen.
    error_ = new ErrorScreen(screens_);
    screens_->addWidget(error_);
    setCentralWidget(container_);
    // An ordinary resizable window: no minimum or maximum size derived from its contents.
    this->layout()->setSizeConstraint(QLayout::SetNoConstraint);

    DesignerSession& session = services_.session;
    // The header's "Export" opens the window's one export dialog, made when first asked for.
    designerFactory_ = [this](ScreenServices& s, QWidget* parent) -> QWidget* {
        // Runs whenever a designer screen is built, not here; keyboard_ is assigned further down
        // and read only then.
        DesignerScreen* screen = makeDesignerScreen(s, parent);
        // The spread editor's keys go through the window's keyboard, after its own.
        if (auto* workspace = screen->findChild<SpreadWorkspace*>()) {
            // The keyboard outlives the canvas, which goes with its designer screen. The QPointer
            // turns null at that moment, and the handler then declines keys until the next screen
            // sets its own.
            QPointer<SpreadCanvas> canvas = workspace->canvas();
            keyboard_->setEditorKeys(
                [canvas](const QKeyEvent& event) { return canvas && canvas->isVisible() && canvas->handleEditorKey(event); });
        }
        connect(screen, &DesignerScreen::exportRequested, this, &MainWindow::presentExportDialog);
        connect(screen, &DesignerScreen::checkRequested, this, &MainWindow::presentCheckDialog);
        return screen;
    };
    keyboard_ = new ShellKeyboard(services_, this);
    new WheelGuard(this);
    // Children of the container rather than of a screen, so they stay when a screen is dropped.
    openProgress_ = new OpenProgressWindow(session, container_);
    tips_ = new TipsWindow(services_, container_);
    quickLook_ = new QuickLookOverlay(services_, container_);
    notices_ = new NoticeStack(session, container_);
    confirmDialog_ = new ConfirmDialog(this);
    new TooManyPhotosWindow(session, this);

    connect(keyboard_, &ShellKeyboard::duplicateSpreadRequested, &session,
            [&session](int index) { session.spreadListEdits().duplicateSpread(index); });
    // A round trip with the notice board: confirmChanged opens the dialog through
    // showConfirmRequest, and the answer goes back to the same board.
    connect(confirmDialog_, &ConfirmDialog::answered, &session.noticeBoard(), &NoticeBoard::answerConfirm);
    connect(&session.noticeBoard(), &NoticeBoard::confirmChanged, this, &MainWindow::showConfirmRequest);
    connect(&session, &DesignerSession::themeChanged, this, &MainWindow::applyTheme);
    connect(&session, &DesignerSession::albumOpenChanged, this, &MainWindow::showCurrentScreen);
    // Photos built again from their originals keep showing until their new pictures are in.
    if (services_.photos)
        connect(&services_.photos->originals(), &PhotoOriginals::picturesReplaced, this,
                [&images = services_.images](const QString& id) { images.refresh(id.toStdString()); });
    connect(&ViewFailures::instance(), &ViewFailures::failed, this, &MainWindow::showFailure);
    connect(error_, &ErrorScreen::reloadRequested, this, &MainWindow::reload);
    // The reload is a continuation, so it starts only when clearing the record has finished.
    connect(error_, &ErrorScreen::startFreshRequested, this,
            [this] { services_.session.project().clearFallbackRecord().then(this, [this] { reload(); }); });
    applyTheme();
    showCurrentScreen();

    // MOD+Q closes the window as its close button does; the autosave is flushed on the way out.
    auto* quit = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q), this);
    quit->setContext(Qt::ApplicationShortcut);
    connect(quit, &QShortcut::activated, this, &QWidget::close);
    restoreWindowGeometry();
}

void MainWindow::restoreWindowGeometry()
{
    const auto saved = services_.preferences.value(prefkeys::kWindowGeometry);
    // Without a saved value the initial 1400 by 900 stays.
    if (saved && !saved->isEmpty())
        restoreGeometry(QByteArray::fromBase64(saved->toLatin1()));
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // saveGeometry returns raw bytes while the preference holds text, hence Base64;
    // restoreWindowGeometry undoes it.
    services_.preferences.setValue(prefkeys::kWindowGeometry, QString::fromLatin1(saveGeometry().toBase64()));
    QMainWindow::closeEvent(event);
}

void MainWindow::presentExportDialog()
{
    if (!services_.exporter)
        return;
    // Made once and owned by the window; later requests present the same dialog again.
    if (!exportDialog_)
        exportDialog_ = new ExportDialog(services_, this);
    exportDialog_->present();
}

void MainWindow::presentCheckDialog()
{
    // The check depends on the bus and not on the exporter, so it can run where exporting is not
    // available.
    if (!services_.bus)
        return;
    if (!checkDialog_)
        checkDialog_ = new CheckAlbumDialog(services_, this);
    checkDialog_->present();
}

// With an album open the new factory is only stored; the welcome screen is built with it when the
// album closes.
void MainWindow::setWelcomeFactory(ScreenFactory factory)
{
    welcomeFactory_ = std::move(factory);
    dropScreen(welcome_);
    showCurrentScreen();
}

// Replaces the constructor's factory as a whole, including its links to the editor keys and to the
// export and check dialogs; a new factory that wants these has to make them itself.
void MainWindow::setDesignerFactory(ScreenFactory factory)
{
    designerFactory_ = std::move(factory);
    dropScreen(designer_);
    showCurrentScreen();
}

QWidget* MainWindow::currentScreen() const
{
    return screens_->currentWidget();
}

// Returns null when no screen came about; a factory that returns null takes the same way out as
// one that failed. Only a finished screen enters the stack.
QWidget* MainWindow::build(const ScreenFactory& factory)
{
    QWidget* screen = nullptr;
    const bool built = ViewFailures::guard(this, [&] {
        screen = factory(services_, screens_);
        return screen != nullptr;
    });
    if (!built)
        return nullptr;
    screens_->addWidget(screen);
    return screen;
}

// Takes the member by reference and clears it, which is what makes showCurrentScreen build that
// screen anew.
void MainWindow::dropScreen(QWidget*& screen)
{
    if (!screen)
        return;
    screens_->removeWidget(screen);
    // Not deleted at once, because the drop can be reached from a handler of this very screen that
    // is still running.
    screen->deleteLater();
    screen = nullptr;
}

void MainWindow::showCurrentScreen()
{
    if (failed_) {
        screens_->setCurrentWidget(error_);
        return;
    }
    if (services_.session.hasAlbum()) {
        if (!designer_) {
            designer_ = build(designerFactory_);
            // Notices go to the workspace's free lower corner, clear of the strip and the panels.
            notices_->setClearArea(designer_ ? designer_->findChild<QWidget*>(QStringLiteral("workspaceSlot")) : nullptr);
        }
        // A failure during the build has already brought up the error screen, which must not be
        // covered again.
        if (designer_ && !failed_)
            screens_->setCurrentWidget(designer_);
    } else {
        // A closed album's designer goes; the next album gets a fresh one.
        dropScreen(designer_);
        // Kept behind the designer once built, so returning from an album finds the same welcome
        // screen.
        if (!welcome_)
            welcome_ = build(welcomeFactory_);
        if (welcome_ && !failed_)
            screens_->setCurrentWidget(welcome_);
    }
}

void MainWindow::showFailure(const QString& error, const QString& trace)
{
    if (failed_)
        return;
    // Set before the screens change, so that a further failure reported meanwhile returns at the
    // check above.
    failed_ = true;
    error_->setError(error, trace);
    screens_->setCurrentWidget(error_);
    // Nothing of the failed screens stays on top of the error.
    services_.view.setTipsOpen(false);
    services_.view.setQuickLookPhoto(nullptr);
}

void MainWindow::reload()
{
    // Cleared before goHome, since showCurrentScreen would otherwise answer albumOpenChanged with
    // the error screen.
    failed_ = false;
    dropScreen(designer_);
    dropScreen(welcome_);
    if (services_.session.hasAlbum())
        services_.session.project().goHome(); // shows the welcome screen through albumOpenChanged
    else
        services_.session.project().reloadRecentProjects();
    // Needed without an album: no album closes then, and the welcome screen has just been dropped.
    showCurrentScreen();
}

void MainWindow::applyTheme()
{
    // The palette first: dialogs the style sheet does not style take their colours from it.
    qApp->setPalette(theme::palette(services_.session.theme()));
    // Set on the application rather than the window, so that separate dialogs follow the theme
    // too.
    qApp->setStyleSheet(theme::styleSheet(services_.session.theme()));
}

void MainWindow::showConfirmRequest()
{
    // The board may hold no request when it signals a change; the dialog is then left as it is.
    if (const auto request = services_.session.noticeBoard().confirmRequest())
        confirmDialog_->present(*request);
}

} // namespace quillory
