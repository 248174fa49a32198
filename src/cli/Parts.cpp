/*
 * Finds one of the tool's shared modules beside the program or in its parts folder, loads it and
 * looks up a function in it. Calls run from runPart through partFunction to openPart; a failure
 * prints one line on standard error and comes back as null, which runPart turns into status 1.
 */
#include "Parts.h"

#include <cstdio>
#include <string>
#include <vector>

#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>

namespace quillory::cli {

namespace {

const char* fileName(Part part)
{
    switch (part) {
    case Part::Host:
        return QUILLORY_CLI_HOST_PART;
    case Part::Drawing:
        return QUILLORY_CLI_DRAWING_PART;
    case Part::Exif:
        return QUILLORY_CLI_EXIF_PART;
    }
    return "";
}

// The folder of the running quillory-cli.
std::string programFolder()
{
    char path[PATH_MAX];
    // readlink writes no closing null byte, so the string below is built from the returned length.
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        return ".";
    const std::string program(path, size_t(length));
    const size_t slash = program.rfind('/');
    return slash == std::string::npos ? std::string(".") : program.substr(0, slash);
}

void* openPart(Part part)
{
    const std::string folder = programFolder();
    const std::string candidates[] = {folder + '/' + fileName(part),
                                      folder + '/' + QUILLORY_CLI_PARTS_DIR + '/' + fileName(part)};
    std::string failure;
    for (const std::string& path : candidates) {
        if (::access(path.c_str(), F_OK) != 0)
            continue;
        if (void* handle = ::dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL))
            return handle;
        // A file that exists but does not load ends the search, so its own error is reported and
        // no other copy is tried.
        failure = ::dlerror();
        break;
    }
    if (failure.empty())
        failure = std::string(fileName(part)) + " is neither beside it nor in " + folder + '/' + QUILLORY_CLI_PARTS_DIR;
    std::fprintf(stderr, "quillory-cli: cannot load a part of the tool: %s\n", failure.c_str());
    return nullptr;
}

} // namespace

// The module is not closed again, so the returned function stays usable.
void* partFunction(Part part, const char* name)
{
    void* handle = openPart(part);
    if (!handle)
        return nullptr;
    void* function = ::dlsym(handle, name);
    if (!function)
        std::fprintf(stderr, "quillory-cli: %s has no %s\n", fileName(part), name);
    return function;
}

int runPart(Part part, int argc, char** argv)
{
    using Main = int (*)(int, char**);
    const auto main = reinterpret_cast<Main>(partFunction(part, "quillory_cli_part_main"));
    return main ? main(argc, argv) : 1;
}

} // namespace quillory::cli
