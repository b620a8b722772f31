// The settings model without any window: texts taken, refused and emptied, what the calculators
// read before a save, Save and Cancel, the factory defaults, the seat table, and what another
// copy of the program saved meanwhile.
#include <QSignalSpy>
#include <QtTest>

#include "data/settingsstore.h"
#include "gui/models/settingsmodel.h"
#include "guitest.h"

using namespace kalvor;
using namespace kalvortest;

Q_DECLARE_METATYPE(SettingsModel::Edit)

namespace {

// A column of the settings row or the count volumes by its name in the file.
SettingsField fieldNamed(const QString &name)
{
    if (name == QLatin1String("BubbleMl"))
        return CountVolumeColumn::BubbleMl;
    if (name == QLatin1String("DropMl"))
        return CountVolumeColumn::DropMl;
    const int column = findSettingsColumn(name.toStdString());
    if (column < 0)
        qFatal("no settings column %s", qPrintable(name));
    return static_cast<SettingsColumn>(column);
}

QString tableOf(const QString &column)
{
    return column.endsWith(QLatin1String("Ml")) ? QStringLiteral("countvolumes")
                                                : QStringLiteral("Settings");
}

} // namespace

class SettingsModelTest : public QObject, public StoreFixture
{
    Q_OBJECT

private:
    std::unique_ptr<SettingsModel> m_model;

    QString path() const { return storePath(); }
    void open(const QString &separator = QStringLiteral("."))
    {
        m_model.reset();
        openStore(separator);
        m_model = std::make_unique<SettingsModel>(m_store.get());
    }
    QVariant stored(const QString &column)
    {
        return fileValue(path(), QStringLiteral("SELECT %1 FROM %2").arg(column, tableOf(column)));
    }
    int seatRows()
    {
        return fileValue(path(), QStringLiteral("SELECT count(*) FROM seat")).toInt();
    }

private slots:
    void init()
    {
        beginStore();
        m_model = std::make_unique<SettingsModel>(m_store.get());
    }
    void cleanup()
    {
        m_model.reset();
        endStore();
    }

