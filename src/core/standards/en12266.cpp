#include "en12266.h"

#include <cmath>

namespace kalvor::en12266 {

std::optional<Rate> rateOfIndex(int index)
{
    if (index < 0 || index >= kRateCount)
        return std::nullopt;
    return static_cast<Rate>(index);
}

std::optional<sizestd::Medium> mediumOfIndex(int index)
{
    if (index == kNoMedium)
        return std::nullopt;
    return index == kLiquidMedium ? sizestd::Medium::Liquid : sizestd::Medium::Gas;
}

Result compute(const Inputs &inputs)
{
    Result result;
    result.useMm = !inputs.inch;
    const auto refuse = [&](CalcStatus status) {
        result.status = std::move(status);
        return result;
    };
    if (!inputs.medium)
        return refuse({MessageId::CalculateResults});
    if (!inputs.rate)
        return refuse({MessageId::RateNotSelected});

    if (!inputs.dn.value)
        return refuse({MessageId::InvalidNumber, inputs.dn.text});
    const long double dn = inputs.inch ? kMillimetresPerInch * *inputs.dn.value : *inputs.dn.value;
    if (!std::isfinite(static_cast<double>(dn)))
        return refuse({MessageId::ResultTooLarge});
    result.dn = static_cast<double>(dn);

    // The rates are data, computed as every standard's volume per size is.
    const sizestd::Choice &rate =
        sizestd::en12266Standard().choices[static_cast<size_t>(*inputs.rate)];
    const sizestd::MediumRule &rule =
        *inputs.medium == sizestd::Medium::Liquid ? rate.liquid : rate.gas;
    result.factor = rule.volume;
    const long double leak = sizestd::volumeLimit(rule, result.dn).cubicMetresPerHour;
    if (!isShowable(static_cast<double>(leak)))
        return refuse({MessageId::ResultTooLarge});
    result.leak = static_cast<double>(leak);
    return result;
}

std::vector<WorkingStep> Result::steps() const
{
    return {
        {"en.DN", "mm", dn, false, useMm ? "" : "DN = NPS × 25.4"},
        {"en.Factor", "mm³/s/mm", factor},
        // mm³/s × 3600 s/h ÷ 10⁹ mm³/m³.
        {"en.Leak", "m³/h", leak, false, "L = DN × f × 3600 / 1000000000"},
    };
}

} // namespace kalvor::en12266
