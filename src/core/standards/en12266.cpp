#include "en12266.h"

#include <cmath>

#include "core/numbers/numbertext.h"
#include "core/standards/sizestandard.h"

namespace kalvor::en12266 {

CalcStatus CalculateResults(int rateIndex, int mediumIndex, std::string_view dnText,
                            std::string_view separator, Fields &fields)
{
    if (mediumIndex == kNoMedium)
        return {MessageId::CalculateResults, {}};
    // A rate from an odd file: no factor, and a limit of the last one's would be wrong.
    if (rateIndex < 0 || rateIndex >= kRateCount)
        return {MessageId::RateNotSelected, {}};

    const std::optional<double> typed = parseNumber(dnText, separator);
    if (!typed)
        return {MessageId::InvalidNumber, std::string(dnText)};
    const long double dn = fields.UseMM ? *typed : kMillimetresPerInch * *typed;
    if (!std::isfinite(static_cast<double>(dn)))
        return {MessageId::ResultTooLarge, {}};
    fields.DN = static_cast<double>(dn);

    // The rates are data, computed as every standard's volume per size is.
    const sizestd::Choice &rate =
        sizestd::en12266Standard().choices[static_cast<size_t>(rateIndex)];
    const sizestd::MediumRule &rule = mediumIndex == kLiquidMedium ? rate.liquid : rate.gas;
    fields.Factor = rule.volume;
    const long double leak = sizestd::volumeLimit(rule, fields.DN).cubicMetresPerHour;
    if (!isShowable(static_cast<double>(leak)))
        return {MessageId::ResultTooLarge, {}};
    fields.Leak = static_cast<double>(leak);
    return {};
}

std::vector<WorkingStep> workingSteps(const Fields &fields)
{
    return {
        {"en.DN", "mm", fields.DN, false, fields.UseMM ? "" : "DN = NPS × 25.4"},
        {"en.Factor", "mm³/s/mm", fields.Factor},
        // mm³/s × 3600 s/h ÷ 10⁹ mm³/m³.
        {"en.Leak", "m³/h", fields.Leak, false, "L = DN × f × 3600 / 1000000000"},
    };
}

} // namespace kalvor::en12266
