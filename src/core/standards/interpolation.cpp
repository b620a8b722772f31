/*
 * Looks a value up in a two-column table by straight-line interpolation, working on a sorted copy
 * so the caller's rows keep their order.
 */
#include "interpolation.h"

#include <algorithm>
#include <vector>

namespace kalvor {

double interpolateTable(double input, std::span<const TablePoint> rows)
{
    // The copy is sorted with a stable sort, so duplicate inputs stay in their given order and the
    // first of them answers an exact hit.
    std::vector<TablePoint> ordered(rows.begin(), rows.end());
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const TablePoint &a, const TablePoint &b) { return a.input < b.input; });

    // The bounds of an empty table read as 0.
    const double lowerBound = ordered.empty() ? 0 : ordered.front().input;
    const double upperBound = ordered.empty() ? 0 : ordered.back().input;
    if (input < lowerBound || input > upperBound)
        return 0;

    TablePoint lower{0, 0};
    TablePoint upper{0, 0};
    for (size_t i = 0; i < ordered.size(); ++i) {
        const TablePoint &row = ordered[i];
        // Example: rows (10, 1) and (20, 3), input 15: (10, 1) becomes lower, (20, 3) becomes
        // upper, share is 0.5 and the result is 1 + 0.5 × 2 = 2.
        if (row.input < input && row.input > lower.input)
            lower = row;
        if (row.input == input)
            return row.result;
        if (row.input > input && input >= upper.input) {
            upper = row;
            ++i; // the row after the upper neighbour is passed over
        }
    }
    if (upper.input == lower.input)
        return 0;
    // The share and the difference of results are worked in long double, so only the final result
    // is rounded to double.
    const long double share = (static_cast<long double>(input) - lower.input) /
                              (static_cast<long double>(upper.input) - lower.input);
    return static_cast<double>(lower.result +
                               share * (static_cast<long double>(upper.result) - lower.result));
}

} // namespace kalvor
