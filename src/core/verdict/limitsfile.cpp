/*
 * Turns the rows of a limits table into a file. limitsFileColumns gives the header,
 * limitsFileCells gives each row's cells in the same order, and limitsFileCsv joins both into CSV
 * records. The fixed columns come first in both, and the nine columns after them must match the
 * nine cells in the same order. Number texts written with the rows' decimal mark are turned back
 * to a point, and statusWord and statusMessage fill the two status columns of rows that have no
 * limit.
 */
#include "limitsfile.h"

#include "core/numbers/csv.h"
#include "core/numbers/numbertext.h"
#include "core/numbers/printable.h"

namespace kalvor {

namespace {

// A number text with the rows' decimal mark, with a point.
std::string withPoint(std::string text, std::string_view separator)
{
    return swapDecimalMark(std::move(text), separator, ".");
}

} // namespace

std::string_view statusWord(const CalcStatus &status)
{
    // Any message not listed below falls to "refused" through default, so a message that needs
    // another word must get its own case here.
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

std::string statusMessage(const CalcStatus &status, Language language)
{
    // A row that got its limit has an empty message cell rather than a text for MessageId::None.
    if (status.ok())
        return {};
    return messageText(status.message, language, printable(status.subject), status.detail);
}

std::vector<LimitsFileColumn> limitsFileColumns(const LimitsFile &file,
                                                std::span<const LimitRow> rows)
{
    std::vector<LimitsFileColumn> columns;
    for (const LimitsFileFixed &fixed : file.fixed)
        columns.push_back(fixed.column);
    // The size column's name is taken from the first row only: "dn" for an EN 12266 table, "seat"
    // for an IEC 60534 one, and "dn" when there are no rows at all.
    const LimitsFileColumn own[] = {
        {"size", false},         {std::string(rows.empty() ? "dn" : rows.front().sizeColumn), true},
        {"limit_m3h", true},     {"limit", true},
        {"unit", false},         {"bubbles_per_min", true},
        {"drops_per_min", true}, {"status", false},
        {"message", false},
    };
    columns.insert(columns.end(), std::begin(own), std::end(own));
    return columns;
}

std::vector<std::vector<std::string>> limitsFileCells(const LimitsFile &file,
                                                      std::span<const LimitRow> rows)
{
    // The fixed cells are worked out once and copied as the start of every row, so they sit under
    // the fixed columns that limitsFileColumns puts first.
    std::vector<std::string> fixed;
    // Only columns marked as numbers get their decimal mark turned to a point; text values such as
    // a title part stay as they were typed.
    for (const LimitsFileFixed &column : file.fixed)
        fixed.push_back(column.column.number ? withPoint(column.value, file.separator)
                                             : column.value);
    std::vector<std::vector<std::string>> cells;
    cells.reserve(rows.size());
    for (const LimitRow &row : rows) {
        std::vector<std::string> &cell = cells.emplace_back(fixed);
        const bool ok = row.status.ok();
        // These nine cells follow the order of the own columns in limitsFileColumns. The m³/h cell
        // is written from the double, not from limitText, and is left empty for a failed row so
        // that its default limit of 0 never appears as a number.
        cell.insert(cell.end(), {
                                    row.sizeLabel,
                                    withPoint(row.sizeText, file.separator),
                                    ok ? formatRoundTrip(row.limit, ".") : std::string(),
                                    withPoint(row.limitText, file.separator),
                                    file.unit,
                                    withPoint(row.bubblesPerMinute, file.separator),
                                    withPoint(row.dropsPerMinute, file.separator),
                                    std::string(statusWord(row.status)),
                                    statusMessage(row.status, file.language),
                                });
    }
    return cells;
}

std::string limitsFileCsv(const LimitsFile &file, std::span<const LimitRow> rows)
{
    std::string out;
    const std::vector<LimitsFileColumn> columns = limitsFileColumns(file, rows);
    std::vector<std::string_view> fields;
    for (const LimitsFileColumn &column : columns)
        fields.push_back(column.name);
    // The header record goes first, from the column names alone.
    csv::appendRecord(out, fields);
    for (const std::vector<std::string> &row : limitsFileCells(file, rows)) {
        // The string_views point into the current row of the vector limitsFileCells returned,
        // which lives until the loop ends, so each record is appended before the next row replaces
        // them.
        fields.assign(row.begin(), row.end());
        csv::appendRecord(out, fields);
    }
    return out;
}

} // namespace kalvor
