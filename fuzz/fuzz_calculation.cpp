// Both calculators over texts as the forms and the settings editor hand them over.
//
// Input: byte 0 picks the leak cases of two runs (low and high four bits, -1 to 14, so that
// indexes outside the list come up too) and the EN 12266 rate; byte 1 holds the switches and the
// EN 12266 medium; the rest is lines: the six IEC 60534-4 inputs, the eleven numeric settings
// editors, and then, when bit 4 of byte 1 is set, the stored OtherPamb, LiquidPv and LiquidPc;
// the lines left make the seat table, two to a row. A line that is missing keeps the factory
// text (for the inputs: a typical gas case).

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/standards/interpolation.h"
#include "core/numbers/numbertext.h"
#include "core/standards/en12266.h"
#include "fuzzcheck.h"
#include "core/standards/iec60534.h"

namespace {

using namespace kalvor;
using fuzz::escaped;

constexpr SettingsColumn kNumericSettings[] = {
    SettingsColumn::LiquidPc, SettingsColumn::LiquidPv,  SettingsColumn::LiquidP0,
    SettingsColumn::LiquidP1, SettingsColumn::GasT1,     SettingsColumn::GasM,
    SettingsColumn::GasZ1,    SettingsColumn::OtherPamb, SettingsColumn::OtherN1,
    SettingsColumn::OtherN9,  SettingsColumn::OtherFp,
};
constexpr SettingsColumn kStoredSettings[] = {SettingsColumn::OtherPamb, SettingsColumn::LiquidPv,
                                              SettingsColumn::LiquidPc};

enum Switch : uint8_t {
    Psi = 1,
    Inch = 2,
    Cv = 4,
    Comma = 8,
    OwnStoredRow = 16,
    CleanInputs = 32, // as the form's editors do when they lose focus
};

class Lines
{
public:
    explicit Lines(std::string_view text) : m_text(text) {}

