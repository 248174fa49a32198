#pragma once
// Closes a card-like dialog when a mouse button is pressed anywhere outside it (the press
// goes no further), for as long as the dialog is shown.

#include <QObject>

class QDialog;

namespace quillory {

class OutsideClickCloser : public QObject {
public:
    // Watches `dialog`, which owns the closer.
    explicit OutsideClickCloser(QDialog* dialog);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QDialog* dialog_;
};

} // namespace quillory
