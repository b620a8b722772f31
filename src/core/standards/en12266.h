#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "core/standards/workingstep.h"
#include "core/text/messages.h"

// The EN 12266 seat leakage limit: a fixed rate per millimetre of nominal size.
namespace kalvor::en12266 {

// "A" to "G"; their factors in mm³/s per mm of DN are sizestd::en12266Standard()'s.
inline constexpr int kRateCount = 7;

inline constexpr long double kMillimetresPerInch = 25.4L;

// The medium list holds the test liquid first; every other entry is the test gas.
inline constexpr int kNoMedium = -1;
inline constexpr int kLiquidMedium = 0;
inline constexpr int kGasMedium = 1;

// The calculator's result fields; they keep their values between runs.
struct Fields
{
    bool UseMM = true; // DN typed in millimetres, else in inches
    double DN = 0;     // mm
    double Factor = 0; // mm³/s per mm
    double Leak = 0;   // m³/h
};

// Computes the limit for the rate and medium indexes and the typed DN. On success Leak holds the
// new limit; a failed run leaves Leak as it was.
CalcStatus CalculateResults(int rateIndex, int mediumIndex, std::string_view dnText,
                            std::string_view separator, Fields &fields);

// How the last limit was worked out: the DN in mm, the rate factor and the limit.
std::vector<WorkingStep> workingSteps(const Fields &fields);

} // namespace kalvor::en12266
