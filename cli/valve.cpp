/*
 * Turns the option texts for one valve into a checked Valve, builds the run settings shared by
 * every valve, and then computes that valve's allowed leak and, when a measurement is given, its
 * measured leak and verdict. readValve checks the texts for one standard, and makeRunSettings
 * starts from the factory settings texts with --set overrides. computeValve then collects the
 * number texts, runs the standard's CalculateResults, converts the leak to the chosen unit and
 * judges the measurement. Problems travel as a text in readValve and makeRunSettings, and as a
 * CalcStatus in computeValve, where the first refusal is kept. printable escapes any user text
 * that is quoted back in a message.
 */
#include "valve.h"

#include "data/numbertext.h"
#include "data/schema.h"
#include "units/leakrate.h"

namespace kalvor::cli {

namespace {

// Indexed by leak case, so findLeakCase returns the position of the name; "gas-iv" and its number
// "3" both give case 3.
constexpr std::array<std::string_view, iec60534::kLeakCaseCount> kCaseNames = {
    "gas-flow-q",    "gas-ii",    "gas-iii",    "gas-iv",    "gas-iv-s1",    "gas-v",    "gas-vi",
    "liquid-flow-q", "liquid-ii", "liquid-iii", "liquid-iv", "liquid-iv-s1", "liquid-v",
};
// Each entry is the case's own index as text, kept at the same position as its name.
constexpr std::array<std::string_view, iec60534::kLeakCaseCount> kCaseNumbers = {
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12",
};

// The position of the letter is valve.rate: "C" gives 2. The match is case-sensitive, so "c" is
// refused.
constexpr std::string_view kRates = "ABCDEFG";

// Only these spellings count, so "yes" or "on" gives nullopt. This is used for Boolean settings
// columns in --set, while readSwitch takes only 0 or 1.
std::optional<bool> parseBoolean(std::string_view text)
{
    if (text == "1" || text == "true" || text == "True" || text == "TRUE")
        return true;
    if (text == "0" || text == "false" || text == "False" || text == "FALSE")
        return false;
    return std::nullopt;
}

// The key's name with each underscore turned into a dash, so a key named measured_unit is shown as
// --measured-unit.
std::string optionName(Key key)
{
    std::string name = "--" + std::string(kKeyNames[static_cast<size_t>(key)]);
    for (char &c : name) {
        if (c == '_')
            c = '-';
    }
    return name;
}

// An absent option is off and no problem. "1" is on, "0" is off, and any other text fails with on
// already set to false.
bool readSwitch(const ValveTexts &texts, Key key, bool &on, std::string &problem)
{
    const std::optional<std::string_view> text = texts[key];
    on = text && *text == "1";
    if (text && !on && *text != "0") {
        problem = optionName(key) + " takes 0 or 1, not '" + printable(*text) + "'";
        return false;
    }
    return true;
}

// An absent option takes the fallback without a lookup. A given name that findUnit does not know
// gives a negative index and a problem.
bool readUnit(const ValveTexts &texts, Key key, int fallback, int &unit, std::string &problem)
{
    const std::optional<std::string_view> text = texts[key];
    unit = text ? findUnit(*text) : fallback;
    if (unit < 0) {
        problem = "unknown unit '" + printable(*text) + "' (see 'leakcalc units')";
        return false;
    }
    return true;
}

// Accepts exactly one of three shapes: --measured with an optional --measured-unit, --count with
// --seconds and one counted kind, or neither. With neither, valve.measurement stays as readValve
// reset it.
bool readMeasurement(const ValveTexts &texts, Valve &valve, std::string &problem)
{
    const bool count = texts[Key::Count].has_value();
    if (texts[Key::Measured]) {
        if (count || texts[Key::Seconds] || texts[Key::Counted]) {
            problem = "--measured goes without --count, --seconds, --bubbles, --drops and --ml";
            return false;
        }
        valve.measurement = MeasurementKind::Value;
        // The measured unit falls back to valve.unit, so readValve must read Key::Unit before
        // this; it does so by calling readMeasurement last.
        return readUnit(texts, Key::MeasuredUnit, valve.unit, valve.measuredUnit, problem);
    }
    if (texts[Key::MeasuredUnit]) {
        problem = "--measured-unit goes with --measured";
        return false;
    }
    if (!count) {
        if (texts[Key::Seconds] || texts[Key::Counted]) {
            problem = "--seconds, --bubbles, --drops and --ml go with --count";
            return false;
        }
        return true;
    }
    if (!texts[Key::Seconds]) {
        problem = "--count needs --seconds";
        return false;
    }
    const std::optional<std::string_view> counted = texts[Key::Counted];
    // Comparing an absent optional with a literal is false, so a missing kind falls through to the
    // problem.
    if (counted == "bubbles") {
        valve.counted = CountedThing::Bubbles;
    } else if (counted == "drops") {
        valve.counted = CountedThing::Drops;
    } else if (counted == "ml") {
        valve.counted = CountedThing::Millilitres;
    } else {
        problem = "--count needs one of --bubbles, --drops, --ml";
        return false;
    }
    valve.measurement = MeasurementKind::Count;
    return true;
}

// The text of a number as the calculation takes it: as given when it is a plain number, cleaned
// as the window's editor cleans it with asTyped. A text that is neither leaves its refusal in
// status. Nothing given is an empty editor.
void numberText(std::optional<std::string_view> given, bool asTyped, std::string &text,
                CalcStatus &status)
{
    // Absent becomes "". In the typed path the text is cleaned and not checked here.
    const std::string_view typed = given.value_or("");
    if (asTyped) {
        text = ClearChars(typed, kSeparator);
        return;
    }
    text.assign(typed);
    // Only the first refusal is kept, and an empty text passes as an empty editor.
    if (status.ok() && !text.empty() && !isPlainNumber(text))
        status = {MessageId::InvalidNumber, text};
}

// A measurement number: like numberText, but empty is no number either.
double measurementNumber(std::optional<std::string_view> given, bool asTyped, CalcStatus &status)
{
    // After a refusal no more numbers are read, and 0 is returned so the caller can go on to its
    // own status check.
    if (!status.ok())
        return 0;
    std::string cleaned;
    if (asTyped)
        cleaned = ClearChars(given.value_or(""), kSeparator);
    const std::string_view text = asTyped ? std::string_view(cleaned) : given.value_or("");
    // In the plain path an empty text fails isPlainNumber, so a missing count or seconds is
    // refused here, unlike in numberText.
    const std::optional<double> value =
        asTyped || isPlainNumber(text) ? parseNumber(text, kSeparator) : std::nullopt;
    if (!value)
        status = {MessageId::InvalidNumber, std::string(text)};
    return value.value_or(0);
}

} // namespace

// ASCII spellings for units whose names use a superscript three, so "m3/h" finds "m³/h". Other
// names are looked up as given.
int findUnit(std::string_view name)
{
    if (name == "m3/h")
        return findLeakUnit("m³/h");
    if (name == "mm3/sec")
        return findLeakUnit("mm³/sec");
    return findLeakUnit(name);
}

// A linear search over both tables; the result is 0 to 12 when it matches.
std::optional<int> findLeakCase(std::string_view text)
{
    for (size_t i = 0; i < kCaseNames.size(); ++i) {
        if (text == kCaseNames[i] || text == kCaseNumbers[i])
            return static_cast<int>(i);
    }
    return std::nullopt;
}

// leakCase must be a valid index, such as one returned by findLeakCase; the array is read without
// a check.
std::string_view leakCaseName(int leakCase)
{
    return kCaseNames[static_cast<size_t>(leakCase)];
}

// Backslash is doubled so that escapes stay unambiguous. A tab becomes \x09 and DEL becomes \x7f.
// Other bytes, including other UTF-8 sequences, are copied as they are.
std::string printable(std::string_view text)
{
    static constexpr char kHex[] = "0123456789abcdef";
    const auto hex = [](unsigned char byte) {
        return std::string{kHex[byte >> 4], kHex[byte & 15]};
    };
    std::string shown;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
        if (byte == '\\')
            shown += "\\\\";
        else if (byte < 0x20 || byte == 0x7f)
            shown += "\\x" + hex(byte);
        else if (byte == 0xc2 && next >= 0x80 && next <= 0x9f) // a C1 control in UTF-8
            shown += "\\u00" + hex(text[++i]);
        else
            shown += static_cast<char>(byte);
    }
    return shown;
}

