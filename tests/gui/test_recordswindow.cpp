// The records window as an operator uses it, in English and German: opened from the main menu,
// a record saved by a calculator listed at once, its sheet read on screen, deleted after a Yes,
// and records exported as CSV and PDF through the file dialog's stand-in.
#include <QHeaderView>
#include <QProcess>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTableView>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextLayout>
#include <QtTest>

#include "data/settingsstore.h"
#include "core/numbers/numbertext.h"
#include "core/records/recordformat.h"
#include "guitest.h"
#include "core/text/catalogue.h"
#include "gui/windows/recordswindow.h"
#include "core/numbers/csvwriter.h"
#include "data/recordstore.h"
#include "core/verdict/measurement.h"
#include "gui/export/recordexport.h"

using namespace kalvor;
using namespace kalvortest;

namespace {

TestRecord savedRecord(const std::string &tag, Judgement verdict)
{
    TestRecord record;
    record.createdAt = "2026-12-12 08:05:41";
    record.standard = "IEC 60534-4";
    record.choice = "Gas - Leak Class IV";
    record.inputs = {{"P in", "3.5", "bar"}, {"P out", "0", "bar"}};
    record.steps = {{"Q", "118.75", "m³/h"}};
    record.limitCubicMetresPerHour = "0.011875";
    record.limit = "197.9";
    record.unit = "ml/min";
    record.measurement = "0.45 ml/min";
    record.measuredCubicMetresPerHour = "0.000027";
    record.verdict = verdict;
    record.percent = "0.227";
    record.valveTag = tag;
    record.serialNumber = "SN <b>42</b> & \"7\"";
    record.operatorName = "Jürgen Müller, Prüfer";
    return record;
}

// The value of a record's line by its key; fails the test when there is none.
double lineValue(const std::vector<RecordLine> &lines, const std::string &name)
{
    for (const RecordLine &line : lines) {
        if (line.name == name)
            return parseNumber(line.value, ".").value_or(-1);
    }
    qWarning("no line %s", name.c_str());
    return -1;
}

// The texts of one language that the other says otherwise: none may stand on a sheet of the
// other. Short ones ("Gas", "ja") would be found inside other words, and are looked for alone.
// A text with placeholders ("Rate %1") is looked for in its pieces between them.
QStringList textsOnlyIn(Language language)
{
    QStringList texts;
    const auto add = [&](std::string_view english, std::string_view german) {
        if (english == german)
            return;
        const Language other = language == Language::German ? Language::English : Language::German;
        const QString text = QString::fromUtf8(language == Language::German ? german : english);
        const QString otherText = QString::fromUtf8(other == Language::German ? german : english);
        for (const QString &piece : text.split(QRegularExpression(QStringLiteral("%[1-9]")))) {
            const QString trimmed = piece.trimmed();
            // A text inside its own translation ("Pass" in "Password") says nothing.
            if (trimmed.size() > 1 && !otherText.contains(trimmed))
                texts << trimmed;
        }
    };
    for (const std::span<const CatalogueEntry> list :
         {std::span<const CatalogueEntry>(kCatalogue), kAddedTexts}) {
        for (const CatalogueEntry &entry : list)
            add(entry.english, entry.german);
    }
    for (const StepTerm &term : kStepTerms)
        add(term.english, term.german);
    return texts;
}

// The words of a PDF, in one line.
QString pdfText(const QString &path)
{
    QProcess words;
    words.start(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    if (!words.waitForFinished())
        return QStringLiteral("pdftotext (poppler-utils) is needed");
    return QString::fromUtf8(words.readAllStandardOutput()).simplified();
}

bool containsText(const QString &sheet, const QString &text)
{
    if (text.size() >= 6)
        return sheet.contains(text);
    // A short text only as a word of its own.
    return sheet.contains(QRegularExpression(QStringLiteral("(^|[^\\w])") +
                                             QRegularExpression::escape(text) +
                                             QStringLiteral("($|[^\\w])")));
}

} // namespace

class RecordsTest : public QObject, public ProgramFixture
{
    Q_OBJECT

private:
    QWidget *m_window = nullptr;

