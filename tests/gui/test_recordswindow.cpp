// The records window as an operator uses it, in English and German: opened from the main menu,
// a record saved by a calculator listed at once, its sheet read on screen, deleted after a Yes,
// and records exported as CSV and PDF through the file dialog's stand-in.
#include <QHeaderView>
#include <QTableView>
#include <QTextBrowser>
#include <QtTest>

#include "data/FData.h"
#include "guitest.h"
#include "records/FRecords.h"
#include "records/recordstore.h"

using namespace kalvor;
using namespace kalvortest;

namespace {

TestRecord savedRecord(const std::string &tag, const std::string &verdict)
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

} // namespace

class RecordsTest : public QObject, public ProgramFixture
{
    Q_OBJECT

private:
    QWidget *m_window = nullptr;

    RecordStore *store() const { return m_program->DMData()->records(); }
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

private slots:
    void initTestCase() { QApplication::setDoubleClickInterval(100); }
    void init() { begin(); }
    void cleanup()
    {
        m_window = nullptr;
        end();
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
        QVERIFY(store()->add(savedRecord("V-101", "Pass")).ok());
        m_window = openFromMenu(QStringLiteral("BRecords"));
        QVERIFY(m_window);
        QTableView *list = grid(names[0]);
        QCOMPARE(list->model()->rowCount(), 1);
        QCOMPARE(shownCell(list, 0, 1), QStringLiteral("V-101"));
        QCOMPARE(shownCell(list, 0, 2), shown[0]);

        // Saved while the window is open: listed at once, on top.
        QVERIFY(store()->add(savedRecord("V-102", "Fail")).ok());
        QCOMPARE(list->model()->rowCount(), 2);
        QCOMPARE(shownCell(list, 0, 1), QStringLiteral("V-102"));
        QCOMPARE(shownCell(list, 0, 2), shown[1]);

        // The older one's sheet, read on screen; the free texts as typed, never as markup.
        clickRow(list, 1);
        click(findControl(m_window, names[2]));
        auto *sheet = control<QTextBrowser>(m_window, names[1]);
        QVERIFY(sheet && sheet->isVisible());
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
        QVERIFY(store()->add(savedRecord("V-103, \"north\"", "Pass")).ok());
        clickRow(list, 0);
        clickRow(list, 1, Qt::ControlModifier);
        QStringList asked;
        QString answer;
        static_cast<TFormRecords *>(m_window)->setSavePathAsker(
            [&](QWidget *, const QString &caption, const QString &, const QString &filter) {
                asked << caption + u'|' + filter;
                return answer;
            });
        answer = m_folder->filePath(QStringLiteral("records.csv"));
        click(findControl(m_window, names[4]));
        const QByteArray csv = fileBytes(answer);
        QVERIFY2(csv.startsWith("\xEF\xBB\xBFid,created_at,"), csv.constData());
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
        QVERIFY(store()->add(savedRecord("=1+2", "Pass")).ok());
        // A number that needs all 17 digits to read back as itself.
        TestRecord exact = savedRecord("V-2", "Fail");
        exact.limitCubicMetresPerHour = "0.30000000000000004";
        QVERIFY(store()->add(exact).ok());
        m_window = openFromMenu(QStringLiteral("BRecords"));
        QTableView *list = grid(QStringLiteral("Protokolle"));
        clickRow(list, 0);
        clickRow(list, 1, Qt::ControlModifier);
        const QString target = m_folder->filePath(QStringLiteral("Protokolle"));
        QString filter;
        static_cast<TFormRecords *>(m_window)->setSavePathAsker(
            [&](QWidget *, const QString &, const QString &, const QString &offered) {
                filter = offered;
                return target;
            });
        click(findControl(m_window, QStringLiteral("Als Excel-Arbeitsmappe exportieren")));
        QCOMPARE(filter, QStringLiteral("Excel-Arbeitsmappen (*.xlsx)"));
        const ReadWorkbook book = readWorkbook(target + QStringLiteral(".xlsx"));
        QCOMPARE(book.sheet, QStringLiteral("Protokolle"));
        QCOMPARE(book.frozen, QStringLiteral("A2"));
        QCOMPARE(book.filtered, QStringLiteral("A1:Q3"));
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
            QVERIFY(store()->add(savedRecord("V-" + std::to_string(i), "Pass")).ok());
        m_window = openFromMenu(QStringLiteral("BRecords"));
        QTableView *list = grid(QStringLiteral("Protokolle"));
        clickRow(list, 0);
        clickRow(list, 19, Qt::ShiftModifier);
        QTemporaryDir out;
        const QString target = out.filePath(file);
        static_cast<TFormRecords *>(m_window)->setSavePathAsker(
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
            QVERIFY(store()->add(savedRecord(tag, "Pass")).ok());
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
        static_cast<TFormRecords *>(m_window)->setSavePathAsker(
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

    // A file that cannot be written is told in the window's language; nothing is left behind.
    void anExportThatCannotBeWrittenSaysSo()
    {
        startAsUser(QStringLiteral(","), QStringLiteral("Deutsch"));
        QVERIFY(store()->add(savedRecord("V-101", "Pass")).ok());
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
        static_cast<TFormRecords *>(m_window)->setSavePathAsker(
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
