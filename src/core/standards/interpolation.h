#pragma once

#include <span>

namespace kalvor {

// One row of a two-column table: the searched value and the value returned for it.
struct TablePoint
{
    double input;
    double result;
};

// Looks input up in the rows by linear interpolation between the row with the largest input
// below it and the row with the smallest input above it. The rows may come in any order; they are
// walked in ascending order of input, rows with equal inputs in their given order. An exact hit
// returns its row's result (the first of duplicates); an input outside the table's range gives 0.
// Rows whose input is 0 or below never serve as the lower neighbour, which is then (0, 0).
// Where no pair of neighbours exists (an empty table and input 0) the result is 0.
double interpolateTable(double input, std::span<const TablePoint> rows);

} // namespace kalvor
