#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "records/testrecord.h"

// Test records as a CSV file for spreadsheets (RFC 4180): UTF-8, a header row, one row per
// record, CRLF line ends, numbers with "." as stored.
namespace kalvor {

// The header row's names, in column order.
extern const std::span<const std::string_view> kCsvColumns;

// Each column in order: its name in the CSV header, what a workbook's heading row says of it
// (a text of the records window's catalogue, "Message_Limit", and its unit), and whether it
// holds numbers.
struct RecordColumnHeading
{
    std::string_view name;
    std::string_view text;
    std::string_view unit;
    bool number;
};
extern const std::span<const RecordColumnHeading> kRecordColumnHeadings;

// A record's fields in column order, as the CSV file and the workbook hold them.
std::vector<std::string> recordCells(const TestRecord &record);

// One field as written: in quotes, inner quotes doubled, when it holds a quote, comma, CR or
// LF. A text that a spreadsheet would take for a formula (starting with =, +, -, @, a tab or a
// CR) gets a leading apostrophe first; the stored numbers are never negative, so no number is
// changed by it.
std::string csvField(std::string_view text);

// A list as one readable text: "P in=3.5 bar; P out=0 bar".
std::string flattenLines(const std::vector<RecordLine> &lines);

// The whole file: the header row and the records in the order given (without a byte order
// mark: the file's writer adds it).
std::string recordsCsv(std::span<const TestRecord> records);

} // namespace kalvor
