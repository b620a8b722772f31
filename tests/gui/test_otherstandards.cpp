// The other standards' calculator as a user works it, by mouse and keys: the third button of
// the main menu, standard, rate or seat type, size and medium picked, Calculate, the limit as
// printed and in m³/h drawn whole, the verdict of a count, the working and the limits table, in
// English and German.
#include <QLabel>
#include <QTableWidget>
#include <QtTest>

#include "core/records/recordformat.h"
#include "data/recordstore.h"
#include "gui/widgets/listrow.h"
#include "gui/windows/limitstablewindow.h"
#include "guitest.h"

using namespace kalvor;
using namespace kalvortest;

class OtherStandardsTest : public QObject, public ProgramFixture
{
    Q_OBJECT

private:
    QWidget *m_window = nullptr;

    QComboBox *list(const QString &name) { return control<QComboBox>(m_window, name); }
    QLineEdit *field(const QString &name) { return control<QLineEdit>(m_window, name); }
    QString shown(const QString &name) { return field(name)->text(); }
    QString label(const QString &name) { return control<QLabel>(m_window, name)->text(); }
    void calculate() { click(findControl(m_window, QStringLiteral("BCalculate"))); }
    void pick(const QString &standard, const QString &choice, const QString &size,
              const QString &medium)
    {
        choose(list(QStringLiteral("CBStandard")), standard);
        choose(list(QStringLiteral("CBSizedChoice")), choice);
        choose(list(QStringLiteral("CBSize")), size);
        choose(list(QStringLiteral("CBTestMedium")), medium);
    }
    void measure(const QString &in, const QString &value)
    {
        choose(list(QStringLiteral("CBMeasuredIn")), in);
        typeInto(findControl(m_window, QStringLiteral("EMeasured")), value);
        press(Qt::Key_Tab);
    }
    // A result drawn whole, and what it says.
    QString result(const QString &name)
    {
        QLineEdit *shownField = field(name);
        if (!shownField->isVisible())
            return QStringLiteral("(hidden)");
        const QString problem = shownProblem(shownField);
        if (!problem.isEmpty())
            return name + QStringLiteral(": ") + problem;
        return shownField->text();
    }

private slots:
    void init()
    {
        begin();
        // German with a comma for its own test, which starts so itself.
        if (QByteArray(QTest::currentTestFunction()).startsWith("german"))
            startAsUser(QStringLiteral(","), QStringLiteral("Deutsch"));
        else
            startAsUser();
        m_window = openFromMenu(QStringLiteral("BOtherStandards"));
        QVERIFY(m_window);
    }
    void cleanup() { end(); }

    // The worked checks, picked by clicks: the limit as printed, in m³/h and converted, and
    // the verdicts of a measurement just within and just over it.
    void workedChecks_data()
    {
        QTest::addColumn<QStringList>("inputs"); // standard, choice, size, medium
        QTest::addColumn<QString>("volume");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("leak");
        QTest::addColumn<QStringList>("converted"); // unit, text
        QTest::addColumn<QStringList>("measured");  // in, within, over
        QTest::newRow("ISO 5208 CC gas DN 100")
            << QStringList{"ISO 5208", "Rate CC", "DN 100", "Air"} << "2230 mm³/s"
            << "34.07 bubbles/s"
            << "0.008028" << QStringList{"ml/min", "133.8"}
            << QStringList{"Bubbles counted", "2044", "2045"};
        QTest::newRow("API 598 metal gas NPS 4")
            << QStringList{"API 598", "Metal-seated", "NPS 4", "Air"} << "(hidden)"
            << "16 bubbles/min"
            << "0.000144" << QStringList{"Bubbles/min", "16"}
            << QStringList{"Bubbles counted", "15", "17"};
        QTest::newRow("API 598 check liquid NPS 6")
            << QStringList{"API 598", "Metal-seated check valve", "NPS 6", "Water"} << "18 cm³/min"
            << "(hidden)"
            << "0.00108" << QStringList{"ml/min", "18"} << QStringList{"ml/min", "18", "18.1"};
        QTest::newRow("API 6D metal liquid DN 100")
            << QStringList{"API 6D", "Metal-seated", "DN 100", "Water"} << "10 mm³/s"
            << "0.16 drops/s"
            << "0.000036" << QStringList{"ml/min", "0.6"}
            << QStringList{"Drops counted", "9", "10"};
        QTest::newRow("MSS SP-61 liquid NPS 2")
            << QStringList{"MSS SP-61", "All valves", "NPS 2", "Water"} << "20 ml/h"
            << "(hidden)"
            << "0.00002" << QStringList{"l/h", "0.02"} << QStringList{"ml/min", "0.33", "0.34"};
    }
    void workedChecks()
    {
        QFETCH(QStringList, inputs);
        QFETCH(QString, volume);
        QFETCH(QString, count);
        QFETCH(QString, leak);
        QFETCH(QStringList, converted);
        QFETCH(QStringList, measured);
        pick(inputs[0], inputs[1], inputs[2], inputs[3]);
        calculate();
        QCOMPARE(result(QStringLiteral("ELeak")), leak);
        QCOMPARE(result(QStringLiteral("EVolumeLimit")), volume);
        QCOMPARE(result(QStringLiteral("ECountLimit")), count);
        choose(list(QStringLiteral("CBConversionFactor")), converted[0]);
        QCOMPARE(result(QStringLiteral("EConvertedResult")), converted[1]);
        measure(measured[0], measured[1]);
        QVERIFY2(result(QStringLiteral("EVerdict")).startsWith(QStringLiteral("Pass")),
                 qPrintable(result(QStringLiteral("EVerdict"))));
        measure(measured[0], measured[2]);
        QVERIFY2(result(QStringLiteral("EVerdict")).startsWith(QStringLiteral("Fail")),
                 qPrintable(result(QStringLiteral("EVerdict"))));
    }

