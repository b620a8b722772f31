// Number text: parsing against strtod, cleaning, and the three formats read back.

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "core/numbers/numbertext.h"
#include "fuzzcheck.h"
#include "core/units/leakrate.h"

namespace {

using namespace kalvor;
using fuzz::escaped;

// A point, a comma, and a separator of more than one byte (the Arabic decimal separator U+066B).
constexpr std::string_view kSeparators[] = {".", ",", "\u066b"};

using fuzz::sameBits;
using fuzz::shown;

std::string shown(long double value)
{
    char buffer[80];
    std::snprintf(buffer, sizeof buffer, "%.21Lg", value);
    return buffer;
}

// What parseNumber has to give, found another way: the grammar walked by hand and the value from
// strtod (the process runs in the "C" locale). Too small becomes 0, too large is refused.
std::optional<double> expectedNumber(std::string_view text, std::string_view separator)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);

    std::string plain;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        plain += text[0];
        text.remove_prefix(1);
    }
    bool anyDigit = false;
    bool separatorSeen = false;
    for (;;) {
        if (!text.empty() && digit(text[0])) {
            plain += text[0];
            text.remove_prefix(1);
            anyDigit = true;
        } else if (!separatorSeen && !separator.empty() && text.starts_with(separator)) {
            plain += '.';
            text.remove_prefix(separator.size());
            separatorSeen = true;
        } else {
            break;
        }
    }
    if (!anyDigit)
        return std::nullopt;
    if (!text.empty() && (text[0] == 'e' || text[0] == 'E')) {
        plain += 'e';
        text.remove_prefix(1);
        if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
            plain += text[0];
            text.remove_prefix(1);
        }
        bool exponentDigit = false;
        while (!text.empty() && digit(text[0])) {
            plain += text[0];
            text.remove_prefix(1);
            exponentDigit = true;
        }
        if (!exponentDigit)
            return std::nullopt;
    }
    if (!text.empty())
        return std::nullopt;

    errno = 0;
    char *end = nullptr;
    const double value = std::strtod(plain.c_str(), &end);
    if (end != plain.c_str() + plain.size() || std::isinf(value))
        return std::nullopt;
    return value;
}

void checkCleanNumberText(std::string_view text, std::string_view separator)
{
    const std::string cleaned = cleanNumberText(text, separator);
    const auto detail = [&] {
        return "cleanNumberText(\"" + escaped(text) + "\", \"" + escaped(separator) + "\") = \"" +
               escaped(cleaned) + "\"";
    };
    std::string_view rest = cleaned;
    int separators = 0;
    while (!rest.empty()) {
        if (rest.starts_with(separator)) {
            ++separators;
            rest.remove_prefix(separator.size());
        } else {
            FUZZ_CHECK(rest[0] >= '0' && rest[0] <= '9', detail());
            rest.remove_prefix(1);
        }
    }
    FUZZ_CHECK(separators <= 1, detail());
    FUZZ_CHECK(!std::string_view(cleaned).starts_with(separator), detail());
    FUZZ_CHECK(!std::string_view(cleaned).ends_with(separator), detail());
    FUZZ_CHECK(cleanNumberText(cleaned, separator) == cleaned, detail());
    // A cleaned text is empty or a number, unless it has more integer digits than a double.
    const size_t integerDigits = std::min(cleaned.find(separator), cleaned.size());
    FUZZ_CHECK(cleaned.empty() || integerDigits > 300 || parseNumber(cleaned, separator), detail());
}

// The leak pattern, for any value formatLeak can show: the pattern's shape, the fast path agrees
// with the exact one, and the text reads back to the value within half the last decimal.
void checkLeakText(long double value, std::string_view separator)
{
    const std::string text = formatLeak(value, separator);
    const auto detail = [&] {
        return "formatLeak(" + shown(value) + ", \"" + escaped(separator) + "\") = \"" +
               escaped(text) + "\"";
    };
    FUZZ_CHECK(fuzz::isLeakText(text, separator), detail());
    FUZZ_CHECK(text == kalvor::detail::formatLeakExact(value, separator),
               detail() + ", exact \"" +
                   escaped(kalvor::detail::formatLeakExact(value, separator)) + "\"");
    FUZZ_CHECK(text.starts_with('-') == (value < 0 && text != "0"), detail());
    const std::optional<double> back = parseNumber(text, separator);
    FUZZ_CHECK(back.has_value(), detail());
    const long double error = std::fabs(*back - value);
    FUZZ_CHECK(error <= 0.5e-7L * (1 + 1e-12L) + std::fabs(value) * 1e-15L,
               detail() + ", reads back as " + shown(*back));
}

