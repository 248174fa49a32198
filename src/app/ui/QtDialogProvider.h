#pragma once
// The system's file and folder dialogs for the host's commands. Commands ask from worker
// threads; each dialog runs on the GUI thread, whose event loop keeps running, and the
// asking thread waits for the answer.

#include "bus/DialogProvider.h"

#include <QPointer>
#include <QWidget>

namespace quillory {

class QtDialogProvider : public DialogProvider {
public:
    explicit QtDialogProvider(QWidget* parentWindow = nullptr) : parent_(parentWindow) {}
    void setParentWindow(QWidget* window) { parent_ = window; }

    std::optional<QString> saveFile(const QString& proposedName, const FileTypeFilter& filter,
                                    const QString& defaultExtension) override;
    std::optional<QString> openFile(const FileTypeFilter& filter) override;
    QStringList openFiles(const FileTypeFilter& filter) override;
    std::optional<QString> chooseFolder(const QString& startFolder) override;

private:
    QPointer<QWidget> parent_;
};

// "Images (*.jpg *.jpeg ...)"
QString nameFilterText(const FileTypeFilter& filter);

} // namespace quillory
