/*
 * Lets the user choose where an online proof goes and shows the state of that choice. The choice
 * itself lives in OnlineProof: each input handler copies it, changes one member and stores it
 * back, and refresh() rebuilds the widgets from it. refresh() also runs on OnlineProof::changed,
 * so loading, a new album list or new settings reach the view by the same path. It ends by
 * emitting uploadabilityChanged, upon which a listener can ask canUpload() again.
 */
#include "ui/export/ProofFields.h"

#include "output/AlbumExport.h"
#include "output/OnlineProof.h"
#include "ui/common/ChevronComboBox.h"
#include "ui/export/ChoiceChip.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace quillory {

namespace {

// Makes a word-wrapped, muted label; plain text format keeps markup in the text from being
// interpreted.
QLabel* note(const QString& text, const QString& name, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setAccessibleName(text);
    label->setProperty("role", "muted");
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

ProofFields::ProofFields(AlbumExport& exporter, OnlineProof& proof, QWidget* parent)
    : QWidget(parent)
    , exporter_(exporter)
    , proof_(proof)
{
    setObjectName(QStringLiteral("exportProofFields"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 8, 0, 0);
    column->setSpacing(8);

    setup_ = note(QString(), QStringLiteral("exportProofSetup"), this);
    // note() marks its label as muted; an invalid QVariant removes that property again, so the
    // setup text is not styled as a side note.
    setup_->setProperty("role", QVariant());
    column->addWidget(setup_);

    fields_ = new QWidget(this);
    auto* fieldsColumn = new QVBoxLayout(fields_);
    fieldsColumn->setContentsMargins(0, 0, 0, 0);
    fieldsColumn->setSpacing(8);
    auto* section = new QLabel(QStringLiteral("Online album"), fields_);
    section->setObjectName(QStringLiteral("exportProofSection"));
    section->setProperty("exportSection", true);
    section->setAccessibleName(section->text());
    fieldsColumn->addWidget(section);

    auto* modes = new QHBoxLayout();
    modes->setSpacing(8);
    createNew_ = choiceChip(QStringLiteral("Create new"), QStringLiteral("exportProofNew"), fields_);
    replaceExisting_ = choiceChip(QStringLiteral("Replace existing"), QStringLiteral("exportProofExisting"), fields_);
    modes->addWidget(createNew_);
    modes->addWidget(replaceExisting_);
    modes->addStretch(1);
    fieldsColumn->addLayout(modes);

    name_ = new QLineEdit(fields_);
    name_->setObjectName(QStringLiteral("exportProofName"));
    name_->setPlaceholderText(QStringLiteral("Client or album name"));
    name_->setAccessibleName(QStringLiteral("Client or album name"));
    name_->setMinimumHeight(36);
    fieldsColumn->addWidget(name_);

    existing_ = new QWidget(fields_);
    auto* existingColumn = new QVBoxLayout(existing_);
    existingColumn->setContentsMargins(0, 0, 0, 0);
    existingColumn->setSpacing(6);
    albums_ = new ChevronComboBox(existing_);
    albums_->setObjectName(QStringLiteral("exportProofAlbums"));
    albums_->setAccessibleName(QStringLiteral("Online album"));
    albums_->setMinimumHeight(36);
    existingColumn->addWidget(albums_);
    existingColumn->addWidget(note(QStringLiteral("The current proof stays live until the new revision finishes uploading."),
                                   QStringLiteral("exportProofStaysLive"), existing_));
    fieldsColumn->addWidget(existing_);
    fieldsColumn->addWidget(
        note(QStringLiteral("All pages upload as lightweight JPG proofs. The first uploaded page becomes the cover."),
             QStringLiteral("exportProofNote"), fields_));
    column->addWidget(fields_);

    connect(createNew_, &QPushButton::clicked, this, [this] {
        // Starts from the stored choice, so switching modes keeps the name and the selected album
        // for when the user switches back.
        ProofChoice choice = proof_.choice();
        choice.mode = QStringLiteral("new");
        proof_.setChoice(choice);
        refresh();
    });
    connect(replaceExisting_, &QPushButton::clicked, this, [this] {
        ProofChoice choice = proof_.choice();
        choice.mode = QStringLiteral("existing");
        proof_.setChoice(choice);
        // Choosing it lists the albums again, so the choice is among what is there now.
        exporter_.chooseProofDestination();
        // Called directly, so the chips and fields follow the new mode whether or not the calls
        // above emit changed.
        refresh();
    });
    // textEdited fires for the user's typing only, so the setText() in refresh() does not come
    // back here as an edit.
    connect(name_, &QLineEdit::textEdited, this, [this](const QString& text) {
        ProofChoice choice = proof_.choice();
        choice.name = text;
        proof_.setChoice(choice);
    });
    // activated likewise reports only the user's picks, not the index that refresh() sets. The
    // uuid is read from the item's data, since labels need not be unique.
    connect(albums_, &QComboBox::activated, this, [this](int index) {
        ProofChoice choice = proof_.choice();
        choice.selectedUuid = albums_->itemData(index).toString();
        proof_.setChoice(choice);
    });
    connect(&proof_, &OnlineProof::changed, this, &ProofFields::refresh);
    refresh();
}

// Decides from the stored choice, not from the widgets, so the answer holds even while a field is
// hidden. Loading blocks both modes.
bool ProofFields::canUpload() const
{
    if (!proof_.settings().problem().isEmpty() || proof_.isLoading())
        return false;
    const ProofChoice& choice = proof_.choice();
    if (choice.mode == QLatin1String("existing"))
        return !choice.selectedUuid.isEmpty();
    // A name of spaces only trims to nothing and does not count, though the choice keeps the text
    // as typed.
    return !choice.name.trimmed().isEmpty();
}

// Brings every widget in line with the settings and the choice. It may run at any time, also while
// the user types, so it must not disturb a field that is already right.
void ProofFields::refresh()
{
    const QString problem = proof_.settings().problem();
    // Addresses not all set: what to set; set but unusable: which one and why.
    const ProofServiceSettings service = proof_.settings();
    setup_->setText(problem.isEmpty()      ? QString()
                    : service.isComplete() ? problem + QLatin1Char(' ') + proofServiceMissingText()
                                           : proofServiceMissingText());
    setup_->setAccessibleName(setup_->text());
    // Setup text and fields exclude each other: a problem with the settings hides the whole form.
    setup_->setVisible(!problem.isEmpty());
    fields_->setVisible(problem.isEmpty());

    const ProofChoice& choice = proof_.choice();
    const bool existing = choice.mode == QLatin1String("existing");
    const bool loading = proof_.isLoading();
    // Both chips are set from the stored mode, so exactly one is checked whatever the click did to
    // them. Any mode other than "existing" counts as new.
    createNew_->setChecked(!existing);
    replaceExisting_->setChecked(existing);
    const QString replaceText = existing && loading ? QStringLiteral("Refreshing\u2026") : QStringLiteral("Replace existing");
    replaceExisting_->setText(replaceText);
    replaceExisting_->setAccessibleName(replaceText);
    replaceExisting_->setEnabled(!loading);
    name_->setVisible(!existing);
    // Setting the text moves the cursor to the end, so a refresh during typing leaves an equal
    // text alone.
    if (name_->text() != choice.name)
        name_->setText(choice.name);
    existing_->setVisible(existing);

    // Clearing and refilling would otherwise announce index changes while the list is only half
    // built.
    const QSignalBlocker block(albums_);
    albums_->clear();
    for (const OnlineAlbum& album : proof_.albums())
        albums_->addItem(album.label(), album.uuid);
    if (proof_.albums().empty())
        albums_->addItem(QStringLiteral("No online albums found"), QString());
    // findData() gives -1 for a uuid that is not listed; the maximum turns that into 0, the first
    // row. The list has a row by now even without albums, because the placeholder was added above.
    albums_->setCurrentIndex(std::max(0, albums_->findData(choice.selectedUuid)));
    albums_->setEnabled(!loading && !proof_.albums().empty());
    Q_EMIT uploadabilityChanged();
}

} // namespace quillory
