#pragma once
// The tool's parts (Routing.h): shared modules found next to quillory-cli in the build
// folder, and in the library folder of an installation (QUILLORY_CLI_PARTS_DIR, relative to
// the folder of quillory-cli).

namespace quillory::cli {

enum class Part { Host, Drawing, Exif };

// Runs the call in the part through its entry point quillory_cli_part_main(argc, argv) and
// answers its exit status; 1 after a line on standard error when the part cannot be loaded.
int runPart(Part part, int argc, char** argv);

// A function the part exports; null, after a line on standard error, when the part or the
// function cannot be had.
void* partFunction(Part part, const char* name);

} // namespace quillory::cli
