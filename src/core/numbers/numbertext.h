#pragma once

#include <limits>
#include <optional>
#include <string>
#include <string_view>

// The formulas and the number texts count on long double being the x87 80-bit format (a 64-bit
// significand, 18 significant digits): so on Linux and with MinGW on Windows, never on a target
// where it is only a double or a 128-bit float.
static_assert(std::numeric_limits<long double>::digits == 64 &&
                  std::numeric_limits<long double>::max_exponent == 16384,
              "long double must be x87 extended precision");

// Number text as the user types and reads it. Every function takes the decimal separator of the
// user's regional settings ("." or "," as a rule; any UTF-8 sequence works) as a parameter, so
// that nothing here depends on the process locale.
namespace kalvor {

// Largest magnitude that the leak pattern shows: beyond it the plain pattern would show digits
// that the number does not have.
inline constexpr long double kMaxShownMagnitude = 1e18L;

// True when formatLeak can show the value: finite and below kMaxShownMagnitude.
bool isShowable(long double value);

// The pattern "0.#######": at least one integer digit, at most seven decimals rounded half away
// from zero, trailing zeros and a bare separator dropped, no grouping. The value is first taken
// to 18 significant digits, as x87 extended values are. A result that rounds to zero is "0".
// Returns an empty string for infinity or NaN.
std::string formatLeak(long double value, std::string_view separator);

namespace detail {
// formatLeak without its fast path, to check the two against each other.
std::string formatLeakExact(long double value, std::string_view separator);
} // namespace detail

// A stored value as the editors show it after loading: the shortest text of at most 15
// significant digits, always in plain notation (0.00005, never 5E-5).
std::string formatStored(double value, std::string_view separator);

// The shortest text that parses back to exactly the same double.
std::string formatRoundTrip(double value, std::string_view separator);

// A number text with its first decimal mark `from` written as `to` ("." and the separator of
// the user's regional settings, either way round); a text without one is returned as it is.
// Built without std::string::replace, which GCC 12 wrongly warns about (-Wrestrict).
inline std::string swapDecimalMark(std::string text, std::string_view from, std::string_view to)
{
    const size_t at = from.empty() ? std::string::npos : text.find(from);
    if (at == std::string::npos || from == to)
        return text;
    if (from.size() == to.size()) {
        to.copy(text.data() + at, to.size());
        return text;
    }
    std::string swapped;
    swapped.reserve(text.size() - from.size() + to.size());
    swapped.append(text, 0, at).append(to).append(text, at + from.size());
    return swapped;
}

// Parses a number in the locale notation: optional blanks around it, an optional sign, digits
// with at most one separator, an optional exponent. No digit grouping, no "inf" or "nan".
// Values too small for a double become 0; values too large for one are refused.
std::optional<double> parseNumber(std::string_view text, std::string_view separator);

// Cleans a typed number: keeps the digits 0-9 and the first separator, drops everything else
// (signs included) and completes a separator at either end with "0".
std::string cleanNumberText(std::string_view text, std::string_view separator);

// Digits with at most one separator, nothing else: no blanks, no sign, no exponent.
bool isPlainNumber(std::string_view text, std::string_view separator);

// How a typed text becomes a number.
enum class NumberRule {
    Locale,  // parseNumber's notation: the calculators' editors and the settings
    Cleaned, // cleanNumberText first, as an editor cleans what it is left with (leakcalc
             // --as-typed)
    Plain,   // isPlainNumber or refused: leakcalc's numbers
};

// A number as typed. A text without a value is kept with its text: a calculation names it when
// it reaches it, and never complains about an input it does not read.
struct TypedNumber
{
    std::string text;            // as read: cleaned under NumberRule::Cleaned
    std::optional<double> value; // nothing for an empty text or one that is no number
    bool refused = false;        // NumberRule::Plain: a text that is no plain number

    bool typed() const { return !text.empty(); }
};

// The one way a typed number is read, at the edges (the calculators, leakcalc).
TypedNumber readNumber(std::string_view text, std::string_view separator,
                       NumberRule rule = NumberRule::Locale);

} // namespace kalvor
