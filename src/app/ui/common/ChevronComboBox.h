#pragma once
// A drop-down list that draws its own chevron, since a styled combo box loses the platform's
// arrow: in the colour given, else in its text colour softened. Its style leaves room on the
// right (padding-right 36 px).

#include <QColor>
#include <QComboBox>

namespace quillory {

class ChevronComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit ChevronComboBox(QWidget* parent = nullptr);
    void setChevronColor(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap chevron_;
    QColor drawnColor_;
    bool fixedColor_ = false;
};

} // namespace quillory