// Scripts write what they mean; "3,5" read as 35 would be a limit ten times off.
bool isPlainNumber(std::string_view text)
{
    // Digits with at most one point and at least one digit: "12", ".5" and "5." pass, while "3,5",
    // "-1", "1e3", "." and "" fail.
    bool digit = false;
    bool point = false;
    for (const char c : text) {
        if (c >= '0' && c <= '9')
            digit = true;
        else if (c == '.' && !point)
            point = true;
        else
            return false;
    }
    return digit;
}

bool readValve(Standard standard, const ValveTexts &texts, Valve &valve, std::string &problem)
{
    // The reset makes any field not read below take the default of Valve().
    valve = Valve();
    valve.standard = standard;
    // A batch row may hold the other standard's columns; they must be empty.
    static constexpr Key kEn12266Only[] = {Key::Rate, Key::Dn, Key::Medium};
    static constexpr Key kIec60534Only[] = {Key::Case, Key::Pin, Key::Pout, Key::Kv, Key::Seat,
                                            Key::Xt,   Key::Fl,  Key::Psi,  Key::Cv};
    const bool en = standard == Standard::En12266;
    for (const Key key :
         en ? std::span<const Key>(kIec60534Only) : std::span<const Key>(kEn12266Only)) {
        // Under en12266 a "0" for --psi or --cv is allowed, since a batch row may carry those
        // switches turned off.
        const bool switchedOff = (key == Key::Psi || key == Key::Cv) && texts[key] == "0";
        if (texts[key] && !switchedOff) {
            problem = std::string(en ? "en12266" : "iec60534") + " takes no " + optionName(key);
            return false;
        }
    }

    if (en) {
        const std::optional<std::string_view> rate = texts[Key::Rate];
        if (!rate || rate->size() != 1 || kRates.find((*rate)[0]) == std::string_view::npos) {
            problem = "--rate must be one of A, B, C, D, E, F, G";
            return false;
        }
        valve.rate = static_cast<int>(kRates.find((*rate)[0]));
        // --medium is optional; when it is absent, valve.medium keeps its default.
        if (const std::optional<std::string_view> medium = texts[Key::Medium]) {
            if (*medium == "liquid") {
                valve.medium = en12266::kLiquidMedium;
            } else if (*medium == "gas") {
                valve.medium = en12266::kGasMedium;
            } else {
                problem = "--medium must be liquid or gas";
                return false;
            }
        }
    } else {
        // A missing --case is looked up as "", which matches no case and is refused.
        const std::optional<int> leakCase = findLeakCase(texts[Key::Case].value_or(""));
        if (!leakCase) {
            problem = "--case must be 0 to 12 or one of the case names";
            return false;
        }
        valve.leakCase = *leakCase;
    }
    // The && chain stops at the first failing reader, so the problem text it left is the one
    // reported.
    return readUnit(texts, Key::Unit, 0, valve.unit, problem) &&
           readSwitch(texts, Key::Inch, valve.inch, problem) &&
           readSwitch(texts, Key::Psi, valve.psi, problem) &&
           readSwitch(texts, Key::Cv, valve.cv, problem) && readMeasurement(texts, valve, problem);
}