    RecordStore *store() const { return m_program->settingsStore()->records(); }
    QTableView *grid(const QString &name) { return control<QTableView>(m_window, name); }
    // What a row shows in a column, as drawn: the text of a cell that has room on screen.
    static QString shownCell(QTableView *view, int row, int column)
    {
        const QModelIndex index = view->model()->index(row, column);
        if (view->isColumnHidden(column) || view->columnWidth(column) < 20 ||
            !view->viewport()->rect().intersects(view->visualRect(index)))
            return QStringLiteral("<not shown>");
        return index.data().toString();
    }
    static void clickRow(QTableView *view, int row, Qt::KeyboardModifiers modifiers = {})
    {
        const QRect cell = view->visualRect(view->model()->index(row, 1));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, modifiers, cell.center());
    }
    int storedRecords()
    {
        return fileValue(path(), QStringLiteral("SELECT count(*) FROM records")).toInt();
    }
    static QString separatorOf(bool german)
    {
        return german ? QStringLiteral(",") : QStringLiteral(".");
    }
    void startIn(bool german)
    {
        startAsUser(separatorOf(german),
                    german ? QStringLiteral("Deutsch") : QStringLiteral("English"));
    }
    // The first record's sheet as the records window shows it after a restart in a language,
    // with its decimal mark.
    QString sheetAfterRestartIn(bool german, QWidget *calculator)
    {
        calculator->hide();
        fileExec(path(), QStringLiteral("UPDATE Settings SET LanguageID = '%1'")
                             .arg(german ? QStringLiteral("DE") : QStringLiteral("EN")));
        restart(separatorOf(german));
        m_window = openFromMenu(QStringLiteral("BRecords"));
        clickRow(grid(QStringLiteral("RecordsGrid")), 0);
        click(findControl(m_window, QStringLiteral("ListShowRecord")));
        return control<QTextBrowser>(m_window, QStringLiteral("RecordText"))->toPlainText();
    }
    // The first record as its reader meets it after a restart in a language: the sheet, the
    // list's row, the CSV, the workbook's cells and the PDF's words, each in one line.
    QStringList readEverywhere(bool german, QWidget *calculator, const TestRecord &stored)
    {
        const QString sheet = sheetAfterRestartIn(german, calculator).simplified();
        QTableView *list = grid(QStringLiteral("RecordsGrid"));
        QString row;
        for (int column = 0; column < list->model()->columnCount(); ++column)
            row += shownCell(list, 0, column) + u'\n';
        const Language reader = german ? Language::German : Language::English;
        const QString csv = QString::fromStdString(recordsCsv(std::span(&stored, 1), reader));
        const QString book = m_folder->filePath(QStringLiteral("records.xlsx"));
        if (!writeRecordsWorkbook(book, std::span(&stored, 1), reader).ok())
            return {QStringLiteral("the workbook was not written")};
        QString cells;
        for (const QList<WorkbookCell> &cellRow : readWorkbook(book).rows) {
            for (const WorkbookCell &cell : cellRow)
                cells += cell.value + u'\n';
        }
        const QString pdf = m_folder->filePath(QStringLiteral("sheet.pdf"));
        if (!writeTestSheets(pdf, std::span(&stored, 1), reader, separatorOf(german)).ok())
            return {QStringLiteral("the PDF was not written")};
        return {sheet, row, csv, cells, pdfText(pdf)};
    }
    // Each unit on the sheet shown, after its value or alone in its cell, is laid out on one
    // line; a step's name may wrap.
    void verifyUnitsDrawnWhole(const QStringList &units)
    {
        auto *sheet = control<QTextBrowser>(m_window, QStringLiteral("RecordText"));
        QVERIFY(sheet && sheet->isVisible());
        QStringList found;
        for (QTextBlock block = sheet->document()->begin(); block.isValid(); block = block.next()) {
            const QString text = block.text();
            for (const QString &unit : units) {
                const qsizetype at = text.size() - unit.size();
                if (!text.endsWith(unit) || (at > 0 && text[at - 1] != QChar(0xa0)))
                    continue;
                found << unit;
                const QTextLayout *layout = block.layout();
                QVERIFY2(layout->lineForTextPosition(int(at)).lineNumber() ==
                             layout->lineForTextPosition(int(text.size() - 1)).lineNumber(),
                         qPrintable(unit + QStringLiteral(" broken in: ") + text));
            }
        }
        for (const QString &unit : units)
            QVERIFY2(found.contains(unit), qPrintable(unit));
    }
    // None of the texts that only the language of the saving says is read.
    static void verifyNoTextOf(bool savedInGerman, const QStringList &readings)
    {
        const QStringList other = textsOnlyIn(savedInGerman ? Language::German : Language::English);
        for (const QString &read : readings) {
            for (const QString &text : other)
                QVERIFY2(!containsText(read, text), qPrintable(text + u'\n' + read));
        }
    }

private slots:
    void initTestCase() { QApplication::setDoubleClickInterval(100); }
    void init() { begin(); }
    void cleanup()
    {
        m_window = nullptr;
        end();
    }

    // Opened again from the menu after its page was scrolled down, the list shows its tool bar
    // whole, Back focused (at 200 % on a small screen the empty list's page is taller than the
    // window).
    void toolBarWholeWhenOpenedAgain()
    {
        startIn(true);
        m_window = openFromMenu(QStringLiteral("BRecords"));
        auto *box = m_window->findChild<QScrollArea *>(QStringLiteral("VertScrollBox"));
        QWidget *bar = findControl(m_window, QStringLiteral("ToolBar1"));
        const auto barWhole = [box, bar] {
            return box->viewport()->rect().contains(
                QRect(bar->mapTo(box->viewport(), QPoint(0, 0)), bar->size()));
        };
        QVERIFY(barWhole());
        turnWheel(box->viewport(), -3);
        const bool scrolls = box->verticalScrollBar()->value() > 0;
        press(Qt::Key_Escape);
        QTRY_VERIFY(!m_window->isVisible());
        m_window = openFromMenu(QStringLiteral("BRecords"));
        QCOMPARE(QApplication::focusWidget(), findControl(m_window, QStringLiteral("BBack")));
        QVERIFY2(barWhole(), qPrintable(QStringLiteral("the page is scrolled to %1 (%2)")
                                            .arg(box->verticalScrollBar()->value())
                                            .arg(scrolls ? "it scrolls" : "it fits")));
    }

