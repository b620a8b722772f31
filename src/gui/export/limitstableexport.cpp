#include "limitstableexport.h"

#include "core/numbers/csv.h"
#include "core/numbers/numbertext.h"

namespace kalvor {

std::vector<LimitsColumn> limitsTableColumns(const LimitsTable &table, Language language)
{
    const bool german = language == Language::German;
    const auto text = [german](const char *english, const char *inGerman) {
        return QString::fromUtf8(german ? inGerman : english);
    };
    // The pressures as the calculator's rows name them ("P ein").
    const auto rowText = [language](const char *row) {
        const CatalogueEntry *entry = findCatalogueEntry(Screen::Standard60534_4, row);
        const std::string_view text = entry ? entry->text(language) : std::string_view();
        return QString::fromUtf8(text.data(), qsizetype(text.size()));
    };
    const QString pressureUnit =
        table.pressureUnit.isEmpty() ? QString() : QStringLiteral(" [%1]").arg(table.pressureUnit);
    return {
        {"standard", text("Standard", "Norm"), false},
        {"class", text("Leak class", "Leckageklasse"), false},
        {"medium", text("Test medium", "Prüfmedium"), false},
        {"p_in", rowText("ListClass1PIN") + pressureUnit, true},
        {"p_out", rowText("ListClass1POUT") + pressureUnit, true},
        {"pressure_unit", text("Pressure unit", "Druckeinheit"), false},
        {"bubble_ml", text("Bubble [ml]", "Blase [ml]"), true},
        {"drop_ml", text("Drop [ml]", "Tropfen [ml]"), true},
        {"size", table.sizeHeading, false},
        {"size_value", table.sizeHeading + text(" as calculated", " wie berechnet"), true},
        {"limit_m3h", text("Leak limit [m³/h]", "Max. Leckage [m³/h]"), true},
        {"limit_" + table.unit.toStdString(),
         text("Leak limit [%1]", "Max. Leckage [%1]").arg(table.unit), true},
        {"bubbles_per_min", text("Bubbles per min", "Blasen pro min"), true},
        {"drops_per_min", text("Drops per min", "Tropfen pro min"), true},
        {"status", text("Status", "Status"), false},
    };
}

std::vector<std::vector<std::string>> limitsTableCells(const LimitsTable &table)
{
    // The rows and pressures carry their numbers with the window's mark; a file takes a point.
    const std::string mark = table.separator.toStdString();
    const auto withPoint = [&mark](std::string text) {
        if (!mark.empty() && mark != ".") {
            if (const size_t at = text.find(mark); at != std::string::npos)
                text.replace(at, mark.size(), ".");
        }
        return text;
    };
    std::vector<std::vector<std::string>> cells;
    for (const LimitRow &row : table.rows) {
        cells.push_back({
            table.standard.toStdString(),
            table.choice.toStdString(),
            table.medium.toStdString(),
            withPoint(table.inletPressure.toStdString()),
            withPoint(table.outletPressure.toStdString()),
            table.pressureUnit.toStdString(),
            formatRoundTrip(table.volumes.bubbleMl, "."),
            formatRoundTrip(table.volumes.dropMl, "."),
            row.sizeLabel,
            withPoint(row.sizeText),
            row.status.ok() ? formatRoundTrip(row.limit, ".") : std::string(),
            withPoint(row.limitText),
            withPoint(row.bubblesPerMinute),
            withPoint(row.dropsPerMinute),
            row.status.ok() ? "ok" : "refused",
        });
    }
    return cells;
}

std::string limitsTableCsv(const LimitsTable &table)
{
    std::string out;
    std::vector<std::string> names;
    for (const LimitsColumn &column : limitsTableColumns(table, Language::English))
        names.push_back(column.name);
    const auto record = [&out](const std::vector<std::string> &fields) {
        const std::vector<std::string_view> views(fields.begin(), fields.end());
        csv::appendRecord(out, views);
    };
    record(names);
    for (const std::vector<std::string> &row : limitsTableCells(table))
        record(row);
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
        for (const std::string *cell : {&row.limitText, &row.bubblesPerMinute, &row.dropsPerMinute})
            html += QStringLiteral("<td align=\"right\">%1</td>")
                        .arg(QString::fromStdString(row.status.ok() ? *cell : std::string("–"))
                                 .toHtmlEscaped());
        html += QStringLiteral("</tr>");
    }
    return html + QStringLiteral("</table>");
}

} // namespace kalvor
