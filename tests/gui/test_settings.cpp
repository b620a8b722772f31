// The settings editor as a user works it: edits, Save and Cancel, the factory defaults, the
// seat page, the language box, and what lands in the settings file.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

#include "app/FMain.h"
#include "app/listrow.h"
#include "app/slidingpages.h"
#include "app/switch.h"
#include "data/FData.h"
#include "guitest.h"
#include "i18n/FSelectLanguage.h"
#include "iec60534/FStndard60534_4.h"
#include "settings/FSettings.h"

using namespace kalvor;
using namespace kalvortest;

class SettingsTest : public QObject, public ProgramFixture
{
    Q_OBJECT

private:
    TFormSettings *settings() const { return m_program->FormSettings(); }
    void openSettings() { m_program->FormMain()->BSettingsClick(); }
    void setSeatRows(int count)
    {
        fileExec(path(), QStringLiteral("DELETE FROM seat"));
        for (int i = 0; i < count; ++i)
            fileExec(path(), QStringLiteral("INSERT INTO seat (SeatDia, Factor) VALUES (%1, %2)")
                                 .arg(10 + i)
                                 .arg(i));
    }


private slots:
    void init()
    {
        begin();
        start();
    }
    void cleanup() { end(); }

    void cancelRestoresAndSaveWrites()
    {
        openSettings();
        QVERIFY(settings()->isVisible());
        QCOMPARE(m_program->DMData()->TableSettings()->state(), Table::State::Edit);
        type(settings()->ELiquidPc, QStringLiteral("300"));
        QTest::mouseClick(settings()->findChild<QPushButton *>(QStringLiteral("BCancel")),
                          Qt::LeftButton);
        QVERIFY(!settings()->isVisible());
        QCOMPARE(fileValue(path(), QStringLiteral("SELECT LiquidPc FROM Settings")).toDouble(), 221.0);
        openSettings();
        QCOMPARE(settings()->ELiquidPc->text(), QStringLiteral("221"));

        type(settings()->ELiquidPc, QStringLiteral("300,5"));   // not a number here: refused
        QCOMPARE(settings()->ELiquidPc->text(), QStringLiteral("300,5"));
        type(settings()->EGasName, QStringLiteral("Nitrogen"));
        type(settings()->EOtherPamb, QStringLiteral("1.2"));
        type(settings()->EOtherN9, QString());                   // emptied: stored as nothing
        QTest::mouseClick(settings()->findChild<QPushButton *>(QStringLiteral("BSave")),
                          Qt::LeftButton);
        QVERIFY(!settings()->isVisible());
        QCOMPARE(fileValue(path(), QStringLiteral("SELECT LiquidPc FROM Settings")).toDouble(), 221.0);
        QCOMPARE(fileValue(path(), QStringLiteral("SELECT GasName FROM Settings")).toString(),
                 QStringLiteral("Nitrogen"));
        QCOMPARE(fileValue(path(), QStringLiteral("SELECT OtherPamb FROM Settings")).toDouble(), 1.2);
        QVERIFY(fileValue(path(), QStringLiteral("SELECT OtherN9 FROM Settings")).isNull());
    }

    void switchesWriteAtOnceButOnlySaveStores()
    {
        openSettings();
        QTest::mouseClick(settings()->SwitchPSI, Qt::LeftButton);
        QVERIFY(settings()->SwitchPSI->isChecked());
        QVERIFY(m_program->DMData()->TableSettings()->asBoolean(QStringLiteral("USEPSI")));
        settings()->BCancelClick();
        QCOMPARE(fileValue(path(), QStringLiteral("SELECT USEPSI FROM Settings")).toInt(), 0);
        QVERIFY(!settings()->SwitchPSI->isChecked());

        openSettings();
        QTest::keyClick(settings()->SwitchCv, Qt::Key_Space);
        settings()->BSaveClick();
        QCOMPARE(fileValue(path(), QStringLiteral("SELECT USECV FROM Settings")).toInt(), 1);
        restart();
        QVERIFY(settings()->SwitchCv->isChecked());
    }

    void closingByTheFrameKeepsThePendingEdit()
    {
        openSettings();
        type(settings()->EGasT1, QStringLiteral("290"));
        settings()->close();
        QVERIFY(!settings()->isVisible());
        QCOMPARE(fileValue(path(), QStringLiteral("SELECT GasT1 FROM Settings")).toDouble(), 288.6);
        openSettings(); // the move to the first row stores the changed row
        QCOMPARE(fileValue(path(), QStringLiteral("SELECT GasT1 FROM Settings")).toDouble(), 290.0);
    }

    void defaultsAnsweredNoChangeNothing()
    {
        fileExec(path(), QStringLiteral("UPDATE Settings SET GasM = 4.0"));
        setSeatRows(3);
        restart();
        openSettings();
        m_dialogs->expect(QMessageBox::No);
        settings()->ListDefaultValuesClick();
        QCOMPARE(m_dialogs->seen(),
                 QStringList{QStringLiteral("Are you sure you want to load default settings values?")});
        QCOMPARE(settings()->EGasM->text(), QStringLiteral("4"));
        QCOMPARE(fileValue(path(), QStringLiteral("SELECT count(*) FROM seat")).toInt(), 3);
    }

