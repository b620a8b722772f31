/*
 * Turns a measured leak into m³/h, either from a reading in a leak unit or from a count of
 * bubbles, drops or millilitres over a time, and judges it against a limit. Each refusal returns a
 * message and 0 instead of a rate. Rates are worked in long double and refused if they overflow a
 * double. formatPercent then writes the judged percentage in plain notation with the language's
 * separator.
 */
#include "measurement.h"

#include <charconv>
#include <cmath>

#include "units/leakrate.h"

namespace kalvor {

namespace {

// The static_assert stops the build if this index no longer holds "Bubbles/min".
constexpr int kBubblesPerMinuteUnit = 8;
static_assert(kLeakUnits[kBubblesPerMinuteUnit].text == "Bubbles/min");

// Narrowing a value too large for double gives infinity, which is refused rather than returned.
MeasuredLeak leakOrRefusal(long double cubicMetresPerHour)
{
    const auto rounded = static_cast<double>(cubicMetresPerHour);
    if (!std::isfinite(rounded))
        return {{MessageId::ResultTooLarge}, 0};
    return {{}, rounded};
}

// A millilitre counts as one ml; the break reaches the final return, so every enum value yields a
// volume.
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

} // namespace

MeasuredLeak measuredLeak(double value, int unitIndex)
{
    if (unitIndex < 0 || unitIndex >= kLeakUnitCount)
        return {{MessageId::MeasuredUnitMissing}, 0};
    // Written as !(value >= 0) so NaN is refused along with negatives.
    if (!(value >= 0))
        return {{MessageId::MeasuredNegative}, 0};
    if (unitIndex == 0)
        return leakOrRefusal(value);
    // Dividing by the factor undoes convertLeak, taking a reading back to m³/h.
    return leakOrRefusal(value / kLeakUnits[static_cast<size_t>(unitIndex)].factor);
}

MeasuredLeak countedLeak(double count, CountedThing thing, double seconds,
                         const CountVolumes &volumes)
{
    // Example: 3 bubbles of 0.15 ml in 60 s give 3 × 0.15 × 3600 / 1000000 / 60 = 0.000027 m³/h.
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
    // m³/h × 10⁶ ml/m³ / 60 min/h / ml per count gives counts per minute.
    return cubicMetresPerHour * (1000000.0L / 60.0L / volume);
}

Verdict judgeLeak(double measuredCubicMetresPerHour, double limitCubicMetresPerHour)
{
    const long double measured = measuredCubicMetresPerHour;
    const long double limit = limitCubicMetresPerHour;
    // With a zero, negative or NaN limit, only a zero reading passes and no percentage is given.
    if (!(limit > 0))
        return {measured == 0, std::nullopt};
    // The 10⁻¹² margin lets a reading equal to the limit but for rounding still pass.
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
    // short of 100.5 is cut to its first decimal that is not 0 instead, so that it reads over 100.
    static constexpr int kTaken = 15;
    // Fourteen decimals in scientific form give d.dddddddddddddde±x; the loop copies the fifteen
    // digits past the point, and digits[15] is a '0' so the rounding look-ahead stays inside the
    // array.
    char sci[64];
    const auto written =
        std::to_chars(sci, sci + sizeof sci, percent, std::chars_format::scientific, kTaken - 1);
    if (written.ec != std::errc())
        return {};
    char digits[kTaken + 1];
    digits[0] = sci[0];
    for (int i = 1; i < kTaken; ++i)
        digits[i] = sci[i + 1];
    digits[kTaken] = '0';
    int exponent = 0;
    const char *exponentText = sci + kTaken + 2;
    // from_chars does not accept a leading +, so it is skipped.
    std::from_chars(exponentText + (*exponentText == '+'), written.ptr, exponent);

    // At least three significant digits, and from 1000 up every integer digit, at most fifteen:
    // 0.2234 shows 0.223, 12345.6 shows 12346.
    const auto keptFor = [](int power) { return power >= 3 ? std::min(power + 1, kTaken) : 3; };
    int kept = keptFor(exponent);
    // For 100.0004 the kept count grows past the zeros to 7, so it shows 100.0004 rather than 100.
    const bool justOver = !pass && percent > 100 && exponent == 2 && digits[0] == '1' &&
                          digits[1] == '0' && digits[2] == '0' && digits[3] < '5';
    if (justOver) {
        while (kept < kTaken && digits[kept - 1] == '0')
            ++kept;
    } else if (digits[kept] >= '5' && kept < kTaken) {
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
            // For 999.96 kept grows from 3 to 4 and digits[3] still holds the 9 rounded away, so
            // it is cleared to give 1000.
            digits[kept - 1] = '0';
        }
    }

    // Plain notation: integer digits, then decimals without trailing zeros.
    std::string text;
    // Digits beyond kept print as 0; a value below 1 gets a lone 0.
    const int integerDigits = exponent + 1;
    if (integerDigits <= 0) {
        text = "0";
    } else {
        for (int i = 0; i < integerDigits; ++i)
            text += i < kept ? digits[i] : '0';
    }
    std::string decimals;
    // The index is exponent − place: for 0.0456, place −1 maps to −1, a 0, and place −2 to the
    // digit 4.
    for (int place = -1; place >= exponent - kept + 1; --place) {
        const int i = exponent - place;
        decimals += i >= 0 && i < kept ? digits[i] : '0';
    }
    while (!decimals.empty() && decimals.back() == '0')
        decimals.pop_back();
    if (!decimals.empty()) {
        text += separator;
        text += decimals;
    }
    return text;
}

} // namespace kalvor
