/*
 * Converts between doubles or x87 long doubles and number text that uses a decimal separator the
 * caller passes in. For output, formatLeak builds a string of decimal places from 10^top down to
 * 10^-7, then leakText trims it into the shown text. The places come from a quick integer path,
 * or, when the rounding is in doubt or the value is large, from exact digit placement in an
 * 18-digit scientific print. formatStored and formatRoundTrip print doubles for the editors. For
 * input, readNumber cleans or checks the text by its rule, then hands it to parseNumber, which
 * rewrites it into std::from_chars notation before converting.
 */
#include "numbertext.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace kalvor {

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Only space and tab count as blanks around a number; any other whitespace makes parseNumber
// refuse the text.
bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// The power of ten of the leading digit of a number written as "-123.45e-6" (not zero), with
// exponents of any length.
long long leadingPowerOfTen(std::string_view plain)
{
    // Caps the exponent as it is read, so that an exponent of any length cannot overflow the
    // accumulator.
    constexpr long long kFar = 1'000'000'000;
    // Skips a leading minus. parseNumber has already dropped any plus and passes only texts with a
    // digit, so front() is never read on an empty text.
    size_t i = plain.front() == '-' ? 1 : 0;
    long long integerDigits = 0;
    long long zerosAfterPoint = 0;
    bool point = false;
    bool leading = true; // still in the zeros before the first other digit
    for (; i < plain.size() && plain[i] != 'e'; ++i) {
        const char c = plain[i];
        if (c == '.') {
            point = true;
        } else if (leading && c == '0') {
            if (point)
                ++zerosAfterPoint;
        } else {
            leading = false;
            if (!point)
                ++integerDigits;
        }
    }
    // Example: "0.0012e3" has no integer digit and two zeros after the point, so power is -3. The
    // exponent 3 brings it to 0, the place of the 1 in 1.2. "123.45" gives 2.
    long long power = integerDigits > 0 ? integerDigits - 1 : -(zerosAfterPoint + 1);
    if (i < plain.size()) {
        ++i;
        const bool negative = i < plain.size() && plain[i] == '-';
        if (i < plain.size() && (plain[i] == '-' || plain[i] == '+'))
            ++i;
        long long exponent = 0;
        for (; i < plain.size(); ++i)
            exponent = std::min(exponent * 10 + (plain[i] - '0'), kFar);
        power += negative ? -exponent : exponent;
    }
    return power;
}

} // namespace

bool isShowable(long double value)
{
    return std::isfinite(value) && std::fabs(value) < kMaxShownMagnitude;
}

