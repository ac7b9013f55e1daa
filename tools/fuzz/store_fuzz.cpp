// The store's loader on any bytes: whatever it keeps must write out again as JSON and read
// back as the same values.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/store/Store.h"
#include "tools/fuzz/QuietConsole.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietConsole();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const platform::StoreContents c = platform::parseStoreText(text);
    nlohmann::json j = nlohmann::json::object();
    for (const auto& [k, v] : c.others) j[k] = v;
    for (const auto& [k, v] : c.values) {
        if (std::holds_alternative<double>(v))
            j[k] = std::get<double>(v);
        else
            j[k] = std::get<std::string>(v);
    }
    const platform::StoreContents again = platform::parseStoreText(j.dump());
    if (again.damaged || again.values != c.values || again.others.size() != c.others.size()) std::abort();
    return 0;
}
