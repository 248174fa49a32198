// The file dialogs the window opens, in both themes, for looking at by eye
// (/tmp/shots/filedialog-*.png): names, the folder path, the file-name field and the type list
// must read on their ground. Skipped unless QUILLORY_SHOTS is set.
#include "ui/Theme.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace quillory;

TEST(FileDialogShots, ImportAndSaveInBothThemes)
{
    if (qEnvironmentVariableIsEmpty("QUILLORY_SHOTS"))
        GTEST_SKIP() << "pictures for people to look at: set QUILLORY_SHOTS";
    const QPalette before = qApp->palette();
    for (const ThemeName theme : {ThemeName::Light, ThemeName::Dark}) {
        qApp->setPalette(theme::palette(theme));
        qApp->setStyleSheet(theme::styleSheet(theme));
        for (const bool save : {false, true}) {
            QFileDialog dialog;
            dialog.setOption(QFileDialog::DontUseNativeDialog);
            dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
            dialog.setNameFilter(save ? QStringLiteral("Album project (*.album)")
                                      : QStringLiteral("Images (*.jpg *.jpeg *.png *.webp *.tif *.tiff)"));
            dialog.setDirectory(QStringLiteral("/usr/share"));
            if (save)
                dialog.selectFile(QStringLiteral("Smith_Baby_Book.album"));
            dialog.resize(820, 520);
            dialog.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
            QTest::qWait(300);
            QDir().mkpath(QStringLiteral("/tmp/shots"));
            const QString name = QStringLiteral("/tmp/shots/filedialog-%1-%2.png")
                                     .arg(save ? QStringLiteral("save") : QStringLiteral("import"),
                                          theme == ThemeName::Dark ? QStringLiteral("dark") : QStringLiteral("light"));
            EXPECT_TRUE(dialog.grab().save(name));
            // The text of the file-name field and its ground differ clearly.
            const QPalette shown = dialog.findChild<QLineEdit*>()->palette();
            EXPECT_GT(std::abs(shown.color(QPalette::Text).lightness() - shown.color(QPalette::Base).lightness()), 100);
        }
    }
    qApp->setStyleSheet(QString());
    qApp->setPalette(before);
}
