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

constexpr std::array<std::string_view, iec60534::kLeakCaseCount> kCaseNames = {
    "gas-flow-q",    "gas-ii",    "gas-iii",    "gas-iv",    "gas-iv-s1",    "gas-v",    "gas-vi",
    "liquid-flow-q", "liquid-ii", "liquid-iii", "liquid-iv", "liquid-iv-s1", "liquid-v",
};
constexpr std::array<std::string_view, iec60534::kLeakCaseCount> kCaseNumbers = {
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12",
};

constexpr std::string_view kRates = "ABCDEFG";

std::optional<bool> parseBoolean(std::string_view text)
{
    if (text == "1" || text == "true" || text == "True" || text == "TRUE")
        return true;
    if (text == "0" || text == "false" || text == "False" || text == "FALSE")
        return false;
    return std::nullopt;
}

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

bool readSwitch(const ValveTexts &texts, Key key, bool &on, ValveProblem &problem)
{
    const std::optional<std::string_view> text = texts[key];
    on = text && *text == "1";
    if (text && !on && *text != "0") {
        problem = {ValveProblem::Kind::NotOneOf, key};
        return false;
    }
    return true;
}

bool readUnit(const ValveTexts &texts, Key key, int fallback, int &unit, ValveProblem &problem)
{
    const std::optional<std::string_view> text = texts[key];
    unit = text ? findUnit(*text) : fallback;
    if (unit < 0) {
        problem = {ValveProblem::Kind::NotOneOf, key};
        return false;
    }
    return true;
}

bool readMeasurement(const ValveTexts &texts, Valve &valve, ValveProblem &problem)
{
    using Kind = ValveProblem::Kind;
    const bool count = texts[Key::Count].has_value();
    if (texts[Key::Measured]) {
        if (count || texts[Key::Seconds] || texts[Key::Counted]) {
            problem = {Kind::MeasuredAndCount, Key::Measured};
            return false;
        }
        valve.measurement = MeasurementKind::Value;
        return readUnit(texts, Key::MeasuredUnit, valve.unit, valve.measuredUnit, problem);
    }
    if (texts[Key::MeasuredUnit]) {
        problem = {Kind::MeasuredUnitAlone, Key::MeasuredUnit};
        return false;
    }
    if (!count) {
        if (texts[Key::Seconds] || texts[Key::Counted]) {
            problem = {Kind::CountPartAlone, texts[Key::Seconds] ? Key::Seconds : Key::Counted};
            return false;
        }
        return true;
    }
    if (!texts[Key::Seconds]) {
        problem = {Kind::NoSeconds, Key::Seconds};
        return false;
    }
    const std::optional<std::string_view> counted = texts[Key::Counted];
    if (counted == "bubbles") {
        valve.counted = CountedThing::Bubbles;
    } else if (counted == "drops") {
        valve.counted = CountedThing::Drops;
    } else if (counted == "ml") {
        valve.counted = CountedThing::Millilitres;
    } else {
        problem = {Kind::NotOneOf, Key::Counted};
        return false;
    }
    valve.measurement = MeasurementKind::Count;
    return true;
}

// The rates or seat types of a standard held as data: "one of A, AA, B".
std::string choiceWords(int sizeStandard)
{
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

// The problem as the command line tells it.
std::string optionProblem(const ValveProblem &problem, Standard standard, const ValveTexts &texts)
{
    using Kind = ValveProblem::Kind;
    const Key key = problem.key;
    const std::string_view name = standardName(standard, problem.sizeStandard);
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
        return optionName(key) + " takes 0 or 1, not '" + printable(texts[key].value_or("")) + "'";
    case Key::Unit:
    case Key::MeasuredUnit:
        return "unknown unit '" + printable(texts[key].value_or("")) + "' (see 'leakcalc units')";
    case Key::Counted:
        return "--count needs one of --bubbles, --drops, --ml";
    default:
        return optionName(key) + " must be " + wordsOf(key, problem.sizeStandard);
    }
}

