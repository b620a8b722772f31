// Both calculator windows as a user works them: cases and their rows, typed inputs, Calculate,
// the converted limit, the messages, and the inputs kept across hiding and restarts.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "app/FMain.h"
#include "app/listrow.h"
#include "app/slidingpages.h"
#include "app/switch.h"
#include "data/FData.h"
#include "en12266/FStndard12266.h"
#include "guitest.h"
#include "i18n/FKalvorTranslator.h"
#include "iec60534/FStndard60534_4.h"
#include "settings/FSettings.h"

using namespace kalvor;
using namespace kalvortest;

class CalculatorsTest : public QObject, public ProgramFixture
{
    Q_OBJECT

private:
    TFormStandard60534_4 *iec() const { return m_program->FormStandard60534_4(); }
    TFormStandard12266 *en() const { return m_program->FormStandard12266(); }
    void openCase(int index)
    {
        m_program->FormMain()->BStandard60534_4Click();
        iec()->CBLeakClass->setCurrentIndex(index);
        emit iec()->CBLeakClass->activated(index);
    }
    void typeIec(const QString &pin, const QString &pout, const QString &kvs, const QString &seat)
    {
        type(iec()->EClass1PIN->lineEdit(), pin);
        type(iec()->EClass1POUT, pout);
        type(iec()->EClass1KVS->lineEdit(), kvs);
        type(iec()->EClass1Seat, seat);
    }
    bool rowShown(const char *row) const
    {
        return iec()->findChild<ListRow *>(QString::fromLatin1(row))->isVisibleTo(iec());
    }
    bool rowEnabled(const char *row) const
    {
        return iec()->findChild<ListRow *>(QString::fromLatin1(row))->isEnabled();
    }


private slots:
    void init()
    {
        begin();
        start();
    }
    void cleanup() { end(); }

