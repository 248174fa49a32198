#pragma once
// The workspace of the designer screen: a scrollable area showing the session's active spread
// (or the cover) on the spread canvas, kept current with every change of the album (edits,
// undo and redo, settings, photos, the active spread, the theme) and with photo pictures as
// they arrive. The drawing fits the visible area whenever the workspace changes size.

#include <QScrollArea>

namespace quillory {

class SpreadCanvas;
struct ScreenServices;

class SpreadWorkspace : public QScrollArea {
    Q_OBJECT
public:
    explicit SpreadWorkspace(ScreenServices& services, QWidget* parent = nullptr);

    SpreadCanvas* canvas() const { return canvas_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();
    // Gives the canvas the whole visible area, or its minimum when that is larger (scroll bars).
    void fitCanvasSize();

    ScreenServices& services_;
    SpreadCanvas* canvas_ = nullptr;
};

} // namespace quillory
