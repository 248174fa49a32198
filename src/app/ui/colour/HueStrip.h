#pragma once
// The hue slider of the colour dialog: a horizontal rainbow strip with a handle. A press or
// drag picks the hue under the pointer; the arrow keys move it by one degree (ten with Shift).

#include <QImage>
#include <QWidget>

namespace quillory {

class HueStrip : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeightPx = 16;

    explicit HueStrip(QWidget* parent = nullptr);

    // Degrees in [0, 360).
    void setHue(double hue);
    double hue() const { return hue_; }

    QSize sizeHint() const override { return {224, kHeightPx}; }

Q_SIGNALS:
    void picked(double hue);
    // A pick ended: the button was let go, or a key moved the pick.
    void pickFinished();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void pickAt(double x);
    void pick(double hue);
    QRectF track() const;

    double hue_ = 0;
    QImage cached_;
};

} // namespace quillory
