#include "ui/QtDialogProvider.h"

#include <QApplication>
#include <QFileDialog>
#include <QMutex>
#include <QThread>
#include <QWaitCondition>

namespace quillory {

struct FileDialogRequest {
    QFileDialog::AcceptMode accept = QFileDialog::AcceptOpen;
    QFileDialog::FileMode mode = QFileDialog::ExistingFile;
    QString filter;
    QString proposedName;
    QString defaultExtension;
    QString startFolder;
};

struct DialogGate {
    QMutex mutex;
    QWaitCondition answered; // an answer came, or the gate shut
    bool shut = false;
    QList<QDialog*> onScreen;
};

namespace {

// One asking thread's answer, filled in on the GUI thread.
struct PendingAnswer {
    bool given = false;
    QStringList paths;
};

QStringList runFileDialog(DialogGate& gate, QWidget* parent, const FileDialogRequest& request)
{
    QFileDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("fileDialog"));
    dialog.setAcceptMode(request.accept);
    dialog.setFileMode(request.mode);
    if (!request.filter.isEmpty())
        dialog.setNameFilter(request.filter);
    if (!request.defaultExtension.isEmpty())
        dialog.setDefaultSuffix(request.defaultExtension);
    if (request.mode == QFileDialog::Directory)
        dialog.setOption(QFileDialog::ShowDirsOnly);
    if (!request.startFolder.isEmpty())
        dialog.setDirectory(request.startFolder);
    if (!request.proposedName.isEmpty())
        dialog.selectFile(request.proposedName);
    {
        QMutexLocker lock(&gate.mutex);
        if (gate.shut)
            return {};
        gate.onScreen.append(&dialog);
    }
    const int result = dialog.exec();
    {
        QMutexLocker lock(&gate.mutex);
        gate.onScreen.removeOne(&dialog);
    }
    if (result != QDialog::Accepted)
        return {};
    return dialog.selectedFiles();
}

std::optional<QString> firstOf(const QStringList& paths)
{
    if (paths.isEmpty())
        return std::nullopt;
    return paths.first();
}

} // namespace

QString nameFilterText(const FileTypeFilter& filter)
{
    QStringList patterns;
    for (const QString& extension : filter.extensions)
        patterns << QStringLiteral("*.") + extension;
    return QStringLiteral("%1 (%2)").arg(filter.name, patterns.join(QLatin1Char(' ')));
}

QtDialogProvider::QtDialogProvider(QWidget* parentWindow)
    : parent_(parentWindow)
    , gate_(std::make_shared<DialogGate>())
{
}

QtDialogProvider::~QtDialogProvider()
{
    shutDown();
}

void QtDialogProvider::shutDown()
{
    QMutexLocker lock(&gate_->mutex);
    gate_->shut = true;
    gate_->answered.wakeAll();
    // Queued, so a dialog closes once its event loop runs again; it is still alive then,
    // as it leaves the list before it ends.
    for (QDialog* dialog : gate_->onScreen)
        QMetaObject::invokeMethod(dialog, &QDialog::reject, Qt::QueuedConnection);
}

QStringList QtDialogProvider::ask(const FileDialogRequest& request)
{
    const std::shared_ptr<DialogGate> gate = gate_;
    QCoreApplication* app = QCoreApplication::instance();
    {
        QMutexLocker lock(&gate->mutex);
        if (gate->shut || !app)
            return {};
    }
    if (QThread::currentThread() == app->thread())
        return runFileDialog(*gate, parent_, request);

    // Not a blocking call into the GUI thread: that thread may itself be waiting for this
    // one (closing the bus waits for its commands), so the wait must end when the gate shuts.
    auto answer = std::make_shared<PendingAnswer>();
    QMetaObject::invokeMethod(
        app,
        [self = this, gate, answer, request] {
            QPointer<QWidget> parent;
            {
                // While the gate is open the provider is alive: it shuts the gate as it ends.
                QMutexLocker lock(&gate->mutex);
                if (gate->shut)
                    return;
                parent = self->parent_;
            }
            QStringList paths = runFileDialog(*gate, parent, request);
            QMutexLocker lock(&gate->mutex);
            answer->given = true;
            answer->paths = std::move(paths);
            gate->answered.wakeAll();
        },
        Qt::QueuedConnection);

    QMutexLocker lock(&gate->mutex);
    while (!answer->given && !gate->shut)
        gate->answered.wait(&gate->mutex);
    return answer->given ? answer->paths : QStringList();
}

std::optional<QString> QtDialogProvider::saveFile(const QString& proposedName, const FileTypeFilter& filter,
                                                  const QString& defaultExtension)
{
    return firstOf(
        ask({QFileDialog::AcceptSave, QFileDialog::AnyFile, nameFilterText(filter), proposedName, defaultExtension, {}}));
}

std::optional<QString> QtDialogProvider::openFile(const FileTypeFilter& filter)
{
    return firstOf(ask({QFileDialog::AcceptOpen, QFileDialog::ExistingFile, nameFilterText(filter), {}, {}, {}}));
}

QStringList QtDialogProvider::openFiles(const FileTypeFilter& filter)
{
    return ask({QFileDialog::AcceptOpen, QFileDialog::ExistingFiles, nameFilterText(filter), {}, {}, {}});
}

std::optional<QString> QtDialogProvider::chooseFolder(const QString& startFolder)
{
    return firstOf(ask({QFileDialog::AcceptOpen, QFileDialog::Directory, {}, {}, {}, startFolder}));
}

} // namespace quillory
