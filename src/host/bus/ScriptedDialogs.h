#pragma once
// Dialog answers given in advance, one per dialog in the order dialogs open. An answer is a
// list of paths; an empty list cancels. With no answer left, or once shut down, every
// dialog is cancelled.
// Thread-safe; also records what each dialog was asked.

#include "bus/DialogProvider.h"

#include <QMutex>

#include <deque>

namespace quillory {

class ScriptedDialogs : public DialogProvider {
public:
    struct Shown {
        QString kind; // "save", "open", "openMany", "folder"
        QString proposedName;
        QString startFolder;
        FileTypeFilter filter;
    };

    void answer(QStringList paths);
    void cancelNext() { answer({}); }
    // Drops answers no dialog took.
    void clearAnswers();
    QList<Shown> shown() const;

    std::optional<QString> saveFile(const QString& proposedName, const FileTypeFilter& filter,
                                    const QString& defaultExtension) override;
    std::optional<QString> openFile(const FileTypeFilter& filter) override;
    QStringList openFiles(const FileTypeFilter& filter) override;
    std::optional<QString> chooseFolder(const QString& startFolder) override;
    void shutDown() override;

private:
    QStringList next(Shown shown);

    mutable QMutex mutex_;
    std::deque<QStringList> answers_;
    QList<Shown> shown_;
    bool shutDown_ = false;
};

} // namespace quillory
