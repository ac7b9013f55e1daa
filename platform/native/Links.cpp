/*
 * Checks addresses character by character against lists of what is allowed, and builds mail and
 * store addresses from parts. isAllowedAddress sends an address to the mail or the web test, and
 * both rely on isHostName for the host. The builders check their identifiers first and answer with
 * an empty string and a console line when one does not fit. Escaping for addresses and for the
 * console shares one helper.
 */
#include "platform/native/Links.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/system/System.h"

namespace platform::links {

namespace {
bool startsWith(const std::string& s, const char* prefix) {
    return s.rfind(prefix, 0) == 0;
}

// Plain ASCII tests: std::isalnum would follow the locale.
bool letterOrDigit(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}
bool digit(unsigned char c) {
    return c >= '0' && c <= '9';
}
bool hexDigit(unsigned char c) {
    return digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool unreserved(unsigned char c) {
    return letterOrDigit(c) || c == '-' || c == '.' || c == '_' || c == '~';
}

// What may follow the host: the unreserved characters, %XX and the few marks that
// separate the parts of a path, a query and a fragment.
bool pathPart(const std::string& s, std::size_t from) {
    static const std::string marks = "/?#&=+:@,";
    for (std::size_t i = from; i < s.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c == '%') {
            // Both digits must exist before they are read: "%4" at the end is refused, "%41" is
            // accepted. An address that ends at its host has nothing to check and passes.
            if (i + 2 >= s.size() || !hexDigit(static_cast<unsigned char>(s[i + 1])) ||
                !hexDigit(static_cast<unsigned char>(s[i + 2])))
                return false;
            i += 2;
        } else if (!unreserved(c) && marks.find(static_cast<char>(c)) == std::string::npos) {
            return false;
        }
    }
    return true;
}

bool packageName(const std::string& p) {
    return !p.empty() && std::all_of(p.begin(), p.end(),
                                     [](unsigned char c) { return letterOrDigit(c) || c == '.' || c == '_'; });
}

// text with every byte that keep() refuses written as prefix and two hex digits.
template <class Keep>
std::string escaped(const std::string& text, Keep keep, const char* prefix, const char* hex) {
    std::string out;
    // The bytes must be unsigned: a negative char would give a negative index into hex. '+' is
    // 0x2B, so its halves 2 and 11 give "%2B" with the upper-case digits.
    for (unsigned char c : text) {
        if (keep(c)) {
            out += static_cast<char>(c);
        } else {
            out += prefix;
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// " (setting NAME)" when a setting holds exactly this value, for the console line.
std::string fromSetting(const std::string& value) {
    const std::string key = settings::nameOf(value);
    return key.empty() ? "" : " (setting " + key + ")";
}
}  // namespace

std::string shown(const std::string& text) {
    // The backslash is escaped as well, as \x5c, so a \xNN in the output cannot be mistaken for
    // text that was there before. A space becomes \x20.
    return escaped(text, [](unsigned char c) { return c > 0x20 && c < 0x7F && c != '\\'; }, "\\x",
                   "0123456789abcdef");
}

std::string refusal(const std::string& what, const std::string& url) {
    return what + " \"" + shown(url) + "\"" + fromSetting(url);
}

bool isHostName(const std::string& host) {
    if (host.empty() || host.size() > 253) return false;
    std::size_t start = 0;
    for (;;) {
        const std::size_t dot = host.find('.', start);
        const std::size_t end = dot == std::string::npos ? host.size() : dot;
        const std::size_t length = end - start;
        // The length test comes first because an empty label has no last character to look at. It
        // refuses "a..b" as well as a dot at the start or the end.
        if (length < 1 || length > 63 || host[start] == '-' || host[end - 1] == '-') return false;
        for (std::size_t i = start; i < end; ++i)
            if (!letterOrDigit(static_cast<unsigned char>(host[i])) && host[i] != '-') return false;
        if (dot == std::string::npos) return true;
        start = dot + 1;
    }
}

bool isWebAddress(const std::string& url) {
    std::size_t rest = 0;
    if (startsWith(url, "https://"))
        rest = 8;
    else if (startsWith(url, "http://"))
        rest = 7;
    else
        return false;
    // find_first_of gives npos when nothing follows the host; min turns that into the end of the
    // string.
    const std::size_t authorityEnd = std::min(url.find_first_of("/?#", rest), url.size());
    // No user info: the host is all there is before an optional port.
    const std::string authority = url.substr(rest, authorityEnd - rest);
    // The first colon splits host from port. In "user:pw@host" the port would be "pw@host", which
    // is not digits, and "user@host" fails as a host name because of the '@'.
    const std::size_t colon = authority.find(':');
    const std::string host = authority.substr(0, colon);
    if (!isHostName(host)) return false;
    if (colon != std::string::npos) {
        const std::string port = authority.substr(colon + 1);
        // The order matters: std::stoi runs only on one to five digits, so it neither throws nor
        // overflows. 70000 gets that far and is refused by the range.
        if (port.empty() || port.size() > 5 || !std::all_of(port.begin(), port.end(), digit) ||
            std::stoi(port) > 65535)
            return false;
    }
    return pathPart(url, authorityEnd);
}

bool isMailAddress(const std::string& a) {
    // Splits at the first '@'. A second one lands in the domain, where isHostName refuses it, as
    // it does a '?' or a comma.
    const auto at = a.find('@');
    if (at == std::string::npos || at == 0) return false;
    if (!letterOrDigit(static_cast<unsigned char>(a[0]))) return false;
    for (std::size_t i = 0; i < at; ++i) {
        const unsigned char c = static_cast<unsigned char>(a[i]);
        if (!letterOrDigit(c) && c != '.' && c != '_' && c != '+' && c != '-') return false;
    }
    return isHostName(a.substr(at + 1));
}

bool isAllowedAddress(const std::string& url) {
    if (startsWith(url, "mailto:")) return isMailAddress(url.substr(7));
    return isWebAddress(url);
}

std::string percentEncode(const std::string& text) {
    return escaped(text, unreserved, "%", "0123456789ABCDEF");
}

std::string mailtoAddress(const MailOptions& o) {
    std::string to;
    for (const auto& r : o.to) {
        // One bad recipient voids the whole address; the others are not sent on without it.
        if (!isMailAddress(r)) {
            logLine(refusal("mail: not an e-mail address:", r));
            return "";
        }
        if (!to.empty()) to += ',';
        // '@' stays; everything else special ('+') is encoded.
        for (const char c : r) to += c == '@' ? std::string(1, c) : percentEncode(std::string(1, c));
    }
    // Line breaks in a mailto body are CR LF.
    std::string body;
    for (std::size_t i = 0; i < o.body.size(); ++i) {
        // Drops the CR of a CR LF pair, since the LF that follows writes both. "a\nb" and "a\r\nb"
        // both end up as "a%0D%0Ab"; a lone CR is kept.
        if (o.body[i] == '\r' && i + 1 < o.body.size() && o.body[i + 1] == '\n') continue;
        body += o.body[i] == '\n' ? std::string("\r\n") : std::string(1, o.body[i]);
    }
    std::string url = "mailto:" + to;
    char sep = '?';
    if (!o.subject.empty()) {
        // The first field present takes the '?' and a later one '&', so a body without a subject
        // still starts with '?'. The std::string is needed: a char plus a literal would be pointer
        // arithmetic.
        url += sep + std::string("subject=") + percentEncode(o.subject);
        sep = '&';
    }
    if (!body.empty()) url += sep + std::string("body=") + percentEncode(body);
    return url;
}

std::string storeAddress(const StoreOptions& o) {
    if (!o.androidPackage.empty()) {
        // The package goes into the address unescaped, which this test allows for. A bad one ends
        // the call even when an App Store id is given.
        if (!packageName(o.androidPackage)) {
            logLine(refusal("store: not a package identifier:", o.androidPackage));
            return "";
        }
        const bool google = o.androidStores.empty() ||
                            std::find(o.androidStores.begin(), o.androidStores.end(),
                                      "google") != o.androidStores.end();
        // A list that names other stores but not "google" falls through to the App Store id, if
        // there is one.
        if (google) return "https://play.google.com/store/apps/details?id=" + o.androidPackage;
        if (o.appleAppId.empty()) {
            logLine("store: none of the supported stores is known here");
            return "";
        }
    }
    if (!o.appleAppId.empty()) {
        // Digits only, so the id can be appended as it is.
        if (!std::all_of(o.appleAppId.begin(), o.appleAppId.end(),
                         [](unsigned char c) { return digit(c); })) {
            logLine(refusal("store: not an App Store id:", o.appleAppId));
            return "";
        }
        return "https://apps.apple.com/app/id" + o.appleAppId;
    }
    // Reached only when both identifiers are empty.
    logLine("store: no app identifier given");
    return "";
}

}  // namespace platform::links
