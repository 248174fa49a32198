/*
 * Paints a checkable card holding a small outlined book and a label, with colours taken from the
 * current theme. The checked state, hover and focus select the border, fill and text weight during
 * painting. The theme setter and the enter and leave handlers only store their value and ask for a
 * repaint.
 */
#include "ui/welcome/FormatCard.h"

#include "ui/Theme.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace quillory {

namespace {
constexpr int kCardHeightPx = 112;
constexpr int kBookAreaPx = 60; // tallest book (52 px) with room around it
} // namespace

FormatCard::FormatCard(const QString& label, QSize bookSize, QWidget* parent)
    : QAbstractButton(parent)
    , bookSize_(bookSize)
{
    setText(label);
    setToolTip(label);
    setAccessibleName(label);
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void FormatCard::setTheme(ThemeName theme)
{
    theme_ = theme;
    update();
}

QSize FormatCard::sizeHint() const
{
    // The width is only a starting point, since the size policy lets the card expand sideways; the
    // height is fixed.
    return {120, kCardHeightPx};
}

void FormatCard::enterEvent(QEnterEvent* event)
{
    hovered_ = true;
    update();
    QAbstractButton::enterEvent(event);
}

void FormatCard::leaveEvent(QEvent* event)
{
    hovered_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void FormatCard::paintEvent(QPaintEvent*)
{
    const auto role = [this](PaletteRole r) { return theme::color(theme_, r); };
    const bool chosen = isChecked();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);

    // The card.
    const QRectF card = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // Being chosen outranks hover and focus: the muted border is used only on a card that is not
    // checked.
    QColor border = chosen ? role(PaletteRole::Accent) : role(PaletteRole::BorderColor);
    if (!chosen && (hovered_ || hasFocus()))
        border = role(PaletteRole::TextMuted);
    p.setPen(QPen(border, chosen ? 2.0 : 1.0));
    p.setBrush(chosen ? role(PaletteRole::AccentLight) : role(PaletteRole::BgTertiary));
    // The chosen card's pen is 2 px wide, so its path moves in by another half pixel; otherwise
    // its outer edge would be cut off at the widget's border.
    const qreal inset = chosen ? 0.5 : 0.0;
    p.drawRoundedRect(card.adjusted(inset, inset, -inset, -inset), theme::kRadiusPx, theme::kRadiusPx);

    // The book: a cover of the format's proportions with its spine on the left and a photo
    // window in the middle.
    const QColor ink = chosen ? role(PaletteRole::Accent) : role(PaletteRole::TextSecondary);
    const QPointF centre(card.center().x(), 14 + kBookAreaPx / 2.0);
    QRectF book(0, 0, bookSize_.width(), bookSize_.height());
    book.moveCenter(centre);
    p.setPen(QPen(ink, 2.0));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(book, 3, 3);
    p.drawLine(QPointF(book.left() + 6, book.top() + 1), QPointF(book.left() + 6, book.bottom() - 1));
    // The 6 px left of the spine line are left out, so the photo window is centred on the visible
    // cover and not on the whole book.
    const QRectF pageArea = book.adjusted(6, 0, 0, 0);
    // The shorter side sets the inset on all four sides. For a book of 52 × 52 the page area is 46
    // × 52, the inset about 12, and the window about 22 × 28.
    const qreal windowInset = std::min(pageArea.width(), pageArea.height()) * 0.26;
    const QRectF window = pageArea.adjusted(windowInset, windowInset, -windowInset, -windowInset);
    QColor windowFill = ink;
    windowFill.setAlphaF(chosen ? 0.35 : 0.22);
    p.setPen(Qt::NoPen);
    p.setBrush(windowFill);
    p.drawRoundedRect(window, 2, 2);

    // The label.
    QFont font = this->font();
    font.setPixelSize(13);
    font.setWeight(chosen ? QFont::DemiBold : QFont::Medium);
    p.setFont(font);
    p.setPen(chosen ? role(PaletteRole::TextPrimary) : role(PaletteRole::TextSecondary));
    // The label starts at 14 + 60 + 6 = 80 and is 20 high, so it ends at 100 within the card's
    // 112.
    const QRectF labelRect(card.left(), 14 + kBookAreaPx + 6, card.width(), 20);
    p.drawText(labelRect, Qt::AlignHCenter | Qt::AlignVCenter, text());
}

} // namespace quillory
