#pragma once

#include <string>
#include <string_view>

namespace kalvor {

// The share of the limit as a window shows it beside the verdict, short enough for its field:
// formatPercent's text ("95.2", "100.07"), except for a share too small to read, "< 0.001", a
// fail so close over the limit that it takes more than three decimals, "> 100", and
// from 10⁶ on a power of ten with formatPercent's three digits, "1.29 × 10⁹". Empty where
// formatPercent is empty.
std::string shownPercent(long double percent, bool pass, std::string_view separator);

} // namespace kalvor
