/*
 * Builds a test record's sheet as HTML and writes records out as a PDF of sheets, a CSV file or a
 * one-sheet workbook. testSheetHtml assembles a sheet from a Fields block of record details, three
 * linesTable sections and a result Fields block. Each text passes through escaped before it enters
 * the HTML. The same HTML serves the window in narrow form and the PDF in page form.
 * paintTestSheets lays each sheet out in a QTextDocument on the PDF writer, shrinks it to leave a
 * strip for a signature line, and draws one page per record. Every writer hands its output to a
 * whole-file writer.
 */
#include "recordexport.h"

#include <QAbstractTextDocumentLayout>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextDocument>

#include "core/numbers/csv.h"
#include "data/wholefile.h"
#include "data/workbook.h"
#include "core/numbers/csvwriter.h"
#include "core/records/recordformat.h"

namespace kalvor {

namespace {

// Converts from UTF-8 and escapes HTML special characters, so record texts cannot become markup.
QString escaped(const std::string &text)
{
    // Line breaks of a free text stay line breaks; every other character stays a character.
    return QString::fromStdString(text).toHtmlEscaped().replace(u'\n', QStringLiteral("<br>"));
}

// A record text looked up by its key in the language, escaped for HTML.
QString label(const char *target, Language language)
{
    return escaped(recordText(target, language));
}

// "value unit", or nothing for an empty value.
QString amount(const std::string &value, const std::string &unit, const std::string &separator)
{
    // An empty value yields nothing even when a unit is given, so a missing amount never shows a
    // bare unit.
    if (value.empty())
        return {};
    // The number is shown with the separator given; the non-breaking space keeps the unit on the
    // value's line.
    QString shown = escaped(localNumber(value, separator));
    if (!unit.empty())
        shown += QStringLiteral("&nbsp;") + escaped(unit);
    return shown;
}

// One message serves for a failure at either end of painting the PDF.
QString pdfFailure(Language language)
{
    return QString::fromUtf8(textOf(TextId::PdfNotMade, language));
}

// Used for each lines section and for the result section.
QString heading(const char *title, Language language)
{
    // The gap is a paragraph of its own: after a table, a heading's top margin is not kept.
    return QStringLiteral("<p style=\"margin: 0px; font-size: 6pt;\">&nbsp;</p>"
                          "<h3 style=\"margin-top: 0px; margin-bottom: 4px;\">%1</h3>")
        .arg(label(title, language));
}

// One section of record lines: a table, or a "no lines" paragraph when the list is empty; the
// layout depends on the width.
QString linesTable(const char *title, const std::vector<RecordLine> &lines, Language language,
                   const std::string &separator, SheetWidth width)
{
    QString html = heading(title, language);
    if (lines.empty())
        return html + QStringLiteral("<p>%1</p>").arg(label("Message_NoLines", language));
    html += QStringLiteral("<table width=\"100%\" cellspacing=\"0\" cellpadding=\"3\" "
                           "border=\"1\" style=\"border-collapse: collapse; border-color: "
                           "#c8c8cc; border-style: solid;\">");
    const auto name = [&](const RecordLine &line) {
        return escaped(lineName(line.name, language));
    };
    const auto value = [&](const RecordLine &line) {
        return escaped(lineValue(line.value, language, separator));
    };
    // A formula is read in symbols; only its numbers take the decimal mark.
    const auto formula = [&](const RecordLine &line) {
        return escaped(formulaText(line.formula, language, separator));
    };
    const auto unit = [&](const RecordLine &line) {
        return escaped(lineUnit(line.unit, language));
    };
    // A single line with a formula gives the whole table a formula column, and the column widths
    // below change with it.
    bool formulas = false;
    for (const RecordLine &line : lines)
        formulas = formulas || !line.formula.empty();
    // The narrow column has no room for unit and formula columns: the unit follows its value,
    // the formula its name.
    if (width == SheetWidth::Narrow) {
        for (const RecordLine &line : lines) {
            QString shown = value(line);
            if (!line.unit.empty())
                shown += QStringLiteral("&nbsp;") + unit(line);
            QString named = name(line);
            if (!line.formula.empty())
                named += QStringLiteral("<br><font color=\"#6d6d72\">%1</font>").arg(formula(line));
            // A value too long for its half of the column goes under its name, whole; so does
            // one whose unit would not fit beside it, which would be broken ("Tropfen/" "min").
            const QString valueText =
                QString::fromStdString(lineValue(line.value, language, separator));
            // The lengths come from the raw texts, not the escaped HTML, so an entity such as
            // &amp; counts as one character.
            const QString unitText = QString::fromStdString(lineUnit(line.unit, language));
            // A 15-character value, or a 10-character value with a 9-character unit (10+1+9=20 >
            // 18), goes under its name; a 10-character value with a 7-character unit (18) stays
            // beside it.
            if (valueText.size() > 14 || valueText.size() + 1 + unitText.size() > 18)
                html += QStringLiteral("<tr><td colspan=\"2\">%1<p align=\"right\" "
                                       "style=\"margin: 0px;\">%2</p></td></tr>")
                            .arg(named, shown);
            else
                html +=
                    QStringLiteral("<tr><td width=\"50%\">%1</td><td align=\"right\">%2</td></tr>")
                        .arg(named, shown);
        }
        return html + QStringLiteral("</table>");
    }
    // The widths sum to 100 either way: with formulas 30+30+28+12, without 50+30+20.
    html += QStringLiteral("<tr bgcolor=\"#eeeef2\"><th align=\"left\" width=\"%1%\">%2</th>")
                .arg(formulas ? 30 : 50)
                .arg(label("Message_Name", language));
    if (formulas)
        html += QStringLiteral("<th align=\"left\" width=\"30%\">%1</th>")
                    .arg(label("Message_Formula", language));
    html += QStringLiteral("<th align=\"right\" width=\"%1%\">%2</th>"
                           "<th align=\"left\" width=\"%3%\">%4</th></tr>")
                .arg(formulas ? 28 : 30)
                .arg(label("Message_Value", language))
                .arg(formulas ? 12 : 20)
                .arg(label("Message_Unit", language));
    for (const RecordLine &line : lines) {
        html += QStringLiteral("<tr><td>%1</td>").arg(name(line));
        if (formulas)
            html += QStringLiteral("<td>%1</td>").arg(formula(line));
        // A unit reads whole, never "Blasen/" over "min": its column takes the room it needs.
        html += QStringLiteral("<td align=\"right\">%1</td>"
                               "<td style=\"white-space: nowrap;\">%2</td></tr>")
                    .arg(value(line), unit(line));
    }
    return html + QStringLiteral("</table>");
}

// Labelled values: beside each other on a page, one above the other in the window.
class Fields
{
public:
    Fields(Language language, SheetWidth width) : m_language(language), m_width(width) {}