// Each --set NAME=TEXT overwrites one column of the factory texts, so a later --set of the same
// column wins. Only Boolean columns are checked here; other texts go on unchecked to the
// calculation.
bool makeRunSettings(std::span<const std::string_view> sets,
                     std::optional<std::string_view> bubbleMl,
                     std::optional<std::string_view> dropMl, bool asTyped, RunSettings &settings,
                     std::string &problem)
{
    settings = RunSettings();
    settings.asTyped = asTyped;
    iec60534::Configuration &configuration = settings.configuration;
    configuration.editors = factorySettingsTexts(kSeparator);
    for (std::string_view assignment : sets) {
        const size_t equals = assignment.find('=');
        const int column = findSettingsColumn(assignment.substr(0, equals));
        // Without '=', substr(0, npos) is the whole text, so both cases are caught by this one
        // test.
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
            // These three columns are also kept as optionals, which applySwitches prefers over
            // each valve's own switches.
            if (settingsColumn == SettingsColumn::USEPSI)
                settings.psi = *on;
            else if (settingsColumn == SettingsColumn::USEINCH)
                settings.inch = *on;
            else if (settingsColumn == SettingsColumn::USECV)
                settings.cv = *on;
        }
        // A Boolean column keeps the text as it was written, such as "True".
        configuration.editors[settingsColumn] = std::string(text);
    }
    // The command line has no unsaved editor: the stored row holds the same texts.
    configuration.stored = configuration.editors;
    for (const SeatRow &row : kFactorySeatRows)
        configuration.seatTable.push_back({row.seatDia, row.factor});

    // A bad volume text is kept in volumesStatus and not returned as a problem, so computeValve
    // refuses each valve with it instead of the whole command failing here.
    if (bubbleMl)
        settings.volumes.bubbleMl = measurementNumber(bubbleMl, asTyped, settings.volumesStatus);
    if (dropMl)
        settings.volumes.dropMl = measurementNumber(dropMl, asTyped, settings.volumesStatus);
    return true;
}

