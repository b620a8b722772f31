#include "limitstableexport.h"

#include "core/numbers/numbertext.h"

namespace kalvor {

LimitsFile limitsTableFile(const LimitsTable &table, Language language)
{
    const auto text = [](const QString &value) { return value.toStdString(); };
    LimitsFile file;
    file.fixed = {
        {{"standard", false}, text(table.standard)},
        {{"class", false}, text(table.choice)},
        {{"medium", false}, text(table.medium)},
        {{"p_in", true}, text(table.inletPressure)},
        {{"p_out", true}, text(table.outletPressure)},
        {{"pressure_unit", false}, text(table.pressureUnit)},
        {{"bubble_ml", true}, formatRoundTrip(table.volumes.bubbleMl, ".")},
        {{"drop_ml", true}, formatRoundTrip(table.volumes.dropMl, ".")},
    };
    file.unit = text(table.unit);
    file.separator = text(table.separator);
    file.language = language;
    return file;
}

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
    const std::vector<std::pair<std::string_view, QString>> headings = {
        {"standard", text("Standard", "Norm")},
        {"class", text("Leak class", "Leckageklasse")},
        {"medium", text("Test medium", "Prüfmedium")},
        {"p_in", rowText("ListClass1PIN") + pressureUnit},
        {"p_out", rowText("ListClass1POUT") + pressureUnit},
        {"pressure_unit", text("Pressure unit", "Druckeinheit")},
        {"bubble_ml", text("Bubble [ml]", "Blase [ml]")},
        {"drop_ml", text("Drop [ml]", "Tropfen [ml]")},
        {"size", table.sizeHeading},
        {"dn", table.sizeHeading + text(" as calculated", " wie berechnet")},
        {"seat", table.sizeHeading + text(" as calculated", " wie berechnet")},
        {"limit_m3h", text("Leak limit [m³/h]", "Max. Leckage [m³/h]")},
        {"limit", text("Leak limit [%1]", "Max. Leckage [%1]").arg(table.unit)},
        {"unit", text("Unit", "Einheit")},
        {"bubbles_per_min", text("Bubbles per min", "Blasen pro min")},
        {"drops_per_min", text("Drops per min", "Tropfen pro min")},
        {"status", text("Status", "Status")},
        {"message", text("Message", "Meldung")},
    };
    std::vector<LimitsColumn> columns;
    for (const LimitsFileColumn &column :
         limitsFileColumns(limitsTableFile(table, language), table.rows)) {
        QString heading = QString::fromStdString(column.name);
        for (const auto &[name, text] : headings) {
            if (name == column.name)
                heading = text;
        }
        columns.push_back({column, heading});
    }
    return columns;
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
