// The limits table as an operator pins it at the bench: opened from a calculator, one row per
// size with the limit in the chosen unit and in bubbles and drops, exported as CSV and PDF, in
// both languages.
#include <QFile>
#include <QLabel>
#include <QTableWidget>
#include <QtTest>

#include "gui/widgets/listrow.h"
#include "guitest.h"
#include "gui/windows/limitstablewindow.h"

using namespace kalvor;
using namespace kalvortest;

class LimitsTest : public QObject, public ProgramFixture
{
    Q_OBJECT

private:
    QWidget *m_window = nullptr;

    QComboBox *list(const QString &name) { return control<QComboBox>(m_window, name); }
    void enter(const QString &name, const QString &text)
    {
        typeInto(findControl(m_window, name), text);
        press(Qt::Key_Tab);
    }
    void startIn(bool german, const QString &separator = QString())
    {
        m_program.reset();
        m_folder = std::make_unique<QTemporaryDir>();
        startAsUser(!separator.isEmpty() ? separator
                    : german             ? QStringLiteral(",")
                                         : QStringLiteral("."),
                    german ? QStringLiteral("Deutsch") : QStringLiteral("English"));
    }
    // Opens the table from the calculator's row and returns its grid, as drawn.
    QTableWidget *openTable(const QString &rowName)
    {
        click(findControl(m_window, rowName));
        LimitsTableWindow *table = m_program->limitsTableWindow();
        [&] { QTRY_VERIFY(table->isVisible()); }();
        return control<QTableWidget>(table, QStringLiteral("LimitsGrid"));
    }
    QStringList rowOf(QTableWidget *grid, const QString &size)
    {
        for (int r = 0; r < grid->rowCount(); ++r) {
            if (grid->item(r, 0)->text() == size) {
                QStringList cells;
                for (int c = 0; c < grid->columnCount(); ++c)
                    cells << grid->item(r, c)->text();
                return cells;
            }
        }
        return {};
    }

private slots:
    void initTestCase() { QApplication::setDoubleClickInterval(100); }
    void init() { begin(); }
    void cleanup()
    {
        m_window = nullptr;
        end();
    }

