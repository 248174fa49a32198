/*
 * Assembles the window and wires it to the session. Confirmations make a round trip: the session
 * signals a change, the window presents the request, and the dialog's answer goes straight back to
 * the session. Theme changes restyle the whole application. Screens live in a stacked widget, with
 * the notices laid over them.
 */
#include "ui/MainWindow.h"

#include "ui/ConfirmDialog.h"
#include "ui/NoticeStack.h"
#include "ui/Theme.h"
#include "session/DesignerSession.h"

#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace quillory {

MainWindow::MainWindow(DesignerSession& session, QWidget* parent)
    : QMainWindow(parent)
    , session_(session)
{
    setObjectName(QStringLiteral("mainWindow"));
    setWindowTitle(QStringLiteral("Quillory"));
    setAccessibleName(QStringLiteral("Quillory"));
    resize(kInitialWidth, kInitialHeight);

    auto* container = new QWidget(this);
    container->setObjectName(QStringLiteral("appContainer"));
    auto* layout = new QVBoxLayout(container);
    layout->setContentsMargins(0, 0, 0, 0);
    screens_ = new QStackedWidget(container);
    screens_->setObjectName(QStringLiteral("screens"));
    layout->addWidget(screens_);

    // Until the welcome and designer screens exist the window shows the product name.
    auto* placeholder = new QLabel(QStringLiteral("Quillory"), screens_);
    placeholder->setObjectName(QStringLiteral("brandPlaceholder"));
    placeholder->setAccessibleName(QStringLiteral("Quillory"));
    placeholder->setAlignment(Qt::AlignCenter);
    screens_->addWidget(placeholder);
    setCentralWidget(container);
    // An ordinary resizable window: no minimum or maximum size derived from its contents.
    this->layout()->setSizeConstraint(QLayout::SetNoConstraint);

    // Given the container as parent but not added to its layout, so the notices float above the
    // screens and take no room from them.
    notices_ = new NoticeStack(session_, container);
    confirmDialog_ = new ConfirmDialog(this);
    connect(confirmDialog_, &ConfirmDialog::answered, &session_, &DesignerSession::answerConfirm);
    connect(&session_, &DesignerSession::confirmChanged, this, &MainWindow::showConfirmRequest);
    connect(&session_, &DesignerSession::themeChanged, this, &MainWindow::applyTheme);
    // The signal only reports later changes, so the starting theme is applied by hand.
    applyTheme();
}

void MainWindow::applyTheme()
{
    // Set on the application rather than on this window, so that dialogs and other top-level
    // widgets are styled too.
    qApp->setStyleSheet(theme::styleSheet(session_.theme()));
}

void MainWindow::showConfirmRequest()
{
    // The signal may also arrive when no request is pending; then there is nothing to present.
    if (const auto request = session_.confirmRequest())
        confirmDialog_->present(*request);
}

} // namespace quillory
