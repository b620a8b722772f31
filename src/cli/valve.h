#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "cli/outcome.h"
#include "core/numbers/printable.h"
#include "core/standards/en12266.h"
#include "core/text/messages.h"
#include "core/standards/iec60534.h"
#include "core/standards/sizestandard.h"
#include "core/verdict/measurement.h"
#include "core/verdict/limitsfile.h"
#include "core/verdict/sizedverdict.h"

// One valve's run, the same for a single command (en12266, iec60534 or a standard held as data,
// iso5208 ...) and for a batch row: its options checked, its limit, its measurement and the
// verdict.
namespace kalvor::cli {

// The command line always writes and reads numbers with a point.
inline constexpr std::string_view kSeparator = ".";

// Sized: one of sizestd::sizeStandards(), by its index.
enum class Standard { En12266, Iec60534, Sized };

// What describes a valve: the options of en12266 and iec60534, the columns of a batch file.
enum class Key {
    Rate,
    Dn,
    Medium,
    Case,
    Pin,
    Pout,
    Kv,
    Seat,
    Xt,
    Fl,
    Inch,
    Psi,
    Cv,
    Unit,
    Measured,
    MeasuredUnit,
    Count,
    Seconds,
    Counted,
    Nps,
    SeatType,
};
inline constexpr int kKeyCount = 21;

// The column names; an option is its column name with '-' for '_'.
inline constexpr std::array<std::string_view, kKeyCount> kKeyNames = {
    "rate",  "dn",      "medium",  "case", "pin",       "pout", "kv",       "seat",
    "xt",    "fl",      "inch",    "psi",  "cv",        "unit", "measured", "measured_unit",
    "count", "seconds", "counted", "nps",  "seat_type",
};

// The texts of a valve by key; nothing for a key not given. A switch (inch, psi, cv) is "1" or
// "0", what was counted "bubbles", "drops" or "ml".
struct ValveTexts
{
    std::array<std::optional<std::string_view>, kKeyCount> values;

