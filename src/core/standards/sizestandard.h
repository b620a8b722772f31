#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/text/catalogue.h"
#include "core/text/messages.h"
#include "core/standards/nominalsize.h"
#include "core/verdict/measurement.h"

// Seat-leakage standards whose limit follows from a nominal size, a rate or seat type and the
// test medium, held as data: one table entry per standard, one calculation for all of them.
namespace kalvor::sizestd {

enum class Medium { Liquid, Gas };

// A volume rate as a standard prints it, and how it becomes m³/h: × multiply ÷ divide.
struct PrintedVolume
{
    std::string_view text;
    long double multiply;
    long double divide;
};
inline constexpr PrintedVolume kMm3PerSecond{"mm³/s", 3600, 1e9L};
inline constexpr PrintedVolume kCm3PerMinute{"cm³/min", 60, 1e6L};
inline constexpr PrintedVolume kM3PerHour{"m³/h", 1, 1};
inline constexpr PrintedVolume kMlPerHour{"ml/h", 1, 1e6L};
inline constexpr PrintedVolume kFt3PerHour{"ft³/h", 0.028316846592L, 1}; // standard cubic feet

// What one rate or seat type allows for one medium, per unit of the standard's size basis.
struct MediumRule
{
    bool noVisibleLeakage = false;
    const PrintedVolume *volumeUnit = nullptr; // none: the standard prints no volume
    double volume = 0;
    bool countPerSecond = false; // else per minute
    bool hasCount = false;       // drops for liquid, bubbles for gas
    double count = 0;
    double noLeakageUpTo = 0; // no visible leakage up to and including this size
};

inline constexpr MediumRule kNoVisibleLeakage{.noVisibleLeakage = true};

struct Choice
{
    std::string_view name; // as the command line and a valve list take it: "CC", "metal"
    std::string_view term; // its words in the catalogue: "sized.Rate|CC" reads "Rate CC"
    MediumRule liquid;
    MediumRule gas;
    // Another standard's row that this one stands for: API 6D names ISO 5208 rates.
    std::string_view referStandard;
    std::string_view referChoice;
};

struct SizeStandard
{
    std::string_view command; // "iso5208"
    std::string_view name;    // "ISO 5208"
    std::string_view edition; // its term in the catalogue: "sized.edition.iso5208"
    SizeBasis basis;
    std::string_view choiceKey; // "rate", "seat_type", or empty for a single row
    std::span<const Choice> choices;
    double dropsPerMl = 0; // the standard's own drop, for a count without a volume; 0: none
    bool anySize = false;  // any size of its basis as given (EN 12266's DN), not only nominal ones
};

// Every standard of this kind; adding one is an entry here, its texts and its tests.
std::span<const SizeStandard> sizeStandards();

// EN 12266's rates A to G as data: mm³/s per mm of DN. Its own calculator takes any DN, typed in
// millimetres or inches, so it is not among the standards above that take nominal sizes; it is
// computed as they are, by naming it in Inputs::table.
const SizeStandard &en12266Standard();

// What a choice of a standard allows for a medium: the rule, the choice it comes from and the
// standard whose size basis it takes; a choice that stands for another standard's row (API 6D
// names ISO 5208 rates) gives that row. The one lookup of every standard held as data, EN 12266
// included.
struct RuleOf
{
    const SizeStandard *standard;
    const Choice *choice;
    const MediumRule *rule;
};
RuleOf ruleOf(const SizeStandard &standard, size_t choice, Medium medium);

// A volume rule at a size: the volume as the standard prints it, and in m³/h. The one formula of
// every volume a standard held as data gives.
struct VolumeLimit
{
    long double printed;
    long double cubicMetresPerHour;
};
VolumeLimit volumeLimit(const MediumRule &rule, long double size);

// The index of a standard by its command name; -1 for none.
int findSizeStandard(std::string_view command);

// The index of a choice of a standard by name; -1 for none.
int findChoice(const SizeStandard &standard, std::string_view name);

struct Inputs
{
    int standard = 0; // index into sizeStandards()
    int choice = 0;   // index into its choices
    Medium medium = Medium::Liquid;
    SizeBasis basis = SizeBasis::Dn; // how the valve's size was given
    double size = 0;
    CountVolumes volumes; // the settings' bubble and drop, for a count without a volume
    std::string_view separator = ".";
    const SizeStandard *table = nullptr; // a standard outside sizeStandards(), taken instead
};

// One step of the working: its name, how it was worked out, and its value. The name and the unit
// are keys of the catalogue's terms (termText), kept as they are by a test record.
struct Step
{
    std::string key;     // "sized.VolumeFactor|mm³/s|DN"
    std::string formula; // numbers with the inputs' separator; empty for a given value
    std::string unitKey; // "mm³/s", "unit.bubblesPerSecond"; empty for none
    double value = 0;

    std::string name(Language language) const { return termText(key, language); }
    std::string unit(Language language) const { return termText(unitKey, language); }
};

struct Result
{
    CalcStatus status;
    double dn = 0;
    double nps = 0;
    bool noVisibleLeakage = false;
    double limit = 0; // m³/h: the standard's volume, or its count at a stated drop or bubble
    std::optional<double> countPerMinute;            // the count the standard prints, per minute
    CountedThing countedThing = CountedThing::Drops; // drops for liquid, bubbles for gas
    std::optional<double> assumedBubbleMl; // a settings volume the limit in m³/h rests on
    std::optional<double> assumedDropMl;
    double conventionDropsPerMl = 0; // the standard's own drop the limit rests on; 0: none

    // What the steps are built of: the standard asked for, the rule found once the size was read
    // (null pointers before), how the size was given, and the separator of the formulas.
    const SizeStandard *standard = nullptr;
    RuleOf found{nullptr, nullptr, nullptr};
    SizeBasis given = SizeBasis::Dn;
    std::string separator;

    // How the limit was worked out; nothing for a run that gave no limit. Built on request only,
    // so that a batch that needs the limit alone does not pay for the texts.
    std::vector<Step> steps() const;
};

// The limit for the inputs. A size that is no nominal size, a choice outside the standard's, a
// settings volume of 0 or below that the limit would need, or a limit without a finite double
// ends the run with a status.
Result compute(const Inputs &inputs);

// The standard's edition in a language: "ISO 5208:2015 (values as in 2008)".
std::string edition(const SizeStandard &standard, Language language);

// A rate or seat type in a language: "Rate CC", "Metallisch dichtend".
std::string choiceLabel(const Choice &choice, Language language);

// What the counting rests on, as keys of the catalogue's terms, one for each volume assumed:
// "sized.AtBubbleMl|0.15" reads "at 0.15 ml per bubble".
std::vector<std::string> assumptionKeys(std::optional<double> bubbleMl,
                                        std::optional<double> dropMl, double conventionDropsPerMl,
                                        std::string_view separator);

// The same in words, for the working and the verdict: "at 0.15 ml per bubble", "at 16 drops per
// ml (the standard's own)"; empty when nothing was assumed.
std::string assumptionText(std::optional<double> bubbleMl, std::optional<double> dropMl,
                           double conventionDropsPerMl, Language language,
                           std::string_view separator);

} // namespace kalvor::sizestd
