#pragma once
// The properties panel of the designer screen, for ordinary spreads: the layout picker,
// "Global Settings", the "Left Page Layout" and "Right Page Layout" template grids and "Page
// Backgrounds", in a column that scrolls. On the cover these sections give way to the cover's
// own panel when one is set (`setCoverPanel`), else to nothing.

#include "document/Album.h"
#include <QScrollArea>

namespace quillory {

class GlobalSettingsSection;
class PrintSettingsSection;
class LayoutPickerSection;
class PageBackgroundsSection;
class PageTemplateGrid;
struct ScreenServices;

class SpreadPropertiesPanel : public QScrollArea {
    Q_OBJECT
public:
    explicit SpreadPropertiesPanel(ScreenServices& services, QWidget* parent = nullptr);

    // The panel shown instead while the current spread is the cover (the panel takes it).
    void setCoverPanel(QWidget* panel);
    QWidget* coverPanel() const { return coverPanel_; }

    LayoutPickerSection* layoutPicker() const { return picker_; }
    GlobalSettingsSection* globalSettings() const { return global_; }
    PrintSettingsSection* printSettings() const { return print_; }
    PageTemplateGrid* templateGrid(PageSide side) const { return side == PageSide::Right ? rightTemplates_ : leftTemplates_; }
    PageBackgroundsSection* pageBackgrounds() const { return backgrounds_; }

private:
    void follow();

    ScreenServices& services_;
    QWidget* content_;
    QWidget* spreadSections_;
    QWidget* coverPanel_ = nullptr;
    LayoutPickerSection* picker_;
    GlobalSettingsSection* global_;
    PrintSettingsSection* print_;
    PageTemplateGrid* leftTemplates_;
    PageTemplateGrid* rightTemplates_;
    PageBackgroundsSection* backgrounds_;
};

} // namespace quillory
