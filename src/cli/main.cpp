// quillory-cli: scripting and batch work over the same code the window runs.
#include "CliCommands.h"

#include <QGuiApplication>

int main(int argc, char** argv)
{
    // Headless: the font database and image plugins need a GUI application, not a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QStringList arguments = app.arguments();
    return quillory::cli::run(arguments);
}
