// The table-file module's loader on any bytes: a table it returns can be saved again.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/utility.h"
#include "tools/fuzz/QuietConsole.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietConsole();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (auto table = app::Utility::decodeTable(text, "fuzz.json")) {
        const std::string out = table->dump();
        if (!app::Utility::decodeTable(out, "fuzz.json")) std::abort();
    }
    return 0;
}