// A number as the calculation takes it: as given when it is a plain number, cleaned as the
// window's editor cleans it with asTyped. A text that is neither leaves its refusal in status.
// Nothing given is an empty editor.
TypedNumber typedNumber(std::optional<std::string_view> given, bool asTyped, ValveResult &result,
                        Key key)
{
    TypedNumber number = readNumber(given.value_or(""), kSeparator,
                                    asTyped ? NumberRule::Cleaned : NumberRule::Plain);
    if (result.status.ok() && number.refused) {
        result.status = {MessageId::InvalidNumber, number.text};
        result.numberProblem = key;
    }
    return number;
}

// The text of a number as the calculation takes it, with typedNumber's checks.
void numberText(std::optional<std::string_view> given, bool asTyped, std::string &text,
                ValveResult &result, Key key)
{
    text = typedNumber(given, asTyped, result, key).text;
}

// A measurement number: like typedNumber, but empty is no number either.
double measurementNumber(std::optional<std::string_view> given, bool asTyped, CalcStatus &status,
                         ValveResult *result = nullptr, Key key = Key::Measured)
{
    if (!status.ok())
        return 0;
    const TypedNumber number = readNumber(given.value_or(""), kSeparator,
                                          asTyped ? NumberRule::Cleaned : NumberRule::Plain);
    if (!number.value) {
        status = {MessageId::InvalidNumber, number.text};
        if (result)
            result->numberProblem = key;
    }
    return number.value.value_or(0);
}

} // namespace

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
    for (size_t i = 0; i < kCaseNames.size(); ++i) {
        if (text == kCaseNames[i] || text == kCaseNumbers[i])
            return static_cast<int>(i);
    }
    return std::nullopt;
}

std::string_view leakCaseName(int leakCase)
{
    return kCaseNames[static_cast<size_t>(leakCase)];
}

namespace {

constexpr char kHex[] = "0123456789abcdef";

std::string hexByte(unsigned char byte)
{
    return {kHex[byte >> 4], kHex[byte & 15]};
}

// The length of the UTF-8 sequence that starts at text[i], or 0 when none does.
size_t utf8Sequence(std::string_view text, size_t i)
{
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char first = byte(i);
    if (first < 0x80)
        return 1;
    size_t length = 0;
    unsigned char low = 0x80; // the second byte's range
    unsigned char high = 0xbf;
    if (first >= 0xc2 && first <= 0xdf) {
        length = 2;
    } else if (first >= 0xe0 && first <= 0xef) {
        length = 3;
        low = first == 0xe0 ? 0xa0 : 0x80;  // no overlong form
        high = first == 0xed ? 0x9f : 0xbf; // no surrogate
    } else if (first >= 0xf0 && first <= 0xf4) {
        length = 4;
        low = first == 0xf0 ? 0x90 : 0x80;
        high = first == 0xf4 ? 0x8f : 0xbf;
    } else {
        return 0;
    }
    if (text.size() - i < length || byte(i + 1) < low || byte(i + 1) > high)
        return 0;
    for (size_t k = 2; k < length; ++k) {
        if ((byte(i + k) & 0xc0) != 0x80)
            return 0;
    }
    return length;
}

} // namespace

std::string printable(std::string_view text)
{
    std::string shown;
    for (size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const size_t length = utf8Sequence(text, i);
        if (byte == '\\') {
            shown += "\\\\";
        } else if (byte < 0x20 || byte == 0x7f || length == 0) {
            shown += "\\x" + hexByte(byte);
        } else if (byte == 0xc2 && static_cast<unsigned char>(text[i + 1]) <= 0x9f) {
            shown += "\\u00" + hexByte(static_cast<unsigned char>(text[i + 1])); // a C1 control
        } else {
            shown.append(text, i, length);
        }
        i += std::max<size_t>(length, 1);
    }
    return shown;
}

bool isUtf8(std::string_view text)
{
    size_t i = 0;
    while (i < text.size()) {
        // Plain ASCII eight bytes at a time.
        std::uint64_t block;
        if (text.size() - i >= 8) {
            std::memcpy(&block, text.data() + i, 8);
            if ((block & 0x8080808080808080ULL) == 0) {
                i += 8;
                continue;
            }
        }
        const size_t length = utf8Sequence(text, i);
        if (length == 0)
            return false;
        i += length;
    }
    return true;
}

