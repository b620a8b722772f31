/*
 * Parses and runs the leakcalc commands en12266, iec60534, convert and units, plus help. run
 * dispatches on the first argument. Each command parses its own options with Options::parse, which
 * refuses names outside that command's lists, then checks its choices, turns number options into
 * texts with numberText and calls the calculation. Report::finish then takes the status and limit,
 * writes text or JSON and picks the exit code. A UsageProblem filled anywhere along the way makes
 * run write it with the usage text to err. All output goes into the out and err strings.
 */
#include "commandline.h"

#include <array>
#include <optional>
#include <vector>

#include "cli/json.h"
#include "data/numbertext.h"
#include "data/schema.h"
#include "en12266/en12266.h"
#include "i18n/catalogue.h"
#include "iec60534/iec60534.h"
#include "units/leakrate.h"

namespace kalvor::cli {

namespace {

// The command line always writes and reads numbers with a point.
constexpr std::string_view kSeparator = ".";

// Written to out for help, and to err after every usage error.
constexpr std::string_view kUsage =
    "usage: leakcalc en12266 --rate A-G --dn TEXT --medium liquid|gas [--inch] [--unit UNIT]\n"
    "                        [--as-typed] [--json]\n"
    "       leakcalc iec60534 --case CASE [--pin TEXT] [--pout TEXT] [--kv TEXT] [--seat TEXT]\n"
    "                         [--xt TEXT] [--fl TEXT] [--psi] [--inch] [--cv]\n"
    "                         [--set NAME=TEXT]... [--unit UNIT] [--as-typed] [--json]\n"
    "       leakcalc convert --leak NUMBER [--unit UNIT] [--json]\n"
    "       leakcalc units\n"
    "\n"
    "CASE  0 to 12, or gas-flow-q gas-ii gas-iii gas-iv gas-iv-s1 gas-v gas-vi\n"
    "      liquid-flow-q liquid-ii liquid-iii liquid-iv liquid-iv-s1 liquid-v\n"
    "UNIT  one of the names that 'leakcalc units' lists (m3/h and mm3/sec also do);\n"
    "      m\u00b3/h when omitted\n"
    "TEXT  a number in '.' notation: digits with at most one '.' (3, 3.5, .5); anything\n"
    "      else (3,5  -50  1e3  blanks, letters) is refused with exit 1. Left out or empty,\n"
    "      it is an empty editor. With --as-typed a TEXT is taken as typed into the\n"
    "      window instead and cleaned as the editor cleans it (digits and one '.' stay)\n"
    "NAME  a column of the settings (GasT1, OtherPamb, LiquidPv, ...); the settings are\n"
    "      the factory defaults otherwise\n";

// The position is the case number, so --case 3 and --case gas-iv pick the same entry.
constexpr std::array<std::string_view, iec60534::kLeakCaseCount> kCaseNames = {
    "gas-flow-q",    "gas-ii",    "gas-iii",    "gas-iv",    "gas-iv-s1",    "gas-v",    "gas-vi",
    "liquid-flow-q", "liquid-ii", "liquid-iii", "liquid-iv", "liquid-iv-s1", "liquid-v",
};

// A rate's position here is its index for the calculation: A is 0, C is 2, G is 6. Lower-case
// letters are not found.
constexpr std::string_view kRates = "ABCDEFG";

// A text that a message quotes, with control characters written out: an argument must not set
// the terminal's title or move its cursor.
std::string printable(std::string_view text)
{
    static constexpr char kHex[] = "0123456789abcdef";
    const auto hex = [](unsigned char byte) {
        return std::string{kHex[byte >> 4], kHex[byte & 15]};
    };
    std::string shown;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // Looking one byte ahead finds a C1 control; at the last byte next is 0, which no check
        // takes as a C1 second byte.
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

// A number a script passes: digits with at most one '.', nothing else. Scripts write what they
// mean; "3,5" read as 35 would be a limit ten times off.
bool isPlainNumber(std::string_view text)
{
    // '3', '3.5' and '.5' pass. '.' fails for want of a digit, '3.5.1' at its second point, and
    // '-50' and '1e3' at their first other character. An empty text has no digit and fails too.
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

struct UsageProblem
{
    // Filled by whichever step refuses the arguments; run prints it with the usage text.
    std::string what;
};

// The options of one command: values by name (the last one given counts), --set in order.
class Options
{
public:
    // Scans every pair and keeps the last match, so '--dn 3 --dn 4' gives 4. The views point into
    // args, which must outlive the Options.
    std::optional<std::string_view> value(std::string_view name) const
    {
        std::optional<std::string_view> found;
        for (const auto &[key, text] : m_values) {
            if (key == name)
                found = text;
        }
        return found;
    }
    // A flag is stored with an empty value, so having a value means it was given.
    bool flag(std::string_view name) const { return value(name).has_value(); }
    std::string_view valueOr(std::string_view name, std::string_view fallback) const
    {
        return value(name).value_or(fallback);
    }
    // Every --set in the order given, duplicates kept; the caller applies them in that order, so a
    // later one wins.
    const std::vector<std::string_view> &sets() const { return m_sets; }

    // Reads "--name value", "--name=value" and "--flag"; names outside the lists are refused.
    static std::optional<Options> parse(std::span<const std::string_view> args,
                                        std::span<const std::string_view> valueNames,
                                        std::span<const std::string_view> flagNames,
                                        UsageProblem &problem)
    {
        const auto contains = [](std::span<const std::string_view> list, std::string_view name) {
            for (std::string_view entry : list) {
                if (entry == name)
                    return true;
            }
            return false;
        };
        Options options;
        for (size_t i = 0; i < args.size(); ++i) {
            std::string_view arg = args[i];
            // Positional and single-dash arguments are refused here.
            if (!arg.starts_with("--")) {
                problem.what = "unexpected argument '" + printable(arg) + "'";
                return std::nullopt;
            }
            std::string_view name = arg.substr(2);
            std::optional<std::string_view> inlineValue;
            // Splits at the first '=', so '--set=GasT1=20' gives the name 'set' and the value
            // 'GasT1=20'.
            if (const size_t equals = name.find('='); equals != std::string_view::npos) {
                inlineValue = name.substr(equals + 1);
                name = name.substr(0, equals);
            }
            if (contains(flagNames, name)) {
                // '--json=1' is refused rather than read as on.
                if (inlineValue) {
                    problem.what = "--" + printable(name) + " takes no value";
                    return std::nullopt;
                }
                options.m_values.emplace_back(name, std::string_view());
            } else if (contains(valueNames, name)) {
                std::string_view text;
                if (inlineValue) {
                    text = *inlineValue;
                } else if (i + 1 < args.size()) {
                    text = args[++i];
                } else {
                    problem.what = "--" + printable(name) + " needs a value";
                    return std::nullopt;
                }
                // --set is kept apart because every one given counts, not just the last.
                if (name == "set")
                    options.m_sets.push_back(text);
                else
                    options.m_values.emplace_back(name, text);
            } else {
                // Any name outside both lists is refused, a bare '--' included.
                problem.what = "unknown option '" + printable(arg) + "'";
                return std::nullopt;
            }
        }
        return options;
    }

private:
    std::vector<std::pair<std::string_view, std::string_view>> m_values;
    std::vector<std::string_view> m_sets;
};

// The text of a number option as the calculation takes it: as given when it is a plain number,
// cleaned as the window's editor cleans it with --as-typed. A text that is neither leaves its
// refusal in status.
std::string numberText(const Options &options, std::string_view name, CalcStatus &status)
{
    // A missing option reads as empty text, which the calculation takes as an empty editor.
    const std::string_view text = options.valueOr(name, "");
    // With --as-typed nothing is refused here; ClearChars keeps what the editor would keep.
    if (options.flag("as-typed"))
        return ClearChars(text, kSeparator);
    // Empty text passes; any other text that is not plain, such as '3,5', is refused with the text
    // as the message's subject. The text is returned either way, so callers check status before
    // using it.
    if (!text.empty() && !isPlainNumber(text))
        status = {MessageId::InvalidNumber, std::string(text), {}};
    return std::string(text);
}

std::optional<int> unitIndex(const Options &options, UsageProblem &problem)
{
    // Without --unit, the first entry of kLeakUnits is used.
    const std::string_view text = options.valueOr("unit", kLeakUnits[0].text);
    int index = findLeakUnit(text);
    // The ASCII spellings are looked up as the superscript names, replacing the first lookup's
    // result.
    if (text == "m3/h")
        index = findLeakUnit("m³/h");
    else if (text == "mm3/sec")
        index = findLeakUnit("mm³/sec");
    // A negative index means no unit has that name.
    if (index < 0) {
        problem.what = "unknown unit '" + printable(text) + "' (see 'leakcalc units')";
        return std::nullopt;
    }
    return index;
}

std::optional<bool> parseBoolean(std::string_view text)
{
    // Only these exact spellings count; 'yes' or 'tRue' give nullopt and a usage error.
    if (text == "1" || text == "true" || text == "True" || text == "TRUE")
        return true;
    if (text == "0" || text == "false" || text == "False" || text == "FALSE")
        return false;
    return std::nullopt;
}

// What every computing command prints: the limit in m³/h, converted into the chosen unit.
class Report
{
public:
    Report(std::string &out, std::string &err, bool json) : m_out(out), m_err(err), m_json(json) {}

    // Writes the result or the problem; returns the exit code.
    // A status that is ok means that leak holds a new limit.
    int finish(const CalcStatus &status, double leak, int unit, const auto &writeDetails)
    {
        // A copy, since a conversion that fails turns an ok status into ResultTooLarge.
        CalcStatus outcome = status;
        std::optional<long double> converted;
        if (outcome.ok()) {
            // Conversion runs only for an ok status; otherwise converted stays empty and is never
            // read.
            converted = convertLeak(leak, unit);
            if (!converted || !isShowable(*converted))
                outcome = {MessageId::ResultTooLarge, {}};
        }

        // The subject is made printable before it enters the message, since it may be an argument
        // as given.
        const std::string message = outcome.ok()
                                        ? std::string()
                                        : messageText(outcome.message, Language::English,
                                                      printable(outcome.subject), outcome.detail);
        if (m_json) {
            JsonWriter json(m_out);
            // The object has the same keys on success and failure: on failure the four leak keys
            // are null, and error, plus messageField when there is one, appear.
            json.beginObject();
            json.field("ok", outcome.ok());
            if (!outcome.ok()) {
                json.field("error", message);
                if (const std::string_view field = messageField(outcome.message); !field.empty())
                    json.field("messageField", field);
            }
            writeDetails(json);
            json.field("unit", kLeakUnits[static_cast<size_t>(unit)].text);
            if (outcome.ok()) {
                json.field("leak", leak);
                json.field("leakText", formatLeak(leak, kSeparator));
                json.field("converted", static_cast<double>(*converted));
                json.field("convertedText", formatLeak(*converted, kSeparator));
            } else {
                json.null("leak").null("leakText").null("converted").null("convertedText");
            }
            json.endObject();
            m_out += '\n';
        } else if (outcome.ok()) {
            // Plain output is the converted limit alone; the unconverted leak appears only in
            // JSON.
            m_out += formatLeak(*converted, kSeparator);
            m_out += '\n';
        }
        // The message goes to err in both modes, JSON included.
        if (!outcome.ok()) {
            m_err += message;
            m_err += '\n';
            // A refused number or a failed calculation exits with InputProblem, not UsageError, so
            // no usage text follows.
            return InputProblem;
        }
        return Success;
    }

private:
    std::string &m_out;
    std::string &m_err;
    bool m_json;
};

int runEn12266(std::span<const std::string_view> args, std::string &out, std::string &err,
               UsageProblem &problem)
{
    static constexpr std::string_view kValues[] = {"rate", "dn", "medium", "unit"};
    static constexpr std::string_view kFlags[] = {"inch", "as-typed", "json"};
    const std::optional<Options> options = Options::parse(args, kValues, kFlags, problem);
    if (!options)
        return UsageError;

    const std::optional<std::string_view> rate = options->value("rate");
    // Must be exactly one upper-case letter from A to G; a missing rate, 'AB' or 'a' is refused.
    if (!rate || rate->size() != 1 || kRates.find((*rate)[0]) == std::string_view::npos) {
        problem.what = "--rate must be one of A, B, C, D, E, F, G";
        return UsageError;
    }
    const int rateIndex = static_cast<int>(kRates.find((*rate)[0]));

    // Without --medium, kNoMedium is passed on to the calculation.
    int medium = en12266::kNoMedium;
    if (const std::optional<std::string_view> name = options->value("medium")) {
        if (*name == "liquid") {
            medium = en12266::kLiquidMedium;
        } else if (*name == "gas") {
            medium = en12266::kGasMedium;
        } else {
            problem.what = "--medium must be liquid or gas";
            return UsageError;
        }
    }
    // The unit is checked before dn, so an unknown unit is a usage error even when dn is also bad.
    const std::optional<int> unit = unitIndex(*options, problem);
    if (!unit)
        return UsageError;

    CalcStatus status;
    // A refused dn leaves status set, and the calculation is then skipped.
    const std::string dn = numberText(*options, "dn", status);
    en12266::Fields fields;
    fields.UseMM = !options->flag("inch");
    if (status.ok())
        status = en12266::CalculateResults(rateIndex, medium, dn, kSeparator, fields);

    Report report(out, err, options->flag("json"));
    // finish reads fields.Leak only when the status is ok.
    return report.finish(status, fields.Leak, *unit, [&](JsonWriter &json) {
        json.field("command", "en12266");
        json.beginObject("inputs")
            .field("rate", *rate)
            .field("dn", dn)
            .field("medium", options->valueOr("medium", ""))
            .field("inch", options->flag("inch"))
            .endObject();
        json.beginObject("fields")
            .field("UseMM", fields.UseMM)
            .field("DN", fields.DN)
            .field("Factor", fields.Factor)
            .field("Leak", fields.Leak)
            .endObject();
    });
}

std::optional<int> leakCaseIndex(std::string_view text)
{
    for (size_t i = 0; i < kCaseNames.size(); ++i) {
        // A case matches by name or by its decimal index; '03' matches nothing because to_string
        // gives '3'.
        if (text == kCaseNames[i] || text == std::to_string(i))
            return static_cast<int>(i);
    }
    return std::nullopt;
}

int runIec60534(std::span<const std::string_view> args, std::string &out, std::string &err,
                UsageProblem &problem)
{
    static constexpr std::string_view kValues[] = {"case", "pin", "pout", "kv",  "seat",
                                                   "xt",   "fl",  "set",  "unit"};
    static constexpr std::string_view kFlags[] = {"psi", "inch", "cv", "as-typed", "json"};
    const std::optional<Options> options = Options::parse(args, kValues, kFlags, problem);
    if (!options)
        return UsageError;

    const std::optional<int> caseIndex = leakCaseIndex(options->valueOr("case", ""));
    if (!caseIndex) {
        problem.what = "--case must be 0 to 12 or one of the case names";
        return UsageError;
    }
    const std::optional<int> unit = unitIndex(*options, problem);
    if (!unit)
        return UsageError;

    iec60534::Configuration configuration;
    // Starts from the factory settings texts; each --set below replaces one of them.
    configuration.editors = factorySettingsTexts(kSeparator);
    configuration.usePsi = options->flag("psi");
    configuration.useInch = options->flag("inch");
    configuration.useCv = options->flag("cv");
    for (std::string_view assignment : options->sets()) {
        // Splits at the first '='; an assignment without one, or whose name is not a settings
        // column, is refused.
        const size_t equals = assignment.find('=');
        const int column = findSettingsColumn(assignment.substr(0, equals));
        if (equals == std::string_view::npos || column < 0) {
            problem.what = "--set needs NAME=TEXT with NAME a settings column, not '" +
                           printable(assignment) + "'";
            return UsageError;
        }
        const std::string_view text = assignment.substr(equals + 1);
        const auto settingsColumn = static_cast<SettingsColumn>(column);
        // Boolean texts must parse. The three unit switches also take the value, and since sets
        // come after the flags, a --set overrides --psi, --inch or --cv.
        if (columnInfo(settingsColumn).type == ColumnType::Boolean) {
            const std::optional<bool> on = parseBoolean(text);
            if (!on) {
                problem.what = "--set " + std::string(columnInfo(settingsColumn).name) +
                               " takes true or false";
                return UsageError;
            }
            if (settingsColumn == SettingsColumn::USEPSI)
                configuration.usePsi = *on;
            else if (settingsColumn == SettingsColumn::USEINCH)
                configuration.useInch = *on;
            else if (settingsColumn == SettingsColumn::USECV)
                configuration.useCv = *on;
        }
        // The text is stored as given, and texts for other column types are not checked here.
        configuration.editors[settingsColumn] = std::string(text);
    }
    // The command line has no unsaved editor: the stored row holds the same texts.
    configuration.stored = configuration.editors;
    // The factory seat table is copied row by row.
    for (const SeatRow &row : kFactorySeatRows)
        configuration.seatTable.push_back({row.seatDia, row.factor});

    CalcStatus refused;
    iec60534::Inputs inputs;
    // Read in this order; once one is refused the rest are skipped and stay empty, so only the
    // first bad number is reported.
    const std::pair<std::string_view, std::string *> texts[] = {
        {"pin", &inputs.pin},   {"pout", &inputs.pout}, {"kv", &inputs.kvs},
        {"seat", &inputs.seat}, {"xt", &inputs.xt},     {"fl", &inputs.fl}};
    for (const auto &[name, text] : texts) {
        if (refused.ok())
            *text = numberText(*options, name, refused);
    }
    iec60534::Fields fields;
    iec60534::RunResult result;
    // A refused input skips the calculation and becomes the result's status.
    if (refused.ok())
        result = iec60534::CalculateResults(*caseIndex, inputs, configuration, kSeparator, fields);
    else
        result.status = refused;

    Report report(out, err, options->flag("json"));
    return report.finish(
        result.status, fields[iec60534::Field::Leak], *unit, [&](JsonWriter &json) {
            json.field("command", "iec60534");
            json.field("case", *caseIndex);
            json.field("caseName", kCaseNames[static_cast<size_t>(*caseIndex)]);
            // caseText is written only when the catalogue has an entry for this case.
            if (const CatalogueEntry *entry =
                    findCatalogueEntry(Screen::Standard60534_4, "CBLeakClass", *caseIndex))
                json.field("caseText", entry->english);
            json.beginObject("inputs")
                .field("pin", inputs.pin)
                .field("pout", inputs.pout)
                .field("kv", inputs.kvs)
                .field("seat", inputs.seat)
                .field("xt", inputs.xt)
                .field("fl", inputs.fl)
                .endObject();
            json.beginObject("switches")
                .field("psi", configuration.usePsi)
                .field("inch", configuration.useInch)
                .field("cv", configuration.useCv)
                .endObject();
            json.beginObject("settings");
            for (int i = 0; i < kSettingsColumnCount; ++i) {
                const ColumnInfo &column = kSettingsColumns[static_cast<size_t>(i)];
                // Only Float and Text columns are listed; the Boolean ones show up under switches.
                if (column.type == ColumnType::Float || column.type == ColumnType::Text)
                    json.field(column.name, configuration.editors.texts[static_cast<size_t>(i)]);
            }
            json.endObject();
            json.beginObject("fields");
            for (int i = 0; i < iec60534::kFieldCount; ++i) {
                const auto field = static_cast<iec60534::Field>(i);
                // Fields the calculation did not write are null, not whatever value they were left
                // with.
                if (result.written.test(static_cast<size_t>(i)))
                    json.field(iec60534::fieldName(field), fields[field]);
                else
                    json.null(iec60534::fieldName(field));
            }
            json.endObject();
            // choked is null when the result holds no value for it.
            if (result.choked)
                json.field("choked", *result.choked);
            else
                json.null("choked");
        });
}

int runConvert(std::span<const std::string_view> args, std::string &out, std::string &err,
               UsageProblem &problem)
{
    static constexpr std::string_view kValues[] = {"leak", "unit"};
    static constexpr std::string_view kFlags[] = {"json"};
    const std::optional<Options> options = Options::parse(args, kValues, kFlags, problem);
    if (!options)
        return UsageError;
    // --leak is required; its text goes through parseNumber, not isPlainNumber as in the other
    // commands.
    const std::optional<std::string_view> leakText = options->value("leak");
    if (!leakText) {
        problem.what = "convert needs --leak NUMBER";
        return UsageError;
    }
    const std::optional<int> unit = unitIndex(*options, problem);
    if (!unit)
        return UsageError;

    const std::optional<double> leak = parseNumber(*leakText, kSeparator);
    CalcStatus status;
    // An unreadable number, or one too large to show, is refused; the 0 then passed as leak is
    // never read, because finish reads leak only for an ok status.
    if (!leak)
        status = {MessageId::InvalidNumber, std::string(*leakText)};
    else if (!isShowable(*leak))
        status = {MessageId::ResultTooLarge, {}};

    Report report(out, err, options->flag("json"));
    return report.finish(status, leak.value_or(0), *unit, [&](JsonWriter &json) {
        json.field("command", "convert");
        json.beginObject("inputs").field("leak", *leakText).endObject();
    });
}

int listUnits(std::span<const std::string_view> args, std::string &out, UsageProblem &problem)
{
    // Any argument at all is a usage error.
    if (!args.empty()) {
        problem.what = "units takes no options";
        return UsageError;
    }
    // One unit name per line, in table order.
    for (const LeakUnit &unit : kLeakUnits) {
        out += unit.text;
        out += '\n';
    }
    return Success;
}

} // namespace

int run(std::span<const std::string_view> args, std::string &out, std::string &err)
{
    UsageProblem problem;
    // Stays UsageError unless a command runs, so an empty or unknown command falls through to the
    // usage message.
    int code = UsageError;
    if (args.empty()) {
        problem.what = "a command is needed";
    } else if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        out += kUsage;
        return Success;
    } else {
        // Each command sees only the arguments after its name.
        const std::span<const std::string_view> rest = args.subspan(1);
        if (args[0] == "en12266")
            code = runEn12266(rest, out, err, problem);
        else if (args[0] == "iec60534")
            code = runIec60534(rest, out, err, problem);
        else if (args[0] == "convert")
            code = runConvert(rest, out, err, problem);
        else if (args[0] == "units")
            code = listUnits(rest, out, problem);
        else
            problem.what = "unknown command '" + printable(args[0]) + "'";
    }
    // Only usage errors get the usage text; each command has already written its own InputProblem
    // messages.
    if (code == UsageError) {
        err += "leakcalc: " + problem.what + "\n";
        err += kUsage;
    }
    return code;
}

} // namespace kalvor::cli
