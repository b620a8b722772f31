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
    std::vector<LimitRow> rows;
};

// The table as CSV (RFC 4180, "." decimals whatever the window shows): a header, then a row per
// size. A size without a limit carries its message instead.
std::string limitsTableCsv(const LimitsTable &table, const QString &separator);

// The table as HTML for a printed page or a PDF.
QString limitsTableHtml(const LimitsTable &table, const QStringList &headings);

} // namespace kalvor
