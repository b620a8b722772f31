#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "i18n/catalogue.h"
#include "records/testrecord.h"

// Test records as a CSV file for spreadsheets (RFC 4180): UTF-8, a header row in the language,
// one row per record, CRLF line ends, numbers with "." as stored, names and words in the
// language. The columns are listed here once, for every export of the records.
namespace kalvor {

// The columns' names that do not depend on the language ("limit_m3h"), in column order.
extern const std::span<const std::string_view> kCsvColumns;
// A column's heading in a language ("Leak limit [m³/h]").
std::string recordColumnHeading(size_t column, Language language);
// A record's fields in column order: texts in the language, numbers with ".".
std::vector<std::string> recordFields(const TestRecord &record, Language language);

// One field as written: in quotes, inner quotes doubled, when it holds a quote, comma, CR or
// LF. A text that a spreadsheet would take for a formula (starting with =, +, -, @, a tab or a
// CR) gets a leading apostrophe first; the stored numbers are never negative, so no number is
// changed by it.
std::string csvField(std::string_view text);

// A list as one readable text in a language: "P in=3.5 bar; P out=0 bar"; a working step's
// formula follows its name ("Δp = P1 − P2: 2.5 bar").
std::string flattenLines(const std::vector<RecordLine> &lines, Language language);

// The whole file: the header row and the records in the order given.
std::string recordsCsv(std::span<const TestRecord> records, Language language);

} // namespace kalvor
