#pragma once
// The system's file and folder dialogs for the host's commands. Commands ask from worker
// threads; each dialog runs on the GUI thread, whose event loop keeps running, and the
// asking thread waits for the answer. Once shut down (by the bus as it closes, or by the
// provider's end) every dialog answers as cancelled: later ones, those still waiting for
// the GUI thread, and those on screen, which close.

#include "bus/DialogProvider.h"

#include <QPointer>
#include <QWidget>

#include <memory>

namespace quillory {

struct DialogGate;
struct FileDialogRequest;

class QtDialogProvider : public DialogProvider {
public:
    explicit QtDialogProvider(QWidget* parentWindow = nullptr);
    // On the GUI thread.
    ~QtDialogProvider() override;
    void setParentWindow(QWidget* window) { parent_ = window; }

    std::optional<QString> saveFile(const QString& proposedName, const FileTypeFilter& filter,
                                    const QString& defaultExtension) override;
    std::optional<QString> openFile(const FileTypeFilter& filter) override;
    QStringList openFiles(const FileTypeFilter& filter) override;
    std::optional<QString> chooseFolder(const QString& startFolder) override;
    void shutDown() override;

private:
    // The chosen paths; empty when cancelled.
    QStringList ask(const FileDialogRequest& request);

    QPointer<QWidget> parent_;
    // Shared with the requests queued for the GUI thread, which may run after the provider
    // has gone.
    std::shared_ptr<DialogGate> gate_;
};

// "Images (*.jpg *.jpeg ...)"
QString nameFilterText(const FileTypeFilter& filter);

} // namespace quillory
