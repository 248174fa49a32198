#pragma once
// File and folder dialogs as the host's commands need them. Commands call these from
// background threads and wait for the answer; the window's provider shows real dialogs on
// the GUI thread, tests and the command-line tool answer from a script.

#include <QString>
#include <QStringList>

#include <optional>

namespace quillory {

struct FileTypeFilter {
    QString name;           // "Quillory project"
    QStringList extensions; // {"album"}
};

class DialogProvider {
public:
    virtual ~DialogProvider() = default;
    // None when cancelled.
    virtual std::optional<QString> saveFile(const QString& proposedName, const FileTypeFilter& filter,
                                            const QString& defaultExtension) = 0;
    virtual std::optional<QString> openFile(const FileTypeFilter& filter) = 0;
    // Empty when cancelled.
    virtual QStringList openFiles(const FileTypeFilter& filter) = 0;
    // `startFolder` empty means the system's choice.
    virtual std::optional<QString> chooseFolder(const QString& startFolder) = 0;

    // From now on every dialog answers as cancelled: those asked later, those still waiting
    // to be shown and those on screen, which close. The bus calls it before it waits for its
    // commands, so no command keeps waiting for a thread that is waiting for the command.
    // Providers that answer at once need nothing more than answering cancelled afterwards.
    virtual void shutDown() = 0;
};

} // namespace quillory
