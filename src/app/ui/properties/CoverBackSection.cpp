/*
 * Builds the back page's fill and grain controls and keeps them in step with the cover. The
 * constructor creates the widgets once and gives each an edit that changes a CoverFields. State
 * flows the other way through refresh, which sets the widgets from the cover it receives, so the
 * section keeps no copy of these values.
 */
#include "ui/properties/CoverBackSection.h"

#include "session/DesignerSession.h"
#include "ui/ScreenServices.h"
#include "ui/colour/ColourButton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace quillory {

CoverBackSection::CoverBackSection(ScreenServices& services, QWidget* parent)
    : CoverSection(services, QStringLiteral("coverBack"), QStringLiteral("Back Page"), parent)
{
    auto* fillRow = coverFieldRow(this, QStringLiteral("coverBackFillRow"));
    body()->addWidget(makeFieldLabel(QStringLiteral("coverBackFillLabel"), QStringLiteral("Fill"), fillRow, this));
    backPhoto_ = addChoice(fillRow, QStringLiteral("coverBackPhoto"), QStringLiteral("Photo"));
    backSolid_ = addChoice(fillRow, QStringLiteral("coverBackSolid"), QStringLiteral("Solid colour"));
    connect(backPhoto_, &QPushButton::clicked, this, [this] { patch([](CoverFields& c) { c.setBackMode(BackMode::Photo); }); });
    connect(backSolid_, &QPushButton::clicked, this, [this] { patch([](CoverFields& c) { c.setBackMode(BackMode::Color); }); });
    body()->addWidget(fillRow);

    backColourField_ = coverFieldRow(this, QStringLiteral("coverBackColourRow"));
    backColour_ = addColourField(backColourField_, QStringLiteral("coverBackColour"), QStringLiteral("Back colour"),
                                 [](CoverFields& c, const std::string& colour) { c.backColor = colour; });
    body()->addWidget(backColourField_);

    auto* grainBox = coverFieldBox(this, QStringLiteral("coverGrainField"));
    addSlider(
        grainBox, QStringLiteral("coverGrain"), 0, 0.6, 0.02,
        [](double v) { return QStringLiteral("Grain (%1%)").arg(percentText(v)); },
        [](const CoverFields& c) { return c.grainOr(); }, [](CoverFields& c, double v) { c.grain = v; });
    body()->addWidget(grainBox);
    grainSizeField_ = coverFieldBox(this, QStringLiteral("coverGrainSizeField"));
    // The three functions give the caption, read the value from a cover and write it back; 1.5 is
    // captioned "Grain size (1.50)".
    addSlider(
        grainSizeField_, QStringLiteral("coverGrainSize"), 0.3, 2, 0.05,
        [](double v) { return QStringLiteral("Grain size (%1)").arg(v, 0, 'f', 2); },
        [](const CoverFields& c) { return c.grainScaleOr(); }, [](CoverFields& c, double v) { c.grainScale = v; });
    body()->addWidget(grainSizeField_);
}

void CoverBackSection::refresh(const CoverFields& cover)
{
    CoverSection::refresh(cover);
    // One flag drives both buttons, so exactly one is set as checked, and a mode other than Color
    // shows as Photo. setChecked doesn't emit clicked, so refreshing starts no edit.
    const bool backSolid = cover.backModeKind() == BackMode::Color;
    backPhoto_->setChecked(!backSolid);
    backSolid_->setChecked(backSolid);
    backColourField_->setVisible(backSolid);
    backColour_->setValue(QString::fromStdString(cover.backColorOr()));
    // The size of the grain matters only when there is grain: at 0 the slider is hidden, at 0.02
    // it appears.
    grainSizeField_->setVisible(cover.grainOr() > 0);
}

} // namespace quillory
