/*
 * Builds one row per size of a standard's size series. Each row runs the standard's own
 * calculation for that size, converts the limit into the chosen unit, and formats the limit, the
 * printed count and the assumption texts. A row whose calculation or unit conversion fails keeps
 * its label and the failing status, and its texts stay empty.
 */
#include "sizedlimits.h"

#include "core/numbers/numbertext.h"
#include "core/units/leakrate.h"
#include "core/verdict/sizedverdict.h"

namespace kalvor {

std::vector<SizedLimitRow> sizedLimitsTable(sizestd::Inputs inputs, int unitIndex,
                                            Language language, std::string_view separator)
{
    std::vector<SizedLimitRow> rows;
    const auto standards = sizestd::sizeStandards();
    // An index outside the standards list gives an empty table, since no basis can be taken for
    // the sizes.
    if (inputs.standard < 0 || static_cast<size_t>(inputs.standard) >= standards.size())
        return rows;
    inputs.basis = standards[static_cast<size_t>(inputs.standard)].basis;
    inputs.separator = separator;
    const auto addRow = [&](std::string label, double size) {
        // The row is appended before the calculation, so a size that fails still shows with its
        // label.
        SizedLimitRow &row = rows.emplace_back();
        row.sizeLabel = std::move(label);
        inputs.size = size;
        row.result = sizestd::compute(inputs);
        if (!row.result.status.ok())
            return;
        std::optional<double> bubbleMl = row.result.assumedBubbleMl;
        if (unitIndex >= 0 && unitIndex < kLeakUnitCount) {
            // In "Bubbles/min" as a verdict reads that unit.
            const SizedInUnit shown = sizedLimitInUnit(row.result, unitIndex, inputs.volumes);
            if (!shown.status.ok()) {
                row.result.status = shown.status;
                return;
            }
            row.limitText = formatLeak(shown.value, separator);
            row.unitBubbleMl = shown.assumedBubbleMl;
            // Where the calculation assumed no bubble, the settings' bubble used for "Bubbles/min"
            // is the one the assumption text names.
            if (!bubbleMl)
                bubbleMl = shown.assumedBubbleMl;
        }
        if (row.result.countPerMinute)
            row.countText = formatLeak(*row.result.countPerMinute, separator);
        row.assumption =
            sizestd::assumptionText(bubbleMl, row.result.assumedDropMl,
                                    row.result.conventionDropsPerMl, language, separator);
    };
    for (const sizestd::SizePair &pair : sizestd::sizeSeries()) {
        const double size = inputs.basis == sizestd::SizeBasis::Dn ? pair.dn : pair.nps;
        addRow(sizestd::sizeLabel(inputs.basis, size), size);
    }
    return rows;
}

} // namespace kalvor