    // What a text handed in does: taken (and then stored by Save), left as it was, or refused
    // (kept as the field's text, told once, and Save stores nothing until it is corrected).
    void aTextIsTakenOrRefused_data()
    {
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<SettingsModel::Edit>("edit");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QVariant>("saved");
        using E = SettingsModel::Edit;
        const QVariant none;
        QTest::newRow("a number") << "."
                                  << "LiquidPc"
                                  << "300" << E::Taken << "300" << QVariant(300.0);
        QTest::newRow("a decimal comma") << ","
                                         << "OtherPamb"
                                         << "1,5" << E::Taken << "1,5" << QVariant(1.5);
        QTest::newRow("shown as stored") << "."
                                         << "GasM"
                                         << "28.970" << E::Taken << "28.97" << QVariant(28.97);
        QTest::newRow("the same again") << "."
                                        << "LiquidPc"
                                        << "221" << E::Unchanged << "221" << QVariant(221.0);
        QTest::newRow("emptied") << "."
                                 << "OtherN9"
                                 << "" << E::Taken << "" << none;
        QTest::newRow("a name") << "."
                                << "GasName"
                                << "Nitrogen" << E::Taken << "Nitrogen" << QVariant("Nitrogen");
        QTest::newRow("a bubble") << ","
                                  << "BubbleMl"
                                  << "0,2" << E::Taken << "0,2" << QVariant(0.2);
        QTest::newRow("a point in German") << ","
                                           << "LiquidPv"
                                           << "0.05" << E::Refused << "0.05" << QVariant(0.0234);
        QTest::newRow("a comma in English") << "."
                                            << "LiquidPv"
                                            << "0,05" << E::Refused << "0,05" << QVariant(0.0234);
        QTest::newRow("grouped") << "."
                                 << "LiquidPv"
                                 << "1,000.5" << E::Refused << "1,000.5" << QVariant(0.0234);
        QTest::newRow("a refused drop") << "."
                                        << "DropMl"
                                        << "1/16" << E::Refused << "1/16" << QVariant(0.0625);
    }
    void aTextIsTakenOrRefused()
    {
        QFETCH(QString, separator);
        QFETCH(QString, column);
        QFETCH(QString, typed);
        QFETCH(SettingsModel::Edit, edit);
        QFETCH(QString, shown);
        QFETCH(QVariant, saved);
        open(separator);
        const SettingsField field = fieldNamed(column);
        QSignalSpy told(m_model.get(), &SettingsModel::refused);
        QSignalSpy changed(m_model.get(), &SettingsModel::changed);
        const QVariant before = stored(column);
        QCOMPARE(m_model->setText(field, typed), edit);
        QCOMPARE(m_model->text(field), shown);
        QCOMPARE(stored(column), before); // nothing reaches the file before Save
        QCOMPARE(changed.isEmpty(), edit == SettingsModel::Edit::Unchanged);
        const bool refused = edit == SettingsModel::Edit::Refused;
        QCOMPARE(told.size(), refused ? 1 : 0);
        QCOMPARE(m_model->refusedFields().contains(field), refused);

        // Handed in again (the user leaves the editor once more): told only once.
        QCOMPARE(m_model->setText(field, shown),
                 refused ? SettingsModel::Edit::Refused : SettingsModel::Edit::Unchanged);
        QCOMPARE(told.size(), refused ? 1 : 0);

        QCOMPARE(m_model->save(), !refused);
        QCOMPARE(stored(column), saved);
        if (refused) {
            // Another wrong text is told again; the corrected one is taken and stored.
            QCOMPARE(m_model->setText(field, typed + QStringLiteral("x")), edit);
            QCOMPARE(told.size(), 2);
            const QString corrected = m_model->decimalSeparator() + QStringLiteral("5");
            QCOMPARE(m_model->setText(field, corrected), SettingsModel::Edit::Taken);
            QVERIFY(m_model->refusedFields().isEmpty());
            QVERIFY(m_model->save());
            QCOMPARE(stored(column).toDouble(), 0.5);
        }
    }

    // The calculators read the edits as they stand, refused texts included, before any Save;
    // Cancel takes them back.
    void theCalculatorsReadTheEditsBeforeSave()
    {
        open(QStringLiteral(","));
        m_model->beginEdit();
        m_model->setOn(SettingsColumn::USEPSI, true);
        QCOMPARE(m_model->setText(SettingsColumn::GasT1, QStringLiteral("300,5")),
                 SettingsModel::Edit::Taken);
        QCOMPARE(m_model->setText(SettingsColumn::OtherN9, QStringLiteral("26.00")),
                 SettingsModel::Edit::Refused);
        QCOMPARE(m_model->setText(CountVolumeColumn::BubbleMl, QStringLiteral("0,2")),
                 SettingsModel::Edit::Taken);
        QCOMPARE(m_model->setText(CountVolumeColumn::DropMl, QStringLiteral("x")),
                 SettingsModel::Edit::Refused);
        LiveSettings live = m_model->live();
        QVERIFY(live.usePsi);
        QVERIFY(!live.useInch);
        QCOMPARE(live.editors[SettingsColumn::GasT1], std::string("300,5"));
        QCOMPARE(live.editors[SettingsColumn::OtherN9], std::string("26.00"));
        QCOMPARE(live.editors[SettingsColumn::LiquidPv], std::string("0,0234"));
        QCOMPARE(live.editors[SettingsColumn::LiquidName], std::string("Water"));
        QCOMPARE(live.volumes.bubbleMl, 0.2);
        QCOMPARE(live.volumes.dropMl, 0.0625); // no number: the volume it replaced
        QCOMPARE(stored(QStringLiteral("USEPSI")).toInt(), 0);

        QSignalSpy changed(m_model.get(), &SettingsModel::changed);
        m_model->cancel();
        QVERIFY(!changed.isEmpty());
        live = m_model->live();
        QVERIFY(!live.usePsi);
        QCOMPARE(live.editors[SettingsColumn::GasT1], std::string("288,6"));
        QCOMPARE(live.editors[SettingsColumn::OtherN9], std::string("2600"));
        QCOMPARE(live.volumes.bubbleMl, 0.15);
        QVERIFY(m_model->refusedFields().isEmpty());
        QVERIFY(m_model->save()); // nothing edited: nothing to refuse
        QCOMPARE(stored(QStringLiteral("GasT1")).toDouble(), 288.6);
    }

