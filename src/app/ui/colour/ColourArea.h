#pragma once
// The saturation and brightness area of the colour dialog: saturation grows to the right,
// brightness upwards, for one hue. A press or drag picks the point under the pointer; the
// arrow keys move it by one percent (ten with Shift).

#include <QImage>
#include <QWidget>

namespace quillory {

class ColourArea : public QWidget {
    Q_OBJECT
public:
    explicit ColourArea(QWidget* parent = nullptr);

    // Hue in degrees [0, 360); saturation and value in [0, 1].
    void setHue(double hue);
    void setSaturationValue(double saturation, double value);
    double saturation() const { return saturation_; }
    double value() const { return value_; }

    QSize sizeHint() const override { return {224, 152}; }

Q_SIGNALS:
    // The user picked a point.
    void picked(double saturation, double value);
    // A pick ended: the button was let go, or a key moved the pick.
    void pickFinished();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void pickAt(QPointF position);
    void pick(double saturation, double value);
    QRectF field() const;

    double hue_ = 0;
    double saturation_ = 0;
    double value_ = 1;
    QImage cached_;
    double cachedHue_ = -1;
};

} // namespace quillory
