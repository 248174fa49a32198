#pragma once
// "Back Page": a photo or a solid colour on the back, and its grain.

#include "ui/properties/CoverSection.h"

namespace quillory {

class CoverBackSection : public CoverSection {
    Q_OBJECT
public:
    CoverBackSection(ScreenServices& services, QWidget* parent);

    void refresh(const CoverFields& cover) override;

private:
    QPushButton* backPhoto_ = nullptr;
    QPushButton* backSolid_ = nullptr;
    QWidget* backColourField_ = nullptr;
    ColourButton* backColour_ = nullptr;
    QWidget* grainSizeField_ = nullptr;
};

} // namespace quillory
