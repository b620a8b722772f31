/*
 * Builds limit tables by running the same calculation once for each size. en12266LimitsTable goes
 * over the DN or NPS series, iec60534LimitsTable over the seats of the configuration's seat table,
 * and fillLimit writes a successful run's limit and counts into its row. Each row keeps the exact
 * size text its run read. This lets en12266SizeOfLabel and iec60534SeatOfLabel turn a row's label
 * back into that text for a single calculation. Seat labels and their lookup both go through
 * labelSeat and seatText, so the same seat always gives the same label and text.
 */
#include "limitsseries.h"

#include <algorithm>
#include <charconv>

#include "core/numbers/numbertext.h"
#include "core/standards/en12266.h"
#include "core/units/leakrate.h"

namespace kalvor {

namespace {

std::string withSeparator(std::string_view text, std::string_view separator)
{
    return swapDecimalMark(std::string(text), ".", separator);
}

// The texts of a row whose run gave a limit.
void fillLimit(LimitRow &row, double limit, int unitIndex, const CountVolumes &volumes,
               std::string_view separator)
{
    const std::optional<std::string> converted = convertedLeakText(limit, unitIndex, separator);
    // An empty converted text counts as a limit too large to write: the row gets ResultTooLarge
    // and keeps a limit of 0 and empty texts. A missing text (nullopt) still keeps the limit, and
    // only limitText stays empty.
    if (converted && converted->empty()) {
        row.status = {MessageId::ResultTooLarge};
        return;
    }
    row.limit = limit;
    row.limitText = converted.value_or("");
    // A count per minute that isShowable rejects leaves its cell empty instead of writing a
    // number.
    const auto countText = [&](CountedThing thing) {
        const long double perMinute = countsPerMinute(limit, thing, volumes);
        return isShowable(perMinute) ? formatLeak(perMinute, separator) : std::string();
    };
    row.bubblesPerMinute = countText(CountedThing::Bubbles);
    row.dropsPerMinute = countText(CountedThing::Drops);
}

// The seat diameter that a run makes of a seat text.
std::optional<double> seatOfText(const std::string &text,
                                 const iec60534::Configuration &configuration,
                                 std::string_view separator)
{
    // Only the seat and the inch switch are set, so the run yields just the diameter it reads from
    // the text. If the run writes no SeatDia, the result is nullopt, which never compares equal to
    // a diameter.
    iec60534::Inputs inputs;
    inputs.leakCase = iec60534::LeakCase::GasV;
    inputs.seat = readNumber(text, separator);
    inputs.configuration.useInch = configuration.useInch;
    const iec60534::Result result = iec60534::compute(inputs);
    if (!result.written.test(static_cast<size_t>(iec60534::Field::SeatDia)))
        return std::nullopt;
    return result.fields[iec60534::Field::SeatDia];
}

// The shortest plain text (digits and one separator) that the run reads as the seat diameter,
// in millimetres or, with useInch, in inches.
std::string seatText(double seatDia, const iec60534::Configuration &configuration,
                     std::string_view separator)
{
    constexpr long double kMillimetresPerInch = 25.4L;
    const long double typed = configuration.useInch ? seatDia / kMillimetresPerInch : seatDia;
    std::string closest;
    // Tries 0 to 20 decimals and stops at the first text the run reads back as exactly seatDia.
    // For 50 mm in inches (1.9685…), "2" reads as 50.8 and is passed over, and longer texts follow
    // until one reads as 50. If no text matches, or to_chars fails, the last text tried is
    // returned.
    for (int decimals = 0; decimals <= 20; ++decimals) {
        char buffer[512];
        const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, typed,
                                             std::chars_format::fixed, decimals);
        if (ec != std::errc())
            break;
        std::string text = withSeparator(std::string_view(buffer, end), separator);
        if (seatOfText(text, configuration, separator) == seatDia)
            return text;
        closest = std::move(text);
    }
    return closest;
}

// The seats of the configuration's table, ascending, each once.
std::vector<double> tableSeats(const iec60534::Configuration &configuration)
{
    std::vector<double> seats;
    for (const TablePoint &point : configuration.seatTable)
        seats.push_back(point.input);
    // Sorting first lets unique drop every repeated seat, since unique only removes neighbours
    // that are equal.
    std::sort(seats.begin(), seats.end());
    seats.erase(std::unique(seats.begin(), seats.end()), seats.end());
    return seats;
}

// A seat row's label and the text its run takes.
void labelSeat(LimitRow &row, double seat, const iec60534::Configuration &configuration,
               std::string_view separator)
{
    row.sizeText = seatText(seat, configuration, separator);
    // The label is made from the number the run's text parses to, not from the raw seat, so it
    // shows the value the row actually ran. When parsing fails it falls back to the seat.
    const std::optional<double> typed = parseNumber(row.sizeText, separator);
    row.sizeLabel =
        formatLeak(typed.value_or(seat), separator) + (configuration.useInch ? " in" : " mm");
}

} // namespace

