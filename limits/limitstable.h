#pragma once

#include <vector>

#include <QString>
#include <QStringList>

#include "verdict/limitstable.h"

namespace kalvor {

// What a calculator asks the limits table to show: its rows, and the words around them.
struct LimitsTable
{
    QString title;       // the standard and the choice: "EN 12266, rate D, Water"
    QString sizeHeading; // "DN", "NPS", "Seat [mm]"
    QString unit;        // the unit of the limit column
    QString separator;   // the decimal mark the rows' numbers are written with
    std::vector<LimitRow> rows;
};

// The table as CSV (RFC 4180, "." decimals whatever the window shows): a header, then a row per
// size; a size without a limit says so in its status.
std::string limitsTableCsv(const LimitsTable &table);

// The table as HTML for a printed page or a PDF.
QString limitsTableHtml(const LimitsTable &table, const QStringList &headings);

} // namespace kalvor