namespace {

// Seven decimals: both the place strings and leakText's split end at 10^-7.
constexpr int kLeakDecimals = 7;

// The magnitude in units of 10^-7, rounded: exact for every value, at the cost of printing it to
// the 18 significant digits that an x87 value carries first.
std::string leakPlacesExact(long double magnitude)
{
    constexpr int kSignificant = 18;
    char sci[64];
    // Precision 17 in scientific form prints exactly 18 significant digits as
    // "d.ddddddddddddddddde±xx". The point is therefore at index 1 and the exponent's sign at
    // index 20.
    const auto [end, ec] = std::to_chars(sci, sci + sizeof sci, magnitude,
                                         std::chars_format::scientific, kSignificant - 1);
    // A failed print yields an empty places string, which leakText turns into an empty result.
    if (ec != std::errc())
        return {};
    char digits[kSignificant];
    digits[0] = sci[0];
    for (int i = 1; i < kSignificant; ++i)
        digits[i] = sci[i + 1];
    int exponent = 0;
    // Points at the exponent's sign. A '+' is skipped because std::from_chars does not accept it;
    // a '-' is read with the number.
    const char *exponentText = sci + kSignificant + 2;
    std::from_chars(exponentText + (*exponentText == '+'), end, exponent);

    // Places from 10^top down to 10^-7, one character each.
    const int top = exponent > 0 ? exponent : 0;
    // Index 0 holds 10^top and the last index holds 10^-7; values below 1 keep one integer place.
    // Example: 12.345 has exponent 1, so places has 9 characters and reads "123450000" before
    // rounding.
    std::string places(static_cast<size_t>(top + 1 + kLeakDecimals), '0');
    for (int i = 0; i < kSignificant; ++i) {
        // Digit i stands at place exponent - i. Digits below 10^-7 are dropped.
        const int place = exponent - i;
        if (place >= -kLeakDecimals && place <= top)
            places[static_cast<size_t>(top - place)] = digits[i];
    }
    // The digit just below 10^-7 decides the rounding, half away from zero. At exponent -9 or
    // lower no digit reaches 10^-8, so the value rounds to zeros. At exponent 10 or higher that
    // digit lies beyond the 18 printed, so nothing is added.
    const int roundingDigit = exponent + kLeakDecimals + 1;
    if (roundingDigit >= 0 && roundingDigit < kSignificant && digits[roundingDigit] >= '5') {
        // Carries the round-up leftwards through nines. When every place was a nine, a leading 1
        // is inserted: 9.99999996 becomes "100000000", that is 10.
        size_t i = places.size();
        while (i > 0 && places[i - 1] == '9')
            places[--i] = '0';
        if (i == 0)
            places.insert(places.begin(), '1');
        else
            ++places[i - 1];
    }
    return places;
}

// The same in integer arithmetic, for the common case where the rounding is beyond doubt: the
// value times 10^7 lies clear of a half, further than both the product's rounding error and the
// 18-digit step could move it. Returns the count of places written, 0 when in doubt.
size_t leakPlacesFast(long double magnitude, char (&places)[32])
{
    // Values from 1e9 up, and NaN through the negated comparison, go to the exact path. Below 1e9
    // the scaled value stays under 10^16 and fits an unsigned long long.
    if (!(magnitude < 1e9L))
        return 0;
    const long double scaled = magnitude * 1e7L;
    const long double whole = std::floor(scaled);
    const long double fraction = scaled - whole;
    // A fraction within scaled·10^-16 of a half could round either way once the product's error is
    // counted, so the exact path decides it.
    if (std::fabs(fraction - 0.5L) <= scaled * 1e-16L)
        return 0;
    const auto rounded = static_cast<unsigned long long>(whole) + (fraction > 0.5L ? 1 : 0);
    char digits[24];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, rounded);
    if (ec != std::errc())
        return 0;
    const auto count = static_cast<size_t>(end - digits);
    // Pads with leading zeros to at least eight characters, one integer place and seven decimals.
    // This is the layout leakPlacesExact returns: 0.00012 scales to about 1200, and "1200" becomes
    // "00001200".
    const size_t zeros = count < kLeakDecimals + 1 ? kLeakDecimals + 1 - count : 0;
    std::memset(places, '0', zeros);
    std::memcpy(places + zeros, digits, count);
    return zeros + count;
}

} // namespace

namespace {

std::string leakText(long double value, std::string_view places, std::string_view separator)
{
    if (places.empty())
        return {};
    // The last seven characters are always the decimals; everything before them is integer places.
    const size_t integerLength = places.size() - kLeakDecimals;
    // Skips leading zeros but keeps one integer digit, and drops trailing zero decimals. With
    // "00001200" this keeps "0" and "00012", giving "0.00012".
    size_t firstInteger = 0;
    while (firstInteger + 1 < integerLength && places[firstInteger] == '0')
        ++firstInteger;
    size_t fractionLength = kLeakDecimals;
    while (fractionLength > 0 && places[integerLength + fractionLength - 1] == '0')
        --fractionLength;

    // A result of "0" gets no sign, so -0.0 and a negative value that rounds to zero both show
    // "0".
    const bool zero =
        fractionLength == 0 && integerLength - firstInteger == 1 && places[firstInteger] == '0';
    const size_t sign = std::signbit(value) && !zero ? 1 : 0;
    const size_t integerDigits = integerLength - firstInteger;
    // Made at its length at once, the sign already in place.
    std::string text(
        sign + integerDigits + (fractionLength > 0 ? separator.size() + fractionLength : 0), '-');
    // The string was filled with '-', so when sign is 1 its first character already is the minus
    // and only what follows is written.
    char *out = text.data() + sign;
    std::memcpy(out, places.data() + firstInteger, integerDigits);
    out += integerDigits;
    if (fractionLength > 0) {
        std::copy(separator.begin(), separator.end(), out);
        std::memcpy(out + separator.size(), places.data() + integerLength, fractionLength);
    }
    return text;
}

} // namespace

std::string formatLeak(long double value, std::string_view separator)
{
    if (!std::isfinite(value))
        return {};
    const long double magnitude = std::fabs(value);
    char places[32];
    // The fast path returns 0 when it cannot decide, and only then is the exact path taken; both
    // hand leakText the same place layout.
    if (const size_t count = leakPlacesFast(magnitude, places))
        return leakText(value, {places, count}, separator);
    return leakText(value, leakPlacesExact(magnitude), separator);
}

