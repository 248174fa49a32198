#pragma once
// The drawing of the active spread in the workspace: the two pages side by side at the zoom,
// their backgrounds, the safe area inside the margins, the crease, the frames with their
// photos placed exactly as the renderer prints them, the empty-frame look and the photo
// badges. For the cover a view shows the sheet as the renderer draws it, made off the GUI
// thread; the editor hands the sheet to the cover editor, placed where the sheet is drawn.
// The canvas keeps the zoom, the fit and the caption for both. The drawing is centred in the canvas, which is at least the
// drawing plus room for the controls around it.
//
// Coordinates: the output code's canvas pixels of the spread at the zoom's resolution
// (device pixels), placed at drawingOrigin() inside the widget.
//
// Made with the screen services, the canvas is also the spread editor: it selects, moves and
// resizes frames, pans photos, takes drops and shows the photo toolbar, the "Frame" button
// and the frames' context menu (the input side lives in SpreadCanvasInput.cpp). Every album
// change goes to the session as one call when a gesture ends.

#include "document/Album.h"
#include "session/ThemeName.h"
#include "ui/spread/CoverPreview.h"
#include "ui/spread/EditorSelection.h"
#include "ui/spread/FrameGestures.h"
#include "ui/common/FramePictures.h"
#include "ui/common/SoftProof.h"

#include <QImage>
#include <QSet>
#include <QRect>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <optional>

class QPushButton;
class QToolButton;

namespace quillory {

class CanvasDrops;
class SheetEditor;
class PhotoImages;
class PhotoToolbar;
struct PhotoPlacement;
struct ScreenServices;

class SpreadCanvas : public QWidget {
    Q_OBJECT
public:
    // A view of the spread only.
    explicit SpreadCanvas(PhotoImages& images, QWidget* parent = nullptr);
    // The spread editor.
    explicit SpreadCanvas(ScreenServices& services, QWidget* parent = nullptr);
    // Makes a view the spread editor.
    void enableEditing(ScreenServices& services);
    bool isEditing() const { return services_ != nullptr; }
    // The cover editor shown over the sheet while the cover is the active spread (editors only).
    // The editor laid over the cover sheet (the workspace makes it); without one the canvas
    // shows the cover as rendered.
    void setCoverEditor(SheetEditor* editor);
    SheetEditor* coverEditor() const { return coverEditor_; }

    // What to show: a spread of the album with the album's settings, or nothing. Repaints
    // only what differs from what is shown: frames are compared by their records, which an
    // edit replaces and leaves alone otherwise.
    void setContent(const SpreadRef& spread, const std::optional<AlbumSettings>& settings);
    const SpreadRef& spread() const { return spread_; }
    void setTheme(ThemeName theme);

    // A spread at zoom z is 800·z pixels wide; the cover sheet is drawn at 30·z pixels per
    // inch. Setting a zoom stops fitting.
    double zoom() const;
    void setZoom(double zoom);
    // Fits the drawing into a workspace of `area` pixels, now and again whenever the content
    // changes shape, until a zoom is set by hand.
    void fitTo(QSize area);
    bool isFitting() const { return fitting_; }

    void setShowNumbers(bool on);
    bool showsNumbers() const { return showNumbers_; }
    void setShowNames(bool on);
    bool showsNames() const { return showNames_; }
    // The print guides: the trim, the bleed dimmed and the safe zone.
    void setShowGuides(bool on);
    bool showsGuides() const { return showGuides_; }
    // Shows the sheet through the output profile's proof; none shows it as it is.
    void setProofTransform(std::shared_ptr<const imaging::PixelTransform> proof);

    // Where the spread or the cover sheet is drawn, in widget coordinates.
    QRect drawingRect() const;
    // A frame's rectangle in widget coordinates.
    QRectF frameRect(FrameKey frame) const;
    // The cover sheet drawn for the cover now shown, at its size, is on screen.
    bool isCoverShown() const;
    // Frame pictures being prepared for the present zoom.
    int picturesPending() const { return pictures_.pending(); }

    // Source pixels per printed inch of the frame's photo at the album's size, when the
    // photo's pixel size is known; a mark warns below 200.
    std::optional<double> printedDpi(FrameKey frame) const;

    // A better picture of this photo has arrived.
    void photoImageReady(const QString& photoId);

    QSize sizeHint() const override;

    // ---- Editing ----------------------------------------------------------------------------
    static inline const QString kAddFrameTitle = QStringLiteral("Add an empty frame to the spread");
    static inline const QString kRemoveFrameTitle = QStringLiteral("Remove empty frame");

    // The selected frames, in the order they were selected.
    const FrameKeys& selection() const { return selection_.keys(); }
    void setSelection(FrameKeys keys);
    GestureKind gesture() const { return gestures_.kind(); }
    // The snap guides shown now (widget coordinates), during a move or resize.
    GuideLines guides() const { return gestures_.guides(); }
    // The frame a drag hovers over.
    std::optional<FrameKey> dropFrame() const { return dropFrame_; }
    // The photo toolbar's frame while it is shown.
    std::optional<FrameKey> toolbarFrame() const;
    PhotoToolbar* photoToolbar() const { return toolbar_; }
    CanvasDrops* drops() const { return drops_; }
    // The editor's keys, for the window to pass on when no text field has the focus: Ctrl+A
    // (Cmd+A) selects every frame, Escape clears the selection, Delete or Backspace removes
    // the selected frames. Answers whether the key was used.
    bool handleEditorKey(const QKeyEvent& event);
    // The spread as shown now: the spread with a gesture's changes.
    const Spread* shownSpread() const;

Q_SIGNALS:
    void selectionChanged();

