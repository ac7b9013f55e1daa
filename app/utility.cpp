#include "app/utility.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <regex>
#include <stdexcept>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/system/Files.h"
#include "platform/system/System.h"
#include "platform/system/Text.h"

namespace app {

PLATFORM_REGISTER_MODULE(Utility, "utility");

namespace {

// The module writes only inside the documents folder: a name that climbs out of it or
// into a subfolder is refused.
bool plainFileName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos;
}

// The key-value store's own files are not the module's to write.
bool storeFileName(const std::string& name) {
    const std::string store = platform::Engine::get().store().fileName();
    return platform::isStoreFileName(name, store) || name == platform::system::FolderLock::kFileName;
}

// Walks the table without recursion (a table may be nested as deep as memory allows):
// false, with what is wrong, for a value JSON cannot carry or a nesting past kMaxDepth.
bool holdsOnlyJson(const nlohmann::json& table, std::string& wrong) {
    std::vector<std::pair<const nlohmann::json*, int>> todo{{&table, 1}};
    while (!todo.empty()) {
        const auto [v, depth] = todo.back();
        todo.pop_back();
        if (v->is_number_float() && !std::isfinite(v->get<double>())) {
            wrong = "a number that is not finite cannot be saved";
            return false;
        }
        if (v->is_string() && !platform::system::isValidUtf8(v->get_ref<const std::string&>())) {
            wrong = "a text that is not UTF-8 cannot be saved";
            return false;
        }
        if (!v->is_structured()) continue;
        if (depth > Utility::kMaxDepth) {
            wrong = "nested deeper than " + std::to_string(Utility::kMaxDepth) + " cannot be saved";
            return false;
        }
        if (v->is_object())
            for (auto it = v->begin(); it != v->end(); ++it) {
                if (!platform::system::isValidUtf8(it.key())) {
                    wrong = "a key that is not UTF-8 cannot be saved";
                    return false;
                }
                todo.emplace_back(&*it, depth + 1);
            }
        else
            for (const auto& item : *v) todo.emplace_back(&item, depth + 1);
    }
    return true;
}


int monthNumber(const std::string& name) {
    static const char* const names[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    for (int i = 0; i < 12; ++i)
        if (name == names[i]) return i + 1;
    return 0;
}

// Days from 1970-01-01 to the given date of the proleptic Gregorian calendar
// (H. Hinnant's algorithm), any year, month carried into the year.
double daysFromCivil(long long y, long long m, long long d) {
    y += (m - 1 >= 0 ? (m - 1) / 12 : (m - 12) / 12);
    m = ((m - 1) % 12 + 12) % 12 + 1;
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yoe = y - era * 400;
    const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return static_cast<double>(era * 146097 + doe - 719468);
}

}  // namespace

bool Utility::saveTable(const nlohmann::json& table, const std::string& fileName) {
    const std::string shown = platform::system::printableText(fileName);
    if (!plainFileName(fileName)) {
        platform::logLine("utility.saveTable: not a plain file name: \"" + shown + "\"");
        return false;
    }
    if (storeFileName(fileName)) {
        platform::logLine("utility.saveTable: " + shown + "\tbelongs to the key-value store");
        return false;
    }
    std::string wrong;
    if (!holdsOnlyJson(table, wrong)) {
        platform::logLine("utility.saveTable: " + shown + "\t" + wrong);
        return false;
    }
    // Encode before touching the file, so a table that cannot be encoded never empties it.
    std::string text;
    try {
        text = table.dump();
    } catch (const nlohmann::json::exception& e) {
        platform::logLine("utility.saveTable: " + shown + "\t" + e.what());
        return false;
    }
    if (text.size() > kMaxBytes) {
        platform::logLine("utility.saveTable: " + shown + "\tlonger than " + std::to_string(kMaxBytes) +
                          " bytes cannot be saved");
        return false;
    }
    std::error_code ec;
    std::filesystem::create_directories(platform::system::documentsDirectory(), ec);
    // What a killed save of this file left behind is no one's (one game per folder).
    const std::string path = platform::system::documentPath(fileName);
    platform::system::removeLeftTemporaries(path);
    std::string why;
    if (!platform::system::replaceFile(path, text, &why)) {
        platform::logLine("utility.saveTable: " + shown + "\tcannot be written (" + why + ")");
        return false;
    }
    return true;
}

std::optional<nlohmann::json> Utility::loadTable(const std::string& fileName) {
    const std::string shown = platform::system::printableText(fileName);
    if (!plainFileName(fileName)) {
        platform::logLine(shown + "\tfile not found");
        return std::nullopt;
    }
    const auto r = platform::system::readPlainFile(platform::system::documentPath(fileName), kMaxBytes);
    if (r.status == platform::system::ReadStatus::TooLarge) {
        platform::logLine(shown + "\tlonger than " + std::to_string(kMaxBytes) + " bytes: not read");
        return std::nullopt;
    }
    if (r.status != platform::system::ReadStatus::Read) {
        platform::logLine(shown + "\tfile not found");
        return std::nullopt;
    }
    return decodeTable(r.text, fileName);
}

std::optional<nlohmann::json> Utility::decodeTable(const std::string& text, const std::string& fileName) {
    const std::string shown = platform::system::printableText(fileName);
    if (text.size() > kMaxBytes) {
        platform::logLine(shown + "\tlonger than " + std::to_string(kMaxBytes) + " bytes: not read");
        return std::nullopt;
    }
    // Deeper tables would overflow the stack of whoever walks them later.
    if (platform::system::jsonNesting(text) > kMaxDepth) {
        platform::logLine(shown + "\tnested deeper than " + std::to_string(kMaxDepth) + ": not read");
        return std::nullopt;
    }
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        platform::logLine(shown + "\tnot valid JSON: " + e.what());
        return std::nullopt;
    }
}

