/*
 * Writes test records as CSV: a heading row in the chosen language, then one row of 18 fields per
 * record. recordFields turns a record into its fields and flattens its inputs, settings and steps
 * into one text each, with point decimals. Each field then goes through csvField before recordsCsv
 * joins the fields with commas and ends the row with csv::kLineEnd. kCsvColumns holds the fixed
 * column names in the same order as the headings.
 */
#include "csvwriter.h"

#include <array>
#include <charconv>

#include "data/csv.h"
#include "records/recordformat.h"

namespace kalvor {

namespace {

// This order fixes the column order. kHeadings and recordFields must list their entries in the
// same order.
constexpr std::array<std::string_view, 18> kColumnNames = {
    "id",       "created_at",  "standard",     "choice",  "valve_tag", "serial_number",
    "operator", "inputs",      "settings",     "steps",   "limit_m3h", "limit",
    "unit",     "measurement", "measured_m3h", "verdict", "percent",   "version"};
// The catalogue's text of each column's heading.
constexpr std::array<std::string_view, kColumnNames.size()> kHeadings = {
    "Message_RecordNumber",  "Message_Date",         "Message_Standard",    "Message_Choice",
    "Message_ValveTag",      "Message_SerialNumber", "Message_Operator",    "Message_Inputs",
    "Message_Settings",      "Message_Steps",        "Message_LimitM3h",    "Message_LimitInUnit",
    "Message_Unit",          "Message_Measurement",  "Message_MeasuredM3h", "Message_Verdict",
    "Message_PercentColumn", "Message_Version"};

std::string idText(std::int64_t id)
{
    // 24 bytes hold any int64 in decimal, since 19 digits plus a sign need 20. to_chars therefore
    // always fits, and -42, for example, gives "-42".
    char digits[24];
    const auto written = std::to_chars(digits, digits + sizeof digits, id);
    return std::string(digits, written.ptr);
}

} // namespace

const std::span<const std::string_view> kCsvColumns{kColumnNames};

std::string csvField(std::string_view text)
{
    std::string field;
    // A field that starts with =, +, -, @, a tab or a carriage return gets a leading apostrophe,
    // so a spreadsheet shows it as text instead of evaluating it. Negative numbers are affected
    // too: -3.5 is written as '-3.5. An empty field gets no prefix.
    if (!text.empty() && (text[0] == '=' || text[0] == '+' || text[0] == '-' || text[0] == '@' ||
                          text[0] == '\t' || text[0] == '\r'))
        field += '\'';
    field += text;
    std::string written;
    // csv::appendField then quotes the guarded text as needed.
    csv::appendField(written, field);
    return written;
}

std::string recordColumnHeading(size_t column, Language language)
{
    // A column past the last heading gives an empty text.
    return column < kHeadings.size() ? recordText(kHeadings[column], language) : std::string();
}

std::string flattenLines(const std::vector<RecordLine> &lines, Language language)
{
    std::string text;
    // The lines are joined with "; ", each written as name, then the formula in parentheses if
    // present, "=", the value, and the unit after a space if present. Formulas and values use "."
    // so the CSV is the same whatever the window shows.
    for (const RecordLine &line : lines) {
        if (!text.empty())
            text += "; ";
        text += lineName(line.name, language);
        if (!line.formula.empty())
            text.append(" (").append(formulaText(line.formula, language, ".")).append(")");
        text += '=';
        text += lineValue(line.value, language, ".");
        if (!line.unit.empty())
            text.append(" ").append(line.unit);
    }
    return text;
}

std::vector<std::string> recordFields(const TestRecord &record, Language language)
{
    // The fields follow the order of kColumnNames. An empty verdict stays empty instead of going
    // through verdictText.
    return {
        idText(record.id),
        record.createdAt,
        record.standard,
        choiceText(record.choice, language),
        record.valveTag,
        record.serialNumber,
        record.operatorName,
        flattenLines(record.inputs, language),
        flattenLines(record.settings, language),
        flattenLines(record.steps, language),
        record.limitCubicMetresPerHour,
        record.limit,
        record.unit,
        measurementText(record.measurement, language, "."),
        record.measuredCubicMetresPerHour,
        record.verdict.empty() ? std::string() : verdictText(record.verdict, language),
        record.percent,
        record.programVersion,
    };
}

std::string recordsCsv(std::span<const TestRecord> records, Language language)
{
    std::string csv;
    // Writes one row: the fields are separated by commas, each passes through csvField, and the
    // row ends with csv::kLineEnd.
    const auto row = [&csv](std::span<const std::string> fields) {
        for (size_t i = 0; i < fields.size(); ++i) {
            if (i > 0)
                csv += ',';
            csv += csvField(fields[i]);
        }
        csv += csv::kLineEnd;
    };
    std::vector<std::string> headings;
    // The heading row is always written, so an empty span of records still gives one line.
    for (size_t i = 0; i < kColumnNames.size(); ++i)
        headings.push_back(recordColumnHeading(i, language));
    row(headings);
    for (const TestRecord &record : records)
        row(recordFields(record, language));
    return csv;
}

} // namespace kalvor
