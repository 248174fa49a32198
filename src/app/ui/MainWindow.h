#pragma once
// The application's one window: the current screen, the notices and the confirmation
// dialog, styled by the session's theme.

#include <QMainWindow>

class QStackedWidget;

namespace quillory {

class ConfirmDialog;
class DesignerSession;
class NoticeStack;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int kInitialWidth = 1400;
    static constexpr int kInitialHeight = 900;

    explicit MainWindow(DesignerSession& session, QWidget* parent = nullptr);

    ConfirmDialog* confirmDialog() const { return confirmDialog_; }
    NoticeStack* noticeStack() const { return notices_; }

private:
    void applyTheme();
    void showConfirmRequest();

    DesignerSession& session_;
    QStackedWidget* screens_;
    NoticeStack* notices_;
    ConfirmDialog* confirmDialog_;
};

} // namespace quillory
