#pragma once
// The progress of an export run: its title, the step's label, a bar and "{current} /
// {total}", with a button that stops the run. Shown while the run publishes progress and
// hidden when it publishes none (while the folder and conflict questions are asked, and at
// the end). Only the button closes it early.

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

namespace quillory {

class AlbumExport;

class ExportProgressDialog : public QDialog {
    Q_OBJECT
public:
    explicit ExportProgressDialog(AlbumExport& exporter, QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void follow();

    AlbumExport& exporter_;
    QLabel* title_;
    QLabel* label_;
    QProgressBar* bar_;
    QLabel* count_;
    QPushButton* cancel_;
};

} // namespace quillory
