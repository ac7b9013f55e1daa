#pragma once
// Texts that come from outside (a saved file, a command line) may hold any bytes. JSON
// carries only UTF-8, so these say whether a text can go into JSON as it is, and give a
// printable form of one that cannot: each byte that is not part of valid UTF-8 written as
// \xNN.
#include <string>

namespace platform::system {

bool isValidUtf8(const std::string& text);
std::string printableText(const std::string& text);

// The deepest nesting of objects and lists in a JSON text, counted without decoding it,
// so a text too deep to decode safely can be refused first.
int jsonNesting(const std::string& text);

}  // namespace platform::system
