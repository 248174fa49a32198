#pragma once
// A drop-down list that draws its own chevron in a palette colour, since a styled combo box
// loses the platform's arrow.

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
};

} // namespace quillory
