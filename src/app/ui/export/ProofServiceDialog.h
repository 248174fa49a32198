#pragma once
// "Proof service": the three addresses of the online proof service (site, API, account),
// kept in the profile's preferences. "Save" stays off while an address cannot be used; the
// API and account addresses carry tokens, so they must use https (or name this machine).

#include "ui/export/ProofDialogCard.h"

class QLineEdit;

namespace quillory {

class OnlineProof;

class ProofServiceDialog : public ProofDialogCard {
    Q_OBJECT
public:
    ProofServiceDialog(OnlineProof& proof, QWidget* parent = nullptr);

    // Fills the fields with the saved addresses and shows the dialog.
    void present();

private:
    void check();

    OnlineProof& proof_;
    QLineEdit* site_;
    QLineEdit* api_;
    QLineEdit* account_;
    QLabel* problem_;
    QPushButton* save_;
};

} // namespace quillory
