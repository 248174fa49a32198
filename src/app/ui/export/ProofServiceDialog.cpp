/*
 * Edits the three addresses of the proof service and stores them only when Save is clicked.
 * present() loads the saved values, every text change runs check(), and check() decides both the
 * problem line and whether Save can be pressed. Cancel drops the typed text, since the next
 * present() loads the saved settings again.
 */
#include "ui/export/ProofServiceDialog.h"

#include "output/OnlineProof.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace quillory {

ProofServiceDialog::ProofServiceDialog(OnlineProof& proof, QWidget* parent)
    : ProofDialogCard(QStringLiteral("Proof service"), QStringLiteral("proofServiceDialog"), parent)
    , proof_(proof)
{
    setModal(true);
    addText(QStringLiteral("The addresses your proof service gives for apps: its public site, its album API and its "
                           "account endpoints."),
            QStringLiteral("proofServiceIntro"))
        ->setProperty("role", "muted");
    auto* form = new QFormLayout();
    form->setSpacing(8);
    form->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Adds one labelled row to the form and returns its edit. The caption is the edit's buddy,
    // which ties the two together for keyboard and accessibility use.
    const auto field = [&](const QString& label, const QString& name, const QString& example) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(name);
        edit->setAccessibleName(label);
        edit->setPlaceholderText(example);
        edit->setMinimumWidth(260);
        edit->setMinimumHeight(34);
        // check() reads all three edits, problem_ and save_, so no text may be set until the
        // constructor has created them all.
        connect(edit, &QLineEdit::textChanged, this, &ProofServiceDialog::check);
        auto* caption = new QLabel(label, this);
        caption->setObjectName(name + QStringLiteral("Label"));
        caption->setAccessibleName(label);
        caption->setBuddy(edit);
        caption->setMinimumHeight(34);
        caption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        form->addRow(caption, edit);
        return edit;
    };
    site_ =
        field(QStringLiteral("Site address"), QStringLiteral("proofServiceSite"), QStringLiteral("https://proofs.example.com"));
    api_ = field(QStringLiteral("API address"), QStringLiteral("proofServiceApi"),
                 QStringLiteral("https://proofs.example.com/api/v1"));
    account_ = field(QStringLiteral("Account address"), QStringLiteral("proofServiceAccount"),
                     QStringLiteral("https://account.example.com"));
    body()->addLayout(form);
    problem_ = addText(QString(), QStringLiteral("proofServiceProblem"));
    problem_->setProperty("role", "danger");

    auto* cancel = addButton(QStringLiteral("Cancel"), QStringLiteral("proofServiceCancel"));
    save_ = addButton(QStringLiteral("Save"), QStringLiteral("proofServiceSave"), true);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(save_, &QPushButton::clicked, this, [this] {
        // Trimmed just as in check(), so what is stored is exactly what was checked.
        proof_.setSettings({site_->text().trimmed(), api_->text().trimmed(), account_->text().trimmed()});
        accept();
    });
}

void ProofServiceDialog::present()
{
    const ProofServiceSettings saved = proof_.settings();
    site_->setText(saved.site);
    api_->setText(saved.api);
    account_->setText(saved.account);
    // setText() emits nothing when the text stays the same, for example when all three addresses
    // are empty on the first opening, so the state of Save is worked out here in any case.
    check();
    // open() returns at once; the result arrives through the Save handler, not through a return
    // value.
    open();
    site_->setFocus();
}

// Judges the trimmed text of all three fields together, so an edit in one can show or clear a
// problem in another.
void ProofServiceDialog::check()
{
    const ProofServiceSettings typed{site_->text().trimmed(), api_->text().trimmed(), account_->text().trimmed()};
    // Empty fields are not an error to point at while they are being filled in.
    const QString problem = typed.isComplete() ? typed.problem() : QString();
    problem_->setText(problem);
    problem_->setAccessibleName(problem);
    problem_->setVisible(!problem.isEmpty());
    // Save goes by problem() itself, so it can be off even while the message is held back.
    save_->setEnabled(typed.problem().isEmpty());
    // The problem line comes and goes, and the card's height follows it.
    adjustSize();
}

} // namespace quillory
