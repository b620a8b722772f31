#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

// The eleven display units of a leak limit. Both calculators compute in m³/h; a unit multiplies
// that limit by its factor, held in x87 extended precision.
namespace kalvor {

struct LeakUnit
{
    std::string_view text; // the entry of the unit list, the same in every language
    long double factor;
};

inline constexpr int kLeakUnitCount = 11;

// Each factor is its expression evaluated left to right in extended precision.
inline constexpr std::array<LeakUnit, kLeakUnitCount> kLeakUnits = {{
    {"m³/h", 1.0L},
    {"l/h", 1000.0L},
    {"l/min", 1000.0L / 60.0L},
    {"l/sec", 1000.0L / 3600.0L},
    {"ml/min", 1000000.0L / 60.0L},
    {"sccm", 1000000.0L / 60.0L}, // no correction to standard conditions
    {"ml/sec", 1000000.0L / 3600.0L},
    {"mm³/sec", 1000000000.0L / 3600.0L},
    {"Bubbles/min", 1000000.0L / 60.0L / 0.15L}, // one bubble counted as 0.15 ml
    {"gal/h", 264.172L},                         // US gallons per cubic metre
    {"gal/min", 264.172L / 60.0L},
}};

// The index of a unit entry text; -1 when there is none.
int findLeakUnit(std::string_view text);

// The limit in the unit with that index, in extended precision; nothing for an index outside
// the list (no unit selected).
std::optional<long double> convertLeak(double leakCubicMetresPerHour, int unitIndex);

// The converted limit as the converted editor shows it; nothing when no unit is selected, and an
// empty text when the value is too large to show.
std::optional<std::string> convertedLeakText(double leakCubicMetresPerHour, int unitIndex,
                                             std::string_view separator);

} // namespace kalvor