    void listShowDeleteAndExport_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QStringList>("names"); // grid, sheet, show, delete, CSV, PDF
        QTest::addColumn<QStringList>("shown"); // pass, fail, a number, the question
        QTest::newRow("English") << QStringLiteral("English") << QStringLiteral(".")
                                 << QStringList{"Records", "Record",        "Show Record",
                                                "Delete",  "Export as CSV", "Export as PDF"}
                                 << QStringList{"Pass", "Fail", "3.5 bar", "Delete record?"};
        QTest::newRow("German") << QStringLiteral("Deutsch") << QStringLiteral(",")
                                << QStringList{"Protokolle",          "Protokoll",
                                               "Protokoll anzeigen",  "Löschen",
                                               "Als CSV exportieren", "Als PDF exportieren"}
                                << QStringList{"Bestanden", "Nicht bestanden", "3,5 bar",
                                               "Datensatz löschen?"};
    }
    void listShowDeleteAndExport()
    {
        QFETCH(QString, language);
        QFETCH(QString, separator);
        QFETCH(QStringList, names);
        QFETCH(QStringList, shown);
        startAsUser(separator, language);
        // Saved as a calculator saves one, before the window was ever opened.
        QVERIFY(store()->add(savedRecord("V-101", Judgement::Pass)).ok());
        m_window = openFromMenu(QStringLiteral("BRecords"));
        QVERIFY(m_window);
        QTableView *list = grid(names[0]);
        QCOMPARE(list->model()->rowCount(), 1);
        QCOMPARE(shownCell(list, 0, 1), QStringLiteral("V-101"));
        QCOMPARE(shownCell(list, 0, 2), shown[0]);

        // Saved while the window is open: listed at once, on top.
        QVERIFY(store()->add(savedRecord("V-102", Judgement::Fail)).ok());
        QCOMPARE(list->model()->rowCount(), 2);
        QCOMPARE(shownCell(list, 0, 1), QStringLiteral("V-102"));
        QCOMPARE(shownCell(list, 0, 2), shown[1]);

        // The older one's sheet, read on screen; the free texts as typed, never as markup.
        clickRow(list, 1);
        click(findControl(m_window, names[2]));
        auto *sheet = control<QTextBrowser>(m_window, names[1]);
        QVERIFY(sheet && sheet->isVisible());
        // Opened by a click, the sheet has the keys at once: End shows its end.
        QVERIFY2(sheet->verticalScrollBar()->maximum() > 0, "the sheet fits: nothing to scroll");
        press(Qt::Key_End);
        QCOMPARE(sheet->verticalScrollBar()->value(), sheet->verticalScrollBar()->maximum());
        const QString text = sheet->toPlainText();
        for (const QString &expected :
             {QStringLiteral("V-101"), QStringLiteral("Jürgen Müller, Prüfer"),
              QStringLiteral("SN <b>42</b> & \"7\""), shown[0], shown[2]})
            QVERIFY2(text.contains(expected), qPrintable(expected + u'\n' + text));

        // Deleted after a Yes: the list and the file lose it.
        m_dialogs->expect(QMessageBox::Yes);
        click(findControl(m_window, names[3]));
        // The question names the record, its texts as typed (no markup read into them).
        QCOMPARE(m_dialogs->seen().size(), 1);
        const QString question = m_dialogs->seen().first();
        QVERIFY2(question.startsWith(shown[3] + u'\n') &&
                     question.contains(QStringLiteral("V-101")) &&
                     question.contains(QStringLiteral("SN <b>42</b> & \"7\"")),
                 qPrintable(question));
        QVERIFY(list->isVisible());
        QCOMPARE(list->model()->rowCount(), 1);
        QCOMPARE(shownCell(list, 0, 1), QStringLiteral("V-102"));
        QCOMPARE(storedRecords(), 1);

        // Two selected, exported: one CSV row and one PDF page each.
        QVERIFY(store()->add(savedRecord("V-103, \"north\"", Judgement::Pass)).ok());
        clickRow(list, 0);
        clickRow(list, 1, Qt::ControlModifier);
        QStringList asked;
        QString answer;
        static_cast<RecordsWindow *>(m_window)->setSavePathAsker(
            [&](QWidget *, const QString &caption, const QString &, const QString &filter) {
                asked << caption + u'|' + filter;
                return answer;
            });
        answer = m_folder->filePath(QStringLiteral("records.csv"));
        click(findControl(m_window, names[4]));
        const QByteArray csv = fileBytes(answer);
        // A byte order mark, then the header in the window's language.
        QVERIFY2(csv.startsWith(separator == u'.' ? QByteArray("\xEF\xBB\xBFRecord no.,Date,")
                                                  : QByteArray("\xEF\xBB\xBFProtokoll-Nr.,Datum,")),
                 csv.constData());
        QCOMPARE(csv.count("\r\n"), 3);
        QVERIFY(csv.contains(",\"V-103, \"\"north\"\"\","));
        QVERIFY(csv.contains(",V-102,"));
        QVERIFY(!csv.contains("V-101"));

        answer = m_folder->filePath(QStringLiteral("sheets")); // the extension is added
        click(findControl(m_window, names[5]));
        const QByteArray pdf = fileBytes(answer + QStringLiteral(".pdf"));
        QVERIFY(pdf.startsWith("%PDF-"));
        QCOMPARE(pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r") +
                     pdf.count("/Type /Page/") + pdf.count("/Type /Page>"),
                 2);
        QCOMPARE(asked.size(), 2);
        QVERIFY2(asked[0].startsWith(names[4]) && asked[0].endsWith(QLatin1String("(*.csv)")),
                 qPrintable(asked[0]));
        QVERIFY2(asked[1].startsWith(names[5]) && asked[1].endsWith(QLatin1String("(*.pdf)")),
                 qPrintable(asked[1]));
        QCOMPARE(m_dialogs->seen().size(), 1); // no complaint on the way
    }

    // The way a record takes from a calculator: calculated, tagged, saved, then listed.
    void aRecordSavedInACalculatorIsListed()
    {
        startAsUser();
        QWidget *calculator = openFromMenu(QStringLiteral("BStandard12266"));
        choose(control<QComboBox>(calculator, QStringLiteral("Leak Class")), 3);
        typeInto(findControl(calculator, QStringLiteral("DN")), QStringLiteral("50"));
        press(Qt::Key_Tab);
        choose(control<QComboBox>(calculator, QStringLiteral("Test Medium")), 1);
        click(findControl(calculator, QStringLiteral("BCalculate")));
        click(findControl(calculator, QStringLiteral("Save Record")));
        typeInto(findControl(calculator, QStringLiteral("Valve Tag")),
                 QStringLiteral("FV-200, South"));
        // Nothing measured: asked first.
        m_dialogs->expect(QMessageBox::Yes);
        click(findControl(calculator, QStringLiteral("BSaveRecord")));
        QCOMPARE(m_dialogs->seen(), QStringList{"Save without a measurement?"});
        QCOMPARE(storedRecords(), 1);
        calculator->hide();

        m_window = openFromMenu(QStringLiteral("BRecords"));
        QTableView *list = grid(QStringLiteral("Records"));
        QCOMPARE(list->model()->rowCount(), 1);
        QCOMPARE(shownCell(list, 0, 1), QStringLiteral("FV-200, South"));
        QCOMPARE(shownCell(list, 0, 2), QStringLiteral("Not judged"));
        clickRow(list, 0);
        click(findControl(m_window, QStringLiteral("Show Record")));
        const QString text =
            control<QTextBrowser>(m_window, QStringLiteral("Record"))->toPlainText();
        QVERIFY2(text.contains(QLatin1String("EN 12266")), qPrintable(text));
    }

    // The records as a workbook, headed in the window's language with units: numbers are
    // numeric cells as stored, and a tag that looks like a formula stays text.
    void recordsAsAWorkbook()
    {
        startAsUser(QStringLiteral(","), QStringLiteral("Deutsch"));
        QVERIFY(store()->add(savedRecord("=1+2", Judgement::Pass)).ok());
        // A number that needs all 17 digits to read back as itself.
        TestRecord exact = savedRecord("V-2", Judgement::Fail);
        exact.limitCubicMetresPerHour = "0.30000000000000004";
        QVERIFY(store()->add(exact).ok());
        m_window = openFromMenu(QStringLiteral("BRecords"));
        QTableView *list = grid(QStringLiteral("Protokolle"));
        clickRow(list, 0);
        clickRow(list, 1, Qt::ControlModifier);
        const QString target = m_folder->filePath(QStringLiteral("Protokolle"));
        QString filter;
        static_cast<RecordsWindow *>(m_window)->setSavePathAsker(
            [&](QWidget *, const QString &, const QString &, const QString &offered) {
                filter = offered;
                return target;
            });
        click(findControl(m_window, QStringLiteral("Als Excel-Arbeitsmappe exportieren")));
        QCOMPARE(filter, QStringLiteral("Excel-Arbeitsmappen (*.xlsx)"));
        const ReadWorkbook book = readWorkbook(target + QStringLiteral(".xlsx"));
        QCOMPARE(book.sheet, QStringLiteral("Protokolle"));
        QCOMPARE(book.frozen, QStringLiteral("A2"));
        QCOMPARE(book.filtered, QStringLiteral("A1:R3"));
        QCOMPARE(book.rows.size(), 3);
        QStringList headings;
        for (const WorkbookCell &cell : book.rows[0])
            headings << cell.value;
        QCOMPARE(headings.value(0), QStringLiteral("Protokoll-Nr."));
        QCOMPARE(headings.value(10), QStringLiteral("Max. Leckage [m³/h]"));
        QCOMPARE(headings.value(16), QStringLiteral("Anteil am Grenzwert [%]"));
        for (const QList<WorkbookCell> &row : book.rows) {
            for (const WorkbookCell &cell : row)
                QVERIFY2(cell.kind != u"f", qPrintable(cell.value));
        }
        QCOMPARE(book.rows[1][10].kind + book.rows[1][10].value,
                 QStringLiteral("n0.30000000000000004"));
        const QList<WorkbookCell> &first = book.rows[2];
        QCOMPARE(first[0].kind + first[0].value, QStringLiteral("n1.0"));
        QCOMPARE(first[4].kind + first[4].value, QStringLiteral("s=1+2"));
        QCOMPARE(first[10].kind + first[10].value, QStringLiteral("n0.011875"));
        QCOMPARE(first[14].kind + first[14].value, QStringLiteral("n2.7e-05"));
        QCOMPARE(first[13].kind + first[13].value, QStringLiteral("s0.45 ml/min"));
        QCOMPARE(m_dialogs->seen().size(), 0);
    }

    // A disk that fills up mid-write: each export says so, and the earlier file stays byte for
    // byte, with nothing left beside it.
    void aFullDiskLeavesTheEarlierExport_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("file");
        QTest::newRow("CSV") << "Als CSV exportieren"
                             << "records.csv";
        QTest::newRow("workbook") << "Als Excel-Arbeitsmappe exportieren"
                                  << "records.xlsx";
        QTest::newRow("PDF") << "Als PDF exportieren"
                             << "records.pdf";
    }
    void aFullDiskLeavesTheEarlierExport()
    {
        QFETCH(QString, row);
        QFETCH(QString, file);
        startAsUser(QStringLiteral(","), QStringLiteral("Deutsch"));
        for (int i = 0; i < 20; ++i)
            QVERIFY(store()->add(savedRecord("V-" + std::to_string(i), Judgement::Pass)).ok());
        m_window = openFromMenu(QStringLiteral("BRecords"));
        QTableView *list = grid(QStringLiteral("Protokolle"));
        clickRow(list, 0);
        clickRow(list, 19, Qt::ShiftModifier);
        QTemporaryDir out;
        const QString target = out.filePath(file);
        static_cast<RecordsWindow *>(m_window)->setSavePathAsker(
            [&](QWidget *, const QString &, const QString &, const QString &) { return target; });
        QString told;
        exportOntoAFullDisk(
            *m_dialogs, target, 4000, [&] { click(findControl(m_window, row)); }, &told);
        QVERIFY2(told.contains(file +
                               QStringLiteral("\" wurde nicht geschrieben (die Datei ist größer")),
                 qPrintable(told));
    }

    // A record too large to read (written by another program) is said once, listed with its
    // number, left out of an export with a word, and can be deleted.
    void aRecordTooLargeToReadCanBeDeleted()
    {
        startAsUser();
        for (const char *tag : {"V-1", "V-2", "V-3"})
            QVERIFY(store()->add(savedRecord(tag, Judgement::Pass)).ok());
        m_program.reset();
        fileExec(path(), QStringLiteral("UPDATE records SET ValveTag = hex(zeroblob(600000)) "
                                        "WHERE ValveTag = 'V-2'"));
        restart();
        m_dialogs->expect(QMessageBox::Ok);
        m_window = openFromMenu(QStringLiteral("BRecords"));
        QCOMPARE(m_dialogs->seen().size(), 1);
        QVERIFY2(m_dialogs->seen()[0].contains(QLatin1String("record no. 2 (")),
                 qPrintable(m_dialogs->seen()[0]));
        m_dialogs->clear();
        QTableView *list = grid(QStringLiteral("Records"));
        QCOMPARE(list->model()->rowCount(), 3);
        QCOMPARE(shownCell(list, 1, 1), QStringLiteral("No. 2: unreadable"));

        // Chosen with the others and exported: the file holds the two that can be read, and
        // says so; the failed read was told already.
        clickRow(list, 0);
        clickRow(list, 2, Qt::ShiftModifier);
        const QString target = m_folder->filePath(QStringLiteral("records.csv"));
        static_cast<RecordsWindow *>(m_window)->setSavePathAsker(
            [&](QWidget *, const QString &, const QString &, const QString &) { return target; });
        m_dialogs->expect(QMessageBox::Ok);
        click(findControl(m_window, QStringLiteral("Export as CSV")));
        const QByteArray csv = fileBytes(target);
        QVERIFY(csv.contains(",V-1,") && csv.contains(",V-3,") && !csv.contains(",V-2,"));
        QCOMPARE(m_dialogs->seen().size(), 1);
        QVERIFY2(m_dialogs->seen()[0].contains(QLatin1String("without the test records no. 2,")),
                 qPrintable(m_dialogs->seen()[0]));
        m_dialogs->clear();

        // Its sheet says so; Delete takes it away, and the list reads whole again.
        clickRow(list, 1);
        click(findControl(m_window, QStringLiteral("Show Record")));
        QTextBrowser *sheet = control<QTextBrowser>(m_window, QStringLiteral("Record"));
        QVERIFY(sheet && sheet->isVisible());
        QVERIFY2(sheet->toPlainText().contains(QLatin1String("no. 2 cannot be read")),
                 qPrintable(sheet->toPlainText()));
        m_dialogs->expect(QMessageBox::Yes);
        click(findControl(m_window, QStringLiteral("Delete")));
        QTRY_VERIFY(list->isVisible());
        QCOMPARE(list->model()->rowCount(), 2);
        QCOMPARE(storedRecords(), 2);
        QCOMPARE(m_dialogs->seen().size(), 1); // the question, nothing more
    }

    // A record saved in one language reads wholly in the other, on screen and in the CSV, and
    // the numbers it keeps give its limit, measurement, verdict and share again.
    void aRecordReadsInTheReadersLanguage_data()
    {
        QTest::addColumn<bool>("savedInGerman");
        QTest::newRow("saved in German, read in English") << true;
        QTest::newRow("saved in English, read in German") << false;
    }
    void aRecordReadsInTheReadersLanguage()
    {
        QFETCH(bool, savedInGerman);
        startIn(savedInGerman);
        QWidget *calculator = openFromMenu(QStringLiteral("BStandard60534_4"));
        choose(control<QComboBox>(calculator, QStringLiteral("CBLeakClass")), 6);
        const auto enter = [&](const char *name, const QString &text) {
            typeInto(findControl(calculator, QString::fromLatin1(name)), text);
            press(Qt::Key_Tab);
        };
        enter("EClass1PIN", QStringLiteral("3") + separatorOf(savedInGerman) + QStringLiteral("5"));
        enter("EClass1POUT", QStringLiteral("0"));
        enter("EClass1Seat", QStringLiteral("50"));
        click(findControl(calculator, QStringLiteral("BClass1Calculate")));
        choose(control<QComboBox>(calculator, QStringLiteral("CBMeasuredIn")), 11); // bubbles
        enter("EMeasured", QStringLiteral("3"));
        enter("ESeconds", QStringLiteral("60"));
        click(findControl(calculator, QStringLiteral("ListSaveRecord")));
        typeInto(findControl(calculator, QStringLiteral("EValveTag")), QStringLiteral("FV-6"));
        click(findControl(calculator, QStringLiteral("BSaveRecord")));
        QCOMPARE(storedRecords(), 1);

        // Recomputed from what the file keeps, by the formulas the sheet shows.
        const TestRecord stored = store()->list().value().front();
        const double deltaP = lineValue(stored.steps, "iec.DeltaP");
        const double factor = lineValue(stored.steps, "iec.SeatFactor");
        const double perMinute = static_cast<double>(0.3L * deltaP * factor);
        QCOMPARE(lineValue(stored.steps, "iec.LeakMlMin"), perMinute);
        const double limit = static_cast<double>(0.3L * deltaP * factor * 60 / 1000000);
        QCOMPARE(parseNumber(stored.limitCubicMetresPerHour, "."), std::optional(limit));
        QCOMPARE(stored.measurement, std::string("3 bubbles / 60 s"));
        const double bubble = lineValue(stored.settings, "set.BubbleMl");
        const MeasuredLeak measured = countedLeak(3, CountedThing::Bubbles, 60, {bubble, 1});
        QCOMPARE(parseNumber(stored.measuredCubicMetresPerHour, "."),
                 std::optional(measured.cubicMetresPerHour));
        const Verdict verdict = judgeLeak(measured.cubicMetresPerHour, limit);
        QCOMPARE(stored.verdict, verdict.pass ? Judgement::Pass : Judgement::Fail);
        QCOMPARE(stored.percent, formatPercent(*verdict.percent, verdict.pass, "."));
        QCOMPARE(stored.percent, std::string("95.2"));
        QVERIFY(!stored.programVersion.empty());

        // Read in the other language, with its decimal mark.
        const bool readInGerman = !savedInGerman;
        const QStringList readings = readEverywhere(readInGerman, calculator, stored);
        verifyNoTextOf(savedInGerman, readings);
        const QString &sheet = readings.front();
        // What was said in words reads in the reader's words; numbers with the reader's mark.
        const QStringList expected = readInGerman ? QStringList{"Gas - Leckage Klasse VI",
                                                                "3 Blasen gezählt / 60 s",
                                                                "Luft",
                                                                "Andere: Blase [ml]",
                                                                "0,15",
                                                                "PSI verwenden",
                                                                "nein",
                                                                "Bestanden",
                                                                "95,2 %",
                                                                "L(ml/min) = 0,3 × Δp × F"}
                                                  : QStringList{"Gas - Leak Class VI",
                                                                "3 Bubbles counted / 60 s",
                                                                "Air",
                                                                "Other: Bubble [ml]",
                                                                "0.15",
                                                                "Use PSI",
                                                                "no",
                                                                "Pass",
                                                                "95.2 %",
                                                                "L(ml/min) = 0.3 × Δp × F"};
        for (const QString &text : expected)
            QVERIFY2(sheet.contains(text), qPrintable(text + u'\n' + sheet));
    }

    // A record of EN 12266 with the size in inches, saved in one language with a count, reads
    // wholly in the other: in the list, on the sheet, in the CSV, the workbook and the PDF.
    void anEn12266RecordReadsInTheReadersLanguage_data()
    {
        QTest::addColumn<bool>("savedInGerman");
        QTest::newRow("saved in German, read in English") << true;
        QTest::newRow("saved in English, read in German") << false;
    }
    void anEn12266RecordReadsInTheReadersLanguage()
    {
        QFETCH(bool, savedInGerman);
        startIn(savedInGerman);
        QWidget *settings = openFromMenu(QStringLiteral("BSettings"));
        click(findControl(settings, QStringLiteral("SwitchInch")));
        click(findControl(settings, QStringLiteral("BSave")));
        QTRY_VERIFY(!settings->isVisible());
        QWidget *calculator = openFromMenu(QStringLiteral("BStandard12266"));
        choose(control<QComboBox>(calculator, QStringLiteral("CBLeakClass")), 3); // D
        typeInto(findControl(calculator, QStringLiteral("EDN")), QStringLiteral("2"));
        press(Qt::Key_Tab);
        choose(control<QComboBox>(calculator, QStringLiteral("CBTestMedium")), 1); // the gas
        click(findControl(calculator, QStringLiteral("BCalculate")));
        choose(control<QComboBox>(calculator, QStringLiteral("CBMeasuredIn")), 11); // bubbles
        typeInto(findControl(calculator, QStringLiteral("EMeasured")), QStringLiteral("3"));
        press(Qt::Key_Tab);
        typeInto(findControl(calculator, QStringLiteral("ESeconds")), QStringLiteral("60"));
        press(Qt::Key_Tab);
        click(findControl(calculator, QStringLiteral("ListSaveRecord")));
        typeInto(findControl(calculator, QStringLiteral("EValveTag")), QStringLiteral("GV-2"));
        click(findControl(calculator, QStringLiteral("BSaveRecord")));
        QCOMPARE(storedRecords(), 1);
        const TestRecord stored = store()->list().value().front();
        QVERIFY(stored.verdict != Judgement::NotJudged);

        const bool readInGerman = !savedInGerman;
        const QStringList readings = readEverywhere(readInGerman, calculator, stored);
        verifyNoTextOf(savedInGerman, readings);
        const QStringList expected =
            readInGerman
                ? QStringList{"D, Luft", "2 Zoll", "3 Blasen gezählt / 60 s", "INCH verwenden ja"}
                : QStringList{"D, Air", "2 inch", "3 Bubbles counted / 60 s", "Use INCH yes"};
        for (const QString &text : expected)
            QVERIFY2(readings[0].contains(text), qPrintable(text + u'\n' + readings[0]));
        // The size's unit in the reader's words in every export.
        for (const QString &read : readings.mid(2))
            QVERIFY2(read.contains(expected[1]), qPrintable(expected[1] + u'\n' + read));
    }

    // A record of a standard held as data, saved in one language with a count, reads wholly in
    // the other: the edition, the rate or seat type, the units, the working and what the counting
    // rests on. Its CSV, workbook and PDF carry the standard with its edition.
    void aSizedRecordReadsInTheReadersLanguage_data()
    {
        QTest::addColumn<bool>("savedInGerman");
        QTest::addColumn<int>("standard"); // in the list: ISO 5208, API 598, …
        QTest::addColumn<int>("choice");
        QTest::addColumn<QString>("size");
        QTest::addColumn<QStringList>("english"); // on the sheet read in English
        QTest::addColumn<QStringList>("german");  // … and in German
        const QStringList isoEnglish{"ISO 5208:2015 (values as in 2008)",
                                     "Rate CC, Air",
                                     "Leakage Rate Rate CC",
                                     "100 mm",
                                     "4 inch",
                                     "Count factor [bubbles/s/DN]",
                                     "34.07 bubbles/s",
                                     "Volume factor [mm³/s/DN]",
                                     "15 Bubbles counted / 60 s"};
        const QStringList isoGerman{"ISO 5208:2015 (Werte wie 2008)",
                                    "Leckrate CC, Luft",
                                    "Leckrate Leckrate CC",
                                    "100 mm",
                                    "4 Zoll",
                                    "Zählfaktor [Blasen/s/DN]",
                                    "34,07 Blasen/s",
                                    "Volumenfaktor [mm³/s/DN]",
                                    "15 Blasen gezählt / 60 s"};
        const QStringList apiEnglish{"API 598, 9th edition (2009) and later",
                                     "Metal-seated, Air",
                                     "Seat Type Metal-seated",
                                     "Count factor [bubbles/min/inch NPS]",
                                     "16 bubbles/min",
                                     "Counting at 0.15 ml per bubble",
                                     "4 inch"};
        const QStringList apiGerman{"API 598, 9. Ausgabe (2009) und später",
                                    "Metallisch dichtend, Luft",
                                    "Dichtung Metallisch dichtend",
                                    "Zählfaktor [Blasen/min/Zoll NPS]",
                                    "16 Blasen/min",
                                    "Zählung bei 0,15 ml je Blase",
                                    "4 Zoll"};
        for (const bool german : {false, true}) {
            const char *way =
                german ? "saved in German, read in English" : "saved in English, read in German";
            QTest::addRow("ISO 5208 CC, %s", way)
                << german << 0 << 4 << QStringLiteral("DN 100") << isoEnglish << isoGerman;
            QTest::addRow("API 598 metal, %s", way)
                << german << 1 << 1 << QStringLiteral("NPS 4") << apiEnglish << apiGerman;
        }
    }
    void aSizedRecordReadsInTheReadersLanguage()
    {
        QFETCH(bool, savedInGerman);
        QFETCH(int, standard);
        QFETCH(int, choice);
        QFETCH(QString, size);
        QFETCH(QStringList, english);
        QFETCH(QStringList, german);
        startIn(savedInGerman);
        QWidget *calculator = openFromMenu(QStringLiteral("BOtherStandards"));
        choose(control<QComboBox>(calculator, QStringLiteral("CBStandard")), standard);
        choose(control<QComboBox>(calculator, QStringLiteral("CBSizedChoice")), choice);
        choose(control<QComboBox>(calculator, QStringLiteral("CBSize")), size);
        choose(control<QComboBox>(calculator, QStringLiteral("CBTestMedium")), 1); // the gas
        click(findControl(calculator, QStringLiteral("BCalculate")));
        choose(control<QComboBox>(calculator, QStringLiteral("CBMeasuredIn")), 11); // bubbles
        typeInto(findControl(calculator, QStringLiteral("EMeasured")), QStringLiteral("15"));
        press(Qt::Key_Tab);
        typeInto(findControl(calculator, QStringLiteral("ESeconds")), QStringLiteral("60"));
        press(Qt::Key_Tab);
        click(findControl(calculator, QStringLiteral("ListSaveRecord")));
        typeInto(findControl(calculator, QStringLiteral("EValveTag")), QStringLiteral("BV-9"));
        click(findControl(calculator, QStringLiteral("BSaveRecord")));
        QCOMPARE(storedRecords(), 1);
        const TestRecord stored = store()->list().value().front();
        QCOMPARE(stored.verdict, Judgement::Pass);

        const bool readInGerman = !savedInGerman;
        const QStringList readings = readEverywhere(readInGerman, calculator, stored);
        verifyNoTextOf(savedInGerman, readings);
        const QStringList expected = readInGerman ? german : english;
        for (const QString &text : expected)
            QVERIFY2(readings[0].contains(text), qPrintable(text + u'\n' + readings[0]));
        // The standard with its edition, in every export.
        for (const QString &read : readings.mid(2))
            QVERIFY2(read.contains(expected.front()), qPrintable(read));
    }

    // Every unit of a German record of the largest size, the longest words, is drawn whole on
    // one line of the sheet on screen and of its PDF page (also run at 200 %).
    void unitsAreDrawnWhole_data()
    {
        QTest::addColumn<int>("standard"); // in the list: ISO 5208, API 598, …
        QTest::addColumn<int>("choice");
        QTest::addColumn<QString>("size");
        QTest::addColumn<bool>("gas");
        QTest::addColumn<QString>("unit"); // the longest of the record
        QTest::newRow("API 598 metal, gas, NPS 48") << 1 << 1 << "NPS 48" << true << "Blasen/min";
        QTest::newRow("API 598 metal, liquid, NPS 48")
            << 1 << 1 << "NPS 48" << false << "Tropfen/min";
        QTest::newRow("ISO 5208 G, gas, DN 1200") << 0 << 9 << "DN 1200" << true << "Blasen/s";
    }
    void unitsAreDrawnWhole()
    {
        QFETCH(int, standard);
        QFETCH(int, choice);
        QFETCH(QString, size);
        QFETCH(bool, gas);
        QFETCH(QString, unit);
        startIn(true);
        QWidget *calculator = openFromMenu(QStringLiteral("BOtherStandards"));
        choose(control<QComboBox>(calculator, QStringLiteral("CBStandard")), standard);
        choose(control<QComboBox>(calculator, QStringLiteral("CBSizedChoice")), choice);
        choose(control<QComboBox>(calculator, QStringLiteral("CBSize")), size);
        choose(control<QComboBox>(calculator, QStringLiteral("CBTestMedium")), gas ? 1 : 0);
        click(findControl(calculator, QStringLiteral("BCalculate")));
        // Counted as the standard counts: bubbles of a gas, drops of a liquid.
        choose(control<QComboBox>(calculator, QStringLiteral("CBMeasuredIn")), gas ? 11 : 12);
        typeInto(findControl(calculator, QStringLiteral("EMeasured")), QStringLiteral("150"));
        press(Qt::Key_Tab);
        typeInto(findControl(calculator, QStringLiteral("ESeconds")), QStringLiteral("60"));
        press(Qt::Key_Tab);
        click(findControl(calculator, QStringLiteral("ListSaveRecord")));
        typeInto(findControl(calculator, QStringLiteral("EValveTag")), QStringLiteral("BV-48"));
        click(findControl(calculator, QStringLiteral("BSaveRecord")));
        QCOMPARE(storedRecords(), 1);
        const TestRecord stored = store()->list().value().front();
        QStringList units;
        for (const auto *lines : {&stored.inputs, &stored.settings, &stored.steps}) {
            for (const RecordLine &line : *lines) {
                if (!line.unit.empty())
                    units << QString::fromStdString(lineUnit(line.unit, Language::German));
            }
        }
        QVERIFY2(units.contains(unit), qPrintable(units.join(u'|')));
        QVERIFY2(units.contains(QStringLiteral("Zoll")), qPrintable(units.join(u'|')));

        QVERIFY(sheetAfterRestartIn(true, calculator).contains(unit));
        verifyUnitsDrawnWhole(units);

        // On the page, in its own narrow column: each unit one word as printed, not two.
        const QString pdf = m_folder->filePath(QStringLiteral("sheet.pdf"));
        QVERIFY(writeTestSheets(pdf, std::span(&stored, 1), Language::German, ",").ok());
        QProcess words;
        words.start(QStringLiteral("pdftotext"),
                    {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
        QVERIFY(words.waitForFinished());
        QStringList printed;
        static const QRegularExpression word(QStringLiteral("<word [^>]*>([^<]*)</word>"));
        for (const QRegularExpressionMatch &match :
             word.globalMatch(QString::fromUtf8(words.readAllStandardOutput())))
            printed << match.captured(1);
        for (const QString &unit : units)
            QVERIFY2(printed.contains(unit), qPrintable(unit + u'\n' + printed.join(u' ')));
    }

    // The longest numbers a record keeps beside the longest units: each unit still whole.
    void longNumbersKeepTheirUnitsWhole()
    {
        startIn(true);
        TestRecord record = savedRecord("BV-2", Judgement::Pass);
        record.steps = {{"sized.CountLimit", "12345.67890123", "unit.dropsPerMinute", "1 × 2"},
                        {"sized.CountLimit", "123456.7890123", "unit.bubblesPerMinute", ""},
                        {"sized.CountLimit", "17.939999999999998", "unit.bubblesPerMinute", ""},
                        {"sized.LeakLimit", "1.2345678901234567e-05", "unit.dropsPerSecond", ""}};
        QVERIFY(store()->add(record).ok());
        m_window = openFromMenu(QStringLiteral("BRecords"));
        clickRow(grid(QStringLiteral("RecordsGrid")), 0);
        click(findControl(m_window, QStringLiteral("ListShowRecord")));
        verifyUnitsDrawnWhole({"Tropfen/min", "Blasen/min", "Tropfen/s"});
    }

    // A record of a standard held as data saved by the version before keys: its English texts
    // read in German as they were saved, the numbers with the reader's mark.
    void anOlderSizedRecordReadsAsSaved()
    {
        startIn(true);
        TestRecord older = savedRecord("BV-1", Judgement::Pass);
        older.standard = "ISO 5208:2015 (values as in 2008)";
        older.choice = "CC, Air";
        older.inputs = {{"Standard", "ISO 5208", "", ""},
                        {"rate", "CC", "", ""},
                        {"NPS", "4", "inch", ""},
                        {"Medium", "Air", "", ""}};
        older.settings = {{"Counting", "at 0.15 ml per bubble", "", ""}};
        older.steps = {{"Count factor [bubbles/s/DN]", "0.3407", "", ""},
                       {"Count limit", "34.07", "bubbles/s", "0.3407 × 100"}};
        QVERIFY(store()->add(older).ok());
        m_window = openFromMenu(QStringLiteral("BRecords"));
        clickRow(grid(QStringLiteral("RecordsGrid")), 0);
        click(findControl(m_window, QStringLiteral("ListShowRecord")));
        const QString sheet = control<QTextBrowser>(m_window, QStringLiteral("RecordText"))
                                  ->toPlainText()
                                  .simplified();
        for (const char *text :
             {"ISO 5208:2015 (values as in 2008)", "CC, Luft", "rate CC", "4 inch", "Medium Luft",
              "Counting at 0.15 ml per bubble", "Count factor [bubbles/s/DN] 0,3407",
              "Count limit 0,3407 × 100 34,07 bubbles/s"})
            QVERIFY2(sheet.contains(QString::fromUtf8(text)),
                     qPrintable(QString::fromUtf8(text) + u'\n' + sheet));
    }

    // A file that cannot be written is told in the window's language; nothing is left behind.
    void anExportThatCannotBeWrittenSaysSo()
    {
        startAsUser(QStringLiteral(","), QStringLiteral("Deutsch"));
        QVERIFY(store()->add(savedRecord("V-101", Judgement::Pass)).ok());
        // Qt's own dialogs speak German too: the file dialog's words are Qt's, not the program's.
        QVERIFY(QCoreApplication::translate("QFileDialog", "File &name:") !=
                QLatin1String("File &name:"));
        QVERIFY(QCoreApplication::translate("QPrintDialog", "Print") != QLatin1String("Print"));
        m_window = openFromMenu(QStringLiteral("BRecords"));
        QTableView *list = grid(QStringLiteral("Protokolle"));
        // Nothing chosen yet: nothing to export, and it looks so (grey, not the action colour).
        QWidget *exportRow = findControl(m_window, QStringLiteral("Als CSV exportieren"));
        const auto drawnInAccent = [](QWidget *widget) {
            const QImage image = widget->grab().toImage();
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    const QColor c = image.pixelColor(x, y);
                    if (c.blue() > 150 && c.blue() - c.red() > 100 && c.green() < 150)
                        return true;
                }
            }
            return false;
        };
        QVERIFY(!exportRow->isEnabled());
        QVERIFY(!drawnInAccent(exportRow));
        clickRow(list, 0);
        QVERIFY(drawnInAccent(exportRow));
        const QString target = m_folder->filePath(QStringLiteral("no such folder/records.csv"));
        static_cast<RecordsWindow *>(m_window)->setSavePathAsker(
            [&](QWidget *, const QString &, const QString &, const QString &) { return target; });
        m_dialogs->expect(QMessageBox::Ok);
        click(findControl(m_window, QStringLiteral("Als CSV exportieren")));
        QCOMPARE(m_dialogs->seen().size(), 1);
        QVERIFY2(m_dialogs->seen()[0].contains(QLatin1String("wurde nicht geschrieben")),
                 qPrintable(m_dialogs->seen()[0]));
        QVERIFY(!QFile::exists(target));
    }
};

QTEST_MAIN(RecordsTest)
#include "test_recordswindow.moc"