    // The value is inserted as HTML as it is, so callers escape it first; the title is a record
    // text key.
    void add(const char *title, const QString &value)
    {
        if (m_width == SheetWidth::Narrow)
            m_html += QStringLiteral("<p style=\"margin-top: 6px; margin-bottom: 0px;\">"
                                     "<font color=\"#6d6d72\">%1</font><br>%2</p>")
                          .arg(label(title, m_language), value);
        else
            m_html += QStringLiteral("<tr><td width=\"32%\"><b>%1</b></td><td>%2</td></tr>")
                          .arg(label(title, m_language), value);
    }
    QString html() const
    {
        // Narrow paragraphs need no wrapper; page rows become valid only inside the table added
        // here.
        if (m_width == SheetWidth::Narrow)
            return m_html;
        return QStringLiteral("<table width=\"100%\" cellspacing=\"0\" cellpadding=\"2\">") +
               m_html + QStringLiteral("</table>");
    }

private:
    Language m_language;
    SheetWidth m_width;
    // The rows or paragraphs added so far, in call order.
    QString m_html;
};

} // namespace

QString testSheetHtml(const TestRecord &record, Language language, const QString &decimalMark,
                      SheetWidth width)
{
    // The number formatters take the decimal mark as a std::string.
    const std::string separator = decimalMark.toStdString();
    QString html = QStringLiteral("<html><body><h2 style=\"margin-bottom: 6px;\">%1</h2>")
                       .arg(label("Message_SheetTitle", language));
    Fields about(language, width);
    about.add("Message_RecordNumber", QString::number(record.id));
    about.add("Message_Date", escaped(localDate(record.createdAt, language)));
    about.add("Message_Standard", escaped(standardText(record.standard, language)));
    about.add("Message_Choice", escaped(choiceText(record.choice, language)));
    about.add("Message_ValveTag", escaped(record.valveTag));
    about.add("Message_SerialNumber", escaped(record.serialNumber));
    about.add("Message_Operator", escaped(record.operatorName));
    // A record without a program version leaves that row out instead of showing it empty.
    if (!record.programVersion.empty())
        about.add("Message_Version", escaped(record.programVersion));
    html += about.html();
    html += linesTable("Message_Inputs", record.inputs, language, separator, width);
    html += linesTable("Message_Settings", record.settings, language, separator, width);
    html += linesTable("Message_Steps", record.steps, language, separator, width);

    html += heading("Message_Result", language);
    Fields result(language, width);
    // The limit always leads in m³/h; the record's own limit and unit follow after " = " only when
    // that unit differs.
    QString limit = amount(record.limitCubicMetresPerHour, "m³/h", separator);
    if (!record.limit.empty() && record.unit != "m³/h")
        limit += QStringLiteral(" = ") + amount(record.limit, record.unit, separator);
    // A limit of 0 allows no visible leakage for the duration of the test.
    if (record.limitCubicMetresPerHour == "0") {
        // If the catalogue lacks that entry, the limit shows without the note.
        if (const CatalogueEntry *note =
                findCatalogueEntry(Screen::Standard12266, "LNoVisibleLeakage"))
            limit += QStringLiteral(" (%1)").arg(escaped(std::string(note->text(language))));
    }
    result.add("Message_Limit", limit);
    QString measured = escaped(measurementText(record.measurement, language, separator));
    // The measured flow in m³/h is added in brackets only when the record has one.
    if (!record.measuredCubicMetresPerHour.empty())
        measured += QStringLiteral(" (%1)").arg(
            amount(record.measuredCubicMetresPerHour, "m³/h", separator));
    result.add("Message_Measurement", measured);
    // The word says it; the colour only adds to it.
    const bool judged = record.verdictWord.empty();
    // Pass is green, fail is red, and anything else is near-black.
    const char *colour = judged && record.verdict == Judgement::Pass   ? "#1b7a34"
                         : judged && record.verdict == Judgement::Fail ? "#c0262d"
                                                                       : "#1c1c1e";
    result.add("Message_Verdict",
               QStringLiteral("<b><font color=\"%1\">%2</font></b>")
                   .arg(QString::fromLatin1(colour),
                        escaped(verdictText(record.verdict, record.verdictWord, language))));
    result.add("Message_Percent", amount(record.percent, "%", separator));
    html += result.html();
    return html + QStringLiteral("</body></html>");
}

namespace {

// Pages all records into one PDF on the device; success needs both begin and end of the painter to
// succeed.
DataResult paintTestSheets(QIODevice &device, std::span<const TestRecord> records,
                           Language language, const QString &separator)
{
    QPdfWriter writer(&device);
    // A4 portrait with a 20 mm left margin and 15 mm on the other sides.
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(20, 15, 15, 15), QPageLayout::Millimeter));
    // At 300 dpi the page rectangle and signatureHeight are both in device pixels.
    writer.setResolution(300);
    writer.setCreator(QStringLiteral("KalvorCalc"));
    writer.setTitle(QString::fromStdString(recordText("Message_SheetTitle", language)));
    QPainter painter;
    if (!painter.begin(&writer))
        return DataResult::failure(pdfFailure(language));
    // The printable area in pixels: the page minus its margins.
    const QRectF page = writer.pageLayout().paintRectPixels(writer.resolution());
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(10);
    // The signature line keeps the foot of the page.
    const qreal signatureHeight = 300 * 0.6; // 0.6 inch at 300 dpi
    for (size_t i = 0; i < records.size(); ++i) {
        if (i > 0)
            writer.newPage();
        QTextDocument sheet;
        // Laying out on the writer makes the text metrics follow the PDF's resolution instead of
        // the screen's.
        sheet.documentLayout()->setPaintDevice(&writer);
        sheet.setDefaultFont(font);
        sheet.setDocumentMargin(0);
        sheet.setHtml(testSheetHtml(records[i], language, separator));
        // The sheet gets the printable height minus the signature strip.
        const qreal room = page.height() - signatureHeight;
        sheet.setTextWidth(page.width());
        // A sheet too long for its page is laid out wider and drawn smaller until it fits.
        qreal scale = 1;
        // Each round multiplies scale by room over drawn height, with 2% extra shrink, and widens
        // the text so the drawn width stays page.width(). For a sheet 1.5 times the room, scale
        // becomes about 0.653, and rewrapping wider often shortens it further. After eight rounds
        // the sheet is drawn as it is.
        for (int round = 0; round < 8 && sheet.size().height() * scale > room; ++round) {
            scale *= room / (sheet.size().height() * scale) * 0.98;
            sheet.setTextWidth(page.width() / scale);
        }
        // Save and restore keep the scale off the signature line drawn next.
        painter.save();
        painter.scale(scale, scale);
        sheet.drawContents(&painter);
        painter.restore();

        // The line sits in the middle of the signature strip, and its caption goes in the strip's
        // lower half.
        const qreal lineY = page.height() - signatureHeight / 2;
        painter.setPen(QPen(Qt::black, 3));
        painter.drawLine(QPointF(0, lineY), QPointF(page.width() * 0.55, lineY));
        QFont small = font;
        small.setPointSizeF(8);
        painter.setFont(small);
        painter.drawText(QRectF(0, lineY + 10, page.width(), signatureHeight / 2 - 10),
                         Qt::AlignLeft | Qt::AlignTop,
                         QString::fromStdString(recordText("Message_Signature", language)));
    }
    // end() finishes the PDF, and its failure is reported like a failed begin.
    if (!painter.end())
        return DataResult::failure(pdfFailure(language));
    return DataResult::success();
}

} // namespace

