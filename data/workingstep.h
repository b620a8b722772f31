#pragma once

#include <string_view>

#include "i18n/catalogue.h"

namespace kalvor {

// One step of how a limit was worked out, as the working page and the test record show it.
struct WorkingStep
{
    std::string_view english;
    std::string_view german;
    std::string_view unit; // empty for a ratio
    double value;
    bool yesNo = false; // a question answered by value != 0 ("Choked flow")

    std::string_view name(Language language) const
    {
        return language == Language::German ? german : english;
    }
};

} // namespace kalvor
