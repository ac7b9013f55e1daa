#include "platform/native/Links.h"

#include <algorithm>
#include <cctype>

#include "platform/core/Log.h"

namespace platform::links {

namespace {
bool startsWith(const std::string& s, const char* prefix) {
    return s.rfind(prefix, 0) == 0;
}

bool unreserved(unsigned char c) {
    return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~';
}

// Characters that never reach the desktop in an address: they end or quote an argument
// or markup wherever the address is passed on.
bool forbidden(unsigned char c) {
    return c <= 0x20 || c == 0x7F || c == '"' || c == '\'' || c == '<' || c == '>' || c == '`';
}

bool packageName(const std::string& p) {
    return !p.empty() && std::all_of(p.begin(), p.end(),
                                     [](unsigned char c) { return std::isalnum(c) || c == '.' || c == '_'; });
}
}  // namespace

bool isWebAddress(const std::string& url) {
    std::size_t rest = 0;
    if (startsWith(url, "https://"))
        rest = 8;
    else if (startsWith(url, "http://"))
        rest = 7;
    else
        return false;
    if (url.size() <= rest) return false;
    return std::none_of(url.begin(), url.end(), [](unsigned char c) { return forbidden(c); });
}

bool isMailAddress(const std::string& a) {
    const auto at = a.find('@');
    if (at == std::string::npos || at == 0 || at + 1 >= a.size() || a.find('@', at + 1) != std::string::npos)
        return false;
    // Nothing that could start a header, a second recipient or an encoded one (%, ?, &, =, ',').
    static const std::string localExtra = ".!#$*+-/^_{|}~";
    for (std::size_t i = 0; i < at; ++i) {
        const unsigned char c = static_cast<unsigned char>(a[i]);
        if (!std::isalnum(c) && localExtra.find(static_cast<char>(c)) == std::string::npos) return false;
    }
    for (std::size_t i = at + 1; i < a.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(a[i]);
        if (!std::isalnum(c) && c != '.' && c != '-') return false;
    }
    return true;
}

bool isAllowedAddress(const std::string& url) {
    if (startsWith(url, "mailto:")) return isMailAddress(url.substr(7));
    return isWebAddress(url);
}

std::string percentEncode(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (unreserved(c)) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string mailtoAddress(const MailOptions& o) {
    std::string to;
    for (const auto& r : o.to) {
        if (!isMailAddress(r)) {
            logLine("mail: not an e-mail address: \"" + r + "\"");
            return "";
        }
        if (!to.empty()) to += ',';
        // '@' may stay; everything else special is encoded.
        std::string enc = percentEncode(r);
        for (std::size_t p; (p = enc.find("%40")) != std::string::npos;) enc.replace(p, 3, "@");
        to += enc;
    }
    // Line breaks in a mailto body are CR LF.
    std::string body;
    for (std::size_t i = 0; i < o.body.size(); ++i) {
        if (o.body[i] == '\r' && i + 1 < o.body.size() && o.body[i + 1] == '\n') continue;
        body += o.body[i] == '\n' ? std::string("\r\n") : std::string(1, o.body[i]);
    }
    std::string url = "mailto:" + to;
    char sep = '?';
    if (!o.subject.empty()) {
        url += sep + std::string("subject=") + percentEncode(o.subject);
        sep = '&';
    }
    if (!body.empty()) url += sep + std::string("body=") + percentEncode(body);
    return url;
}

std::string storeAddress(const StoreOptions& o) {
    if (!o.androidPackage.empty()) {
        if (!packageName(o.androidPackage)) {
            logLine("store: not a package identifier: \"" + o.androidPackage + "\"");
            return "";
        }
        const bool google = o.androidStores.empty() ||
                            std::find(o.androidStores.begin(), o.androidStores.end(),
                                      "google") != o.androidStores.end();
        if (google) return "https://play.google.com/store/apps/details?id=" + o.androidPackage;
        if (o.appleAppId.empty()) {
            logLine("store: none of the supported stores is known here");
            return "";
        }
    }
    if (!o.appleAppId.empty()) {
        if (!std::all_of(o.appleAppId.begin(), o.appleAppId.end(),
                         [](unsigned char c) { return std::isdigit(c); })) {
            logLine("store: not an App Store id: \"" + o.appleAppId + "\"");
            return "";
        }
        return "https://apps.apple.com/app/id" + o.appleAppId;
    }
    logLine("store: no app identifier given");
    return "";
}

}  // namespace platform::links
