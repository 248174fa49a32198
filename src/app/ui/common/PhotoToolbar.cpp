/*
 * Builds a fixed row of icon buttons and turns input on them into signals. Plain buttons forward
 * their clicks, while the move and swap grips have their mouse events caught in eventFilter. A
 * single-shot timer started on leave and stopped on enter ends in hideRequested; the toolbar never
 * hides itself, so the receiver must. addButton records each button with its icon name, and
 * setTheme draws the icons from that list, so the buttons have to exist before the first setTheme.
 */
#include "ui/common/PhotoToolbar.h"

#include "ui/Icons.h"
#include "ui/Theme.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QToolButton>

#include <algorithm>

namespace quillory {

namespace {

// These sizes fill the fixed toolbar exactly: seven buttons of 28, six gaps of 4 and two margins
// of 6 give kWidth, 232; 28 plus margins of 4 above and below gives kHeight, 36. A further button
// or another size means changing those constants too.
constexpr int kButtonSize = 28;
constexpr int kIconSize = 16;

} // namespace

PhotoToolbar::Placement PhotoToolbar::placementFor(const QRectF& frame, const QRectF& page, const QRect& visible)
{
    // With a reach of 116 + 16 = 132 and a visible area from 0 to 1000, the centre stays between
    // 132 and 868: a frame centred at 50 gets a toolbar from 16 to 248.
    const double reach = kWidth / 2.0 + kFrameGap;
    const double lowest = visible.left() + reach;
    const double highest = visible.left() + visible.width() - reach;
    // std::clamp needs its bounds in order. In an area 200 wide they would be 132 and 68, so the
    // middle, 100, is taken instead.
    const double x = lowest <= highest ? std::clamp(frame.center().x(), lowest, highest) : visible.left() + visible.width() / 2.0;
    Placement placement;
    // The comparison is strict: a frame centred exactly on its page gets the toolbar below it.
    placement.above = frame.center().y() > page.center().y();
    const double top = placement.above ? frame.top() - kFrameGap - kHeight : frame.bottom() + kFrameGap;
    placement.topLeft = QPoint(int(std::lround(x - kWidth / 2.0)), int(std::lround(top)));
    return placement;
}

PhotoToolbar::PhotoToolbar(QWidget* parent)
    : PhotoToolbar(parent, Titles())
{
}

PhotoToolbar::PhotoToolbar(QWidget* parent, const Titles& titles)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("photoToolbar"));
    setAccessibleName(QStringLiteral("Photo toolbar"));
    setFixedSize(kWidth, kHeight);
    // The layout has to be installed before the first addButton, which adds to layout(). The order
    // of the calls is the order in the row.
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(6, 4, 6, 4);
    row->setSpacing(4);
    move_ = addButton(titles.move, QStringLiteral("move"));
    swap_ = addButton(titles.swap, QStringLiteral("arrow-left-right"));
    connect(addButton(titles.zoomIn, QStringLiteral("zoom-in")), &QToolButton::clicked, this, &PhotoToolbar::zoomInClicked);
    zoomOut_ = addButton(titles.zoomOut, QStringLiteral("zoom-out"));
    connect(zoomOut_, &QToolButton::clicked, this, &PhotoToolbar::zoomOutClicked);
    connect(addButton(titles.rotateLeft, QStringLiteral("rotate-ccw")), &QToolButton::clicked, this,
            &PhotoToolbar::rotateLeftClicked);
    connect(addButton(titles.rotateRight, QStringLiteral("rotate-cw")), &QToolButton::clicked, this,
            &PhotoToolbar::rotateRightClicked);
    connect(addButton(titles.remove, QStringLiteral("image-minus")), &QToolButton::clicked, this, &PhotoToolbar::removeClicked);
    // The grips act on press and drag, not on click.
    move_->installEventFilter(this);
    swap_->installEventFilter(this);
    move_->setCursor(Qt::SizeAllCursor);
    swap_->setCursor(Qt::OpenHandCursor);

    hideTimer_.setSingleShot(true);
    hideTimer_.setInterval(kHideDelayMs);
    connect(&hideTimer_, &QTimer::timeout, this, &PhotoToolbar::hideRequested);
    // addButton sets no icons, so this call gives the buttons their first ones.
    setTheme(ThemeName::Light);
}