    void defaultsThenCancelKeepTheRowButReplaceTheSeats_data()
    {
        QTest::addColumn<int>("rows");
        QTest::newRow("no seat rows") << 0;
        QTest::newRow("one seat row") << 1;
        QTest::newRow("thirty seat rows") << 30;
    }
    void defaultsThenCancelKeepTheRowButReplaceTheSeats()
    {
        QFETCH(int, rows);
        fileExec(path(), QStringLiteral("UPDATE Settings SET GasM = 4.0, FirstRun = 0"));
        setSeatRows(rows);
        restart();
        m_program->FormStandard60534_4()->CBClass1XT->setEditText(QStringLiteral("0.55"));
        openSettings();
        m_dialogs->expect(QMessageBox::Yes);
        settings()->ListDefaultValuesClick();
        QCOMPARE(settings()->EGasM->text(), QStringLiteral("28.97"));
        QCOMPARE(m_program->FormStandard60534_4()->CBClass1XT->currentText(), QStringLiteral("0.7"));
        QCOMPARE(m_program->FormStandard60534_4()->CBClass1FL->currentText(), QStringLiteral("0.9"));
        settings()->BCancelClick();

        QCOMPARE(fileValue(path(), QStringLiteral("SELECT GasM FROM Settings")).toDouble(), 4.0);
        QCOMPARE(fileValue(path(), QStringLiteral("SELECT FirstRun FROM Settings")).toInt(), 0);
        QCOMPARE(fileValue(path(), QStringLiteral("SELECT count(*) FROM seat")).toInt(), 12);
        QCOMPARE(fileValue(path(), QStringLiteral("SELECT group_concat(SeatDia || ':' || Factor, ' ') "
                                                  "FROM (SELECT * FROM seat ORDER BY SeatDia)"))
                     .toString(),
                 QStringLiteral("25.0:0.15 40.0:0.3 50.0:0.45 65.0:0.6 80.0:0.9 100.0:1.7 "
                                "150.0:4.0 200.0:6.75 250.0:11.1 300.0:16.0 350.0:21.6 400.0:28.4"));
        QCOMPARE(settings()->EGasM->text(), QStringLiteral("4"));
    }

    void defaultsThenSaveBringTheChooserBack()
    {
        fileExec(path(), QStringLiteral("UPDATE Settings SET GasM = 4.0, FirstRun = 0, "
                                        "LiquidName = 'Oil', USEPSI = 1"));
        restart();
        m_program->FormMain()->show();
        QVERIFY(!m_program->FormSelectLanguage()->isVisible());
        openSettings();
        m_dialogs->expect(QMessageBox::Yes);
        settings()->ListDefaultValuesClick();
        settings()->BSaveClick();
        QCOMPARE(fileValue(path(), QStringLiteral("SELECT GasM FROM Settings")).toDouble(), 28.97);
        QCOMPARE(fileValue(path(), QStringLiteral("SELECT LiquidName FROM Settings")).toString(),
                 QStringLiteral("Water"));
        QCOMPARE(fileValue(path(), QStringLiteral("SELECT FirstRun FROM Settings")).toInt(), 1);
        QCOMPARE(fileValue(path(), QStringLiteral("SELECT USEPSI FROM Settings")).toInt(), 1);
        m_program->FormMain()->FormActivate();
        QVERIFY(m_program->FormSelectLanguage()->isVisible());
    }

    void germanDefaultsAreStoredAsNumbers()
    {
        restart(QStringLiteral(","));
        openSettings();
        m_dialogs->expect(QMessageBox::Yes);
        settings()->ListDefaultValuesClick();
        QCOMPARE(settings()->ELiquidPv->text(), QStringLiteral("0,0234"));
        QCOMPARE(settings()->EGasT1->text(), QStringLiteral("288,6"));
        QCOMPARE(settings()->EGasM->text(), QStringLiteral("28,97"));
        QCOMPARE(settings()->EOtherPamb->text(), QStringLiteral("1,01325"));
        QCOMPARE(m_program->FormStandard60534_4()->CBClass1XT->currentText(), QStringLiteral("0,7"));
        settings()->BSaveClick();
        QCOMPARE(fileValue(path(), QStringLiteral("SELECT LiquidPv FROM Settings")).toDouble(), 0.0234);
        QCOMPARE(fileValue(path(), QStringLiteral("SELECT GasT1 FROM Settings")).toDouble(), 288.6);
        QCOMPARE(fileValue(path(), QStringLiteral("SELECT GasM FROM Settings")).toDouble(), 28.97);
        QCOMPARE(fileValue(path(), QStringLiteral("SELECT OtherPamb FROM Settings")).toDouble(), 1.01325);

        openSettings();
        type(settings()->EOtherPamb, QStringLiteral("1,5"));
        type(settings()->EGasM, QStringLiteral("1.000")); // no grouping: refused
        settings()->BSaveClick();
        QCOMPARE(fileValue(path(), QStringLiteral("SELECT OtherPamb FROM Settings")).toDouble(), 1.5);
        QCOMPARE(fileValue(path(), QStringLiteral("SELECT GasM FROM Settings")).toDouble(), 28.97);
    }

