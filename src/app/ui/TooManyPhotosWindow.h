#pragma once
// The "Too many photos" dialog: shown while the session holds the dialog, as a card like the
// confirmation dialog, with its message and one "OK" button that dismisses it.

#include <QDialog>

class QLabel;
class QPushButton;

namespace quillory {

class DesignerSession;

class TooManyPhotosWindow : public QDialog {
    Q_OBJECT
public:
    TooManyPhotosWindow(DesignerSession& session, QWidget* parent);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Shows or hides the dialog as the session holds it.
    void follow();

    DesignerSession& session_;
    QLabel* title_;
    QLabel* message_;
    QPushButton* ok_;
};

} // namespace quillory