void checkValue(double value, std::string_view separator)
{
    const std::string roundTrip = formatRoundTrip(value, separator);
    const std::optional<double> back = parseNumber(roundTrip, separator);
    FUZZ_CHECK(back && sameBits(*back, value),
               "formatRoundTrip(" + shown(value) + ") = \"" + escaped(roundTrip) + "\"");

    // The stored text: plain notation, the value taken to 15 significant digits.
    const std::string stored = formatStored(value, separator);
    const auto storedDetail = [&] {
        return "formatStored(" + shown(value) + ", \"" + escaped(separator) + "\") = \"" +
               escaped(stored) + "\"";
    };
    FUZZ_CHECK(stored.find_first_of("eE") == std::string::npos, storedDetail());
    FUZZ_CHECK(stored.find(separator) == std::string::npos ||
                   (!stored.ends_with('0') && !stored.ends_with(separator)),
               storedDetail());
    char fifteen[64];
    std::snprintf(fifteen, sizeof fifteen, "%.14e", value);
    // Next to the largest double, 15 digits would round up beyond it: the text keeps 17 there
    // and reads back as the value itself.
    const double wanted =
        std::isinf(std::strtod(fifteen, nullptr)) ? value : std::strtod(fifteen, nullptr);
    const std::optional<double> storedBack = parseNumber(stored, separator);
    FUZZ_CHECK(storedBack && *storedBack == wanted, storedDetail() + ", want " + fifteen);

    if (isShowable(value)) {
        checkLeakText(value, separator);
    } else {
        const std::string text = formatLeak(value, separator);
        FUZZ_CHECK(!text.empty() && text.find_first_not_of("-0123456789") == std::string::npos,
                   "formatLeak(" + shown(value) + ") = \"" + escaped(text) + "\"");
    }
    for (int unit = 0; unit < kLeakUnitCount; ++unit) {
        const std::optional<std::string> converted = convertedLeakText(value, unit, separator);
        FUZZ_CHECK(converted && (converted->empty() || fuzz::isLeakText(*converted, separator)),
                   "convertedLeakText(" + shown(value) + ", " + std::to_string(unit) + ")");
    }
}

// x87 extended precision from ten raw bytes: significand with its explicit integer bit, then
// sign and exponent. Encodings that no arithmetic produces (unnormals, pseudo-denormals,
// pseudo-infinities and pseudo-NaNs) may give anything but a crash or a malformed text.
void checkRawLongDouble(const uint8_t *bytes, std::string_view separator)
{
    long double value = 0;
    std::memcpy(&value, bytes, 10);
    const bool integerBit = (bytes[7] & 0x80) != 0;
    const unsigned exponent = (static_cast<unsigned>(bytes[9] & 0x7f) << 8) | bytes[8];
    const bool canonical = exponent == 0 ? !integerBit : integerBit;

    const std::string text = formatLeak(value, separator);
    const auto detail = [&] {
        std::string bits;
        for (int i = 9; i >= 0; --i)
            bits += escaped(std::string_view(reinterpret_cast<const char *>(bytes + i), 1));
        return "formatLeak(bytes " + bits + ") = \"" + escaped(text) + "\"";
    };
    if (!std::isfinite(value)) {
        FUZZ_CHECK(text.empty(), detail());
    } else if (!canonical) {
        FUZZ_CHECK(text.empty() || fuzz::isLeakText(text, separator), detail());
    } else if (isShowable(value)) {
        checkLeakText(value, separator);
    } else {
        FUZZ_CHECK(!text.empty() && text.find_first_not_of("-0123456789") == std::string::npos,
                   detail());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    for (const std::string_view separator : kSeparators) {
        checkCleanNumberText(text, separator);
        const std::optional<double> parsed = parseNumber(text, separator);
        const std::optional<double> expected = expectedNumber(text, separator);
        FUZZ_CHECK(parsed.has_value() == expected.has_value() &&
                       (!parsed || sameBits(*parsed, *expected)),
                   "parseNumber(\"" + escaped(text) + "\", \"" + escaped(separator) +
                       "\") = " + (parsed ? shown(*parsed) : "nothing") + ", want " +
                       (expected ? shown(*expected) : "nothing"));
        if (parsed)
            checkValue(*parsed, separator);
    }

    // The same bytes as binary numbers reach values that typed text rarely does.
    const std::string_view separator = kSeparators[size > 0 ? data[0] % 3 : 0];
    if (size >= sizeof(double)) {
        double value = 0;
        std::memcpy(&value, data, sizeof value);
        if (std::isfinite(value))
            checkValue(value, separator);
    }
    if (size >= 10)
        checkRawLongDouble(data, separator);
    return 0;
}
