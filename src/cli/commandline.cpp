#include "commandline.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <array>
#include <optional>
#include <vector>

#include "cli/batch.h"
#include "cli/json.h"
#include "cli/platform.h"
#include "cli/valve.h"
#include "core/numbers/csv.h"
#include "core/numbers/numbertext.h"
#include "core/settings/schema.h"
#include "core/standards/en12266.h"
#include "core/text/catalogue.h"
#include "core/standards/iec60534.h"
#include "core/standards/sizestandard.h"
#include "core/units/leakrate.h"
#include "core/verdict/limitsseries.h"
#include "core/verdict/sizedlimits.h"

namespace kalvor::cli {

namespace {

// The usage, by command: each command's lines, then the notes on the words they use.
struct Synopsis
{
    std::string_view command;
    std::string_view lines; // after "leakcalc "
};
constexpr Synopsis kSynopses[] = {
    {"en12266", "en12266 --rate A-G --dn TEXT --medium liquid|gas [--inch] [--unit UNIT]\n"
                "                        [MEASUREMENT] [--as-typed] [--json]\n"},
    {"iec60534", "iec60534 --case CASE [--pin TEXT] [--pout TEXT] [--kv TEXT] [--seat TEXT]\n"
                 "                         [--xt TEXT] [--fl TEXT] [--psi] [--inch] [--cv]\n"
                 "                         [--set NAME=TEXT]... [--unit UNIT] [MEASUREMENT]\n"
                 "                         [--as-typed] [--json]\n"},
    {"table", "table en12266 --rate A-G --medium liquid|gas [--inch] [--unit UNIT]\n"
              "                              [--bubble-ml TEXT] [--drop-ml TEXT]\n"},
    {"table", "table iec60534 --case gas-v|gas-vi|liquid-v [--pin TEXT] [--pout TEXT]\n"
              "                               [--psi] [--inch] [--set NAME=TEXT]... [--unit UNIT]\n"
              "                               [--bubble-ml TEXT] [--drop-ml TEXT]\n"},
    {"batch", "batch [FILE|-] [--bubble-ml TEXT] [--drop-ml TEXT] [--set NAME=TEXT]...\n"},
    {"convert", "convert --leak NUMBER [--unit UNIT] [--json]\n"},
    {"units", "units\n"},
    {"", "--help | --version | COMMAND --help\n"},
};
constexpr std::string_view kSizedTableSynopsis =
    "table STANDARD [--rate R|--seat S] --medium liquid|gas [--unit UNIT]\n"
    "                              [--bubble-ml TEXT] [--drop-ml TEXT]\n";

struct Note
{
    std::string_view word;
    std::string_view commands; // the commands that use it, or "" for every one
    std::string_view text;
    bool sized = false; // used by the standards held as data too
};
constexpr Note kNotes[] = {
    {"CASE", "iec60534 table",
     "CASE  0 to 12, or gas-flow-q gas-ii gas-iii gas-iv gas-iv-s1 gas-v gas-vi\n"
     "      liquid-flow-q liquid-ii liquid-iii liquid-iv liquid-iv-s1 liquid-v\n"},
    {"UNIT", "en12266 iec60534 table convert",
     "UNIT  one of the names that 'leakcalc units' lists (m3/h and mm3/sec also do);\n"
     "      m\u00b3/h when omitted\n",
     true},
    {"TEXT", "en12266 iec60534 table batch",
     "TEXT  a number in '.' notation: digits with at most one '.' (3, 3.5, .5); anything\n"
     "      else (3,5  -50  1e3  blanks, letters) is refused with exit 1. Left out or empty,\n"
     "      it is an empty editor. With --as-typed a TEXT is taken as typed into the\n"
     "      window instead and cleaned as the editor cleans it (digits and one '.' stay).\n"
     "      --dn and --seat also take the size labels that 'leakcalc table' prints\n"
     "      (DN 100, NPS 1\u00bc, 50 mm, 1.9685039 in) in their own mode\n",
     true},
    {"NAME", "iec60534 table batch",
     "NAME  a column of the settings (GasT1, OtherPamb, LiquidPv, ...); the settings are\n"
     "      the factory defaults otherwise\n"},
    {"MEASUREMENT", "en12266 iec60534",
     "MEASUREMENT  what the bench measured, for a verdict: PASS (exit 0) or FAIL (exit 3),\n"
     "      the measured leak and the limit in UNIT, and the percentage of the limit; either\n"
     "      --measured TEXT [--measured-unit UNIT]   a leak read in a unit (--unit if omitted)\n"
     "      or --count TEXT --seconds TEXT --bubbles|--drops|--ml [--bubble-ml TEXT]\n"
     "      [--drop-ml TEXT]   a count over a time (a bubble 0.15 ml, a drop 0.0625 ml)\n",
     true},
    {"FILE", "batch",
     "FILE  a CSV valve list (standard input when omitted or -): a header naming the columns,\n"
     "      standard (en12266, iec60534 or a STANDARD) among them, then one valve per row;\n"
     "      the columns are the options' names (rate dn medium case pin pout kv seat xt fl\n"
     "      inch psi cv unit measured measured_unit count seconds counted, and nps and\n"
     "      seat_type for a STANDARD's --nps and --seat), inch, psi and cv 0 or 1,\n"
     "      counted bubbles, drops or ml; names match in any case, blanks around them aside;\n"
     "      other columns pass through. A header with semicolons and no comma makes a\n"
     "      semicolon list, whose numbers have a decimal comma (3,5). Each row is written\n"
     "      again, in the list's separator and decimal mark, with limit_m3h, limit,\n"
     "      limit_unit, verdict, percent, status and message, in the list's own columns of\n"
     "      those names where it has them\n"},
    {"EXIT", "",
     "EXIT  0  done: the limit, a PASS, the table, or a batch whose every row has its answer\n"
     "      1  an input problem: a number that is none, a refused run, a table or batch row\n"
     "         with a problem, a list without a header, a file that cannot be read, or\n"
     "         output that cannot be written; the reason goes to standard error (a batch\n"
     "         row's to its status and message)\n"
     "      2  a usage error: an unknown command or option, a missing or wrong choice; the\n"
     "         usage follows\n"
     "      3  a valve fails its verdict (FAIL); in a batch this wins over 1\n"},
};

// The option that picks a standard's rate or seat type: "--rate", "--seat"; empty for none.
std::string_view choiceOption(const sizestd::SizeStandard &standard)
{
    if (standard.choiceKey == "rate")
        return "rate";
    return standard.choiceKey.empty() ? std::string_view() : "seat";
}

// "--rate A|AA|B ", "--seat soft|metal ", or nothing.
std::string choiceSynopsis(const sizestd::SizeStandard &standard)
{
    if (choiceOption(standard).empty())
        return {};
    std::string text = "--" + std::string(choiceOption(standard)) + " ";
    for (size_t i = 0; i < standard.choices.size(); ++i)
        text += (i > 0 ? "|" : "") + std::string(standard.choices[i].name);
    return text + " ";
}

// The lines of the standards held as data, after the two of their own.
std::string sizedSynopsis(const sizestd::SizeStandard &standard)
{
    const std::string indent(standard.command.size() + 17, ' ');
    return std::string(standard.command) + " " + choiceSynopsis(standard) +
           "--dn TEXT|--nps TEXT\n" + indent + "--medium liquid|gas [--unit UNIT] [MEASUREMENT]\n" +
           indent + "[--as-typed] [--json]\n";
}

// Their editions and sizes, for the help of any of them.
std::string sizedNote()
{
    std::string text = "STANDARD  the limits of these standards, each by its size in DN or NPS\n"
                       "      (ISO 6708: DN 100 is NPS 4; --dn and --nps take either, and the\n"
                       "      labels DN 100 and NPS 1\u00bc):\n";
    for (const sizestd::SizeStandard &standard : sizestd::sizeStandards())
        text += "      " + std::string(standard.command) +
                std::string(10 - std::min<size_t>(standard.command.size(), 9), ' ') +
                std::string(standard.editionEnglish) + "\n";
    text += "      A count of drops (liquid) or bubbles (gas) is judged against the count the\n"
            "      standard prints; any other measurement against its volume. Where one of the\n"
            "      two is missing, the settings' bubble or drop volume stands in, and the answer\n"
            "      says so (at 0.15 ml per bubble)\n";
    return text;
}

// The usage of one command, or of all for an empty or unknown name.
std::string usage(std::string_view command)
{
    const bool sized = sizestd::findSizeStandard(command) >= 0;
    const bool known =
        sized || std::any_of(std::begin(kSynopses), std::end(kSynopses) - 1,
                             [&](const Synopsis &s) { return s.command == command; });
    const bool all = !known;
    std::string text;
    const auto add = [&](std::string_view lines) {
        text += text.empty() ? "usage: leakcalc " : "       leakcalc ";
        text += lines;
    };
    for (const Synopsis &synopsis : kSynopses) {
        if (all && synopsis.lines.starts_with("table en12266")) {
            for (const sizestd::SizeStandard &standard : sizestd::sizeStandards())
                add(sizedSynopsis(standard));
        }
        if (!all && synopsis.command != command)
            continue;
        add(synopsis.lines);
        if (synopsis.lines.starts_with("table iec60534") && (all || command == "table"))
            add(kSizedTableSynopsis);
    }
    if (sized)
        add(sizedSynopsis(
            sizestd::sizeStandards()[static_cast<size_t>(sizestd::findSizeStandard(command))]));
    text += '\n';
    if (all || sized || command == "table" || command == "batch")
        text += sizedNote();
    for (const Note &note : kNotes) {
        bool used = all || note.commands.empty() || (sized && note.sized);
        for (size_t at = 0; !used && at < note.commands.size();) {
            const size_t end = std::min(note.commands.find(' ', at), note.commands.size());
            used = note.commands.substr(at, end - at) == command;
            at = end + 1;
        }
        if (used)
            text += note.text;
    }
    return text;
}

bool asksForHelp(std::span<const std::string_view> args)
{
    return std::any_of(args.begin(), args.end(),
                       [](std::string_view arg) { return arg == "--help" || arg == "-h"; });
}

struct UsageProblem
{
    std::string what;
};

// The options of one command: values by name (the last one given counts), --set in order.
class Options
{
public:
    std::optional<std::string_view> value(std::string_view name) const
    {
        std::optional<std::string_view> found;
        for (const auto &[key, text] : m_values) {
            if (key == name)
                found = text;
        }
        return found;
    }
    bool flag(std::string_view name) const { return value(name).has_value(); }
    std::string_view valueOr(std::string_view name, std::string_view fallback) const
    {
        return value(name).value_or(fallback);
    }
    const std::vector<std::string_view> &sets() const { return m_sets; }

