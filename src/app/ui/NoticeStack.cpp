/*
 * Mirrors the notice board as a column of cards floating over its parent. Each change of the
 * notices or the theme rebuilds all the cards, then reposition() sizes the stack and anchors it to
 * a corner. Action buttons are siblings of the stack, not children, so they are tracked in a list
 * and must be moved, shown, raised and deleted along with it. Event filters on the parent and the
 * clear area, together with the stack's own layout requests, trigger repositioning.
 */
#include "ui/NoticeStack.h"

#include "ui/Icons.h"
#include "ui/Theme.h"
#include "session/DesignerSession.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace quillory {

namespace {
constexpr int kMarginPx = 20;
constexpr int kWidthPx = 340;

QString kindName(NoticeKind kind)
{
    switch (kind) {
    case NoticeKind::Success:
        return QStringLiteral("success");
    case NoticeKind::Error:
        return QStringLiteral("error");
    case NoticeKind::Info:
        break;
    }
    return QStringLiteral("info");
}
} // namespace

// The parent must not be null: it is watched for size changes and hosts the action buttons.
NoticeStack::NoticeStack(DesignerSession& session, QWidget* parent)
    : QWidget(parent)
    , session_(session)
    , layout_(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("noticeStack"));
    setAccessibleName(QStringLiteral("Notices"));
    // This covers the child widgets as well, which is why a button inside a card could not be
    // clicked.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(8);
    parent->installEventFilter(this);
    connect(&session_.noticeBoard(), &NoticeBoard::noticesChanged, this, &NoticeStack::rebuild);
    connect(&session_, &DesignerSession::themeChanged, this, &NoticeStack::rebuild);
    rebuild();
}

void NoticeStack::rebuild()
{
    // A button may be the sender that brought us here: it goes once its click is done.
    for (const ActionButton& action : std::as_const(actionButtons_)) {
        action.button->hide();
        action.button->deleteLater();
    }
    // The entries point at places inside the cards, so the list is emptied before the cards are
    // deleted below.
    actionButtons_.clear();
    while (QLayoutItem* item = layout_->takeAt(0)) {
        // Deleting the card takes its labels and its button place with it; the layout item is
        // owned separately once taken.
        delete item->widget();
        delete item;
    }
    const ThemeName themeName = session_.theme();
    for (const Notice& notice : session_.noticeBoard().notices()) {
        auto* card = new QFrame(this);
        card->setObjectName(QStringLiteral("notice-%1").arg(notice.id));
        card->setAccessibleName(notice.message);
        card->setProperty("notice", true);
        card->setProperty("kind", kindName(notice.kind));
        card->setFixedWidth(kWidthPx);
        auto* row = new QHBoxLayout(card);
        row->setContentsMargins(14, 10, 14, 10);
        row->setSpacing(10);
        if (notice.kind != NoticeKind::Info) {
            const bool success = notice.kind == NoticeKind::Success;
            auto* icon = new QLabel(card);
            icon->setObjectName(QStringLiteral("noticeIcon"));
            // The colour is baked into the pixmap, so a style sheet change cannot recolour it.
            // This is why a theme change rebuilds the cards.
            icon->setPixmap(icons::pixmap(success ? QStringLiteral("check") : QStringLiteral("circle-alert"),
                                          theme::color(themeName, success ? PaletteRole::Success : PaletteRole::Danger), 18));
            row->addWidget(icon, 0, Qt::AlignTop);
        }
        auto* text = new QLabel(notice.message, card);
        text->setObjectName(QStringLiteral("noticeMessage"));
        text->setWordWrap(true);
        row->addWidget(text, 1);
        if (notice.action) {
            auto* button = new QPushButton(notice.action.label, parentWidget());
            button->setObjectName(QStringLiteral("noticeAction"));
            button->setAccessibleName(notice.action.label);
            button->setCursor(Qt::PointingHandCursor);
            // Applies the style sheet now, so that the size hint measured for the place includes
            // its padding and font.
            button->ensurePolished();
            auto* place = new QWidget(card);
            place->setObjectName(QStringLiteral("noticeActionPlace"));
            place->setFixedSize(button->sizeHint());
            row->addWidget(place, 0, Qt::AlignVCenter);
            // Captures the id, not the notice, because the board's list can change before the
            // click.
            connect(button, &QPushButton::clicked, this, [this, id = notice.id] { session_.noticeBoard().runNoticeAction(id); });
            actionButtons_.append({button, place});
        }
        layout_->addWidget(card);
        // Shown now rather than on the next turn of the event loop, so that the stack takes its
        // size and the buttons their places at once.
        card->show();
    }
    // Set before reposition(), which copies the stack's hidden state to the buttons.
    setVisible(!session_.noticeBoard().notices().isEmpty());
    raise();
    reposition();
}

// Moves the event filter from the old area to the new one. Null brings the notices back to the
// whole parent.
void NoticeStack::setClearArea(QWidget* area)
{
    if (area_)
        area_->removeEventFilter(this);
    area_ = area;
    if (area_)
        area_->installEventFilter(this);
    reposition();
}

void NoticeStack::reposition()
{
    adjustSize();
    QWidget* host = parentWidget();
    QRect room = host->rect();
    // A hidden area, or one outside the host, falls back to the host's rectangle; mapTo() needs
    // the host to be an ancestor.
    if (area_ && area_->isVisible() && host->isAncestorOf(area_))
        room = QRect(area_->mapTo(host, QPoint(0, 0)), area_->size());
    // QRect::right() is left plus width minus 1, hence the added 1. In a 1400 by 900 room a stack
    // of 340 by 60 goes to x = 1400 - 340 - 20 = 1040 and y = 900 - 60 - 20 = 820.
    move(room.right() + 1 - width() - kMarginPx, room.bottom() + 1 - height() - kMarginPx);
    // The layouts of the stack and the cards place the buttons' spots; they may not have run yet.
    if (!actionButtons_.isEmpty())
        layout_->activate();
    for (const ActionButton& action : std::as_const(actionButtons_)) {
        action.place->parentWidget()->layout()->activate();
        action.button->setGeometry(QRect(action.place->mapTo(host, QPoint(0, 0)), action.place->size()));
        // Tests isHidden() rather than isVisible(), which is also false while the window itself
        // has not been shown yet.
        action.button->setVisible(!isHidden());
        action.button->raise();
    }
}

QList<QPushButton*> NoticeStack::actionButtons() const
{
    QList<QPushButton*> buttons;
    for (const ActionButton& action : actionButtons_)
        buttons << action.button;
    return buttons;
}

bool NoticeStack::event(QEvent* event)
{
    if (event->type() == QEvent::LayoutRequest) {
        // The base class handles the request first, so that the stack is measured afterwards.
        const bool handled = QWidget::event(event);
        reposition();
        return handled;
    }
    return QWidget::event(event);
}

// Only observes: the base class result is passed on, so the watched widgets still receive their
// events.
bool NoticeStack::eventFilter(QObject* watched, QEvent* event)
{
    const bool ours = watched == parentWidget() || (area_ && watched == area_);
    const QEvent::Type type = event->type();
    if (ours && (type == QEvent::Resize || type == QEvent::Move || type == QEvent::Show || type == QEvent::Hide))
        reposition();
    return QWidget::eventFilter(watched, event);
}

} // namespace quillory
