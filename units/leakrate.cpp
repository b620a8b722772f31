/*
 * Finds a leak unit's index by its display text, or -1 when none matches, and converts m³/h into a
 * unit by multiplying by its factor in kLeakUnits; index 0 passes through unchanged.
 */
#include "leakrate.h"

namespace kalvor {

int findLeakUnit(std::string_view text)
{
    for (int i = 0; i < kLeakUnitCount; ++i) {
        if (kLeakUnits[static_cast<size_t>(i)].text == text)
            return i;
    }
    return -1;
}

std::optional<long double> convertLeak(double leakCubicMetresPerHour, int unitIndex)
{
    if (unitIndex < 0 || unitIndex >= kLeakUnitCount)
        return std::nullopt;
    if (unitIndex == 0)
        return leakCubicMetresPerHour;
    return leakCubicMetresPerHour * kLeakUnits[static_cast<size_t>(unitIndex)].factor;
}

} // namespace kalvor
