#pragma once
// The buttons over one strip item, shown while the pointer is over it (or, from the keyboard,
// over the active item while the strip has the focus): for ordinary spreads the toolbar "Move
// left", "Duplicate spread", "Move right"; and, while the list holds more than one item, the
// delete button "✕" ("Delete Cover" or "Delete Spread").
//
// They keep to the picture's corners, clear of its middle where a click selects the item: the
// toolbar at the lower right, within the lower half (the buttons shrink on small pictures), and
// "✕" at the upper right, or the upper left when the toolbar leaves no room under it.

#include "session/ThemeName.h"

#include <QObject>
#include <QRect>

class QFrame;
class QToolButton;
class QWidget;

namespace quillory {

class DesignerSession;

class SpreadItemControls : public QObject {
    Q_OBJECT
public:
    // The buttons live in `host` (the strip's viewport).
    SpreadItemControls(DesignerSession& session, QWidget* host, QObject* parent = nullptr);

    // Shows the buttons of item `row` over `itemRect` (host coordinates); -1 hides them.
    void showFor(int row, const QRect& itemRect);
    int row() const { return row_; }
    void applyTheme(ThemeName theme);
    // True while one of the buttons has the keyboard focus.
    bool hasFocus() const;
    QWidget* toolbar() const;
    QToolButton* deleteButton() const { return delete_; }

private:
    void setButtonSize(int size);

    DesignerSession& session_;
    QFrame* toolbar_ = nullptr;
    QToolButton* left_ = nullptr;
    QToolButton* duplicate_ = nullptr;
    QToolButton* right_ = nullptr;
    QToolButton* delete_ = nullptr;
    int row_ = -1;
    int buttonSize_ = 0;
};

} // namespace quillory
