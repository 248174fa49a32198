#pragma once
// The window's keys, looked at before the focused control sees them, in this order:
//   MOD+S saves (always, also while typing in a field);
//   with the quick-look open, Escape or Space closes it (also while typing);
//   with an album open and the focus outside controls that take typed text: MOD+Z undo;
//   MOD+Y or MOD+Shift+Z redo (a drop-down list, a slider or a button keeps no undo of its own);
//   then, only with the focus outside text inputs, drop-down lists and text areas: MOD+D
//   duplicates the active spread;
//   Alt+Left / Alt+Right move to the previous / next spread; Delete or Backspace delete the
//   selected pool photos; then the spread editor's keys (MOD+A, Escape, Delete or Backspace for
//   its frames); Space opens the quick-look for the editor photo or the last
//   selected pool photo.
// A matched key goes no further. MOD is Ctrl (and the Command key on Apple systems); a letter
// matches by its key or by the character typed.

#include <QObject>

#include <functional>

class QKeyEvent;
class QWidget;

namespace quillory {

struct ScreenServices;

class ShellKeyboard : public QObject {
    Q_OBJECT
public:
    // Watches the key presses of `window` and the widgets inside it.
    ShellKeyboard(ScreenServices& services, QWidget* window);
    ~ShellKeyboard() override;

    // Acts on a key press of the window; answers whether it was taken.
    bool handle(const QKeyEvent& event);
    // The spread editor's handler of its own keys; answers whether it took the key.
    void setEditorKeys(std::function<bool(const QKeyEvent&)> editorKeys) { editorKeys_ = std::move(editorKeys); }

Q_SIGNALS:
    // MOD+D: the spread at `index` (the active one) is to be duplicated.
    void duplicateSpreadRequested(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ScreenServices& services_;
    QWidget* window_;
    std::function<bool(const QKeyEvent&)> editorKeys_;
};

} // namespace quillory
