// quillory-cli: scripting and batch work over the same code the window runs.
#include "CliCommands.h"

#include <QGuiApplication>

int main(int argc, char** argv)
{
    // Headless: the font database and image plugins need a GUI application, not a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt removes the options it knows (-style, -platform, …) from argv; subcommands get every
    // word as typed, so `layout --style page` keeps its --style.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    QGuiApplication app(argc, argv);
    return quillory::cli::run(arguments);
}
