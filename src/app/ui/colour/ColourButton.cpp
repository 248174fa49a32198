/*
 * Joins the colour dialog and the screen sampler to one swatch button and passes their colours on
 * through colourChanged. An announced colour is not stored here: value_ changes only in
 * setValue(), so the swatch shows what the owner answers. Samples and cancels go through change(),
 * which keeps the dialog's working colour in step even while it is closed. A sampling failure
 * waits in error_ until samplingEnded() decides what to show.
 */
#include "ui/colour/ColourButton.h"

#include "session/DesignerSession.h"
#include "ui/ScreenServices.h"
#include "ui/Theme.h"
#include "ui/colour/ColourDialog.h"
#include "ui/colour/SwatchPainting.h"

#include <QPainter>

#include <algorithm>

namespace quillory {

ColourButton::ColourButton(ScreenServices& services, QWidget* parent)
    : QPushButton(parent)
    , services_(services)
{
    setObjectName(QStringLiteral("colourButton"));
    setAccessibleName(QStringLiteral("Choose colour"));
    setAccessibleDescription(QStringLiteral("Opens a dialog"));
    setProperty("colourControl", true);
    setCursor(Qt::PointingHandCursor);
    setMinimumWidth(kMinimumWidthPx);
    setMinimumHeight(2 * kSwatchInsetPx + 16);

    // The dialog and the sampler are children of the button, so Qt deletes them with it.
    dialog_ = new ColourDialog(this);
    sampler_ = new ScreenSampler(services_.bus ? screenSampleOverBus(*services_.bus) : ScreenSampler::SampleFunction{}, this);
    dialog_->setSamplingAvailable(sampler_->canSample());

    connect(this, &QPushButton::clicked, this, &ColourButton::openDialog);
    connect(dialog_, &ColourDialog::colourChanged, this, &ColourButton::colourChanged);
    connect(dialog_, &ColourDialog::editFinished, this, [this] {
        // While the pipette samples, the edit goes on past the dialog's closing.
        if (!sampler_->isActive())
            Q_EMIT editFinished();
    });
    connect(dialog_, &ColourDialog::closed, this, [this] {
        // Back to the button, unless the pipette took over.
        if (!sampler_->isActive())
            setFocus(Qt::PopupFocusReason);
    });
    connect(dialog_, &ColourDialog::pipetteRequested, this, &ColourButton::startSampling);
    connect(sampler_, &ScreenSampler::sampled, this, [this](const QString& colour) {
        // A good sample wipes an earlier failure, so the dialog does not open again for an error
        // that has passed.
        error_.clear();
        change(colour);
    });
    connect(sampler_, &ScreenSampler::failed, this, [this](const QString& message) { error_ = message; });
    connect(sampler_, &ScreenSampler::cancelled, this, [this] {
        // The earlier colour is announced before the edit ends, so an owner that followed the
        // samples is back at the start when it records the step.
        change(beforeSampling_);
        samplingEnded();
    });
    connect(sampler_, &ScreenSampler::finished, this, &ColourButton::samplingEnded);
    connect(&services_.session, &DesignerSession::themeChanged, this, &ColourButton::applyTheme);
    applyTheme();
}

ColourButton::~ColourButton() = default;

void ColourButton::setValue(const QString& colour)
{
    if (value_ == colour)
        return;
    value_ = colour;
    update();
}

void ColourButton::setSampleFunction(ScreenSampler::SampleFunction sample)
{
    sampler_->setSampleFunction(std::move(sample));
    dialog_->setSamplingAvailable(sampler_->canSample());
}

void ColourButton::openDialog()
{
    error_.clear();
    // Text and colour are set before present(), which sizes and places the dialog by its content.
    dialog_->setErrorText(QString());
    dialog_->setColour(value_);
    dialog_->present(this);
}

void ColourButton::change(const QString& colour)
{
    // Setting the dialog's colour does not make it emit colourChanged, so the signal is sent here.
    dialog_->setColour(colour);
    Q_EMIT colourChanged(colour);
}

void ColourButton::startSampling()
{
    error_.clear();
    // A cancel restores the dialog's working colour, which can differ from value_ if the owner did
    // not take over a change.
    beforeSampling_ = dialog_->colour();
    dialog_->close();
    sampler_->start(window());
}

void ColourButton::samplingEnded()
{
    // Both a cancel and a normal end arrive here. The edit is closed first, then the focus returns
    // to the button or the dialog opens with the error.
    Q_EMIT editFinished();
    if (error_.isEmpty()) {
        setFocus(Qt::OtherFocusReason);
        return;
    }
    // The failure shows in the dialog, opened again on the colour it had reached.
    dialog_->setErrorText(error_);
    dialog_->present(this);
}

void ColourButton::applyTheme()
{
    dialog_->setTheme(services_.session.theme());
    // The border colour is looked up while painting, so a repaint is enough for the swatch.
    update();
}

void ColourButton::paintEvent(QPaintEvent* event)
{
    QPushButton::paintEvent(event);
    QPainter painter(this);
    const QRectF swatch = QRectF(rect()).adjusted(kSwatchInsetPx, kSwatchInsetPx, -kSwatchInsetPx, -kSwatchInsetPx);
    // At the minimum size of 36 by 26 the swatch is 26 by 16 and its radius min(4, 16 / 4) = 4; a
    // swatch 12 high would get 3.
    paintSwatch(painter, swatch, value_, theme::color(services_.session.theme(), PaletteRole::BorderColor),
                std::min(4.0, swatch.height() / 4));
}

} // namespace quillory
