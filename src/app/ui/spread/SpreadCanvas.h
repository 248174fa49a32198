#pragma once
// The drawing of the active spread in the workspace: the two pages side by side at the zoom,
// their backgrounds, the safe area inside the margins, the crease, the frames with their
// photos placed exactly as the renderer prints them, the empty-frame look and the photo
// badges. For the cover it shows the sheet as the renderer draws it, made off the GUI
// thread. The drawing is centred in the canvas, which is at least the drawing plus room for
// the controls around it.
//
// Coordinates: the output code's canvas pixels of the spread at the zoom's resolution
// (device pixels), placed at drawingOrigin() inside the widget.

#include "document/Album.h"
#include "session/ThemeName.h"
#include "ui/spread/CoverPreview.h"
#include "ui/spread/FramePictures.h"

#include <QImage>
#include <QRect>
#include <QTimer>
#include <QWidget>

#include <optional>

namespace quillory {

class PhotoImages;
struct PhotoPlacement;

class SpreadCanvas : public QWidget {
    Q_OBJECT
public:
    explicit SpreadCanvas(PhotoImages& images, QWidget* parent = nullptr);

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

    // Where the spread or the cover sheet is drawn, in widget coordinates.
    QRect drawingRect() const;
    // A frame's rectangle in widget coordinates.
    QRectF frameRect(bool rightPage, int index) const;
    // The cover sheet drawn for the cover now shown, at its size, is on screen.
    bool isCoverShown() const;
    // Frame pictures being prepared for the present zoom.
    int picturesPending() const { return pictures_.pending(); }

    // A better picture of this photo has arrived.
    void photoImageReady(const QString& photoId);

    QSize sizeHint() const override;

Q_SIGNALS:
    // The drawing changed size (zoom, album size, spread or cover): the canvas's minimum size
    // is new.
    void drawingResized();
    // The renderer's drawing of the cover now shown is on screen.
    void coverShown();

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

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
    void updateFramesOf(const QString& photoId);
    void updateChangedFrames(const Spread& before);

    void paintShadow(QPainter& painter, QSize canvas);
    void paintSpread(QPainter& painter, const QRectF& exposed);
    void paintFrame(QPainter& painter, const Slot& frame, const QRectF& rect, double k, int number);
    void paintPhoto(QPainter& painter, const Slot& frame, const QRectF& rect, double k);
    void paintEmptyFrame(QPainter& painter, const QRectF& rect, const QColor& page);
    void paintNameBadge(QPainter& painter, const PoolPhoto& photo, const QRectF& rect);
    void paintCoverSheet(QPainter& painter);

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
    bool coverAnnounced_ = false;
};

} // namespace quillory
