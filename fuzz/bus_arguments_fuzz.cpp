// libFuzzer target: named arguments of bus requests as a caller could send them. Decoding
// must answer a value or one of the bus's error texts, never crash.
//
// Build and run: see fuzz/CMakeLists.txt; e.g.
//   build/fuzz/fuzz/bus_arguments_fuzz -max_len=4096
#include "bus/CommandArguments.h"

#include <cstdint>

using namespace quillory;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const Json args = Json::parse(data, data + size, nullptr, false);
    if (args.is_discarded())
        return 0;
    const BusPayload payload = BusPayload::json(args);
    CommandArguments reader(QStringLiteral("fuzzed"), payload);
    reader.text("path");
    reader.optionalText("startHint");
    reader.usize("len");
    reader.u32("thumbMax");
    reader.textList("names");
    (void)reader.error();
    return 0;
}
