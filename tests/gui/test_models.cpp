// The calculators' models without a window: conversion into every unit, the verdict of a
// measurement, staleness when an input or a setting changes, the record a calculation makes,
// and what is kept in the settings file between runs.

#include <QSignalSpy>
#include <QtTest>

#include <memory>

#include "core/settings/schema.h"
#include "core/units/leakrate.h"
#include "data/settingsstore.h"
#include "gui/models/en12266model.h"
#include "gui/models/iec60534model.h"
#include "guitest.h"

using namespace kalvor;
using kalvortest::StoreFixture;
using Kind = CalculatorModel::VerdictState::Kind;
using Input = Iec60534Model::Input;

Q_DECLARE_METATYPE(Kind)

namespace {

// The index of a "Measured In" entry: a unit, or one of what can be counted after them.
int measuredIn(const char *entry)
{
    const QString text = QString::fromUtf8(entry);
    if (text == QLatin1String("bubbles"))
        return kLeakUnitCount;
    if (text == QLatin1String("drops"))
        return kLeakUnitCount + 1;
    if (text == QLatin1String("ml"))
        return kLeakUnitCount + 2;
    return findLeakUnit(entry);
}

} // namespace

class ModelsTest : public QObject, public StoreFixture
{
    Q_OBJECT

private:
    std::unique_ptr<En12266Model> en(const QString &separator = QStringLiteral("."))
    {
        auto model = std::make_unique<En12266Model>(m_store.get(), live(), separator);
        model->load();
        return model;
    }
    std::unique_ptr<Iec60534Model> iec(const QString &separator = QStringLiteral("."))
    {
        auto model = std::make_unique<Iec60534Model>(m_store.get(), live(), separator);
        model->load();
        return model;
    }
    // EN 12266 rate D, DN 50, gas: 0.0054 m³/h, 1.5 ml/s.
    std::unique_ptr<En12266Model> rateDGas()
    {
        auto model = en();
        model->setRate(3);
        model->setDn(QStringLiteral("50"));
        model->setMedium(en12266::kGasMedium);
        model->takeSizeUnitFromSettings();
        model->calculate();
        return model;
    }

private slots:
    void init() { beginStore(); }
    void cleanup() { endStore(); }

    // The limit in every unit, worked out by hand from 0.0054 m³/h; a unit chosen before the
    // run, after it, or chosen again gives the same text.
    void everyUnitConverts_data()
    {
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QString>("converted");
        QTest::newRow("m³/h") << "m³/h"
                              << "."
                              << "0.0054";
        QTest::newRow("l/h") << "l/h"
                             << "."
                             << "5.4";
        QTest::newRow("l/min") << "l/min"
                               << "."
                               << "0.09";
        QTest::newRow("l/sec") << "l/sec"
                               << "."
                               << "0.0015";
        QTest::newRow("ml/min") << "ml/min"
                                << "."
                                << "90";
        QTest::newRow("sccm") << "sccm"
                              << "."
                              << "90";
        QTest::newRow("ml/sec") << "ml/sec"
                                << "."
                                << "1.5";
        QTest::newRow("mm³/sec") << "mm³/sec"
                                 << "."
                                 << "1500";
        QTest::newRow("Bubbles/min") << "Bubbles/min"
                                     << "."
                                     << "600";
        QTest::newRow("gal/h") << "gal/h"
                               << "."
                               << "1.4265288";
        QTest::newRow("gal/min") << "gal/min"
                                 << "."
                                 << "0.0237755";
        QTest::newRow("gal/min, decimal comma") << "gal/min"
                                                << ","
                                                << "0,0237755";
    }
    void everyUnitConverts()
    {
        QFETCH(QString, unit);
        QFETCH(QString, separator);
        QFETCH(QString, converted);
        const int index = findLeakUnit(unit.toStdString());
        QVERIFY(index >= 0);
        for (const bool unitFirst : {true, false}) {
            En12266Model model(m_store.get(), live(), separator);
            model.load();
            model.setRate(3);
            model.setDn(QStringLiteral("50"));
            model.setMedium(en12266::kGasMedium);
            if (unitFirst)
                model.setUnit(index);
            model.calculate();
            QCOMPARE(model.limitText(), QString(QStringLiteral("0") + separator + "0054"));
            if (!unitFirst) {
                // The unit list moved on (by mouse or by keyboard): the model converts at once.
                QSignalSpy shown(&model, &CalculatorModel::resultsChanged);
                model.setUnit(index);
                QVERIFY(index == 0 || !shown.isEmpty());
            }
            QCOMPARE(model.convertedText(), converted);
            model.convert();
            QCOMPARE(model.convertedText(), converted);
        }
    }

