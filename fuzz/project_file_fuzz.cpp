// libFuzzer target: a whole ".album" project file. Reading must never crash, never ask the
// reader for more than the file holds, and never allocate from a length it has not checked.
//
// Build and run: see fuzz/CMakeLists.txt; e.g.
//   build/fuzz/fuzz/project_file_fuzz -max_len=65536 fuzz/corpus/project_file
#include "document/ProjectFile.h"

#include <cstdint>
#include <cstdlib>

using namespace quillory;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::size_t offset = 0;
    const ProjectFileReader read = [&](std::uint64_t n) -> Bytes {
        if (n > size - offset)
            std::abort(); // the codec asked for bytes it had not checked were there
        auto bytes = std::make_shared<const std::vector<std::uint8_t>>(data + offset, data + offset + n);
        offset += n;
        return bytes;
    };
    try {
        const ProjectFileContents contents = readProjectFile(read, size);
        (void)contents;
    } catch (const ProjectFileError&) {
    }
    return 0;
}
