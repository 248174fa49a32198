#pragma once
// The card the proof service's small dialogs are drawn on (settings, sign-in, the finished
// proof's link): a frameless dialog with a titled card, a body column and a button row.

#include <QDialog>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace quillory {

class ProofDialogCard : public QDialog {
    Q_OBJECT
public:
    ProofDialogCard(const QString& title, const QString& objectName, QWidget* parent = nullptr);

protected:
    QVBoxLayout* body() const { return body_; }
    QHBoxLayout* buttons() const { return buttons_; }
    QPushButton* addButton(const QString& text, const QString& objectName, bool primary = false);
    QLabel* addText(const QString& text, const QString& objectName);

private:
    QVBoxLayout* body_;
    QHBoxLayout* buttons_;
};

} // namespace quillory
