#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/text/catalogue.h"
#include "core/records/testrecord.h"

// Test records as a CSV file for spreadsheets (RFC 4180): UTF-8, a header row in the language,
// one row per record, CRLF line ends, numbers with "." as stored, names and words in the
// language. The columns are listed here once, for every export of the records.
namespace kalvor {

// Each column once, in order: its name ("limit_m3h", the README's and the tests'), its heading
// (a text of the records window's catalogue, "Message_Limit", and its unit), and whether it
// holds numbers. The CSV and the workbook both take their columns from here.
struct RecordColumn
{
    std::string_view name;
    std::string_view text;
    std::string_view unit;
    bool number;
};
extern const std::span<const RecordColumn> kRecordColumns;

// A column's heading in a language, with its unit ("Leak limit [m³/h]").
std::string recordColumnHeading(size_t column, Language language);

// A record's fields in column order: texts in the language, numbers with "." as stored.
std::vector<std::string> recordCells(const TestRecord &record, Language language);

// One field as written: in quotes, inner quotes doubled, when it holds a quote, comma, CR or
// LF. A text that a spreadsheet would take for a formula (starting with =, +, -, @, a tab or a
// CR) gets a leading apostrophe first; the stored numbers are never negative, so no number is
// changed by it.
std::string csvField(std::string_view text);

// A list as one readable text in a language: "P in=3.5 bar; P out=0 bar"; a working step's
// formula follows its name ("Δp = P1 − P2: 2.5 bar").
std::string flattenLines(const std::vector<RecordLine> &lines, Language language);

// The whole file: the header row in the language and the records in the order given (without
// a byte order mark: the file's writer adds it).
std::string recordsCsv(std::span<const TestRecord> records, Language language);

} // namespace kalvor
