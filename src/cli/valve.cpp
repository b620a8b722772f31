/*
 * Reads one valve's texts, given as command-line options or as a batch list's columns, into a
 * Valve, turns any problem into an option or column message, and computes the valve's limit and,
 * when a measurement is given, its verdict. readValve checks the texts in three steps: the
 * standard's own keys, then the unit and switches, then the measurement. It stops at the first
 * ValveProblem, which optionProblem or columnProblem words. makeRunSettings builds the RunSettings
 * from --set assignments and volumes, and computeValve then reads each valve's numbers and runs EN
 * 12266, IEC 60534-4 or a size standard held as data. computeValve rewrites settings.iec on every
 * IEC run and resets the ValveResult it fills, so both can be reused across valves.
 */
#include "valve.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "core/numbers/numbertext.h"
#include "core/settings/schema.h"
#include "core/units/leakrate.h"
#include "core/verdict/limitsseries.h"

namespace kalvor::cli {

namespace {

// Each index is an IEC 60534-4 leak case, and kCaseNumbers holds the same index as text, so
// "gas-iii" and "2" both name case 2.
constexpr std::array<std::string_view, iec60534::kLeakCaseCount> kCaseNames = {
    "gas-flow-q",    "gas-ii",    "gas-iii",    "gas-iv",    "gas-iv-s1",    "gas-v",    "gas-vi",
    "liquid-flow-q", "liquid-ii", "liquid-iii", "liquid-iv", "liquid-iv-s1", "liquid-v",
};
constexpr std::array<std::string_view, iec60534::kLeakCaseCount> kCaseNumbers = {
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12",
};

// A rate letter's position here is the index kept in valve.rate: "A" is 0 and "D" is 3.
constexpr std::string_view kRates = "ABCDEFG";

// Only these four spellings count for each value, so "yes" or " true" with a blank gives nothing.
// It is used for Boolean --set columns.
std::optional<bool> parseBoolean(std::string_view text)
{
    if (text == "1" || text == "true" || text == "True" || text == "TRUE")
        return true;
    if (text == "0" || text == "false" || text == "False" || text == "FALSE")
        return false;
    return std::nullopt;
}

// Option names are the key names with '_' turned into '-', so measured_unit becomes
// --measured-unit.
std::string optionName(Key key)
{
    if (key == Key::SeatType)
        return "--seat"; // the commands' word; the list's column is seat_type
    std::string name = "--" + std::string(kKeyNames[static_cast<size_t>(key)]);
    for (char &c : name) {
        if (c == '_')
            c = '-';
    }
    return name;
}

// An absent text compares unequal to "1" and reads as off. Unlike parseBoolean, a given text must
// be exactly "1" or "0", so "true" is refused.
Checked<bool, ValveProblem> readSwitch(const ValveTexts &texts, Key key)
{
    const std::optional<std::string_view> text = texts[key];
    if (text && *text != "1" && *text != "0")
        return ValveProblem{ValveProblem::Kind::NotOneOf, key};
    return text == "1";
}

// An absent text takes the fallback. A given text that findUnit does not know gives a negative
// index and is refused.
Checked<int, ValveProblem> readUnit(const ValveTexts &texts, Key key, int fallback)
{
    const std::optional<std::string_view> text = texts[key];
    const int unit = text ? findUnit(*text) : fallback;
    if (unit < 0)
        return ValveProblem{ValveProblem::Kind::NotOneOf, key};
    return unit;
}

// The steps of readValve each read into the valve and give the problem that stops them, if any.

// How the valve's leak was measured, once its unit is known.
std::optional<ValveProblem> readMeasurement(const ValveTexts &texts, Valve &valve)
{
    using Kind = ValveProblem::Kind;
    // Any count text, even an empty one, selects a counted measurement.
    const bool count = texts[Key::Count].has_value();
    if (texts[Key::Measured]) {
        // A measured value shuts out every part of a count.
        if (count || texts[Key::Seconds] || texts[Key::Counted])
            return ValveProblem{Kind::MeasuredAndCount, Key::Measured};
        valve.measurement = MeasurementKind::Value;
        // Without --measured-unit the value is in the limit's unit. This needs valve.unit to be
        // read already, which is why readValve runs readUnitAndSwitches first.
        const Checked<int, ValveProblem> measuredUnit =
            readUnit(texts, Key::MeasuredUnit, valve.unit);
        if (!measuredUnit.ok())
            return measuredUnit.problem();
        valve.measuredUnit = *measuredUnit;
        return std::nullopt;
    }
    if (texts[Key::MeasuredUnit])
        return ValveProblem{Kind::MeasuredUnitAlone, Key::MeasuredUnit};
    // Without a count, a stray seconds or counted text is an error. Seconds is named when both are
    // given.
    if (!count) {
        if (texts[Key::Seconds] || texts[Key::Counted])
            return ValveProblem{Kind::CountPartAlone,
                                texts[Key::Seconds] ? Key::Seconds : Key::Counted};
        // Neither form was given, so valve.measurement is left as it was.
        return std::nullopt;
    }
    if (!texts[Key::Seconds])
        return ValveProblem{Kind::NoSeconds, Key::Seconds};
    const std::optional<std::string_view> counted = texts[Key::Counted];
    // An absent counted text also fails here as NotOneOf. That reads as "--count needs one of ..."
    // for options and as "is empty" for columns.
    if (counted == "bubbles")
        valve.counted = CountedThing::Bubbles;
    else if (counted == "drops")
        valve.counted = CountedThing::Drops;
    else if (counted == "ml")
        valve.counted = CountedThing::Millilitres;
    else
        return ValveProblem{Kind::NotOneOf, Key::Counted};
    // Only the form is fixed here. The count and seconds numbers are read later by computeValve.
    valve.measurement = MeasurementKind::Count;
    return std::nullopt;
}

// The rates or seat types of a standard held as data: "one of A, AA, B".
std::string choiceWords(int sizeStandard)
{
    // sizeStandard must index sizeStandards(), so callers pass it only when it is 0 or more. A
    // standard with no choices gives just "one of ".
    const sizestd::SizeStandard &standard =
        sizestd::sizeStandards()[static_cast<size_t>(sizeStandard)];
    std::string words = "one of ";
    for (size_t i = 0; i < standard.choices.size(); ++i)
        words += (i > 0 ? ", " : "") + std::string(standard.choices[i].name);
    return words;
}

// The words a key takes, for a problem's text.
std::string wordsOf(Key key, int sizeStandard)
{
    switch (key) {
    case Key::Rate:
    case Key::SeatType:
        // Own standards carry sizeStandard -1 and get the fixed EN 12266 letters.
        if (sizeStandard >= 0)
            return choiceWords(sizeStandard);
        return "one of A, B, C, D, E, F, G";
    case Key::Medium:
        return "liquid or gas";
    case Key::Case:
        return "0 to 12 or one of the case names";
    case Key::Inch:
    case Key::Psi:
    case Key::Cv:
        return "0 or 1";
    case Key::Unit:
    case Key::MeasuredUnit:
        return "a unit that 'leakcalc units' lists";
    case Key::Counted:
        return "bubbles, drops or ml";
    default:
        return "a number";
    }
}

} // namespace

std::string optionProblem(const ValveProblem &problem, Standard standard, const ValveTexts &texts)
{
    using Kind = ValveProblem::Kind;
    const Key key = problem.key;
    // For EN 12266 and IEC 60534-4 the size index is -1 and standardName does not use it. For a
    // sized standard readValve has copied the valve's index into the problem.
    const std::string_view name = standardName(standard, problem.sizeStandard);
    // Kinds with a fixed message return here. NotOneOf falls through to a message chosen by the
    // key.
    switch (problem.kind) {
    case Kind::OtherStandard:
        return std::string(name) + " takes no " + optionName(key);
    case Kind::NoSize:
        return std::string(name) + " needs --dn or --nps";
    case Kind::TwoSizes:
        return "--dn goes without --nps";
    case Kind::MeasuredAndCount:
        return "--measured goes without --count, --seconds, --bubbles, --drops and --ml";
    case Kind::MeasuredUnitAlone:
        return "--measured-unit goes with --measured";
    case Kind::CountPartAlone:
        return "--seconds, --bubbles, --drops and --ml go with --count";
    case Kind::NoSeconds:
        return "--count needs --seconds";
    case Kind::NotOneOf:
        break;
    }
    switch (key) {
    case Key::Inch:
    case Key::Psi:
    case Key::Cv:
        // An absent text is quoted as empty, giving "takes 0 or 1, not ''".
        return optionName(key) + " takes 0 or 1, not '" + printable(texts[key].value_or("")) + "'";
    case Key::Unit:
    case Key::MeasuredUnit:
        return "unknown unit '" + printable(texts[key].value_or("")) + "' (see 'leakcalc units')";
    case Key::Counted:
        // The counted text comes from the choice among the three options, so the message names the
        // options rather than quoting a text.
        return "--count needs one of --bubbles, --drops, --ml";
    default:
        return optionName(key) + " must be " + wordsOf(key, problem.sizeStandard);
    }
}

namespace {

// A number as the calculation takes it: as given when it is a plain number, cleaned as the
// window's editor cleans it with asTyped; a text that is neither is refused. Nothing given is an
// empty editor.
TypedNumber typedNumber(std::optional<std::string_view> given, bool asTyped)
{
    // An absent text becomes an empty editor text, which typedNumber gives back unrefused.
    return readNumber(given.value_or(""), kSeparator,
                      asTyped ? NumberRule::Cleaned : NumberRule::Plain);
}

// A measurement number: like typedNumber, but empty is no number either.
Checked<double, CalcStatus> measurementNumber(std::optional<std::string_view> given, bool asTyped)
{
    const TypedNumber number = typedNumber(given, asTyped);
    // This catches a refused text and an empty one alike, and reports the text as given.
    if (!number.value)
        return CalcStatus{MessageId::InvalidNumber, number.text};
    return *number.value;
}

} // namespace

// The plain ASCII spellings are mapped to the superscript names the leak units carry. Any other
// name goes through as given, and an unknown one gives a negative index.
int findUnit(std::string_view name)
{
    if (name == "m3/h")
        return findLeakUnit("m³/h");
    if (name == "mm3/sec")
        return findLeakUnit("mm³/sec");
    return findLeakUnit(name);
}

std::optional<int> findLeakCase(std::string_view text)
{
    // Each position is tried by name and then by number, so both forms give the same index.
    for (size_t i = 0; i < kCaseNames.size(); ++i) {
        if (text == kCaseNames[i] || text == kCaseNumbers[i])
            return static_cast<int>(i);
    }
    return std::nullopt;
}

std::string_view leakCaseName(int leakCase)
{
    // leakCase must be an index into kCaseNames, such as findLeakCase returns.
    return kCaseNames[static_cast<size_t>(leakCase)];
}

// Scripts write what they mean; "3,5" read as 35 would be a limit ten times off.
std::string_view standardName(Standard standard, int sizeStandard)
{
    // A sized standard is named by its data's command word. Here sizeStandard must be a valid
    // index.
    if (standard == Standard::Sized)
        return sizestd::sizeStandards()[static_cast<size_t>(sizeStandard)].command;
    return standard == Standard::En12266 ? "en12266" : "iec60534";
}

std::optional<std::pair<Standard, int>> findStandard(std::string_view name)
{
    // The own standards carry index -1, the same value readValve stores in valve.sizeStandard for
    // them.
    if (name == "en12266")
        return std::pair{Standard::En12266, -1};
    if (name == "iec60534")
        return std::pair{Standard::Iec60534, -1};
    if (const int index = sizestd::findSizeStandard(name); index >= 0)
        return std::pair{Standard::Sized, index};
    return std::nullopt;
}

namespace {

// A standard held as data: its rate or seat type, the medium and one size.
std::optional<ValveProblem> readSizedValve(const ValveTexts &texts, Valve &valve)
{
    using Kind = ValveProblem::Kind;
    const sizestd::SizeStandard &standard =
        sizestd::sizeStandards()[static_cast<size_t>(valve.sizeStandard)];
    // The data's choice key is a string. Any string other than "rate" or "seat_type" maps to
    // Key::Unit, which stands for "no choice": Unit is an own key anyway, and the choice step
    // below is skipped.
    const Key choiceKey = standard.choiceKey == "rate"        ? Key::Rate
                          : standard.choiceKey == "seat_type" ? Key::SeatType
                                                              : Key::Unit;
    // A valve list may hold columns of other standards; they must be empty.
    for (int i = 0; i < kKeyCount; ++i) {
        const auto key = static_cast<Key>(i);
        static constexpr Key kOwn[] = {Key::Dn,      Key::Nps,      Key::Medium,
                                       Key::Unit,    Key::Measured, Key::Count,
                                       Key::Seconds, Key::Counted,  Key::MeasuredUnit};
        const bool own =
            key == choiceKey || std::find(std::begin(kOwn), std::end(kOwn), key) != std::end(kOwn);
        // Psi, Cv and Inch given as "0" ask for nothing and pass. Any other text in them is
        // refused.
        const bool switchedOff =
            (key == Key::Psi || key == Key::Cv || key == Key::Inch) && texts[key] == "0";
        if (!own && texts[key] && !switchedOff)
            return ValveProblem{Kind::OtherStandard, key};
    }
    if (choiceKey != Key::Unit) {
        // The lookup runs even on an absent text, which reads as "". The test below refuses
        // absence and unknown names alike.
        valve.choice = sizestd::findChoice(standard, texts[choiceKey].value_or(""));
        if (!texts[choiceKey] || valve.choice < 0)
            return ValveProblem{Kind::NotOneOf, choiceKey};
    }
    const std::optional<std::string_view> medium = texts[Key::Medium];
    // The medium is required. An absent one is not equal to either word and fails as NotOneOf.
    if (medium != "liquid" && medium != "gas")
        return ValveProblem{Kind::NotOneOf, Key::Medium};
    valve.sizedMedium = medium == "liquid" ? sizestd::Medium::Liquid : sizestd::Medium::Gas;
    if (!texts[Key::Dn] && !texts[Key::Nps])
        return ValveProblem{Kind::NoSize, Key::Dn};
    // Exactly one of DN and NPS must be given. Neither text is parsed here; computeValve reads the
    // size.
    if (texts[Key::Dn] && texts[Key::Nps])
        return ValveProblem{Kind::TwoSizes, Key::Nps};
    return std::nullopt;
}

// EN 12266 or IEC 60534-4: the rate and medium or the leak case, and that no key of the other
// standard is given.
std::optional<ValveProblem> readOwnValve(const ValveTexts &texts, Valve &valve)
{
    using Kind = ValveProblem::Kind;
    // A batch row may hold the other standard's columns; they must be empty.
    static constexpr Key kEn12266Only[] = {Key::Rate, Key::Dn, Key::Medium, Key::Nps,
                                           Key::SeatType};
    // Nps and SeatType appear in both lists, so neither own standard takes them. Inch appears in
    // neither, so both take it.
    static constexpr Key kIec60534Only[] = {Key::Case, Key::Pin, Key::Pout,    Key::Kv,
                                            Key::Seat, Key::Xt,  Key::Fl,      Key::Psi,
                                            Key::Cv,   Key::Nps, Key::SeatType};
    // An EN 12266 valve is checked against the IEC-only keys, and an IEC valve against the EN-only
    // keys.
    const bool en = valve.standard == Standard::En12266;
    for (const Key key :
         en ? std::span<const Key>(kIec60534Only) : std::span<const Key>(kEn12266Only)) {
        if (!texts[key])
            continue; // the usual case: the other standard's column is empty
        // Only Psi and Cv can be switched off with "0". A Dn text on an IEC valve is refused
        // whatever it holds.
        const bool switchedOff = (key == Key::Psi || key == Key::Cv) && *texts[key] == "0";
        if (!switchedOff)
            return ValveProblem{Kind::OtherStandard, key};
    }

    if (!en) {
        // The leak case is required. An absent text reads as "", matches no case and fails as
        // NotOneOf.
        const std::optional<int> leakCase = findLeakCase(texts[Key::Case].value_or(""));
        if (!leakCase)
            return ValveProblem{Kind::NotOneOf, Key::Case};
        valve.leakCase = *leakCase;
        return std::nullopt;
    }
    const std::optional<std::string_view> rate = texts[Key::Rate];
    // The rate must be exactly one capital letter from A to G, so "a", "AA" and "" are all
    // refused.
    if (!rate || rate->size() != 1 || kRates.find((*rate)[0]) == std::string_view::npos)
        return ValveProblem{Kind::NotOneOf, Key::Rate};
    valve.rate = static_cast<int>(kRates.find((*rate)[0]));
    // The medium is optional for EN 12266. When it is absent, valve.medium keeps the value it had.
    if (const std::optional<std::string_view> medium = texts[Key::Medium]) {
        if (*medium == "liquid")
            valve.medium = en12266::kLiquidMedium;
        else if (*medium == "gas")
            valve.medium = en12266::kGasMedium;
        else
            return ValveProblem{Kind::NotOneOf, Key::Medium};
    }
    return std::nullopt;
}

// The limit's unit, and the switches of EN 12266 and IEC 60534-4 (a standard held as data takes
// none).
std::optional<ValveProblem> readUnitAndSwitches(const ValveTexts &texts, Valve &valve)
{
    // Without a unit text the limit takes the unit at index 0.
    const Checked<int, ValveProblem> unit = readUnit(texts, Key::Unit, 0);
    if (!unit.ok())
        return unit.problem();
    valve.unit = *unit;
    // Sized valves keep the switches' initial values. readSizedValve has already let a "0" in them
    // pass.
    if (valve.standard == Standard::Sized)
        return std::nullopt;
    // Each switch is read through the same pointer table, and the first bad one stops the rest.
    const std::pair<Key, bool *> switches[] = {
        {Key::Inch, &valve.inch}, {Key::Psi, &valve.psi}, {Key::Cv, &valve.cv}};
    for (const auto &[key, on] : switches) {
        const Checked<bool, ValveProblem> value = readSwitch(texts, key);
        if (!value.ok())
            return value.problem();
        *on = *value;
    }
    return std::nullopt;
}

} // namespace

Checked<Valve, ValveProblem> readValve(Standard standard, const ValveTexts &texts, int sizeStandard)
{
    Valve valve;
    valve.standard = standard;
    // Own standards store -1 so that standardName and wordsOf take their fixed branches.
    valve.sizeStandard = standard == Standard::Sized ? sizeStandard : -1;
    std::optional<ValveProblem> problem =
        standard == Standard::Sized ? readSizedValve(texts, valve) : readOwnValve(texts, valve);
    // Each step runs only while no problem has been found. The order matters because
    // readMeasurement falls back on the unit read by readUnitAndSwitches.
    if (!problem)
        problem = readUnitAndSwitches(texts, valve);
    if (!problem)
        problem = readMeasurement(texts, valve);
    if (!problem)
        return valve;
    // The message of a standard held as data names it.
    problem->sizeStandard = valve.sizeStandard;
    return *problem;
}

std::string columnName(Key key)
{
    // Columns keep the raw key name with its underscores, for example column 'seat_type'.
    // optionName turns those underscores into hyphens.
    return "column '" + std::string(kKeyNames[static_cast<size_t>(key)]) + "'";
}

std::string columnProblem(const ValveProblem &problem, Standard standard, const ValveTexts &texts)
{
    using Kind = ValveProblem::Kind;
    const Key key = problem.key;
    const std::optional<std::string_view> text = texts[key];
    // An absent column is quoted as ''.
    const std::string quoted = '\'' + printable(text.value_or("")) + '\'';
    switch (problem.kind) {
    case Kind::OtherStandard:
        return columnName(key) + " must be empty for " +
               std::string(standardName(standard, problem.sizeStandard)) + ", not " + quoted;
    case Kind::NoSize:
        return "column 'dn' and column 'nps' are empty: one of them gives the size";
    case Kind::TwoSizes:
        return "column 'dn' and column 'nps' both give a size; one of them is enough";
    case Kind::MeasuredAndCount:
        return "column 'measured' goes without 'count', 'seconds' and 'counted'";
    case Kind::MeasuredUnitAlone:
        return "column 'measured_unit' goes with 'measured'";
    case Kind::CountPartAlone:
        return columnName(key) + " goes with 'count'";
    case Kind::NoSeconds:
        return "column 'seconds' is empty";
    case Kind::NotOneOf:
        break;
    }
    // An absent text reaching NotOneOf, such as a missing medium, is reported as empty rather than
    // as a wrong word.
    if (!text)
        return columnName(key) + " is empty";
    // This gives, for example, "column 'medium' must be liquid or gas, not 'water'".
    return columnName(key) + " must be " + wordsOf(key, problem.sizeStandard) + ", not " + quoted;
}

Checked<RunSettings> makeRunSettings(std::span<const std::string_view> sets,
                                     std::optional<std::string_view> bubbleMl,
                                     std::optional<std::string_view> dropMl, bool asTyped)
{
    RunSettings settings;
    settings.asTyped = asTyped;
    iec60534::Configuration &configuration = settings.iec.configuration;
    // Every run starts from the factory editor texts. Each --set overwrites one column's text, so
    // a later assignment to the same column wins.
    SettingsTexts editors = factorySettingsTexts(kSeparator);
    for (std::string_view assignment : sets) {
        const size_t equals = assignment.find('=');
        const int column = findSettingsColumn(assignment.substr(0, equals));
        // Without '=' the whole assignment is looked up as the name. The npos test still refuses
        // it even when the name matches.
        if (equals == std::string_view::npos || column < 0)
            return Outcome::usage("--set needs NAME=TEXT with NAME a settings column, not '" +
                                  printable(assignment) + "'");
        const std::string_view text = assignment.substr(equals + 1);
        const auto settingsColumn = static_cast<SettingsColumn>(column);
        // Boolean columns are checked with parseBoolean. The psi, inch and cv ones are also kept
        // as overrides, which applySwitches places above each valve's own switch.
        if (columnInfo(settingsColumn).type == ColumnType::Boolean) {
            const std::optional<bool> on = parseBoolean(text);
            if (!on)
                return Outcome::usage("--set " + std::string(columnInfo(settingsColumn).name) +
                                      " takes true or false");
            if (settingsColumn == SettingsColumn::USEPSI)
                settings.psi = *on;
            else if (settingsColumn == SettingsColumn::USEINCH)
                settings.inch = *on;
            else if (settingsColumn == SettingsColumn::USECV)
                settings.cv = *on;
        }
        // The text is stored as given, "True" included, for iec60534::readSettings to read.
        editors[settingsColumn] = std::string(text);
    }
    // The editors are read once, after all assignments, so their order affects only repeated
    // columns.
    configuration.editors = iec60534::readSettings(editors, kSeparator);
    // The command line has no unsaved editor: the stored row holds the same values.
    configuration.stored = configuration.editors;
    // The seat table always comes from the factory rows. --set does not change it.
    for (const SeatRow &row : kFactorySeatRows)
        configuration.seatTable.push_back({row.seatDia, row.factor});

    // The first volume that is no number refuses every run.
    const auto takeVolume = [&](std::optional<std::string_view> text, double &volume) {
        // An absent volume keeps the value it already had in settings.volumes.
        if (!text)
            return;
        const Checked<double, CalcStatus> number = measurementNumber(text, asTyped);
        // Once a volume has been refused, any later volume is set to 0.
        volume = settings.volumesStatus.ok() ? *number : 0;
        if (settings.volumesStatus.ok() && !number.ok())
            settings.volumesStatus = number.problem();
    };
    // The bubble volume is read first, so a bad bubble volume is the one reported.
    takeVolume(bubbleMl, settings.volumes.bubbleMl);
    takeVolume(dropMl, settings.volumes.dropMl);
    return settings;
}

void applySwitches(const Valve &valve, RunSettings &settings)
{
    iec60534::Configuration &configuration = settings.iec.configuration;
    // A --set switch wins over the valve's own switch. This writes settings.iec, so it runs before
    // each IEC valve's inputs are read.
    configuration.usePsi = settings.psi.value_or(valve.psi);
    configuration.useInch = settings.inch.value_or(valve.inch);
    configuration.useCv = settings.cv.value_or(valve.cv);
}

Outcome Outcome::of(const CalcStatus &status)
{
    return status.ok() ? done() : input(statusMessage(status));
}

namespace {

// Digits alone, as a whole number of at most nine digits.
std::optional<int> wholeNumber(std::string_view text)
{
    // Nine digits at most keep the value within int: 999999999 is below 2147483647. Signs, blanks
    // and an empty text are refused.
    if (text.empty() || text.size() > 9 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    int value = 0;
    for (const char c : text)
        value = value * 10 + (c - '0');
    return value;
}

// An NPS as a bench writes it where "¼" cannot be typed: "1/2", "1 1/4", "1-1/4", and "1 ¼".
// Its value, whether or not it is a nominal size (the run says the nearest); nothing for any
// other text.
std::optional<double> npsOfWrittenFraction(std::string_view text)
{
    // A text that sizestd::npsOfLabel reads as a label is taken first.
    if (const std::optional<double> label = sizestd::npsOfLabel(text))
        return label;
    // The first blank or hyphen splits the text into whole and fraction. "1-1/4" gives "1" and
    // "1/4", and "3/4" has no whole part.
    const size_t gap = text.find_first_of(" -");
    std::string_view whole =
        gap == std::string_view::npos ? std::string_view() : text.substr(0, gap);
    std::string_view fraction = gap == std::string_view::npos ? text : text.substr(gap + 1);
    double wholeValue = 0;
    if (gap != std::string_view::npos) {
        const std::optional<int> number = wholeNumber(whole);
        if (!number)
            return std::nullopt;
        wholeValue = *number;
        // "1 ¼": the label with a blank.
        if (text[gap] == ' ') {
            // After a blank, the part is accepted as a label only when npsOfLabel reads it as a
            // value below 1.
            if (const std::optional<double> part = sizestd::npsOfLabel(fraction); part && *part < 1)
                return wholeValue + *part;
        }
    }
    const size_t slash = fraction.find('/');
    if (slash == std::string_view::npos)
        return std::nullopt;
    const std::optional<int> numerator = wholeNumber(fraction.substr(0, slash));
    const std::optional<int> denominator = wholeNumber(fraction.substr(slash + 1));
    // Only a proper fraction with a nonzero denominator is taken. "5/4" and "1/0" are refused,
    // while "1-1/4" gives 1 + 0.25 = 1.25.
    if (!numerator || !denominator || *denominator == 0 || *numerator >= *denominator)
        return std::nullopt;
    return wholeValue + double(*numerator) / double(*denominator);
}

// A standard held as data, once its texts are checked: the limit, then the verdict.
void computeSizedValve(const Valve &valve, const ValveTexts &texts, const RunSettings &settings,
                       std::optional<double> label, double measuredValue, double count,
                       double seconds, ValveResult &result)
{
    CalcStatus &status = result.status;
    // NPS wins when it is given. readSizedValve has made sure only one of the two sizes is given.
    const Key sizeKey = texts[Key::Nps] ? Key::Nps : Key::Dn;
    // Without a label value, the size is result.dn, the text computeValve left after stripping the
    // prefix.
    const std::optional<double> size = label ? label : parseNumber(result.dn, kSeparator);
    if (!size) {
        status = {MessageId::InvalidNumber, result.dn};
        result.numberProblem = sizeKey;
        return;
    }
    sizestd::Inputs inputs;
    inputs.standard = valve.sizeStandard;
    inputs.choice = valve.choice;
    inputs.medium = valve.sizedMedium;
    inputs.basis = sizeKey == Key::Nps ? sizestd::SizeBasis::Nps : sizestd::SizeBasis::Dn;
    inputs.size = *size;
    inputs.volumes = settings.volumes;
    // sizestd::compute reports its own failure in the result's status, which becomes the run's
    // status.
    result.sized = sizestd::compute(inputs);
    status = result.sized.status;
    if (!status.ok())
        return;
    result.leak = result.sized.limit;
    const sizestd::Result &sized = result.sized;
    // In "Bubbles/min" the printed bubble count, else bubbles of the settings' volume.
    const SizedInUnit limitShown = sizedLimitInUnit(sized, valve.unit, settings.volumes);
    if (!limitShown.status.ok()) {
        status = limitShown.status;
        return;
    }
    result.converted = limitShown.value;
    ValveResult::Assumed &assumed = result.assumed;
    // The bubble volume comes from the standard's result when it has one, and otherwise from the
    // conversion into the unit.
    assumed = {sized.assumedBubbleMl ? sized.assumedBubbleMl : limitShown.assumedBubbleMl,
               sized.assumedDropMl, sized.conventionDropsPerMl};
    if (valve.measurement == MeasurementKind::None) {
        // The limit alone, in the unit: a printed bubble count rests on no bubble volume.
        result.assumption = sizestd::assumptionText(
            countsBubbles(valve.unit) ? limitShown.assumedBubbleMl : sized.assumedBubbleMl,
            sized.assumedDropMl, sized.conventionDropsPerMl, Language::English, kSeparator);
        return;
    }
    SizedMeasurement measurement;
    // bubbleCount applies only to a measured value. Per the line below, a value in "Bubbles/min"
    // is taken as a count.
    if (const std::optional<SizedMeasurement> bubbles =
            valve.measurement == MeasurementKind::Value
                ? bubbleCount(measuredValue, valve.measuredUnit)
                : std::nullopt) {
        measurement = *bubbles; // a value in "Bubbles/min" is counted bubbles
    } else if (valve.measurement == MeasurementKind::Value) {
        const MeasuredLeak measured = measuredLeak(measuredValue, valve.measuredUnit);
        if (!measured.status.ok()) {
            status = measured.status;
            return;
        }
        measurement.cubicMetresPerHour = measured.cubicMetresPerHour;
    } else {
        // A counted measurement passes its count, the thing counted and the seconds, for
        // judgeSized to relate to the limit.
        measurement = {.counted = true, .count = count, .thing = valve.counted, .seconds = seconds};
    }
    const SizedVerdict verdict = judgeSized(sized, measurement, settings.volumes);
    if (!verdict.status.ok()) {
        status = verdict.status;
        return;
    }
    std::optional<double> unitBubbleMl;
    // When the verdict was made by volume, the measured leak and the limit are both converted
    // again so they show alike. This replaces the converted limit set above.
    if (!verdict.byCount) {
        // Judged as volumes: both shown in the unit alike, in "Bubbles/min" at the settings'
        // bubble.
        const SizedInUnit measuredShown =
            sizedVolumeInUnit(verdict.measured, valve.unit, settings.volumes);
        const SizedInUnit volumeShown =
            sizedVolumeInUnit(sized.limit, valve.unit, settings.volumes);
        if (!measuredShown.status.ok() || !volumeShown.status.ok()) {
            // The measured leak's failure is reported before the limit's.
            status = measuredShown.status.ok() ? volumeShown.status : measuredShown.status;
            return;
        }
        result.measuredConverted = measuredShown.value;
        result.converted = volumeShown.value;
        unitBubbleMl = volumeShown.assumedBubbleMl;
    }
    result.measured = verdict.measured;
    result.verdict = verdict.verdict;
    result.sizedBy = verdict;
    // The verdict's bubble volume is preferred, then the volume the unit conversion used.
    const std::optional<double> verdictBubbleMl =
        verdict.assumedBubbleMl ? verdict.assumedBubbleMl : unitBubbleMl;
    result.assumption =
        sizestd::assumptionText(verdictBubbleMl, verdict.assumedDropMl,
                                verdict.conventionDropsPerMl, Language::English, kSeparator);
    // The verdict fills only the assumed volumes the limit left empty. It never replaces one the
    // limit used.
    if (!assumed.bubbleMl)
        assumed.bubbleMl = verdictBubbleMl;
    if (!assumed.dropMl)
        assumed.dropMl = verdict.assumedDropMl;
}

} // namespace

std::string sizedNote(const ValveResult &result, std::string_view separator)
{
    // A failed run gets no note.
    if (!result.status.ok())
        return {};
    std::string note;
    // The row's limit column may rest on a settings volume the verdict did not need.
    const std::string assumed = assumedText(result, separator);
    // Only a verdict made by count adds counts. Anything not counted as bubbles is shown in
    // drops/min.
    if (result.sizedBy && result.sizedBy->byCount) {
        const std::string_view unit =
            result.sized.countedThing == CountedThing::Bubbles ? " bubbles/min" : " drops/min";
        const VerdictTexts texts =
            formatVerdictLeaks(result.sizedBy->measured, result.sizedBy->limit,
                               result.sizedBy->verdict.pass, separator);
        note = "measured " + texts.measured + std::string(unit) + ", limit " + texts.limit +
               std::string(unit);
    }
    if (!assumed.empty())
        note += (note.empty() ? "" : ", ") + std::string(assumed);
    return note;
}

std::string assumedText(const ValveResult &result, std::string_view separator)
{
    return sizestd::assumptionText(result.assumed.bubbleMl, result.assumed.dropMl,
                                   result.assumed.dropsPerMl, Language::English, separator);
}

void computeValve(const Valve &valve, const ValveTexts &texts, RunSettings &settings,
                  ValveResult &result)
{
    // The status, verdict parts and assumptions are cleared at the start, so a ValveResult can be
    // reused from one valve to the next.
    result.status = {};
    result.measured.reset();
    result.verdict.reset();
    result.numberProblem.reset();
    CalcStatus &status = result.status;
    const bool asTyped = settings.asTyped;
    std::optional<double> sizedLabel;
    TypedNumber enDn;
    result.sizedBy.reset();
    result.assumption.clear();
    result.assumed = {};
    // The first number that is refused is the run's status.
    const auto takeNumber = [&](std::optional<std::string_view> given, Key key) {
        TypedNumber number = typedNumber(given, asTyped);
        if (status.ok() && number.refused) {
            status = {MessageId::InvalidNumber, number.text};
            result.numberProblem = key;
        }
        return number;
    };
    // After a failure no further measurement is read, and the value is 0.
    const auto takeMeasurement = [&](Key key) {
        if (!status.ok())
            return 0.0;
        const Checked<double, CalcStatus> number = measurementNumber(texts[key], asTyped);
        if (!number.ok()) {
            status = number.problem();
            result.numberProblem = key;
        }
        return *number;
    };

    if (valve.standard == Standard::En12266) {
        // A size label that 'table' prints stands for its DN text.
        const std::string_view dn = texts[Key::Dn].value_or("");
        std::optional<std::string> size;
        // Only texts starting with 'D' or 'N' are tried as labels. The label is read in inches or
        // millimetres according to valve.inch.
        if (!dn.empty() && (dn[0] == 'D' || dn[0] == 'N')) // the labels' first letters
            size = en12266SizeOfLabel(dn, valve.inch, kSeparator);
        // A label that gives no plain number is dropped, and the text is then read as typed.
        if (size && !isPlainNumber(*size, kSeparator))
            size.reset(); // refused as given
        enDn = takeNumber(size ? std::optional<std::string_view>(*size) : texts[Key::Dn], Key::Dn);
        result.dn = enDn.text;
    } else if (valve.standard == Standard::Sized) {
        // A size label ("DN 100", "NPS 1¼", "NPS 22") stands for its size.
        const Key sizeKey = texts[Key::Nps] ? Key::Nps : Key::Dn;
        std::string_view given = texts[sizeKey].value_or("");
        const std::string_view prefix = sizeKey == Key::Nps ? "NPS " : "DN ";
        // The prefix is stripped only when something follows it. "NPS 1-1/4" becomes "1-1/4",
        // which is 1.25, while "DN 100" becomes "100".
        if (given.starts_with(prefix) && given.size() > prefix.size())
            given.remove_prefix(prefix.size());
        // Only NPS texts are tried as written fractions. A DN, or an NPS that is no fraction, is
        // read as a number.
        sizedLabel = sizeKey == Key::Nps ? npsOfWrittenFraction(given) : std::nullopt;
        if (sizedLabel)
            result.dn.assign(given);
        else
            result.dn = takeNumber(given, sizeKey).text;
    } else {
        // The switches go into settings.iec.configuration before the seat label is read, because
        // iec60534SeatOfLabel reads that configuration.
        applySwitches(valve, settings);
        result.iec = iec60534::Result();
        iec60534::Inputs &inputs = settings.iec;
        inputs.leakCase = static_cast<iec60534::LeakCase>(valve.leakCase);
        const std::pair<Key, TypedNumber *> numbers[] = {
            {Key::Pin, &inputs.pin},   {Key::Pout, &inputs.pout}, {Key::Kv, &inputs.kvs},
            {Key::Seat, &inputs.seat}, {Key::Xt, &inputs.xt},     {Key::Fl, &inputs.fl}};
        std::optional<std::string> seat =
            iec60534SeatOfLabel(texts[Key::Seat].value_or(""), inputs.configuration, kSeparator);
        if (seat && !isPlainNumber(*seat, kSeparator))
            seat.reset(); // refused as given
        // After the first refused number, the remaining inputs are set to empty, so no values from
        // an earlier valve are left in settings.iec.
        for (const auto &[key, number] : numbers) {
            if (!status.ok())
                *number = TypedNumber();
            else if (key == Key::Seat && seat)
                *number = takeNumber(*seat, key);
            else
                *number = takeNumber(texts[key], key);
        }
    }
    double measuredValue = 0;
    double count = 0;
    double seconds = 0;
    // Measurement numbers are read after the standard's own numbers, so a bad size or pressure is
    // the problem reported.
    if (valve.measurement == MeasurementKind::Value) {
        measuredValue = takeMeasurement(Key::Measured);
    } else if (valve.measurement == MeasurementKind::Count) {
        count = takeMeasurement(Key::Count);
        seconds = takeMeasurement(Key::Seconds);
    }
    // A refused --set volume stops every valve, even one that has no count.
    if (status.ok() && !settings.volumesStatus.ok())
        status = settings.volumesStatus; // copied only when it holds a problem
    if (!status.ok()) {
        // A failed EN 12266 run still leaves an empty result with its mm or inch choice set.
        if (valve.standard == Standard::En12266) {
            result.en = en12266::Result(); // no run
            result.en.useMm = !valve.inch;
        }
        return;
    }

    if (valve.standard == Standard::Sized)
        return computeSizedValve(valve, texts, settings, sizedLabel, measuredValue, count, seconds,
                                 result);
    if (valve.standard == Standard::En12266) {
        result.en =
            en12266::compute({en12266::rateOfIndex(valve.rate),
                              en12266::mediumOfIndex(valve.medium), std::move(enDn), valve.inch});
        if (!result.en.status.ok()) // status is ok here: copied only when the run failed
            status = result.en.status;
        result.leak = result.en.leak;
        // Like the lines above, this runs only when the status holds a problem.
        if (status.message == MessageId::InvalidNumber)
            result.numberProblem = Key::Dn; // the only text it reads
    } else {
        result.iec = iec60534::compute(settings.iec);
        if (!result.iec.status.ok())
            status = result.iec.status;
        // The leak is taken on failure too, but the status check below stops there.
        result.leak = result.iec.limit();
    }
    if (!status.ok())
        return;
    // The limit and the measured leak are both in m³/h, as judgeLeak compares them. They are
    // converted only for display in valve.unit.
    result.converted = *convertLeak(result.leak, valve.unit);
    // A converted limit that cannot be shown fails the run with ResultTooLarge, and no verdict is
    // given.
    if (!isShowable(result.converted)) {
        status = {MessageId::ResultTooLarge};
        return;
    }

    if (valve.measurement == MeasurementKind::None)
        return;
    // A counted leak depends on settings.volumes for the size of one bubble or one drop.
    const MeasuredLeak measured =
        valve.measurement == MeasurementKind::Value
            ? measuredLeak(measuredValue, valve.measuredUnit)
            : countedLeak(count, valve.counted, seconds, settings.volumes);
    if (!measured.status.ok()) {
        status = measured.status;
        return;
    }
    result.measuredConverted = *convertLeak(measured.cubicMetresPerHour, valve.unit);
    if (!isShowable(result.measuredConverted)) {
        status = {MessageId::ResultTooLarge};
        return;
    }
    result.measured = measured.cubicMetresPerHour;
    // The verdict compares the measured leak and the limit in m³/h, not the converted values.
    result.verdict = judgeLeak(measured.cubicMetresPerHour, result.leak);
}

} // namespace kalvor::cli
