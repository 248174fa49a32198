#include "QuilloryApplication.h"

#include "AppInfo.h"
#include "Profile.h"
#include "StartupFile.h"
#include "output/AccountTokenStore.h"
#include "output/AlbumExport.h"
#include "output/OnlineProof.h"
#include "session/BusProjectFiles.h"
#include "session/DesignerSession.h"
#include "session/PhotoServices.h"
#include "session/Preferences.h"
#include "session/SqliteProjectStore.h"
#include "bus/CommandBus.h"
#include "bus/DesktopLauncher.h"
#include "ui/window/GuardedApplication.h"
#include "ui/window/MainWindow.h"
#include "ui/QtDialogProvider.h"
#include "ui/DesignerViewState.h"
#include "ui/ScreenServices.h"
#include "ui/Theme.h"
#include "ui/common/PhotoImages.h"

#include <QApplication>
#include <QFont>
#include <QIcon>

#include <cstdio>
#include <cstring>

namespace quillory {

int runApplication(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("%s %s\n", qPrintable(appinfo::productName()), qPrintable(appinfo::version()));
            return 0;
        }
    }

    // A view that fails shows the error screen instead of ending the process.
    GuardedApplication app(argc, argv);
    QApplication::setApplicationName(appinfo::productName());
    QApplication::setApplicationDisplayName(appinfo::productName());
    QApplication::setApplicationVersion(appinfo::version());
    QApplication::setDesktopFileName(appinfo::applicationId());
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/favicon.svg")));

    QStringList arguments = QApplication::arguments();
    Profile::setCurrent(Profile::fromArguments(arguments));

    theme::loadBundledFonts();
    QFont interfaceFont(theme::interfaceFamily());
    interfaceFont.setPixelSize(14);
    QApplication::setFont(interfaceFont);

    // The host side first, with its states empty: every disk, dialog and desktop request goes
    // through this bus. Then the session over the store and project files, then the window.
    QtDialogProvider dialogs;
    SystemDesktopLauncher desktop;
    CommandBus bus(dialogs, desktop, Profile::current().cacheRoot() + QStringLiteral("/photo-renditions"));

    Preferences preferences(Profile::current().settingsFile());
    SqliteProjectStore store(Profile::current().storeFile());
    BusProjectFiles files(bus);
    DesignerSession session(store, files, preferences);
    DesignerViewState view(session);
    PhotoServices photos(session, bus);
    PhotoImages images(&photos.displayLoader());
    AlbumExport exporter(session, bus);
    exporter.setLabProfilePath([&preferences] { return preferences.value(prefkeys::kLabProfile).value_or(QString()); });
    KeychainTokenStore proofTokens;
    OnlineProof onlineProof(preferences, proofTokens);
    exporter.setOnlineProof(&onlineProof);
    ScreenServices services{session, preferences, images, view, &bus, &photos, &exporter};

    MainWindow window(services);
    dialogs.setParentWindow(&window);
    window.show();
    session.project().start();
    // A project file named on the command line opens as "Open project file…" would open it.
    if (const auto file = projectFileArgument(arguments))
        session.project().openFilePath(*file);

    // The last changes are written before the process ends.
    QObject::connect(&app, &QApplication::aboutToQuit, &session,
                     [&session] { session.project().flushAutosave().waitForFinished(); });
    return app.exec();
}

} // namespace quillory