    // A measured leak against 0.0054 m³/h (90 ml/min, 600 bubbles or 1440 drops a minute).
    void theVerdictJudgesTheMeasurement_data()
    {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("measured");
        QTest::addColumn<QString>("seconds");
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<bool>("pass");
        QTest::addColumn<QString>("percent");
        QTest::newRow("nothing typed") << "ml/min"
                                       << ""
                                       << "60" << Kind::Nothing << false << "";
        QTest::newRow("the limit itself") << "ml/min"
                                          << "90"
                                          << "60" << Kind::Judged << true << "100";
        QTest::newRow("under") << "ml/min"
                               << "85.5"
                               << "60" << Kind::Judged << true << "95";
        QTest::newRow("over") << "ml/min"
                              << "99"
                              << "60" << Kind::Judged << false << "110";
        QTest::newRow("in l/h") << "l/h"
                                << "2.7"
                                << "" << Kind::Judged << true << "50";
        QTest::newRow("bubbles") << "bubbles"
                                 << "300"
                                 << "60" << Kind::Judged << true << "50";
        QTest::newRow("bubbles, over") << "bubbles"
                                       << "15"
                                       << "1" << Kind::Judged << false << "150";
        QTest::newRow("drops") << "drops"
                               << "720"
                               << "60" << Kind::Judged << true << "50";
        QTest::newRow("ml collected") << "ml"
                                      << "45"
                                      << "60" << Kind::Judged << true << "50";
        QTest::newRow("no number") << "ml/min"
                                   << "abc"
                                   << "60" << Kind::Refused << false << "";
        QTest::newRow("no time") << "bubbles"
                                 << "3"
                                 << "" << Kind::Refused << false << "";
        QTest::newRow("no time needed") << "ml/min"
                                        << "3"
                                        << "" << Kind::Judged << true << "3.33";
        QTest::newRow("time 0") << "drops"
                                << "3"
                                << "0" << Kind::Refused << false << "";
    }
    void theVerdictJudgesTheMeasurement()
    {
        QFETCH(QString, in);
        QFETCH(QString, measured);
        QFETCH(QString, seconds);
        QFETCH(Kind, kind);
        QFETCH(bool, pass);
        QFETCH(QString, percent);
        const auto model = rateDGas();
        model->setMeasuredIn(measuredIn(in.toUtf8().constData()));
        QCOMPARE(model->needsSeconds(), in == QLatin1String("bubbles") ||
                                            in == QLatin1String("drops") ||
                                            in == QLatin1String("ml"));
        model->setMeasured(measured);
        model->setSeconds(seconds);
        const CalculatorModel::VerdictState verdict = model->verdict();
        QCOMPARE(verdict.kind, kind);
        QCOMPARE(verdict.status.ok(), kind != Kind::Refused);
        if (kind == Kind::Judged) {
            QCOMPARE(verdict.verdict.pass, pass);
            QCOMPARE(QString::fromStdString(verdict.percent), percent);
        }
    }

    // Rate A allows no visible leakage: only a measured 0 passes, and there is no share of 0.
    void rateAPassesNothingButZero()
    {
        const auto model = rateDGas();
        model->setRate(0);
        model->calculate();
        QVERIFY(model->meansNoVisibleLeakage());
        QCOMPARE(model->limitText(), QStringLiteral("0"));
        for (const auto &[measured, pass] : {std::pair{"0", true}, std::pair{"0.001", false}}) {
            model->setMeasured(QString::fromLatin1(measured));
            const CalculatorModel::VerdictState verdict = model->verdict();
            QCOMPARE(verdict.kind, Kind::Judged);
            QCOMPARE(verdict.verdict.pass, pass);
            QVERIFY(!verdict.verdict.percent);
        }
        model->setRate(1);
        QVERIFY(!model->meansNoVisibleLeakage() || !model->isCurrent());
    }

