/*
 * Builds the controls for the cover's texts, their placement, colour and shadow, and fills them
 * from the cover. Typing and colour changes go out as previews that a later endPreview() closes,
 * while buttons and sliders patch the cover directly. In the other direction refresh() sets each
 * control from the cover, except a text field in the middle of an edit and a slider being dragged.
 * The shadow's detail controls share one box, so that they can be shown and hidden together.
 */
#include "ui/properties/CoverTextSection.h"

#include "cover/CoverGeometry.h"
#include "cover/Vibe.h"
#include "session/CoverEdits.h"
#include "session/DesignerSession.h"
#include "ui/ScreenServices.h"
#include "ui/colour/ColourButton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QLineEdit>

namespace quillory {

CoverTextSection::CoverTextSection(ScreenServices& services, QWidget* parent)
    : CoverSection(services, QStringLiteral("coverText"), QStringLiteral("Cover Text"), parent)
{
    // The pointer to member says which text of the cover the field edits, so title, event name and
    // date share one set of handlers.
    auto addText = [this](const QString& name, const QString& label, const QString& placeholder,
                          std::optional<std::string> CoverFields::*field) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(name);
        edit->setPlaceholderText(placeholder);
        body()->addWidget(makeFieldLabel(name + QStringLiteral("Label"), label, edit, this));
        body()->addWidget(edit);
        // The cover follows the typing; leaving the field makes it one step.
        connect(edit, &QLineEdit::textEdited, this, [this, field](const QString& typed) {
            // Clearing the field stores an empty string, not an unset value; refresh() shows both
            // as an empty field.
            const std::string text = typed.toStdString();
            CoverEdits(services_.session).preview([field, &text](CoverFields& cover) { cover.*field = text; });
        });
        connect(edit, &QLineEdit::editingFinished, this, [this, edit] {
            // Comes before endPreview() so that a refresh it causes is not held off: pressing
            // Return also finishes the edit but leaves the focus in the field, and a focused,
            // modified field is skipped by refresh().
            edit->setModified(false); // from now on the cover's value shows again
            services_.session.endPreview();
        });
        return edit;
    };
    title_ = addText(QStringLiteral("coverTitle"), QStringLiteral("Title (front)"), QStringLiteral("e.g. Emma & James"),
                     &CoverFields::title);
    eventName_ = addText(QStringLiteral("coverEventName"), QStringLiteral("Event name (optional)"),
                         QStringLiteral("e.g. Wedding Celebration"), &CoverFields::eventName);
    date_ = addText(QStringLiteral("coverDate"), QStringLiteral("Date (optional)"), QStringLiteral("e.g. June 12, 2026"),
                    &CoverFields::date);

    auto* sizeBox = coverFieldBox(this, QStringLiteral("coverTitleSizeField"));
    // The scale runs from 0.2 to 2 in 36 steps and is shown as a percentage, so 0.35 reads "Title
    // size (35%)".
    addSlider(
        sizeBox, QStringLiteral("coverTitleSize"), 0.2, 2, 0.05,
        [](double v) { return QStringLiteral("Title size (%1%)").arg(percentText(v)); },
        [](const CoverFields& c) { return c.titleScaleOr(); }, [](CoverFields& c, double v) { c.titleScale = v; });
    body()->addWidget(sizeBox);

    auto* alignRow = coverFieldRow(this, QStringLiteral("coverAlignmentRow"));
    body()->addWidget(makeFieldLabel(QStringLiteral("coverAlignmentLabel"), QStringLiteral("Alignment"), alignRow, this));
    // Each word is the value stored in the cover and, capitalised, the button's text and the end
    // of its object name: "center" gives "Center" and "coverAlignCenter".
    for (const char* align : {"left", "center", "right"}) {
        const QString key = QString::fromLatin1(align);
        auto* button = addChoice(alignRow, QStringLiteral("coverAlign") + capitalised(key), capitalised(key));
        // Keeps the stored spelling on the button, so that refresh() can compare it with the
        // cover's alignment.
        button->setProperty("coverValue", key);
        connect(button, &QPushButton::clicked, this,
                [this, key] { patch([key](CoverFields& cover) { cover.textAlign = key.toStdString(); }); });
        alignButtons_.append(button);
    }
    body()->addWidget(alignRow);

