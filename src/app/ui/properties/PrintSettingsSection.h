#pragma once
// "Print": what the lab receives. The bleed around every sheet, the safe zone inside its trim
// (both in millimetres, shown by the editors' guides) and the output colour space: sRGB,
// Adobe RGB (1998), or the lab's own ICC profile, chosen as a file whose path the user's
// preferences keep and whose description is shown. Album settings, like the photos' corners.

#include "ui/properties/PropertiesSection.h"

#include <functional>

class QComboBox;
class QLabel;
class QPushButton;

namespace quillory {

class BleedChoice;
struct ScreenServices;

class PrintSettingsSection : public PropertiesSection {
    Q_OBJECT
public:
    explicit PrintSettingsSection(ScreenServices& services, QWidget* parent = nullptr);

    // Shows the album's values and the lab profile's description.
    void refresh();

    // Asks for the lab's profile file; tests answer in place of the dialog.
    void setProfileChooser(std::function<QString()> chooser) { chooseProfile_ = std::move(chooser); }

private:
    void chooseLabProfile();

    ScreenServices& services_;
    BleedChoice* bleed_;
    QComboBox* safeZone_;
    QComboBox* colourSpace_;
    QLabel* labProfile_;
    QPushButton* chooseLab_;
    std::function<QString()> chooseProfile_;
};

} // namespace quillory