std::string escapeNonUtf8(std::string_view text)
{
    std::string escaped;
    for (size_t i = 0; i < text.size();) {
        const size_t length = utf8Sequence(text, i);
        if (length == 0)
            escaped += "\\x" + hexByte(static_cast<unsigned char>(text[i]));
        else
            escaped.append(text, i, length);
        i += std::max<size_t>(length, 1);
    }
    return escaped;
}

// Scripts write what they mean; "3,5" read as 35 would be a limit ten times off.
std::string_view standardName(Standard standard, int sizeStandard)
{
    if (standard == Standard::Sized)
        return sizestd::sizeStandards()[static_cast<size_t>(sizeStandard)].command;
    return standard == Standard::En12266 ? "en12266" : "iec60534";
}

std::optional<std::pair<Standard, int>> findStandard(std::string_view name)
{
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
bool readSizedValve(const ValveTexts &texts, Valve &valve, ValveProblem &problem)
{
    using Kind = ValveProblem::Kind;
    const sizestd::SizeStandard &standard =
        sizestd::sizeStandards()[static_cast<size_t>(valve.sizeStandard)];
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
        const bool switchedOff =
            (key == Key::Psi || key == Key::Cv || key == Key::Inch) && texts[key] == "0";
        if (!own && texts[key] && !switchedOff) {
            problem = {Kind::OtherStandard, key, valve.sizeStandard};
            return false;
        }
    }
    if (choiceKey != Key::Unit) {
        valve.choice = sizestd::findChoice(standard, texts[choiceKey].value_or(""));
        if (!texts[choiceKey] || valve.choice < 0) {
            problem = {Kind::NotOneOf, choiceKey, valve.sizeStandard};
            return false;
        }
    }
    const std::optional<std::string_view> medium = texts[Key::Medium];
    if (medium != "liquid" && medium != "gas") {
        problem = {Kind::NotOneOf, Key::Medium, valve.sizeStandard};
        return false;
    }
    valve.sizedMedium = medium == "liquid" ? sizestd::Medium::Liquid : sizestd::Medium::Gas;
    if (!texts[Key::Dn] && !texts[Key::Nps]) {
        problem = {Kind::NoSize, Key::Dn, valve.sizeStandard};
        return false;
    }
    if (texts[Key::Dn] && texts[Key::Nps]) {
        problem = {Kind::TwoSizes, Key::Nps, valve.sizeStandard};
        return false;
    }
    return true;
}

} // namespace

bool readValve(Standard standard, const ValveTexts &texts, Valve &valve, ValveProblem &problem,
               int sizeStandard)
{
    using Kind = ValveProblem::Kind;
    valve = Valve();
    valve.standard = standard;
    if (standard == Standard::Sized) {
        valve.sizeStandard = sizeStandard;
        if (!readSizedValve(texts, valve, problem))
            return false;
        if (readUnit(texts, Key::Unit, 0, valve.unit, problem) &&
            readMeasurement(texts, valve, problem))
            return true;
        // Its message names the standard.
        problem.sizeStandard = sizeStandard;
        return false;
    }
    // A batch row may hold the other standard's columns; they must be empty.
    static constexpr Key kEn12266Only[] = {Key::Rate, Key::Dn, Key::Medium, Key::Nps,
                                           Key::SeatType};
    static constexpr Key kIec60534Only[] = {Key::Case, Key::Pin, Key::Pout,    Key::Kv,
                                            Key::Seat, Key::Xt,  Key::Fl,      Key::Psi,
                                            Key::Cv,   Key::Nps, Key::SeatType};
    const bool en = standard == Standard::En12266;
    for (const Key key :
         en ? std::span<const Key>(kIec60534Only) : std::span<const Key>(kEn12266Only)) {
        const bool switchedOff = (key == Key::Psi || key == Key::Cv) && texts[key] == "0";
        if (texts[key] && !switchedOff) {
            problem = {Kind::OtherStandard, key};
            return false;
        }
    }

    if (en) {
        const std::optional<std::string_view> rate = texts[Key::Rate];
        if (!rate || rate->size() != 1 || kRates.find((*rate)[0]) == std::string_view::npos) {
            problem = {Kind::NotOneOf, Key::Rate};
            return false;
        }
        valve.rate = static_cast<int>(kRates.find((*rate)[0]));
        if (const std::optional<std::string_view> medium = texts[Key::Medium]) {
            if (*medium == "liquid") {
                valve.medium = en12266::kLiquidMedium;
            } else if (*medium == "gas") {
                valve.medium = en12266::kGasMedium;
            } else {
                problem = {Kind::NotOneOf, Key::Medium};
                return false;
            }
        }
    } else {
        const std::optional<int> leakCase = findLeakCase(texts[Key::Case].value_or(""));
        if (!leakCase) {
            problem = {Kind::NotOneOf, Key::Case};
            return false;
        }
        valve.leakCase = *leakCase;
    }
    return readUnit(texts, Key::Unit, 0, valve.unit, problem) &&
           readSwitch(texts, Key::Inch, valve.inch, problem) &&
           readSwitch(texts, Key::Psi, valve.psi, problem) &&
           readSwitch(texts, Key::Cv, valve.cv, problem) && readMeasurement(texts, valve, problem);
}

