/*
 * Mirrors one piece of session state as a frameless modal card. The button, Escape and closing the
 * window all just ask the session's layout object to dismiss the dialog. The card hides when
 * layoutStateChanged runs follow() and no dialog is held any more.
 */
#include "ui/TooManyPhotosWindow.h"

#include "session/DesignerSession.h"

#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace quillory {

TooManyPhotosWindow::TooManyPhotosWindow(DesignerSession& session, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , session_(session)
{
    setObjectName(QStringLiteral("tooManyPhotosDialog"));
    setModal(true);
    setMinimumWidth(420);
    setWindowTitle(TooManyPhotosDialog::title());
    setAccessibleName(TooManyPhotosDialog::title());

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* card = new QFrame(this);
    card->setObjectName(QStringLiteral("tooManyPhotosCard"));
    outer->addWidget(card);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(24, 22, 24, 20);
    column->setSpacing(12);
    title_ = new QLabel(TooManyPhotosDialog::title(), card);
    title_->setObjectName(QStringLiteral("tooManyPhotosTitle"));
    message_ = new QLabel(card);
    message_->setObjectName(QStringLiteral("tooManyPhotosMessage"));
    message_->setTextFormat(Qt::RichText);
    message_->setWordWrap(true);
    column->addWidget(title_);
    column->addWidget(message_);
    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    ok_ = new QPushButton(TooManyPhotosDialog::buttonLabel(), card);
    ok_->setObjectName(QStringLiteral("tooManyPhotosOk"));
    ok_->setAccessibleName(TooManyPhotosDialog::buttonLabel());
    ok_->setProperty("variant", QStringLiteral("primary"));
    buttons->addWidget(ok_);
    column->addSpacing(6);
    column->addLayout(buttons);

    connect(ok_, &QPushButton::clicked, &session_.layout(), &LayoutProposals::dismissTooManyPhotos);
    connect(&session_.layout(), &LayoutProposals::layoutStateChanged, this, &TooManyPhotosWindow::follow);
    // A dialog held before the connection was made sends no signal for it, so the state is read
    // once here.
    follow();
}

void TooManyPhotosWindow::follow()
{
    const auto dialog = session_.layout().tooManyPhotosDialog();
    if (!dialog) {
        hide();
        return;
    }
    message_->setText(dialog->richText());
    // The label shows markup, so assistive tools get the same message as plain text.
    message_->setAccessibleName(dialog->plainText());
    adjustSize();
    // The signal can arrive while the card is already open. Opening and focusing only on the way
    // from hidden to shown keeps later signals from moving the focus.
    if (!isVisible()) {
        open();
        ok_->setFocus();
    }
}

void TooManyPhotosWindow::keyPressEvent(QKeyEvent* event)
{
    // Escape answers as "OK" does: the dialog only informs.
    if (event->key() == Qt::Key_Escape) {
        // The base class is not called here: QDialog would reject and hide itself while the
        // session still held the dialog.
        session_.layout().dismissTooManyPhotos();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TooManyPhotosWindow::closeEvent(QCloseEvent* event)
{
    // Closing the window is dismissing the dialog; the session then hides it.
    if (session_.layout().tooManyPhotosDialog()) {
        // An ignored close event leaves the window up, so hiding is left to follow(). With no
        // dialog held, the close goes through below.
        event->ignore();
        session_.layout().dismissTooManyPhotos();
        return;
    }
    QDialog::closeEvent(event);
}

} // namespace quillory