    // The drawing changed size (zoom, album size, spread or cover): the canvas's minimum size
    // is new.
    void drawingResized();
    // The renderer's drawing of the cover now shown is on screen.
    void coverShown();

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // The drawing's size in device pixels, and its pixels per inch.
    QSize canvasSize() const;
    double canvasDpi() const;
    QPoint drawingOrigin() const; // device pixels
    double ratio() const;
    QRect toWidget(const QRectF& canvasRect) const;
    void relayout();
    void refit();
    void scheduleCoverRender();
    void renderCover();
    // Shows the cover editor over the sheet, at the zoom, when the cover is shown.
    void placeCoverEditor();
    void updateFramesOf(const QString& photoId);
    void updateChangedFrames(const Spread& before);
    // Repaints the frames whose records differ between two versions of the shown spread.
    void updateChangedFrames(const Spread& before, const Spread& now);

    // ---- Editing (SpreadCanvasInput.cpp) --------------------------------------------------
    QRectF spreadRectF() const;
    SpreadView spreadView() const;
    QRectF frameRectIn(const Spread& spread, FrameKey key) const;
    QRectF selectionBoxRect(const Spread& spread) const;
    std::optional<FrameKey> frameUnder(QPointF pos) const;
    std::optional<PageSide> pageUnder(QPointF pos) const;
    // Handles and buttons ignore the pointer while pool photos are selected or a frame is
    // dragged, so that drops land on the frames.
    bool placingPhotos() const;
    FrameGestures::Setup gestureSetup() const;
    void pressFrame(FrameKey key, QMouseEvent* event);
    void beginMove(FrameKey lead, QPointF press);
    void gestureMovedTo(QPointF pos);
    void finishGesture();
    void cancelGesture();
    void selectInBox();
    void keepSelectionValid();
    void selectionEdited(const FrameKeys& before);
    QRegion decorationRegion(const Spread& spread, const FrameKeys& keys) const;
    void reportEditorPhoto();
    void hoverAt(QPointF pos);
    void showToolbarFor(FrameKey key);
    void placeToolbar();
    void refreshToolbar();
    void hideToolbar();
    void startSwapDrag();
    void toolbarAction(const std::function<void(FrameKey)>& action);
    void placeButtons();
    void refreshButtons();
    void addEmptyFrame();
    void askDisplayCopies();
    void checkAspect(const QString& photoId);
    void paintEditor(QPainter& painter);

    void paintShadow(QPainter& painter, QSize canvas);
    friend class CanvasPageLayers;
    void paintSpread(QPainter& painter, const QRectF& exposed, const QRegion& region);
    void paintSafeArea(QPainter& painter);
    void paintCrease(QPainter& painter, const QColor& leftPage);
    void paintFrame(QPainter& painter, const Slot& frame, const QRectF& rect, double k, int number);
    void paintPhoto(QPainter& painter, const Slot& frame, const QRectF& rect, double k, bool prepare);
    std::optional<double> printedDpi(const Slot& frame, const QRectF& rect, double k) const;
    void paintEmptyFrame(QPainter& painter, const QRectF& rect, const QColor& page);
    void paintNameBadge(QPainter& painter, const PoolPhoto& photo, const QRectF& rect);
    void paintCoverSheet(QPainter& painter);
    void paintContent(QPainter& painter, const QRect& rect, const QRegion& region);
    // The bleed shown around the sheet in canvas pixels: 0 unless the guides are on.
    double shownBleed() const;
    void paintGuides(QPainter& painter);

    PhotoImages& images_;
    FramePictures pictures_;
    CoverPreview cover_;
    QTimer coverTimer_;
    SpreadRef spread_;
    std::optional<AlbumSettings> settings_;
    ThemeName theme_ = ThemeName::Light;
    double spreadZoom_ = 1;
    double coverZoom_ = 1;
    bool fitting_ = true;
    QSize fitArea_;
    bool showNumbers_ = true;
    bool showNames_ = false;
    bool showGuides_ = false;
    SoftProof proof_;
    bool coverAnnounced_ = false;

    ScreenServices* services_ = nullptr;
    EditorSelection selection_;
    FrameGestures gestures_;
    CanvasDrops* drops_ = nullptr;
    PhotoToolbar* toolbar_ = nullptr;
    SheetEditor* coverEditor_ = nullptr;
    std::optional<FrameKey> toolbarKey_;
    QPushButton* addFrame_ = nullptr;
    QList<QToolButton*> removeButtons_;
    std::optional<FrameKey> hoverFrame_;
    std::optional<FrameKey> dropFrame_;
    // A frame's photo is being dragged from the toolbar (the frame travels in the drag's data).
    bool swapDragging_ = false;
    // Photos whose decoded aspect was compared with the stored one.
    QSet<QString> aspectsChecked_;
};

} // namespace quillory
