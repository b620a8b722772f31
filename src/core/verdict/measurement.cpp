#include "measurement.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "core/numbers/numbertext.h"
#include "core/units/leakrate.h"

namespace kalvor {

namespace {

constexpr int kBubblesPerMinuteUnit = 8;
static_assert(kLeakUnits[kBubblesPerMinuteUnit].text == "Bubbles/min");

MeasuredLeak leakOrRefusal(long double cubicMetresPerHour)
{
    const auto rounded = static_cast<double>(cubicMetresPerHour);
    if (!std::isfinite(rounded))
        return {{MessageId::ResultTooLarge}, 0};
    return {{}, rounded};
}

double volumeOfOne(CountedThing thing, const CountVolumes &volumes)
{
    switch (thing) {
    case CountedThing::Bubbles:
        return volumes.bubbleMl;
    case CountedThing::Drops:
        return volumes.dropMl;
    case CountedThing::Millilitres:
        break;
    }
    return 1;
}

// A non-negative number rounded to a count of decimals, without trailing zeros, with '.'.
std::string fixedText(double value, int decimals)
{
    char text[400];
    const auto [end, ec] =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    if (ec != std::errc())
        return {};
    std::string_view shown(text, static_cast<size_t>(end - text));
    if (shown.find('.') != std::string_view::npos) {
        shown.remove_suffix(shown.size() - 1 - shown.find_last_not_of('0'));
        if (shown.back() == '.')
            shown.remove_suffix(1);
    }
    return std::string(shown);
}

// The decimals a verdict shows of a value: seven, or four significant digits when those reach
// further.
int verdictDecimals(double value)
{
    if (!(value > 0) || value >= 1e-4)
        return 7;
    char text[32];
    const auto [end, ec] =
        std::to_chars(text, text + sizeof text, value, std::chars_format::scientific, 3);
    int exponent = 0;
    if (ec == std::errc())
        std::from_chars(text + 6 + (text[6] == '+'), end, exponent); // "d.ddde-xx"
    return std::max(7, 3 - exponent);
}

// Compares two plain decimal texts with '.' and no leading zeros but "0": negative, 0 or
// positive.
int compareDecimal(std::string_view a, std::string_view b)
{
    const size_t aPoint = std::min(a.find('.'), a.size());
    const size_t bPoint = std::min(b.find('.'), b.size());
    if (aPoint != bPoint)
        return aPoint < bPoint ? -1 : 1;
    if (const int integers = a.substr(0, aPoint).compare(b.substr(0, bPoint)); integers != 0)
        return integers;
    const std::string_view aDecimals = a.substr(std::min(aPoint + 1, a.size()));
    const std::string_view bDecimals = b.substr(std::min(bPoint + 1, b.size()));
    for (size_t i = 0; i < std::max(aDecimals.size(), bDecimals.size()); ++i) {
        const char x = i < aDecimals.size() ? aDecimals[i] : '0';
        const char y = i < bDecimals.size() ? bDecimals[i] : '0';
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

// The fifteen significant digits of a value from 10⁻¹² to below 10¹⁵, rounded half away from
// zero, and the power of ten of the first; false for a value outside, or one whose scaled
// product lies so near a tie of the fifteenth digit that its own rounding could decide it.
// Integer arithmetic in place of a formatter: a batch formats a percentage for every measured
// row.
bool fifteenDigits(long double value, char (&digits)[16], int &exponent)
{
    // Powers of ten up to 10²⁷ are exact in x87 extended precision.
    static constexpr long double kPowers[] = {1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,
                                              1e7L,  1e8L,  1e9L,  1e10L, 1e11L, 1e12L, 1e13L,
                                              1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L, 1e20L,
                                              1e21L, 1e22L, 1e23L, 1e24L, 1e25L, 1e26L};
    static constexpr long double kTens[] = {1e-12L, 1e-11L, 1e-10L, 1e-9L, 1e-8L, 1e-7L, 1e-6L,
                                            1e-5L,  1e-4L,  1e-3L,  1e-2L, 1e-1L, 1e0L,  1e1L,
                                            1e2L,   1e3L,   1e4L,   1e5L,  1e6L,  1e7L,  1e8L,
                                            1e9L,   1e10L,  1e11L,  1e12L, 1e13L, 1e14L};
    if (!(value >= 1e-12L && value < 1e15L))
        return false;
    // log10 from the binary exponent, then a step or two to the power itself.
    int binary = 0;
    std::frexp(value, &binary);
    exponent = std::clamp(static_cast<int>(std::floor((binary - 1) * 0.30102999566398L)), -12, 14);
    while (exponent < 14 && value >= kTens[exponent + 13])
        ++exponent;
    while (exponent > -12 && value < kTens[exponent + 12])
        --exponent;
    long double scaled = value * kPowers[14 - exponent];
    if (scaled < 1e14L && exponent > -12) {
        --exponent; // a negative power's literal was a hair off
        scaled = value * kPowers[14 - exponent];
    }
    if (scaled < 1e14L)
        return false;
    if (std::fabs(scaled - std::floor(scaled) - 0.5L) < 0.002L)
        return false;
    auto whole = static_cast<unsigned long long>(std::llroundl(scaled));
    if (whole >= 1000000000000000ULL) {
        whole /= 10;
        ++exponent;
    }
    for (int i = 14; i >= 0; --i) {
        digits[i] = static_cast<char>('0' + whole % 10);
        whole /= 10;
    }
    return true;
}

std::string withSeparator(std::string text, std::string_view separator)
{
    return swapDecimalMark(std::move(text), ".", separator);
}

constexpr int kMostDecimals = 340;

std::string verdictText(long double value, int decimals)
{
    return decimals == 7 ? formatLeak(value, ".") : fixedText(static_cast<double>(value), decimals);
}

// Whether a limit's text, typed back as the measured leak, passes: rounding to nearest may
// show a limit a hair above the true one, which the user then fails with.
bool readsBackWithin(const std::string &text, long double limit)
{
    double typed = 0;
    std::from_chars(text.data(), text.data() + text.size(), typed);
    return typed <= limit + limit * 1e-12L;
}

// A plain decimal text less one unit of its last place of `decimals`, without trailing zeros.
std::string oneUnitLess(std::string text, int decimals)
{
    if (text.find('.') == std::string::npos)
        text += '.';
    text.append(static_cast<size_t>(decimals) - (text.size() - 1 - text.find('.')), '0');
    size_t i = text.size() - 1;
    for (; text[i] == '0' || text[i] == '.'; --i)
        if (text[i] == '0')
            text[i] = '9';
    --text[i];
    if (text.size() > 1 && text[0] == '0' && text[1] != '.')
        text.erase(0, 1);
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.')
        text.pop_back();
    return text;
}

// The limit's text, typed back, passes: where rounding to nearest would show more than the
// limit, it gets one more decimal, rounded down if it must be (still nearer than half a unit
// of the usual last place).
std::string verdictLimitText(long double limit, int &decimals)
{
    decimals = verdictDecimals(static_cast<double>(limit));
    std::string text = verdictText(limit, decimals);
    if (readsBackWithin(text, limit))
        return text;
    text = verdictText(limit, ++decimals);
    if (!readsBackWithin(text, limit))
        text = oneUnitLess(std::move(text), decimals);
    return text;
}

} // namespace

std::string formatVerdictLimit(long double measured, long double limit, bool pass,
                               std::string_view separator)
{
    // A verdict that shows plainly needs no look at the measured leak's text.
    if (pass ? measured * 1.002L <= limit : measured >= limit * 1.002L) {
        int decimals = 0;
        return withSeparator(verdictLimitText(limit, decimals), separator);
    }
    return formatVerdictLeaks(measured, limit, pass, separator).limit;
}

VerdictTexts formatVerdictLeaks(long double measured, long double limit, bool pass,
                                std::string_view separator)
{
    if (pass && measured > limit)
        measured = limit;
    int limitDecimals = 0;
    std::string limitText = verdictLimitText(limit, limitDecimals);
    // A pass writes the measured leak at least as long as its limit: the limit typed back
    // reads as itself.
    int measuredDecimals = verdictDecimals(static_cast<double>(measured));
    if (pass)
        measuredDecimals = std::max(measuredDecimals, limitDecimals);
    VerdictTexts texts{verdictText(measured, measuredDecimals), std::move(limitText)};
    // Rounding may still hide the order of two close values: a fail then needs more decimals,
    // and so does a pass whose limit had to be written longer than the measured leak.
    const bool apart = static_cast<double>(measured) > static_cast<double>(limit);
    const auto unclear = [&] {
        if (!readsBackWithin(texts.limit, limit))
            return true;
        const int order = compareDecimal(texts.measured, texts.limit);
        return pass ? order > 0 : apart && order <= 0;
    };
    while (unclear() && std::max(measuredDecimals, limitDecimals) < kMostDecimals) {
        measuredDecimals = limitDecimals = std::max(measuredDecimals, limitDecimals) + 1;
        texts = {verdictText(measured, measuredDecimals), verdictText(limit, limitDecimals)};
    }
    if (separator != ".") {
        texts.measured = withSeparator(std::move(texts.measured), separator);
        texts.limit = withSeparator(std::move(texts.limit), separator);
    }
    return texts;
}

MeasuredLeak measuredLeak(double value, int unitIndex)
{
    if (unitIndex < 0 || unitIndex >= kLeakUnitCount)
        return {{MessageId::MeasuredUnitMissing}, 0};
    if (!(value >= 0))
        return {{MessageId::MeasuredNegative}, 0};
    if (unitIndex == 0)
        return leakOrRefusal(value);
    return leakOrRefusal(value / kLeakUnits[static_cast<size_t>(unitIndex)].factor);
}

MeasuredLeak countedLeak(double count, CountedThing thing, double seconds,
                         const CountVolumes &volumes)
{
    const double volume = volumeOfOne(thing, volumes);
    if (!(count >= 0))
        return {{MessageId::MeasuredNegative}, 0};
    if (!(seconds > 0))
        return {{MessageId::MeasuredTime}, 0};
    if (!(volume > 0) || !std::isfinite(volume))
        return {{MessageId::MeasuredVolume}, 0};
    // ml × 10⁻⁶ m³/ml, per second × 3600 s/h.
    return leakOrRefusal(static_cast<long double>(count) * volume * 3600 / 1000000 / seconds);
}

long double countsPerMinute(double cubicMetresPerHour, CountedThing thing,
                            const CountVolumes &volumes)
{
    const double volume = volumeOfOne(thing, volumes);
    // The unit list's factor was evaluated from 0.15L, not from the double nearest 0.15: the
    // default bubble must give the same digits as "Bubbles/min".
    if (thing == CountedThing::Bubbles && volume == CountVolumes().bubbleMl)
        return cubicMetresPerHour * kLeakUnits[kBubblesPerMinuteUnit].factor;
    return cubicMetresPerHour * (1000000.0L / 60.0L / volume);
}

Verdict judgeLeak(double measuredCubicMetresPerHour, double limitCubicMetresPerHour)
{
    const long double measured = measuredCubicMetresPerHour;
    const long double limit = limitCubicMetresPerHour;
    if (!(limit > 0))
        return {measured == 0, std::nullopt};
    return {measured <= limit + limit * 1e-12L, measured / limit * 100};
}

std::string formatPercent(long double percent, bool pass, std::string_view separator)
{
    if (!std::isfinite(percent) || percent < 0)
        return {};
    // judgeLeak passes a hair over the limit: that is the limit itself.
    if (pass && percent > 100)
        percent = 100;
    if (percent == 0)
        return "0";

    // Fifteen significant digits "d.dddddddddddddde±x", then rounded to what is shown; a fail
    // short of 100.5 keeps its decimals up to the first that is not 0, rounded there, so that it
    // reads over 100 (the zeros before that digit take no carry above it).
    static constexpr int kTaken = 15;
    char digits[kTaken + 1];
    digits[kTaken] = '0';
    int exponent = 0;
    if (!fifteenDigits(percent, digits, exponent)) {
        char sci[64];
        const auto written = std::to_chars(sci, sci + sizeof sci, percent,
                                           std::chars_format::scientific, kTaken - 1);
        if (written.ec != std::errc())
            return {};
        digits[0] = sci[0];
        for (int i = 1; i < kTaken; ++i)
            digits[i] = sci[i + 1];
        const char *exponentText = sci + kTaken + 2;
        std::from_chars(exponentText + (*exponentText == '+'), written.ptr, exponent);
    }

    const auto keptFor = [](int power) { return power >= 3 ? std::min(power + 1, kTaken) : 3; };
    int kept = keptFor(exponent);
    const bool justOver = !pass && percent > 100 && exponent == 2 && digits[0] == '1' &&
                          digits[1] == '0' && digits[2] == '0' && digits[3] < '5';
    if (justOver) {
        while (kept < kTaken && digits[kept - 1] == '0')
            ++kept;
    }
    if (digits[kept] >= '5' && kept < kTaken) {
        int i = kept - 1;
        while (i >= 0 && digits[i] == '9')
            digits[i--] = '0';
        if (i >= 0) {
            ++digits[i];
        } else {
            // 9.995 became 10.0: one more integer digit, the same digits shifted.
            digits[0] = '1';
            for (int k = 1; k < kept; ++k)
                digits[k] = '0';
            ++exponent;
            kept = keptFor(exponent);
            digits[kept - 1] = '0';
        }
    }

    // Plain notation: integer digits, then decimals without trailing zeros.
    std::string text;
    const int integerDigits = exponent + 1;
    if (integerDigits <= 0) {
        text = "0";
    } else {
        text.append(digits, static_cast<size_t>(std::min(integerDigits, kept)));
        if (integerDigits > kept)
            text.append(static_cast<size_t>(integerDigits - kept), '0');
    }
    const int first = std::max(integerDigits, 0);
    int last = kept - 1;
    while (last >= first && digits[last] == '0')
        --last;
    if (last >= first) {
        text += separator;
        text.append(static_cast<size_t>(std::max(-integerDigits, 0)), '0');
        text.append(digits + first, static_cast<size_t>(last - first + 1));
    }
    return text;
}

} // namespace kalvor
