/*
 * Turns a calculator's limits table into three outputs: a LimitsFile holding the title's parts as
 * fixed columns, that file's columns paired with headings in the chosen language, and an HTML
 * table for printing. limitsTableColumns builds the file through limitsTableFile and asks
 * limitsFileColumns for its columns, so the fixed names added there must match the keys of its
 * heading list. A column whose name has no match keeps that name as its heading. limitsTableHtml
 * takes its headings from the caller and does not use the other two.
 */
#include "limitstableexport.h"

#include "core/numbers/numbertext.h"

namespace kalvor {

LimitsFile limitsTableFile(const LimitsTable &table, Language language)
{
    // toStdString gives UTF-8, so the file's texts are the QStrings' UTF-8 bytes.
    const auto text = [](const QString &value) { return value.toStdString(); };
    LimitsFile file;
    // One by one: from a braced list of them GCC 12 at -O3 takes the list's strings for unset
    // when it destroys them (-Wmaybe-uninitialized).
    const auto add = [&file](const char *name, bool number, std::string value) {
        // Each fixed entry is a name, whether its value is a number, and the value; the order of
        // the add calls below is the order of file.fixed.
        file.fixed.push_back({{name, number}, std::move(value)});
    };
    add("standard", false, text(table.standard));
    add("class", false, text(table.choice));
    add("medium", false, text(table.medium));
    add("p_in", true, text(table.inletPressure));
    add("p_out", true, text(table.outletPressure));
    add("pressure_unit", false, text(table.pressureUnit));
    // The volumes are formatted with "." as the decimal mark, whatever separator the rows use.
    add("bubble_ml", true, formatRoundTrip(table.volumes.bubbleMl, "."));
    add("drop_ml", true, formatRoundTrip(table.volumes.dropMl, "."));
    file.unit = text(table.unit);
    file.separator = text(table.separator);
    file.language = language;
    return file;
}

std::vector<LimitsColumn> limitsTableColumns(const LimitsTable &table, Language language)
{
    // Catalogue texts arrive as UTF-8 views; the size is passed explicitly, so a view need not end
    // in a null.
    const auto text = [language](std::string_view value) {
        return QString::fromUtf8(value.data(), qsizetype(value.size()));
    };
    const auto own = [&](TextId id) { return text(textOf(id, language)); };
    // The pressures as the calculator's rows name them ("P ein"), the volumes as the settings do.
    const auto rowText = [&](Screen screen, std::string_view row) {
        const CatalogueEntry *entry = findCatalogueEntry(screen, row);
        // A row missing from the catalogue gives an empty heading, to which the pressure unit is
        // still appended.
        return entry ? text(entry->text(language)) : QString();
    };
    // With pressure unit "bar" the pressure headings end in " [bar]"; with none, nothing is
    // appended.
    const QString pressureUnit =
        table.pressureUnit.isEmpty() ? QString() : QStringLiteral(" [%1]").arg(table.pressureUnit);
    // The dn and seat columns share this heading: the size heading followed by the catalogue's
    // as-calculated words.
    const QString asCalculated = table.sizeHeading + own(TextId::LimitsColumnAsCalculated);
    const std::vector<std::pair<std::string_view, QString>> headings = {
        {"standard", own(TextId::LimitsColumnStandard)},
        {"class", own(TextId::LimitsColumnClass)},
        {"medium", own(TextId::LimitsColumnMedium)},
        {"p_in", rowText(Screen::Standard60534_4, "ListClass1PIN") + pressureUnit},
        {"p_out", rowText(Screen::Standard60534_4, "ListClass1POUT") + pressureUnit},
        {"pressure_unit", own(TextId::LimitsColumnPressureUnit)},
        {"bubble_ml", rowText(Screen::Settings, "ListBubbleMl")},
        {"drop_ml", rowText(Screen::Settings, "ListDropMl")},
        {"size", table.sizeHeading},
        {"dn", asCalculated},
        {"seat", asCalculated},
        {"limit_m3h", own(TextId::LimitsColumnLimitM3h)},
        {"limit", own(TextId::LimitsColumnLimit).arg(table.unit)},
        {"unit", own(TextId::LimitsColumnUnit)},
        {"bubbles_per_min", own(TextId::LimitsColumnBubblesPerMin)},
        {"drops_per_min", own(TextId::LimitsColumnDropsPerMin)},
        {"status", own(TextId::LimitsColumnStatus)},
        {"message", own(TextId::LimitsColumnMessage)},
    };
    std::vector<LimitsColumn> columns;
    // The set and order of columns come from limitsFileColumns, not from the heading list.
    for (const LimitsFileColumn &column :
         limitsFileColumns(limitsTableFile(table, language), table.rows)) {
        QString heading = QString::fromStdString(column.name);
        // The scan does not stop at a match, so if a name appeared twice the later text would win.
        for (const auto &[name, text] : headings) {
            if (name == column.name)
                heading = text;
        }
        columns.push_back({column, heading});
    }
    return columns;
}

// Each row writes four cells, the size label and then three values, so the caller's headings
// should cover those four.
QString limitsTableHtml(const LimitsTable &table, const QStringList &headings)
{
    QString html = QStringLiteral("<h2>%1</h2><table border=\"1\" cellspacing=\"0\" "
                                  "cellpadding=\"4\" width=\"100%\"><tr>")
                       .arg(table.title.toHtmlEscaped());
    // Escaping comes before newlines become <br>, so a heading can break over lines without its
    // text turning into markup.
    for (const QString &heading : headings)
        html += QStringLiteral("<th>%1</th>")
                    .arg(heading.toHtmlEscaped().replace(u'\n', QStringLiteral("<br>")));
    html += QStringLiteral("</tr>");
    for (const LimitRow &row : table.rows) {
        html += QStringLiteral("<tr><td>%1</td>")
                    .arg(QString::fromStdString(row.sizeLabel).toHtmlEscaped());
        // A row whose status is not ok shows a dash in each of its three value columns, while its
        // size label still shows.
        for (const std::string *cell : {&row.limitText, &row.bubblesPerMinute, &row.dropsPerMinute})
            html += QStringLiteral("<td align=\"right\">%1</td>")
                        .arg(QString::fromStdString(row.status.ok() ? *cell : std::string("–"))
                                 .toHtmlEscaped());
        html += QStringLiteral("</tr>");
    }
    return html + QStringLiteral("</table>");
}

} // namespace kalvor
