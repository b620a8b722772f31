#include "catalogue.h"

namespace kalvor {

namespace {

constexpr CatalogueEntry kEntries[] = {
    // The measured leak and the verdict, below each calculator's result.
    {Screen::Standard12266, "ListMeasured", -1, "Measured Leak", "Gemessene Leckage"},
    {Screen::Standard60534_4, "ListClass1Measured", -1, "Measured Leak", "Gemessene Leckage"},
};

} // namespace

const std::span<const CatalogueEntry> kAddedTexts{kEntries};

} // namespace kalvor