    // The factory values go into the edit, the language and the seat rows excepted: the seat
    // table is replaced in the file at once, whatever Save or Cancel does next.
    void defaultsAreAnEditButTheSeatsAreReplacedAtOnce_data()
    {
        QTest::addColumn<bool>("save");
        QTest::newRow("then Save") << true;
        QTest::newRow("then Cancel") << false;
    }
    void defaultsAreAnEditButTheSeatsAreReplacedAtOnce()
    {
        QFETCH(bool, save);
        fileExec(path(), QStringLiteral("UPDATE Settings SET GasM = 4.0, LiquidName = 'Oil', "
                                        "USEPSI = 1, LanguageID = 'DE', FirstRun = 0; "
                                        "UPDATE countvolumes SET DropMl = 0.05; DELETE FROM seat; "
                                        "INSERT INTO seat (SeatDia, Factor) VALUES (10, 1)"));
        open(QStringLiteral(","));
        m_model->beginEdit();
        QCOMPARE(m_model->setText(SettingsColumn::GasT1, QStringLiteral("x")),
                 SettingsModel::Edit::Refused);
        QSignalSpy loaded(m_model.get(), &SettingsModel::defaultsLoaded);
        m_model->loadDefaults();
        QCOMPARE(loaded.size(), 1);
        QCOMPARE(m_model->text(SettingsColumn::GasM), QStringLiteral("28,97"));
        QCOMPARE(m_model->text(SettingsColumn::GasT1), QStringLiteral("288,6"));
        QCOMPARE(m_model->text(SettingsColumn::LiquidName), QStringLiteral("Water"));
        QVERIFY(m_model->usePsi()); // the unit switches are no factory values to reset
        QVERIFY(m_model->isFirstRun());
        QCOMPARE(m_model->language(), QStringLiteral("DE"));
        QCOMPARE(m_model->volumes().dropMl, 0.0625);
        QCOMPARE(seatRows(), 12);
        QCOMPARE(m_model->seatCount(), 12);
        QCOMPARE(m_model->seatText(11, int(SeatColumn::Factor)), QStringLiteral("28,4"));

        if (save) {
            QVERIFY(m_model->save());
            QCOMPARE(stored(QStringLiteral("GasM")).toDouble(), 28.97);
            QCOMPARE(stored(QStringLiteral("FirstRun")).toInt(), 1);
            QCOMPARE(stored(QStringLiteral("DropMl")).toDouble(), 0.0625);
        } else {
            m_model->cancel();
            QCOMPARE(m_model->text(SettingsColumn::GasM), QStringLiteral("4"));
            QCOMPARE(stored(QStringLiteral("GasM")).toDouble(), 4.0);
            QCOMPARE(stored(QStringLiteral("DropMl")).toDouble(), 0.05);
        }
        QCOMPARE(stored(QStringLiteral("LanguageID")).toString(), QStringLiteral("DE"));
        QCOMPARE(stored(QStringLiteral("USEPSI")).toInt(), 1);
        QCOMPARE(seatRows(), 12);
    }

