#pragma once

#include <vector>

#include <QString>
#include <QStringList>

#include "core/text/catalogue.h"
#include "core/verdict/limitsseries.h"

namespace kalvor {

// What a calculator asks the limits table to show: its rows, and the words around them.
struct LimitsTable
{
    QString title;       // the standard and the choice: "EN 12266, rate D, Water"
    QString sizeHeading; // "DN", "NPS", "Seat [mm]"
    QString unit;        // the unit of the limit column
    QString separator;   // the decimal mark the rows' numbers are written with
    // The title's parts, for a file's columns: "EN 12266", the rate or leak case ("D", "Gas -
    // Leak Class VI"), the test medium, and the pressures as typed with their unit (empty where
    // the choice takes none).
    QString standard;
    QString choice;
    QString medium;
    QString inletPressure;
    QString outletPressure;
    QString pressureUnit;
    CountVolumes volumes; // what the bubbles and drops columns count in
    std::vector<LimitRow> rows;
};

// The table's columns for a file, in order, and each row's values in machine form ("." decimals
// whatever the window shows; the limit in m³/h as the shortest text that reads back as the same
// number); a size without a limit says so in its status. The CSV and the workbook take both.
struct LimitsColumn
{
    std::string name;    // the CSV header's: "limit_m3h"
    QString heading;     // the workbook's, in the language, with its unit: "Leak limit [m³/h]"
    bool number = false; // numeric cells in a workbook
};
std::vector<LimitsColumn> limitsTableColumns(const LimitsTable &table, Language language);
std::vector<std::vector<std::string>> limitsTableCells(const LimitsTable &table);

// The table as CSV (RFC 4180): a header, then a row per size.
std::string limitsTableCsv(const LimitsTable &table);

// The table as HTML for a printed page or a PDF.
QString limitsTableHtml(const LimitsTable &table, const QStringList &headings);

} // namespace kalvor