std::optional<std::string> en12266SizeOfLabel(std::string_view label, bool inch,
                                              std::string_view separator)
{
    const std::string_view prefix = inch ? "NPS " : "DN ";
    if (!label.starts_with(prefix))
        return std::nullopt;
    label.remove_prefix(prefix.size());
    if (inch) {
        // An NPS label must match a series label exactly, so "NPS 1¼" gives "1.25" with the
        // separator.
        for (const NominalPipeSize &size : kNpsSeries) {
            if (label == size.label)
                return withSeparator(size.inches, separator);
        }
        return std::nullopt;
    }
    // The DN text after the prefix is not checked against kDnSeries: "DN 105" gives "105".
    return std::string(label);
}

std::optional<std::string> iec60534SeatOfLabel(std::string_view label,
                                               const iec60534::Configuration &configuration,
                                               std::string_view separator)
{
    const std::string_view suffix = configuration.useInch ? " in" : " mm";
    if (!label.ends_with(suffix))
        return std::nullopt;
    // Rebuilds each table row's label the way iec60534LimitsTable does, so a row's label maps back
    // to the very text that row ran.
    for (const double seat : tableSeats(configuration)) {
        LimitRow row;
        labelSeat(row, seat, configuration, separator);
        if (row.sizeLabel == label)
            return row.sizeText;
    }
    // Any other number with the right unit loses only its suffix: "2 in" gives "2".
    return std::string(label.substr(0, label.size() - suffix.size()));
}

std::vector<LimitRow> en12266LimitsTable(int rateIndex, int mediumIndex, bool inch, int unitIndex,
                                         const CountVolumes &volumes, std::string_view separator)
{
    std::vector<LimitRow> rows;
    const auto addRow = [&](std::string label, std::string text) {
        LimitRow &row = rows.emplace_back();
        row.sizeLabel = std::move(label);
        row.sizeText = std::move(text);
        row.sizeColumn = "dn";
        const en12266::Result result =
            en12266::compute({en12266::rateOfIndex(rateIndex), en12266::mediumOfIndex(mediumIndex),
                              readNumber(row.sizeText, separator), inch});
        row.status = result.status;
        if (row.status.ok())
            fillLimit(row, result.leak, unitIndex, volumes, separator);
    };
    if (inch) {
        for (const NominalPipeSize &size : kNpsSeries)
            addRow("NPS " + std::string(size.label), withSeparator(size.inches, separator));
    } else {
        for (const int dn : kDnSeries)
            addRow("DN " + std::to_string(dn), std::to_string(dn));
    }
    return rows;
}

std::vector<LimitRow> iec60534LimitsTable(iec60534::LeakCase leakCase, std::string_view pin,
                                          std::string_view pout,
                                          const iec60534::Configuration &configuration,
                                          int unitIndex, const CountVolumes &volumes,
                                          std::string_view separator)
{
    std::vector<LimitRow> rows;
    // Any other leak case returns an empty table.
    if (leakCase != iec60534::LeakCase::GasV && leakCase != iec60534::LeakCase::GasVI &&
        leakCase != iec60534::LeakCase::LiquidV)
        return rows;
    // The pressures and the configuration are read once; only the seat changes from row to row.
    iec60534::Inputs inputs;
    inputs.leakCase = leakCase;
    inputs.pin = readNumber(pin, separator);
    inputs.pout = readNumber(pout, separator);
    inputs.configuration = configuration;
    inputs.separator = separator;
    for (const double seat : tableSeats(configuration)) {
        LimitRow &row = rows.emplace_back();
        labelSeat(row, seat, configuration, separator);
        row.sizeColumn = "seat";
        // The seat comes from the row's text, not the table's double, so in inches the run gets
        // the value seatText chose.
        inputs.seat = readNumber(row.sizeText, separator);
        const iec60534::Result result = iec60534::compute(inputs);
        row.status = result.status;
        if (row.status.ok())
            fillLimit(row, result.limit(), unitIndex, volumes, separator);
    }
    return rows;
}

} // namespace kalvor
