#include "app/utility.h"

#include <cmath>
#include <ctime>
#include <regex>
#include <stdexcept>

#include "platform/core/Log.h"
#include "platform/system/System.h"

namespace app {

PLATFORM_REGISTER_MODULE(Utility, "utility");

namespace {

// The module writes only inside the documents folder: a name that climbs out of it or
// into a subfolder is refused.
bool plainFileName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos;
}

bool holdsOnlyJson(const nlohmann::json& v) {
    if (v.is_number_float()) return std::isfinite(v.get<double>());
    if (v.is_structured())
        for (const auto& item : v)
            if (!holdsOnlyJson(item)) return false;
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
    if (!plainFileName(fileName)) {
        platform::logLine("utility.saveTable: not a plain file name: \"" + fileName + "\"");
        return false;
    }
    if (!holdsOnlyJson(table)) {
        platform::logLine("utility.saveTable: " + fileName + "\ta number that is not finite cannot be saved");
        return false;
    }
    // Encode before touching the file, so a table that cannot be encoded never empties it.
    std::string text;
    try {
        text = table.dump();
    } catch (const nlohmann::json::exception& e) {
        platform::logLine("utility.saveTable: " + fileName + "\t" + e.what());
        return false;
    }
    if (!platform::system::writeFile(platform::system::documentPath(fileName), text)) {
        platform::logLine("utility.saveTable: " + fileName + "\tcannot be written");
        return false;
    }
    return true;
}

std::optional<nlohmann::json> Utility::loadTable(const std::string& fileName) {
    std::optional<std::string> text;
    if (plainFileName(fileName)) text = platform::system::readFile(platform::system::documentPath(fileName));
    if (!text) {
        platform::logLine(fileName + "\tfile not found");
        return std::nullopt;
    }
    try {
        return nlohmann::json::parse(*text);
    } catch (const nlohmann::json::exception& e) {
        platform::logLine(fileName + "\tnot valid JSON: " + e.what());
        return std::nullopt;
    }
}

std::optional<double> Utility::makeTimeStamp(const std::string& text, const std::string& mode) {
    static const std::regex offsetForm(R"((\d+)-(\d+)-(\d+)T(\d+):(\d+):(\d+)([+-])(\d+):(\d+))");
    static const std::regex ctimeForm(
        R"(([A-Za-z0-9]+) ([A-Za-z0-9]+) (\d+) (\d+):(\d+):(\d+) ([A-Za-z0-9]+) (\d+))");
    const bool ctime = mode == "ctime";
    std::smatch m;
    if (!std::regex_search(text, m, ctime ? ctimeForm : offsetForm)) {
        platform::logLine("utility.makeTimeStamp: not a date and time: \"" + text + "\"");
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
        platform::logLine("utility.makeTimeStamp: field out of range in \"" + text + "\"");
        return std::nullopt;
    }
}

}  // namespace app
