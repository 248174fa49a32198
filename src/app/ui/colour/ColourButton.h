#pragma once
// The colour control: a swatch button showing `value` that opens the "Choose colour" dialog.
// Every change in the dialog, and every sample of the pipette, is announced at once through
// `colourChanged`, so what the colour is for follows it live; the caller answers with
// `setValue`, and records the edit as one step at `editFinished`. Escape or the right button during sampling announce the colour
// from before the pipette was pressed.
//
// Its accessible name is "Choose colour"; a caller's title becomes its tooltip (setToolTip).
// It is at least 36 pixels wide (callers may set another size) with 5 pixels of space around
// the swatch.
//
// A sampling failure is kept as the control's error text; when sampling ends with one, the
// dialog opens again to show it. A click on the button clears it.

#include "ui/colour/ScreenSampler.h"

#include <QPushButton>

namespace quillory {

class ColourDialog;
struct ScreenServices;

class ColourButton : public QPushButton {
    Q_OBJECT
public:
    static constexpr int kMinimumWidthPx = 36;
    static constexpr int kSwatchInsetPx = 5;

    // The pipette samples through the host's bus when the services have one.
    explicit ColourButton(ScreenServices& services, QWidget* parent = nullptr);
    ~ColourButton() override;

    QString value() const { return value_; }
    void setValue(const QString& colour);
    QString errorText() const { return error_; }

    // Replaces the pipette's sampling (tests script it); an empty function hides the pipette.
    void setSampleFunction(ScreenSampler::SampleFunction sample);
    ScreenSampler& sampler() const { return *sampler_; }
    ColourDialog& dialog() const { return *dialog_; }

    // What a click does: the working colour becomes `value`, the error is cleared and the
    // dialog opens.
    void openDialog();

Q_SIGNALS:
    void colourChanged(const QString& colour);
    // The changes announced since the last one make one edit: a drag let go, a confirmed hex
    // value, sampling ended, the dialog closed.
    void editFinished();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void change(const QString& colour);
    void startSampling();
    void samplingEnded();
    void applyTheme();

    ScreenServices& services_;
    QString value_ = QStringLiteral("#ffffff");
    QString error_;
    QString beforeSampling_;
    ColourDialog* dialog_;
    ScreenSampler* sampler_;
};

} // namespace quillory
