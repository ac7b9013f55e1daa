#pragma once
// The table-file module "utility": saves a table as a JSON text file in the documents
// folder, reads one back, and turns a date-and-time text into a time stamp (seconds on
// the wall clock's scale, the scale of platform::system::epochSeconds()). Keeps no state.
// Loaded by name: platform::module<app::Utility>("utility").
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "platform/scene/Scene.h"
#include "platform/system/System.h"

namespace app {

class Utility : public platform::Module {
  public:
    // Tables nested deeper than this, and files longer than this, are neither written
    // nor read.
    static constexpr int kMaxDepth = 256;
    static constexpr std::size_t kMaxBytes = platform::system::kMaxReadBytes;
    // Texts longer than this are no date and time.
    static constexpr std::size_t kMaxTimeStampText = 1024;

    // True once the file was written whole (synced, then put in place of the old one).
    // False (with a console line) when it cannot be written, when the name is not a plain
    // file name or names the key-value store's own files, or when the table holds a value
    // JSON cannot carry (a number that is not finite, a text that is not UTF-8) or is too
    // deep or too long; the file is then left as it was and nothing is left beside it.
    static bool saveTable(const nlohmann::json& table, const std::string& fileName);
    // The decoded table; nothing (with a console line) when the file is missing, cannot be
    // read or is not a plain file ("file not found"), is too long or too deep, or is not
    // valid JSON.
    static std::optional<nlohmann::json> loadTable(const std::string& fileName);
    // The table a file's text holds, as loadTable decodes it (fileName only names it in
    // the console line).
    static std::optional<nlohmann::json> decodeTable(const std::string& text, const std::string& fileName);
    // mode "ctime": "Wed Jan 1 10:30:00 UTC 2025", read in the device's local time.
    // Any other mode: "2025-01-01T10:30:00+02:00", the instant that text names.
    // Nothing (with a console line) for a text that matches neither, names no month or is
    // longer than kMaxTimeStampText.
    static std::optional<double> makeTimeStamp(const std::string& text, const std::string& mode = "");
};

}  // namespace app
