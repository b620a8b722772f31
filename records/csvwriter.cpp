#include "csvwriter.h"

#include <array>
#include <charconv>

#include "data/csv.h"

namespace kalvor {

namespace {

constexpr std::array<std::string_view, 17> kColumnNames = {
    "id",       "created_at",  "standard",     "choice",  "valve_tag", "serial_number",
    "operator", "inputs",      "settings",     "steps",   "limit_m3h", "limit",
    "unit",     "measurement", "measured_m3h", "verdict", "percent"};

constexpr std::array<RecordColumnHeading, kColumnNames.size()> kHeadings = {{
    {"Message_RecordNumber", "", true},
    {"Message_Date", "", false},
    {"Message_Standard", "", false},
    {"Message_Choice", "", false},
    {"Message_ValveTag", "", false},
    {"Message_SerialNumber", "", false},
    {"Message_Operator", "", false},
    {"Message_Inputs", "", false},
    {"Message_Settings", "", false},
    {"Message_Steps", "", false},
    {"Message_Limit", "m³/h", true},
    {"Message_LimitInUnit", "", true},
    {"Message_Unit", "", false},
    {"Message_Measurement", "", false},
    {"Message_Measurement", "m³/h", true},
    {"Message_Verdict", "", false},
    {"Message_Percent", "%", true},
}};

std::string idText(std::int64_t id)
{
    char digits[24];
    const auto written = std::to_chars(digits, digits + sizeof digits, id);
    return std::string(digits, written.ptr);
}

} // namespace

const std::span<const std::string_view> kCsvColumns{kColumnNames};
const std::span<const RecordColumnHeading> kRecordColumnHeadings{kHeadings};

std::vector<std::string> recordCells(const TestRecord &record)
{
    return {
        idText(record.id),
        record.createdAt,
        record.standard,
        record.choice,
        record.valveTag,
        record.serialNumber,
        record.operatorName,
        flattenLines(record.inputs),
        flattenLines(record.settings),
        flattenLines(record.steps),
        record.limitCubicMetresPerHour,
        record.limit,
        record.unit,
        record.measurement,
        record.measuredCubicMetresPerHour,
        record.verdict,
        record.percent,
    };
}

std::string csvField(std::string_view text)
{
    std::string field;
    if (!text.empty() && (text[0] == '=' || text[0] == '+' || text[0] == '-' || text[0] == '@' ||
                          text[0] == '\t' || text[0] == '\r'))
        field += '\'';
    field += text;
    std::string written;
    csv::appendField(written, field);
    return written;
}

std::string flattenLines(const std::vector<RecordLine> &lines)
{
    std::string text;
    for (const RecordLine &line : lines) {
        if (!text.empty())
            text += "; ";
        text += line.name;
        text += '=';
        text += line.value;
        if (!line.unit.empty())
            text.append(" ").append(line.unit);
    }
    return text;
}

std::string recordsCsv(std::span<const TestRecord> records)
{
    std::string csv;
    const auto row = [&csv](std::span<const std::string> fields) {
        for (size_t i = 0; i < fields.size(); ++i) {
            if (i > 0)
                csv += ',';
            csv += csvField(fields[i]);
        }
        csv += csv::kLineEnd;
    };
    row(std::vector<std::string>(kColumnNames.begin(), kColumnNames.end()));
    for (const TestRecord &record : records)
        row(recordCells(record));
    return csv;
}

} // namespace kalvor