    // No visible leakage: the note under the 0, a counted 0 passes, one bubble fails.
    void noVisibleLeakage()
    {
        pick("API 598", "Metal-seated", "NPS 2", "Air");
        calculate();
        QCOMPARE(result(QStringLiteral("ELeak")), QStringLiteral("0"));
        QVERIFY(control<QLabel>(m_window, QStringLiteral("LNoVisibleLeakage"))->isVisible());
        QCOMPARE(result(QStringLiteral("ECountLimit")), QStringLiteral("(hidden)"));
        measure(QStringLiteral("Bubbles counted"), QStringLiteral("0"));
        QCOMPARE(result(QStringLiteral("EVerdict")), QStringLiteral("Pass · no leak"));
        measure(QStringLiteral("Bubbles counted"), QStringLiteral("1"));
        QCOMPARE(result(QStringLiteral("EVerdict")), QStringLiteral("Fail · leak seen"));
        // One size up the count applies.
        choose(list(QStringLiteral("CBSize")), QStringLiteral("NPS 2½"));
        calculate();
        QVERIFY(!control<QLabel>(m_window, QStringLiteral("LNoVisibleLeakage"))->isVisible());
        QCOMPARE(result(QStringLiteral("ECountLimit")), QStringLiteral("10 bubbles/min"));
    }

    // A count of what the standard gives as a volume is turned into one with the settings'
    // bubble, and the window says so under the verdict; the working names the edition.
    void assumedBubbleIsSaid()
    {
        pick("MSS SP-61", "All valves", "NPS 2", "Air");
        calculate();
        measure(QStringLiteral("Bubbles counted"), QStringLiteral("600"));
        auto *note = control<QLabel>(m_window, QStringLiteral("LVerdictNote"));
        QVERIFY(note->isVisible());
        QCOMPARE(note->text(), QStringLiteral("at 0.15 ml per bubble"));
        click(findControl(m_window, QStringLiteral("ListWorking")));
        QStringList notes;
        for (const QLabel *shown : m_window->findChildren<QLabel *>(QStringLiteral("LWorkingNote")))
            notes << shown->text();
        QCOMPARE(notes, QStringList{"MSS SP-61 (2019)"});
    }

    // In German, with the largest size picked by keys: every row's control is named by the
    // row's German text, the other size shows beside it, and the limits are drawn whole.
    void germanByKeysAtTheLargestSize()
    {
        choose(list(QStringLiteral("CBStandard")), QStringLiteral("ISO 5208"));
        choose(list(QStringLiteral("CBSizedChoice")), QStringLiteral("Leckrate G"));
        choose(list(QStringLiteral("CBTestMedium")), QStringLiteral("Luft"));
        QComboBox *size = list(QStringLiteral("CBSize"));
        size->setFocus(Qt::OtherFocusReason);
        press(Qt::Key_End);
        QCOMPARE(size->currentText(), QStringLiteral("DN 1200"));
        QCOMPARE(label(QStringLiteral("LOtherSize")), QStringLiteral("NPS 48"));
        calculate();
        QCOMPARE(result(QStringLiteral("ELeak")), QStringLiteral("25,92"));
        QCOMPARE(result(QStringLiteral("EVolumeLimit")), QStringLiteral("7200000 mm³/s"));
        QCOMPARE(result(QStringLiteral("ECountLimit")), QStringLiteral("110007,6 Blasen/s"));
        const QList<std::pair<QString, QString>> names = {
            {"CBStandard", "Norm"},         {"CBSizedChoice", "Leckrate"},
            {"CBSize", "Nennweite"},        {"CBTestMedium", "Prüfmedium"},
            {"ELeak", "Max. Leckage"},      {"EVolumeLimit", "Max. Volumen"},
            {"ECountLimit", "Max. Anzahl"}, {"CBConversionFactor", "Umrechnen in"},
            {"EVerdict", "Ergebnis"}};
        for (const auto &[name, accessible] : names)
            QCOMPARE(findControl(m_window, name)->accessibleName(), accessible);
        QCOMPARE(label(QStringLiteral("LEdition")),
                 QStringLiteral("ISO 5208:2015 (Werte wie 2008)"));
        choose(list(QStringLiteral("CBStandard")), QStringLiteral("API 598"));
        QCOMPARE(findControl(m_window, QStringLiteral("CBSizedChoice"))->accessibleName(),
                 QStringLiteral("Dichtung"));
        // The same valve in the standard's own series.
        QCOMPARE(size->currentText(), QStringLiteral("NPS 48"));
        QCOMPARE(label(QStringLiteral("LOtherSize")), QStringLiteral("DN 1200"));
    }

