/*
 * Turns a leakcalc argument list into output text and an exit code. runCommand sends the first
 * argument to a runner: a valve command (en12266, iec60534 or a size standard found by name),
 * convert, units, table or batch. Each runner checks its own options with Options::parse and, for
 * the standards, builds a Command through readCommand, then computes and writes through Report or
 * as CSV into a string buffer. run() then hands that buffer and any message to Streams, adds the
 * usage on a usage error, and turns output that could not be written into an input outcome. The
 * help text is built from kSynopses and kNotes, and StringStreams keeps input, output and errors
 * in memory for the string overload of run.
 */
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
#include "core/verdict/limitsfile.h"
#include "core/verdict/limitsseries.h"
#include "core/verdict/sizedlimits.h"

namespace kalvor::cli {

namespace {

// The usage, by command: each command's lines, then the notes on the words they use.
struct Synopsis
{
    // Matched against the command word; the last entry is empty, and usage() leaves it out of the
    // search so an empty name does not count as a known command.
    std::string_view command;
    std::string_view lines; // after "leakcalc "
};
// Printed in this order. usage() puts the size standards' lines just before the "table en12266"
// entry and kSizedTableSynopsis just after "table iec60534". Two entries share the name "table",
// so `leakcalc table --help` prints both.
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
// Only added after the "table iec60534" entry, and only for the full usage or for the table
// command itself.
constexpr std::string_view kSizedTableSynopsis =
    "table STANDARD [--rate R|--seat S] --medium liquid|gas [--unit UNIT]\n"
    "                              [--bubble-ml TEXT] [--drop-ml TEXT]\n";

// One paragraph of the help, printed when its command list holds the asked command as a whole
// space-separated word, or for the full usage.
struct Note
{
    std::string_view word;
    std::string_view commands; // the commands that use it, or "" for every one
    std::string_view text;
    bool sized = false; // used by the standards held as data too
};
// Printed in this order after the synopses. Entries marked sized (UNIT, TEXT, MEASUREMENT) also
// appear for a size standard's own command; EXIT has an empty list and so is printed for every
// command.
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
    // Gives the name without dashes: "rate" for a rate key, "seat" for any other non-empty key,
    // and an empty view when the standard has no choice; callers add the "--".
    if (standard.choiceKey == "rate")
        return "rate";
    return standard.choiceKey.empty() ? std::string_view() : "seat";
}

// "--rate A|AA|B ", "--seat soft|metal ", or nothing.
std::string choiceSynopsis(const sizestd::SizeStandard &standard)
{
    // No choice option means no choice text, so the synopsis goes straight to --dn.
    if (choiceOption(standard).empty())
        return {};
    // For choices A, AA and B this builds "--rate A|AA|B "; the trailing space separates it from
    // the "--dn" that follows.
    std::string text = "--" + std::string(choiceOption(standard)) + " ";
    for (size_t i = 0; i < standard.choices.size(); ++i)
        text += (i > 0 ? "|" : "") + std::string(standard.choices[i].name);
    return text + " ";
}

// The lines of the standards held as data, after the two of their own.
std::string sizedSynopsis(const sizestd::SizeStandard &standard)
{
    // "usage: leakcalc " is 16 characters, plus the command and one space. The continuation lines
    // therefore line up under the first option, e.g. 24 spaces for a 7-letter command, the same as
    // the en12266 entry.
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
                       "      labels DN 100 and NPS 1\u00bc; --nps also 1 1/4, 1-1/4, 1/2):\n";
    // Pads each name to a 10-column field: a 7-letter name gets 3 spaces. Names of 9 or more
    // letters still get at least one space before the edition.
    for (const sizestd::SizeStandard &standard : sizestd::sizeStandards())
        text += "      " + std::string(standard.command) +
                std::string(10 - std::min<size_t>(standard.command.size(), 9), ' ') +
                sizestd::edition(standard, Language::English) + "\n";
    text += "      A count of drops (liquid) or bubbles (gas) is judged against the count the\n"
            "      standard prints; any other measurement against its volume. Where one of the\n"
            "      two is missing, the settings' bubble or drop volume stands in, and the answer\n"
            "      says so (at 0.15 ml per bubble)\n";
    return text;
}

// The usage of one command, or of all for an empty or unknown name.
std::string usage(std::string_view command)
{
    // True when the name is a size standard's command; such a command has no kSynopses entry, so
    // its line is added after the loop.
    const bool sized = sizestd::findSizeStandard(command) >= 0;
    const bool known =
        sized || std::any_of(std::begin(kSynopses), std::end(kSynopses) - 1,
                             [&](const Synopsis &s) { return s.command == command; });
    // An empty or unknown name prints everything, which is also what a usage error after an
    // unknown command shows.
    const bool all = !known;
    std::string text;
    // The first line gets "usage: leakcalc " and every later one gets spaces of the same width, so
    // all synopses line up.
    const auto add = [&](std::string_view lines) {
        text += text.empty() ? "usage: leakcalc " : "       leakcalc ";
        text += lines;
    };
    for (const Synopsis &synopsis : kSynopses) {
        // In the full usage the size standards' lines go between the two valve commands and the
        // table entries.
        if (all && synopsis.lines.starts_with("table en12266")) {
            for (const sizestd::SizeStandard &standard : sizestd::sizeStandards())
                add(sizedSynopsis(standard));
        }
        if (!all && synopsis.command != command)
            continue;
        add(synopsis.lines);
        // The sized table line follows iec60534's table line, so the three table forms stay
        // together.
        if (synopsis.lines.starts_with("table iec60534") && (all || command == "table"))
            add(kSizedTableSynopsis);
    }
    if (sized)
        add(sizedSynopsis(
            sizestd::sizeStandards()[static_cast<size_t>(sizestd::findSizeStandard(command))]));
    text += '\n';
    // The STANDARD note is for the commands that can involve a size standard: all, any size
    // standard, table and batch.
    if (all || sized || command == "table" || command == "batch")
        text += sizedNote();
    for (const Note &note : kNotes) {
        // Notes with an empty command list apply everywhere; sized notes also apply to a size
        // standard's command.
        bool used = all || note.commands.empty() || (sized && note.sized);
        // Walks the space-separated words. For "iec60534 table" and the command "table", the first
        // word ends at 8, `at` moves to 9, and the second word matches. min() clamps npos to the
        // end for the last word.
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

// Looks at every argument, so `--help` anywhere after the command wins over parsing, even in the
// place of an option's value.
bool asksForHelp(std::span<const std::string_view> args)
{
    return std::any_of(args.begin(), args.end(),
                       [](std::string_view arg) { return arg == "--help" || arg == "-h"; });
}

// The options of one command: values by name (the last one given counts), --set in order.
class Options
{
public:
    // Scans every pair and keeps the last match, so `--unit a --unit b` gives "b". A flag is
    // stored with an empty text, so flag() tests only that the name is present.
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
    // --set values in command-line order; they are never stored among the values, so value("set")
    // finds nothing.
    const std::vector<std::string_view> &sets() const { return m_sets; }
    // The one argument that is no option, where the command takes one.
    std::optional<std::string_view> positional() const { return m_positional; }

    // Reads "--name value", "--name=value" and "--flag"; names outside the lists are refused.
    // With takesPositional, one argument that is no option is taken too.
    static Checked<Options> parse(std::span<const std::string_view> args,
                                  std::span<const std::string_view> valueNames,
                                  std::span<const std::string_view> flagNames,
                                  bool takesPositional = false)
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
            // Only the first non-option argument becomes the positional one; a second is refused
            // below. "-" does not start with "--", so it can be the positional.
            if (!arg.starts_with("--") && takesPositional && !options.m_positional) {
                options.m_positional = arg;
                continue;
            }
            if (!arg.starts_with("--"))
                return Outcome::usage("unexpected argument '" + printable(arg) + "'");
            // The stored views point into the caller's argument strings, which must outlive the
            // Options.
            std::string_view name = arg.substr(2);
            std::optional<std::string_view> inlineValue;
            // Splits at the first '=', so `--set=GasT1=20` gives the name "set" and the value
            // "GasT1=20".
            if (const size_t equals = name.find('='); equals != std::string_view::npos) {
                inlineValue = name.substr(equals + 1);
                name = name.substr(0, equals);
            }
            if (contains(flagNames, name)) {
                // Even an empty inline value such as `--json=` is refused for a flag.
                if (inlineValue)
                    return Outcome::usage("--" + printable(name) + " takes no value");
                options.m_values.emplace_back(name, std::string_view());
            } else if (contains(valueNames, name)) {
                std::string_view text;
                if (inlineValue) {
                    text = *inlineValue;
                } else if (i + 1 < args.size()) {
                    // The next argument is taken as the value whatever it looks like, even if it
                    // starts with "--".
                    text = args[++i];
                } else {
                    return Outcome::usage("--" + printable(name) + " needs a value");
                }
                if (name == "set")
                    options.m_sets.push_back(text);
                else
                    options.m_values.emplace_back(name, text);
            } else {
                return Outcome::usage("unknown option '" + printable(arg) + "'");
            }
        }
        return options;
    }

private:
    // Name and text pairs in the order given; flags have an empty text.
    std::vector<std::pair<std::string_view, std::string_view>> m_values;
    std::vector<std::string_view> m_sets;
    std::optional<std::string_view> m_positional;
};

// Declared here because Report::finish calls it before its definition.
std::string verdictLine(const ValveResult &result, int unit);

// The limit in m³/h and in the chosen unit, and the verdict when a measurement was given. The
// details are the command's own JSON members.
class Report
{
public:
    // Appends to the caller's string, which must outlive the Report.
    Report(std::string &out, bool json) : m_out(out), m_json(json) {}

