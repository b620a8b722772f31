#pragma once

#include <string>
#include <string_view>

// Texts from outside (arguments, files, settings) as a message or a file may show them.
namespace kalvor {

// A quoted text with its control characters and the bytes that are not UTF-8 written out
// ("\x1b", "\xb3"), so that it cannot drive a terminal and stays UTF-8.
std::string printable(std::string_view text);

// Whether a text is valid UTF-8 (no overlong forms, no surrogates).
bool isUtf8(std::string_view text);

// The text with each byte that is not part of valid UTF-8 written as "\xb3"; the rest as it is.
std::string escapeNonUtf8(std::string_view text);

} // namespace kalvor