    // Save Record keeps the edition, both sizes, the count and the bubble the verdict rests on.
    void savedRecordCarriesTheEdition()
    {
        pick("API 598", "Metal-seated", "NPS 48", "Air");
        calculate();
        choose(list(QStringLiteral("CBConversionFactor")), QStringLiteral("ml/min"));
        measure(QStringLiteral("ml/min"), QStringLiteral("20"));
        click(findControl(m_window, QStringLiteral("ListSaveRecord")));
        typeInto(findControl(m_window, QStringLiteral("EValveTag")), QStringLiteral("BV-7"));
        click(findControl(m_window, QStringLiteral("BSaveRecord")));
        QTRY_VERIFY(control<QLabel>(m_window, QStringLiteral("LRecordSaved"))->isVisible());
        auto records = m_program->settingsStore()->records()->list();
        QVERIFY(records.ok());
        QCOMPARE(records.value().size(), size_t(1));
        const TestRecord &record = records.value().front();
        QCOMPARE(standardText(record.standard, Language::English),
                 std::string("API 598, 9th edition (2009) and later"));
        QCOMPARE(record.valveTag, std::string("BV-7"));
        // 192 bubbles/min of 0.15 ml: 28.8 ml/min, against which 20 ml/min passes.
        QCOMPARE(record.limit, std::string("28.8"));
        QCOMPARE(record.verdict, Judgement::Pass);
        QStringList lines;
        for (const auto *list : {&record.inputs, &record.settings})
            for (const RecordLine &line : *list)
                lines << QString::fromStdString(lineName(line.name, Language::English) + "=" +
                                                lineValue(line.value, Language::English, "."));
        for (const char *expected : {"DN=1200", "NPS=48", "Seat Type=Metal-seated",
                                     "Other: Bubble [ml]=0.15", "Counting=at 0.15 ml per bubble"})
            QVERIFY2(lines.contains(QLatin1String(expected)), qPrintable(lines.join(u' ')));
    }

    // The limits table over the standard's own series, the printed count in its column.
    void limitsTableOverTheSeries()
    {
        pick("API 598", "Metal-seated", "NPS 4", "Air");
        click(findControl(m_window, QStringLiteral("ListLimitsTable")));
        LimitsTableWindow *window = m_program->limitsTableWindow();
        QVERIFY(QTest::qWaitFor([window] { return window->isVisible(); }));
        auto *grid = control<QTableWidget>(window, QStringLiteral("LimitsGrid"));
        QStringList npsFour;
        QString last;
        for (int row = 0; row < grid->rowCount(); ++row) {
            last = grid->item(row, 0)->text();
            if (last == QLatin1String("NPS 4")) {
                for (int column = 0; column < grid->columnCount(); ++column)
                    npsFour << (grid->item(row, column) ? grid->item(row, column)->text() : "");
            }
        }
        QCOMPARE(last, QStringLiteral("NPS 48"));
        QVERIFY2(npsFour.contains(QStringLiteral("16")), qPrintable(npsFour.join(u'|')));
        QVERIFY(control<QLabel>(window, QStringLiteral("LLimitsChoice"))
                    ->text()
                    .contains(QStringLiteral("API 598, 9th edition (2009) and later")));
        // Its limits in m³/h rest on the settings' bubble, and the title says so.
        QVERIFY(control<QLabel>(window, QStringLiteral("LLimitsChoice"))
                    ->text()
                    .contains(QStringLiteral("at 0.15 ml per bubble")));
    }
};

QTEST_MAIN(OtherStandardsTest)
#include "test_otherstandards.moc"