    // Writes the result, or the problem in JSON; a status that is ok means that leak holds a new
    // limit, converted into the unit.
    Outcome finish(const CalcStatus &status, double leak, long double converted, int unit,
                   const auto &writeDetails, const auto &writeMeasurement, const ValveResult *valve)
    {
        const std::string message = statusMessage(status);
        // There is a verdict only when a valve result is passed and a measurement produced one.
        const std::optional<Verdict> verdict = valve ? valve->verdict : std::nullopt;
        std::string leakText = formatLeak(leak, kSeparator);
        std::string convertedText = formatLeak(converted, kSeparator);
        // A count judged against a count leaves the limit's texts as they are.
        const bool byCount = valve && valve->sizedBy && valve->sizedBy->byCount;
        // With a verdict, both limits are formatted by formatVerdictLeaks beside their measured
        // leak, so the two texts match the verdict's formatting.
        if (verdict && !byCount) {
            // The limit as the verdict shows it, beside the measured leak.
            leakText = formatVerdictLeaks(*valve->measured, leak, verdict->pass, kSeparator).limit;
            convertedText =
                formatVerdictLeaks(valve->measuredConverted, converted, verdict->pass, kSeparator)
                    .limit;
        }
        // JSON always holds ok, the command's details and the unit. The limit fields carry values
        // or are null, and the measurement comes after them.
        if (m_json) {
            JsonWriter json(m_out);
            json.beginObject();
            json.field("ok", status.ok());
            if (!status.ok()) {
                json.field("error", message);
                // messageField is written only when the status message names one.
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
        // A status problem wins over any verdict.
        if (!status.ok())
            return Outcome::of(status);
        // Without a verdict the run counts as passed; a FAIL gives the failing verdict outcome
        // (exit 3 by the EXIT note).
        return Outcome::ofVerdict(!verdict || verdict->pass);
    }

    // A command without a verdict.
    Outcome finish(const CalcStatus &status, double leak, long double converted, int unit,
                   const auto &writeDetails)
    {
        // No measurement writer and no valve, so there is no verdict and the outcome depends only
        // on the status.
        return finish(
            status, leak, converted, unit, writeDetails, [](JsonWriter &) {}, nullptr);
    }

private:
    std::string &m_out;
    bool m_json;
};

// The flag names are also the texts stored under Key::Counted.
constexpr std::string_view kCountedNames[] = {"bubbles", "drops", "ml"};

// The options that describe a valve, as keys; the measurement's counted thing from its flags.
Checked<ValveTexts> valveTexts(const Options &options)
{
    ValveTexts texts;
    // Reads one option per key, named like the key, except measured-unit, whose key name differs
    // (measured_unit in a batch list).
    for (int i = 0; i < kKeyCount; ++i) {
        const auto key = static_cast<Key>(i);
        std::string option(kKeyNames[static_cast<size_t>(i)]);
        if (key == Key::MeasuredUnit)
            option = "measured-unit";
        // Inch, psi and cv are flags and become "1" when given; absent they stay unset, as in a
        // list where they are 0 or 1.
        if (key == Key::Inch || key == Key::Psi || key == Key::Cv) {
            if (options.flag(option))
                texts[key] = "1";
        } else if (key != Key::Counted) {
            // Absent options leave the key unset; Counted is skipped because it comes from the
            // three flags below.
            texts[key] = options.value(option);
        }
    }
    for (const std::string_view counted : kCountedNames) {
        if (!options.flag(counted))
            continue;
        // A second counted flag is refused, e.g. `--bubbles --drops`; this check does not need
        // --count to be given.
        if (texts[Key::Counted])
            return Outcome::usage("--count needs exactly one of --bubbles, --drops, --ml");
        texts[Key::Counted] = counted;
    }
    return texts;
}

// What a standard held as data counts, per minute.
std::string_view countUnitText(const sizestd::Result &result)
{
    // Every thing other than bubbles is shown as drops per minute.
    return result.countedThing == CountedThing::Bubbles ? "bubbles/min" : "drops/min";
}

// A standard held as data: its commands' --seat names the seat type, a list's seat_type.
void seatIsSeatType(ValveTexts &texts)
{
    // Done before readValve, so for a size standard the --seat text is read only as the seat type
    // and not as a seat size.
    texts[Key::SeatType] = texts[Key::Seat];
    texts[Key::Seat].reset();
}

// PASS or FAIL, the measured leak and the limit in the unit, and the share of the limit.
std::string verdictLine(const ValveResult &result, int unit)
{
    // Callers only call this with a verdict; without one it gives an empty line.
    if (!result.verdict)
        return {};
    const bool byCount = result.sizedBy && result.sizedBy->byCount;
    const std::string_view unitText =
        byCount ? countUnitText(result.sized) : kLeakUnits[static_cast<size_t>(unit)].text;
    const bool pass = result.verdict->pass;
    // A count judgement shows the counts per minute; otherwise it shows the measured leak and the
    // limit, both converted into the unit.
    const VerdictTexts texts =
        byCount
            ? formatVerdictLeaks(result.sizedBy->measured, result.sizedBy->limit, pass, kSeparator)
            : formatVerdictLeaks(result.measuredConverted, result.converted, pass, kSeparator);
    // The line reads "PASS measured <m> <unit>, limit <l> <unit>, <p> %", optionally followed by
    // the assumption.
    std::string line = pass ? "PASS" : "FAIL";
    line += " measured " + texts.measured + " ";
    line += unitText;
    line += ", limit " + texts.limit + " ";
    line += unitText;
    // Without a percentage the limit allows no visible leakage, and the line says so instead of
    // giving a share.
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
    // Without a measurement the JSON gets no measurement object and no verdict, percent or
    // measured members at all, not even as nulls.
    if (valve.measurement == MeasurementKind::None)
        return;
    json.beginObject("measurement");
    // A measured value echoes the typed text and its unit; a count echoes count, seconds and
    // counted thing with the volume per item: the settings' bubble or drop volume, or 1 ml when ml
    // were counted.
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
    // Only a size standard's result has sizedBy, which tells whether the count or the volume was
    // judged.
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
    // Measured volumes appear unless the judgement was by count; then they are null and the count
    // members above stand in.
    if (result.measured && !(result.sizedBy && result.sizedBy->byCount)) {
        // Without a verdict pass is false; here it only affects how the numbers are formatted.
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
        // Percent and its text are null when the limit allows no visible leakage.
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

// The options that every valve command takes, beside its standard's own.
constexpr std::string_view kValveValues[] = {"unit",    "measured",  "measured-unit", "count",
                                             "seconds", "bubble-ml", "drop-ml"};
constexpr std::string_view kValveFlags[] = {"inch", "as-typed", "json", "bubbles", "drops", "ml"};

// A command over one standard, as its options give it: a valve command (en12266, iec60534,
// iso5208 ...) or a table.
struct Command
{
    // The parsed options; texts and valve hold views into the same arguments, so all of them
    // depend on those strings.
    Options options;
    ValveTexts texts;
    Valve valve;
    RunSettings settings;
};

// What every command over a standard does first: its options, the valve they describe and the
// settings of its runs. A table gives each row its own size.
Checked<Command> readCommand(Standard standard, int sizeStandard,
                             std::span<const std::string_view> args,
                             std::span<const std::string_view> values,
                             std::span<const std::string_view> flags, bool table)
{
    // Unknown or malformed options stop the command before any valve is read.
    Checked<Options> options = Options::parse(args, values, flags);
    if (!options.ok())
        return options.problem();
    Checked<ValveTexts> texts = valveTexts(*options);
    if (!texts.ok())
        return texts.problem();
    // Must precede readValve so that a size standard reads --seat as the seat type.
    if (standard == Standard::Sized)
        seatIsSeatType(*texts);
    // A table has no --dn option, so this placeholder lets the valve be read without a size
    // problem.
    if (table && standard == Standard::Sized)
        (*texts)[Key::Dn] = "1"; // each row gives its own
    const Checked<Valve, ValveProblem> valve = readValve(standard, *texts, sizeStandard);
    if (!valve.ok())
        return Outcome::usage(optionProblem(valve.problem(), standard, *texts));
    // Settings come from --set in order, the two volumes and --as-typed, which changes how the
    // number texts are cleaned.
    Checked<RunSettings> settings =
        makeRunSettings(options->sets(), options->value("bubble-ml"), options->value("drop-ml"),
                        options->flag("as-typed"));
    if (!settings.ok())
        return settings.problem();
    return Command{std::move(*options), *texts, *valve, std::move(*settings)};
}

// Echoes the typed rate and medium beside the DN as the run read it, then the four fields the
// calculation produced.
void writeEn12266Details(JsonWriter &json, const Command &command, const ValveResult &result)
{
    const ValveTexts &texts = command.texts;
    json.field("command", "en12266");
    json.beginObject("inputs")
        .field("rate", texts[Key::Rate].value_or(""))
        .field("dn", result.dn)
        .field("medium", texts[Key::Medium].value_or(""))
        .field("inch", command.valve.inch)
        .endObject();
    json.beginObject("fields")
        .field("UseMM", result.en.useMm)
        .field("DN", result.en.dn)
        .field("Factor", result.en.factor)
        .field("Leak", result.en.leak)
        .endObject();
}

void writeIec60534Details(JsonWriter &json, const Command &command, const ValveResult &result)
{
    const Valve &valve = command.valve;
    const iec60534::Configuration &configuration = command.settings.iec.configuration;
    const iec60534::Inputs &inputs = command.settings.iec;
    // An empty xT or FL that the run read stands for its default.
    const auto factorText = [](const TypedNumber &typed, bool defaulted, double factor) {
        return defaulted ? iec60534::defaultText(factor, kSeparator) : typed.text;
    };
    json.field("command", "iec60534");
    json.field("case", valve.leakCase);
    json.field("caseName", leakCaseName(valve.leakCase));
    // The case text appears only when the catalogue has an entry for this case.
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
    // Only float and text columns of the settings are written, by the same index in the settings
    // editors.
    for (int i = 0; i < kSettingsColumnCount; ++i) {
        const ColumnInfo &column = kSettingsColumns[static_cast<size_t>(i)];
        if (column.type == ColumnType::Float || column.type == ColumnType::Text)
            json.field(column.name, configuration.editors.numbers[static_cast<size_t>(i)].text);
    }
    json.endObject();
    json.beginObject("fields");
    // Fields the run did not write are null, so every field name always appears.
    for (int i = 0; i < iec60534::kFieldCount; ++i) {
        const auto field = static_cast<iec60534::Field>(i);
        if (result.iec.written.test(static_cast<size_t>(i)))
            json.field(iec60534::fieldName(field), result.iec.fields[field]);
        else
            json.null(iec60534::fieldName(field));
    }
    json.endObject();
    // Null when the run did not decide whether the flow is choked.
    if (result.iec.choked)
        json.field("choked", *result.iec.choked);
    else
        json.null("choked");
}

// The limit's details in JSON: the standard, its edition, the sizes, the count and the working.
void writeSizedDetails(JsonWriter &json, const sizestd::SizeStandard &standard, const Valve &valve,
                       const ValveTexts &texts, const ValveResult &result)
{
    const sizestd::Result &sized = result.sized;
    // The valve's choice is an index into the standard's choices.
    const sizestd::Choice &choice = standard.choices[static_cast<size_t>(valve.choice)];
    json.field("command", standard.command);
    json.field("standard", standard.name);
    json.field("edition", sizestd::edition(standard, Language::English));
    json.beginObject("inputs");
    if (!standard.choiceKey.empty())
        json.field(standard.choiceKey, choice.name);
    // The size echoes under "nps" when --nps was given, else under "dn", in both cases from
    // result.dn.
    json.field(texts[Key::Nps] ? "nps" : "dn", result.dn)
        .field("medium", texts[Key::Medium].value_or(""))
        .endObject();
    json.field("choiceText", sizestd::choiceLabel(choice, Language::English));
    const std::vector<sizestd::Step> steps = sized.steps();
    // A failed run without any working step writes null sizes and limits and stops, so no
    // assumption or working array appears.
    if (!result.status.ok() && steps.empty()) {
        json.null("dn").null("nps").null("limit_m3h").null("limit_count_per_min");
        return;
    }
    json.field("dn", sized.dn).field("nps", sized.nps);
    json.field("sizeLabel", sizestd::sizeLabel(sizestd::SizeBasis::Dn, sized.dn) + " / " +
                                sizestd::sizeLabel(sizestd::SizeBasis::Nps, sized.nps));
    json.field("noVisibleLeakage", sized.noVisibleLeakage);
    json.field("limit_m3h", sized.limit);
    // Only standards that print a count have limit_count_per_min; others write null.
    if (sized.countPerMinute) {
        json.field("limit_count_per_min", *sized.countPerMinute);
        json.field("count_unit", countUnitText(sized));
    } else {
        json.null("limit_count_per_min");
    }
    // Every settings volume used for a figure here: the limit in m³/h or in the unit, or a
    // counted leak judged as a volume; "assumption" says the same in words.
    if (result.assumed.bubbleMl)
        json.field("assumed_bubble_ml", *result.assumed.bubbleMl);
    if (result.assumed.dropMl)
        json.field("assumed_drop_ml", *result.assumed.dropMl);
    // Only standards that state a number of drops per ml write it.
    if (sized.conventionDropsPerMl > 0)
        json.field("standard_drops_per_ml", sized.conventionDropsPerMl);
    json.field("assumption", assumedText(result, kSeparator));
    json.beginArray("working");
    for (const sizestd::Step &step : steps) {
        json.beginObject()
            .field("name", step.name(Language::English))
            .field("formula", step.formula)
            .field("value", step.value)
            .field("unit", step.unit(Language::English))
            .endObject();
    }
    json.endArray();
}

// One valve: its limit in the unit, or its verdict when a measurement is given.
Outcome runValve(Standard standard, int sizeStandard, std::span<const std::string_view> args,
                 std::string &out)
{
    static constexpr std::string_view kEn12266[] = {"rate", "dn", "medium"};
    static constexpr std::string_view kIec60534[] = {"case", "pin", "pout", "kv",
                                                     "seat", "xt",  "fl",   "set"};
    static constexpr std::string_view kIec60534Flags[] = {"psi", "cv"};
    static constexpr std::string_view kSized[] = {"rate", "seat", "dn", "nps", "medium"};
    // Each standard has its own value options; the shared valve options are appended, and iec60534
    // gets --psi and --cv ahead of the shared flags.
    const std::span<const std::string_view> own =
        standard == Standard::En12266 ? std::span<const std::string_view>(kEn12266)
        : standard == Standard::Sized ? std::span<const std::string_view>(kSized)
                                      : std::span<const std::string_view>(kIec60534);
    std::vector<std::string_view> values(own.begin(), own.end());
    values.insert(values.end(), std::begin(kValveValues), std::end(kValveValues));
    std::vector<std::string_view> flags(std::begin(kValveFlags), std::end(kValveFlags));
    if (standard == Standard::Iec60534)
        flags.insert(flags.begin(), std::begin(kIec60534Flags), std::end(kIec60534Flags));
    // Not a table, so the size must come from --dn or --nps.
    Checked<Command> read = readCommand(standard, sizeStandard, args, values, flags, false);
    if (!read.ok())
        return read.problem();
    Command &command = *read;

    ValveResult result;
    // computeValve fills result, whose status and verdict decide the exit code through finish.
    computeValve(command.valve, command.texts, command.settings, result);
    Report report(out, command.options.flag("json"));
    // The writers capture command and result by reference and run inside finish, while both are
    // still alive.
    return report.finish(
        result.status, result.leak, result.converted, command.valve.unit,
        [&](JsonWriter &json) {
            if (standard == Standard::En12266)
                writeEn12266Details(json, command, result);
            else if (standard == Standard::Iec60534)
                writeIec60534Details(json, command, result);
            else
                writeSizedDetails(json, sizestd::sizeStandards()[static_cast<size_t>(sizeStandard)],
                                  command.valve, command.texts, result);
        },
        [&](JsonWriter &json) {
            writeMeasurement(json, command.valve, command.texts, result, command.settings.volumes);
        },
        &result);
}

Outcome runConvert(std::span<const std::string_view> args, std::string &out)
{
    static constexpr std::string_view kValues[] = {"leak", "unit"};
    static constexpr std::string_view kFlags[] = {"json"};
    const Checked<Options> options = Options::parse(args, kValues, kFlags);
    if (!options.ok())
        return options.problem();
    const std::optional<std::string_view> leakText = options->value("leak");
    if (!leakText)
        return Outcome::usage("convert needs --leak NUMBER");
    // m3/h when --unit is left out; an unknown unit is a usage error, not an input problem.
    const std::string_view unitText = options->valueOr("unit", "m3/h");
    const int unit = findUnit(unitText);
    if (unit < 0)
        return Outcome::usage("unknown unit '" + printable(unitText) + "' (see 'leakcalc units')");

    const std::optional<double> leak = parseNumber(*leakText, kSeparator);
    CalcStatus status;
    long double converted = 0;
    // Checked in this order: not a number, negative, then a leak or a converted value too large to
    // show. converted is set only when the leak passed the first showable test, so it stays 0
    // otherwise.
    if (!leak)
        status = {MessageId::InvalidNumber, std::string(*leakText)};
    else if (*leak < 0)
        status = {MessageId::LeakNegative};
    else if (!isShowable(*leak) || !isShowable(converted = *convertLeak(*leak, unit)))
        status = {MessageId::ResultTooLarge, {}};

    Report report(out, options->flag("json"));
    // A refused leak is passed as 0, but the JSON nulls the limit fields anyway because the status
    // is not ok.
    return report.finish(status, leak.value_or(0), converted, unit, [&](JsonWriter &json) {
        json.field("command", "convert");
        json.beginObject("inputs").field("leak", *leakText).endObject();
    });
}

// A standard held as data over its own series, DN or NPS: each row the single command's run
// for its size.
Outcome runSizedTable(int index, std::span<const std::string_view> args, std::string &out)
{
    static constexpr std::string_view kValues[] = {"rate", "seat",      "medium",
                                                   "unit", "bubble-ml", "drop-ml"};
    // No flags are accepted; the table flag fills in the placeholder size.
    const Checked<Command> read = readCommand(Standard::Sized, index, args, kValues, {}, true);
    if (!read.ok())
        return read.problem();
    const Valve &valve = read->valve;
    const RunSettings &settings = read->settings;
    // A bad bubble or drop volume stops the table before the header is written.
    if (!settings.volumesStatus.ok())
        return Outcome::of(settings.volumesStatus);

    sizestd::Inputs inputs;
    inputs.standard = index;
    inputs.choice = valve.choice;
    inputs.medium = valve.sizedMedium;
    inputs.volumes = settings.volumes;
    csv::appendRecord(out,
                      {"size", "dn", "nps", "limit_m3h", "limit", "unit", "limit_count_per_min",
                       "count_unit", "assumption", "status", "message"});
    // Every row is written even after a problem; the first failing row's status becomes the
    // outcome.
    std::optional<CalcStatus> firstProblem;
    for (const SizedLimitRow &row :
         sizedLimitsTable(inputs, valve.unit, Language::English, kSeparator)) {
        const sizestd::Result &sized = row.result;
        const bool ok = sized.status.ok();
        if (!ok && !firstProblem)
            firstProblem = sized.status;
        // On a failed row the numeric size and limit cells stay empty instead of showing
        // meaningless numbers.
        const auto number = [&](double value) {
            return ok ? formatRoundTrip(value, kSeparator) : std::string();
        };
        csv::appendRecord(
            out, {row.sizeLabel, number(sized.dn), number(sized.nps), number(sized.limit),
                  row.limitText, kLeakUnits[static_cast<size_t>(valve.unit)].text, row.countText,
                  row.countText.empty() ? std::string_view() : countUnitText(sized), row.assumption,
                  statusWord(sized.status), statusMessage(sized.status)});
    }
    // With no failing row the default status is used, the same status convert keeps when nothing
    // went wrong.
    return Outcome::of(firstProblem.value_or(CalcStatus()));
}

// The limits of a size series as CSV: one row per size, with its status.
Outcome runTable(std::span<const std::string_view> args, std::string &out)
{
    // The standard's name comes first; with no arguments it is empty and fails the checks below as
    // a usage error.
    const std::string_view standardName = args.empty() ? std::string_view() : args[0];
    // Size standards are matched first and get their own table with its own options.
    if (const int sized = sizestd::findSizeStandard(standardName); sized >= 0)
        return runSizedTable(sized, args.subspan(1), out);
    if (standardName != "en12266" && standardName != "iec60534")
        return Outcome::usage("table needs en12266, iec60534 or a STANDARD");
    const Standard standard = standardName == "en12266" ? Standard::En12266 : Standard::Iec60534;
    static constexpr std::string_view kEnValues[] = {"rate", "medium", "unit", "bubble-ml",
                                                     "drop-ml"};
    static constexpr std::string_view kEnFlags[] = {"inch"};
    static constexpr std::string_view kIecValues[] = {"case", "pin",       "pout",   "unit",
                                                      "set",  "bubble-ml", "drop-ml"};
    static constexpr std::string_view kIecFlags[] = {"psi", "inch"};
    const bool en = standard == Standard::En12266;
    Checked<Command> read =
        en ? readCommand(standard, -1, args.subspan(1), kEnValues, kEnFlags, true)
           : readCommand(standard, -1, args.subspan(1), kIecValues, kIecFlags, true);
    if (!read.ok())
        return read.problem();
    const Valve &valve = read->valve;
    const ValveTexts &texts = read->texts;
    RunSettings &settings = read->settings;
    // Cast for both standards but only checked for iec60534.
    const auto leakCase = static_cast<iec60534::LeakCase>(valve.leakCase);
    if (!en && leakCase != iec60534::LeakCase::GasV && leakCase != iec60534::LeakCase::GasVI &&
        leakCase != iec60534::LeakCase::LiquidV)
        return Outcome::usage("table iec60534 needs --case gas-v, gas-vi or liquid-v");

    // Starts from the volumes' status; a pressure text that is not a plain number replaces it.
    // With both bad, the --pout text is the one reported.
    CalcStatus refused = settings.volumesStatus;
    for (const Key key : {Key::Pin, Key::Pout}) {
        const std::string_view text = texts[key].value_or("");
        if (!text.empty() && !isPlainNumber(text, kSeparator))
            refused = {MessageId::InvalidNumber, std::string(text)};
    }
    if (!refused.ok())
        return Outcome::of(refused);

    // settings is passed mutable, and the table call below reads settings.iec.configuration after
    // it.
    applySwitches(valve, settings);
    const std::vector<LimitRow> rows =
        en ? en12266LimitsTable(valve.rate, valve.medium, valve.inch, valve.unit, settings.volumes,
                                kSeparator)
           : iec60534LimitsTable(leakCase, texts[Key::Pin].value_or(""),
                                 texts[Key::Pout].value_or(""), settings.iec.configuration,
                                 valve.unit, settings.volumes, kSeparator);
    // Only the unit is set before the rows are written as CSV.
    LimitsFile file;
    file.unit = kLeakUnits[static_cast<size_t>(valve.unit)].text;
    out += limitsFileCsv(file, rows);
    // All rows are written; the exit code follows the first failing row.
    const auto firstProblem = std::find_if(rows.begin(), rows.end(),
                                           [](const LimitRow &row) { return !row.status.ok(); });
    return firstProblem == rows.end() ? Outcome::done() : Outcome::of(firstProblem->status);
}

Outcome listUnits(std::span<const std::string_view> args, std::string &out)
{
    if (!args.empty())
        return Outcome::usage("units takes no options");
    // One unit name per line, in table order; these are the names --unit accepts.
    for (const LeakUnit &unit : kLeakUnits) {
        out += unit.text;
        out += '\n';
    }
    return Outcome::done();
}

// A valve list in CSV from a file or standard input; a row beyond a megabyte is refused.
constexpr size_t kMaxRow = 1 << 20;

// A valve list in CSV from a file or standard input.
Outcome runBatchCommand(std::span<const std::string_view> args, Streams &streams)
{
    // Batch takes no flags; its single positional is the file.
    static constexpr std::string_view kValues[] = {"bubble-ml", "drop-ml", "set"};
    const Checked<Options> options = Options::parse(args, kValues, {}, true);
    if (!options.ok())
        return options.problem();
    // --as-typed is never set for a batch.
    Checked<RunSettings> settings = makeRunSettings(options->sets(), options->value("bubble-ml"),
                                                    options->value("drop-ml"), false);
    if (!settings.ok())
        return settings.problem();
    // Checked before any input is read, so bad volumes give no output at all.
    if (!settings->volumesStatus.ok())
        return Outcome::of(settings->volumesStatus);

    const std::optional<std::string_view> file = options->positional();
    // Standard input is read when there is no file or the file is "-".
    if (!file || *file == "-") {
        // The reader picks the separator from the header, as the FILE note describes, and limits
        // each row to kMaxRow bytes.
        csv::Reader reader([&](char *buffer, size_t size) { return streams.read(buffer, size); },
                           kMaxRow, csv::Reader::kChooseSeparator);
        return runBatch(reader, *settings, streams);
    }
    InputFile input(*file);
    // A file that cannot be opened is an input problem (exit 1) with the system's reason, not a
    // usage error.
    if (!input.isOpen()) {
        return Outcome::input("leakcalc: cannot read '" + printable(*file) +
                              "': " + std::strerror(input.openError()));
    }
    // The reader borrows input by reference; both live until runBatch returns.
    csv::Reader reader([&input](char *buffer, size_t size) { return input.read(buffer, size); },
                       kMaxRow, csv::Reader::kChooseSeparator);
    return runBatch(reader, *settings, streams);
}

// The command that the arguments name.
Outcome runCommand(std::span<const std::string_view> args, Streams &streams, std::string &out)
{
    if (args.empty())
        return Outcome::usage("a command is needed");
    // `help COMMAND` gives that command's usage; --help, -h or a bare help give all of it.
    if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        out += usage(args[0] == "help" && args.size() > 1 ? args[1] : "");
        return Outcome::done();
    }
    // KALVOR_VERSION must be a string literal, since it is joined to the literals around it at
    // compile time.
    if (args[0] == "--version") {
        out += "leakcalc " KALVOR_VERSION "\n";
        return Outcome::done();
    }
    // Help after the command is handled before its options are read, so `en12266 --bogus --help`
    // prints help instead of an error.
    if (asksForHelp(args.subspan(1))) {
        out += usage(args[0]);
        return Outcome::done();
    }
    const std::span<const std::string_view> rest = args.subspan(1);
    // The fixed names are tried before size standards, so a size standard can never take over one
    // of them.
    if (args[0] == "en12266")
        return runValve(Standard::En12266, -1, rest, out);
    if (args[0] == "iec60534")
        return runValve(Standard::Iec60534, -1, rest, out);
    if (args[0] == "convert")
        return runConvert(rest, out);
    if (args[0] == "units")
        return listUnits(rest, out);
    if (args[0] == "table")
        return runTable(rest, out);
    if (args[0] == "batch")
        return runBatchCommand(rest, streams);
    if (const int sized = sizestd::findSizeStandard(args[0]); sized >= 0)
        return runValve(Standard::Sized, sized, rest, out);
    return Outcome::usage("unknown command '" + printable(args[0]) + "'");
}

} // namespace

// Copies at most size bytes and drops them from the front; returns 0 once the input is used up.
long StringStreams::read(char *buffer, size_t size)
{
    const size_t count = std::min(size, m_input.size());
    std::copy_n(m_input.data(), count, buffer);
    m_input.remove_prefix(count);
    return static_cast<long>(count);
}

bool StringStreams::write(std::string_view text)
{
    // Always succeeds; everything is gathered in out.
    out += text;
    return true;
}

void StringStreams::writeError(std::string_view text)
{
    err += text;
}

int run(std::span<const std::string_view> args, Streams &streams)
{
    std::string out;
    Outcome outcome = runCommand(args, streams, out);
    // A non-empty message ends with a newline.
    std::string err = outcome.message().empty() ? std::string() : outcome.message() + "\n";
    // A usage error is prefixed with "leakcalc: " and followed by the usage of the command named
    // first, or all of it.
    if (outcome.isUsage())
        err = "leakcalc: " + err + usage(args.empty() ? "" : args[0]);
    // Output is written before errors; a refused write turns the outcome into an input problem
    // with no message.
    if (!out.empty() && !streams.write(out))
        outcome = Outcome::input({});
    if (!err.empty())
        streams.writeError(err);
    // Output that did not arrive (a full disk, a closed standard output) is a failure, never a
    // success with nothing written.
    if (const int error = streams.outputError(); error != 0) {
        outcome = Outcome::input({});
        streams.writeError(std::string("leakcalc: the output could not be written: ") +
                           std::strerror(error) + "\n");
    }
    return outcome.exitCode();
}

bool writesCsv(std::span<const std::string_view> args)
{
    // Their usage is text like any other.
    const bool help = std::find(args.begin(), args.end(), "--help") != args.end();
    return !args.empty() && (args[0] == "table" || args[0] == "batch") && !help;
}

// Runs with empty input and appends the gathered output and errors to the caller's strings.
int run(std::span<const std::string_view> args, std::string &out, std::string &err)
{
    StringStreams streams;
    const int code = run(args, streams);
    out += streams.out;
    err += streams.err;
    return code;
}

} // namespace kalvor::cli
