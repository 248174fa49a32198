/*
 * Places a small set of buttons over one strip item and turns their clicks into edits of the
 * session's spread list. showFor() picks the item, sizes and positions the buttons and remembers
 * the row; the click handlers then act on that remembered row. Nothing here listens to the session
 * or the layout, so the owner has to call showFor() again when either changes. applyTheme() must
 * also run once before the toolbar buttons have icons.
 */
#include "ui/strip/SpreadItemControls.h"

#include "session/DesignerSession.h"
#include "ui/Icons.h"
#include "ui/Theme.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QToolButton>

#include <algorithm>

namespace quillory {

namespace {

constexpr int kButtonSize = 24;
constexpr int kSmallestButton = 16;
constexpr int kIconSize = 14;
constexpr int kInset = 4;
constexpr int kToolbarPadding = 2;

QToolButton* makeButton(QWidget* parent, const QString& name, const QString& title)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setToolTip(title);
    button->setAccessibleName(title);
    button->setFixedSize(kButtonSize, kButtonSize);
    button->setIconSize(QSize(kIconSize, kIconSize));
    // Reachable with Tab, but a mouse click does not take the keyboard focus away from where it
    // was.
    button->setFocusPolicy(Qt::TabFocus);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

SpreadItemControls::SpreadItemControls(DesignerSession& session, QWidget* host, QObject* parent)
    : QObject(parent)
    , session_(session)
{
    toolbar_ = new QFrame(host);
    toolbar_->setObjectName(QStringLiteral("stripItemToolbar"));
    auto* row = new QHBoxLayout(toolbar_);
    row->setContentsMargins(kToolbarPadding, kToolbarPadding, kToolbarPadding, kToolbarPadding);
    row->setSpacing(0);
    left_ = makeButton(toolbar_, QStringLiteral("stripMoveLeft"), QStringLiteral("Move left"));
    duplicate_ = makeButton(toolbar_, QStringLiteral("stripDuplicate"), QStringLiteral("Duplicate spread"));
    right_ = makeButton(toolbar_, QStringLiteral("stripMoveRight"), QStringLiteral("Move right"));
    for (QToolButton* button : {left_, duplicate_, right_})
        row->addWidget(button);
    toolbar_->hide();

    // A child of the host rather than of the toolbar, so it has its own corner and can show for
    // the cover, where the toolbar is hidden.
    delete_ = makeButton(host, QStringLiteral("stripDelete"), QStringLiteral("Delete Spread"));
    delete_->setText(QStringLiteral("✕"));
    delete_->hide();

    // The handlers read row_ at the time of the click, so one set of connections serves whichever
    // item is shown.
    connect(left_, &QToolButton::clicked, this, [this] { session_.spreadListEdits().moveSpread(row_, -1); });
    connect(right_, &QToolButton::clicked, this, [this] { session_.spreadListEdits().moveSpread(row_, +1); });
    connect(duplicate_, &QToolButton::clicked, this, [this] { session_.spreadListEdits().duplicateSpread(row_); });
    connect(delete_, &QToolButton::clicked, this, [this] { session_.spreadListEdits().deleteSpread(row_); });
}

QWidget* SpreadItemControls::toolbar() const
{
    return toolbar_;
}

bool SpreadItemControls::hasFocus() const
{
    // isAncestorOf() is false for a null focus widget, so this also holds when nothing in the
    // application has the focus.
    return toolbar_->isAncestorOf(QApplication::focusWidget()) || delete_->hasFocus();
}

void SpreadItemControls::applyTheme(ThemeName theme)
{
    const QColor ink = theme::color(theme, PaletteRole::TextPrimary);
    left_->setIcon(icons::icon(QStringLiteral("chevron-left"), ink, kIconSize));
    duplicate_->setIcon(icons::icon(QStringLiteral("copy"), ink, kIconSize));
    right_->setIcon(icons::icon(QStringLiteral("chevron-right"), ink, kIconSize));
}

void SpreadItemControls::setButtonSize(int size)
{
    // buttonSize_ starts at 0, so the first call goes through; later calls with the same size skip
    // setting the style sheet again.
    if (size == buttonSize_)
        return;
    buttonSize_ = size;
    // Leaves at least two pixels on each side of the icon: 16 pixel buttons get 12 pixel icons, 24
    // pixel ones keep 14.
    const int icon = std::min(kIconSize, size - 4);
    for (QToolButton* button : {left_, duplicate_, right_}) {
        button->setFixedSize(size, size);
        button->setIconSize(QSize(icon, icon));
    }
    // The round "✕" stays round at any size.
    delete_->setFixedSize(size, size);
    delete_->setStyleSheet(QStringLiteral("QToolButton#stripDelete { border-radius: %1px; }").arg(size / 2));
}

void SpreadItemControls::showFor(int row, const QRect& itemRect)
{
    const SpreadList& spreads = session_.spreads();
    if (row < 0 || row >= int(spreads.size()) || itemRect.isEmpty()) {
        row_ = -1;
        toolbar_->hide();
        delete_->hide();
        return;
    }
    // The button size below comes from half the picture's height less the inset and padding: a
    // height of 60 gives 30 - 4 - 4 = 22, while 40 gives 12, raised to 16.
    row_ = row;
    const bool cover = spreads[row]->isCover();
    const int count = int(spreads.size());
    const bool coverFirst = spreads.front()->isCover();

    // As large as the toolbar fits below the picture's middle line.
    setButtonSize(std::clamp(itemRect.height() / 2 - kInset - 2 * kToolbarPadding, kSmallestButton, kButtonSize));
    if (cover) {
        toolbar_->hide();
    } else {
        // Row 1 cannot move left past a cover in row 0.
        left_->setEnabled(row > (coverFirst ? 1 : 0));
        right_->setEnabled(row < count - 1);
        // Read after setButtonSize(), since the hint depends on the buttons' current size.
        const QSize size = toolbar_->sizeHint();
        // QRect::bottomRight() is the last pixel inside the rectangle, hence the size less one
        // when the top left corner is worked out from it.
        const QPoint bottomRight = itemRect.bottomRight() - QPoint(kInset, kInset);
        toolbar_->setGeometry(QRect(bottomRight - QPoint(size.width() - 1, size.height() - 1), size));
        toolbar_->show();
        toolbar_->raise();
    }

    // The only remaining item gets no delete button.
    if (count > 1) {
        const QString title = cover ? QStringLiteral("Delete Cover") : QStringLiteral("Delete Spread");
        delete_->setToolTip(title);
        delete_->setAccessibleName(title);
        // The usual place, at the upper right; right() + 1 is the true edge. The overlap test
        // below leaves out the cover, because the hidden toolbar may still have the geometry of an
        // earlier item.
        delete_->move(itemRect.right() + 1 - kInset - buttonSize_, itemRect.top() + kInset);
        // On small pictures the toolbar reaches up to the upper right corner.
        if (!cover && toolbar_->geometry().intersects(delete_->geometry()))
            delete_->move(itemRect.left() + kInset, itemRect.top() + kInset);
        delete_->show();
        delete_->raise();
    } else {
        delete_->hide();
    }
}

} // namespace quillory