bool readValve(Standard standard, const ValveTexts &texts, Valve &valve, std::string &problem,
               int sizeStandard)
{
    ValveProblem found;
    if (readValve(standard, texts, valve, found, sizeStandard))
        return true;
    problem = optionProblem(found, standard, texts);
    return false;
}

std::string columnName(Key key)
{
    return "column '" + std::string(kKeyNames[static_cast<size_t>(key)]) + "'";
}

std::string columnProblem(const ValveProblem &problem, Standard standard, const ValveTexts &texts)
{
    using Kind = ValveProblem::Kind;
    const Key key = problem.key;
    const std::optional<std::string_view> text = texts[key];
    const std::string quoted = "'" + printable(text.value_or("")) + "'";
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
    if (!text)
        return columnName(key) + " is empty";
    return columnName(key) + " must be " + wordsOf(key, problem.sizeStandard) + ", not " + quoted;
}

bool makeRunSettings(std::span<const std::string_view> sets,
                     std::optional<std::string_view> bubbleMl,
                     std::optional<std::string_view> dropMl, bool asTyped, RunSettings &settings,
                     std::string &problem)
{
    settings = RunSettings();
    settings.asTyped = asTyped;
    iec60534::Configuration &configuration = settings.iec.configuration;
    SettingsTexts editors = factorySettingsTexts(kSeparator);
    for (std::string_view assignment : sets) {
        const size_t equals = assignment.find('=');
        const int column = findSettingsColumn(assignment.substr(0, equals));
        if (equals == std::string_view::npos || column < 0) {
            problem = "--set needs NAME=TEXT with NAME a settings column, not '" +
                      printable(assignment) + "'";
            return false;
        }
        const std::string_view text = assignment.substr(equals + 1);
        const auto settingsColumn = static_cast<SettingsColumn>(column);
        if (columnInfo(settingsColumn).type == ColumnType::Boolean) {
            const std::optional<bool> on = parseBoolean(text);
            if (!on) {
                problem = "--set " + std::string(columnInfo(settingsColumn).name) +
                          " takes true or false";
                return false;
            }
            if (settingsColumn == SettingsColumn::USEPSI)
                settings.psi = *on;
            else if (settingsColumn == SettingsColumn::USEINCH)
                settings.inch = *on;
            else if (settingsColumn == SettingsColumn::USECV)
                settings.cv = *on;
        }
        editors[settingsColumn] = std::string(text);
    }
    configuration.editors = iec60534::readSettings(editors, kSeparator);
    // The command line has no unsaved editor: the stored row holds the same values.
    configuration.stored = configuration.editors;
    for (const SeatRow &row : kFactorySeatRows)
        configuration.seatTable.push_back({row.seatDia, row.factor});

    if (bubbleMl)
        settings.volumes.bubbleMl = measurementNumber(bubbleMl, asTyped, settings.volumesStatus);
    if (dropMl)
        settings.volumes.dropMl = measurementNumber(dropMl, asTyped, settings.volumesStatus);
    return true;
}

