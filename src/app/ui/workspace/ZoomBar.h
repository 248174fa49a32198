#pragma once
// The workspace's zoom bar, floating at the top right of the workspace: the photo-number and
// file-name toggles and "Flip" (spreads only), then "Zoom Out", the zoom slider (percent of
// the printed size), the percentage, "Zoom In", "Fit" and the "Ctrl + Scroll" hint. It only
// shows and reports; the workspace applies the zoom.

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
    // The number and name toggles and "Flip" belong to ordinary spreads.
    void setSpreadControlsVisible(bool visible);
    void setTheme(ThemeName theme);

Q_SIGNALS:
    void showNumbersToggled(bool on);
    void showNamesToggled(bool on);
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
    QPushButton* zoomOut_ = nullptr;
    QSlider* slider_ = nullptr;
    QLabel* percentLabel_ = nullptr;
    QPushButton* zoomIn_ = nullptr;
    QPushButton* fit_ = nullptr;
    QLabel* hint_ = nullptr;
    int percent_ = 100;
    bool showNumbers_ = true;
    bool showNames_ = false;
};

} // namespace quillory
