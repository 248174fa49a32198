#include "QtDialogProvider.h"

#include <QApplication>
#include <QFileDialog>
#include <QThread>

namespace quillory {

namespace {

// Runs `show` on the GUI thread and answers its result.
template <class Result, class Show>
Result onGuiThread(Show show)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (QThread::currentThread() == app->thread())
        return show();
    Result result{};
    QMetaObject::invokeMethod(app, [&] { result = show(); }, Qt::BlockingQueuedConnection);
    return result;
}

QStringList runFileDialog(QWidget* parent, QFileDialog::AcceptMode accept, QFileDialog::FileMode mode,
                          const QString& filter, const QString& proposedName, const QString& defaultExtension,
                          const QString& startFolder)
{
    QFileDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("fileDialog"));
    dialog.setAcceptMode(accept);
    dialog.setFileMode(mode);
    if (!filter.isEmpty())
        dialog.setNameFilter(filter);
    if (!defaultExtension.isEmpty())
        dialog.setDefaultSuffix(defaultExtension);
    if (mode == QFileDialog::Directory)
        dialog.setOption(QFileDialog::ShowDirsOnly);
    if (!startFolder.isEmpty())
        dialog.setDirectory(startFolder);
    if (!proposedName.isEmpty())
        dialog.selectFile(proposedName);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles();
}

} // namespace

QString nameFilterText(const FileTypeFilter& filter)
{
    QStringList patterns;
    for (const QString& extension : filter.extensions)
        patterns << QStringLiteral("*.") + extension;
    return QStringLiteral("%1 (%2)").arg(filter.name, patterns.join(QLatin1Char(' ')));
}

std::optional<QString> QtDialogProvider::saveFile(const QString& proposedName, const FileTypeFilter& filter,
                                                  const QString& defaultExtension)
{
    const QStringList chosen = onGuiThread<QStringList>([&] {
        return runFileDialog(parent_, QFileDialog::AcceptSave, QFileDialog::AnyFile, nameFilterText(filter), proposedName,
                             defaultExtension, {});
    });
    if (chosen.isEmpty())
        return std::nullopt;
    return chosen.first();
}

std::optional<QString> QtDialogProvider::openFile(const FileTypeFilter& filter)
{
    const QStringList chosen = onGuiThread<QStringList>([&] {
        return runFileDialog(parent_, QFileDialog::AcceptOpen, QFileDialog::ExistingFile, nameFilterText(filter), {}, {}, {});
    });
    if (chosen.isEmpty())
        return std::nullopt;
    return chosen.first();
}

QStringList QtDialogProvider::openFiles(const FileTypeFilter& filter)
{
    return onGuiThread<QStringList>([&] {
        return runFileDialog(parent_, QFileDialog::AcceptOpen, QFileDialog::ExistingFiles, nameFilterText(filter), {}, {}, {});
    });
}

std::optional<QString> QtDialogProvider::chooseFolder(const QString& startFolder)
{
    const QStringList chosen = onGuiThread<QStringList>([&] {
        return runFileDialog(parent_, QFileDialog::AcceptOpen, QFileDialog::Directory, {}, {}, {}, startFolder);
    });
    if (chosen.isEmpty())
        return std::nullopt;
    return chosen.first();
}

} // namespace quillory
