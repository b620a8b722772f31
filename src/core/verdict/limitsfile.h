#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/text/messages.h"
#include "core/verdict/limitsseries.h"

// A limits table as a file: the one set of columns that leakcalc's 'table' and the limits table
// window's export share, and the words a file gives a row that has no limit.
namespace kalvor {

// A word for what kept a calculation from its limit, for scripts: "ok", "invalid_number",
// "missing_input" (an empty field or selection), "too_large", "bad_measurement" or "refused".
std::string_view statusWord(const CalcStatus &status);

// The message of a status in a language, with a quoted text's control characters written out;
// empty for a status that is ok.
std::string statusMessage(const CalcStatus &status, Language language = Language::English);

struct LimitsFileColumn
{
    std::string name;    // the CSV header's: "limit_m3h"
    bool number = false; // a number in machine form, a numeric cell in a workbook
};

// A column with the same text in every row, before the rows' own: the window's file names its
// title's parts so.
struct LimitsFileFixed
{
    LimitsFileColumn column;
    std::string value; // a number with the rows' decimal mark
};

// What a file says around the rows of a limits table.
struct LimitsFile
{
    std::vector<LimitsFileFixed> fixed;
    std::string unit;                      // the limit column's unit: "ml/min"
    std::string separator = ".";           // the decimal mark the rows were written with
    Language language = Language::English; // of the messages
};

// The columns in order: the fixed ones, then size, the rows' size column (dn or seat: the text
// each row's run took), limit_m3h, limit, unit, bubbles_per_min, drops_per_min, status and
// message.
std::vector<LimitsFileColumn> limitsFileColumns(const LimitsFile &file,
                                                std::span<const LimitRow> rows);

// Each row's cells in machine form: "." decimals, the limit in m³/h as the shortest text that
// reads back as the same number, no numbers where a row has no limit.
std::vector<std::vector<std::string>> limitsFileCells(const LimitsFile &file,
                                                      std::span<const LimitRow> rows);

// The header and the rows as CSV (RFC 4180, CRLF line ends).
std::string limitsFileCsv(const LimitsFile &file, std::span<const LimitRow> rows);

} // namespace kalvor
