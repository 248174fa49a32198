/*
 * Collects the name, size and spacing of a new album and starts the project once the entries pass
 * their checks. The chosen family, unit, orientation and size live in members; a click on a chip
 * or card changes these first, and syncChips() and buildSizeList() then bring the widgets in line.
 * Family and unit are also written to the preferences, from which reset() reads them back.
 * Messages stand in labels below the fields, and typing in a field clears them. submit() runs the
 * checks in order and stops at the first failure, before anything is handed to the session.
 */
#include "ui/welcome/NewAlbumForm.h"

#include "ui/Icons.h"
#include "ui/Theme.h"
#include "ui/common/BleedChoice.h"
#include "ui/common/ChevronComboBox.h"
#include "ui/welcome/FormatCard.h"
#include "ui/welcome/NumberField.h"
#include "session/DesignerSession.h"
#include "session/Preferences.h"
#include "session/UserRegion.h"

#include <QComboBox>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <cmath>
#include <iterator>

namespace quillory {

namespace {

QString qs(const std::string& text)
{
    return QString::fromStdString(text);
}

QLabel* fieldLabel(const QString& text, const QString& objectName, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(objectName);
    label->setProperty("welcomeRole", QStringLiteral("fieldLabel"));
    return label;
}

QLabel* messageLabel(const QString& objectName, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(objectName);
    label->setProperty("welcomeRole", QStringLiteral("fieldError"));
    label->setWordWrap(true);
    // Hidden labels take no room in the layout, so the form only grows when there is a message to
    // show.
    label->hide();
    return label;
}

QPushButton* chip(const QString& text, const QString& objectName, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(objectName);
    button->setAccessibleName(text);
    button->setProperty("welcomeRole", QStringLiteral("chip"));
    button->setCheckable(true);
    // The buttons do not exclude each other by themselves. A click toggles the chip before its
    // handler runs, and syncChips() then sets both chips of a pair from the form's state, so
    // clicking the chosen chip again leaves it checked.
    button->setAutoExclusive(false);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// Marks a field as holding an error, for the style sheet's danger border.
void markInvalid(QWidget* field, bool invalid)
{
    // A property that was never set reads as false, so clearing a field that had no error costs no
    // restyling.
    if (field->property("invalid").toBool() == invalid)
        return;
    field->setProperty("invalid", invalid);
    // Style sheet rules that select on a property are not evaluated again when it changes;
    // removing and reapplying the style makes the new border appear.
    field->style()->unpolish(field);
    field->style()->polish(field);
}

// A number with at most `places` decimals (the field's step), allowing for binary fractions.
bool onStepGrid(double value, int places)
{
    // With two places, 1.1 becomes 110.00000000000001 and passes thanks to the tolerance, while
    // 12.345 becomes 1234.5 and fails. With no places only whole numbers pass.
    const double scaled = value * std::pow(10.0, places);
    return std::abs(scaled - std::round(scaled)) < 1e-6;
}

} // namespace

// Builds the widgets from top to bottom, connects them, and only then calls setTheme() and
// reset(), which fill them with values. Those two touch nearly the whole form, so a new widget
// they use has to be created before them.
NewAlbumForm::NewAlbumForm(DesignerSession& session, Preferences& preferences, QWidget* parent)
    : QWidget(parent)
    , session_(session)
    , preferences_(preferences)
{
    setObjectName(QStringLiteral("newAlbumForm"));
    setAccessibleName(QStringLiteral("New Album"));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    // Name.
    column->addWidget(fieldLabel(QStringLiteral("Project Name"), QStringLiteral("projectNameLabel"), this));
    nameField_ = new QLineEdit(this);
    nameField_->setObjectName(QStringLiteral("projectNameField"));
    nameField_->setAccessibleName(QStringLiteral("Project Name"));
    nameField_->setPlaceholderText(QStringLiteral("e.g. Summer in Lisbon 2026"));
    nameField_->setClearButtonEnabled(false);
    column->addWidget(nameField_);
    nameError_ = messageLabel(QStringLiteral("nameError"), this);
    column->addWidget(nameError_);
    column->addSpacing(12);

    // Format and size: title with the unit chips on the right.
    auto* sizeHeader = new QHBoxLayout();
    sizeHeader->setSpacing(8);
    sizeHeader->addWidget(fieldLabel(QStringLiteral("Album Format and Size"), QStringLiteral("formatLabel"), this));
    sizeHeader->addStretch(1);
    auto* unitGroup = new QWidget(this);
    unitGroup->setObjectName(QStringLiteral("unitChips"));
    unitGroup->setAccessibleName(QStringLiteral("Measurement unit"));
    auto* unitRow = new QHBoxLayout(unitGroup);
    unitRow->setContentsMargins(0, 0, 0, 0);
    unitRow->setSpacing(4);
    unitIn_ = chip(QStringLiteral("in"), QStringLiteral("unitChipIn"), unitGroup);
    unitCm_ = chip(QStringLiteral("cm"), QStringLiteral("unitChipCm"), unitGroup);
    unitRow->addWidget(unitIn_);
    unitRow->addWidget(unitCm_);
    sizeHeader->addWidget(unitGroup);
    column->addLayout(sizeHeader);

    auto* familyLine = new QHBoxLayout();
    familyLine->setSpacing(8);
    auto* standards = new QLabel(QStringLiteral("Standard sizes"), this);
    standards->setObjectName(QStringLiteral("standardSizesLabel"));
    standards->setProperty("welcomeRole", QStringLiteral("hint"));
    familyLine->addWidget(standards);
    familyLine->addStretch(1);
    auto* familyGroup = new QWidget(this);
    familyGroup->setObjectName(QStringLiteral("familyChips"));
    familyGroup->setAccessibleName(QStringLiteral("Regional album size standards"));
    auto* familyRow = new QHBoxLayout(familyGroup);
    familyRow->setContentsMargins(0, 0, 0, 0);
    familyRow->setSpacing(4);
    // In a button's text a single ampersand marks a shortcut letter, so it is doubled to be shown.
    // chip() copies the text to the accessible name, where the doubling would be read literally;
    // the next line replaces it.
    familyInch_ = chip(QStringLiteral("US && Canada"), QStringLiteral("familyChipInch"), familyGroup);
    familyInch_->setAccessibleName(QStringLiteral("US & Canada"));
    familyMetric_ = chip(QStringLiteral("Europe"), QStringLiteral("familyChipMetric"), familyGroup);
    familyRow->addWidget(familyInch_);
    familyRow->addWidget(familyMetric_);
    familyLine->addWidget(familyGroup);
    column->addLayout(familyLine);
    column->addSpacing(4);

    auto* cards = new QHBoxLayout();
    cards->setSpacing(12);
    for (const OrientationCard& choice : orientationCards()) {
        auto* card = new FormatCard(QString::fromLatin1(choice.label), QSize(choice.iconWidth, choice.iconHeight), this);
        const QString key = QString::fromLatin1(choice.key);
        // Capitalises the first letter of the key, so a key "square" would give
        // "formatCardSquare".
        card->setObjectName(QStringLiteral("formatCard") + key.left(1).toUpper() + key.mid(1));
        const Orientation orientation = choice.orientation;
        connect(card, &FormatCard::clicked, this, [this, orientation] { chooseOrientation(orientation); });
        cards->addWidget(card);
        // The list keeps the order of orientationCards(); syncChips() pairs the two by index.
        formatCards_ << card;
    }
    column->addLayout(cards);
    column->addSpacing(4);

    sizeList_ = new ChevronComboBox(this);
    sizeList_->setObjectName(QStringLiteral("sizeList"));
    sizeList_->setAccessibleName(QStringLiteral("Album size"));
    sizeList_->setCursor(Qt::PointingHandCursor);
    column->addWidget(sizeList_);

    customRow_ = new QWidget(this);
    customRow_->setObjectName(QStringLiteral("customSizeFields"));
    auto* customLayout = new QHBoxLayout(customRow_);
    customLayout->setContentsMargins(0, 0, 0, 0);
    customLayout->setSpacing(12);
    customWidth_ = new NumberField(1, 0.01, customRow_);
    customWidth_->setObjectName(QStringLiteral("customWidthField"));
    customHeight_ = new NumberField(1, 0.01, customRow_);
    customHeight_->setObjectName(QStringLiteral("customHeightField"));
    auto* times = new QLabel(QStringLiteral("×"), customRow_);
    times->setObjectName(QStringLiteral("customSizeTimes"));
    times->setProperty("welcomeRole", QStringLiteral("hint"));
    customLayout->addWidget(customWidth_, 1);
    customLayout->addWidget(times);
    customLayout->addWidget(customHeight_, 1);
    customRow_->hide();
    column->addWidget(customRow_);
    // Two labels serve the custom size: this one for a number that breaks its rule, and sizeError_
    // for a dimension that was left out.
    customHint_ = messageLabel(QStringLiteral("customSizeHint"), this);
    column->addWidget(customHint_);
    sizeError_ = messageLabel(QStringLiteral("sizeError"), this);
    column->addWidget(sizeError_);
    column->addSpacing(12);

    // Margins and gap side by side.
    auto* spacingRow = new QHBoxLayout();
    spacingRow->setSpacing(16);
    // Stacks a label over its field and gives the field the label's text as its accessible name.
    // The columns share the row's width equally.
    const auto spacingColumn = [this, spacingRow](const QString& label, const QString& labelName, NumberField* field) {
        auto* box = new QVBoxLayout();
        box->setSpacing(8);
        box->addWidget(fieldLabel(label, labelName, this));
        field->setAccessibleName(label);
        box->addWidget(field);
        spacingRow->addLayout(box, 1);
    };
    margin_ = new NumberField(0, 1, this);
    margin_->setObjectName(QStringLiteral("marginField"));
    gap_ = new NumberField(0, 1, this);
    gap_->setObjectName(QStringLiteral("gapField"));
    spacingColumn(QStringLiteral("Page Margins (px)"), QStringLiteral("marginLabel"), margin_);
    spacingColumn(QStringLiteral("Gap Spacing (px)"), QStringLiteral("gapLabel"), gap_);
    margin_->setToolTip(QStringLiteral("A whole number from 0 to 25"));
    gap_->setToolTip(QStringLiteral("A whole number from 0 to 10"));
    bleed_ = new BleedChoice(this);
    bleed_->setObjectName(QStringLiteral("bleedField"));
    bleed_->setToolTip(QStringLiteral("Printed beyond the page's edge and cut away by the lab"));
    {
        // Laid out by hand like the two columns before it, because the helper accepts only a
        // NumberField.
        auto* box = new QVBoxLayout();
        box->setSpacing(8);
        box->addWidget(fieldLabel(QStringLiteral("Bleed"), QStringLiteral("bleedLabel"), this));
        bleed_->setAccessibleName(QStringLiteral("Bleed"));
        box->addWidget(bleed_);
        spacingRow->addLayout(box, 1);
    }
    column->addLayout(spacingRow);
    spacingHint_ = messageLabel(QStringLiteral("spacingHint"), this);
    column->addWidget(spacingHint_);
    column->addSpacing(16);

    create_ = new QPushButton(QStringLiteral("Create Album"), this);
    create_->setObjectName(QStringLiteral("createAlbumButton"));
    create_->setAccessibleName(QStringLiteral("Create Album"));
    create_->setProperty("variant", QStringLiteral("primary"));
    create_->setDefault(true);
    create_->setMinimumHeight(44);
    // The button owns the effect. updateCreateEnabled() fetches it without a null test, so it has
    // to be in place before reset() runs.
    create_->setGraphicsEffect(new QGraphicsOpacityEffect(create_));
    column->addWidget(create_);
    column->addStretch(1);

    // Keyboard order follows the form from top to bottom.
    QWidget* order[] = {nameField_, unitIn_, unitCm_, familyInch_, familyMetric_};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    // The last widget linked is carried through both loops, so the cards, however many there are,
    // join the chips before them to the size list after them.
    QWidget* previous = familyMetric_;
    for (FormatCard* card : formatCards_) {
        setTabOrder(previous, card);
        previous = card;
    }
    for (QWidget* next :
         {static_cast<QWidget*>(sizeList_), static_cast<QWidget*>(customWidth_), static_cast<QWidget*>(customHeight_),
          static_cast<QWidget*>(margin_), static_cast<QWidget*>(gap_), static_cast<QWidget*>(create_)}) {
        setTabOrder(previous, next);
        previous = next;
    }

    // textChanged also fires when the program sets the text, so clearing the name in reset()
    // updates the button too.
    connect(nameField_, &QLineEdit::textChanged, this, [this] {
        setNameError({});
        updateCreateEnabled();
    });
    connect(unitIn_, &QPushButton::clicked, this, [this] { chooseUnit("in"); });
    connect(unitCm_, &QPushButton::clicked, this, [this] { chooseUnit("cm"); });
    connect(familyInch_, &QPushButton::clicked, this, [this] { chooseFamily("inch"); });
    connect(familyMetric_, &QPushButton::clicked, this, [this] { chooseFamily("metric"); });
    // This signal also fires when the program changes the list, which is why buildSizeList()
    // raises a flag that the handler checks.
    connect(sizeList_, &QComboBox::currentIndexChanged, this, &NewAlbumForm::sizeListChosen);
    // textEdited fires only for the user's own typing, so the texts set by reset() and
    // chooseUnit() do not come through here. The hint is shared by both fields, but setFieldHint()
    // unmarks only the one it is given; the other is unmarked separately.
    for (NumberField* field : {customWidth_, customHeight_})
        connect(field, &QLineEdit::textEdited, this, [this] {
            setSizeError({});
            setFieldHint(customHint_, customWidth_, {});
            markInvalid(customHeight_, false);
        });
    for (NumberField* field : {margin_, gap_})
        connect(field, &QLineEdit::textEdited, this, [this] {
            setFieldHint(spacingHint_, margin_, {});
            markInvalid(gap_, false);
        });
    // Enter in any field submits the form, as in a web form.
    for (QLineEdit* field : {nameField_, static_cast<QLineEdit*>(customWidth_), static_cast<QLineEdit*>(customHeight_),
                             static_cast<QLineEdit*>(margin_), static_cast<QLineEdit*>(gap_)})
        connect(field, &QLineEdit::returnPressed, this, &NewAlbumForm::submit);
    connect(create_, &QPushButton::clicked, this, &NewAlbumForm::submit);

    setTheme(session_.theme());
    reset();
}

// Puts the entries back to their starting values. The family comes first because the default unit
// depends on it, and the family and orientation must both be set before the default size can be
// looked up.
void NewAlbumForm::reset()
{
    // Converts the preference's optional text to the string type the default functions take; a
    // missing value stays missing, so that they can choose a default.
    const auto stored = [this](const QString& key) -> std::optional<std::string> {
        if (const auto value = preferences_.value(key))
            return value->toStdString();
        return std::nullopt;
    };
    family_ = defaultFamily(stored(prefkeys::kAlbumPresetFamily), userRegion().toStdString());
    unit_ = defaultUnit(stored(prefkeys::kAlbumUnit), family_);
    orientation_ = Orientation::Square;
    sizeChoice_ = defaultPreset(family_, orientation_);
    nameField_->clear();
    clearCustomFields();
    margin_->setText(QStringLiteral("10"));
    gap_->setText(QStringLiteral("5"));
    setNameError({});
    setSizeError({});
    setFieldHint(customHint_, customWidth_, {});
    setFieldHint(spacingHint_, margin_, {});
    markInvalid(customHeight_, false);
    markInvalid(gap_, false);
    // Changing the members does not touch the widgets, so the chips, cards and size list are
    // brought up to date here.
    syncChips();
    buildSizeList();
    updateCreateEnabled();
}

void NewAlbumForm::focusName()
{
    nameField_->setFocus(Qt::OtherFocusReason);
}

void NewAlbumForm::setTheme(ThemeName theme)
{
    theme_ = theme;
    for (FormatCard* card : formatCards_)
        card->setTheme(theme);
    // The cast holds because the constructor creates a ChevronComboBox for this member; it has to
    // change together with that line.
    static_cast<ChevronComboBox*>(sizeList_)->setChevronColor(theme::color(theme, PaletteRole::TextSecondary));
    bleed_->setChevronColor(theme::color(theme, PaletteRole::TextSecondary));
}

// Shows the form's state on the chips, cards and placeholders. setChecked() does not emit clicked,
// so the choose methods are not called again from here.
void NewAlbumForm::syncChips()
{
    unitIn_->setChecked(unit_ == "in");
    unitCm_->setChecked(unit_ == "cm");
    familyInch_->setChecked(family_ == "inch");
    familyMetric_->setChecked(family_ == "metric");
    for (int i = 0; i < formatCards_.size(); ++i)
        formatCards_[i]->setChecked(orientationCards()[size_t(i)].orientation == orientation_);
    const QString unit = qs(unit_);
    customWidth_->setPlaceholderText(QStringLiteral("Width (%1)").arg(unit));
    customHeight_->setPlaceholderText(QStringLiteral("Height (%1)").arg(unit));
    customWidth_->setAccessibleName(QStringLiteral("Custom width in %1").arg(unit));
    customHeight_->setAccessibleName(QStringLiteral("Custom height in %1").arg(unit));
}

// Refills the list for the current family, orientation and unit, and selects the entry that
// matches sizeChoice_. Call it after any of these has changed.
void NewAlbumForm::buildSizeList()
{
    // Clearing, adding the first item and selecting all change the current index. Without the
    // flag, sizeListChosen() would overwrite sizeChoice_ before it is looked up below.
    rebuildingList_ = true;
    sizeList_->clear();
    // The visible text is formatted for the unit, while the item's data keeps the preset's own
    // value, so a choice survives a change of unit.
    for (const PresetOption& option : presetOptions(family_, orientation_))
        sizeList_->addItem(qs(formatAlbumSize(option.value, unit_, true)), qs(option.value));
    sizeList_->addItem(QStringLiteral("Custom size"), QString());
    const int chosen = sizeList_->findData(qs(sizeChoice_));
    // The custom entry is added last, so a choice that matches no preset selects it: with five
    // presets the count is 6 and the index 5.
    sizeList_->setCurrentIndex(chosen >= 0 ? chosen : sizeList_->count() - 1);
    rebuildingList_ = false;
    // The handler was muted during the refill, so the custom fields have to be shown or hidden
    // here.
    showCustomFields();
}

void NewAlbumForm::sizeListChosen(int index)
{
    // An index below zero means that nothing is selected, so there is no item to read.
    if (rebuildingList_ || index < 0)
        return;
    sizeChoice_ = sizeList_->itemData(index).toString().toStdString();
    setSizeError({});
    showCustomFields();
}

void NewAlbumForm::showCustomFields()
{
    customRow_->setVisible(isCustomChosen());
    // A hint about the custom fields would make no sense once they are hidden.
    if (!isCustomChosen())
        setFieldHint(customHint_, customWidth_, {});
}

void NewAlbumForm::clearCustomFields()
{
    customWidth_->clear();
    customHeight_->clear();
}

// The presets offered depend on the orientation, so the earlier size is dropped for the new
// default and typed dimensions are cleared. The unit stays as it is.
void NewAlbumForm::chooseOrientation(Orientation orientation)
{
    orientation_ = orientation;
    sizeChoice_ = defaultPreset(family_, orientation_);
    clearCustomFields();
    setSizeError({});
    syncChips();
    buildSizeList();
}

// Besides the size, a change of family also sets the unit: "metric" gives cm and anything else
// gives inches. The user can still switch the unit afterwards, and both values are stored for the
// next reset().
void NewAlbumForm::chooseFamily(const std::string& family)
{
    family_ = family;
    sizeChoice_ = defaultPreset(family_, orientation_);
    clearCustomFields();
    setSizeError({});
    unit_ = family == "metric" ? "cm" : "in";
    preferences_.setValue(prefkeys::kAlbumPresetFamily, qs(family_));
    preferences_.setValue(prefkeys::kAlbumUnit, qs(unit_));
    syncChips();
    buildSizeList();
}

void NewAlbumForm::chooseUnit(const std::string& unit)
{
    // convertEnteredMeasure() is told only the target unit, so a second click on the chosen chip
    // must not convert the numbers again. The test needs the old unit and therefore stands before
    // the assignment below.
    if (isCustomChosen() && unit != unit_) {
        customWidth_->setText(qs(convertEnteredMeasure(customWidth_->text().toStdString(), unit)));
        customHeight_->setText(qs(convertEnteredMeasure(customHeight_->text().toStdString(), unit)));
    }
    unit_ = unit;
    preferences_.setValue(prefkeys::kAlbumUnit, qs(unit_));
    syncChips();
    // The entries' texts name sizes in the chosen unit, so they are made anew; sizeChoice_ is
    // unchanged and the same entry is selected again.
    buildSizeList();
}

// An empty message clears the error: the label is hidden and the field loses its mark.
void NewAlbumForm::setNameError(const QString& message)
{
    nameError_->setText(message);
    nameError_->setAccessibleName(message);
    nameError_->setVisible(!message.isEmpty());
    markInvalid(nameField_, !message.isEmpty());
}

// Unlike the name error, this one marks no field, since it concerns both dimensions together.
void NewAlbumForm::setSizeError(const QString& message)
{
    sizeError_->setText(message);
    sizeError_->setAccessibleName(message);
    sizeError_->setVisible(!message.isEmpty());
}

// Shows a message and moves the focus to the field it concerns. An empty message hides the label
// and removes the mark but leaves the focus alone, so clearing a hint while the user types does
// not pull the cursor away.
void NewAlbumForm::setFieldHint(QLabel* hint, QLineEdit* field, const QString& message)
{
    hint->setText(message);
    hint->setAccessibleName(message);
    hint->setVisible(!message.isEmpty());
    markInvalid(field, !message.isEmpty());
    if (!message.isEmpty())
        field->setFocus(Qt::OtherFocusReason);
}

// Checks the custom dimensions, if in use, and then the spacing. It stops at the first broken
// rule, shows that one hint and returns false.
bool NewAlbumForm::fieldsFollowTheirRules()
{
    if (isCustomChosen()) {
        for (NumberField* field : {customWidth_, customHeight_}) {
            if (field->text().trimmed().isEmpty())
                continue; // an empty dimension is the size error's case
            const double value = field->number();
            // 12.34 passes, while 0.99 is too small and 12.345 has a decimal too many.
            if (std::isnan(value) || value < 1 || !onStepGrid(value, 2)) {
                const QString which = field == customWidth_ ? QStringLiteral("Width") : QStringLiteral("Height");
                setFieldHint(customHint_, field, QStringLiteral("%1 must be at least 1, with at most two decimals.").arg(which));
                return false;
            }
        }
    }
    // Each row holds a field, its largest allowed value and the name used in the message, so a
    // limit changed here changes the check and the hint together. The tooltips set in the
    // constructor repeat the limits and have to be changed as well.
    const struct {
        NumberField* field;
        int maximum;
        const char* name;
    } spacing[] = {{margin_, 25, "Page margins"}, {gap_, 10, "Gap spacing"}};
    for (const auto& rule : spacing) {
        const double value = rule.field->number();
        // For the margins 0 and 25 pass, while 26 and 2.5 do not.
        if (std::isnan(value) || value < 0 || value > rule.maximum || !onStepGrid(value, 0)) {
            setFieldHint(
                spacingHint_, rule.field,
                QStringLiteral("%1 must be a whole number from 0 to %2.").arg(QLatin1String(rule.name)).arg(rule.maximum));
            return false;
        }
    }
    return true;
}

void NewAlbumForm::updateCreateEnabled()
{
    // A name of blanks alone counts as empty, just as it does in submit().
    const bool enabled = !nameField_->text().trimmed().isEmpty();
    create_->setEnabled(enabled);
    create_->setCursor(enabled ? Qt::PointingHandCursor : Qt::ForbiddenCursor);
    static_cast<QGraphicsOpacityEffect*>(create_->graphicsEffect())->setOpacity(enabled ? 1.0 : 0.5);
}

// Runs from the button and from Enter in a text field. The checks go from the number rules to the
// name, to duplicates and to missing dimensions; a failure shows its message and returns with the
// entries kept.
void NewAlbumForm::submit()
{
    if (!fieldsFollowTheirRules())
        return;
    const QString name = nameField_->text().trimmed();
    // Enter reaches this point even while the button is disabled, so the name has to be tested
    // here too.
    if (name.isEmpty()) {
        setNameError(QStringLiteral("Please enter a name for your album."));
        nameField_->setFocus(Qt::OtherFocusReason);
        return;
    }
    for (const RecentProject& project : session_.project().recentProjects()) {
        // Blanks at the ends and letter case are ignored, so "summer " clashes with an existing
        // "Summer".
        if (project.name.trimmed().compare(name, Qt::CaseInsensitive) == 0) {
            setNameError(QStringLiteral("An album named “%1” already exists — choose a different name.").arg(name));
            nameField_->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    std::string size = sizeChoice_;
    if (isCustomChosen()) {
        const double width = customWidth_->number();
        const double height = customHeight_->number();
        // Catches a dimension left empty, which the rule check lets pass on purpose. The negated
        // form also refuses NaN, because a comparison with NaN is false.
        if (!(width > 0 && height > 0)) {
            setSizeError(QStringLiteral("Enter a valid width and height."));
            return;
        }
        // A custom size is built from the numbers together with their unit; a preset is passed on
        // exactly as the list's data held it.
        size = customSize(width, height, unit_);
    }
    setNameError({});
    setSizeError({});

    AlbumSettings settings;
    settings.name = name.toStdString();
    settings.size = size;
    settings.unit = unit_;
    settings.presetFamily = family_;
    settings.margin = margin_->number();
    settings.gap = gap_->number();
    // With no bleed chosen the setting is left untouched instead of being set to zero.
    if (bleed_->millimetres() > 0)
        settings.bleed = bleed_->millimetres();
    session_.project().startProject(settings);
}

} // namespace quillory
