#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/text/messages.h"

// What a test bench measured, and whether the valve passes: a measured leak in m³/h against the
// limit in m³/h that a calculation gave.
namespace kalvor {

// What the operator counted at the outlet.
enum class CountedThing { Bubbles, Drops, Millilitres };

// The volume of one counted bubble and one drop. The bubble is the unit list's "Bubbles/min".
struct CountVolumes
{
    double bubbleMl = 0.15;
    double dropMl = 0.0625; // 1/16 ml
};

// A measured leak in m³/h, or the status that says why there is none.
struct MeasuredLeak
{
    CalcStatus status;
    double cubicMetresPerHour = 0;
};

// A value read in one of the eleven units (an index into kLeakUnits): value ÷ unit factor.
// Refuses a negative value (MeasuredNegative), an index outside the list (MeasuredUnitMissing)
// and a result without a finite double (ResultTooLarge).
MeasuredLeak measuredLeak(double value, int unitIndex);

// A count over a time: count × volume of one in ml × 10⁻⁶ × 3600 ÷ seconds. A count of 0 is a
// measured zero. Refuses a negative count (MeasuredNegative), seconds of 0 or below
// (MeasuredTime), a bubble or drop volume of 0 or below (MeasuredVolume) and a result without a
// finite double (ResultTooLarge).
MeasuredLeak countedLeak(double count, CountedThing thing, double seconds,
                         const CountVolumes &volumes = {});

// How many bubbles or drops per minute a leak in m³/h is, in extended precision; for a bubble
// of 0.15 ml exactly the unit list's "Bubbles/min". Volumes of 0 or below give infinity or NaN.
long double countsPerMinute(double cubicMetresPerHour, CountedThing thing,
                            const CountVolumes &volumes = {});

struct Verdict
{
    bool pass = false;
    std::optional<long double> percent; // measured ÷ limit × 100; none for a limit of 0
};

// Passes when measured ≤ limit, give or take a relative 10⁻¹² of floating-point noise, so that
// the limit itself passes. A limit of 0 ("no visible leakage") passes only a measured 0. A
// negative or NaN measurement fails.
Verdict judgeLeak(double measuredCubicMetresPerHour, double limitCubicMetresPerHour);

// The measured leak and the limit, in one unit, as a verdict shows them.
struct VerdictTexts
{
    std::string measured;
    std::string limit;
};

// Both with the pattern "0.#######", or with four significant digits where that shows more
// ("0.00000036"), and with more decimals for both when a fail would otherwise show measured ≤
// limit. A pass within the limit's noise shows the limit's text for both. The comparison can be
// read off the texts: measured > limit for a fail, measured ≤ limit for a pass.
VerdictTexts formatVerdictLeaks(long double measured, long double limit, bool pass,
                                std::string_view separator);

// The limit's text of formatVerdictLeaks alone, without the work for the measured leak's text
// where the limit's does not depend on it.
std::string formatVerdictLimit(long double measured, long double limit, bool pass,
                               std::string_view separator);

// A verdict's percentage to three significant digits, half away from zero, with trailing zeros
// dropped and never an exponent: "95.2", "127", "9.38", "50", "0.0123"; from 1000 on the whole
// number ("1250"). The value is first taken to 15 significant digits, so that 93.75 computed as
// 93.74999999999999 still shows "93.8". The text never contradicts the verdict: a fail just over
// the limit shows its decimals up to the first that is not 0 ("100.07", never "100"), and a pass
// within the limit's rounding noise shows "100", never more. Empty for infinity, NaN or a
// negative value.
std::string formatPercent(long double percent, bool pass, std::string_view separator);

} // namespace kalvor