    std::optional<std::string_view> &operator[](Key key)
    {
        return values[static_cast<size_t>(key)];
    }
    const std::optional<std::string_view> &operator[](Key key) const
    {
        return values[static_cast<size_t>(key)];
    }
};

enum class MeasurementKind { None, Value, Count };

// A valve whose options are checked; its numbers are still texts.
struct Valve
{
    Standard standard = Standard::En12266;
    int rate = 0;
    int medium = en12266::kNoMedium;
    int leakCase = 0;
    bool inch = false;
    bool psi = false;
    bool cv = false;
    int unit = 0; // index into kLeakUnits
    MeasurementKind measurement = MeasurementKind::None;
    int measuredUnit = 0;
    CountedThing counted = CountedThing::Bubbles;
    int sizeStandard = -1; // Sized: the index of the standard, of its rate or seat type
    int choice = 0;
    sizestd::Medium sizedMedium = sizestd::Medium::Liquid;
};

// The unit of a name that 'leakcalc units' lists, or m3/h or mm3/sec; -1 for none.
int findUnit(std::string_view name);

// The leak case of a name ("gas-vi") or number ("6"); nothing for none.
std::optional<int> findLeakCase(std::string_view text);
std::string_view leakCaseName(int leakCase);

// What readValve refuses, told in the words of the command line or of a valve list.
struct ValveProblem
{
    enum class Kind {
        NotOneOf,      // key: empty or not one of its words
        OtherStandard, // key: given, but of the other standard
        MeasuredAndCount,
        MeasuredUnitAlone,
        CountPartAlone, // key: seconds or counted without count
        NoSeconds,
        NoSize, // neither dn nor nps
        TwoSizes,
    };
    Kind kind = Kind::NotOneOf;
    Key key = Key::Rate;
    int sizeStandard = -1; // the standard held as data whose words a problem names
};

// Checks what picks the calculation: rate, medium, case, units, switches, the way the leak was
// measured, and that no key of the other standard is given. A problem is a usage error of a
// single command and a bad option of a batch row.
// A standard held as data is Sized with its index.
Checked<Valve, ValveProblem> readValve(Standard standard, const ValveTexts &texts,
                                       int sizeStandard = -1);

// A problem in the words of the command line: "--rate must be one of ...".
std::string optionProblem(const ValveProblem &problem, Standard standard, const ValveTexts &texts);

// The command name of a standard: "en12266", "iso5208".
std::string_view standardName(Standard standard, int sizeStandard = -1);

// The standard that a command name or a list's 'standard' column names; nothing for none.
std::optional<std::pair<Standard, int>> findStandard(std::string_view name);

// A problem in the words of a valve list, quoting the column's text as read: "column 'counted'
// must be bubbles, drops or ml, not 'Bubbles '".
std::string columnProblem(const ValveProblem &problem, Standard standard, const ValveTexts &texts);

// "column 'kv'", as a list's messages name a key.
std::string columnName(Key key);

// What a command's valves share.
struct RunSettings
{
    // The IEC 60534-4 run: its configuration (factory settings with --set, the factory seat rows)
    // and the numbers of the valve being computed.
    iec60534::Inputs iec;
    std::optional<bool> psi; // the switches that --set gave, over the options
    std::optional<bool> inch;
    std::optional<bool> cv;
    CountVolumes volumes;
    CalcStatus volumesStatus; // a --bubble-ml or --drop-ml that is no number
    bool asTyped = false;
};

// Takes the --set NAME=TEXT assignments and the bubble and drop volumes; a usage problem for an
// assignment that names no setting or gives a switch no true or false.
Checked<RunSettings> makeRunSettings(std::span<const std::string_view> sets,
                                     std::optional<std::string_view> bubbleMl,
                                     std::optional<std::string_view> dropMl, bool asTyped);

// Sets the configuration's psi, inch and Cv switches: the valve's, unless --set gave them.
void applySwitches(const Valve &valve, RunSettings &settings);

// A valve's outcome. Kept between batch rows so that its texts keep their room.
struct ValveResult
{
    CalcStatus status;
    double leak = 0;           // m³/h
    long double converted = 0; // in the valve's unit
    std::string dn;            // en12266: the DN text computed
    en12266::Result en;
    iec60534::Result iec;
    std::optional<double> measured;    // m³/h
    long double measuredConverted = 0; // in the valve's unit
    std::optional<Verdict> verdict;
    std::optional<Key> numberProblem;    // the key whose text was no number, when there is one
    sizestd::Result sized;               // Sized: the limit, its count and working
    std::optional<SizedVerdict> sizedBy; // Sized: how the verdict was reached
    std::string assumption; // Sized: what the limit or verdict rests on, "at 0.15 ml per bubble"
    // Sized: every settings volume a figure of the answer rests on (the limit in m³/h or in the
    // unit, the measured leak), and the standard's own drop.
    struct Assumed
    {
        std::optional<double> bubbleMl;
        std::optional<double> dropMl;
        double dropsPerMl = 0;
    } assumed;
};

// What a row of a standard held as data adds to its answer, with the decimal separator: a count
// judged against a count ("measured 15 bubbles/min, limit 16 bubbles/min") and what was assumed
// ("at 0.15 ml per bubble"); empty for anything else.
std::string sizedNote(const ValveResult &result, std::string_view separator);

// Every settings volume a figure of a sized answer rests on, in words; empty for none.
std::string assumedText(const ValveResult &result, std::string_view separator);

// Computes the limit, converts it into the valve's unit, and judges the measurement. Numbers are
// checked first, the limit's then the measurement's (cleaned instead with asTyped); then the
// limit is computed, then the measurement. A status that is not ok ends the run.
void computeValve(const Valve &valve, const ValveTexts &texts, RunSettings &settings,
                  ValveResult &result);

} // namespace kalvor::cli