    // A limit counts for the inputs and settings it was worked out from: any change makes it one
    // of the previous inputs (no verdict, no working, no record), and changing back restores it.
    void aChangedInputMakesTheLimitStale_data()
    {
        QTest::addColumn<int>("change");
        QTest::newRow("rate") << 0;
        QTest::newRow("DN") << 1;
        QTest::newRow("medium") << 2;
        QTest::newRow("inch switch, when the window comes up") << 3;
    }
    void aChangedInputMakesTheLimitStale()
    {
        QFETCH(int, change);
        const auto model = rateDGas();
        model->setMeasured(QStringLiteral("45"));
        QVERIFY(model->isCurrent());
        QCOMPARE(model->verdict().kind, Kind::Judged);
        QCOMPARE(model->steps().size(), size_t(3));
        const std::function<void()> changes[] = {
            [&] { model->setRate(4); },
            [&] { model->setDn(QStringLiteral("51")); },
            [&] { model->setMedium(en12266::kLiquidMedium); },
            [&] {
                m_live.useInch = true;
                model->refresh();
                QVERIFY(model->isCurrent()); // the unit changes only when the window comes up
                model->takeSizeUnitFromSettings();
            },
        };
        const std::function<void()> undo[] = {
            [&] { model->setRate(3); },
            [&] { model->setDn(QStringLiteral("50")); },
            [&] { model->setMedium(en12266::kGasMedium); },
            [&] {
                m_live.useInch = false;
                model->takeSizeUnitFromSettings();
            },
        };
        changes[change]();
        QVERIFY(!model->isCurrent());
        QCOMPARE(model->verdict().kind, Kind::CalculateFirst);
        QVERIFY(model->steps().empty());
        QVERIFY(!model->record());
        // What the last run showed stays, to be read as of the previous inputs.
        QCOMPARE(model->limitText(), QStringLiteral("0.0054"));
        undo[change]();
        QVERIFY(model->isCurrent());
        QCOMPARE(model->verdict().kind, Kind::Judged);
    }

    // IEC 60534-4 reads the settings editor as it stands: a setting edited, or a unit switch,
    // makes the limit stale before anything is saved.
    void anEditedSettingMakesTheLimitStale()
    {
        const auto model = iec();
        model->setLeakCase(6);
        model->setInput(Input::Pin, QStringLiteral("3.5"));
        model->setInput(Input::Pout, QStringLiteral("0"));
        model->setInput(Input::Seat, QStringLiteral("50"));
        QVERIFY(model->openCase());
        model->setUnit(findLeakUnit("ml/min"));
        model->calculate();
        QCOMPARE(model->convertedText(), QStringLiteral("0.4725"));
        QVERIFY(model->isCurrent());
        const std::string saved = m_live.editors[SettingsColumn::OtherPamb];
        m_live.editors[SettingsColumn::OtherPamb] = "1.1";
        QSignalSpy redrawn(model.get(), &CalculatorModel::resultsChanged);
        model->settingsChanged(); // an edit ended: the window draws the verdict again
        QCOMPARE(redrawn.size(), 1);
        QVERIFY(!model->isCurrent());
        QCOMPARE(model->verdict().kind, Kind::CalculateFirst);
        m_live.editors[SettingsColumn::OtherPamb] = saved;
        m_live.usePsi = true;
        QVERIFY(!model->isCurrent());
        m_live.usePsi = false;
        QVERIFY(model->isCurrent());
        // A failed run leaves no current limit, and keeps the last one to read.
        QSignalSpy told(model.get(), &CalculatorModel::problem);
        model->setInput(Input::Seat, QString());
        model->calculate();
        QCOMPARE(told.size(), 1);
        QVERIFY(!model->isCurrent());
        QVERIFY(!model->limitText().isEmpty());
    }

