#pragma once
// The colour control's dialog, "Choose colour": a saturation and brightness area with a hue
// strip; below them the pipette ("Pick colour from photo"), a preview of the working colour,
// the "Hex colour" field and "Close"; below those the error text when there is one.
//
// It is a popup window beside its button (see `placement`), placed again when the window
// resizes. Escape, "Close" or a click outside close it; the keys pressed inside stay inside
// (the window's shortcuts do not see them). Every change in the area, the strip or the field
// becomes the working colour and is announced at once; `editFinished` follows when the edit
// is complete (a drag let go, a key, a confirmed hex value, the dialog closed), so that a drag
// makes one undo step.

#include "session/ThemeName.h"

#include <QFrame>
#include <QPointer>

class QLabel;
class QPushButton;

namespace quillory {

class ColourArea;
class HexColourField;
class HueStrip;

class ColourDialog : public QFrame {
    Q_OBJECT
public:
    static constexpr int kGapPx = 12;

    explicit ColourDialog(QWidget* parent = nullptr);

    // Where the dialog goes in its window: `button` and the answer in window coordinates.
    static QPoint placement(const QRect& button, QSize dialog, QSize window);

    // Opens beside `anchor` (keyboard focus goes into the dialog).
    void present(QWidget* anchor);

    // The working colour, shown without being announced.
    void setColour(const QString& colour);
    QString colour() const { return colour_; }
    void setErrorText(const QString& text);
    QString errorText() const;
    // Without a sampler the pipette is left out.
    void setSamplingAvailable(bool available);
    void setTheme(ThemeName theme);

    HexColourField* hexField() const { return hex_; }
    ColourArea* area() const { return area_; }
    HueStrip* hueStrip() const { return hue_; }

Q_SIGNALS:
    void colourChanged(const QString& colour);
    void editFinished();
    void pipetteRequested();
    void closed();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void place();
    void showHsv();
    void takeFromPicker();
    void refreshIcons();

    QString colour_ = QStringLiteral("#ffffff");
    double hueDegrees_ = 0;
    double saturation_ = 0;
    double value_ = 1;
    ThemeName theme_ = ThemeName::Light;
    QPointer<QWidget> anchor_;
    QPointer<QWidget> window_;

    ColourArea* area_;
    HueStrip* hue_;
    QPushButton* pipette_;
    QWidget* preview_;
    HexColourField* hex_;
    QPushButton* close_;
    QLabel* error_;
};

} // namespace quillory
