#pragma once

#include <string>
#include <string_view>

#include "core/text/catalogue.h"

namespace kalvor {

// One step of how a limit was worked out, as the working page and the test record show it.
struct WorkingStep
{
    std::string_view key;  // a StepTerm's, in the catalogue
    std::string_view unit; // empty for a ratio
    double value;
    bool yesNo = false;    // a question answered by value != 0 ("Choked flow")
    std::string formula{}; // how the value follows from the steps and inputs before it, in
                           // symbols and numbers with "." ("P1 = Pamb + P in"); empty for a
                           // value that is read, not worked out

    std::string_view name(Language language) const;
};

} // namespace kalvor
