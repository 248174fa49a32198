// The host part of quillory-cli (Routing.h): info, rendition, invoke and the words the
// executable leaves to the parts, over Qt Core. What needs Qt Gui (pictures only Qt's
// plugins read, the desktop's services) comes from the drawing part when first needed, and
// a drawing command is handed over to it whole; Exiv2 comes from the EXIF part when a photo's
// orientation is first read.
#include "CliCommands.h"
#include "GuiPart.h"
#include "Parts.h"
#include "imaging/ExifOrientation.h"

#include <QCoreApplication>

namespace {

int callArgc = 0;
char** callArgv = nullptr;

int handOverToDrawingPart(const QStringList&)
{
    return quillory::cli::runPart(quillory::cli::Part::Drawing, callArgc, callArgv);
}

const quillory::GuiPart* loadDrawingGuiPart()
{
    using Answer = const quillory::GuiPart* (*)();
    const auto answer =
        reinterpret_cast<Answer>(quillory::cli::partFunction(quillory::cli::Part::Drawing, "quillory_cli_gui_part"));
    return answer ? answer() : nullptr;
}

quillory::imaging::ExifOrientationReading loadExifPart()
{
    using Answer = quillory::imaging::ExifOrientationReading (*)();
    const auto answer =
        reinterpret_cast<Answer>(quillory::cli::partFunction(quillory::cli::Part::Exif, "quillory_cli_exif_reading"));
    return answer ? answer() : nullptr;
}

} // namespace

extern "C" __attribute__((visibility("default"))) int quillory_cli_part_main(int argc, char** argv)
{
    // Qt removes the options it knows (-style, -platform, …) from argv; subcommands get every
    // word as typed, so `layout --style page` keeps its --style.
    const QStringList arguments = quillory::cli::callArguments(argc, argv);
    callArgc = argc;
    callArgv = argv;
    quillory::setGuiPartLoader(loadDrawingGuiPart);
    quillory::imaging::setExifOrientationLoader(loadExifPart);
    QCoreApplication app(argc, argv);
    return quillory::cli::run(arguments, {handOverToDrawingPart, handOverToDrawingPart, handOverToDrawingPart});
}