    void en12266OverTheDnSeries_data()
    {
        QTest::addColumn<bool>("german");
        QTest::addColumn<QString>("separator");
        QTest::newRow("English") << false << ".";
        QTest::newRow("German") << true << ",";
        // The decimal mark follows the region, not the language; the file takes a point.
        QTest::newRow("English with a decimal comma") << false << ",";
    }
    void en12266OverTheDnSeries()
    {
        QFETCH(bool, german);
        QFETCH(QString, separator);
        startIn(german, separator);
        m_window = openFromMenu(QStringLiteral("BStandard12266"));
        choose(list(QStringLiteral("CBLeakClass")), QStringLiteral("D"));
        enter(QStringLiteral("EDN"), QStringLiteral("100"));
        choose(list(QStringLiteral("CBTestMedium")), 0);
        choose(list(QStringLiteral("CBConversionFactor")), QStringLiteral("ml/min"));
        QTableWidget *grid =
            openTable(german ? QStringLiteral("Grenzwerttabelle") : QStringLiteral("Limits Table"));
        QCOMPARE(grid->accessibleName(),
                 german ? QStringLiteral("Grenzwerttabelle") : QStringLiteral("Limits Table"));
        QCOMPARE(grid->rowCount(), 26);
        QCOMPARE(grid->item(0, 0)->text(), QStringLiteral("DN 10"));
        QCOMPARE(grid->item(25, 0)->text(), QStringLiteral("DN 1200"));
        // DN 100 as the calculator gives it: 0.6 ml/min, 9.6 drops of 1/16 ml a minute.
        const QStringList dn100 = separator == u"," ? QStringList{"DN 100", "0,6", "4", "9,6"}
                                                    : QStringList{"DN 100", "0.6", "4", "9.6"};
        QCOMPARE(rowOf(grid, QStringLiteral("DN 100")), dn100);
        QCOMPARE(grid->horizontalHeaderItem(1)->text(), QStringLiteral("ml/min"));
        // The title names the volumes the bubbles and drops columns count in.
        const QString title =
            control<QLabel>(m_program->limitsTableWindow(), QStringLiteral("LLimitsChoice"))
                ->text();
        const QString volumes = (german ? QStringLiteral("1 Blase = %1 ml, 1 Tropfen = %2 ml")
                                        : QStringLiteral("1 bubble = %1 ml, 1 drop = %2 ml"))
                                    .arg(QStringLiteral("0") + separator + QStringLiteral("15"),
                                         QStringLiteral("0") + separator + QStringLiteral("0625"));
        QVERIFY2(title.endsWith(volumes), qPrintable(title));

        // Exported as the operator files it: CSV with points, and a PDF.
        QTemporaryDir out;
        auto *window = m_program->limitsTableWindow();
        window->setSavePathAsker([&](QWidget *, const QString &, const QString &suggested,
                                     const QString &) { return out.filePath(suggested); });
        click(findControl(window, QStringLiteral("BLimitsCsv")));
        QFile csv(out.filePath(QStringLiteral("limits.csv")));
        QVERIFY(csv.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = csv.readAll().split('\n');
        // A byte order mark, so that a spreadsheet reads UTF-8; the title's parts as columns,
        // then the columns of leakcalc's table.
        QCOMPARE(lines.value(0), QByteArray("\xEF\xBB\xBFstandard,class,medium,p_in,p_out,"
                                            "pressure_unit,bubble_ml,drop_ml,size,dn,limit_m3h,"
                                            "limit,unit,bubbles_per_min,drops_per_min,status,"
                                            "message\r"));
        // The medium as the title names it, in the window's language.
        const QByteArray dn100Line =
            (german ? QByteArray("EN 12266,D,Wasser,") : QByteArray("EN 12266,D,Water,")) +
            ",,,0.15,0.0625,DN 100,100,3.6e-05,0.6,ml/min,4,9.6,ok,\r";
        QVERIFY2(lines.contains(dn100Line), lines.value(10).constData());
        click(findControl(window, QStringLiteral("BLimitsPdf")));
        QFile pdf(out.filePath(QStringLiteral("limits.pdf")));
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        QVERIFY(pdf.read(5) == "%PDF-");
    }

    // The table as a workbook in the window's language: a number is a numeric cell, a text is
    // text (never a formula), and the limit in m³/h keeps the digits the shown 0.0000115 drops.
    void theTableAsAWorkbook_data()
    {
        QTest::addColumn<bool>("german");
        QTest::newRow("English") << false;
        QTest::newRow("German") << true;
    }
    void theTableAsAWorkbook()
    {
        QFETCH(bool, german);
        startIn(german);
        m_window = openFromMenu(QStringLiteral("BStandard12266"));
        choose(list(QStringLiteral("CBLeakClass")), QStringLiteral("D"));
        enter(QStringLiteral("EDN"), QStringLiteral("32"));
        choose(list(QStringLiteral("CBTestMedium")), 0);
        choose(list(QStringLiteral("CBConversionFactor")), QStringLiteral("m³/h"));
        QTableWidget *grid =
            openTable(german ? QStringLiteral("Grenzwerttabelle") : QStringLiteral("Limits Table"));
        QCOMPARE(rowOf(grid, QStringLiteral("DN 32")).value(1),
                 german ? QStringLiteral("0,0000115") : QStringLiteral("0.0000115"));
        QTemporaryDir out;
        auto *window = m_program->limitsTableWindow();
        window->setSavePathAsker([&](QWidget *, const QString &, const QString &suggested,
                                     const QString &) { return out.filePath(suggested); });
        click(findControl(window, QStringLiteral("BLimitsXlsx")));
        QCOMPARE(filesIn(out.path()), QStringList{QStringLiteral("limits.xlsx")});
        const ReadWorkbook book = readWorkbook(out.filePath(QStringLiteral("limits.xlsx")));
        QCOMPARE(book.sheet, german ? QStringLiteral("Grenzwerte") : QStringLiteral("Limits"));
        QCOMPARE(book.frozen, QStringLiteral("A2"));
        QCOMPARE(book.filtered, QStringLiteral("A1:Q27"));
        QCOMPARE(book.rows.size(), 27);
        QStringList headings;
        for (const WorkbookCell &cell : book.rows[0])
            headings << cell.value;
        // Every heading, in the language: the pressures as the calculator's rows, the volumes as
        // the settings name them.
        const QStringList expected =
            german ? QStringList{"Norm",
                                 "Leckageklasse",
                                 "Prüfmedium",
                                 "P ein",
                                 "P aus",
                                 "Druckeinheit",
                                 "Blase [ml]",
                                 "Tropfen [ml]",
                                 "DN",
                                 "DN wie berechnet",
                                 "Max. Leckage [m³/h]",
                                 "Max. Leckage [m³/h]",
                                 "Einheit",
                                 "Blasen pro min",
                                 "Tropfen pro min",
                                 "Status",
                                 "Meldung"}
                   : QStringList{
                         "Standard", "Leak class",       "Test medium",       "P in",
                         "P out",    "Pressure unit",    "Bubble [ml]",       "Drop [ml]",
                         "DN",       "DN as calculated", "Leak limit [m³/h]", "Leak limit [m³/h]",
                         "Unit",     "Bubbles per min",  "Drops per min",     "Status",
                         "Message"};
        QCOMPARE(headings, expected);
        for (const QList<WorkbookCell> &row : book.rows) {
            for (const WorkbookCell &cell : row)
                QVERIFY2(cell.kind != u"f", qPrintable(cell.value));
        }
        const QList<WorkbookCell> dn32 = book.rows[5];
        const auto kinds = [](const QList<WorkbookCell> &cells) {
            QString written;
            for (const WorkbookCell &cell : cells)
                written += cell.value.isEmpty() ? QStringLiteral("-") : cell.kind;
            return written;
        };
        // Standard, class, medium as text; no pressures for EN 12266; the bubble and drop
        // volumes; the size as both; no message for a row with its limit.
        QCOMPARE(kinds(dn32), QStringLiteral("sss---nnsnnnsnns-"));
        QCOMPARE(dn32[0].value, QStringLiteral("EN 12266"));
        QCOMPARE(dn32[6].value, QStringLiteral("0.15"));
        QCOMPARE(dn32[7].value, QStringLiteral("0.0625"));
        QCOMPARE(dn32[8].value, QStringLiteral("DN 32"));
        QCOMPARE(dn32[9].value, QStringLiteral("32.0"));
        QCOMPARE(dn32[10].value, QStringLiteral("1.152e-05"));
        QCOMPARE(dn32[11].value, QStringLiteral("1.15e-05"));
        QCOMPARE(dn32[12].value, QStringLiteral("m³/h"));
        QCOMPARE(dn32[15].value, QStringLiteral("ok"));

        click(findControl(window, QStringLiteral("BLimitsCsv")));
        QVERIFY(fileBytes(out.filePath(QStringLiteral("limits.csv")))
                    .contains((german ? QByteArray("\r\nEN 12266,D,Wasser,")
                                      : QByteArray("\r\nEN 12266,D,Water,")) +
                              ",,,0.15,0.0625,DN 32,32,1.152e-05,0.0000115,"));
    }

    void iec60534OverTheSeatTable()
    {
        startIn(false);
        // Bubbles of another size, set in the file: the title and the file name that volume.
        fileExec(path(), QStringLiteral("UPDATE countvolumes SET BubbleMl = 0.2"));
        m_window = openFromMenu(QStringLiteral("BStandard60534_4"));
        choose(list(QStringLiteral("CBLeakClass")), 6);
        enter(QStringLiteral("EClass1PIN"), QStringLiteral("3.5"));
        enter(QStringLiteral("EClass1POUT"), QStringLiteral("0"));
        choose(list(QStringLiteral("CBClass1ConversionFactor")), QStringLiteral("ml/min"));
        QTableWidget *grid = openTable(QStringLiteral("Limits Table"));
        QCOMPARE(grid->rowCount(), 12); // the factory seat table
        const QStringList seat50 = rowOf(grid, QStringLiteral("50 mm"));
        QCOMPARE(seat50.value(1), QStringLiteral("0.4725"));
        QCOMPARE(seat50.value(2), QStringLiteral("2.3625"));
        QVERIFY(control<QLabel>(m_program->limitsTableWindow(), QStringLiteral("LLimitsChoice"))
                    ->text()
                    .endsWith(QStringLiteral("1 bubble = 0.2 ml, 1 drop = 0.0625 ml")));
        // The file says which class and pressures its limits are for.
        QTemporaryDir out;
        auto *window = m_program->limitsTableWindow();
        window->setSavePathAsker([&](QWidget *, const QString &, const QString &suggested,
                                     const QString &) { return out.filePath(suggested); });
        click(findControl(window, QStringLiteral("BLimitsCsv")));
        const QByteArray csv = fileBytes(out.filePath(QStringLiteral("limits.csv")));
        QVERIFY2(csv.contains("\r\nIEC 60534-4,Gas - Leak Class VI,Air,3.5,0,bar,0.2,0.0625,50 mm,"
                              "50,2.835e-05,0.4725,ml/min,2.3625,7.56,ok,\r\n"),
                 csv.constData());
    }

    // A disk that fills up mid-write: the export says so in the window's language, and the
    // earlier file stays byte for byte, with nothing left beside it.
    void aFullDiskLeavesTheEarlierExport_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("file");
        QTest::newRow("CSV") << "BLimitsCsv"
                             << "limits.csv";
        QTest::newRow("workbook") << "BLimitsXlsx"
                                  << "limits.xlsx";
        QTest::newRow("PDF") << "BLimitsPdf"
                             << "limits.pdf";
    }
    void aFullDiskLeavesTheEarlierExport()
    {
        QFETCH(QString, button);
        QFETCH(QString, file);
        startIn(true);
        m_window = openFromMenu(QStringLiteral("BStandard12266"));
        choose(list(QStringLiteral("CBLeakClass")), QStringLiteral("D"));
        choose(list(QStringLiteral("CBTestMedium")), 0);
        openTable(QStringLiteral("Grenzwerttabelle"));
        QTemporaryDir out;
        const QString target = out.filePath(file);
        auto *window = m_program->limitsTableWindow();
        window->setSavePathAsker(
            [&](QWidget *, const QString &, const QString &, const QString &) { return target; });
        QString told;
        exportOntoAFullDisk(
            *m_dialogs, target, 800, [&] { click(findControl(window, button)); }, &told);
        // Which file, why, and that the earlier one is kept.
        QVERIFY2(told.contains(file + QStringLiteral("\" wurde nicht geschrieben (die Datei ist "
                                                     "größer als erlaubt)")) &&
                     told.contains(u"bleibt unverändert"),
                 qPrintable(told));
    }

    void aCaseWithoutASizeRangeIsSaid()
    {
        startIn(false);
        m_window = openFromMenu(QStringLiteral("BStandard60534_4"));
        choose(list(QStringLiteral("CBLeakClass")), 1);
        click(findControl(m_window, QStringLiteral("Limits Table")));
        QCOMPARE(m_dialogs->seen().size(), 1);
        QVERIFY(m_dialogs->seen().first().contains(QStringLiteral("V and VI")));
        QVERIFY(!m_program->limitsTableWindow()->isVisible());
        m_dialogs->clear();
    }
};

QTEST_MAIN(LimitsTest)
#include "test_limits.moc"
