/*
 * Gives a working step its name in a language, or its raw key when no term matches.
 */
#include "workingstep.h"

namespace kalvor {

std::string_view WorkingStep::name(Language language) const
{
    const StepTerm *term = findStepTerm(key);
    return term ? term->text(language) : key;
}

} // namespace kalvor