std::optional<double> Utility::makeTimeStamp(const std::string& text, const std::string& mode) {
    static const std::regex offsetForm(R"((\d+)-(\d+)-(\d+)T(\d+):(\d+):(\d+)([+-])(\d+):(\d+))");
    static const std::regex ctimeForm(
        R"(([A-Za-z0-9]+) ([A-Za-z0-9]+) (\d+) (\d+):(\d+):(\d+) ([A-Za-z0-9]+) (\d+))");
    const bool ctime = mode == "ctime";
    // The regular expressions recurse once a character: a long text would overflow the stack.
    if (text.size() > kMaxTimeStampText) {
        platform::logLine("utility.makeTimeStamp: a text of " + std::to_string(text.size()) +
                          " characters is longer than a date and time (at most " +
                          std::to_string(kMaxTimeStampText) + ")");
        return std::nullopt;
    }
    std::smatch m;
    if (!std::regex_search(text, m, ctime ? ctimeForm : offsetForm)) {
        platform::logLine("utility.makeTimeStamp: not a date and time: \"" + platform::system::printableText(text) + "\"");
        return std::nullopt;
    }
    try {
        // Fields past a billion mean nothing as a date and would overflow the arithmetic.
        auto num = [&](int i) {
            const long long v = std::stoll(m[i].str());
            if (v > 1'000'000'000) throw std::out_of_range("field");
            return v;
        };
        if (ctime) {
            const int month = monthNumber(m[2].str());
            if (month == 0) {
                platform::logLine("utility.makeTimeStamp: unknown month \"" + m[2].str() + "\"");
                return std::nullopt;
            }
            std::tm tm{};
            tm.tm_year = static_cast<int>(num(8) - 1900);
            tm.tm_mon = month - 1;
            tm.tm_mday = static_cast<int>(num(3));
            tm.tm_hour = static_cast<int>(num(4));
            tm.tm_min = static_cast<int>(num(5));
            tm.tm_sec = static_cast<int>(num(6));
            tm.tm_isdst = -1;  // daylight saving as the system's zone rules say
            return static_cast<double>(std::mktime(&tm));
        }
        // The offset names the zone the text was written in, so the result is the instant
        // itself, whatever zone this device is in. Fields past their range carry over
        // (month 13 is January of the next year), as the calendar functions of C do.
        const double days = daysFromCivil(num(1), num(2), num(3));
        const double clock = static_cast<double>(num(4) * 3600 + num(5) * 60 + num(6));
        const double offset = static_cast<double>(num(8) * 3600 + num(9) * 60) * (m[7] == "+" ? 1 : -1);
        return days * 86400 + clock - offset;
    } catch (const std::exception&) {
        platform::logLine("utility.makeTimeStamp: field out of range in \"" + platform::system::printableText(text) +
                          "\"");
        return std::nullopt;
    }
}

}  // namespace app
