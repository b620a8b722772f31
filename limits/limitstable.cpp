/*
 * Renders a LimitsTable in two forms. limitsTableCsv writes a header and one record per row, with
 * decimal marks turned into points. limitsTableHtml writes an HTML table under the escaped title,
 * using the headings it is given.
 */
#include "limitstable.h"

#include "data/csv.h"

namespace kalvor {

std::string limitsTableCsv(const LimitsTable &table)
{
    // The rows carry their numbers with the window's mark; a file takes them with a point.
    const std::string mark = table.separator.toStdString();
    // Only the first occurrence of the mark is replaced, which is enough for one number per cell.
    // With the mark ",", for example, "12,5" becomes "12.5". When the mark is already a point, the
    // text is left as is.
    const auto withPoint = [&mark](std::string text) {
        if (mark != ".") {
            if (const size_t at = text.find(mark); at != std::string::npos)
                text.replace(at, mark.size(), ".");
        }
        return text;
    };
    // The unit is part of the column name; the unit "ml/min", for example, gives limit_ml/min.
    const std::string limitHeading = "limit_" + table.unit.toStdString();
    std::string out;
    csv::appendRecord(
        out, {"size", "size_value", limitHeading, "bubbles_per_min", "drops_per_min", "status"});
    for (const LimitRow &row : table.rows) {
        const std::string status = row.status.ok() ? "ok" : "refused";
        csv::appendRecord(out,
                          {row.sizeLabel, withPoint(row.sizeText), withPoint(row.limitText),
                           withPoint(row.bubblesPerMinute), withPoint(row.dropsPerMinute), status});
    }
    return out;
}

QString limitsTableHtml(const LimitsTable &table, const QStringList &headings)
{
    QString html = QStringLiteral("<h2>%1</h2><table border=\"1\" cellspacing=\"0\" "
                                  "cellpadding=\"4\" width=\"100%\"><tr>")
                       .arg(table.title.toHtmlEscaped());
    for (const QString &heading : headings)
        html += QStringLiteral("<th>%1</th>")
                    .arg(heading.toHtmlEscaped().replace(u'\n', QStringLiteral("<br>")));
    html += QStringLiteral("</tr>");
    for (const LimitRow &row : table.rows) {
        html += QStringLiteral("<tr><td>%1</td>")
                    .arg(QString::fromStdString(row.sizeLabel).toHtmlEscaped());
        // A refused row shows a dash in its three number cells, but its size label still appears.
        for (const std::string *cell : {&row.limitText, &row.bubblesPerMinute, &row.dropsPerMinute})
            html += QStringLiteral("<td align=\"right\">%1</td>")
                        .arg(QString::fromStdString(row.status.ok() ? *cell : std::string("–"))
                                 .toHtmlEscaped());
        html += QStringLiteral("</tr>");
    }
    return html + QStringLiteral("</table>");
}

} // namespace kalvor
