/*
 * Takes an account token from the user and hands it to the token store, or has the store delete
 * it. Both operations answer later through a continuation, and busy_ spans the wait so that
 * neither can start while the other runs. Each answer clears busy_ first, then either shows the
 * error through say() or reports success with a signal. Signing in closes the dialog, while
 * signing out leaves it open with a message.
 */
#include "ui/export/ProofSignInDialog.h"

#include "output/AccountTokenStore.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace quillory {

ProofSignInDialog::ProofSignInDialog(AccountTokenStore& tokens, QWidget* parent)
    : ProofDialogCard(QStringLiteral("Sign in to the proof service"), QStringLiteral("proofSignInDialog"), parent)
    , tokens_(tokens)
{
    setModal(true);
    addText(QStringLiteral("Paste the account token from your proof service account. It is kept in the system's "
                           "secret store, nowhere else."),
            QStringLiteral("proofSignInIntro"))
        ->setProperty("role", "muted");
    environment_ = addText(QStringLiteral("QUILLORY_PROOF_TOKEN is set: its token is used while it is."),
                           QStringLiteral("proofSignInEnvironment"));
    environment_->setProperty("role", "muted");
    token_ = new QLineEdit(this);
    token_->setObjectName(QStringLiteral("proofSignInToken"));
    token_->setAccessibleName(QStringLiteral("Account token"));
    token_->setPlaceholderText(QStringLiteral("Account token"));
    token_->setEchoMode(QLineEdit::Password);
    token_->setMinimumHeight(34);
    body()->addWidget(token_);
    status_ = addText(QString(), QStringLiteral("proofSignInStatus"));
    status_->hide();

    signOut_ = addButton(QStringLiteral("Sign out"), QStringLiteral("proofSignOut"));
    // "Sign out" stands apart from the dialog's answers.
    buttons()->removeWidget(signOut_);
    buttons()->insertWidget(0, signOut_);
    auto* cancel = addButton(QStringLiteral("Cancel"), QStringLiteral("proofSignInCancel"));
    signIn_ = addButton(QStringLiteral("Sign in"), QStringLiteral("proofSignIn"), true);

    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Passing the current state changes nothing about being busy; it only makes Sign in follow
    // whether the field has text.
    connect(token_, &QLineEdit::textChanged, this, [this] { setBusy(busy_); });
    connect(signIn_, &QPushButton::clicked, this, [this] {
        const QString token = token_->text().trimmed();
        if (token.isEmpty() || busy_)
            return;
        setBusy(true);
        tokens_.write(token).then(this, [this](const QString& error) {
            setBusy(false);
            if (!error.isEmpty()) {
                // The field keeps its text here, so the user can try again without pasting once
                // more.
                say(error + QStringLiteral(" The token was not stored."), true);
                return;
            }
            // Cleared before closing, so the token does not stay behind in the hidden dialog's
            // field.
            token_->clear();
            accept();
            Q_EMIT signedIn();
        });
    });
    connect(signOut_, &QPushButton::clicked, this, [this] {
        if (busy_)
            return;
        setBusy(true);
        tokens_.remove().then(this, [this](const QString& error) {
            setBusy(false);
            if (!error.isEmpty()) {
                say(error, true);
                return;
            }
            say(QStringLiteral("Signed out. The token was deleted from the secret store."), false);
            Q_EMIT signedOut();
        });
    });
    // Sets the first button states: with an empty field Sign in starts disabled and Sign out
    // enabled.
    setBusy(false);
}

void ProofSignInDialog::present()
{
    token_->clear();
    status_->hide();
    // Looked up at each showing, so the note matches the environment at that moment.
    environment_->setVisible(environmentAccountToken().has_value());
    adjustSize();
    open();
    token_->setFocus();
}

void ProofSignInDialog::setBusy(bool busy)
{
    busy_ = busy;
    // Sign in needs both an idle store and a token that is more than spaces; Sign out only the
    // former.
    signIn_->setEnabled(!busy && !token_->text().trimmed().isEmpty());
    signOut_->setEnabled(!busy);
}

void ProofSignInDialog::say(const QString& text, bool problem)
{
    status_->setText(text);
    status_->setAccessibleName(text);
    status_->setProperty("role", problem ? "danger" : "muted");
    // A style sheet does not notice a changed property by itself; polishing again applies the
    // colour for the new role.
    status_->style()->unpolish(status_);
    status_->style()->polish(status_);
    status_->show();
    adjustSize();
}

} // namespace quillory
