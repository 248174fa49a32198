/*
 * Puts one question at a time to the user and returns the answer through a QFuture. ask() opens
 * the dialog and returns at once; the buttons, Escape, a close, a newer question and the
 * destructor all end in answer(). question_ is set only while an answer is owed, so the first
 * answer counts and later calls do nothing.
 */
#include "ui/export/ExportConflictDialog.h"

#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPromise>
#include <QPushButton>
#include <QVBoxLayout>

namespace quillory {

// The header only names this type. The unique_ptr needs it complete to delete it, which is why the
// destructor is defined in this file.
struct ExportConflictDialog::Question {
    QPromise<ConflictAnswer> promise;
};

ExportConflictDialog::ExportConflictDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("exportConflictDialog"));
    setAttribute(Qt::WA_TranslucentBackground);
    setModal(true);
    setWindowTitle(conflictTitle());
    setAccessibleName(conflictTitle());
    setFixedWidth(440);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* card = new QFrame(this);
    card->setObjectName(QStringLiteral("exportConflictCard"));
    outer->addWidget(card);

    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(24, 20, 24, 20);
    column->setSpacing(12);
    auto* title = new QLabel(conflictTitle(), card);
    title->setObjectName(QStringLiteral("exportConflictTitle"));
    message_ = new QLabel(card);
    message_->setObjectName(QStringLiteral("exportConflictMessage"));
    message_->setWordWrap(true);
    // Plain text keeps a character such as "<" in the question from being read as markup.
    message_->setTextFormat(Qt::PlainText);
    column->addWidget(title);
    column->addWidget(message_);
    column->addSpacing(8);

    auto* buttons = new QHBoxLayout();
    buttons->setSpacing(8);
    buttons->addStretch(1);
    const auto button = [&](const QString& name, const QString& text, ConflictAnswer given) {
        auto* b = new QPushButton(text, card);
        b->setObjectName(name);
        b->setAccessibleName(text);
        connect(b, &QPushButton::clicked, this, [this, given] { answer(given); });
        buttons->addWidget(b);
        return b;
    };
    cancel_ = button(QStringLiteral("exportConflictCancel"), QStringLiteral("Cancel"), ConflictAnswer::Cancel);
    keep_ = button(QStringLiteral("exportConflictKeep"), QStringLiteral("Keep both"), ConflictAnswer::Keep);
    replace_ = button(QStringLiteral("exportConflictReplace"), QStringLiteral("Replace"), ConflictAnswer::Replace);
    replace_->setProperty("variant", "danger");
    column->addLayout(buttons);
}

ExportConflictDialog::~ExportConflictDialog()
{
    answer(ConflictAnswer::Cancel);
}

QFuture<ConflictAnswer> ExportConflictDialog::ask(int count)
{
    // Replacing question_ without this would destroy an unfinished promise, and its future would
    // end cancelled, without a result.
    answer(ConflictAnswer::Cancel);
    question_ = std::make_unique<Question>();
    question_->promise.start();
    QFuture<ConflictAnswer> future = question_->promise.future();
    const QString text = conflictQuestion(count);
    message_->setText(text);
    message_->setAccessibleName(text);
    adjustSize();
    open();
    // The focus starts on "Keep both", so a key pressed too early does not replace existing files.
    keep_->setFocus();
    return future;
}

void ExportConflictDialog::answer(ConflictAnswer given)
{
    if (!question_)
        return;
    // Taken first: hiding may bring events that ask again.
    const std::unique_ptr<Question> question = std::move(question_);
    // The result goes in before finish(), since a finished promise takes no more results.
    question->promise.addResult(given);
    question->promise.finish();
    hide();
}

void ExportConflictDialog::keyPressEvent(QKeyEvent* event)
{
    // Escape is answered here and not passed on, as QDialog's own handling is to reject the
    // dialog.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        answer(ConflictAnswer::Cancel);
        return;
    }
    QDialog::keyPressEvent(event);
}

void ExportConflictDialog::closeEvent(QCloseEvent* event)
{
    // Closed by the window system: the export stops, as with "Cancel".
    answer(ConflictAnswer::Cancel);
    QDialog::closeEvent(event);
}

} // namespace quillory
