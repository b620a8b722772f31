#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/text/messages.h"
#include "core/standards/iec60534.h"
#include "core/verdict/measurement.h"

// The limit for every size of a series, computed by the same runs as a single calculation: the
// preferred DN or NPS sizes for EN 12266, the seat table's diameters for IEC 60534-4 classes V
// and VI.
namespace kalvor {

struct LimitRow
{
    std::string sizeLabel; // "DN 100", "NPS 1¼", "50 mm", "1.9685039 in"
    std::string sizeText;  // the DN or seat text the calculation took: "100", "1.25"
    CalcStatus status;     // not ok: no limit, and the texts below are empty
    double limit = 0;      // m³/h
    std::string limitText; // in the chosen unit, "0.#######"
    std::string bubblesPerMinute;
    std::string dropsPerMinute;
};

// The preferred nominal sizes DN 10 to DN 1200.
inline constexpr std::array<int, 26> kDnSeries = {
    10,  15,  20,  25,  32,  40,  50,  65,  80,  100, 125,  150,  200,
    250, 300, 350, 400, 450, 500, 600, 700, 800, 900, 1000, 1100, 1200,
};

struct NominalPipeSize
{
    std::string_view label;  // "1¼"
    std::string_view inches; // "1.25"
};

// The nominal pipe sizes NPS ½ to 48.
inline constexpr std::array<NominalPipeSize, 33> kNpsSeries = {{
    {"½", "0.5"},  {"¾", "0.75"}, {"1", "1"},    {"1¼", "1.25"}, {"1½", "1.5"}, {"2", "2"},
    {"2½", "2.5"}, {"3", "3"},    {"3½", "3.5"}, {"4", "4"},     {"5", "5"},    {"6", "6"},
    {"8", "8"},    {"10", "10"},  {"12", "12"},  {"14", "14"},   {"16", "16"},  {"18", "18"},
    {"20", "20"},  {"22", "22"},  {"24", "24"},  {"26", "26"},   {"28", "28"},  {"30", "30"},
    {"32", "32"},  {"34", "34"},  {"36", "36"},  {"38", "38"},   {"40", "40"},  {"42", "42"},
    {"44", "44"},  {"46", "46"},  {"48", "48"},
}};

// EN 12266: the rate and medium (indexes of the calculator's lists) over the DN
// series, or over the NPS series with inch. The limit text is in the unit with that index (an
// index outside the list leaves the limit texts empty); texts use the decimal separator.
std::vector<LimitRow> en12266LimitsTable(int rateIndex, int mediumIndex, bool inch, int unitIndex,
                                         const CountVolumes &volumes, std::string_view separator);

// IEC 60534-4 class V gas, class VI gas or class V liquid over the seat diameters of the
// configuration's seat table, in ascending order; no rows for any other case. Class VI and
// class V liquid take the pressure texts. With useInch the seat text is in inches, chosen so
// that the run turns it back into the row's diameter exactly.
std::vector<LimitRow> iec60534LimitsTable(iec60534::LeakCase leakCase, std::string_view pin,
                                          std::string_view pout,
                                          const iec60534::Configuration &configuration,
                                          int unitIndex, const CountVolumes &volumes,
                                          std::string_view separator);

// The DN text that a size label of en12266LimitsTable stands for: "DN 100" gives "100", with
// inch "NPS 1¼" gives "1.25" (with the separator); nothing for any other text.
std::optional<std::string> en12266SizeOfLabel(std::string_view label, bool inch,
                                              std::string_view separator);

// The seat text that a size label of iec60534LimitsTable stands for, with the configuration's
// inch switch: a row's label ("1.9685039 in", "50 mm") gives the text the table ran for that row
// ("1.968503937007874"), another number with the unit ("2 in") that number; nothing for a text
// without " in" (inch) or " mm".
std::optional<std::string> iec60534SeatOfLabel(std::string_view label,
                                               const iec60534::Configuration &configuration,
                                               std::string_view separator);

} // namespace kalvor
