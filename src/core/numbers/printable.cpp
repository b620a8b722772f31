/*
 * Checks and escapes UTF-8 text byte by byte, with one validator shared by all three public
 * functions: utf8Sequence measures the well-formed sequence at a position or reports 0. printable
 * escapes backslashes, C0 controls, DEL, C1 controls and bytes outside valid sequences.
 * escapeNonUtf8 escapes only the invalid bytes and copies the rest. isUtf8 only checks, skipping
 * plain ASCII eight bytes at a time.
 */
#include "printable.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace kalvor {

namespace {

constexpr char kHex[] = "0123456789abcdef";

std::string hexByte(unsigned char byte)
{
    return {kHex[byte >> 4], kHex[byte & 15]};
}

// The length of the UTF-8 sequence that starts at text[i], or 0 when none does.
size_t utf8Sequence(std::string_view text, size_t i)
{
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    // Callers pass i below text.size(); the first byte is read without a check.
    const unsigned char first = byte(i);
    if (first < 0x80)
        return 1;
    size_t length = 0;
    unsigned char low = 0x80; // the second byte's range
    unsigned char high = 0xbf;
    // C0, C1 and F5–FF never start a sequence: C0 and C1 would only give overlong two-byte forms,
    // and F5 and above would give code points past U+10FFFF.
    if (first >= 0xc2 && first <= 0xdf) {
        length = 2;
    } else if (first >= 0xe0 && first <= 0xef) {
        length = 3;
        low = first == 0xe0 ? 0xa0 : 0x80;  // no overlong form
        high = first == 0xed ? 0x9f : 0xbf; // no surrogate
    } else if (first >= 0xf0 && first <= 0xf4) {
        length = 4;
        // After F0 the second byte must be at least 0x90 to avoid overlong forms; after F4 it must
        // be at most 0x8F to stay at or below U+10FFFF.
        low = first == 0xf0 ? 0x90 : 0x80;
        high = first == 0xf4 ? 0x8f : 0xbf;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text counts as invalid.
    if (text.size() - i < length || byte(i + 1) < low || byte(i + 1) > high)
        return 0;
    for (size_t k = 2; k < length; ++k) {
        if ((byte(i + k) & 0xc0) != 0x80)
            return 0;
    }
    return length;
}

} // namespace

std::string printable(std::string_view text)
{
    std::string shown;
    for (size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const size_t length = utf8Sequence(text, i);
        // Backslashes are doubled so that an escape written out here cannot be confused with the
        // same characters in the text.
        if (byte == '\\') {
            shown += "\\\\";
        } else if (byte < 0x20 || byte == 0x7f || length == 0) {
            shown += "\\x" + hexByte(byte);
        } else if (byte == 0xc2 && static_cast<unsigned char>(text[i + 1]) <= 0x9f) {
            shown += "\\u00" + hexByte(static_cast<unsigned char>(text[i + 1])); // a C1 control
        } else {
            shown.append(text, i, length);
        }
        // An invalid byte advances by one, so the next byte is judged afresh.
        i += std::max<size_t>(length, 1);
    }
    return shown;
}

bool isUtf8(std::string_view text)
{
    size_t i = 0;
    while (i < text.size()) {
        // Plain ASCII eight bytes at a time.
        std::uint64_t block;
        if (text.size() - i >= 8) {
            // memcpy reads the eight bytes without any alignment demand. When none has its top bit
            // set, all eight are ASCII.
            std::memcpy(&block, text.data() + i, 8);
            if ((block & 0x8080808080808080ULL) == 0) {
                i += 8;
                continue;
            }
        }
        const size_t length = utf8Sequence(text, i);
        if (length == 0)
            return false;
        i += length;
    }
    return true;
}

std::string escapeNonUtf8(std::string_view text)
{
    std::string escaped;
    for (size_t i = 0; i < text.size();) {
        const size_t length = utf8Sequence(text, i);
        // Unlike printable, backslashes and control characters pass unchanged; only bytes outside
        // valid sequences are escaped.
        if (length == 0)
            escaped += "\\x" + hexByte(static_cast<unsigned char>(text[i]));
        else
            escaped.append(text, i, length);
        i += std::max<size_t>(length, 1);
    }
    return escaped;
}

} // namespace kalvor