    void pagesSlideAndTheSeatPageAsksFirst()
    {
        openSettings();
        SlidingPages *pages = settings()->tabControl();
        settings()->findChild<ListRow *>(QStringLiteral("ListGas"))->clicked();
        QCOMPARE(pages->currentWidget()->objectName(), QStringLiteral("TabGas"));
        QTest::mouseClick(settings()->findChild<QPushButton *>(QStringLiteral("BBack2")),
                          Qt::LeftButton);
        QCOMPARE(pages->currentWidget()->objectName(), QStringLiteral("TabMain"));
        QVERIFY(!settings()->ListSeat->isVisible());

        m_dialogs->expect(QMessageBox::No);
        settings()->ListSeatClick();
        QCOMPARE(pages->currentWidget()->objectName(), QStringLiteral("TabMain"));
        m_dialogs->expect(QMessageBox::Yes);
        settings()->ListSeatClick();
        QCOMPARE(m_dialogs->seen().last(),
                 QStringLiteral("This is an expert setting, do you wish to continue?"));
        QCOMPARE(pages->currentWidget()->objectName(), QStringLiteral("TabSeat"));
        QVERIFY(settings()->SeatGrid->isColumnHidden(0));
        const int half = settings()->SeatGrid->width() / 2 - 10;
        QCOMPARE(settings()->SeatGrid->columnWidth(1), half);
        QCOMPARE(settings()->SeatGrid->columnWidth(2), half);
        QCOMPARE(settings()->SeatGrid->model()->rowCount(), 12);
        QCOMPARE(settings()->SeatGrid->model()->headerData(2, Qt::Horizontal).toString(),
                 QStringLiteral("Factorz"));

        // A seat row edited through its editors is stored when the cursor moves on.
        settings()->SeatGrid->selectRow(2);
        emit settings()->SeatGrid->clicked(settings()->SeatGrid->model()->index(2, 1));
        QCOMPARE(settings()->ESeatDia->text(), QStringLiteral("50"));
        QCOMPARE(settings()->ListID->text(), QStringLiteral("3"));
        type(settings()->ESeatFactor, QStringLiteral("0.5"));
        m_program->DMData()->TableSeat()->first();
        QCOMPARE(fileValue(path(), QStringLiteral("SELECT Factor FROM seat WHERE ID = 3")).toDouble(), 0.5);
    }

    void languageBoxTranslatesAtOnceAndCancelRestores()
    {
        openSettings();
        settings()->CBLanguage->setCurrentText(QStringLiteral("DE"));
        QCOMPARE(settings()->SwitchPSI->accessibleName(), QStringLiteral("PSI verwenden"));
        QCOMPARE(settings()->ELiquidPc->accessibleName(), QStringLiteral("Pc [bar]"));
        QCOMPARE(m_program->FormMain()->LName->text(), QStringLiteral("Leckage Rechner"));
        settings()->BCancelClick();
        QCOMPARE(fileValue(path(), QStringLiteral("SELECT LanguageID FROM Settings")).toString(),
                 QStringLiteral("EN"));
        QCOMPARE(settings()->CBLanguage->currentText(), QStringLiteral("EN"));
        QCOMPARE(settings()->SwitchPSI->accessibleName(), QStringLiteral("Use PSI"));

        openSettings();
        settings()->CBLanguage->setCurrentText(QStringLiteral("DE"));
        settings()->BSaveClick();
        QCOMPARE(fileValue(path(), QStringLiteral("SELECT LanguageID FROM Settings")).toString(),
                 QStringLiteral("DE"));
    }

    void everyControlIsNamedByItsRow()
    {
        struct Expected
        {
            QWidget *control;
            const char *name;
        };
        const Expected controls[] = {
            {settings()->SwitchPSI, "Use PSI"},     {settings()->SwitchInch, "Use INCH"},
            {settings()->SwitchCv, "Use Cv"},       {settings()->CBLanguage, "Language"},
            {settings()->ELiquidName, "Liquid Name"}, {settings()->ELiquidPc, "Pc [bar]"},
            {settings()->ELiquidPv, "Pv [bar]"},    {settings()->ELiquidP0, "p0"},
            {settings()->ELiquidP1, "p1"},          {settings()->EGasName, "Gas Name"},
            {settings()->EGasT1, "T1 [°K]"},        {settings()->EGasM, "M [kg/kmol]"},
            {settings()->EGasZ1, "Z1"},             {settings()->EOtherPamb, "Pamb."},
            {settings()->EOtherN1, "N1"},           {settings()->EOtherN9, "N9"},
            {settings()->EOtherFP, "FP"},           {settings()->ESeatDia, "Seat Dia"},
            {settings()->ESeatFactor, "Factor"},
        };
        for (const Expected &expected : controls)
            QCOMPARE(expected.control->accessibleName(), QString::fromUtf8(expected.name));
    }
};

QTEST_MAIN(SettingsTest)
#include "test_settings.moc"
