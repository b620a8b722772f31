#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/standards/sizestandard.h"

// The limits of a standard held as data over its own size series, each row the single
// calculation for its size.
namespace kalvor {

struct SizedLimitRow
{
    std::string sizeLabel;  // "DN 100", "NPS 1¼"
    sizestd::Result result; // its status not ok: no limit, and the texts below are empty
    std::string limitText;  // in the chosen unit, "0.#######"
    std::string countText;  // the count the standard prints, per minute; empty where none
    std::string assumption; // what the limit rests on: "at 0.15 ml per bubble"
    std::optional<double> unitBubbleMl; // the settings' bubble of a limit text in "Bubbles/min"
};

// The standard, choice, medium and volumes of the inputs over its size series (sizestd::sizeSeries)
// in the basis the standard states sizes in. The limit text is in the unit with that index (an
// index outside the list leaves it empty); texts use the language and the decimal separator.
std::vector<SizedLimitRow> sizedLimitsTable(sizestd::Inputs inputs, int unitIndex,
                                            Language language, std::string_view separator);

} // namespace kalvor