namespace detail {

std::string formatLeakExact(long double value, std::string_view separator)
{
    if (!std::isfinite(value))
        return {};
    return leakText(value, leakPlacesExact(std::fabs(value)), separator);
}

} // namespace detail

std::string formatStored(double value, std::string_view separator)
{
    if (!std::isfinite(value))
        return {};
    // Returns early for 0 and -0.0 alike.
    if (value == 0)
        return "0";

    // "d.ddddddddddddddde+xx" with 15 significant digits; at the very top of the double range
    // those can round up past the largest double, and 17 are taken instead.
    char sci[64];
    int significant = 15;
    std::to_chars_result written = std::to_chars(sci, sci + sizeof sci, std::fabs(value),
                                                 std::chars_format::scientific, significant - 1);
    // Example: the largest double printed to 15 digits is 1.79769313486232e308, which lies above
    // it. Parsing it back is out of range, so 17 digits are printed instead.
    if (double back = 0; written.ec == std::errc() && std::from_chars(sci, written.ptr, back).ec ==
                                                          std::errc::result_out_of_range) {
        significant = 17;
        written = std::to_chars(sci, sci + sizeof sci, std::fabs(value),
                                std::chars_format::scientific, significant - 1);
    }
    if (written.ec != std::errc())
        return {};
    const char *end = written.ptr;
    // Takes the leading digit and the significant-1 digits after the point, then removes trailing
    // zeros: 1234.5 gives "12345" with exponent 3.
    std::string digits(1, sci[0]);
    digits.append(sci + 2, sci + 1 + significant);
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    int exponent = 0;
    // The sign after "e" stands at index significant+2; as in leakPlacesExact, a '+' is skipped
    // for std::from_chars.
    const char *exponentText = sci + significant + 2;
    std::from_chars(exponentText + (*exponentText == '+'), end, exponent);

    std::string text = value < 0 ? "-" : "";
    const int digitCount = static_cast<int>(digits.size());
    if (exponent >= 0) {
        // Exponent 3 means 4 integer places, so "12345" splits into "1234", the separator and "5".
        // 1e20 has the single digit "1" and twenty appended zeros.
        const int integerDigits = exponent + 1;
        if (digitCount <= integerDigits) {
            text += digits;
            text.append(static_cast<size_t>(integerDigits - digitCount), '0');
        } else {
            text.append(digits, 0, static_cast<size_t>(integerDigits));
            text += separator;
            text.append(digits, static_cast<size_t>(integerDigits));
        }
    } else {
        // Negative exponents lead with "0", the separator and -exponent-1 zeros: 0.00005 has
        // exponent -5 and gives "0", separator, "0000", "5".
        text += '0';
        text += separator;
        text.append(static_cast<size_t>(-exponent - 1), '0');
        text += digits;
    }
    return text;
}

std::string formatRoundTrip(double value, std::string_view separator)
{
    char buffer[32];
    // Without a format argument, std::to_chars prints the shortest round-trip form, which may use
    // an exponent such as "1e+20". A failed print gives an empty text.
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return swapDecimalMark(std::string(buffer, ec == std::errc() ? end : buffer), ".", separator);
}

