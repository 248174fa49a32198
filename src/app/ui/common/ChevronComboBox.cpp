/*
 * Lets the base class paint the box, then draws a cached chevron over its right end. A colour from
 * `setChevronColor` is kept for good; otherwise each paint compares the palette's softened text
 * colour with the one last drawn.
 */
#include "ui/common/ChevronComboBox.h"

#include "ui/Icons.h"

#include <QPainter>

namespace quillory {

namespace {
constexpr int kChevronPx = 16;
// Inset and chevron take 30 px together, which fits the 36 px of padding the style leaves.
constexpr int kRightInsetPx = 14;
} // namespace

ChevronComboBox::ChevronComboBox(QWidget* parent)
    : QComboBox(parent)
{
}

void ChevronComboBox::setChevronColor(const QColor& color)
{
    fixedColor_ = true;
    drawnColor_ = color;
    chevron_ = icons::pixmap(QStringLiteral("chevron-down"), color, kChevronPx);
    update();
}

void ChevronComboBox::paintEvent(QPaintEvent* event)
{
    QComboBox::paintEvent(event);
    if (!fixedColor_) {
        // The style sheet's text colour reaches the palette; the theme can change it any time.
        QColor soft = palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text);
        soft.setAlphaF(soft.alphaF() * 0.65);
        // The pixmap is made again only when the colour has changed or none exists yet.
        if (soft != drawnColor_ || chevron_.isNull()) {
            drawnColor_ = soft;
            chevron_ = icons::pixmap(QStringLiteral("chevron-down"), soft, kChevronPx);
        }
    }
    if (chevron_.isNull())
        return;
    QPainter painter(this);
    painter.drawPixmap(width() - kRightInsetPx - kChevronPx, (height() - kChevronPx) / 2, chevron_);
}

} // namespace quillory
