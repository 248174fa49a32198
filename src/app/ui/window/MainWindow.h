#pragma once
// The application's one window: the welcome screen while no album is open, the designer
// screen while one is, and the error screen in place of both once a view has failed; over
// them the shell's windows (open progress, tips, quick-look), the notices and the
// confirmation dialog, styled by the session's theme, with the window's keys.

#include <QMainWindow>

#include <functional>

class QStackedWidget;

namespace quillory {

class ConfirmDialog;
class ErrorScreen;
class CheckAlbumDialog;
class ExportDialog;
class NoticeStack;
class OpenProgressWindow;
class QuickLookOverlay;
class ShellKeyboard;
class TipsWindow;
struct ScreenServices;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int kInitialWidth = 1400;
    static constexpr int kInitialHeight = 900;

    // Builds a screen as a child of `parent`.
    using ScreenFactory = std::function<QWidget*(ScreenServices& services, QWidget* parent)>;

    explicit MainWindow(ScreenServices& services, QWidget* parent = nullptr);

    // How the welcome screen is built (a plain stand-in until one is set); the screen is
    // rebuilt at once.
    void setWelcomeFactory(ScreenFactory factory);
    // How the designer screen is built when an album opens (a DesignerScreen by default); an
    // open designer screen is rebuilt at once.
    void setDesignerFactory(ScreenFactory factory);

    QWidget* welcomeScreen() const { return welcome_; }
    // None while no album is open.
    QWidget* designerScreen() const { return designer_; }
    ErrorScreen* errorScreen() const { return error_; }
    // The screen showing now.
    QWidget* currentScreen() const;

    ShellKeyboard* keyboard() const { return keyboard_; }
    TipsWindow* tipsWindow() const { return tips_; }
    QuickLookOverlay* quickLook() const { return quickLook_; }
    OpenProgressWindow* openProgressWindow() const { return openProgress_; }
    ConfirmDialog* confirmDialog() const { return confirmDialog_; }
    // None until the header's "Export" first asks for it, and none without an exporter.
    ExportDialog* exportDialog() const { return exportDialog_; }
    CheckAlbumDialog* checkDialog() const { return checkDialog_; }
    NoticeStack* noticeStack() const { return notices_; }

    // The error screen replaces the screens; the first failure is the one shown.
    void showFailure(const QString& error, const QString& trace);
    // "Reload": the album is closed and the screens are built anew.
    void reload();

protected:
    // The window's size, position and maximised state are kept for the next start.
    void closeEvent(QCloseEvent* event) override;

private:
    void restoreWindowGeometry();
    void applyTheme();
    void presentExportDialog();
    void presentCheckDialog();
    void showConfirmRequest();
    void showCurrentScreen();
    QWidget* build(const ScreenFactory& factory);
    void dropScreen(QWidget*& screen);

    ScreenServices& services_;
    QWidget* container_;
    QStackedWidget* screens_;
    ScreenFactory welcomeFactory_;
    ScreenFactory designerFactory_;
    ExportDialog* exportDialog_ = nullptr;
    CheckAlbumDialog* checkDialog_ = nullptr;
    QWidget* welcome_ = nullptr;
    QWidget* designer_ = nullptr;
    ErrorScreen* error_;
    bool failed_ = false;
    ShellKeyboard* keyboard_;
    OpenProgressWindow* openProgress_;
    TipsWindow* tips_;
    QuickLookOverlay* quickLook_;
    NoticeStack* notices_;
    ConfirmDialog* confirmDialog_;
};

} // namespace quillory