std::optional<double> parseNumber(std::string_view text, std::string_view separator)
{
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;

    // Rewritten in the notation that std::from_chars reads: "-", digits, ".", exponent. It is
    // never longer than the text; short texts, the rule, are rewritten on the stack.
    char local[64];
    std::string heap;
    // The rewrite never outgrows the trimmed text: each written character consumes at least one, a
    // multi-byte separator becomes a single '.', and a '+' is dropped. So the stack buffer serves
    // texts up to its size, and heap holds longer ones.
    char *const plain =
        end - begin <= sizeof local ? local : (heap.resize(end - begin), heap.data());
    size_t length = 0;
    size_t i = begin;
    // A leading '+' is dropped because std::from_chars does not accept it; a '-' is kept.
    if (i < end && (text[i] == '+' || text[i] == '-')) {
        if (text[i] == '-')
            plain[length++] = '-';
        ++i;
    }
    bool separatorSeen = false;
    bool mantissaDigit = false;
    // Only the first separator is taken. A second one ends the mantissa and, not being an
    // exponent, fails the final end check.
    while (i < end) {
        if (isDigit(text[i])) {
            plain[length++] = text[i++];
            mantissaDigit = true;
        } else if (!separator.empty() && !separatorSeen && text.substr(i).starts_with(separator)) {
            plain[length++] = '.';
            separatorSeen = true;
            i += separator.size();
        } else {
            break;
        }
    }
    // At least one digit is needed, so a lone separator or sign is no number, while ",5" and "5,"
    // read as 0.5 and 5 with ",".
    if (!mantissaDigit)
        return std::nullopt;
    if (i < end && (text[i] == 'e' || text[i] == 'E')) {
        plain[length++] = 'e';
        ++i;
        if (i < end && (text[i] == '+' || text[i] == '-'))
            plain[length++] = text[i++];
        bool exponentDigit = false;
        while (i < end && isDigit(text[i])) {
            plain[length++] = text[i++];
            exponentDigit = true;
        }
        // An 'e' with no digits after it, as in "5e" or "5e+", is refused.
        if (!exponentDigit)
            return std::nullopt;
    }
    if (i != end)
        return std::nullopt;

    // A whole number of up to 15 digits, the usual size, is exact in a double: no rounding to
    // find, so std::from_chars is not needed for it.
    constexpr size_t kExactDigits = 15;
    // Requiring every character to be a digit also excludes an exponent. Fifteen digits stay below
    // 2^53, so the integer and its double are equal.
    if (!separatorSeen && length <= kExactDigits && plain[0] != '-' &&
        std::all_of(plain, plain + length, isDigit)) {
        unsigned long long whole = 0;
        for (size_t d = 0; d < length; ++d)
            whole = whole * 10 + static_cast<unsigned>(plain[d] - '0');
        return static_cast<double>(whole);
    }

    const char *first = plain;
    const char *last = first + length;
    double value = 0;
    const auto [ptr, ec] = std::from_chars(first, last, value);
    // Example: "1e400" has leading power 400 and is refused. "1e-400" has -400 and becomes 0, and
    // "-1e-400" becomes -0.0.
    if (ec == std::errc::result_out_of_range) {
        // Too small for a double is 0 for all purposes; too large is no number we can hold.
        if (leadingPowerOfTen({first, length}) >= 0)
            return std::nullopt;
        return plain[0] == '-' ? -0.0 : 0.0;
    }
    // A parse that stops before the end of the rewrite is refused, as is any non-finite result.
    if (ec != std::errc() || ptr != last || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::string cleanNumberText(std::string_view text, std::string_view separator)
{
    std::string result;
    // Two extra characters leave room for the zeros added at either end.
    result.reserve(text.size() + 2);
    bool separatorKept = false;
    for (size_t i = 0; i < text.size();) {
        if (isDigit(text[i])) {
            result += text[i++];
        } else if (!separator.empty() && text.substr(i).starts_with(separator)) {
            if (!separatorKept)
                result += separator;
            separatorKept = true;
            i += separator.size();
        } else {
            ++i;
        }
    }
    // A separator that ends up first or last is completed: ",5" becomes "0,5", "5," becomes "5,0",
    // and a lone separator becomes "0,0".
    if (separatorKept) {
        if (std::string_view(result).starts_with(separator))
            result.insert(0, 1, '0');
        if (std::string_view(result).ends_with(separator))
            result += '0';
    }
    return result;
}

bool isPlainNumber(std::string_view text, std::string_view separator)
{
    bool digit = false;
    bool separatorSeen = false;
    for (size_t i = 0; i < text.size();) {
        if (isDigit(text[i])) {
            digit = true;
            ++i;
        } else if (!separator.empty() && !separatorSeen && text.substr(i).starts_with(separator)) {
            separatorSeen = true;
            i += separator.size();
        } else {
            return false;
        }
    }
    // An empty text, or a separator without digits, is not plain.
    return digit;
}

TypedNumber readNumber(std::string_view text, std::string_view separator, NumberRule rule)
{
    TypedNumber number;
    if (rule == NumberRule::Cleaned)
        number.text = cleanNumberText(text, separator);
    else
        number.text.assign(text);
    // An empty text, including one that cleaning emptied such as "abc", returns with no value and
    // not refused, so typed() is false.
    if (number.text.empty())
        return number;
    // Only NumberRule::Plain refuses. Under the other rules, a text parseNumber cannot read keeps
    // its text and gets no value.
    if (rule == NumberRule::Plain && !isPlainNumber(number.text, separator)) {
        number.refused = true;
        return number;
    }
    number.value = parseNumber(number.text, separator);
    return number;
}

} // namespace kalvor
