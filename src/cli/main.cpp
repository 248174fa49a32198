// quillory-cli: scripting and batch work over the same code the window runs.
#include "CliCommands.h"
#include "files/SystemPath.h"

#include <QCoreApplication>
#include <QGuiApplication>

int main(int argc, char** argv)
{
    // Qt removes the options it knows (-style, -platform, …) from argv; subcommands get every
    // word as typed, so `layout --style page` keeps its --style.
    // Words are kept byte for byte: a file name that is not valid UTF-8 still names its file.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << quillory::pathFromSystem(QByteArray(argv[i]));

    // Only commands that reach fonts or screens pay for a GUI application; the others start
    // a core application, so a rendition costs little more than its decode.
    if (!quillory::cli::needsGuiApplication(arguments)) {
        QCoreApplication app(argc, argv);
        return quillory::cli::run(arguments);
    }
    // Headless: the font database needs a GUI application, not a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return quillory::cli::run(arguments);
}
