#pragma once

#include <optional>
#include <vector>

#include "core/numbers/numbertext.h"
#include "core/standards/sizestandard.h"
#include "core/standards/workingstep.h"
#include "core/text/messages.h"

// The EN 12266 seat leakage limit: a fixed rate per millimetre of nominal size.
namespace kalvor::en12266 {

// Their factors in mm³/s per mm of DN are sizestd::en12266Standard()'s choices, in this order.
enum class Rate { A, B, C, D, E, F, G };
inline constexpr int kRateCount = 7;

inline constexpr long double kMillimetresPerInch = 25.4L;

// The medium list holds the test liquid first; every other entry is the test gas.
inline constexpr int kNoMedium = -1;
inline constexpr int kLiquidMedium = 0;
inline constexpr int kGasMedium = 1;

// A rate list's index as a rate: nothing outside A to G (a rate from an odd file).
constexpr std::optional<Rate> rateOfIndex(int index)
{
    if (index < 0 || index >= kRateCount)
        return std::nullopt;
    return static_cast<Rate>(index);
}

// A medium list's index as a medium: nothing for kNoMedium.
constexpr std::optional<sizestd::Medium> mediumOfIndex(int index)
{
    if (index == kNoMedium)
        return std::nullopt;
    return index == kLiquidMedium ? sizestd::Medium::Liquid : sizestd::Medium::Gas;
}

struct Inputs
{
    std::optional<Rate> rate;              // nothing: none selected
    std::optional<sizestd::Medium> medium; // nothing: none selected
    TypedNumber dn;
    bool inch = false; // the DN typed in inches
};

struct Result
{
    CalcStatus status;
    bool useMm = true; // the DN was typed in millimetres
    double dn = 0;     // mm, once read
    double factor = 0; // mm³/s per mm, once the DN was read
    double leak = 0;   // m³/h: the limit, when the status is ok

    // How the limit was worked out: the DN in mm, the rate factor and the limit.
    std::vector<WorkingStep> steps() const;
};

// The limit for the inputs. The medium is asked for first, then the rate, then the DN.
Result compute(const Inputs &inputs);

} // namespace kalvor::en12266
