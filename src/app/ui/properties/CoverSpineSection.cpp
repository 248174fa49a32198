/*
 * Builds the controls for the spine's fill mode, colour and width, and shows the cover's values in
 * them. The clicks and edits only write to the cover; which button is checked and whether the
 * colour row is visible is decided in refresh(), from the stored mode.
 */
#include "ui/properties/CoverSpineSection.h"

#include "session/DesignerSession.h"
#include "ui/ScreenServices.h"
#include "ui/colour/ColourButton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace quillory {

CoverSpineSection::CoverSpineSection(ScreenServices& services, QWidget* parent)
    : CoverSection(services, QStringLiteral("coverSpine"), QStringLiteral("Spine"), parent)
{
    auto* fillRow = coverFieldRow(this, QStringLiteral("coverSpineFillRow"));
    body()->addWidget(makeFieldLabel(QStringLiteral("coverSpineFillLabel"), QStringLiteral("Spine fill"), fillRow, this));
    spineFront_ = addChoice(fillRow, QStringLiteral("coverSpineFront"), QStringLiteral("Match front"));
    spineCustom_ = addChoice(fillRow, QStringLiteral("coverSpineCustom"), QStringLiteral("Custom colour"));
    connect(spineFront_, &QPushButton::clicked, this,
            [this] { patch([](CoverFields& c) { c.setSpineMode(SpineMode::Front); }); });
    connect(spineCustom_, &QPushButton::clicked, this,
            [this] { patch([](CoverFields& c) { c.setSpineMode(SpineMode::Color); }); });
    body()->addWidget(fillRow);

    spineColourField_ = coverFieldRow(this, QStringLiteral("coverSpineColourRow"));
    // Writes the colour alone and leaves the mode as it is; the row is visible only in the custom
    // mode, so the two agree.
    spineColour_ = addColourField(spineColourField_, QStringLiteral("coverSpineColour"), QStringLiteral("Spine colour"),
                                  [](CoverFields& c, const std::string& colour) { c.spineColor = colour; });
    body()->addWidget(spineColourField_);

    auto* widthBox = coverFieldBox(this, QStringLiteral("coverSpineWidthField"));
    // Runs from 0.25 to 3 in 55 steps of 0.05, with two decimals in the caption, so that
    // neighbouring steps such as 1.05 and 1.10 read differently.
    addSlider(
        widthBox, QStringLiteral("coverSpineWidth"), 0.25, 3, 0.05,
        [](double v) { return QStringLiteral("Spine width (%1\")").arg(v, 0, 'f', 2); },
        [](const CoverFields& c) { return c.spineWidthOr(); }, [](CoverFields& c, double v) { c.spineWidth = v; });
    body()->addWidget(widthBox);
}

void CoverSpineSection::refresh(const CoverFields& cover)
{
    // The base class updates the width slider, which is why this class keeps no pointer to it.
    CoverSection::refresh(cover);
    // Any mode other than Color shows as "Match front", so exactly one of the two buttons is
    // checked after a refresh.
    const bool spineCustom = cover.spineModeKind() == SpineMode::Color;
    spineFront_->setChecked(!spineCustom);
    spineCustom_->setChecked(spineCustom);
    spineColourField_->setVisible(spineCustom);
    // Set even while the row is hidden, so the colour is already right when the row appears.
    spineColour_->setValue(QString::fromStdString(cover.spineColorOr()));
}

} // namespace quillory
