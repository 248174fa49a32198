#pragma once
// "Opening album…": shown while an album is being read or its originals relinked, with what
// is being done, a bar and the count of photos. It cannot be dismissed; it goes when the
// session's open progress ends.

#include "ui/designer/WindowOverlay.h"

class QLabel;
class QProgressBar;

namespace quillory {

class DesignerSession;

class OpenProgressWindow : public WindowOverlay {
    Q_OBJECT
public:
    OpenProgressWindow(DesignerSession& session, QWidget* host);

private:
    void follow();

    DesignerSession& session_;
    QLabel* title_;
    QLabel* label_;
    QProgressBar* bar_;
    QLabel* count_;
};

} // namespace quillory