void applySwitches(const Valve &valve, RunSettings &settings)
{
    iec60534::Configuration &configuration = settings.iec.configuration;
    configuration.usePsi = settings.psi.value_or(valve.psi);
    configuration.useInch = settings.inch.value_or(valve.inch);
    configuration.useCv = settings.cv.value_or(valve.cv);
}

std::string_view statusWord(const CalcStatus &status)
{
    switch (status.message) {
    case MessageId::None:
        return "ok";
    case MessageId::InvalidNumber:
        return "invalid_number";
    case MessageId::CalculateResults:
    case MessageId::CommonAll1:
    case MessageId::CommonAll2:
    case MessageId::CommonAll4:
    case MessageId::Common1_4_1:
    case MessageId::Common1_4_2:
    case MessageId::Common1_4_3:
    case MessageId::Common1_4_4:
    case MessageId::Common1_4_5:
    case MessageId::Common1_4_6:
    case MessageId::Liquid1:
    case MessageId::Liquid2:
    case MessageId::Liquid3:
    case MessageId::Liquid4:
    case MessageId::Liquid5:
    case MessageId::Liquid6:
    case MessageId::Liquid7:
    case MessageId::Common5:
    case MessageId::RateNotSelected:
        return "missing_input";
    case MessageId::ResultTooLarge:
        return "too_large";
    case MessageId::MeasuredNegative:
    case MessageId::MeasuredTime:
    case MessageId::MeasuredVolume:
    case MessageId::MeasuredUnitMissing:
        return "bad_measurement";
    default:
        return "refused";
    }
}

std::string statusMessage(const CalcStatus &status)
{
    if (status.ok())
        return {};
    return messageText(status.message, Language::English, printable(status.subject), status.detail);
}

namespace {

// A standard held as data, once its texts are checked: the limit, then the verdict.
void computeSizedValve(const Valve &valve, const ValveTexts &texts, const RunSettings &settings,
                       std::optional<double> label, double measuredValue, double count,
                       double seconds, ValveResult &result)
{
    CalcStatus &status = result.status;
    const Key sizeKey = texts[Key::Nps] ? Key::Nps : Key::Dn;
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
    result.sized = sizestd::compute(inputs);
    status = result.sized.status;
    if (!status.ok())
        return;
    result.leak = result.sized.limit;
    result.converted = *convertLeak(result.leak, valve.unit);
    if (!isShowable(result.converted)) {
        status = {MessageId::ResultTooLarge};
        return;
    }
    const sizestd::Result &sized = result.sized;
    if (valve.measurement == MeasurementKind::None) {
        result.assumption =
            sizestd::assumptionText(sized.assumedBubbleMl, sized.assumedDropMl,
                                    sized.conventionDropsPerMl, Language::English, kSeparator);
        return;
    }
    SizedMeasurement measurement;
    if (valve.measurement == MeasurementKind::Value) {
        const MeasuredLeak measured = measuredLeak(measuredValue, valve.measuredUnit);
        if (!measured.status.ok()) {
            status = measured.status;
            return;
        }
        measurement.cubicMetresPerHour = measured.cubicMetresPerHour;
    } else {
        measurement = {.counted = true, .count = count, .thing = valve.counted, .seconds = seconds};
    }
    const SizedVerdict verdict = judgeSized(sized, measurement, settings.volumes);
    if (!verdict.status.ok()) {
        status = verdict.status;
        return;
    }
    if (!verdict.byCount) {
        result.measuredConverted = *convertLeak(verdict.measured, valve.unit);
        if (!isShowable(result.measuredConverted)) {
            status = {MessageId::ResultTooLarge};
            return;
        }
    }
    result.measured = verdict.measured;
    result.verdict = verdict.verdict;
    result.sizedBy = verdict;
    result.assumption =
        sizestd::assumptionText(verdict.assumedBubbleMl, verdict.assumedDropMl,
                                verdict.conventionDropsPerMl, Language::English, kSeparator);
}

} // namespace

