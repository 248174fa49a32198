#pragma once
// The "New Album" tab of the welcome screen: name, unit, size family, format, size (a preset
// or a custom size), page margins and gap. "Create Album" checks the fields and hands the new
// album's settings to the session, which opens the designer.

#include "document/AlbumSize.h"
#include "session/ThemeName.h"

#include <QWidget>

#include <string>

class QAbstractButton;
class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace quillory {

class BleedChoice;
class DesignerSession;
class FormatCard;
class NumberField;
class Preferences;

class NewAlbumForm : public QWidget {
    Q_OBJECT
public:
    NewAlbumForm(DesignerSession& session, Preferences& preferences, QWidget* parent = nullptr);

    // Back to the form's starting values: no name, square, the preferred family and unit, the
    // family's default square preset, margin 10 and gap 5, no errors.
    void reset();
    // Puts the keyboard focus in the name field (the tab was opened).
    void focusName();
    void setTheme(ThemeName theme);

    // Runs the checks of "Create Album" and creates the album when they pass.
    void submit();

private:
    void buildSizeList();
    void chooseOrientation(Orientation orientation);
    void chooseFamily(const std::string& family);
    void chooseUnit(const std::string& unit);
    void sizeListChosen(int index);
    void showCustomFields();
    void clearCustomFields();
    void setNameError(const QString& message);
    void setSizeError(const QString& message);
    // The browser-style hint under a field that breaks its own rule; empty hides it.
    void setFieldHint(QLabel* hint, QLineEdit* field, const QString& message);
    // Checks each number field's own rule in form order; false after showing the first hint.
    bool fieldsFollowTheirRules();
    void updateCreateEnabled();
    void syncChips();
    bool isCustomChosen() const { return sizeChoice_.empty(); }

    DesignerSession& session_;
    Preferences& preferences_;
    ThemeName theme_ = ThemeName::Light;

    Orientation orientation_ = Orientation::Square;
    std::string family_;
    std::string unit_;
    std::string sizeChoice_; // an AlbumSize, or empty for "Custom size"

    QLineEdit* nameField_;
    QLabel* nameError_;
    QPushButton* unitIn_;
    QPushButton* unitCm_;
    QPushButton* familyInch_;
    QPushButton* familyMetric_;
    QList<FormatCard*> formatCards_;
    QComboBox* sizeList_;
    QWidget* customRow_;
    NumberField* customWidth_;
    NumberField* customHeight_;
    QLabel* customHint_;
    QLabel* sizeError_;
    NumberField* margin_;
    NumberField* gap_;
    BleedChoice* bleed_;
    QLabel* spacingHint_;
    QPushButton* create_;
    QWidget* createOpacityHost_;
    bool rebuildingList_ = false;
};

} // namespace quillory