    // An empty xT or FL is filled with its default by the run that needs it, and the window is
    // told to show it; the limit stays current with it.
    void aRunFillsAnEmptyFactor()
    {
        openStore(QStringLiteral(","));
        const auto model = iec(QStringLiteral(","));
        model->setLeakCase(1);
        model->setInput(Input::Pin, QStringLiteral("7"));
        model->setInput(Input::Pout, QStringLiteral("0"));
        model->setInput(Input::Kvs, QStringLiteral("12"));
        model->setInput(Input::Xt, QString());
        QSignalSpy shown(model.get(), &CalculatorModel::inputsChanged);
        model->calculate();
        QCOMPARE(model->input(Input::Xt), QStringLiteral("0,7"));
        QCOMPARE(shown.size(), 1);
        QVERIFY(model->isCurrent());
        model->setInput(Input::Xt, QStringLiteral("0,71"));
        QVERIFY(!model->isCurrent());
    }

    // The inputs a case takes and their units are those of the case as opened; a record lists
    // the shown inputs (not the pressures of class V gas) and the medium, in machine numbers.
    void aRecordListsTheInputsOfItsCase_data()
    {
        QTest::addColumn<int>("leakCase");
        QTest::addColumn<bool>("cv");
        QTest::addColumn<QStringList>("inputs");
        const auto key = [](const char *row) { return QStringLiteral("in.60534.") + row; };
        const QString medium = key("ListClass1TestMediumTitle");
        QTest::newRow("gas flow Q")
            << 0 << false
            << QStringList{key("ListClass1PIN"), key("ListClass1POUT"), key("ListClass1KVS"),
                           key("ListClass1XT"), medium};
        QTest::newRow("gas II with Cv") << 1 << true
                                        << QStringList{key("ListClass1PIN"), key("ListClass1POUT"),
                                                       key("CV"), key("ListClass1XT"), medium};
        QTest::newRow("gas V") << 5 << false << QStringList{key("ListClass1Seat"), medium};
        QTest::newRow("gas VI") << 6 << false
                                << QStringList{key("ListClass1PIN"), key("ListClass1POUT"),
                                               key("ListClass1Seat"), medium};
        QTest::newRow("liquid flow Q")
            << 7 << false
            << QStringList{key("ListClass1PIN"), key("ListClass1POUT"), key("ListClass1KVS"),
                           key("ListClass1FL"), medium};
        QTest::newRow("liquid V") << 12 << false
                                  << QStringList{key("ListClass1PIN"), key("ListClass1POUT"),
                                                 key("ListClass1Seat"), medium};
    }
    void aRecordListsTheInputsOfItsCase()
    {
        QFETCH(int, leakCase);
        QFETCH(bool, cv);
        QFETCH(QStringList, inputs);
        openStore(QStringLiteral(","));
        m_live.useCv = cv;
        const auto model = iec(QStringLiteral(","));
        model->setLeakCase(leakCase);
        for (const auto &[input, text] : {std::pair{Input::Pin, "3,5"}, std::pair{Input::Pout, "0"},
                                          std::pair{Input::Kvs, "10"}, std::pair{Input::Seat, "50"},
                                          std::pair{Input::Xt, "0,7"}, std::pair{Input::Fl, "0,9"}})
            model->setInput(input, QString::fromLatin1(text));
        QVERIFY(model->openCase());
        QCOMPARE(model->kvsIsCv(), cv);
        model->calculate();
        const std::optional<TestRecord> record = model->record();
        QVERIFY(record);
        QCOMPARE(record->choice, "iec60534:" + std::to_string(leakCase));
        QStringList keys;
        for (const RecordLine &line : record->inputs) {
            keys << QString::fromStdString(line.name);
            if (line.name == "in.60534.ListClass1PIN") {
                QCOMPARE(line.value, std::string("3.5"));
                QCOMPARE(line.unit, std::string("bar"));
            }
            if (line.name == "in.60534.CV")
                QCOMPARE(line.unit, std::string("gal/min"));
        }
        QCOMPARE(keys, inputs);
        QCOMPARE(record->inputs.back().value, std::string(leakCase <= 6 ? "Air" : "Water"));
        QVERIFY(!record->settings.empty());
        QCOMPARE(record->standard, std::string("IEC 60534-4"));
    }

