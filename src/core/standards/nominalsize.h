#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/text/messages.h"

// Nominal sizes: DN (a number in millimetres) and NPS (a number of inches) and how one stands for
// the other.
namespace kalvor::sizestd {

enum class SizeBasis { Dn, Nps };

struct SizePair
{
    double nps;
    std::string_view npsLabel; // "1¼"
    double dn;
};

// The listed pairs, ascending. From NPS 4 on, a whole NPS not listed is DN 25 × NPS.
inline constexpr std::array<SizePair, 30> kSizePairs = {{
    {0.125, "⅛", 6}, {0.25, "¼", 8},   {0.375, "⅜", 10}, {0.5, "½", 15},   {0.75, "¾", 20},
    {1, "1", 25},    {1.25, "1¼", 32}, {1.5, "1½", 40},  {2, "2", 50},     {2.5, "2½", 65},
    {3, "3", 80},    {3.5, "3½", 90},  {4, "4", 100},    {4.5, "4½", 115}, {5, "5", 125},
    {6, "6", 150},   {8, "8", 200},    {10, "10", 250},  {12, "12", 300},  {14, "14", 350},
    {16, "16", 400}, {18, "18", 450},  {20, "20", 500},  {24, "24", 600},  {28, "28", 700},
    {32, "32", 800}, {36, "36", 900},  {40, "40", 1000}, {42, "42", 1050}, {48, "48", 1200},
}};

inline constexpr double kDnPerNps = 25; // for the whole NPS from 4 on that are not listed
inline constexpr double kFirstRuleNps = 4;

// The whole NPS of that rule that a size list offers besides the listed pairs.
inline constexpr std::array<SizePair, 7> kListedRuleSizes = {{
    {22, "22", 22 * kDnPerNps},
    {26, "26", 26 * kDnPerNps},
    {30, "30", 30 * kDnPerNps},
    {34, "34", 34 * kDnPerNps},
    {38, "38", 38 * kDnPerNps},
    {44, "44", 44 * kDnPerNps},
    {46, "46", 46 * kDnPerNps},
}};

// The sizes a standard's size list offers in either basis, ascending: the listed pairs and
// kListedRuleSizes, NPS ⅛ / DN 6 to NPS 48 / DN 1200.
std::vector<SizePair> sizeSeries();

// A size in both bases, or the status that says why it is no nominal size: SizeNotNominal with
// the size as its subject ("DN 110") and the nearest sizes as its detail ("DN 100 or DN 115");
// ResultTooLarge for a whole NPS whose DN has no double.
struct NominalSize
{
    CalcStatus status;
    double dn = 0;
    double nps = 0;
};

NominalSize nominalSize(SizeBasis basis, double value);

// "DN 100", "NPS 1¼", "NPS 22"; any other number as its shortest text in plain digits
// ("NPS 2.25", "DN 100000000").
std::string sizeLabel(SizeBasis basis, double value);

// The NPS a label names: "1¼", "NPS 1¼"; nothing for any other text.
std::optional<double> npsOfLabel(std::string_view text);

} // namespace kalvor::sizestd