    // Reads "--name value", "--name=value" and "--flag"; names outside the lists are refused.
    // With somewhere for it, one argument that is no option is taken too.
    static std::optional<Options> parse(std::span<const std::string_view> args,
                                        std::span<const std::string_view> valueNames,
                                        std::span<const std::string_view> flagNames,
                                        UsageProblem &problem,
                                        std::optional<std::string_view> *positional = nullptr)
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
            if (!arg.starts_with("--") && positional && !*positional) {
                *positional = arg;
                continue;
            }
            if (!arg.starts_with("--")) {
                problem.what = "unexpected argument '" + printable(arg) + "'";
                return std::nullopt;
            }
            std::string_view name = arg.substr(2);
            std::optional<std::string_view> inlineValue;
            if (const size_t equals = name.find('='); equals != std::string_view::npos) {
                inlineValue = name.substr(equals + 1);
                name = name.substr(0, equals);
            }
            if (contains(flagNames, name)) {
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
                if (name == "set")
                    options.m_sets.push_back(text);
                else
                    options.m_values.emplace_back(name, text);
            } else {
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

std::string verdictLine(const ValveResult &result, int unit);

// The limit in m³/h and in the chosen unit, and the verdict when a measurement was given. The
// details are the command's own JSON members.
class Report
{
public:
    Report(std::string &out, std::string &err, bool json) : m_out(out), m_err(err), m_json(json) {}

    // Writes the result or the problem; returns the exit code. A status that is ok means that
    // leak holds a new limit, converted into the unit.
    int finish(const CalcStatus &status, double leak, long double converted, int unit,
               const auto &writeDetails, const auto &writeMeasurement, const ValveResult *valve)
    {
        const std::string message = statusMessage(status);
        const std::optional<Verdict> verdict = valve ? valve->verdict : std::nullopt;
        std::string leakText = formatLeak(leak, kSeparator);
        std::string convertedText = formatLeak(converted, kSeparator);
        // A count judged against a count leaves the limit's texts as they are.
        const bool byCount = valve && valve->sizedBy && valve->sizedBy->byCount;
        if (verdict && !byCount) {
            // The limit as the verdict shows it, beside the measured leak.
            leakText = formatVerdictLeaks(*valve->measured, leak, verdict->pass, kSeparator).limit;
            convertedText =
                formatVerdictLeaks(valve->measuredConverted, converted, verdict->pass, kSeparator)
                    .limit;
        }
        if (m_json) {
            JsonWriter json(m_out);
            json.beginObject();
            json.field("ok", status.ok());
            if (!status.ok()) {
                json.field("error", message);
                if (const std::string_view field = messageField(status.message); !field.empty())
                    json.field("messageField", field);
            }
            writeDetails(json);
            json.field("unit", kLeakUnits[static_cast<size_t>(unit)].text);
            if (status.ok()) {
                json.field("leak", leak);
                json.field("leakText", leakText);
                json.field("converted", static_cast<double>(converted));
                json.field("convertedText", convertedText);
            } else {
                json.null("leak").null("leakText").null("converted").null("convertedText");
            }
            writeMeasurement(json);
            json.endObject();
            m_out += '\n';
        } else if (verdict) {
            m_out += verdictLine(*valve, unit);
            m_out += '\n';
        } else if (status.ok()) {
            m_out += formatLeak(converted, kSeparator);
            if (valve && !valve->assumption.empty())
                m_out += " " + valve->assumption;
            m_out += '\n';
        }
        if (!status.ok()) {
            m_err += message;
            m_err += '\n';
            return InputProblem;
        }
        return verdict && !verdict->pass ? VerdictFail : Success;
    }

    // A command without a verdict.
    int finish(const CalcStatus &status, double leak, long double converted, int unit,
               const auto &writeDetails)
    {
        return finish(
            status, leak, converted, unit, writeDetails, [](JsonWriter &) {}, nullptr);
    }

private:
    std::string &m_out;
    std::string &m_err;
    bool m_json;
};

constexpr std::string_view kCountedNames[] = {"bubbles", "drops", "ml"};

// The options that describe a valve, as keys; the measurement's counted thing from its flags.
std::optional<ValveTexts> valveTexts(const Options &options, UsageProblem &problem)
{
    ValveTexts texts;
    for (int i = 0; i < kKeyCount; ++i) {
        const auto key = static_cast<Key>(i);
        std::string option(kKeyNames[static_cast<size_t>(i)]);
        if (key == Key::MeasuredUnit)
            option = "measured-unit";
        if (key == Key::Inch || key == Key::Psi || key == Key::Cv) {
            if (options.flag(option))
                texts[key] = "1";
        } else if (key != Key::Counted) {
            texts[key] = options.value(option);
        }
    }
    for (const std::string_view counted : kCountedNames) {
        if (!options.flag(counted))
            continue;
        if (texts[Key::Counted]) {
            problem.what = "--count needs exactly one of --bubbles, --drops, --ml";
            return std::nullopt;
        }
        texts[Key::Counted] = counted;
    }
    return texts;
}

// What a standard held as data counts, per minute.
std::string_view countUnitText(const sizestd::Result &result)
{
    return result.countedThing == CountedThing::Bubbles ? "bubbles/min" : "drops/min";
}

// A standard held as data: its commands' --seat names the seat type, a list's seat_type.
void seatIsSeatType(ValveTexts &texts)
{
    texts[Key::SeatType] = texts[Key::Seat];
    texts[Key::Seat].reset();
}

// PASS or FAIL, the measured leak and the limit in the unit, and the share of the limit.
std::string verdictLine(const ValveResult &result, int unit)
{
    if (!result.verdict)
        return {};
    const bool byCount = result.sizedBy && result.sizedBy->byCount;
    const std::string_view unitText =
        byCount ? countUnitText(result.sized) : kLeakUnits[static_cast<size_t>(unit)].text;
    const bool pass = result.verdict->pass;
    const VerdictTexts texts =
        byCount
            ? formatVerdictLeaks(result.sizedBy->measured, result.sizedBy->limit, pass, kSeparator)
            : formatVerdictLeaks(result.measuredConverted, result.converted, pass, kSeparator);
    std::string line = pass ? "PASS" : "FAIL";
    line += " measured " + texts.measured + " ";
    line += unitText;
    line += ", limit " + texts.limit + " ";
    line += unitText;
    if (result.verdict->percent)
        line += ", " + formatPercent(*result.verdict->percent, pass, kSeparator) + " %";
    else
        line += ", no visible leakage allowed";
    if (!result.assumption.empty())
        line += ", " + result.assumption;
    return line;
}

void writeMeasurement(JsonWriter &json, const Valve &valve, const ValveTexts &texts,
                      const ValveResult &result, const CountVolumes &volumes)
{
    if (valve.measurement == MeasurementKind::None)
        return;
    json.beginObject("measurement");
    if (valve.measurement == MeasurementKind::Value) {
        json.field("given", "value")
            .field("value", texts[Key::Measured].value_or(""))
            .field("unit", kLeakUnits[static_cast<size_t>(valve.measuredUnit)].text);
    } else {
        json.field("given", "count")
            .field("count", texts[Key::Count].value_or(""))
            .field("seconds", texts[Key::Seconds].value_or(""))
            .field("counted", texts[Key::Counted].value_or(""));
        if (valve.counted == CountedThing::Bubbles)
            json.field("volumeMl", volumes.bubbleMl);
        else if (valve.counted == CountedThing::Drops)
            json.field("volumeMl", volumes.dropMl);
        else
            json.field("volumeMl", 1.0);
    }
    json.endObject();
    if (result.sizedBy) {
        json.field("judged_by", result.sizedBy->byCount ? "count" : "volume");
        if (result.sizedBy->byCount) {
            json.field("measured_count_per_min", result.sizedBy->measured);
            json.field("measuredCountText",
                       formatVerdictLeaks(result.sizedBy->measured, result.sizedBy->limit,
                                          result.verdict->pass, kSeparator)
                           .measured);
        }
    }
    if (result.measured && !(result.sizedBy && result.sizedBy->byCount)) {
        const bool pass = result.verdict && result.verdict->pass;
        json.field("measured", *result.measured);
        json.field("measuredText",
                   formatVerdictLeaks(*result.measured, result.leak, pass, kSeparator).measured);
        json.field("measuredConverted", static_cast<double>(result.measuredConverted));
        json.field("measuredConvertedText",
                   formatVerdictLeaks(result.measuredConverted, result.converted, pass, kSeparator)
                       .measured);
    } else {
        json.null("measured").null("measuredText").null("measuredConverted");
        json.null("measuredConvertedText");
    }
    if (result.verdict) {
        json.field("verdict", result.verdict->pass ? "pass" : "fail");
        if (result.verdict->percent) {
            json.field("percent", static_cast<double>(*result.verdict->percent));
            json.field("percentText",
                       formatPercent(*result.verdict->percent, result.verdict->pass, kSeparator));
        } else {
            json.null("percent").null("percentText");
        }
    } else {
        json.null("verdict").null("percent").null("percentText");
    }
}

// The options that en12266 and iec60534 share.
constexpr std::string_view kValveValues[] = {"unit",    "measured",  "measured-unit", "count",
                                             "seconds", "bubble-ml", "drop-ml"};
constexpr std::string_view kValveFlags[] = {"inch", "as-typed", "json", "bubbles", "drops", "ml"};

// Reads a valve command's options into the valve and its settings; false after a usage error.
bool readValveCommand(Standard standard, std::span<const std::string_view> args,
                      std::span<const std::string_view> ownValues,
                      std::span<const std::string_view> ownFlags, Options &options,
                      ValveTexts &texts, Valve &valve, RunSettings &settings, UsageProblem &problem,
                      int sizeStandard = -1)
{
    std::vector<std::string_view> values(ownValues.begin(), ownValues.end());
    values.insert(values.end(), std::begin(kValveValues), std::end(kValveValues));
    std::vector<std::string_view> flags(ownFlags.begin(), ownFlags.end());
    flags.insert(flags.end(), std::begin(kValveFlags), std::end(kValveFlags));
    std::optional<Options> parsed = Options::parse(args, values, flags, problem);
    if (!parsed)
        return false;
    options = std::move(*parsed);
    std::optional<ValveTexts> given = valveTexts(options, problem);
    if (!given)
        return false;
    texts = *given;
    if (standard == Standard::Sized)
        seatIsSeatType(texts);
    return readValve(standard, texts, valve, problem.what, sizeStandard) &&
           makeRunSettings(options.sets(), options.value("bubble-ml"), options.value("drop-ml"),
                           options.flag("as-typed"), settings, problem.what);
}

int runEn12266(std::span<const std::string_view> args, std::string &out, std::string &err,
               UsageProblem &problem)
{
    static constexpr std::string_view kValues[] = {"rate", "dn", "medium"};
    Options options;
    ValveTexts texts;
    Valve valve;
    RunSettings settings;
    if (!readValveCommand(Standard::En12266, args, kValues, {}, options, texts, valve, settings,
                          problem))
        return UsageError;

    ValveResult result;
    computeValve(valve, texts, settings, result);
    Report report(out, err, options.flag("json"));
    return report.finish(
        result.status, result.leak, result.converted, valve.unit,
        [&](JsonWriter &json) {
            json.field("command", "en12266");
            json.beginObject("inputs")
                .field("rate", texts[Key::Rate].value_or(""))
                .field("dn", result.dn)
                .field("medium", texts[Key::Medium].value_or(""))
                .field("inch", valve.inch)
                .endObject();
            json.beginObject("fields")
                .field("UseMM", result.en.useMm)
                .field("DN", result.en.dn)
                .field("Factor", result.en.factor)
                .field("Leak", result.en.leak)
                .endObject();
        },
        [&](JsonWriter &json) { writeMeasurement(json, valve, texts, result, settings.volumes); },
        &result);
}

int runIec60534(std::span<const std::string_view> args, std::string &out, std::string &err,
                UsageProblem &problem)
{
    static constexpr std::string_view kValues[] = {"case", "pin", "pout", "kv",
                                                   "seat", "xt",  "fl",   "set"};
    static constexpr std::string_view kFlags[] = {"psi", "cv"};
    Options options;
    ValveTexts texts;
    Valve valve;
    RunSettings settings;
    if (!readValveCommand(Standard::Iec60534, args, kValues, kFlags, options, texts, valve,
                          settings, problem))
        return UsageError;

    ValveResult result;
    computeValve(valve, texts, settings, result);
    const iec60534::Configuration &configuration = settings.iec.configuration;
    const iec60534::Inputs &inputs = settings.iec;
    // An empty xT or FL that the run read stands for its default.
    const auto factorText = [](const TypedNumber &typed, bool defaulted, double factor) {
        return defaulted ? iec60534::defaultText(factor, kSeparator) : typed.text;
    };
    Report report(out, err, options.flag("json"));
    return report.finish(
        result.status, result.leak, result.converted, valve.unit,
        [&](JsonWriter &json) {
            json.field("command", "iec60534");
            json.field("case", valve.leakCase);
            json.field("caseName", leakCaseName(valve.leakCase));
            if (const CatalogueEntry *entry =
                    findCatalogueEntry(Screen::Standard60534_4, "CBLeakClass", valve.leakCase))
                json.field("caseText", entry->english);
            json.beginObject("inputs")
                .field("pin", inputs.pin.text)
                .field("pout", inputs.pout.text)
                .field("kv", inputs.kvs.text)
                .field("seat", inputs.seat.text)
                .field("xt", factorText(inputs.xt, result.iec.xtDefaulted, iec60534::kDefaultXt))
                .field("fl", factorText(inputs.fl, result.iec.flDefaulted, iec60534::kDefaultFl))
                .endObject();
            json.beginObject("switches")
                .field("psi", configuration.usePsi)
                .field("inch", configuration.useInch)
                .field("cv", configuration.useCv)
                .endObject();
            json.beginObject("settings");
            for (int i = 0; i < kSettingsColumnCount; ++i) {
                const ColumnInfo &column = kSettingsColumns[static_cast<size_t>(i)];
                if (column.type == ColumnType::Float || column.type == ColumnType::Text)
                    json.field(column.name,
                               configuration.editors.numbers[static_cast<size_t>(i)].text);
            }
            json.endObject();
            json.beginObject("fields");
            for (int i = 0; i < iec60534::kFieldCount; ++i) {
                const auto field = static_cast<iec60534::Field>(i);
                if (result.iec.written.test(static_cast<size_t>(i)))
                    json.field(iec60534::fieldName(field), result.iec.fields[field]);
                else
                    json.null(iec60534::fieldName(field));
            }
            json.endObject();
            if (result.iec.choked)
                json.field("choked", *result.iec.choked);
            else
                json.null("choked");
        },
        [&](JsonWriter &json) { writeMeasurement(json, valve, texts, result, settings.volumes); },
        &result);
}

// The limit's details in JSON: the standard, its edition, the sizes, the count and the working.
void writeSizedDetails(JsonWriter &json, const sizestd::SizeStandard &standard, const Valve &valve,
                       const ValveTexts &texts, const ValveResult &result)
{
    const sizestd::Result &sized = result.sized;
    const sizestd::Choice &choice = standard.choices[static_cast<size_t>(valve.choice)];
    json.field("command", standard.command);
    json.field("standard", standard.name);
    json.field("edition", standard.editionEnglish);
    json.beginObject("inputs");
    if (!standard.choiceKey.empty())
        json.field(standard.choiceKey, choice.name);
    json.field(texts[Key::Nps] ? "nps" : "dn", result.dn)
        .field("medium", texts[Key::Medium].value_or(""))
        .endObject();
    json.field("choiceText", choice.english);
    if (!result.status.ok() && sized.steps.empty()) {
        json.null("dn").null("nps").null("limit_m3h").null("limit_count_per_min");
        return;
    }
    json.field("dn", sized.dn).field("nps", sized.nps);
    json.field("sizeLabel", sizestd::sizeLabel(sizestd::SizeBasis::Dn, sized.dn) + " / " +
                                sizestd::sizeLabel(sizestd::SizeBasis::Nps, sized.nps));
    json.field("noVisibleLeakage", sized.noVisibleLeakage);
    json.field("limit_m3h", sized.limit);
    if (sized.countPerMinute) {
        json.field("limit_count_per_min", *sized.countPerMinute);
        json.field("count_unit", countUnitText(sized));
    } else {
        json.null("limit_count_per_min");
    }
    // Every settings volume used: for the limit in m³/h, or for a counted leak judged as a volume.
    const SizedVerdict *verdict = result.sizedBy ? &*result.sizedBy : nullptr;
    if (const std::optional<double> bubble =
            sized.assumedBubbleMl ? sized.assumedBubbleMl
                                  : (verdict ? verdict->assumedBubbleMl : std::nullopt))
        json.field("assumed_bubble_ml", *bubble);
    if (const std::optional<double> drop = sized.assumedDropMl
                                               ? sized.assumedDropMl
                                               : (verdict ? verdict->assumedDropMl : std::nullopt))
        json.field("assumed_drop_ml", *drop);
    if (sized.conventionDropsPerMl > 0)
        json.field("standard_drops_per_ml", sized.conventionDropsPerMl);
    json.field("assumption", result.assumption);
    json.beginArray("working");
    for (const sizestd::Step &step : sized.steps) {
        json.beginObject()
            .field("name", step.english)
            .field("formula", step.formula)
            .field("value", step.value)
            .field("unit", step.unitEnglish)
            .endObject();
    }
    json.endArray();
}

int runSized(int index, std::span<const std::string_view> args, std::string &out, std::string &err,
             UsageProblem &problem)
{
    const sizestd::SizeStandard &standard = sizestd::sizeStandards()[static_cast<size_t>(index)];
    Options options;
    ValveTexts texts;
    Valve valve;
    RunSettings settings;
    static constexpr std::string_view kValues[] = {"rate", "seat", "dn", "nps", "medium"};
    if (!readValveCommand(Standard::Sized, args, kValues, {}, options, texts, valve, settings,
                          problem, index))
        return UsageError;
    ValveResult result;
    computeValve(valve, texts, settings, result);
    Report report(out, err, options.flag("json"));
    return report.finish(
        result.status, result.leak, result.converted, valve.unit,
        [&](JsonWriter &json) { writeSizedDetails(json, standard, valve, texts, result); },
        [&](JsonWriter &json) { writeMeasurement(json, valve, texts, result, settings.volumes); },
        &result);
}

int runConvert(std::span<const std::string_view> args, std::string &out, std::string &err,
               UsageProblem &problem)
{
    static constexpr std::string_view kValues[] = {"leak", "unit"};
    static constexpr std::string_view kFlags[] = {"json"};
    const std::optional<Options> options = Options::parse(args, kValues, kFlags, problem);
    if (!options)
        return UsageError;
    const std::optional<std::string_view> leakText = options->value("leak");
    if (!leakText) {
        problem.what = "convert needs --leak NUMBER";
        return UsageError;
    }
    const std::string_view unitText = options->valueOr("unit", "m3/h");
    const int unit = findUnit(unitText);
    if (unit < 0) {
        problem.what = "unknown unit '" + printable(unitText) + "' (see 'leakcalc units')";
        return UsageError;
    }

    const std::optional<double> leak = parseNumber(*leakText, kSeparator);
    CalcStatus status;
    long double converted = 0;
    if (!leak)
        status = {MessageId::InvalidNumber, std::string(*leakText)};
    else if (!isShowable(*leak) || !isShowable(converted = *convertLeak(*leak, unit)))
        status = {MessageId::ResultTooLarge, {}};

    Report report(out, err, options->flag("json"));
    return report.finish(status, leak.value_or(0), converted, unit, [&](JsonWriter &json) {
        json.field("command", "convert");
        json.beginObject("inputs").field("leak", *leakText).endObject();
    });
}

// A standard held as data over its own series, DN or NPS: each row the single command's run
// for its size.
int runSizedTable(int index, std::span<const std::string_view> args, std::string &out,
                  std::string &err, UsageProblem &problem)
{
    static constexpr std::string_view kValues[] = {"rate", "seat",      "medium",
                                                   "unit", "bubble-ml", "drop-ml"};
    const std::optional<Options> options = Options::parse(args, kValues, {}, problem);
    if (!options)
        return UsageError;
    std::optional<ValveTexts> texts = valveTexts(*options, problem);
    if (!texts)
        return UsageError;
    seatIsSeatType(*texts);
    (*texts)[Key::Dn] = "1"; // each row gives its own
    Valve valve;
    RunSettings settings;
    if (!readValve(Standard::Sized, *texts, valve, problem.what, index) ||
        !makeRunSettings({}, options->value("bubble-ml"), options->value("drop-ml"), false,
                         settings, problem.what))
        return UsageError;
    if (!settings.volumesStatus.ok()) {
        err += statusMessage(settings.volumesStatus) + "\n";
        return InputProblem;
    }

    sizestd::Inputs inputs;
    inputs.standard = index;
    inputs.choice = valve.choice;
    inputs.medium = valve.sizedMedium;
    inputs.volumes = settings.volumes;
    csv::appendRecord(out,
                      {"size", "dn", "nps", "limit_m3h", "limit", "unit", "limit_count_per_min",
                       "count_unit", "assumption", "status", "message"});
    std::optional<CalcStatus> firstProblem;
    for (const SizedLimitRow &row :
         sizedLimitsTable(inputs, valve.unit, Language::English, kSeparator)) {
        const sizestd::Result &sized = row.result;
        const bool ok = sized.status.ok();
        if (!ok && !firstProblem)
            firstProblem = sized.status;
        const auto number = [&](double value) {
            return ok ? formatRoundTrip(value, kSeparator) : std::string();
        };
        csv::appendRecord(
            out, {row.sizeLabel, number(sized.dn), number(sized.nps), number(sized.limit),
                  row.limitText, kLeakUnits[static_cast<size_t>(valve.unit)].text, row.countText,
                  row.countText.empty() ? std::string_view() : countUnitText(sized), row.assumption,
                  statusWord(sized.status), statusMessage(sized.status)});
    }
    if (firstProblem) {
        err += statusMessage(*firstProblem) + "\n";
        return InputProblem;
    }
    return Success;
}

// The limits of a size series as CSV: one row per size, with its status.
int runTable(std::span<const std::string_view> args, std::string &out, std::string &err,
             UsageProblem &problem)
{
    const std::string_view standardName = args.empty() ? std::string_view() : args[0];
    if (const int sized = sizestd::findSizeStandard(standardName); sized >= 0)
        return runSizedTable(sized, args.subspan(1), out, err, problem);
    if (standardName != "en12266" && standardName != "iec60534") {
        problem.what = "table needs en12266, iec60534 or a STANDARD";
        return UsageError;
    }
    const Standard standard = standardName == "en12266" ? Standard::En12266 : Standard::Iec60534;
    static constexpr std::string_view kEnValues[] = {"rate", "medium", "unit", "bubble-ml",
                                                     "drop-ml"};
    static constexpr std::string_view kEnFlags[] = {"inch"};
    static constexpr std::string_view kIecValues[] = {"case", "pin",       "pout",   "unit",
                                                      "set",  "bubble-ml", "drop-ml"};
    static constexpr std::string_view kIecFlags[] = {"psi", "inch"};
    const bool en = standard == Standard::En12266;
    const std::optional<Options> options =
        en ? Options::parse(args.subspan(1), kEnValues, kEnFlags, problem)
           : Options::parse(args.subspan(1), kIecValues, kIecFlags, problem);
    if (!options)
        return UsageError;
    std::optional<ValveTexts> texts = valveTexts(*options, problem);
    if (!texts)
        return UsageError;
    Valve valve;
    RunSettings settings;
    if (!readValve(standard, *texts, valve, problem.what) ||
        !makeRunSettings(options->sets(), options->value("bubble-ml"), options->value("drop-ml"),
                         false, settings, problem.what))
        return UsageError;
    const auto leakCase = static_cast<iec60534::LeakCase>(valve.leakCase);
    if (!en && leakCase != iec60534::LeakCase::GasV && leakCase != iec60534::LeakCase::GasVI &&
        leakCase != iec60534::LeakCase::LiquidV) {
        problem.what = "table iec60534 needs --case gas-v, gas-vi or liquid-v";
        return UsageError;
    }

    CalcStatus refused = settings.volumesStatus;
    for (const Key key : {Key::Pin, Key::Pout}) {
        const std::string_view text = (*texts)[key].value_or("");
        if (!text.empty() && !isPlainNumber(text, kSeparator))
            refused = {MessageId::InvalidNumber, std::string(text)};
    }
    if (!refused.ok()) {
        err += statusMessage(refused) + "\n";
        return InputProblem;
    }

    applySwitches(valve, settings);
    const std::vector<LimitRow> rows =
        en ? en12266LimitsTable(valve.rate, valve.medium, valve.inch, valve.unit, settings.volumes,
                                kSeparator)
           : iec60534LimitsTable(leakCase, (*texts)[Key::Pin].value_or(""),
                                 (*texts)[Key::Pout].value_or(""), settings.iec.configuration,
                                 valve.unit, settings.volumes, kSeparator);
    csv::appendRecord(out, {"size", en ? "dn" : "seat", "limit_m3h", "limit", "unit",
                            "bubbles_per_min", "drops_per_min", "status", "message"});
    const CalcStatus *firstProblem = nullptr;
    for (const LimitRow &row : rows) {
        const bool ok = row.status.ok();
        if (!ok && !firstProblem)
            firstProblem = &row.status;
        csv::appendRecord(out, {row.sizeLabel, row.sizeText,
                                ok ? formatRoundTrip(row.limit, kSeparator) : std::string(),
                                row.limitText, kLeakUnits[static_cast<size_t>(valve.unit)].text,
                                row.bubblesPerMinute, row.dropsPerMinute, statusWord(row.status),
                                statusMessage(row.status)});
    }
    if (firstProblem) {
        err += statusMessage(*firstProblem) + "\n";
        return InputProblem;
    }
    return Success;
}

int listUnits(std::span<const std::string_view> args, std::string &out, UsageProblem &problem)
{
    if (!args.empty()) {
        problem.what = "units takes no options";
        return UsageError;
    }
    for (const LeakUnit &unit : kLeakUnits) {
        out += unit.text;
        out += '\n';
    }
    return Success;
}

// A valve list in CSV from a file or standard input; a row beyond a megabyte is refused.
constexpr size_t kMaxRow = 1 << 20;

// A valve list in CSV from a file or standard input.
int runBatchCommand(std::span<const std::string_view> args, Streams &streams, UsageProblem &problem)
{
    static constexpr std::string_view kValues[] = {"bubble-ml", "drop-ml", "set"};
    std::optional<std::string_view> file;
    const std::optional<Options> options = Options::parse(args, kValues, {}, problem, &file);
    if (!options)
        return UsageError;
    RunSettings settings;
    if (!makeRunSettings(options->sets(), options->value("bubble-ml"), options->value("drop-ml"),
                         false, settings, problem.what))
        return UsageError;
    if (!settings.volumesStatus.ok()) {
        streams.writeError(statusMessage(settings.volumesStatus) + "\n");
        return InputProblem;
    }

    if (!file || *file == "-") {
        csv::Reader reader([&](char *buffer, size_t size) { return streams.read(buffer, size); },
                           kMaxRow, csv::Reader::kChooseSeparator);
        return runBatch(reader, settings, streams);
    }
    InputFile input(*file);
    if (!input.isOpen()) {
        streams.writeError("leakcalc: cannot read '" + printable(*file) +
                           "': " + std::strerror(input.openError()) + "\n");
        return InputProblem;
    }
    csv::Reader reader([&input](char *buffer, size_t size) { return input.read(buffer, size); },
                       kMaxRow, csv::Reader::kChooseSeparator);
    return runBatch(reader, settings, streams);
}

} // namespace

long StringStreams::read(char *buffer, size_t size)
{
    const size_t count = std::min(size, m_input.size());
    std::copy_n(m_input.data(), count, buffer);
    m_input.remove_prefix(count);
    return static_cast<long>(count);
}

bool StringStreams::write(std::string_view text)
{
    out += text;
    return true;
}

void StringStreams::writeError(std::string_view text)
{
    err += text;
}

int run(std::span<const std::string_view> args, Streams &streams)
{
    UsageProblem problem;
    int code = UsageError;
    std::string out;
    std::string err;
    if (args.empty()) {
        problem.what = "a command is needed";
    } else if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        out += usage(args[0] == "help" && args.size() > 1 ? args[1] : "");
        code = Success;
    } else if (args[0] == "--version") {
        out += "leakcalc " KALVOR_VERSION "\n";
        code = Success;
    } else if (asksForHelp(args.subspan(1))) {
        out += usage(args[0]);
        code = Success;
    } else {
        const std::span<const std::string_view> rest = args.subspan(1);
        if (args[0] == "en12266")
            code = runEn12266(rest, out, err, problem);
        else if (args[0] == "iec60534")
            code = runIec60534(rest, out, err, problem);
        else if (args[0] == "convert")
            code = runConvert(rest, out, err, problem);
        else if (args[0] == "units")
            code = listUnits(rest, out, problem);
        else if (args[0] == "table")
            code = runTable(rest, out, err, problem);
        else if (args[0] == "batch")
            code = runBatchCommand(rest, streams, problem);
        else if (const int sized = sizestd::findSizeStandard(args[0]); sized >= 0)
            code = runSized(sized, rest, out, err, problem);
        else
            problem.what = "unknown command '" + printable(args[0]) + "'";
    }
    if (code == UsageError) {
        err += "leakcalc: " + problem.what + "\n";
        err += usage(args.empty() ? "" : args[0]);
    }
    if (!out.empty() && !streams.write(out))
        code = InputProblem;
    if (!err.empty())
        streams.writeError(err);
    return code;
}

bool writesCsv(std::span<const std::string_view> args)
{
    // Their usage is text like any other.
    const bool help = std::find(args.begin(), args.end(), "--help") != args.end();
    return !args.empty() && (args[0] == "table" || args[0] == "batch") && !help;
}

int run(std::span<const std::string_view> args, std::string &out, std::string &err)
{
    StringStreams streams;
    const int code = run(args, streams);
    out += streams.out;
    err += streams.err;
    return code;
}

} // namespace kalvor::cli
