#pragma once
// The modal confirmation dialog, drawn as a card without a window frame: title, message, a
// cancel and a confirm button. Only the two buttons close it; Escape and close requests do
// nothing.

#include <QDialog>

class QLabel;
class QPushButton;

namespace quillory {

struct ConfirmRequest;

class ConfirmDialog : public QDialog {
    Q_OBJECT
public:
    explicit ConfirmDialog(QWidget* parent);

    void present(const ConfirmRequest& request);

Q_SIGNALS:
    void answered(bool confirmed);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void finishWith(bool confirmed);

    QLabel* title_;
    QLabel* message_;
    QPushButton* cancel_;
    QPushButton* confirm_;
    bool closingByButton_ = false;
};

} // namespace quillory
