#include "en12266.h"

#include <utility>

namespace kalvor::en12266 {

Result compute(const Inputs &inputs)
{
    Result result;
    result.useMm = !inputs.inch;
    if (!inputs.medium) {
        result.status = {MessageId::CalculateResults};
        return result;
    }
    if (!inputs.rate) {
        result.status = {MessageId::RateNotSelected};
        return result;
    }
    if (!inputs.dn.value) {
        result.status = {MessageId::InvalidNumber, inputs.dn.text};
        return result;
    }
    // The rates are data, computed as every standard's limit is; the DN in inches is taken as
    // extended × 25.4, then as a double.
    sizestd::Inputs sized;
    sized.table = &sizestd::en12266Standard();
    sized.choice = static_cast<int>(*inputs.rate);
    sized.medium = *inputs.medium;
    sized.size = static_cast<double>(inputs.inch ? kMillimetresPerInch * *inputs.dn.value
                                                 : *inputs.dn.value);
    sizestd::Result limit = sizestd::compute(sized);
    result.dn = limit.dn;
    if (limit.found.rule)
        result.factor = limit.found.rule->volume;
    if (limit.status.ok())
        result.leak = limit.limit;
    else
        result.status = std::move(limit.status);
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