// A --set value overrides the valve: --set USEPSI=false with --psi 1 gives usePsi false. The
// shared configuration is changed on each call, so it runs before every iec60534 calculation.
void applySwitches(const Valve &valve, RunSettings &settings)
{
    iec60534::Configuration &configuration = settings.configuration;
    configuration.usePsi = settings.psi.value_or(valve.psi);
    configuration.useInch = settings.inch.value_or(valve.inch);
    configuration.useCv = settings.cv.value_or(valve.cv);
}

// A short word for scripts to test. Any message not listed here is "refused".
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

// Empty when all is well. The subject is escaped because it may quote what the user typed.
std::string statusMessage(const CalcStatus &status)
{
    if (status.ok())
        return {};
    return messageText(status.message, Language::English, printable(status.subject), status.detail);
}

// result may be reused from valve to valve. The status, measurement and verdict are reset, and
// each standard resets its own fields before they are filled.
void computeValve(const Valve &valve, const ValveTexts &texts, RunSettings &settings,
                  ValveResult &result)
{
    result.status = {};
    result.measured.reset();
    result.verdict.reset();
    CalcStatus &status = result.status;
    const bool asTyped = settings.asTyped;

    if (valve.standard == Standard::En12266) {
        result.en = en12266::Fields();
        result.en.UseMM = !valve.inch;
        // Lengths are in millimetres unless the valve's --inch switch is on.
        numberText(texts[Key::Dn], asTyped, result.dn, status);
    } else {
        applySwitches(valve, settings);
        result.iec = iec60534::Fields();
        result.iecRun = iec60534::RunResult();
        iec60534::Inputs &inputs = result.inputs;
        const std::pair<Key, std::string *> numbers[] = {
            {Key::Pin, &inputs.pin},   {Key::Pout, &inputs.pout}, {Key::Kv, &inputs.kvs},
            {Key::Seat, &inputs.seat}, {Key::Xt, &inputs.xt},     {Key::Fl, &inputs.fl}};
        // After a refusal the remaining texts are cleared, so no text from an earlier valve stays
        // in inputs.
        for (const auto &[key, text] : numbers) {
            if (status.ok())
                numberText(texts[key], asTyped, *text, status);
            else
                text->clear();
        }
    }
    double measuredValue = 0;
    double count = 0;
    double seconds = 0;
    if (valve.measurement == MeasurementKind::Value) {
        measuredValue = measurementNumber(texts[Key::Measured], asTyped, status);
    } else if (valve.measurement == MeasurementKind::Count) {
        count = measurementNumber(texts[Key::Count], asTyped, status);
        seconds = measurementNumber(texts[Key::Seconds], asTyped, status);
    }
    // A refused volume counts for every valve, even one with no measurement, but only once the
    // valve's own numbers have passed.
    if (status.ok())
        status = settings.volumesStatus;
    if (!status.ok())
        return;

    if (valve.standard == Standard::En12266) {
        status =
            en12266::CalculateResults(valve.rate, valve.medium, result.dn, kSeparator, result.en);
        result.leak = result.en.Leak;
    } else {
        result.iecRun = iec60534::CalculateResults(valve.leakCase, result.inputs,
                                                   settings.configuration, kSeparator, result.iec);
        status = result.iecRun.status;
        result.leak = result.iec[iec60534::Field::Leak];
    }
    if (!status.ok())
        return;
    result.converted = *convertLeak(result.leak, valve.unit);
    // A result too large to show is refused as too_large, not printed.
    if (!isShowable(result.converted)) {
        status = {MessageId::ResultTooLarge};
        return;
    }

    // With no measurement, only the allowed leak is given, and measured and verdict stay empty.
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
    // measured and verdict are set only after both conversions pass, so a refusal never leaves a
    // verdict behind.
    result.measured = measured.cubicMetresPerHour;
    result.verdict = judgeLeak(measured.cubicMetresPerHour, result.leak);
}

} // namespace kalvor::cli
