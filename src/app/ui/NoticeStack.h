#pragma once
// The stack of short notices at the lower right of the window. It shows the session's
// notices as they come and go; the session decides when each one expires.

#include <QWidget>

class QVBoxLayout;

namespace quillory {

class DesignerSession;

class NoticeStack : public QWidget {
    Q_OBJECT
public:
    NoticeStack(DesignerSession& session, QWidget* parent);

    // Keeps the stack in the lower right corner of its parent.
    void reposition();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Cards made before the window is shown only take size once they appear.
    bool event(QEvent* event) override;

private:
    void rebuild();

    DesignerSession& session_;
    QVBoxLayout* layout_;
};

} // namespace quillory
