#pragma once
// The workspace of the designer screen: a scrollable area showing the session's active spread
// (or the cover) on the spread canvas, kept current with every change of the album (edits,
// undo and redo, settings, photos, the active spread, the theme) and with photo pictures as
// they arrive. Its zoom bar floats at the top right. The drawing fits the workspace when the
// editor opens, when the page proportions change, and whenever the workspace changes size
// unless the user has zoomed by hand since the last fit. Ctrl + wheel zooms about the
// pointer, Shift + wheel scrolls sideways, the middle button drags the view. The workspace
// makes the cover editor and hands it to the canvas, which lays it over the cover sheet.

#include "session/ThemeName.h"

#include <QPoint>
#include <QScrollArea>

#include <optional>

namespace quillory {

class CoverEditor;
class SpreadCanvas;
class ZoomBar;
struct ScreenServices;

class SpreadWorkspace : public QScrollArea {
    Q_OBJECT
public:
    static constexpr double kButtonShareStep = 0.1;
    static constexpr double kWheelShareStep = 0.05;

    explicit SpreadWorkspace(ScreenServices& services, QWidget* parent = nullptr);

    SpreadCanvas* canvas() const { return canvas_; }
    CoverEditor* coverEditor() const { return coverEditor_; }
    ZoomBar* zoomBar() const { return zoomBar_; }

    // The zoom as a share of the printed size (1 = 100 %), limited to 10 % … 300 %. Setting
    // it counts as zooming by hand. `anchor`, in viewport pixels, stays over the same point of
    // the drawing.
    double printShare() const;
    void setPrintShare(double share, std::optional<QPoint> anchor = std::nullopt);
    // Fits the drawing into the workspace now and whenever it changes size.
    void fit();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();
    // Gives the canvas the whole visible area, or its minimum when that is larger (scroll bars).
    void fitCanvasSize();
    void placeZoomBar();
    void showZoom();
    bool handleWheel(QObject* watched, class QWheelEvent* event);
    bool handleMiddleDrag(QEvent* event);
    // The soft proof of the album's colour space, as the toggles and the settings ask.
    void refreshProof();

    enum class Shown { Nothing, Cover, Spread };

    ScreenServices& services_;
    SpreadCanvas* canvas_ = nullptr;
    CoverEditor* coverEditor_ = nullptr;
    ZoomBar* zoomBar_ = nullptr;
    Shown shown_ = Shown::Nothing;
    std::optional<ThemeName> zoomBarTheme_;
    double pageRatio_ = 0;
    std::optional<QPoint> dragStart_; // global position of a middle-button press
    QPoint dragScroll_;
    bool proofColours_ = false;
    bool gamutWarning_ = false;
    // What the proof was made for: the colour space and the lab profile's path.
    QString proofMadeFor_;
};

} // namespace quillory
