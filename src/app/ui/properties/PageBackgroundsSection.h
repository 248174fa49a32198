#pragma once
// "Page Backgrounds": for the left and the right page of the current spread, the seven preset
// colours (the page's own one marked) and a colour control titled "Custom colour".

#include "document/Album.h"
#include "ui/properties/PropertiesSection.h"

#include <QStringList>

namespace quillory {

class ColourButton;
class SwatchButton;
struct ScreenServices;

class PageBackgroundsSection : public PropertiesSection {
    Q_OBJECT
public:
    static const QStringList& presets();

    explicit PageBackgroundsSection(ScreenServices& services, QWidget* parent = nullptr);

    // Shows the current spread's colours.
    void refresh();
    ColourButton* customColour(PageSide side) const { return side == PageSide::Right ? rightCustom_ : leftCustom_; }

private:
    struct Row {
        QList<SwatchButton*> swatches;
        ColourButton* custom = nullptr;
    };
    void addRow(PageSide page);
    void applyTheme();

    ScreenServices& services_;
    Row rows_[2];
    ColourButton* leftCustom_ = nullptr;
    ColourButton* rightCustom_ = nullptr;
};

} // namespace quillory
