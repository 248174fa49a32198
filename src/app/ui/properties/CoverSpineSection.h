#pragma once
// "Spine": the front photo running over the spine or a colour of its own, and its width.

#include "ui/properties/CoverSection.h"

namespace quillory {

class CoverSpineSection : public CoverSection {
    Q_OBJECT
public:
    CoverSpineSection(ScreenServices& services, QWidget* parent);

    void refresh(const CoverFields& cover) override;

private:
    QPushButton* spineFront_ = nullptr;
    QPushButton* spineCustom_ = nullptr;
    QWidget* spineColourField_ = nullptr;
    ColourButton* spineColour_ = nullptr;
};

} // namespace quillory
