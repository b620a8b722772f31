#include "en12266.h"

#include <cmath>

namespace kalvor::en12266 {

namespace {

// Fills the result; false with its status once the run ends.
bool run(const Inputs &inputs, Result &result)
{
    if (!inputs.medium) {
        result.status = {MessageId::CalculateResults};
        return false;
    }
    if (!inputs.rate) {
        result.status = {MessageId::RateNotSelected};
        return false;
    }
    if (!inputs.dn.value) {
        result.status = {MessageId::InvalidNumber, inputs.dn.text};
        return false;
    }
    const long double dn = inputs.inch ? kMillimetresPerInch * *inputs.dn.value : *inputs.dn.value;
    if (!std::isfinite(static_cast<double>(dn))) {
        result.status = {MessageId::ResultTooLarge};
        return false;
    }
    result.dn = static_cast<double>(dn);

    // The rates are data, found and computed as every standard's volume per size is.
    const sizestd::MediumRule &rule =
        *sizestd::ruleOf(sizestd::en12266Standard(), static_cast<size_t>(*inputs.rate),
                         *inputs.medium)
             .rule;
    result.factor = rule.volume;
    const long double leak = sizestd::volumeLimit(rule, result.dn).cubicMetresPerHour;
    if (!isShowable(static_cast<double>(leak))) {
        result.status = {MessageId::ResultTooLarge};
        return false;
    }
    result.leak = static_cast<double>(leak);
    return true;
}

} // namespace

Result compute(const Inputs &inputs)
{
    Result result;
    result.useMm = !inputs.inch;
    run(inputs, result);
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
