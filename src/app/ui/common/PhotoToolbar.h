#pragma once
// The small toolbar shown over a single selected frame that holds a photo: a grip that moves
// the frame, a grip dragged onto another frame to swap photos, zoom, straighten and "Remove
// photo & reflow page". It reports what the user does; the canvas acts on it. Placed in the
// canvas's coordinates (the workspace's scroll coordinates).

#include "session/ThemeName.h"

#include <QFrame>
#include <QPoint>
#include <QRect>
#include <QTimer>

class QToolButton;

namespace quillory {

class PhotoToolbar : public QFrame {
    Q_OBJECT
public:
    static constexpr int kWidth = 232;
    static constexpr int kHeight = 36;
    static constexpr int kFrameGap = 16; // from the frame's top or bottom edge
    static constexpr int kHideDelayMs = 120;

    static inline const QString kMoveTitle = QStringLiteral("Drag to move frame freely");
    static inline const QString kSwapTitle = QStringLiteral("Drag onto another frame to swap");
    static inline const QString kZoomInTitle = QStringLiteral("Zoom In Photo");
    static inline const QString kZoomOutTitle = QStringLiteral("Zoom Out Photo");
    static inline const QString kRotateLeftTitle = QStringLiteral("Rotate left 1° (straighten)");
    static inline const QString kRotateRightTitle = QStringLiteral("Rotate right 1° (straighten)");
    static inline const QString kRemoveTitle = QStringLiteral("Remove photo & reflow page");

    // Where the toolbar goes for a frame (all in scroll coordinates): centred on the frame,
    // kept half its width plus 16 inside the visible area (its centre when that is too
    // narrow), above the frame when the frame's centre is in the lower half of its page.
    struct Placement {
        QPoint topLeft;
        bool above = false;
    };
    static Placement placementFor(const QRectF& frame, const QRectF& page, const QRect& visible);

    // The buttons' titles (their names, tooltips and accessible names).
    struct Titles {
        QString move = kMoveTitle;
        QString swap = kSwapTitle;
        QString zoomIn = kZoomInTitle;
        QString zoomOut = kZoomOutTitle;
        QString rotateLeft = kRotateLeftTitle;
        QString rotateRight = kRotateRightTitle;
        QString remove = kRemoveTitle;
    };

    explicit PhotoToolbar(QWidget* parent = nullptr);
    PhotoToolbar(QWidget* parent, const Titles& titles);

    void setTheme(ThemeName theme);
    void setZoomOutEnabled(bool enabled);
    // Hides after kHideDelayMs unless cancelled (the pointer came back).
    void scheduleHide();
    void cancelHide();
    bool isHidePending() const { return hideTimer_.isActive(); }

Q_SIGNALS:
    // The move grip: pressed, dragged and released, at global pointer positions.
    void movePressed(QPointF global);
    void moveDragged(QPointF global);
    void moveReleased(QPointF global);
    // The swap grip was dragged past the drag distance.
    void swapDragRequested();
    void zoomInClicked();
    void zoomOutClicked();
    void rotateLeftClicked();
    void rotateRightClicked();
    void removeClicked();
    // The hide timer ran out.
    void hideRequested();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QToolButton* addButton(const QString& title, const QString& icon);

    QToolButton* move_ = nullptr;
    QToolButton* swap_ = nullptr;
    QToolButton* zoomOut_ = nullptr;
    QList<std::pair<QToolButton*, QString>> icons_;
    QTimer hideTimer_;
    QPoint swapPress_;
    bool swapArmed_ = false;
};

} // namespace quillory
