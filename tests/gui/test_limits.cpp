// The limits table as an operator pins it at the bench: opened from a calculator, one row per
// size with the limit in the chosen unit and in bubbles and drops, exported as CSV and PDF, in
// both languages.
#include <QFile>
#include <QLabel>
#include <QTableWidget>
#include <QtTest>

#include "app/listrow.h"
#include "guitest.h"
#include "limits/FLimitsTable.h"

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
        TFormLimitsTable *table = m_program->FormLimitsTable();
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
            control<QLabel>(m_program->FormLimitsTable(), QStringLiteral("LLimitsChoice"))->text();
        const QString volumes = (german ? QStringLiteral("1 Blase = %1 ml, 1 Tropfen = %2 ml")
                                        : QStringLiteral("1 bubble = %1 ml, 1 drop = %2 ml"))
                                    .arg(QStringLiteral("0") + separator + QStringLiteral("15"),
                                         QStringLiteral("0") + separator + QStringLiteral("0625"));
        QVERIFY2(title.endsWith(volumes), qPrintable(title));

        // Exported as the operator files it: CSV with points, and a PDF.
        QTemporaryDir out;
        auto *window = m_program->FormLimitsTable();
        window->setSavePathAsker([&](QWidget *, const QString &, const QString &suggested,
                                     const QString &) { return out.filePath(suggested); });
        click(findControl(window, QStringLiteral("BLimitsCsv")));
        QFile csv(out.filePath(QStringLiteral("limits.csv")));
        QVERIFY(csv.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = csv.readAll().split('\n');
        QCOMPARE(lines.value(0),
                 QByteArray("size,size_value,limit_ml/min,bubbles_per_min,drops_per_min,status\r"));
        QVERIFY(lines.contains("DN 100,100,0.6,4,9.6,ok\r"));
        click(findControl(window, QStringLiteral("BLimitsPdf")));
        QFile pdf(out.filePath(QStringLiteral("limits.pdf")));
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        QVERIFY(pdf.read(5) == "%PDF-");
    }

    void iec60534OverTheSeatTable()
    {
        startIn(false);
        m_window = openFromMenu(QStringLiteral("BStandard60534_4"));
        choose(list(QStringLiteral("CBLeakClass")), 6);
        enter(QStringLiteral("EClass1PIN"), QStringLiteral("3.5"));
        enter(QStringLiteral("EClass1POUT"), QStringLiteral("0"));
        choose(list(QStringLiteral("CBClass1ConversionFactor")), QStringLiteral("ml/min"));
        QTableWidget *grid = openTable(QStringLiteral("Limits Table"));
        QCOMPARE(grid->rowCount(), 12); // the factory seat table
        const QStringList seat50 = rowOf(grid, QStringLiteral("50 mm"));
        QCOMPARE(seat50.value(1), QStringLiteral("0.4725"));
        QCOMPARE(seat50.value(2), QStringLiteral("3.15"));
    }

    void aCaseWithoutASizeRangeIsSaid()
    {
        startIn(false);
        m_window = openFromMenu(QStringLiteral("BStandard60534_4"));
        choose(list(QStringLiteral("CBLeakClass")), 1);
        click(findControl(m_window, QStringLiteral("Limits Table")));
        QCOMPARE(m_dialogs->seen().size(), 1);
        QVERIFY(m_dialogs->seen().first().contains(QStringLiteral("V and VI")));
        QVERIFY(!m_program->FormLimitsTable()->isVisible());
        m_dialogs->clear();
    }
};

QTEST_MAIN(LimitsTest)
#include "test_limits.moc"