std::string sizedNote(const ValveResult &result, std::string_view separator)
{
    if (!result.status.ok())
        return {};
    std::string note;
    std::string_view assumed = result.assumption;
    std::string local;
    if (separator != kSeparator) {
        const SizedVerdict *verdict = result.sizedBy ? &*result.sizedBy : nullptr;
        const sizestd::Result &sized = result.sized;
        local = verdict ? sizestd::assumptionText(verdict->assumedBubbleMl, verdict->assumedDropMl,
                                                  verdict->conventionDropsPerMl, Language::English,
                                                  separator)
                        : sizestd::assumptionText(sized.assumedBubbleMl, sized.assumedDropMl,
                                                  sized.conventionDropsPerMl, Language::English,
                                                  separator);
        assumed = local;
    }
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

void computeValve(const Valve &valve, const ValveTexts &texts, RunSettings &settings,
                  ValveResult &result)
{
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

    if (valve.standard == Standard::En12266) {
        // A size label that 'table' prints stands for its DN text.
        const std::string_view dn = texts[Key::Dn].value_or("");
        std::optional<std::string> size;
        if (!dn.empty() && (dn[0] == 'D' || dn[0] == 'N')) // the labels' first letters
            size = en12266SizeOfLabel(dn, valve.inch, kSeparator);
        if (size && !isPlainNumber(*size, kSeparator))
            size.reset(); // refused as given
        enDn = typedNumber(size ? std::optional<std::string_view>(*size) : texts[Key::Dn], asTyped,
                           result, Key::Dn);
        result.dn = enDn.text;
    } else if (valve.standard == Standard::Sized) {
        // A size label ("DN 100", "NPS 1¼", "NPS 22") stands for its size.
        const Key sizeKey = texts[Key::Nps] ? Key::Nps : Key::Dn;
        std::string_view given = texts[sizeKey].value_or("");
        const std::string_view prefix = sizeKey == Key::Nps ? "NPS " : "DN ";
        if (given.starts_with(prefix) && given.size() > prefix.size())
            given.remove_prefix(prefix.size());
        sizedLabel = sizeKey == Key::Nps ? sizestd::npsOfLabel(given) : std::nullopt;
        if (sizedLabel)
            result.dn.assign(given);
        else
            numberText(given, asTyped, result.dn, result, sizeKey);
    } else {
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
        for (const auto &[key, number] : numbers) {
            if (!status.ok())
                *number = TypedNumber();
            else if (key == Key::Seat && seat)
                *number = typedNumber(*seat, asTyped, result, key);
            else
                *number = typedNumber(texts[key], asTyped, result, key);
        }
    }
    double measuredValue = 0;
    double count = 0;
    double seconds = 0;
    if (valve.measurement == MeasurementKind::Value) {
        measuredValue = measurementNumber(texts[Key::Measured], asTyped, status, &result);
    } else if (valve.measurement == MeasurementKind::Count) {
        count = measurementNumber(texts[Key::Count], asTyped, status, &result, Key::Count);
        seconds = measurementNumber(texts[Key::Seconds], asTyped, status, &result, Key::Seconds);
    }
    if (status.ok())
        status = settings.volumesStatus;
    if (!status.ok()) {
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
        if (status.message == MessageId::InvalidNumber)
            result.numberProblem = Key::Dn; // the only text it reads
    } else {
        result.iec = iec60534::compute(settings.iec);
        if (!result.iec.status.ok())
            status = result.iec.status;
        result.leak = result.iec.limit();
    }
    if (!status.ok())
        return;
    result.converted = *convertLeak(result.leak, valve.unit);
    if (!isShowable(result.converted)) {
        status = {MessageId::ResultTooLarge};
        return;
    }

    if (valve.measurement == MeasurementKind::None)
        return;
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
    result.verdict = judgeLeak(measured.cubicMetresPerHour, result.leak);
}

} // namespace kalvor::cli
