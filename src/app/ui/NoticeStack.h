#pragma once
// The stack of short notices at the lower right of the window, or of the area given to it (the
// designer's workspace, where no control sits in that corner), so that notices never cover the
// strip's or the panels' buttons. It shows the session's notices as they come and go; the
// session decides when each one expires.

#include <QPointer>
#include <QWidget>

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

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Cards made before the window is shown only take size once they appear.
    bool event(QEvent* event) override;

private:
    void rebuild();

    DesignerSession& session_;
    QVBoxLayout* layout_;
    QPointer<QWidget> area_;
};

} // namespace quillory
