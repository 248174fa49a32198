/*
 * Gives the cover's sections their shared controls and two ways to write: patch() for a finished
 * change, and a preview closed by endPreview() for a colour still being tried out. A slider is a
 * range plus a read and a write function, so the same code can serve any numeric field of the
 * cover. addSlider() records each one in sliders_ and refresh() walks that list. Choices and
 * colours are not recorded, so a derived section has to update those in its own refresh().
 */
#include "ui/properties/CoverSection.h"

#include "session/CoverEdits.h"
#include "session/DesignerSession.h"
#include "ui/ScreenServices.h"
#include "ui/colour/ColourButton.h"
#include "ui/properties/LiveEditSlider.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace quillory {

// A slider over a range of decimals, in whole steps; its label shows the value.
struct CoverSection::Slider {
    QLabel* label = nullptr;
    LiveEditSlider* slider = nullptr;
    double min = 0;
    double step = 1;
    std::function<QString(double)> caption;
    std::function<double(const CoverFields&)> read;
    std::function<void(CoverFields&, double)> write;

    // Rounding to six decimals removes binary noise: with min 0.2 and step 0.05, position 2 adds
    // up to 0.30000000000000004 and comes out as 0.3. Without it the exact comparison made before
    // a commit could see a change where there is none.
    double valueAt(int position) const { return std::round((min + position * step) * 1e6) / 1e6; }
    // Picks the nearest step, so a value between steps is allowed: 0.33 with min 0.2 and step 0.05
    // is 2.6 steps and lands on position 3. The step must not be zero.
    int positionOf(double value) const { return int(std::lround((value - min) / step)); }
};

QWidget* coverFieldRow(QWidget* parent, const QString& name)
{
    auto* row = new QWidget(parent);
    row->setObjectName(name);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    return row;
}

QWidget* coverFieldBox(QWidget* parent, const QString& name)
{
    auto* box = new QWidget(parent);
    box->setObjectName(name);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    return box;
}

QVBoxLayout* coverFieldColumn(QWidget* box)
{
    // The cast is unchecked, so the box has to come from coverFieldBox(); a row has a horizontal
    // layout.
    return static_cast<QVBoxLayout*>(box->layout());
}

QString percentText(double value)
{
    // Rounds instead of truncating, because 0.29 * 100 is slightly below 29 in binary and would
    // otherwise read "28".
    return QString::number(std::lround(value * 100));
}

QString capitalised(const QString& word)
{
    return word.left(1).toUpper() + word.mid(1);
}

QString fromUtf8View(std::string_view text)
{
    // The length is passed along because a string view need not end in a null character.
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

CoverSection::CoverSection(ScreenServices& services, const QString& objectName, const QString& heading, QWidget* parent)
    : PropertiesSection(objectName, heading, parent)
    , services_(services)
{
}

// Defined here because Slider is complete only in this file, and destroying the unique_ptrs needs
// the whole type.
CoverSection::~CoverSection() = default;

void CoverSection::patch(const std::function<void(CoverFields&)>& change)
{
    CoverEdits(services_.session).patch(change);
}

void CoverSection::connectColour(ColourButton* button, std::function<void(CoverFields&, const std::string&)> write)
{
    // The cover follows the colour live; the edit becomes one step when it is finished.
    connect(button, &ColourButton::colourChanged, this, [this, write = std::move(write)](const QString& colour) {
        const std::string value = colour.toStdString();
        CoverEdits(services_.session).preview([&](CoverFields& cover) { write(cover, value); });
    });
    connect(button, &ColourButton::editFinished, &services_.session, &DesignerSession::endPreview);
}

ColourButton* CoverSection::addColourField(QWidget* row, const QString& name, const QString& label,
                                           std::function<void(CoverFields&, const std::string&)> write)
{
    auto* button = new ColourButton(services_, row);
    button->setObjectName(name);
    button->setToolTip(label);
    row->layout()->addWidget(makeFieldLabel(name + QStringLiteral("Label"), label, button, row));
    // Needs a row made by coverFieldRow(), since the stretch is added through its horizontal
    // layout.
    static_cast<QHBoxLayout*>(row->layout())->addStretch(1);
    row->layout()->addWidget(button);
    connectColour(button, std::move(write));
    return button;
}

// No button group ties the choices together: a click toggles just the clicked button, and the
// section's refresh() sets the checked states from the cover.
QPushButton* CoverSection::addChoice(QWidget* row, const QString& name, const QString& text)
{
    auto* button = new QPushButton(text, row);
    button->setObjectName(name);
    button->setAccessibleName(text);
    button->setCheckable(true);
    button->setProperty("coverChoice", true);
    row->layout()->addWidget(button);
    return button;
}

CoverSection::Slider* CoverSection::addSlider(QWidget* owner, const QString& name, double min, double max, double step,
                                              std::function<QString(double)> caption,
                                              std::function<double(const CoverFields&)> read,
                                              std::function<void(CoverFields&, double)> write)
{
    // Each slider has its own allocation, so the raw pointer held by the lambdas below stays valid
    // when the vector grows.
    auto* slider = sliders_.emplace_back(std::make_unique<Slider>()).get();
    slider->min = min;
    slider->step = step;
    slider->caption = std::move(caption);
    slider->read = std::move(read);
    slider->write = std::move(write);
    slider->slider = new LiveEditSlider(owner);
    slider->slider->setObjectName(name);
    slider->slider->setOrientation(Qt::Horizontal);
    // The widget counts whole steps from zero: 0.25 to 3 in steps of 0.05 gives positions 0 to 55.
    slider->slider->setRange(0, slider->positionOf(max));
    slider->label = makeFieldLabel(name + QStringLiteral("Label"), QString(), slider->slider, owner);
    auto* box = coverFieldColumn(owner);
    box->addWidget(slider->label);
    box->addWidget(slider->slider);

    auto show = [slider](int position) {
        const QString text = slider->caption(slider->valueAt(position));
        slider->label->setText(text);
        slider->slider->setAccessibleName(text);
    };
    auto commit = [this, slider](int position) {
        const double value = slider->valueAt(position);
        const SpreadRef spread = services_.session.activeSpread();
        // A drag that ends on the value the cover already has writes nothing, and so adds no undo
        // step.
        if (spread && spread->isCover() && slider->read(spread->cover) == value)
            return;
        patch([slider, value](CoverFields& cover) { slider->write(cover, value); });
    };
    // While dragging, only the label follows; the cover is written once, when the drag ends.
    connect(slider->slider, &LiveEditSlider::dragChanged, this, show);
    connect(slider->slider, &LiveEditSlider::dragEnded, this, [slider, commit] { commit(slider->slider->value()); });
    connect(slider->slider, &LiveEditSlider::stepped, this, [show, commit](int position) {
        show(position);
        commit(position);
    });
    return slider;
}

void CoverSection::refresh(const CoverFields& cover)
{
    for (const auto& slider : sliders_) {
        // The dragged value is not in the cover yet, so showing the cover's value would pull the
        // handle back.
        if (slider->slider->isDragging())
            continue;
        const double value = slider->read(cover);
        slider->slider->showValue(slider->positionOf(value));
        // The caption uses the cover's own value, not the slider's step, so an in-between 0.33
        // still reads as 33 percent while the handle sits at 0.35.
        const QString text = slider->caption(value);
        slider->label->setText(text);
        slider->slider->setAccessibleName(text);
    }
}

} // namespace quillory
