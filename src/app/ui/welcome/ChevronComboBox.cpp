/*
 * Paints a combo box as usual and then draws a chevron over its right edge. Until
 * setChevronColor() has supplied a pixmap, only the base painting is seen.
 */
#include "ui/welcome/ChevronComboBox.h"

#include "ui/Icons.h"

#include <QPainter>

namespace quillory {

namespace {
constexpr int kChevronPx = 16;
constexpr int kRightInsetPx = 14;
} // namespace

ChevronComboBox::ChevronComboBox(QWidget* parent)
    : QComboBox(parent)
{
}

void ChevronComboBox::setChevronColor(const QColor& color)
{
    chevron_ = icons::pixmap(QStringLiteral("chevron-down"), color, kChevronPx);
    update();
}

void ChevronComboBox::paintEvent(QPaintEvent* event)
{
    QComboBox::paintEvent(event);
    if (chevron_.isNull())
        return;
    QPainter painter(this);
    // In a box of 200 × 40 the chevron's corner is at (170, 12).
    painter.drawPixmap(width() - kRightInsetPx - kChevronPx, (height() - kChevronPx) / 2, chevron_);
}

} // namespace quillory
