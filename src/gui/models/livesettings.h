#pragma once

#include <functional>

#include "core/settings/schema.h"
#include "core/verdict/measurement.h"

namespace kalvor {

// The settings as they are being edited at this moment, saved or not: the unit switches and the
// texts of the editors. The calculators take their configuration from it, so an edit counts as
// soon as it has ended, before it is saved.
struct LiveSettings
{
    bool usePsi = false;
    bool useInch = false;
    bool useCv = false;
    SettingsTexts editors;
    CountVolumes volumes; // one bubble and one drop, as the editors hold them
};

// Where a calculator asks for the live settings; the program gives it the settings model's.
using LiveSettingsSource = std::function<LiveSettings()>;

} // namespace kalvor
