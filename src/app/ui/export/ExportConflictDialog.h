#pragma once
// "Files already exist": asks whether the files an export is about to write should replace
// those of the same name in the chosen folder, be kept beside them, or whether the export
// stops. The export asks it through its conflict resolver; Escape answers "cancel".

#include "output/ExportOptions.h"

#include <QDialog>
#include <QFuture>

#include <memory>

class QLabel;
class QPushButton;

namespace quillory {

class ExportConflictDialog : public QDialog {
    Q_OBJECT
public:
    explicit ExportConflictDialog(QWidget* parent = nullptr);
    // A question still open is answered "cancel".
    ~ExportConflictDialog() override;

    // Shows the question for `count` existing files; the future gives the answer. A question
    // still open is answered "cancel" first.
    QFuture<ConflictAnswer> ask(int count);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void answer(ConflictAnswer given);

    QLabel* message_;
    QPushButton* cancel_;
    QPushButton* keep_;
    QPushButton* replace_;
    struct Question;
    std::unique_ptr<Question> question_;
};

} // namespace quillory