    // A seat row edited in its fields is stored when the cursor moves on; Next stays on the
    // last row; a deleted row leaves the file at once.
    void theSeatTableIsEditedRowByRow()
    {
        QSignalSpy moved(m_model.get(), &SettingsModel::seatChanged);
        m_model->moveToSeat(2);
        QCOMPARE(m_model->seatIndex(), 2);
        QVERIFY(!moved.isEmpty());
        QCOMPARE(m_model->text(SeatColumn::SeatDia), QStringLiteral("50"));
        QCOMPARE(m_model->text(SeatColumn::ID), QStringLiteral("3"));
        QCOMPARE(m_model->setText(SeatColumn::Factor, QStringLiteral("0.5")),
                 SettingsModel::Edit::Taken);
        QCOMPARE(m_model->seatText(2, int(SeatColumn::Factor)), QStringLiteral("0.45"));
        m_model->stepSeat(SettingsModel::SeatStep::First);
        QCOMPARE(
            fileValue(path(), QStringLiteral("SELECT Factor FROM seat WHERE ID = 3")).toDouble(),
            0.5);
        QCOMPARE(m_model->seatText(2, int(SeatColumn::Factor)), QStringLiteral("0.5"));

        m_model->stepSeat(SettingsModel::SeatStep::Last);
        m_model->stepSeat(SettingsModel::SeatStep::Next);
        QCOMPARE(m_model->seatIndex(), 11);
        m_model->removeSeat();
        QCOMPARE(seatRows(), 11);
        QCOMPARE(m_model->seatCount(), 11);

        // A refused seat text does not keep the settings from being saved.
        QCOMPARE(m_model->setText(SeatColumn::SeatDia, QStringLiteral("x")),
                 SettingsModel::Edit::Refused);
        QCOMPARE(m_model->setText(SettingsColumn::GasM, QStringLiteral("30")),
                 SettingsModel::Edit::Taken);
        QVERIFY(m_model->save());
        QCOMPARE(stored(QStringLiteral("GasM")).toDouble(), 30.0);
    }

    // Another copy of the program saves while this one edits: the edit stays and says it is
    // older than the file; Cancel takes the file's values, and an edit begun later starts from
    // them; Save stores what is shown.
    void anotherCopySavesMeanwhile()
    {
        m_model->beginEdit();
        QVERIFY(!m_model->isOlderThanFile());
        QCOMPARE(m_model->setText(SettingsColumn::OtherPamb, QStringLiteral("1.2")),
                 SettingsModel::Edit::Taken);
        fileExec(path(), QStringLiteral("UPDATE Settings SET OtherPamb = 2, GasM = 30"));
        QVERIFY(m_model->isOlderThanFile());
        m_model->beginEdit(); // shown again: the edit is kept
        QCOMPARE(m_model->text(SettingsColumn::OtherPamb), QStringLiteral("1.2"));
        QCOMPARE(m_model->text(SettingsColumn::GasM), QStringLiteral("28.97"));
        m_model->cancel();
        QCOMPARE(m_model->text(SettingsColumn::OtherPamb), QStringLiteral("2"));
        QCOMPARE(m_model->text(SettingsColumn::GasM), QStringLiteral("30"));
        QVERIFY(!m_model->isOlderThanFile());

        fileExec(path(), QStringLiteral("UPDATE Settings SET OtherPamb = 3"));
        m_model->beginEdit();
        QCOMPARE(m_model->live().editors[SettingsColumn::OtherPamb], std::string("3"));
        QVERIFY(!m_model->isOlderThanFile());
        QCOMPARE(m_model->setText(SettingsColumn::OtherPamb, QStringLiteral("4")),
                 SettingsModel::Edit::Taken);
        fileExec(path(), QStringLiteral("UPDATE Settings SET OtherPamb = 5"));
        QVERIFY(m_model->isOlderThanFile());
        QVERIFY(m_model->save());
        QCOMPARE(stored(QStringLiteral("OtherPamb")).toDouble(), 4.0);
    }

    void theFirstRunsLanguageChoiceIsStored()
    {
        QVERIFY(m_model->isFirstRun());
        QSignalSpy changed(m_model.get(), &SettingsModel::changed);
        QVERIFY(m_model->storeLanguageChoice(QStringLiteral("DE")));
        QVERIFY(!changed.isEmpty());
        QCOMPARE(m_model->language(), QStringLiteral("DE"));
        QVERIFY(!m_model->isFirstRun());
        QCOMPARE(stored(QStringLiteral("LanguageID")).toString(), QStringLiteral("DE"));
        QCOMPARE(stored(QStringLiteral("FirstRun")).toInt(), 0);
    }
};

QTEST_GUILESS_MAIN(SettingsModelTest)
#include "test_settingsmodel.moc"
