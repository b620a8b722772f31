/*
 * Holds the seat-leakage tables of several valve test standards and works out one standard's
 * allowed leakage for a size, a choice and a medium. compute checks the selection, makes the size
 * nominal (or takes it as given for an any-size table), and follows a choice that refers to
 * another standard's row. The limit then comes from the rule: none visible, a volume per size
 * unit, or a count per size unit turned into a volume. Result keeps the resolved rule, sizes,
 * count and assumed volumes, and steps() reads them back to list the working.
 */
#include "sizestandard.h"

#include <array>
#include <cmath>

#include "core/numbers/numbertext.h"

namespace kalvor::sizestd {

namespace {

// ISO 5208: a volume and a count per second, both per mm of DN.
constexpr MediumRule iso(double volume, double count)
{
    // Both a volume and a count are set, so run takes the limit from the volume and works out the
    // count per minute only for display.
    return {.volumeUnit = &kMm3PerSecond,
            .volume = volume,
            .countPerSecond = true,
            .hasCount = true,
            .count = count};
}

constexpr MediumRule volumeOnly(const PrintedVolume &unit, double volume)
{
    // Without a count, run takes the limit from the volume alone.
    return {.volumeUnit = &unit, .volume = volume};
}

// A count per minute per inch of NPS, none up to a size.
constexpr MediumRule countOnly(double count, double noLeakageUpTo)
{
    // Without a volume unit, run must turn the count into a volume by drops per millilitre or by
    // the drop or bubble volume from the inputs. Example: countOnly(2, 2) at NPS 3 gives 6 per
    // minute, and at NPS 2 or less gives no visible leakage.
    return {.hasCount = true, .count = count, .noLeakageUpTo = noLeakageUpTo};
}

// Each row names a choice and its term key, then gives one rule per medium; the two empty fields
// at the end mean the row refers to no other standard.
constexpr Choice kIso5208[] = {
    {"A", "sized.Rate|A", kNoVisibleLeakage, kNoVisibleLeakage, {}, {}},
    {"AA", "sized.Rate|AA", iso(0.006, 0.0001), iso(0.18, 0.003), {}, {}},
    {"B", "sized.Rate|B", iso(0.01, 0.00016), iso(0.3, 0.0046), {}, {}},
    {"C", "sized.Rate|C", iso(0.03, 0.0005), iso(3, 0.0458), {}, {}},
    {"CC", "sized.Rate|CC", iso(0.08, 0.0013), iso(22.3, 0.3407), {}, {}},
    {"D", "sized.Rate|D", iso(0.1, 0.0016), iso(30, 0.4584), {}, {}},
    {"E", "sized.Rate|E", iso(0.3, 0.0048), iso(300, 4.5837), {}, {}},
    {"EE", "sized.Rate|EE", iso(0.39, 0.0062), iso(470, 7.1293), {}, {}},
    {"F", "sized.Rate|F", iso(1, 0.016), iso(3000, 45.837), {}, {}},
    {"G", "sized.Rate|G", iso(2, 0.032), iso(6000, 91.673), {}, {}},
};

constexpr Choice kApi598[] = {
    {"resilient", "sized.Resilient", kNoVisibleLeakage, kNoVisibleLeakage, {}, {}},
    {"metal", "sized.Metal", countOnly(2, 2), countOnly(4, 2), {}, {}},
    {"check",
     "sized.MetalCheck",
     volumeOnly(kCm3PerMinute, 3),
     volumeOnly(kM3PerHour, 0.042),
     {},
     {}},
};

// These rows carry no rules of their own: ruleOf swaps in the named ISO 5208 row, and steps() adds
// a step that names it.
constexpr Choice kApi6d[] = {
    {"soft", "sized.Soft", {}, {}, "iso5208", "A"},
    {"metal", "sized.Metal", {}, {}, "iso5208", "D"},
};

constexpr Choice kMssSp61[] = {
    {"", "sized.AllValves", volumeOnly(kMlPerHour, 10), volumeOnly(kFt3PerHour, 0.1), {}, {}},
};

// The rate factors of EN 12266, by rate, for liquid and for gas.
constexpr Choice kEn12266[] = {
    {"A", "sized.Rate|A", volumeOnly(kMm3PerSecond, 0), volumeOnly(kMm3PerSecond, 0), {}, {}},
    {"B", "sized.Rate|B", volumeOnly(kMm3PerSecond, 0.01), volumeOnly(kMm3PerSecond, 0.3), {}, {}},
    {"C", "sized.Rate|C", volumeOnly(kMm3PerSecond, 0.03), volumeOnly(kMm3PerSecond, 3), {}, {}},
    {"D", "sized.Rate|D", volumeOnly(kMm3PerSecond, 0.1), volumeOnly(kMm3PerSecond, 30), {}, {}},
    {"E", "sized.Rate|E", volumeOnly(kMm3PerSecond, 0.3), volumeOnly(kMm3PerSecond, 300), {}, {}},
    {"F", "sized.Rate|F", volumeOnly(kMm3PerSecond, 1), volumeOnly(kMm3PerSecond, 3000), {}, {}},
    {"G", "sized.Rate|G", volumeOnly(kMm3PerSecond, 2), volumeOnly(kMm3PerSecond, 6000), {}, {}},
};

// The standard is kept out of kStandards, so findSizeStandard and an index into kStandards never
// reach it. It is only reached through en12266Standard(), for example as Inputs::table. Its last
// field lets run take any finite size without checking it against the nominal sizes.
constexpr SizeStandard kEn12266Standard = {"en12266", "EN 12266", {}, SizeBasis::Dn,
                                           "rate",    kEn12266,   0,  true};

constexpr std::array<SizeStandard, 4> kStandards = {{
    {"iso5208", "ISO 5208", "sized.edition.iso5208", SizeBasis::Dn, "rate", kIso5208, 0},
    {"api598", "API 598", "sized.edition.api598", SizeBasis::Nps, "seat_type", kApi598, 16},
    {"api6d", "API 6D", "sized.edition.api6d", SizeBasis::Dn, "seat_type", kApi6d, 0},
    {"mss-sp61", "MSS SP-61", "sized.edition.mss-sp61", SizeBasis::Nps, "", kMssSp61, 0},
}};

std::string number(long double value, std::string_view separator)
{
    // The long double is narrowed to double before formatting, so every printed number goes
    // through formatStored's rules.
    return formatStored(static_cast<double>(value), separator);
}

// The unit of a count: "drops/s", "bubbles/min".
std::string_view countUnit(bool liquid, bool perSecond)
{
    if (liquid)
        return perSecond ? "unit.dropsPerSecond" : "unit.dropsPerMinute";
    return perSecond ? "unit.bubblesPerSecond" : "unit.bubblesPerMinute";
}

// A factor's name with its unit, the printed unit per size unit: "Volume factor [mm³/s/DN]".
std::string factorKey(std::string_view factor, std::string_view unit, SizeBasis basis)
{
    // Example: a count per minute per inch gives
    // "sized.CountFactor|unit.dropsPerMinute|sized.InchNps".
    return std::string(factor) + "|" + std::string(unit) + "|" +
           (basis == SizeBasis::Dn ? "DN" : "sized.InchNps");
}

} // namespace

std::span<const SizeStandard> sizeStandards()
{
    return kStandards;
}

const SizeStandard &en12266Standard()
{
    return kEn12266Standard;
}

// The choice index must be valid for the standard. A referral is followed once, and the referred
// standard and choice must exist in kStandards. The rule pointer is taken from the row actually
// used.
RuleOf ruleOf(const SizeStandard &standard, size_t choice, Medium medium)
{
    const SizeStandard *rules = &standard;
    const Choice *chosen = &standard.choices[choice];
    if (!chosen->referStandard.empty()) {
        // A row of another standard, taken as it stands there.
        rules = &kStandards[static_cast<size_t>(findSizeStandard(chosen->referStandard))];
        chosen = &rules->choices[static_cast<size_t>(findChoice(*rules, chosen->referChoice))];
    }
    return {rules, chosen, medium == Medium::Liquid ? &chosen->liquid : &chosen->gas};
}

// Both the printed value and the m³/h value are returned, so steps() can show the product and then
// its conversion.
VolumeLimit volumeLimit(const MediumRule &rule, long double size)
{
    // Printed unit per size unit × size; then × multiply ÷ divide, in that order: mm³/s × 3600 s/h
    // ÷ 10⁹ mm³/m³.
    const long double printed = size * rule.volume;
    return {printed, printed * rule.volumeUnit->multiply / rule.volumeUnit->divide};
}

// Only kStandards is searched: -1 for an unknown command, including the EN 12266 table.
int findSizeStandard(std::string_view command)
{
    for (size_t i = 0; i < kStandards.size(); ++i) {
        if (kStandards[i].command == command)
            return static_cast<int>(i);
    }
    return -1;
}

// -1 when no choice has that name; the MSS SP-61 choice is found by the empty name.
int findChoice(const SizeStandard &standard, std::string_view name)
{
    for (size_t i = 0; i < standard.choices.size(); ++i) {
        if (standard.choices[i].name == name)
            return static_cast<int>(i);
    }
    return -1;
}

std::string edition(const SizeStandard &standard, Language language)
{
    return termText(standard.edition, language);
}

std::string choiceLabel(const Choice &choice, Language language)
{
    return termText(choice.term, language);
}

std::vector<std::string> assumptionKeys(std::optional<double> bubbleMl,
                                        std::optional<double> dropMl, double conventionDropsPerMl,
                                        std::string_view separator)
{
    // The keys come in a fixed order (bubble, drop, drops per millilitre) and only for the values
    // given; a convention of 0 or less is left out. Each key carries its number after "|", for
    // example "sized.AtDropMl|0.05".
    std::vector<std::string> keys;
    if (bubbleMl)
        keys.push_back("sized.AtBubbleMl|" + formatStored(*bubbleMl, separator));
    if (dropMl)
        keys.push_back("sized.AtDropMl|" + formatStored(*dropMl, separator));
    if (conventionDropsPerMl > 0)
        keys.push_back("sized.AtDropsPerMl|" + formatStored(conventionDropsPerMl, separator));
    return keys;
}

std::string assumptionText(std::optional<double> bubbleMl, std::optional<double> dropMl,
                           double conventionDropsPerMl, Language language,
                           std::string_view separator)
{
    std::string text;
    // The keys are turned into words and joined with ", "; no assumptions give an empty text.
    for (const std::string &key :
         assumptionKeys(bubbleMl, dropMl, conventionDropsPerMl, separator)) {
        if (!text.empty())
            text += ", ";
        text += termText(key, language);
    }
    return text;
}

namespace {

// Fills the result; false once a status ends the run. Apart from compute, so that every run
// returns the one result object.
bool run(const Inputs &inputs, Result &result)
{
    // Records the status and returns false, so each check can end the run with return refuse(...).
    const auto refuse = [&](CalcStatus status) {
        result.status = std::move(status);
        return false;
    };
    // A table passed in replaces the standard index. Otherwise the index must fall inside
    // kStandards; a bad index and a bad choice both report RateNotSelected.
    if (!inputs.table &&
        (inputs.standard < 0 || static_cast<size_t>(inputs.standard) >= kStandards.size()))
        return refuse({MessageId::RateNotSelected});
    const SizeStandard &standard =
        inputs.table ? *inputs.table : kStandards[static_cast<size_t>(inputs.standard)];
    if (inputs.choice < 0 || static_cast<size_t>(inputs.choice) >= standard.choices.size())
        return refuse({MessageId::RateNotSelected});
    result.standard = &standard;
    result.given = inputs.basis;
    result.separator = inputs.separator;
    const bool liquid = inputs.medium == Medium::Liquid;
    result.countedThing = liquid ? CountedThing::Drops : CountedThing::Bubbles;

    // For an any-size table only finiteness is checked, and only the given basis is filled; the
    // other one stays 0.
    if (standard.anySize) {
        if (!std::isfinite(inputs.size))
            return refuse({MessageId::ResultTooLarge});
        (inputs.basis == SizeBasis::Dn ? result.dn : result.nps) = inputs.size;
    } else {
        const NominalSize size = nominalSize(inputs.basis, inputs.size);
        if (!size.status.ok())
            return refuse(size.status);
        result.dn = size.dn;
        result.nps = size.nps;
    }
    result.found = ruleOf(standard, static_cast<size_t>(inputs.choice), inputs.medium);
    const SizeStandard &rules = *result.found.standard;
    const MediumRule &rule = *result.found.rule;
    // The size is read in the basis of the standard the rule came from, which can differ from the
    // given one. Example: API 598 works in NPS, so a given DN 100 is used as NPS 4.
    const long double sizeValue = rules.basis == SizeBasis::Dn ? result.dn : result.nps;

    // Either the rule allows no visible leakage at any size, or the size is at or under its
    // threshold. In both cases the limit and count are 0 and no volume is worked out.
    if (rule.noVisibleLeakage || (rule.noLeakageUpTo > 0 && sizeValue <= rule.noLeakageUpTo)) {
        result.noVisibleLeakage = true;
        result.limit = 0;
        result.countPerMinute = 0;
        return true;
    }

    std::optional<long double> limit;
    // When a volume factor exists it alone gives the limit; a count, if present, is still worked
    // out for display.
    if (rule.volumeUnit)
        limit = volumeLimit(rule, sizeValue).cubicMetresPerHour;
    if (rule.hasCount) {
        const long double printed = sizeValue * rule.count;
        // Example: 0.0016 per second per mm at DN 100 gives 0.16 per second, which is 9.6 per
        // minute.
        const long double perMinute = rule.countPerSecond ? printed * 60 : printed;
        if (!isShowable(perMinute))
            return refuse({MessageId::ResultTooLarge});
        result.countPerMinute = static_cast<double>(perMinute);
        if (!limit) {
            // A count alone: its volume by the standard's own drop, else by the settings' drop or
            // bubble, said so.
            long double millilitres = 0;
            // Only a liquid uses the standard's drops per millilitre. Example: 6 drops/min at 16
            // drops/ml is 0.375 ml/min.
            if (liquid && rules.dropsPerMl > 0) {
                result.conventionDropsPerMl = rules.dropsPerMl;
                millilitres =
                    result.countPerMinute.value() / static_cast<long double>(rules.dropsPerMl);
            } else {
                // A gas count always needs the bubble volume from the inputs, and a liquid without
                // a drop convention needs the drop volume. The negated comparison also refuses
                // NaN. Whichever volume is used is kept so the result can say what it assumed.
                const double one = liquid ? inputs.volumes.dropMl : inputs.volumes.bubbleMl;
                if (!(one > 0) || !std::isfinite(one))
                    return refuse({MessageId::MeasuredVolume});
                (liquid ? result.assumedDropMl : result.assumedBubbleMl) = one;
                millilitres = result.countPerMinute.value() * static_cast<long double>(one);
            }
            // Millilitres per minute × 60 min/h ÷ 10⁶ ml/m³: 0.375 ml/min gives 0.0000225 m³/h.
            limit = millilitres * 60 / 1000000;
        }
    }
    // A rule with neither a volume nor a count has no limit. That case, like a limit isShowable
    // rejects, ends with ResultTooLarge.
    if (!limit || !isShowable(*limit))
        return refuse({MessageId::ResultTooLarge});
    result.limit = static_cast<double>(*limit);
    return true;
}

} // namespace

Result compute(const Inputs &inputs)
{
    // The result is returned even when run refuses; its status then says why, and only the fields
    // set before the refusal are filled.
    Result result;
    run(inputs, result);
    return result;
}

std::vector<Step> Result::steps() const
{
    std::vector<Step> steps;
    // There are no steps for a refused run, or for one that stopped before a rule was resolved.
    if (!status.ok() || !found.rule)
        return steps;
    const SizeStandard &rules = *found.standard;
    const MediumRule &rule = *found.rule;
    const bool liquid = countedThing == CountedThing::Drops;
    // The resolved standard differs from the chosen one only through a referral, which is then
    // named first.
    if (&rules != standard)
        steps.push_back(
            {"sized.RuleOf|" + std::string(rules.name) + "|" + std::string(found.choice->term),
             {},
             {},
             0});
    const bool givenDn = given == SizeBasis::Dn;
    // An any-size table shows DN alone. Otherwise both sizes are shown, and the one converted from
    // the given basis is marked with its conversion standard.
    if (standard->anySize) {
        steps.push_back({"DN", {}, "mm", dn});
    } else {
        steps.push_back({"DN", givenDn ? "" : "ISO 6708", "mm", dn});
        steps.push_back({"NPS", givenDn ? "ISO 6708" : "", "unit.inch", nps});
    }
    const long double sizeValue = rules.basis == SizeBasis::Dn ? dn : nps;
    const std::string sizeText = number(sizeValue, separator);

    if (noVisibleLeakage) {
        std::string formula;
        // A rule with no visible leakage at any size gets an empty formula; a size threshold shows
        // as, for example, "NPS 2 ≤ 2".
        if (!rule.noVisibleLeakage)
            formula = (rules.basis == SizeBasis::Dn ? "DN " : "NPS ") + sizeText + " ≤ " +
                      number(rule.noLeakageUpTo, separator);
        steps.push_back({"sized.NoVisibleLeakage", formula, "m³/h", 0});
        return steps;
    }

    if (rule.volumeUnit) {
        const PrintedVolume &unit = *rule.volumeUnit;
        const long double printed = volumeLimit(rule, sizeValue).printed;
        steps.push_back(
            {factorKey("sized.VolumeFactor", unit.text, rules.basis), {}, {}, rule.volume});
        steps.push_back({"sized.LeakLimit", number(rule.volume, separator) + " × " + sizeText,
                         std::string(unit.text), static_cast<double>(printed)});
        // Into m³/h, each factor of 1 left out; a limit printed in m³/h needs no step.
        std::string formula = number(static_cast<double>(printed), separator);
        // Factors of 1 are left out, and when both are 1 the printed value is already in m³/h, so
        // no conversion step is added.
        if (unit.multiply != 1)
            formula += " × " + number(unit.multiply, separator);
        if (unit.divide != 1)
            formula += " ÷ " + number(unit.divide, separator);
        if (unit.multiply != 1 || unit.divide != 1)
            steps.push_back({"sized.LeakLimit", formula, "m³/h", limit});
    }
    if (rule.hasCount) {
        const std::string_view printedUnit = countUnit(liquid, rule.countPerSecond);
        const long double printed = sizeValue * rule.count;
        steps.push_back(
            {factorKey("sized.CountFactor", printedUnit, rules.basis), {}, {}, rule.count});
        steps.push_back({"sized.CountLimit", number(rule.count, separator) + " × " + sizeText,
                         std::string(printedUnit), static_cast<double>(printed)});
        // A per-second count gets an extra step that turns it into the per-minute count run
        // stored.
        if (rule.countPerSecond) {
            steps.push_back({"sized.CountLimit",
                             number(static_cast<double>(printed), separator) + " × 60",
                             std::string(countUnit(liquid, false)), countPerMinute.value()});
        }
        // This repeats run's choice: conventionDropsPerMl is set only on the drops-per-millilitre
        // branch. Otherwise run stored the assumed drop or bubble volume that is read here.
        if (!rule.volumeUnit) {
            std::string formula = number(countPerMinute.value(), separator);
            if (conventionDropsPerMl > 0)
                formula += " ÷ " + number(conventionDropsPerMl, separator);
            else
                formula += " × " + number(liquid ? *assumedDropMl : *assumedBubbleMl, separator);
            steps.push_back({"sized.LeakLimit", formula + " × 60 ÷ 1000000", "m³/h", limit});
        }
    }
    return steps;
}

} // namespace kalvor::sizestd
