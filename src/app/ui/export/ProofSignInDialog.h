#pragma once
// "Sign in to the proof service": the user pastes the account token from the service; it is
// kept in the system's secret store and nowhere else. "Sign out" deletes it there. When the
// secret store cannot be reached the dialog says so and keeps nothing.

#include "ui/export/ProofDialogCard.h"

class QLineEdit;

namespace quillory {

class AccountTokenStore;

class ProofSignInDialog : public ProofDialogCard {
    Q_OBJECT
public:
    ProofSignInDialog(AccountTokenStore& tokens, QWidget* parent = nullptr);

    // Clears the field and the last message, and shows the dialog.
    void present();

Q_SIGNALS:
    void signedIn();
    void signedOut();

private:
    void setBusy(bool busy);
    void say(const QString& text, bool problem);

    AccountTokenStore& tokens_;
    QLineEdit* token_;
    QLabel* environment_;
    QLabel* status_;
    QPushButton* signOut_;
    QPushButton* signIn_;
    bool busy_ = false;
};

} // namespace quillory