    // The record holds the calculation, the limit in the unit chosen, the measurement as given
    // with the volume it was counted in, the verdict and the form.
    void aRecordCarriesTheCalculationAndTheVerdict()
    {
        const auto model = rateDGas();
        model->setUnit(findLeakUnit("Bubbles/min"));
        model->setMeasuredIn(measuredIn("bubbles"));
        model->setMeasured(QStringLiteral("3"));
        model->setSeconds(QStringLiteral("60"));
        model->setValveTag(QStringLiteral("V-101"));
        model->setSerialNumber(QStringLiteral("S 7"));
        model->setOperatorName(QStringLiteral("Ada"));
        const std::optional<TestRecord> record = model->record();
        QVERIFY(record);
        QCOMPARE(record->standard, std::string("EN 12266"));
        QCOMPARE(record->choice, std::string("D, Air"));
        QCOMPARE(record->inputs.size(), size_t(3));
        QCOMPARE(record->inputs[1].name, std::string("in.12266.ListDN"));
        QCOMPARE(record->inputs[1].value, std::string("50"));
        QCOMPARE(record->inputs[1].unit, std::string("mm"));
        QCOMPARE(record->settings.front().name, std::string("set.USEINCH"));
        QCOMPARE(record->settings.front().value, std::string("no"));
        QCOMPARE(record->settings.back().name, std::string("set.BubbleMl"));
        QCOMPARE(record->settings.back().value, std::string("0.15"));
        QCOMPARE(record->steps.size(), size_t(3));
        QCOMPARE(record->steps.back().value, std::string("0.0054"));
        QCOMPARE(record->limitCubicMetresPerHour, std::string("0.0054"));
        QCOMPARE(record->limit, std::string("600"));
        QCOMPARE(record->unit, std::string("Bubbles/min"));
        QCOMPARE(record->measurement, std::string("3 bubbles / 60 s"));
        QCOMPARE(QString::fromStdString(record->measuredCubicMetresPerHour),
                 QStringLiteral("2.7e-05"));
        QCOMPARE(record->verdict, Judgement::Pass);
        QCOMPARE(record->percent, std::string("0.5"));
        QCOMPARE(record->valveTag, std::string("V-101"));
        QCOMPARE(record->serialNumber, std::string("S 7"));
        QCOMPARE(record->operatorName, std::string("Ada"));
        QVERIFY(!record->programVersion.empty());
        QCOMPARE(QString::fromStdString(record->createdAt).size(), 19);

        // A measurement that is no leak is left out, and judges nothing.
        model->setMeasured(QStringLiteral("x"));
        QVERIFY(model->record()->measurement.empty());
        QCOMPARE(model->record()->verdict, Judgement::NotJudged);
    }

    // After a save the next valve gets its own tag and serial number; the note goes with any
    // change to what the record holds.
    void aSavedRecordIsForgottenOnChange_data()
    {
        QTest::addColumn<int>("change");
        QTest::newRow("unit") << 0;
        QTest::newRow("measured") << 1;
        QTest::newRow("measured in") << 2;
        QTest::newRow("time") << 3;
        QTest::newRow("input") << 4;
    }
    void aSavedRecordIsForgottenOnChange()
    {
        QFETCH(int, change);
        const auto model = rateDGas();
        model->setValveTag(QStringLiteral("V-1"));
        model->setSerialNumber(QStringLiteral("1"));
        model->setOperatorName(QStringLiteral("Ada"));
        QSignalSpy shown(model.get(), &CalculatorModel::inputsChanged);
        model->recordSaved();
        QCOMPARE(shown.size(), 1);
        QVERIFY(model->isRecordSaved());
        QCOMPARE(model->valveTag(), QString());
        QCOMPARE(model->serialNumber(), QString());
        QCOMPARE(model->operatorName(), QStringLiteral("Ada"));
        model->setValveTag(QStringLiteral("V-2")); // the next valve's: the note stays
        model->calculate();
        QVERIFY(model->isRecordSaved());
        const std::function<void()> changes[] = {
            [&] { model->setUnit(2); },
            [&] { model->setMeasured(QStringLiteral("1")); },
            [&] { model->setMeasuredIn(measuredIn("drops")); },
            [&] { model->setSeconds(QStringLiteral("30")); },
            [&] { model->setDn(QStringLiteral("50.0")); },
        };
        changes[change]();
        QVERIFY(!model->isRecordSaved());
    }

