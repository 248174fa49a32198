#pragma once
// The stack of short notices at the lower right of the window, or of the area given to it (the
// designer's workspace, where no control sits in that corner), so that notices never cover the
// strip's or the panels' buttons. It shows the session's notices as they come and go; the
// session decides when each one expires.
//
// The stack lets the pointer through to the window below it, so that a notice never swallows a
// click meant for what it covers. Only a notice's button (such as "Undo") takes clicks: it is a
// child of the window laid over a place kept for it in its card.

#include <QPointer>
#include <QWidget>

class QPushButton;
class QVBoxLayout;

namespace quillory {

class DesignerSession;

class NoticeStack : public QWidget {
    Q_OBJECT
public:
    NoticeStack(DesignerSession& session, QWidget* parent);

    // Keeps the stack in the lower right corner of the clear area while it shows, else of its
    // parent.
    void reposition();
    // The area the notices go into; none for the whole window.
    void setClearArea(QWidget* area);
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
    QPointer<QWidget> area_;
    QList<ActionButton> actionButtons_;
};

} // namespace quillory
