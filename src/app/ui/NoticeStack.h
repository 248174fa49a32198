#pragma once
// The stack of short notices at the lower right of the window. It shows the session's
// notices as they come and go; the session decides when each one expires.
//
// The stack lets the pointer through to the window below it, so that a notice never swallows a
// click meant for what it covers. Only a notice's button (such as "Undo") takes clicks: it is a
// child of the window laid over a place kept for it in its card.

#include <QWidget>

class QPushButton;
class QVBoxLayout;

namespace quillory {

class DesignerSession;

class NoticeStack : public QWidget {
    Q_OBJECT
public:
    NoticeStack(DesignerSession& session, QWidget* parent);

    // Keeps the stack in the lower right corner of its parent, with the buttons over their cards.
    void reposition();
    // The buttons of the notices now shown, in notice order.
    QList<QPushButton*> actionButtons() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Cards made before the window is shown only take size once they appear.
    bool event(QEvent* event) override;

private:
    void rebuild();

    struct ActionButton {
        QPushButton* button;
        QWidget* place;
    };

    DesignerSession& session_;
    QVBoxLayout* layout_;
    QList<ActionButton> actionButtons_;
};

} // namespace quillory
