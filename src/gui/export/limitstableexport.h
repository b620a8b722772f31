#pragma once

#include <vector>

#include <QString>
#include <QStringList>

#include "core/text/catalogue.h"
#include "core/verdict/limitsfile.h"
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

// The table as a file holds it: the title's parts as columns, then the columns that leakcalc's
// table writes too, with the messages in the language.
LimitsFile limitsTableFile(const LimitsTable &table, Language language);

// The file's columns with the workbook's headings, in the language with their units: "Leak
// limit [m³/h]".
struct LimitsColumn
{
    LimitsFileColumn column;
    QString heading;
};
std::vector<LimitsColumn> limitsTableColumns(const LimitsTable &table, Language language);

// The table as HTML for a printed page or a PDF.
QString limitsTableHtml(const LimitsTable &table, const QStringList &headings);

} // namespace kalvor
