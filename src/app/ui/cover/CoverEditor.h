#pragma once
// The cover sheet as the user edits it: back, spine and front with the turn-ins, drawn at
// 30·z pixels per inch from the same placements the renderer prints with. Photos are dropped
// or clicked onto the back and front regions, panned, zoomed, straightened, mirrored and
// swapped; the logo and the title are dragged into place (snapping to the pages' centres and
// to each other) and the logo is resized by its corner handle. Every change goes to the
// session as one undoable step when the pointer is released.
//
// The sheet is composed by the page painter in its printing order; the editor supplies the
// pictures and adds its marks. Drawing is kept cheap for drags: the photos' pictures are
// prepared once per size off the GUI thread, the grain tile and the title block (with its
// blurred shadow) are cached as layers, and a move repaints only the rectangles that changed.
// Drawing lives in CoverEditorPaint.cpp, pointer, menu and drop handling in
// CoverEditorInput.cpp.

#include "cover/CoverGeometry.h"
#include "output/PhotoPainter.h"
#include "session/ThemeName.h"
#include "ui/common/FramePictures.h"
#include "ui/common/SheetEditor.h"
#include "ui/common/SoftProof.h"
#include "ui/cover/CoverGestures.h"

#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <optional>

class QToolButton;

namespace quillory {

class CoverDrops;
class PhotoToolbar;
struct ScreenServices;

class CoverEditor : public SheetEditor {
    Q_OBJECT
public:
    static constexpr double kPixelsPerInch = 30; // at zoom 1

    static inline const QString kBackPlaceholder = QStringLiteral("Back cover photo");
    static inline const QString kFrontPlaceholder = QStringLiteral("Front cover photo");

    explicit CoverEditor(ScreenServices& services, QWidget* parent = nullptr);
    ~CoverEditor() override;

    // The cover shown, the album it belongs to and the zoom; the widget takes the sheet's size.
    void setContent(const SpreadRef& cover, const AlbumSettings& settings) override;
    void setZoom(double zoom) override;
    double zoom() const { return zoom_; }
    double pixelsPerInch() const { return kPixelsPerInch * zoom_; }
    void setTheme(ThemeName theme) override;

    const SpreadRef& cover() const override { return cover_; }
    CoverDrops& drops() const { return *drops_; }
    // Where things are drawn now, in widget pixels.
    QRectF regionRect(CoverSide side) const;
    QRectF logoRect() const;
    QRectF titleRect() const;
    // Pictures still being decoded or prepared.
    bool picturesPending() const override;
    void setShowGuides(bool on) override;
    void setProofTransform(std::shared_ptr<const imaging::PixelTransform> proof) override;

Q_SIGNALS:
    // A gesture began or ended (the workspace leaves its own drags alone meanwhile).
    void gestureActiveChanged(bool active);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class ScreenLayers; // the sheet's pictures and marks for the page painter
    static constexpr int kLogoButtonSize = 20;

    // A position in percent of the sheet, in sheet pixels.
    static QPointF percentOf(Point position, QSize sheet);
    // The cover as shown: the stored fields with the running gesture's live values.
    CoverFields shownFields() const;
    QSize sheetSize() const;
    std::optional<CoverSide> sideAt(QPointF point) const;
    PhotoRef sidePhoto(const CoverFields& fields, CoverSide side) const;
    bool sideShowsPhoto(CoverSide side) const;
    double sideAspect(const CoverFields& fields, CoverSide side, const QImage& source) const;

    void paintSide(QPainter& painter, const CoverFields& fields, CoverSide side);
    void paintPlaceholder(QPainter& painter, const QRectF& region, const QString& text);
    // Asks for the shown cover's display copies ahead of the other spreads'.
    void askDisplayCopies();
    void paintGrain(QPainter& painter, const CoverFields& fields);
    void paintMarks(QPainter& painter);
    void paintLogo(QPainter& painter, const CoverFields& fields);
    void paintTitle(QPainter& painter, const CoverFields& fields);
    // The title layer for `fields`, made again only when the block's look changed.
    void ensureTitleLayer(const CoverFields& fields);
    QRectF titleRectFor(const CoverFields& fields) const;
    QRectF logoRectFor(const CoverFields& fields) const;
    QRect repaintRect(const QRectF& rect) const;

    void beginGesture(CoverGesture gesture, QPointF global, std::optional<CoverSide> side = std::nullopt);
    void moveGesture(QPointF global);
    void finishGesture();
    // Repaints the guide lines that changed since `x` and `y` were shown.
    void updateGuides(std::optional<double> x, std::optional<double> y);

    void placeControls();
    void photoReady(const QString& photoId);

    ScreenServices& services_;
    CoverDrops* drops_ = nullptr;
    SpreadRef cover_;
    std::optional<AlbumSettings> settings_;
    CoverGeometry geometry_;
    double zoom_ = 1;
    ThemeName theme_ = ThemeName::Light;
    FramePictures pictures_;
    bool showGuides_ = false;
    SoftProof proof_;

    PhotoToolbar* backBar_ = nullptr;
    PhotoToolbar* frontBar_ = nullptr;
    QToolButton* removeLogo_ = nullptr;
    QToolButton* resizeLogo_ = nullptr;

    CoverGestures gestures_;
    std::optional<QPointF> pressAt_;     // a primary press on a region that may become a click
    std::optional<CoverSide> hoverSide_; // the region a drag hovers over

    // Cached layers.
    struct TitleLayer {
        QString look; // what the block looks like, apart from where it is
        Point madeAt; // the anchor it was drawn for
        QImage image;
        QPointF origin; // the image's top-left on the sheet
        QRectF bounds;  // the lines' outline, on the sheet
    };
    TitleLayer title_;
    QPixmap grainTile_;
    double grainTilePixels_ = 0;
    QPixmap logoPicture_;
    QPixmap logoShadow_;
    QString logoKey_;
};

} // namespace quillory
