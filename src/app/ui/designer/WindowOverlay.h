#pragma once
// A layer over the whole window (a scrim with a card or picture on it) for the shell's
// windows: tips, quick-look and the open progress. It covers its host widget and follows its
// size; a press on the scrim outside the content reaches `scrimPressed`.

#include <QWidget>

namespace quillory {

class WindowOverlay : public QWidget {
    Q_OBJECT
public:
    explicit WindowOverlay(QWidget* host);

    // Shows the overlay on top of its siblings, or hides it; moving focus into it on show.
    void setOpen(bool open);

protected:
    // The content: presses outside it are presses on the scrim.
    void setContent(QWidget* content) { content_ = content; }
    virtual void scrimPressed() {}

    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QWidget* content_ = nullptr;
};

} // namespace quillory
