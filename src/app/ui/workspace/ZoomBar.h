#pragma once
// The workspace's zoom bar, floating at the top right of the workspace: the photo-number and
// file-name toggles and "Flip" (spreads only), the print toggles ("Guides", "Proof colours"
// and, while proofing, "Gamut warning"), then "Zoom Out", the zoom slider (percent of the
// printed size), the percentage, "Zoom In", "Fit" and the "Ctrl + Scroll" hint. It only shows
// and reports; the workspace applies the zoom and the toggles.

#include "session/ThemeName.h"

#include <QFrame>

class QLabel;
class QPushButton;
class QSlider;

namespace quillory {

class ZoomBar : public QFrame {
    Q_OBJECT
public:
    explicit ZoomBar(QWidget* parent = nullptr);

    // The zoom shown, in percent of the printed size.
    void setPercent(int percent);
    int percent() const { return percent_; }
    void setShowNumbers(bool on);
    void setShowNames(bool on);
    void setShowGuides(bool on);
    // `available` when the album prints in a space other than sRGB (else there is nothing to proof).
    void setProofColours(bool on, bool available);
    void setGamutWarning(bool on);
    // The number and name toggles and "Flip" belong to ordinary spreads.
    void setSpreadControlsVisible(bool visible);
    void setTheme(ThemeName theme);

Q_SIGNALS:
    void showNumbersToggled(bool on);
    void showNamesToggled(bool on);
    void showGuidesToggled(bool on);
    void proofColoursToggled(bool on);
    void gamutWarningToggled(bool on);
    void flipRequested();
    void zoomOutRequested();
    void zoomInRequested();
    // The slider moved to `percent`.
    void percentChosen(int percent);
    void fitRequested();

private:
    QPushButton* addButton(const QString& objectName, const QString& text, const QString& title);

    QPushButton* numbers_ = nullptr;
    QPushButton* names_ = nullptr;
    QPushButton* flip_ = nullptr;
    QFrame* divider_ = nullptr;
    QPushButton* guides_ = nullptr;
    QPushButton* proof_ = nullptr;
    QPushButton* gamut_ = nullptr;
    QFrame* printDivider_ = nullptr;
    QPushButton* zoomOut_ = nullptr;
    QSlider* slider_ = nullptr;
    QLabel* percentLabel_ = nullptr;
    QPushButton* zoomIn_ = nullptr;
    QPushButton* fit_ = nullptr;
    QLabel* hint_ = nullptr;
    int percent_ = 100;
    bool showNumbers_ = true;
    bool showNames_ = false;
    bool showGuides_ = false;
    bool proofColours_ = false;
    bool gamutWarning_ = false;
};

} // namespace quillory
