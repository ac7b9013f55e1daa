#pragma once
// The addresses native services hand to the desktop, built and checked the same way on
// every backend.
#include <string>

#include "platform/native/Native.h"

namespace platform::links {

// The one check for everything handed to the desktop: a web address or "mailto:" and one
// mail address, nothing more (no second recipient, no headers such as ?subject=, cc=,
// bcc=, attach=; the mail form alone builds those). Only ASCII gets through: anything else
// must come percent-encoded.
bool isAllowedAddress(const std::string& url);
// http:// or https://, a host (isHostName) with at most a port of digits, no user info,
// and a path, query and fragment of letters, digits, -._~, %XX and /?#&=+:@, only.
bool isWebAddress(const std::string& url);
// Labels of letters, digits and hyphens, 1 to 63 characters each, neither starting nor
// ending with a hyphen, joined by dots.
bool isHostName(const std::string& host);
// A plain e-mail address: a local part of letters, digits and ._+- starting with a letter
// or a digit, one '@', and a domain that is a host name.
bool isMailAddress(const std::string& address);
// An address as a console line shows it: every byte but printable ASCII as \xNN, so no
// control or direction mark in it reaches the terminal.
std::string shown(const std::string& text);
// "<what> "<address>"", and " (setting NAME)" when a setting holds the address: the
// console line for an address that is refused.
std::string refusal(const std::string& what, const std::string& url);
// Percent-encodes everything but the unreserved characters (RFC 3986).
std::string percentEncode(const std::string& text);
// mailto:to1,to2?subject=...&body=... with line breaks as CR LF (RFC 6068). Empty, with a
// console line, when a recipient is not a plain e-mail address.
std::string mailtoAddress(const MailOptions& o);
// The store page: see Native::openStorePage. Empty, with a console line, when no usable
// identifier or store is given.
std::string storeAddress(const StoreOptions& o);

}  // namespace platform::links
