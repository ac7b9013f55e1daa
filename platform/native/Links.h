#pragma once
// The addresses native services hand to the desktop, built and checked the same way on
// every backend.
#include <string>

#include "platform/native/Native.h"

namespace platform::links {

// The one check for everything handed to the desktop. An address is allowed when it is
// a web address or "mailto:" and a mail address, nothing more: no second recipient and
// no headers (?subject=, cc=, bcc=, attach= ...); the mail form alone builds those.
bool isAllowedAddress(const std::string& url);
// http:// or https:// with something after the scheme, and none of: blanks, control
// characters, quotes, angle brackets, backticks.
bool isWebAddress(const std::string& url);
// A plain e-mail address: one '@', a local part of letters, digits and .!#$*+-/^_{|}~,
// a domain of letters, digits, dots and hyphens.
bool isMailAddress(const std::string& address);
// Percent-encodes everything but the unreserved characters (RFC 3986).
std::string percentEncode(const std::string& text);
// mailto:to1,to2?subject=...&body=... with line breaks as CR LF (RFC 6068). Empty, with a
// console line, when a recipient is not a plain e-mail address.
std::string mailtoAddress(const MailOptions& o);
// The store page: see Native::openStorePage. Empty, with a console line, when no usable
// identifier or store is given.
std::string storeAddress(const StoreOptions& o);

}  // namespace platform::links
