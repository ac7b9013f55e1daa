#pragma once
// The addresses native services hand to the desktop, built and checked the same way on
// every backend.
#include <string>

#include "platform/native/Native.h"

namespace platform::links {

// http, https or mailto, with something after the scheme and no blanks or control
// characters. Anything else is refused.
bool isAllowedAddress(const std::string& url);
// Percent-encodes everything but the unreserved characters (RFC 3986).
std::string percentEncode(const std::string& text);
// mailto:to1,to2?subject=...&body=... with line breaks as CR LF (RFC 6068). Empty, with a
// console line, when a recipient is not a plain e-mail address.
std::string mailtoAddress(const MailOptions& o);
// The store page: see Native::openStorePage. Empty, with a console line, when no usable
// identifier or store is given.
std::string storeAddress(const StoreOptions& o);

}  // namespace platform::links
