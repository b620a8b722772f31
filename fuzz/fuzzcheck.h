#pragma once

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

// What the fuzz targets share: a check that stops the run with a readable reason (libFuzzer then
// keeps the input as a crash), and the shape of a leak text.
namespace kalvor::fuzz {

// Bytes as a C string literal would show them, so that the reason fits on one line.
inline std::string escaped(std::string_view text)
{
    static constexpr char kHex[] = "0123456789abcdef";
    std::string shown;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == '\\' || byte == '"') {
            shown += '\\';
            shown += c;
        } else if (byte >= 0x20 && byte < 0x7f) {
            shown += c;
        } else {
            shown += "\\x";
            shown += kHex[byte >> 4];
            shown += kHex[byte & 0xf];
        }
    }
    return shown;
}

// Whether two doubles are the same to the bit (NaN and -0 included).
inline bool sameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// A double with every digit it holds, for a reason.
inline std::string shown(double value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.17g", value);
    return buffer;
}

[[noreturn]] inline void fail(const char *file, int line, const char *condition,
                              const std::string &detail)
{
    std::fprintf(stderr, "\n%s:%d: check failed: %s\n    %s\n", file, line, condition,
                 detail.c_str());
    std::abort();
}

// True for the leak pattern "0.#######": an optional minus, an integer part without leading
// zeros, at most seven decimals without trailing zeros. A value that rounds to zero is "0".
inline bool isLeakText(std::string_view text, std::string_view separator)
{
    const bool negative = text.starts_with('-');
    if (negative)
        text.remove_prefix(1);
    if (negative && text == "0")
        return false;
    size_t integerDigits = 0;
    while (integerDigits < text.size() && text[integerDigits] >= '0' && text[integerDigits] <= '9')
        ++integerDigits;
    if (integerDigits == 0 || (integerDigits > 1 && text[0] == '0'))
        return false;
    std::string_view rest = text.substr(integerDigits);
    if (rest.empty())
        return true;
    if (!rest.starts_with(separator))
        return false;
    rest.remove_prefix(separator.size());
    if (rest.empty() || rest.size() > 7 || rest.back() == '0')
        return false;
    for (const char c : rest) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

// A verdict's leak text: like a leak text, with as many decimals as it takes.
inline bool isVerdictLeakText(std::string_view text)
{
    const size_t point = text.find('.');
    if (point == std::string_view::npos)
        return isLeakText(text, ".");
    const std::string_view decimals = text.substr(point + 1);
    return isLeakText(text.substr(0, point), ".") && !decimals.empty() && decimals.back() != '0' &&
           decimals.find_first_not_of("0123456789") == std::string_view::npos;
}

// The status words of a table or batch row.
inline bool isStatusWord(std::string_view word)
{
    for (const std::string_view known :
         {"ok", "invalid_number", "missing_input", "too_large", "bad_measurement", "refused",
          "bad_option", "bad_quote", "ragged_row", "row_too_long", "bad_text"}) {
        if (word == known)
            return true;
    }
    return false;
}

} // namespace kalvor::fuzz

// The detail is built only when the check fails.
#define FUZZ_CHECK(condition, detail)                                                              \
    do {                                                                                           \
        if (!(condition))                                                                          \
            ::kalvor::fuzz::fail(__FILE__, __LINE__, #condition, (detail));                        \
    } while (false)