QToolButton* PhotoToolbar::addButton(const QString& title, const QString& icon)
{
    auto* button = new QToolButton(this);
    button->setObjectName(title);
    button->setAccessibleName(title);
    button->setToolTip(title);
    button->setFixedSize(kButtonSize, kButtonSize);
    button->setIconSize(QSize(kIconSize, kIconSize));
    // Reached with the Tab key only; a mouse click leaves the keyboard focus where it was.
    button->setFocusPolicy(Qt::TabFocus);
    layout()->addWidget(button);
    icons_.append({button, icon});
    return button;
}

void PhotoToolbar::setTheme(ThemeName theme)
{
    const QColor colour = theme::color(theme, PaletteRole::TextPrimary);
    const QColor muted = theme::color(theme, PaletteRole::TextMuted);
    for (const auto& [button, icon] : icons_) {
        // A disabled button ("Zoom photo out" at the smallest zoom) shows its icon muted.
        QIcon shown = icons::icon(icon, colour, kIconSize);
        shown.addPixmap(icons::pixmap(icon, muted, kIconSize), QIcon::Disabled);
        button->setIcon(shown);
    }
}

void PhotoToolbar::setZoomOutEnabled(bool enabled)
{
    zoomOut_->setEnabled(enabled);
}

void PhotoToolbar::scheduleHide()
{
    // Starting a running timer restarts it, so the delay counts from the latest call.
    hideTimer_.start();
}

void PhotoToolbar::cancelHide()
{
    hideTimer_.stop();
}

void PhotoToolbar::enterEvent(QEnterEvent* event)
{
    cancelHide();
    QFrame::enterEvent(event);
}

void PhotoToolbar::leaveEvent(QEvent* event)
{
    scheduleHide();
    QFrame::leaveEvent(event);
}

// Returning true swallows the grips' presses, moves and releases, so the buttons never see them
// and emit no click. Other events, such as painting and tooltips, pass through.
bool PhotoToolbar::eventFilter(QObject* watched, QEvent* event)
{
    const auto type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return QFrame::eventFilter(watched, event);
    // The cast is valid only because the check above lets nothing but mouse events through.
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (watched == move_) {
        if (type == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton)
            Q_EMIT movePressed(mouse->globalPosition());
        else if (type == QEvent::MouseMove && (mouse->buttons() & Qt::LeftButton))
            Q_EMIT moveDragged(mouse->globalPosition());
        else if (type == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton)
            Q_EMIT moveReleased(mouse->globalPosition());
        return true;
    }
    if (watched == swap_) {
        if (type == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton) {
            // A press only arms the swap. The drag is requested once the pointer has moved far
            // enough, counted as horizontal plus vertical distance: with a drag distance of 10, 6
            // across and 4 down is enough.
            swapPress_ = mouse->globalPosition().toPoint();
            swapArmed_ = true;
        } else if (type == QEvent::MouseMove && swapArmed_ && (mouse->buttons() & Qt::LeftButton)
                   && (mouse->globalPosition().toPoint() - swapPress_).manhattanLength() >= QApplication::startDragDistance()) {
            // Disarmed before the signal, because a receiver may run the whole drag inside it; one
            // press thus requests at most one drag.
            swapArmed_ = false;
            Q_EMIT swapDragRequested();
        } else if (type == QEvent::MouseButtonRelease) {
            swapArmed_ = false;
        }
        return true;
    }
    return QFrame::eventFilter(watched, event);
}

} // namespace quillory