    // The next line, or nothing at the end of the input.
    std::optional<std::string> next()
    {
        if (m_done)
            return std::nullopt;
        const size_t end = m_text.find('\n');
        std::string line(m_text.substr(0, end));
        if (end == std::string_view::npos)
            m_done = true;
        else
            m_text.remove_prefix(end + 1);
        return line;
    }

private:
    std::string_view m_text;
    bool m_done = false;
};

using fuzz::sameBits;
using fuzz::shown;

// A message for the user in place of a result: it has a text, and a text named as not a number
// really is not one.
void checkProblem(const CalcStatus &status, std::string_view separator, const auto &detail)
{
    FUZZ_CHECK(!messageText(status.message, Language::English, status.subject).empty(), detail());
    if (status.message == MessageId::InvalidNumber)
        FUZZ_CHECK(!parseNumber(status.subject, separator), detail());
}

// The seat factor found another way, for a table of positive diameters: an exact hit gives the
// first such row's factor, a diameter inside the table lies on the line between the nearest rows
// below and above it (the first of equal rows in the table's order), one outside gives 0.
double expectedSeatFactor(double seatDia, const std::vector<TablePoint> &table)
{
    const TablePoint *below = nullptr;
    const TablePoint *above = nullptr;
    for (const TablePoint &row : table) {
        if (row.input == seatDia)
            return row.result;
        if (row.input < seatDia && (!below || row.input > below->input))
            below = &row;
        if (row.input > seatDia && (!above || row.input < above->input))
            above = &row;
    }
    if (!below || !above)
        return 0;
    const long double share = (static_cast<long double>(seatDia) - below->input) /
                              (static_cast<long double>(above->input) - below->input);
    return static_cast<double>(below->result +
                               share * (static_cast<long double>(above->result) - below->result));
}

void checkSeatTable(const std::vector<TablePoint> &table, double seatDia)
{
    std::vector<double> diameters = {seatDia};
    for (const TablePoint &row : table) {
        if (!(row.input > 0))
            return;
        diameters.push_back(row.input);
        diameters.push_back(std::nextafter(row.input, 0.0));
        diameters.push_back(std::nextafter(row.input, HUGE_VAL));
        diameters.push_back(row.input / 2 + table.front().input / 2);
    }
    for (const double diameter : diameters) {
        const double found = interpolateTable(diameter, table);
        const double expected = expectedSeatFactor(diameter, table);
        const auto rows = [&] {
            std::string text;
            for (const TablePoint &row : table)
                text += " (" + shown(row.input) + ", " + shown(row.result) + ")";
            return text;
        };
        FUZZ_CHECK(std::fabs(found - expected) <= 1e-12 * std::fabs(expected) + 1e-300,
                   "interpolateTable(" + shown(diameter) + ") = " + shown(found) + ", want " +
                       shown(expected) + "; rows" + rows());
    }
}

using Texts = iec60534::InputTexts;

std::string describe(const Texts &inputs, const SettingsTexts &editors, const SettingsTexts &stored,
                     size_t seatRows)
{
    std::string text = "pin \"" + escaped(inputs.pin) + "\" pout \"" + escaped(inputs.pout) +
                       "\" kv \"" + escaped(inputs.kvs) + "\" seat \"" + escaped(inputs.seat) +
                       "\" xt \"" + escaped(inputs.xt) + "\" fl \"" + escaped(inputs.fl) + "\"";
    for (const SettingsColumn column : kNumericSettings)
        text +=
            " " + std::string(columnInfo(column).name) + " \"" + escaped(editors[column]) + "\"";
    for (const SettingsColumn column : kStoredSettings)
        text += " stored " + std::string(columnInfo(column).name) + " \"" +
                escaped(stored[column]) + "\"";
    text += " seat rows " + std::to_string(seatRows);
    return text;
}

bool sameResults(const iec60534::Result &a, const iec60534::Result &b)
{
    for (size_t i = 0; i < a.fields.values.size(); ++i) {
        if (!sameBits(a.fields.values[i], b.fields.values[i]))
            return false;
    }
    return a.status.message == b.status.message && a.status.subject == b.status.subject &&
           a.status.detail == b.status.detail && a.computed == b.computed &&
           a.written == b.written && a.choked == b.choked && a.xtDefaulted == b.xtDefaulted &&
           a.flDefaulted == b.flDefaulted && a.editorsRead == b.editorsRead &&
           a.storedRead == b.storedRead;
}

iec60534::Result runIec60534(int leakCase, iec60534::Inputs &inputs, bool noMinus,
                             const auto &describeInputs)
{
    using iec60534::Field;
    inputs.leakCase = static_cast<iec60534::LeakCase>(leakCase);
    const iec60534::Result result = iec60534::compute(inputs);
    const std::string_view separator = inputs.separator;
    const auto detail = [&] {
        return "iec60534 case " + std::to_string(leakCase) + ", message " +
               std::to_string(static_cast<int>(result.status.message)) + ", Leak " +
               shown(result.limit()) + "\n    " + describeInputs();
    };

    for (int i = 0; i < iec60534::kFieldCount; ++i) {
        const auto field = static_cast<Field>(i);
        const auto fieldDetail = [&] {
            return detail() + "\n    field " + std::string(iec60534::fieldName(field)) + " " +
                   shown(result.fields[field]);
        };
        FUZZ_CHECK(std::isfinite(result.fields[field]), fieldDetail());
        if (!result.written.test(static_cast<size_t>(i)))
            FUZZ_CHECK(sameBits(result.fields[field], 0.0), fieldDetail());
    }
    for (const Field factor : {Field::PConvert, Field::LConvert, Field::KVSConvert})
        FUZZ_CHECK(result.written.test(static_cast<size_t>(factor)), detail());

    // Only an empty xT or FL takes its default, and only its default.
    FUZZ_CHECK(!result.xtDefaulted ||
                   (!inputs.xt.typed() && sameBits(result.fields[Field::XT], iec60534::kDefaultXt)),
               detail());
    FUZZ_CHECK(!result.flDefaulted ||
                   (!inputs.fl.typed() && sameBits(result.fields[Field::FL], iec60534::kDefaultFl)),
               detail());

    if (leakCase < 0 || leakCase >= iec60534::kLeakCaseCount) {
        FUZZ_CHECK(result.status.ok() && !result.computed && result.written.count() == 3, detail());
        return result;
    }
    FUZZ_CHECK(result.status.ok() == result.computed, detail());
    FUZZ_CHECK(result.written.test(static_cast<size_t>(Field::Leak)) == result.computed, detail());
    if (result.computed) {
        const double leak = result.limit();
        FUZZ_CHECK(isShowable(leak), detail());
        FUZZ_CHECK(fuzz::isLeakText(formatLeak(leak, separator), separator), detail());
        // Nothing negative went in, so no negative limit comes out.
        FUZZ_CHECK(!noMinus || leak >= 0, detail());
    } else {
        checkProblem(result.status, separator, detail);
    }
    return result;
}

void runEn12266(int rate, int medium, const std::string &dn, bool inch, std::string_view separator,
                bool noMinus)
{
    const en12266::Result result =
        en12266::compute({en12266::rateOfIndex(rate), en12266::mediumOfIndex(medium),
                          readNumber(dn, separator), inch});
    const auto detail = [&] {
        return "en12266 rate " + std::to_string(rate) + " medium " + std::to_string(medium) +
               " dn \"" + escaped(dn) + "\" " + (inch ? "inch" : "mm") + ", message " +
               std::to_string(static_cast<int>(result.status.message)) + ", Leak " +
               shown(result.leak) + ", DN " + shown(result.dn) + ", Factor " + shown(result.factor);
    };

    FUZZ_CHECK(std::isfinite(result.dn) && std::isfinite(result.factor) &&
                   std::isfinite(result.leak),
               detail());
    FUZZ_CHECK(result.useMm == !inch, detail());
    if (rate < 0 || rate >= en12266::kRateCount)
        FUZZ_CHECK(!result.status.ok() && sameBits(result.factor, 0.0), detail());
    if (medium == en12266::kNoMedium)
        FUZZ_CHECK(result.status.message == MessageId::CalculateResults &&
                       sameBits(result.dn, 0.0) && sameBits(result.factor, 0.0),
                   detail());
    if (result.status.ok()) {
        FUZZ_CHECK(isShowable(result.leak), detail());
        FUZZ_CHECK(fuzz::isLeakText(formatLeak(result.leak, separator), separator), detail());
        FUZZ_CHECK(!noMinus || result.leak >= 0, detail());
    } else {
        FUZZ_CHECK(sameBits(result.leak, 0.0), detail());
        checkProblem(result.status, separator, detail);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    const uint8_t cases = data[0];
    const uint8_t switches = data[1];
    const std::string_view text(reinterpret_cast<const char *>(data + 2), size - 2);
    const std::string_view separator = (switches & Comma) ? "," : ".";
    const bool noMinus = text.find('-') == std::string_view::npos;
    Lines lines(text);

    const auto typed = [&](std::string fallback) {
        std::string line = lines.next().value_or(std::move(fallback));
        return (switches & CleanInputs) ? cleanNumberText(line, separator) : line;
    };
    const auto decimal = [&](std::string_view whole, std::string_view fraction) {
        return std::string(whole) + std::string(separator) + std::string(fraction);
    };
    Texts texts;
    texts.pin = typed(decimal("3", "5"));
    texts.pout = typed("0");
    texts.kvs = typed("10");
    texts.seat = typed("50");
    texts.xt = typed("");
    texts.fl = typed("");

    SettingsTexts editors = factorySettingsTexts(separator);
    for (const SettingsColumn column : kNumericSettings) {
        if (std::optional<std::string> line = lines.next())
            editors[column] = std::move(*line);
    }
    SettingsTexts stored = editors;
    if (switches & OwnStoredRow) {
        for (const SettingsColumn column : kStoredSettings) {
            if (std::optional<std::string> line = lines.next())
                stored[column] = std::move(*line);
        }
    }
    iec60534::Inputs inputs;
    iec60534::Configuration &configuration = inputs.configuration;
    configuration.usePsi = switches & Psi;
    configuration.useInch = switches & Inch;
    configuration.useCv = switches & Cv;
    configuration.editors = iec60534::readSettings(editors, separator);
    configuration.stored = iec60534::readSettings(stored, separator);
    // Seat rows come from the settings store, which holds numbers only.
    while (configuration.seatTable.size() < 16) {
        const std::optional<std::string> seatDia = lines.next();
        const std::optional<std::string> factor = lines.next();
        if (!seatDia || !factor)
            break;
        const std::optional<double> x = parseNumber(*seatDia, separator);
        const std::optional<double> y = parseNumber(*factor, separator);
        if (x && y)
            configuration.seatTable.push_back({*x, *y});
    }
    if (configuration.seatTable.empty() && !(switches & OwnStoredRow)) {
        for (const SeatRow &row : kFactorySeatRows)
            configuration.seatTable.push_back({row.seatDia, row.factor});
    }
    iec60534::readInputs(texts, separator, inputs);
    inputs.separator = separator;

    if (inputs.seat.value)
        checkSeatTable(configuration.seatTable,
                       *inputs.seat.value * (configuration.useInch ? 25.4 : 1.0));

    // Two runs, as two clicks on the Calculate button; the first again gives the same bits, as
    // a run depends on its inputs alone.
    const auto describeInputs = [&] {
        return describe(texts, editors, stored, configuration.seatTable.size());
    };
    const int firstCase = cases % 16 - 1;
    const iec60534::Result first = runIec60534(firstCase, inputs, noMinus, describeInputs);
    runIec60534(cases / 16 - 1, inputs, noMinus, describeInputs);
    FUZZ_CHECK(sameResults(runIec60534(firstCase, inputs, noMinus, describeInputs), first),
               "iec60534 case " + std::to_string(firstCase) + " ran again differently\n    " +
                   describeInputs());

    const bool inch = switches & Inch;
    const int rate = cases % 9 - 1;
    const int medium = switches / 64 - 1;
    runEn12266(rate, medium, texts.pin, inch, separator, noMinus);
    runEn12266(rate, medium, texts.pout, inch, separator, noMinus);
    return 0;
}
