/*
 * Shows one yes-or-no question at a time and reports the answer by signal rather than by a return
 * value. The widgets are built once; present() refills them for each request and opens the dialog
 * without blocking. Both buttons lead to finishWith(), which hides the dialog and emits
 * answered(). Key presses and close events are filtered so that they cannot end the question
 * without an answer.
 */
#include "ui/ConfirmDialog.h"

#include "session/NoticeBoard.h"

#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace quillory {

ConfirmDialog::ConfirmDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("confirmDialog"));
    setModal(true);
    setMinimumWidth(420);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* card = new QFrame(this);
    card->setObjectName(QStringLiteral("confirmCard"));
    outer->addWidget(card);

    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(24, 22, 24, 20);
    column->setSpacing(12);
    title_ = new QLabel(card);
    title_->setObjectName(QStringLiteral("confirmTitle"));
    message_ = new QLabel(card);
    message_->setObjectName(QStringLiteral("confirmMessage"));
    message_->setWordWrap(true);
    // Keeps markup characters in a message as literal text instead of letting the label guess at
    // rich text.
    message_->setTextFormat(Qt::PlainText);
    column->addWidget(title_);
    column->addWidget(message_);

    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    cancel_ = new QPushButton(card);
    cancel_->setObjectName(QStringLiteral("confirmCancel"));
    confirm_ = new QPushButton(card);
    confirm_->setObjectName(QStringLiteral("confirmAccept"));
    buttons->addWidget(cancel_);
    buttons->addWidget(confirm_);
    column->addSpacing(6);
    column->addLayout(buttons);

    connect(cancel_, &QPushButton::clicked, this, [this] { finishWith(false); });
    connect(confirm_, &QPushButton::clicked, this, [this] { finishWith(true); });
}

void ConfirmDialog::present(const ConfirmRequest& request)
{
    setWindowTitle(request.options.title);
    title_->setText(request.options.title);
    title_->setAccessibleName(request.options.title);
    message_->setText(request.message);
    message_->setAccessibleName(request.message);
    cancel_->setText(request.options.cancelLabel);
    cancel_->setAccessibleName(request.options.cancelLabel);
    confirm_->setText(request.options.confirmLabel);
    confirm_->setAccessibleName(request.options.confirmLabel);
    confirm_->setProperty("variant", request.options.danger ? "danger" : "primary");
    // A style sheet rule that selects on a property is not evaluated again when the property
    // changes, so the button is polished anew for each request.
    confirm_->style()->unpolish(confirm_);
    confirm_->style()->polish(confirm_);
    setAccessibleName(request.options.title);
    // Still true from the last answer when the dialog is reused; left so, close requests would get
    // through.
    closingByButton_ = false;
    adjustSize();
    open();
    // Focus starts on cancel, so a hasty Enter or Space does not confirm.
    cancel_->setFocus();
}

// Hides before emitting, so that a slot which presents the next request at once does not have its
// dialog hidden again.
void ConfirmDialog::finishWith(bool confirmed)
{
    closingByButton_ = true;
    hide();
    setResult(confirmed ? QDialog::Accepted : QDialog::Rejected);
    Q_EMIT answered(confirmed);
}

void ConfirmDialog::keyPressEvent(QKeyEvent* event)
{
    // QDialog would reject on Escape, closing the dialog without emitting answered(). Other keys
    // keep their usual handling.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void ConfirmDialog::closeEvent(QCloseEvent* event)
{
    if (!closingByButton_)
        event->ignore();
    else
        QDialog::closeEvent(event);
}

} // namespace quillory
