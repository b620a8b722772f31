/*
 * Finds a leak unit by its list text, and converts a limit in m³/h to the unit at an index, either
 * as a long double or as display text.
 */
#include "leakrate.h"

#include "core/numbers/numbertext.h"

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

std::optional<std::string> convertedLeakText(double leakCubicMetresPerHour, int unitIndex,
                                             std::string_view separator)
{
    const std::optional<long double> value = convertLeak(leakCubicMetresPerHour, unitIndex);
    if (!value)
        return std::nullopt;
    // An index out of range gives nothing, while a value that fails isShowable gives an empty
    // text.
    return isShowable(*value) ? formatLeak(*value, separator) : std::string();
}

} // namespace kalvor