    auto* positionRow = coverFieldRow(this, QStringLiteral("coverPositionRow"));
    body()->addWidget(makeFieldLabel(QStringLiteral("coverPositionLabel"), QStringLiteral("Position (or drag on the cover)"),
                                     positionRow, this));
    for (const char* where : {"top", "middle", "bottom"}) {
        const QString key = QString::fromLatin1(where);
        // Plain buttons, not checkable choices: each click moves the text once, and refresh()
        // marks none of them as current.
        auto* button = new QPushButton(capitalised(key), positionRow);
        button->setObjectName(QStringLiteral("coverPosition") + capitalised(key));
        button->setAccessibleName(capitalised(key));
        positionRow->layout()->addWidget(button);
        connect(button, &QPushButton::clicked, this, [this, key] {
            const auto& settings = services_.session.settings();
            // The places are worked out from the album's settings, so without settings the click
            // does nothing.
            if (!settings)
                return;
            // The lambda below gets its own copy of the settings, so it does not depend on the
            // session's object while the cover is being changed.
            const AlbumSettings album = *settings;
            patch([album, key](CoverFields& cover) {
                // Worked out from the cover being patched, at the moment of the change, so the
                // position fits its current fields and not those from when the button was made.
                const TitlePositions places = titlePositions(coverGeometry(album, cover));
                // The last branch needs no test of its own, as "bottom" is the only word left from
                // the loop.
                cover.textPos = key == QLatin1String("top")      ? places.top
                                : key == QLatin1String("middle") ? places.middle
                                                                 : places.bottom;
            });
        });
    }
    body()->addWidget(positionRow);

    auto* colourRow = coverFieldRow(this, QStringLiteral("coverTextColourRow"));
    textColour_ = addColourField(
        colourRow, QStringLiteral("coverTextColour"), QStringLiteral("Text colour"),
        [](CoverFields& cover, const std::string& colour) { cover.textColor = std::optional<std::string>(colour); });
    body()->addWidget(colourRow);

    auto* shadowRow = coverFieldRow(this, QStringLiteral("coverShadowRow"));
    shadow_ = new QPushButton(shadowRow);
    shadow_->setObjectName(QStringLiteral("coverShadowToggle"));
    shadow_->setCheckable(true);
    shadow_->setProperty("coverChoice", true);
    auto* shadowLabel = makeFieldLabel(QStringLiteral("coverShadowLabel"), QStringLiteral("Text shadow"), shadow_, shadowRow);
    shadowRow->layout()->addWidget(shadowLabel);
    static_cast<QHBoxLayout*>(shadowRow->layout())->addStretch(1);
    shadowRow->layout()->addWidget(shadow_);
    connect(shadow_, &QPushButton::clicked, this, [this] {
        const SpreadRef spread = services_.session.activeSpread();
        // Decided from the cover, not from the button, whose checked state the click has already
        // flipped. Only a stored false counts as off and turns the shadow on; in any other case
        // the click stores false.
        const bool wasOff = spread && spread->cover.shadowEnabled == false;
        patch([wasOff](CoverFields& cover) { cover.shadowEnabled = wasOff; });
    });
    body()->addWidget(shadowRow);