    void eachCaseShowsExactlyItsRows_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("rows"); // F: FL, S: seat, X: xT, K: Kv; p: pressures disabled
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("medium");
        const char *titles[] = {"Gas - Flow Q - Gas",  "Gas - Leak Class II",   "Gas - Leak Class III",
                                "Gas - Leak Class IV", "Gas - Leak Class IV S1", "Gas - Leak Class V",
                                "Gas - Leak Class VI", "Liquid - Flow Q",       "Liquid - Leak Class II",
                                "Liquid - Leak Class III", "Liquid - Leak Class IV",
                                "Liquid - Leak Class IV-S1", "Liquid - Leak Class V"};
        const char *rows[] = {"XK", "XK", "XK", "XK", "XK", "Sp", "S",
                              "FK", "FK", "FK", "FK", "FK", "S"};
        for (int i = 0; i < 13; ++i)
            QTest::newRow(titles[i]) << i << QString::fromLatin1(rows[i])
                                     << QString::fromLatin1(titles[i])
                                     << (i <= 6 ? QStringLiteral("Air") : QStringLiteral("Water"));
    }
    void eachCaseShowsExactlyItsRows()
    {
        QFETCH(int, index);
        QFETCH(QString, rows);
        QFETCH(QString, title);
        QFETCH(QString, medium);
        openCase(index);
        QCOMPARE(iec()->tabControl()->currentWidget()->objectName(), QStringLiteral("TabLeakClass1_4"));
        QCOMPARE(rowShown("ListClass1FL"), rows.contains(u'F'));
        QCOMPARE(rowShown("ListClass1Seat"), rows.contains(u'S'));
        QCOMPARE(rowShown("ListClass1XT"), rows.contains(u'X'));
        QCOMPARE(rowShown("ListClass1KVS"), rows.contains(u'K'));
        QCOMPARE(rowEnabled("ListClass1PIN"), !rows.contains(u'p'));
        QCOMPARE(rowEnabled("ListClass1POUT"), !rows.contains(u'p'));
        for (const char *always : {"LClass1Title", "ListClass1PIN", "ListClass1POUT",
                                   "ListClass1TestMediumTitle", "ListClass1Calculate",
                                   "ListClass1Leak", "ListClass1ConvertTo", "ListClass1ConvertedResult"})
            QVERIFY2(rowShown(always), always);
        QCOMPARE(iec()->findChild<ListRow *>(QStringLiteral("LClass1Title"))->text(), title);
        QCOMPARE(iec()->LClass1TestMedium->text(), medium);

        QTest::mouseClick(iec()->findChild<QPushButton *>(QStringLiteral("BBack1")), Qt::LeftButton);
        QCOMPARE(iec()->tabControl()->currentIndex(), 0);
        QCOMPARE(iec()->CBLeakClass->currentIndex(), index);
    }

    void workedExamplesThroughTheWindow_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QStringList>("inputs"); // P in, P out, Kv, seat
        QTest::addColumn<int>("unit");
        QTest::addColumn<QString>("leak");
        QTest::addColumn<QString>("converted");
        QTest::newRow("gas flow Q") << 0 << QStringList{"3.5", "0", "10", ""} << 0
                                    << "715.8105398" << "715.8105398";
        QTest::newRow("gas class II in l/h") << 1 << QStringList{"3.5", "0", "10", ""} << 1
                                             << "3.5790527" << "3579.0526989";
        QTest::newRow("gas class IV-S1") << 4 << QStringList{"3.5", "0", "10", ""} << 0
                                         << "0.0035791" << "0.0035791";
        QTest::newRow("gas class V without pressures") << 5 << QStringList{"", "", "", "100"} << 7
                                                       << "0.00108" << "300";
        QTest::newRow("gas class VI") << 6 << QStringList{"4", "0", "", "50"} << 4
                                      << "0.0000324" << "0.54";
        QTest::newRow("liquid flow Q") << 7 << QStringList{"3.5", "0", "10", ""} << 0
                                       << "18.7082869" << "18.7082869";
        QTest::newRow("liquid flow Q choked") << 7 << QStringList{"6", "0", "10", ""} << 9
                                              << "23.7961998" << "6286.289705";
        QTest::newRow("liquid class V") << 12 << QStringList{"4", "0", "", "50"} << 0
                                        << "0.0000036" << "0.0000036";
        // Leaving an editor keeps digits and one separator: "-3.5 bar" is 3.5, "1e1" is 11.
        QTest::newRow("typed with a sign and a unit") << 1 << QStringList{"-3.5 bar", "0", "1e1", ""}
                                                      << 0 << "3.936958" << "3.936958";
    }
    void workedExamplesThroughTheWindow()
    {
        QFETCH(int, index);
        QFETCH(QStringList, inputs);
        QFETCH(int, unit);
        QFETCH(QString, leak);
        QFETCH(QString, converted);
        openCase(index);
        typeIec(inputs[0], inputs[1], inputs[2], inputs[3]);
        iec()->CBClass1XT->setEditText(QString());
        iec()->CBClass1ConversionFactor->setCurrentIndex(unit);
        QTest::mouseClick(iec()->BClass1Calculate, Qt::LeftButton);
        QCOMPARE(m_dialogs->seen(), QStringList());
        QCOMPARE(iec()->EClass1Leak->text(), leak);
        QCOMPARE(iec()->EClass1ConvertedResult->text(), converted);
        if (index < 5)
            QCOMPARE(iec()->CBClass1XT->currentText(), QStringLiteral("0.7"));
    }

    void onlyTheFirstFailingCheckIsShownAndTheResultStays()
    {
        openCase(1);
        typeIec(QStringLiteral("3.5"), QStringLiteral("0"), QStringLiteral("10"), QString());
        iec()->BClass1CalculateClick();
        QCOMPARE(iec()->EClass1Leak->text(), QStringLiteral("3.5790527"));

        m_program->FormSettings()->EOtherN9->clear();
        type(iec()->EClass1PIN->lineEdit(), QString());
        m_dialogs->expect(QMessageBox::Ok);
        iec()->CBClass1ConversionFactor->setCurrentIndex(1);
        iec()->BClass1CalculateClick();
        QCOMPARE(m_dialogs->seen(), QStringList{QStringLiteral("P in is empty")});
        QCOMPARE(iec()->EClass1Leak->text(), QStringLiteral("3.5790527"));
        QCOMPARE(iec()->EClass1ConvertedResult->text(), QStringLiteral("3579.0526989"));

        type(iec()->EClass1PIN->lineEdit(), QStringLiteral("2"));
        type(iec()->EClass1POUT, QStringLiteral("3"));
        m_dialogs->expect(QMessageBox::Ok);
        iec()->BClass1CalculateClick();
        QCOMPARE(m_dialogs->seen().last(), QStringLiteral("P in < P out."));

        // German texts once the language is German; a settings text that is no number.
        m_program->translator()->SetLanguage(QStringLiteral("DE"));
        type(iec()->EClass1POUT, QStringLiteral("0"));
        m_dialogs->expect(QMessageBox::Ok);
        iec()->BClass1CalculateClick();
        QCOMPARE(m_dialogs->seen().last(), QStringLiteral("N9 in Einstellung\\Andere ist leer"));
        m_program->FormSettings()->EOtherN9->setText(QStringLiteral("viel"));
        m_dialogs->expect(QMessageBox::Ok);
        iec()->BClass1CalculateClick();
        QCOMPARE(m_dialogs->seen().last(), QStringLiteral("'viel' ist kein gültiger Gleitkommawert"));
        QCOMPARE(m_dialogs->seen().size(), 4);
        QCOMPARE(iec()->EClass1Leak->text(), QStringLiteral("3.5790527"));
    }

    void unitSwitchesChangeLabelsOnActivationAndFactorsOnCalculation()
    {
        openCase(1);
        typeIec(QStringLiteral("3.5"), QStringLiteral("0"), QStringLiteral("10"), QString());
        QCOMPARE(iec()->EClass1KVS->accessibleName(), QStringLiteral("KVS"));
        m_program->FormSettings()->SwitchCv->click();
        m_program->FormSettings()->SwitchPSI->click();
        QCOMPARE(iec()->LClass1KVSUnit->text(), QStringLiteral("m³/h")); // not before activation
        iec()->BClass1CalculateClick();
        QCOMPARE(iec()->fields[iec60534::Field::KVSValue], 8.646);
        QCOMPARE(iec()->fields[iec60534::Field::PConvert], 0.069);

        openCase(1);
        QCOMPARE(iec()->LClass1KVSUnit->text(), QStringLiteral("gal/min"));
        QCOMPARE(iec()->LClass1GasPINUnit->text(), QStringLiteral("PSI"));
        QCOMPARE(iec()->findChild<ListRow *>(QStringLiteral("ListClass1KVS"))->text(), QStringLiteral("CV"));
        QCOMPARE(iec()->EClass1KVS->accessibleName(), QStringLiteral("CV"));
        QCOMPARE(iec()->EClass1KVS->lineEdit()->accessibleName(), QStringLiteral("CV"));
    }

    void inputsSurviveHidingAndRestarts_data()
    {
        QTest::addColumn<QString>("separator");
        QTest::newRow("English locale") << QStringLiteral(".");
        QTest::newRow("German locale") << QStringLiteral(",");
    }
    void inputsSurviveHidingAndRestarts()
    {
        QFETCH(QString, separator);
        restart(separator);
        QCOMPARE(iec()->EClass1PIN->itemText(0), QStringLiteral("3") + separator + QStringLiteral("50"));
        QCOMPARE(iec()->CBClass1XT->itemText(0), QStringLiteral("0") + separator + QStringLiteral("70"));
        openCase(12);
        typeIec(QStringLiteral("4") + separator + QStringLiteral("25"), QStringLiteral("1"),
                QStringLiteral("16"), QStringLiteral("0") + separator + QStringLiteral("00005"));
        iec()->BCancelClick();
        QVERIFY(!iec()->isVisible());
        QCOMPARE(fileValue(path(), QStringLiteral("SELECT PIN FROM uservalues")).toDouble(), 4.25);
        openCase(12);
        QCOMPARE(iec()->EClass1PIN->currentText(), QStringLiteral("4") + separator + QStringLiteral("25"));

        restart(separator);
        QCOMPARE(iec()->EClass1PIN->currentText(), QStringLiteral("4") + separator + QStringLiteral("25"));
        QCOMPARE(iec()->EClass1POUT->text(), QStringLiteral("1"));
        QCOMPARE(iec()->EClass1Seat->text(), QStringLiteral("0") + separator + QStringLiteral("00005"));

        // An emptied seat keeps the stored one, and the row is not left in edit mode.
        openCase(12);
        type(iec()->EClass1Seat, QString());
        type(iec()->EClass1POUT, QStringLiteral("2"));
        iec()->BCancelClick();
        QCOMPARE(m_program->DMData()->TableUserValues()->state(), Table::State::Browse);
        QCOMPARE(fileValue(path(), QStringLiteral("SELECT SEAT FROM uservalues")).toDouble(), 0.00005);
        QCOMPARE(fileValue(path(), QStringLiteral("SELECT POUT FROM uservalues")).toDouble(), 2.0);
    }

    void closingTheProgramStoresAnOpenCalculator()
    {
        openCase(0);
        type(iec()->EClass1KVS->lineEdit(), QStringLiteral("63"));
        m_program->FormMain()->BStandard12266Click();
        type(en()->EDN->lineEdit(), QStringLiteral("80"));
        en()->CBLeakClass->setCurrentIndex(4);
        m_program.reset(); // the main window closes while both calculators are open
        QCOMPARE(fileValue(path(), QStringLiteral("SELECT KVS FROM uservalues")).toDouble(), 63.0);
        QCOMPARE(fileValue(path(), QStringLiteral("SELECT \"2-DN\" FROM uservalues")).toDouble(), 80.0);
        QCOMPARE(fileValue(path(), QStringLiteral("SELECT \"2-LeakClassIndex\" FROM uservalues")).toInt(), 4);
    }

    void closingWhileTypingStoresTheCleanedText()
    {
        openCase(7);
        QApplication::setActiveWindow(iec());
        iec()->EClass1POUT->setFocus();
        iec()->EClass1POUT->setText(QString());
        QTest::keyClicks(iec()->EClass1POUT, QStringLiteral("-2.5 bar"));
        m_program.reset(); // the program ends with the editor still being typed into
        QCOMPARE(fileValue(path(), QStringLiteral("SELECT POUT FROM uservalues")).toDouble(), 2.5);
    }

    void en12266WorkedExamples_data()
    {
        QTest::addColumn<int>("rate");
        QTest::addColumn<QString>("dn");
        QTest::addColumn<int>("medium");
        QTest::addColumn<bool>("inch");
        QTest::addColumn<int>("unit");
        QTest::addColumn<QString>("leak");
        QTest::addColumn<QString>("converted");
        QTest::newRow("D, DN 50, gas") << 3 << "50" << 1 << false << 2 << "0.0054" << "0.09";
        QTest::newRow("F, DN 100, liquid") << 5 << "100" << 0 << false << 8 << "0.00036" << "40";
        QTest::newRow("G, DN 2 inch, gas") << 6 << "2" << 1 << true << 10 << "1.09728" << "4.8311775";
        QTest::newRow("B, DN 10, liquid") << 1 << "10" << 0 << false << 7 << "0.0000004" << "0.1";
        QTest::newRow("A") << 0 << "300" << 1 << false << 1 << "0" << "0";
    }
    void en12266WorkedExamples()
    {
        QFETCH(int, rate);
        QFETCH(QString, dn);
        QFETCH(int, medium);
        QFETCH(bool, inch);
        QFETCH(int, unit);
        QFETCH(QString, leak);
        QFETCH(QString, converted);
        if (inch)
            m_program->FormSettings()->SwitchInch->click();
        m_program->FormMain()->BStandard12266Click();
        QCOMPARE(en()->findChild<QLabel *>(QStringLiteral("LDNUnit"))->text(),
                 inch ? QStringLiteral("inch") : QStringLiteral("mm"));
        en()->CBLeakClass->setCurrentIndex(rate);
        type(en()->EDN->lineEdit(), dn);
        en()->CBTestMedium->setCurrentIndex(medium);
        en()->CBConversionFactor->setCurrentIndex(unit);
        QTest::mouseClick(en()->BCalculate, Qt::LeftButton);
        QCOMPARE(en()->ELeak->text(), leak);
        QCOMPARE(en()->EConvertedResult->text(), converted);
    }

    void en12266MessagesAndTheStoredMedium()
    {
        m_program->FormMain()->BStandard12266Click();
        QCOMPARE(en()->CBTestMedium->currentIndex(), 0); // the delivered row holds the liquid
        en()->CBTestMedium->setCurrentIndex(-1);
        en()->EDN->setEditText(QString());
        m_dialogs->expect(QMessageBox::Ok);
        en()->BCalculateClick();
        QCOMPARE(m_dialogs->seen(), QStringList{QStringLiteral("Please select Test Medium")});
        en()->CBTestMedium->setCurrentIndex(1);
        m_dialogs->expect(QMessageBox::Ok);
        en()->BCalculateClick();
        QCOMPARE(m_dialogs->seen().last(), QStringLiteral("'' is not a valid floating point value"));
        type(en()->EDN->lineEdit(), QStringLiteral("50"));
        en()->BCalculateClick();
        QCOMPARE(en()->ELeak->text(), QStringLiteral("0"));
        en()->BBackClick();

        // Renamed gas, restart: the stored medium is selected once the list is filled.
        m_program->FormSettings()->EGasName->setText(QStringLiteral("Helium"));
        m_program->FormMain()->BStandard12266Click();
        QCOMPARE(en()->CBTestMedium->currentText(), QStringLiteral("Helium"));
        en()->BBackClick();
        restart();
        m_program->FormMain()->BStandard12266Click();
        QCOMPARE(en()->CBTestMedium->currentIndex(), 1);
        QCOMPARE(en()->EDN->currentText(), QStringLiteral("50"));
        QCOMPARE(en()->EDN->accessibleName(), QStringLiteral("DN"));
        QCOMPARE(en()->EDN->lineEdit()->accessibleName(), QStringLiteral("DN"));
        QCOMPARE(en()->ELeak->accessibleName(), QStringLiteral("Leak Limit"));
        QCOMPARE(en()->EConvertedResult->accessibleName(), QStringLiteral("Converted Leak"));
        QCOMPARE(en()->CBConversionFactor->accessibleName(), QStringLiteral("Convert to"));
    }

    void storedValuesLoadInPlainNotation()
    {
        fileExec(path(), QStringLiteral("UPDATE uservalues SET PIN = 0.00005, KVS = 1e20, \"2-DN\" = 0.0000125"));
        restart(QStringLiteral(","));
        QCOMPARE(iec()->EClass1PIN->currentText(), QStringLiteral("0,00005"));
        QCOMPARE(iec()->EClass1KVS->currentText(), QStringLiteral("100000000000000000000"));
        QCOMPARE(en()->EDN->currentText(), QStringLiteral("0,0000125"));
        emit iec()->EClass1PIN->lineEdit()->editingFinished();
        QCOMPARE(iec()->EClass1PIN->currentText(), QStringLiteral("0,00005"));
    }
};

QTEST_MAIN(CalculatorsTest)
#include "test_calculators.moc"
