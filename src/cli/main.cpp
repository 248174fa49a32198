// quillory-cli: scripting and batch work over the same code the window runs. The executable
// answers what needs no Qt itself and hands every other call to one of its parts
// (Routing.h), so a call pays only for the libraries it uses.
#include "Parts.h"
#include "Routing.h"

int main(int argc, char** argv)
{
    // Words are kept byte for byte: a file name that is not valid UTF-8 still names its file.
    const quillory::cli::Words words(argv, argv + argc);
    if (quillory::cli::needsDrawing(words))
        return quillory::cli::runPart(quillory::cli::Part::Drawing, argc, argv);
    if (const std::optional<int> status = quillory::cli::answerAlone(words))
        return *status;
    return quillory::cli::runPart(quillory::cli::Part::Host, argc, argv);
}
