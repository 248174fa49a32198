#pragma once
// "Global Settings": the page margin and the gap between photos (live edits of the current
// spread: a drag is one undo step, a key press one step of its own), "Even Out Gaps", and the
// photos' corner radius (an album setting, not undone).

#include "ui/properties/PropertiesSection.h"

class QLabel;
class QPushButton;

namespace quillory {

class LiveEditSlider;
struct ScreenServices;

class GlobalSettingsSection : public PropertiesSection {
    Q_OBJECT
public:
    static constexpr int kMaxMargin = 25;
    static constexpr int kMaxGap = 10;
    static constexpr int kMaxCornerRadius = 40;

    explicit GlobalSettingsSection(ScreenServices& services, QWidget* parent = nullptr);

    static QString marginLabel(double margin);
    static QString gapLabel(double gap);
    static QString cornerLabel(double radius);

    // Shows the album's current values.
    void refresh();

private:
    LiveEditSlider* addSlider(const QString& name, int maximum);

    ScreenServices& services_;
    QLabel* marginLabel_;
    LiveEditSlider* margin_;
    QLabel* gapLabel_;
    LiveEditSlider* gap_;
    QPushButton* evenOut_;
    QPushButton* applyAll_;
    QLabel* cornerLabel_;
    LiveEditSlider* corners_;
};

} // namespace quillory
