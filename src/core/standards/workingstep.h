#pragma once

#include <string>
#include <string_view>

#include "core/text/catalogue.h"

namespace kalvor {

// The name of a working step in both languages, found by a key that does not depend on the
// language ("iec.P1"): a test record keeps the key and is read in the language of the reader.
struct StepTerm
{
    std::string_view key;
    std::string_view english;
    std::string_view german;

    std::string_view text(Language language) const
    {
        return language == Language::German ? german : english;
    }
};

// The term of a key; nullptr for a key that is none (a record of an older version).
const StepTerm *findStepTerm(std::string_view key);

// One step of how a limit was worked out, as the working page and the test record show it.
struct WorkingStep
{
    std::string_view key;  // a StepTerm's
    std::string_view unit; // empty for a ratio
    double value;
    bool yesNo = false;    // a question answered by value != 0 ("Choked flow")
    std::string formula{}; // how the value follows from the steps and inputs before it, in
                           // symbols and numbers with "." ("P1 = Pamb + P in"); empty for a
                           // value that is read, not worked out

    std::string_view name(Language language) const;
};

} // namespace kalvor
