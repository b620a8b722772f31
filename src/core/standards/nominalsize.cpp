/*
 * Turns a DN or NPS value into both bases: a listed pair first, then a whole NPS from 4 on by the
 * 25-per-inch rule, and anything else is refused with a status that names the nearest sizes.
 * sizeLabel writes either basis and uses the fraction labels of listed NPS, npsOfLabel reads those
 * labels back, and sizeSeries adds the extra whole-NPS rule sizes to the listed pairs to make one
 * ascending list.
 */
#include "nominalsize.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace kalvor::sizestd {

namespace {

double sizeOf(const SizePair &pair, SizeBasis basis)
{
    return basis == SizeBasis::Dn ? pair.dn : pair.nps;
}

// The nearest nominal sizes below and above a value that is none, in one basis.
std::string nearestSizes(SizeBasis basis, double value)
{
    // The pairs are ascending, so below ends as the last listed size under the value and above as
    // the first one at or over it.
    std::optional<double> below;
    std::optional<double> above;
    for (const SizePair &pair : kSizePairs) {
        const double size = sizeOf(pair, basis);
        if (size < value)
            below = size;
        else if (!above)
            above = size;
    }
    // The rule's whole NPS (and their DN) beyond and between the listed ones.
    const double step = basis == SizeBasis::Dn ? kDnPerNps : 1;
    const double first = basis == SizeBasis::Dn ? kFirstRuleNps * kDnPerNps : kFirstRuleNps;
    // Example: NPS 7.5 has listed neighbours 6 and 8, and the rule gives 7 and 8, so the result is
    // "NPS 7 or NPS 8". For DN 110 the rule's 100 and 125 do not beat the listed 100 and 115.
    if (value > first) {
        const double down = std::floor(value / step) * step;
        if (!below || down > *below)
            below = down;
        const double up = std::ceil(value / step) * step;
        // For a huge value, ceil times step can overflow to infinity, and such an upper neighbour
        // is dropped.
        if (std::isfinite(up) && (!above || up < *above))
            above = up;
    }
    if (below && above)
        return sizeLabel(basis, *below) + " or " + sizeLabel(basis, *above);
    // Only one side exists below the smallest listed size: DN 5 gives just "DN 6".
    return sizeLabel(basis, below ? *below : *above);
}

} // namespace

NominalSize nominalSize(SizeBasis basis, double value)
{
    for (const SizePair &pair : kSizePairs) {
        if (sizeOf(pair, basis) == value)
            return {{}, pair.dn, pair.nps};
    }
    // Example: DN 550 is not listed, gives NPS 22, which is whole and at least 4, so it is
    // accepted as DN 550 / NPS 22.
    const double nps = basis == SizeBasis::Dn ? value / kDnPerNps : value;
    if (std::isfinite(value) && nps >= kFirstRuleNps && nps == std::floor(nps)) {
        if (!std::isfinite(nps * kDnPerNps))
            return {{MessageId::ResultTooLarge}};
        return {{}, nps * kDnPerNps, nps};
    }
    return {{MessageId::SizeNotNominal, sizeLabel(basis, value), nearestSizes(basis, value)}};
}

std::vector<SizePair> sizeSeries()
{
    std::vector<SizePair> sizes(kSizePairs.begin(), kSizePairs.end());
    sizes.insert(sizes.end(), kListedRuleSizes.begin(), kListedRuleSizes.end());
    // The combined list is ordered by NPS; this puts kListedRuleSizes between the listed pairs.
    std::ranges::sort(sizes, {}, &SizePair::nps);
    return sizes;
}

std::string sizeLabel(SizeBasis basis, double value)
{
    if (basis == SizeBasis::Nps) {
        for (const SizePair &pair : kSizePairs) {
            if (pair.nps == value)
                return "NPS " + std::string(pair.npsLabel);
        }
    }
    // Plain digits however large: "DN 100000000", never "DN 1e+08".
    char buffer[400];
    // If to_chars fails, the label keeps only its "DN " or "NPS " prefix.
    const auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    return (basis == SizeBasis::Dn ? "DN " : "NPS ") +
           std::string(buffer, ec == std::errc() ? end : buffer);
}

std::optional<double> npsOfLabel(std::string_view text)
{
    if (text.starts_with("NPS "))
        text.remove_prefix(4);
    // Only the listed pairs' labels are searched, so "22" or "NPS 22" gives nothing even though
    // sizeSeries offers that size.
    for (const SizePair &pair : kSizePairs) {
        if (text == pair.npsLabel)
            return pair.nps;
    }
    return std::nullopt;
}

} // namespace kalvor::sizestd