    // The inputs and the record form go to the settings file and come back, each number with
    // the reading window's decimal mark; an emptied DN keeps the stored one.
    void inputsAndTheFormAreKept_data()
    {
        QTest::addColumn<QString>("writer");
        QTest::addColumn<QString>("reader");
        QTest::newRow("point to comma") << "."
                                        << ",";
        QTest::newRow("comma to point") << ","
                                        << ".";
    }
    void inputsAndTheFormAreKept()
    {
        QFETCH(QString, writer);
        QFETCH(QString, reader);
        const auto mark = [](QString text, const QString &separator) {
            return text.replace(u'.', separator);
        };
        {
            auto model = en(writer);
            model->setRate(5);
            model->setDn(mark(QStringLiteral("65.5"), writer));
            model->setMedium(en12266::kLiquidMedium);
            model->setMeasuredIn(measuredIn("drops"));
            model->setMeasured(mark(QStringLiteral("1.5"), writer));
            model->setSeconds(mark(QStringLiteral("30.25"), writer));
            model->setValveTag(QStringLiteral("V-9"));
            model->setOperatorName(QStringLiteral("Ada"));
            model->store();
            auto other = iec(writer);
            other->setInput(Input::Pin, mark(QStringLiteral("6.25"), writer));
            other->setInput(Input::Seat, QString()); // kept as it was
            other->store();
        }
        auto model = en(reader);
        QCOMPARE(model->rate(), 5);
        QCOMPARE(model->dn(), mark(QStringLiteral("65.5"), reader));
        QCOMPARE(model->medium(), en12266::kLiquidMedium);
        QCOMPARE(model->measuredIn(), measuredIn("drops"));
        QCOMPARE(model->measured(), mark(QStringLiteral("1.5"), reader));
        QCOMPARE(model->seconds(), mark(QStringLiteral("30.25"), reader));
        QCOMPARE(model->valveTag(), QStringLiteral("V-9"));
        QCOMPARE(model->serialNumber(), QString());
        QCOMPARE(model->operatorName(), QStringLiteral("Ada"));
        model->setDn(QString());
        model->store();
        QCOMPARE(en(reader)->dn(), mark(QStringLiteral("65.5"), reader));
        auto other = iec(reader);
        QCOMPARE(other->input(Input::Pin), mark(QStringLiteral("6.25"), reader));
        QVERIFY(!other->input(Input::Seat).isEmpty());
        // The form records belong to each calculator: the other's is as made.
        QCOMPARE(other->valveTag(), QString());
        QCOMPARE(other->measuredIn(), findLeakUnit("ml/min"));
    }

    // Nothing is read from the file before the window asks: a model made and dropped at once
    // leaves the file's inputs as they were.
    void aModelNeverLoadedStoresNothing()
    {
        {
            auto model = en();
            model->setDn(QStringLiteral("80"));
            model->store();
        }
        {
            En12266Model unloaded(m_store.get(), live(), QStringLiteral("."));
            unloaded.setDn(QStringLiteral("100"));
            unloaded.store();
        }
        QCOMPARE(en()->dn(), QStringLiteral("80"));
    }

    // The limits table runs the current choice in the unit chosen; without a medium it says why,
    // as a run does.
    void theLimitsTableTakesTheChoice()
    {
        const auto model = rateDGas();
        model->setUnit(findLeakUnit("l/min"));
        const CalculatorModel::LimitRows rows = model->limitRows();
        QVERIFY(rows.status.ok());
        QVERIFY(!rows.rows.empty());
        bool found = false;
        for (const LimitRow &row : rows.rows) {
            if (row.sizeLabel == "DN 50") {
                found = true;
                QCOMPARE(row.limitText, std::string("0.09"));
            }
        }
        QVERIFY(found);
        QSignalSpy told(model.get(), &CalculatorModel::problem);
        model->setMedium(en12266::kNoMedium);
        QVERIFY(!model->limitRows().status.ok());
        QCOMPARE(told.size(), 1);

        const auto other = iec();
        other->setLeakCase(1);
        QVERIFY(!other->hasLimitsTable());
        other->setLeakCase(6);
        QVERIFY(other->hasLimitsTable());
    }
};

QTEST_GUILESS_MAIN(ModelsTest)
#include "test_models.moc"
