#include "csvwriter.h"

#include <array>
#include <charconv>

#include "data/csv.h"

namespace kalvor {

namespace {

// Each column once: its CSV name, and its workbook heading (a text of the records window's
// catalogue, its unit) and kind.
constexpr RecordColumnHeading kColumns[] = {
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
};

constexpr auto kColumnNames = [] {
    std::array<std::string_view, std::size(kColumns)> names{};
    for (size_t i = 0; i < names.size(); ++i)
        names[i] = kColumns[i].name;
    return names;
}();

std::string idText(std::int64_t id)
{
    char digits[24];
    const auto written = std::to_chars(digits, digits + sizeof digits, id);
    return std::string(digits, written.ptr);
}

} // namespace

const std::span<const std::string_view> kCsvColumns{kColumnNames};
const std::span<const RecordColumnHeading> kRecordColumnHeadings{kColumns};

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
