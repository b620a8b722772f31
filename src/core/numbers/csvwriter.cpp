/*
 * Turns test records into CSV text: one heading row from the column table and one row for each
 * record. Each cell is written as a field that is quoted when RFC 4180 needs it, and each row ends
 * in CRLF. recordCells() gives the cells in the order of kColumns, and recordColumnHeading() gives
 * the headings in that same order, so the two must change together.
 */
#include "csvwriter.h"

#include <iterator>
#include <charconv>

#include "core/numbers/csv.h"
#include "core/records/recordformat.h"

namespace kalvor {

namespace {

// Each column once: its name, its heading (a text of the records window's catalogue, its unit)
// and kind.
constexpr RecordColumn kColumns[] = {
    {"id", "Message_RecordNumber", "", true},
    {"created_at", "Message_Date", "", false},
    {"standard", "Message_Standard", "", false},
    {"choice", "Message_Choice", "", false},
    {"valve_tag", "Message_ValveTag", "", false},
    {"serial_number", "Message_SerialNumber", "", false},
    {"operator", "Message_Operator", "", false},
    {"inputs", "Message_Inputs", "", false},
    {"settings", "Message_Settings", "", false},
    {"steps", "Message_Steps", "", false},
    {"limit_m3h", "Message_Limit", "m³/h", true},
    {"limit", "Message_LimitInUnit", "", true},
    {"unit", "Message_Unit", "", false},
    {"measurement", "Message_Measurement", "", false},
    {"measured_m3h", "Message_Measurement", "m³/h", true},
    {"verdict", "Message_Verdict", "", false},
    {"percent", "Message_Percent", "%", true},
    {"version", "Message_Version", "", false},
};

std::string idText(std::int64_t id)
{
    // 24 characters hold any 64-bit integer, which takes at most 20 with its sign.
    char digits[24];
    const auto written = std::to_chars(digits, digits + sizeof digits, id);
    return std::string(digits, written.ptr);
}

} // namespace

const std::span<const RecordColumn> kRecordColumns{kColumns};

std::string csvField(std::string_view text)
{
    std::string field;
    // A spreadsheet reads a cell that opens with one of these characters as a formula; a leading
    // apostrophe makes it text, so -0.5 is written as '-0.5. The apostrophe is added before
    // quoting, so quotes, when a field needs them, wrap it too.
    if (!text.empty() && (text[0] == '=' || text[0] == '+' || text[0] == '-' || text[0] == '@' ||
                          text[0] == '\t' || text[0] == '\r'))
        field += '\'';
    field += text;
    std::string written;
    csv::appendField(written, field);
    return written;
}

std::string recordColumnHeading(size_t column, Language language)
{
    // A column past the table gives an empty heading.
    if (column >= std::size(kColumns))
        return {};
    std::string heading = recordText(kColumns[column].text, language);
    // A unit is added in brackets: the heading of limit_m3h ends in " [m³/h]".
    if (!kColumns[column].unit.empty())
        heading.append(" [").append(kColumns[column].unit).append("]");
    return heading;
}

std::string flattenLines(const std::vector<RecordLine> &lines, Language language)
{
    std::string text;
    // Lines are joined by "; " as name (formula)=value unit, with the formula and unit only when
    // given and '.' as the decimal separator.
    for (const RecordLine &line : lines) {
        if (!text.empty())
            text += "; ";
        text += lineName(line.name, language);
        if (!line.formula.empty())
            text.append(" (").append(formulaText(line.formula, language, ".")).append(")");
        text += '=';
        text += lineValue(line.value, language, ".");
        if (!line.unit.empty())
            text.append(" ").append(lineUnit(line.unit, language));
    }
    return text;
}

std::vector<std::string> recordCells(const TestRecord &record, Language language)
{
    // One cell for each entry of kColumns, in its order; the verdict is empty for a record that
    // was not judged and has no verdict word.
    return {
        idText(record.id),
        record.createdAt,
        standardText(record.standard, language),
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
        record.verdict == Judgement::NotJudged && record.verdictWord.empty()
            ? std::string()
            : verdictText(record.verdict, record.verdictWord, language),
        record.percent,
        record.programVersion,
    };
}

std::string recordsCsv(std::span<const TestRecord> records, Language language)
{
    std::string csv;
    // Every cell, headings included, goes through csvField(); no byte order mark is written.
    const auto row = [&csv](std::span<const std::string> fields) {
        for (size_t i = 0; i < fields.size(); ++i) {
            if (i > 0)
                csv += ',';
            csv += csvField(fields[i]);
        }
        csv += csv::kLineEnd;
    };
    std::vector<std::string> headings;
    for (size_t i = 0; i < std::size(kColumns); ++i)
        headings.push_back(recordColumnHeading(i, language));
    row(headings);
    for (const TestRecord &record : records)
        row(recordCells(record, language));
    return csv;
}

} // namespace kalvor