DataResult writeTestSheets(const QString &path, std::span<const TestRecord> records,
                           Language language, const QString &separator)
{
    // The PDF is painted straight onto the device the whole-file writer supplies.
    return writeWholeFile(path, language, [&](QIODevice &device) {
        return paintTestSheets(device, records, language, separator);
    });
}

DataResult writeRecordsCsv(const QString &path, std::span<const TestRecord> records,
                           Language language)
{
    // The byte order mark and the CSV text go out as one string.
    return writeWholeFile(path, language,
                          std::string(csv::kByteOrderMark) + recordsCsv(records, language));
}

DataResult writeRecordsWorkbook(const QString &path, std::span<const TestRecord> records,
                                Language language)
{
    WorkbookSheet sheet;
    sheet.name = recordText("Message_SheetName", language);
    // Headings and number flags come from the same kRecordColumns entries, index by index, so
    // there is one flag per heading.
    for (size_t i = 0; i < kRecordColumns.size(); ++i) {
        sheet.headings.push_back(recordColumnHeading(i, language));
        sheet.numberColumns.push_back(kRecordColumns[i].number);
    }
    for (const TestRecord &record : records)
        sheet.rows.push_back(recordCells(record, language));
    // The workbook writer takes a file name, not a device, so it writes to the temporary name it
    // is given.
    return writeWholeFileByName(path, language, [&](const QString &temporary) {
        return writeWorkbook(temporary, sheet, language);
    });
}

} // namespace kalvor
