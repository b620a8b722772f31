#include "sizedlimits.h"

#include "core/numbers/numbertext.h"
#include "core/units/leakrate.h"

namespace kalvor {

std::vector<SizedLimitRow> sizedLimitsTable(sizestd::Inputs inputs, int unitIndex,
                                            Language language, std::string_view separator)
{
    std::vector<SizedLimitRow> rows;
    const auto standards = sizestd::sizeStandards();
    if (inputs.standard < 0 || static_cast<size_t>(inputs.standard) >= standards.size())
        return rows;
    inputs.basis = standards[static_cast<size_t>(inputs.standard)].basis;
    inputs.separator = separator;
    const auto addRow = [&](std::string label, double size) {
        SizedLimitRow &row = rows.emplace_back();
        row.sizeLabel = std::move(label);
        inputs.size = size;
        row.result = sizestd::compute(inputs);
        if (!row.result.status.ok())
            return;
        const std::optional<std::string> converted =
            convertedLeakText(row.result.limit, unitIndex, separator);
        if (converted && converted->empty()) {
            row.result.status = {MessageId::ResultTooLarge};
            return;
        }
        row.limitText = converted.value_or("");
        if (row.result.countPerMinute)
            row.countText = formatLeak(*row.result.countPerMinute, separator);
        row.assumption =
            sizestd::assumptionText(row.result.assumedBubbleMl, row.result.assumedDropMl,
                                    row.result.conventionDropsPerMl, language, separator);
    };
    for (const sizestd::SizePair &pair : sizestd::sizeSeries()) {
        const double size = inputs.basis == sizestd::SizeBasis::Dn ? pair.dn : pair.nps;
        addRow(sizestd::sizeLabel(inputs.basis, size), size);
    }
    return rows;
}

} // namespace kalvor