    shadowFields_ = coverFieldBox(this, QStringLiteral("coverShadowFields"));
    // A child of the shadow box, so it disappears together with the sliders when the shadow is
    // off.
    auto* shadowColourRow = coverFieldRow(shadowFields_, QStringLiteral("coverShadowColourRow"));
    shadowColour_ = addColourField(shadowColourRow, QStringLiteral("coverShadowColour"), QStringLiteral("Shadow colour"),
                                   [](CoverFields& cover, const std::string& colour) { cover.shadowColor = colour; });
    coverFieldColumn(shadowFields_)->addWidget(shadowColourRow);
    // Opacity goes from 0 to 1 in 20 steps of 0.05, each of them five percent in the caption.
    addSlider(
        shadowFields_, QStringLiteral("coverShadowOpacity"), 0, 1, 0.05,
        [](double v) { return QStringLiteral("Shadow opacity (%1%)").arg(percentText(v)); },
        [](const CoverFields& c) { return c.shadowOpacityOr(); }, [](CoverFields& c, double v) { c.shadowOpacity = v; });
    // The caption counts hundredths and has no percent sign: 0.12 reads "Softness (12)".
    addSlider(
        shadowFields_, QStringLiteral("coverShadowSoftness"), 0, 0.4, 0.01,
        [](double v) { return QStringLiteral("Softness (%1)").arg(percentText(v)); },
        [](const CoverFields& c) { return c.shadowBlurOr(); }, [](CoverFields& c, double v) { c.shadowBlur = v; });
    // The range is centred on zero: position 0 is -0.25, position 25 is 0 and position 50 is 0.25.
    // An unset offset is shown as 0, and showing it does not write it to the cover.
    addSlider(
        shadowFields_, QStringLiteral("coverShadowOffsetX"), -0.25, 0.25, 0.01,
        [](double v) { return QStringLiteral("Offset X (%1)").arg(percentText(v)); },
        [](const CoverFields& c) { return c.shadowX.value_or(0.0); }, [](CoverFields& c, double v) { c.shadowX = v; });
    addSlider(
        shadowFields_, QStringLiteral("coverShadowOffsetY"), -0.25, 0.25, 0.01,
        [](double v) { return QStringLiteral("Offset Y (%1)").arg(percentText(v)); },
        [](const CoverFields& c) { return c.shadowY.value_or(0.0); }, [](CoverFields& c, double v) { c.shadowY = v; });
    body()->addWidget(shadowFields_);
}

void CoverTextSection::refresh(const CoverFields& cover)
{
    CoverSection::refresh(cover);
    // A field that has the focus and unsaved typing is left alone, since setting its text would
    // move the cursor under the user's hands. Any other field takes the cover's value, also one
    // that is focused but untouched. setText() does not emit textEdited, so this starts no new
    // preview.
    for (auto [edit, value] :
         {std::pair{title_, cover.title}, std::pair{eventName_, cover.eventName}, std::pair{date_, cover.date}})
        if (!edit->hasFocus() || !edit->isModified())
            edit->setText(QString::fromStdString(value.value_or(std::string())));
    const QString align = QString::fromStdString(cover.textAlignOr());
    for (QPushButton* button : alignButtons_)
        button->setChecked(button->property("coverValue").toString() == align);
    // A colour missing at either level of the optional falls back to the colour of the cover's
    // vibe, so the button shows a colour of its own only when one is stored.
    textColour_->setValue(cover.textColor && *cover.textColor ? QString::fromStdString(**cover.textColor)
                                                              : fromUtf8View(vibeOf(cover).color));
    const bool shadowOn = cover.shadowOn();
    shadow_->setText(shadowOn ? QStringLiteral("On") : QStringLiteral("Off"));
    // The text is only "On" or "Off", so the accessible name says what the button switches.
    shadow_->setAccessibleName(QStringLiteral("Text shadow"));
    shadow_->setChecked(shadowOn);
    // Hiding the box leaves the values in the cover, so they are shown again when the shadow is
    // turned back on.
    shadowFields_->setVisible(shadowOn);
    shadowColour_->setValue(QString::fromStdString(cover.shadowColorOr()));
}

} // namespace quillory
