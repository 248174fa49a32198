// The drawing part of quillory-cli (Routing.h): export, proof, preflight and the requests that read
// fonts or the screen, over Qt Gui and quillory-app. It also lends the host part its Qt Gui
// side (GuiPart.h).
#include "CliCommands.h"
#include "ExportCommand.h"
#include "PreflightCommand.h"
#include "ProofCommand.h"
#include "gui/HostGuiPart.h"

#include <QGuiApplication>

extern "C" __attribute__((visibility("default"))) int quillory_cli_part_main(int argc, char** argv)
{
    // Qt removes the options it knows (-style, -platform, …) from argv; subcommands get every
    // word as typed, so `layout --style page` keeps its --style.
    const QStringList arguments = quillory::cli::callArguments(argc, argv);
    const quillory::cli::DrawingCommands drawing{quillory::cli::runExport, quillory::cli::runProof, quillory::cli::runPreflight};
    // A drawing command the host part hands over runs under the application already there.
    if (QCoreApplication::instance())
        return quillory::cli::run(arguments, drawing);
    // Headless: the font database needs a GUI application, not a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return quillory::cli::run(arguments, drawing);
}

extern "C" __attribute__((visibility("default"))) const quillory::GuiPart* quillory_cli_gui_part()
{
    return &quillory::hostGuiPart();
}
