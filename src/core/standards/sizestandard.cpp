#include "sizestandard.h"

#include <array>
#include <cmath>

#include "core/numbers/numbertext.h"

namespace kalvor::sizestd {

namespace {

// ISO 5208: a volume and a count per second, both per mm of DN.
constexpr MediumRule iso(double volume, double count)
{
    return {.volumeUnit = &kMm3PerSecond,
            .volume = volume,
            .countPerSecond = true,
            .hasCount = true,
            .count = count};
}

constexpr MediumRule volumeOnly(const PrintedVolume &unit, double volume)
{
    return {.volumeUnit = &unit, .volume = volume};
}

// A count per minute per inch of NPS, none up to a size.
constexpr MediumRule countOnly(double count, double noLeakageUpTo)
{
    return {.hasCount = true, .count = count, .noLeakageUpTo = noLeakageUpTo};
}

constexpr Choice kIso5208[] = {
    {"A", "Rate A", "Leckrate A", kNoVisibleLeakage, kNoVisibleLeakage, {}, {}},
    {"AA", "Rate AA", "Leckrate AA", iso(0.006, 0.0001), iso(0.18, 0.003), {}, {}},
    {"B", "Rate B", "Leckrate B", iso(0.01, 0.00016), iso(0.3, 0.0046), {}, {}},
    {"C", "Rate C", "Leckrate C", iso(0.03, 0.0005), iso(3, 0.0458), {}, {}},
    {"CC", "Rate CC", "Leckrate CC", iso(0.08, 0.0013), iso(22.3, 0.3407), {}, {}},
    {"D", "Rate D", "Leckrate D", iso(0.1, 0.0016), iso(30, 0.4584), {}, {}},
    {"E", "Rate E", "Leckrate E", iso(0.3, 0.0048), iso(300, 4.5837), {}, {}},
    {"EE", "Rate EE", "Leckrate EE", iso(0.39, 0.0062), iso(470, 7.1293), {}, {}},
    {"F", "Rate F", "Leckrate F", iso(1, 0.016), iso(3000, 45.837), {}, {}},
    {"G", "Rate G", "Leckrate G", iso(2, 0.032), iso(6000, 91.673), {}, {}},
};

constexpr Choice kApi598[] = {
    {"resilient",
     "Resilient-seated",
     "Weichdichtend",
     kNoVisibleLeakage,
     kNoVisibleLeakage,
     {},
     {}},
    {"metal", "Metal-seated", "Metallisch dichtend", countOnly(2, 2), countOnly(4, 2), {}, {}},
    {"check",
     "Metal-seated check valve",
     "Metallisch dichtende Rückschlagarmatur",
     volumeOnly(kCm3PerMinute, 3),
     volumeOnly(kM3PerHour, 0.042),
     {},
     {}},
};

constexpr Choice kApi6d[] = {
    {"soft", "Soft-seated", "Weichdichtend", {}, {}, "iso5208", "A"},
    {"metal", "Metal-seated", "Metallisch dichtend", {}, {}, "iso5208", "D"},
};

constexpr Choice kMssSp61[] = {
    {"",
     "All valves",
     "Alle Armaturen",
     volumeOnly(kMlPerHour, 10),
     volumeOnly(kFt3PerHour, 0.1),
     {},
     {}},
};

// The rate factors of EN 12266, by rate, for liquid and for gas.
constexpr Choice kEn12266[] = {
    {"A",
     "Rate A",
     "Leckrate A",
     volumeOnly(kMm3PerSecond, 0),
     volumeOnly(kMm3PerSecond, 0),
     {},
     {}},
    {"B",
     "Rate B",
     "Leckrate B",
     volumeOnly(kMm3PerSecond, 0.01),
     volumeOnly(kMm3PerSecond, 0.3),
     {},
     {}},
    {"C",
     "Rate C",
     "Leckrate C",
     volumeOnly(kMm3PerSecond, 0.03),
     volumeOnly(kMm3PerSecond, 3),
     {},
     {}},
    {"D",
     "Rate D",
     "Leckrate D",
     volumeOnly(kMm3PerSecond, 0.1),
     volumeOnly(kMm3PerSecond, 30),
     {},
     {}},
    {"E",
     "Rate E",
     "Leckrate E",
     volumeOnly(kMm3PerSecond, 0.3),
     volumeOnly(kMm3PerSecond, 300),
     {},
     {}},
    {"F",
     "Rate F",
     "Leckrate F",
     volumeOnly(kMm3PerSecond, 1),
     volumeOnly(kMm3PerSecond, 3000),
     {},
     {}},
    {"G",
     "Rate G",
     "Leckrate G",
     volumeOnly(kMm3PerSecond, 2),
     volumeOnly(kMm3PerSecond, 6000),
     {},
     {}},
};

constexpr SizeStandard kEn12266Standard = {"en12266", "EN 12266", {}, {},  SizeBasis::Dn,
                                           "rate",    kEn12266,   0,  true};

constexpr std::array<SizeStandard, 4> kStandards = {{
    {"iso5208", "ISO 5208", "ISO 5208:2015 (values as in 2008)", "ISO 5208:2015 (Werte wie 2008)",
     SizeBasis::Dn, "rate", kIso5208, 0},
    {"api598", "API 598", "API 598, 9th edition (2009) and later",
     "API 598, 9. Ausgabe (2009) und später", SizeBasis::Nps, "seat_type", kApi598, 16},
    {"api6d", "API 6D", "API 6D, 25th edition (2021)", "API 6D, 25. Ausgabe (2021)", SizeBasis::Dn,
     "seat_type", kApi6d, 0},
    {"mss-sp61", "MSS SP-61", "MSS SP-61 (2019)", "MSS SP-61 (2019)", SizeBasis::Nps, "", kMssSp61,
     0},
}};

std::string number(long double value, std::string_view separator)
{
    return formatStored(static_cast<double>(value), separator);
}

// The unit texts of a count: "drops/s", "Blasen/min".
struct CountUnit
{
    std::string_view english;
    std::string_view german;
};
CountUnit countUnit(bool liquid, bool perSecond)
{
    if (liquid)
        return perSecond ? CountUnit{"drops/s", "Tropfen/s"}
                         : CountUnit{"drops/min", "Tropfen/min"};
    return perSecond ? CountUnit{"bubbles/s", "Blasen/s"} : CountUnit{"bubbles/min", "Blasen/min"};
}

// A factor's unit, the printed unit per size unit: "mm³/s per DN".
struct FactorUnit
{
    std::string english;
    std::string german;
};
FactorUnit perSize(std::string_view english, std::string_view german, SizeBasis basis)
{
    const bool dn = basis == SizeBasis::Dn;
    return {std::string(english) + (dn ? "/DN" : "/inch NPS"),
            std::string(german) + (dn ? "/DN" : "/Zoll NPS")};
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

VolumeLimit volumeLimit(const MediumRule &rule, long double size)
{
    // Printed unit per size unit × size; then × multiply ÷ divide, in that order: mm³/s × 3600 s/h
    // ÷ 10⁹ mm³/m³.
    const long double printed = size * rule.volume;
    return {printed, printed * rule.volumeUnit->multiply / rule.volumeUnit->divide};
}

int findSizeStandard(std::string_view command)
{
    for (size_t i = 0; i < kStandards.size(); ++i) {
        if (kStandards[i].command == command)
            return static_cast<int>(i);
    }
    return -1;
}

int findChoice(const SizeStandard &standard, std::string_view name)
{
    for (size_t i = 0; i < standard.choices.size(); ++i) {
        if (standard.choices[i].name == name)
            return static_cast<int>(i);
    }
    return -1;
}

std::string_view edition(const SizeStandard &standard, Language language)
{
    return language == Language::German ? standard.editionGerman : standard.editionEnglish;
}

std::string assumptionText(std::optional<double> bubbleMl, std::optional<double> dropMl,
                           double conventionDropsPerMl, Language language,
                           std::string_view separator)
{
    const bool german = language == Language::German;
    std::string text;
    const auto add = [&](std::string part) {
        if (!text.empty())
            text += ", ";
        text += part;
    };
    if (bubbleMl)
        add((german ? "bei " : "at ") + formatStored(*bubbleMl, separator) +
            (german ? " ml je Blase" : " ml per bubble"));
    if (dropMl)
        add((german ? "bei " : "at ") + formatStored(*dropMl, separator) +
            (german ? " ml je Tropfen" : " ml per drop"));
    if (conventionDropsPerMl > 0)
        add((german ? "bei " : "at ") + formatStored(conventionDropsPerMl, separator) +
            (german ? " Tropfen je ml (nach der Norm)" : " drops per ml (the standard's own)"));
    return text;
}

namespace {

// Fills the result; false once a status ends the run. Apart from compute, so that every run
// returns the one result object.
bool run(const Inputs &inputs, Result &result)
{
    const auto refuse = [&](CalcStatus status) {
        result.status = std::move(status);
        return false;
    };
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
    const long double sizeValue = rules.basis == SizeBasis::Dn ? result.dn : result.nps;

    if (rule.noVisibleLeakage || (rule.noLeakageUpTo > 0 && sizeValue <= rule.noLeakageUpTo)) {
        result.noVisibleLeakage = true;
        result.limit = 0;
        result.countPerMinute = 0;
        return true;
    }

    std::optional<long double> limit;
    if (rule.volumeUnit)
        limit = volumeLimit(rule, sizeValue).cubicMetresPerHour;
    if (rule.hasCount) {
        const long double printed = sizeValue * rule.count;
        const long double perMinute = rule.countPerSecond ? printed * 60 : printed;
        if (!isShowable(perMinute))
            return refuse({MessageId::ResultTooLarge});
        result.countPerMinute = static_cast<double>(perMinute);
        if (!limit) {
            // A count alone: its volume by the standard's own drop, else by the settings' drop or
            // bubble, said so.
            long double millilitres = 0;
            if (liquid && rules.dropsPerMl > 0) {
                result.conventionDropsPerMl = rules.dropsPerMl;
                millilitres =
                    result.countPerMinute.value() / static_cast<long double>(rules.dropsPerMl);
            } else {
                const double one = liquid ? inputs.volumes.dropMl : inputs.volumes.bubbleMl;
                if (!(one > 0) || !std::isfinite(one))
                    return refuse({MessageId::MeasuredVolume});
                (liquid ? result.assumedDropMl : result.assumedBubbleMl) = one;
                millilitres = result.countPerMinute.value() * static_cast<long double>(one);
            }
            limit = millilitres * 60 / 1000000;
        }
    }
    if (!limit || !isShowable(*limit))
        return refuse({MessageId::ResultTooLarge});
    result.limit = static_cast<double>(*limit);
    return true;
}

} // namespace

Result compute(const Inputs &inputs)
{
    Result result;
    run(inputs, result);
    return result;
}

std::vector<Step> Result::steps() const
{
    std::vector<Step> steps;
    if (!status.ok() || !found.rule)
        return steps;
    const SizeStandard &rules = *found.standard;
    const MediumRule &rule = *found.rule;
    const bool liquid = countedThing == CountedThing::Drops;
    if (&rules != standard) {
        steps.push_back({std::string(rules.name) + " " + std::string(found.choice->english),
                         std::string(rules.name) + " " + std::string(found.choice->german),
                         {},
                         {},
                         {},
                         0});
    }
    const bool givenDn = given == SizeBasis::Dn;
    if (standard->anySize) {
        steps.push_back({"DN", "DN", {}, "mm", "mm", dn});
    } else {
        steps.push_back({"DN", "DN", givenDn ? "" : "ISO 6708", "mm", "mm", dn});
        steps.push_back({"NPS", "NPS", givenDn ? "ISO 6708" : "", "inch", "Zoll", nps});
    }
    const long double sizeValue = rules.basis == SizeBasis::Dn ? dn : nps;
    const std::string sizeText = number(sizeValue, separator);

    if (noVisibleLeakage) {
        std::string formula;
        if (!rule.noVisibleLeakage)
            formula = (rules.basis == SizeBasis::Dn ? "DN " : "NPS ") + sizeText + " ≤ " +
                      number(rule.noLeakageUpTo, separator);
        steps.push_back(
            {"No visible leakage", "Keine sichtbare Leckage", formula, "m³/h", "m³/h", 0});
        return steps;
    }

    if (rule.volumeUnit) {
        const PrintedVolume &unit = *rule.volumeUnit;
        const FactorUnit factorUnit = perSize(unit.text, unit.text, rules.basis);
        const long double printed = volumeLimit(rule, sizeValue).printed;
        steps.push_back({"Volume factor [" + factorUnit.english + "]",
                         "Volumenfaktor [" + factorUnit.german + "]",
                         {},
                         {},
                         {},
                         rule.volume});
        steps.push_back({"Leak limit", "Max. Leckage",
                         number(rule.volume, separator) + " × " + sizeText, unit.text, unit.text,
                         static_cast<double>(printed)});
        steps.push_back({"Leak limit", "Max. Leckage",
                         number(static_cast<double>(printed), separator) + " × " +
                             number(unit.multiply, separator) + " ÷ " +
                             number(unit.divide, separator),
                         "m³/h", "m³/h", limit});
    }
    if (rule.hasCount) {
        const CountUnit printedUnit = countUnit(liquid, rule.countPerSecond);
        const CountUnit minuteUnit = countUnit(liquid, false);
        const FactorUnit factorUnit = perSize(printedUnit.english, printedUnit.german, rules.basis);
        const long double printed = sizeValue * rule.count;
        steps.push_back({"Count factor [" + factorUnit.english + "]",
                         "Zählfaktor [" + factorUnit.german + "]",
                         {},
                         {},
                         {},
                         rule.count});
        steps.push_back({"Count limit", "Max. Anzahl",
                         number(rule.count, separator) + " × " + sizeText, printedUnit.english,
                         printedUnit.german, static_cast<double>(printed)});
        if (rule.countPerSecond) {
            steps.push_back({"Count limit", "Max. Anzahl",
                             number(static_cast<double>(printed), separator) + " × 60",
                             minuteUnit.english, minuteUnit.german, countPerMinute.value()});
        }
        if (!rule.volumeUnit) {
            std::string formula = number(countPerMinute.value(), separator);
            if (conventionDropsPerMl > 0)
                formula += " ÷ " + number(conventionDropsPerMl, separator);
            else
                formula += " × " + number(liquid ? *assumedDropMl : *assumedBubbleMl, separator);
            steps.push_back(
                {"Leak limit", "Max. Leckage", formula + " × 60 ÷ 1000000", "m³/h", "m³/h", limit});
        }
    }
    return steps;
}

} // namespace kalvor::sizestd
