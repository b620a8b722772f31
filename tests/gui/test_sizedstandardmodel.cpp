// The calculator of the standards held as data, without a window: each table row's limit as
// printed and in m³/h, counts judged against counts and volumes against volumes, what had to be
// assumed, no visible leakage, and what the working and the record carry.

#include <QtTest>

#include <cmath>
#include <memory>

#include "core/numbers/numbertext.h"
#include "core/records/recordformat.h"
#include "core/settings/schema.h"
#include "core/units/leakrate.h"
#include "core/verdict/measurement.h"
#include "data/recordstore.h"
#include "data/settingsstore.h"
#include "gui/models/sizedstandardmodel.h"
#include "guitest.h"

using namespace kalvor;
using kalvortest::StoreFixture;
using Kind = CalculatorModel::VerdictState::Kind;

namespace {

constexpr int kBubbles = kLeakUnitCount;
constexpr int kDrops = kLeakUnitCount + 1;

// A printed limit's number and unit.
struct Printed
{
    double value;
    QString unit;
};
Printed readPrinted(const QString &text)
{
    const qsizetype space = text.indexOf(u' ');
    return {text.left(space).toDouble(), text.mid(space + 1)};
}

bool near(double a, double b)
{
    return std::fabs(a - b) <= 1e-12 * std::max(std::fabs(a), std::fabs(b));
}

// A line's number by its key; NaN when the record has none.
double lineNumber(const std::vector<RecordLine> &lines, const std::string &name,
                  const std::string &unit = {})
{
    double found = std::nan("");
    for (const RecordLine &line : lines) {
        if (line.name == name && (unit.empty() || line.unit == unit))
            found = parseNumber(line.value, ".").value_or(std::nan(""));
    }
    return found;
}

// The verdict and share of the limit worked out again from what a record keeps: a count of
// what the standard counts against its count per minute, anything else as m³/h against the
// limit's, a count turned into a volume by the settings' volume of one the record names.
std::pair<Judgement, std::string> recomputed(const TestRecord &record)
{
    double measured = 0;
    double limit = parseNumber(record.limitCubicMetresPerHour, ".").value_or(-1);
    // A value in "Bubbles/min" is bubbles counted over a minute.
    static const QRegularExpression countForm(
        QStringLiteral("^(\\S+) (bubbles|drops|ml) / (\\S+) s$|^(\\S+) (Bubbles)/min$"));
    QRegularExpressionMatch counted = countForm.match(QString::fromStdString(record.measurement));
    if (counted.hasMatch() && counted.lastCapturedIndex() == 5)
        counted = countForm.match(counted.captured(4) + QStringLiteral(" bubbles / 60 s"));
    if (counted.hasMatch()) {
        const double count = counted.captured(1).toDouble();
        const double seconds = counted.captured(3).toDouble();
        const QString thing = counted.captured(2);
        const double perMinuteLimit =
            lineNumber(record.steps, "sized.CountLimit",
                       thing == u"bubbles" ? "unit.bubblesPerMinute" : "unit.dropsPerMinute");
        if (thing != u"ml" && !std::isnan(perMinuteLimit)) {
            measured = static_cast<double>(static_cast<long double>(count) * 60 / seconds);
            limit = perMinuteLimit;
        } else {
            const CountVolumes volumes{lineNumber(record.settings, "set.BubbleMl", "ml"),
                                       lineNumber(record.settings, "set.DropMl", "ml")};
            measured = countedLeak(count,
                                   thing == u"bubbles" ? CountedThing::Bubbles
                                   : thing == u"drops" ? CountedThing::Drops
                                                       : CountedThing::Millilitres,
                                   seconds, volumes)
                           .cubicMetresPerHour;
        }
    } else {
        const qsizetype space = QString::fromStdString(record.measurement).indexOf(u' ');
        const QString given = QString::fromStdString(record.measurement);
        measured = measuredLeak(given.left(space).toDouble(),
                                findLeakUnit(given.mid(space + 1).toStdString()))
                       .cubicMetresPerHour;
    }
    const Verdict verdict = judgeLeak(measured, limit);
    return {verdict.pass ? Judgement::Pass : Judgement::Fail,
            verdict.percent ? formatPercent(*verdict.percent, verdict.pass, ".") : std::string()};
}

} // namespace

class SizedStandardModelTest : public QObject, public StoreFixture
{
    Q_OBJECT

private:
    QStringList m_told;

    // A model on a standard, choice, size label and medium, calculated.
    std::unique_ptr<SizedStandardModel> calculated(const QString &standard, const QString &choice,
                                                   const QString &size, int medium)
    {
        auto model =
            std::make_unique<SizedStandardModel>(m_store.get(), live(), QStringLiteral("."));
        connect(model.get(), &CalculatorModel::problem, this, [this](const CalcStatus &status) {
            m_told << QString::number(int(status.message));
        });
        model->load();
        model->setStandard(int(SizedStandardModel::standards().indexOf(standard)));
        const qsizetype choiceIndex = model->choices(Language::English).indexOf(choice);
        model->setChoice(int(choiceIndex));
        model->setSize(int(model->sizes().indexOf(size)));
        model->setMedium(medium);
        model->calculate();
        return model;
    }

private slots:
    void init()
    {
        beginStore();
        m_told.clear();
    }
    void cleanup() { endStore(); }

    // Worked checks of ISO 5208:2015, API 598 (9th edition), API 6D (25th edition, 2021) and
    // MSS SP-61 (2019): the limit as printed, in m³/h and converted, and the verdict of a
    // measurement on either side of it.
    void workedChecks_data()
    {
        QTest::addColumn<QString>("standard");
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QString>("size");
        QTest::addColumn<int>("medium");
        QTest::addColumn<QStringList>("printed");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("converted");
        QTest::addColumn<int>("measuredIn");
        QTest::addColumn<QString>("passes");
        QTest::addColumn<QString>("fails");
        QTest::newRow("ISO 5208 CC gas DN 100")
            << "ISO 5208"
            << "Rate CC"
            << "DN 100" << 1 << QStringList{"2230 mm³/s", "34.07 bubbles/s"} << "m³/h"
            << "0.008028" << kBubbles << "2044"
            << "2045"; // 34.07 × 60 = 2044.2 a minute
        QTest::newRow("API 598 metal gas NPS 4")
            << "API 598"
            << "Metal-seated"
            << "NPS 4" << 1 << QStringList{"16 bubbles/min"} << "Bubbles/min"
            << "16" << kBubbles << "15"
            << "17";
        QTest::newRow("API 598 check liquid NPS 6")
            << "API 598"
            << "Metal-seated check valve"
            << "NPS 6" << 0 << QStringList{"18 cm³/min"} << "ml/min"
            << "18" << findLeakUnit("ml/min") << "18"
            << "18.01";
        QTest::newRow("API 6D metal liquid NPS 4")
            << "API 6D"
            << "Metal-seated"
            << "DN 100" << 0 << QStringList{"10 mm³/s", "0.16 drops/s"} << "ml/min"
            << "0.6" << findLeakUnit("ml/min") << "0.6"
            << "0.61";
        QTest::newRow("MSS SP-61 liquid NPS 2") << "MSS SP-61"
                                                << "All valves"
                                                << "NPS 2" << 0 << QStringList{"20 ml/h"} << "l/h"
                                                << "0.02" << findLeakUnit("l/h") << "0.02"
                                                << "0.0201";
    }
    void workedChecks()
    {
        QFETCH(QString, standard);
        QFETCH(QString, choice);
        QFETCH(QString, size);
        QFETCH(int, medium);
        QFETCH(QStringList, printed);
        QFETCH(QString, unit);
        QFETCH(QString, converted);
        QFETCH(int, measuredIn);
        QFETCH(QString, passes);
        QFETCH(QString, fails);
        auto model = calculated(standard, choice, size, medium);
        QVERIFY2(m_told.isEmpty(), qPrintable(m_told.join(u' ')));
        QVERIFY(model->isCurrent());
        const SizedStandardModel::Printed shown = model->printedLimit(Language::English);
        QCOMPARE((QStringList{shown.volume, shown.count}.filter(QRegularExpression("."))), printed);
        model->setUnit(findLeakUnit(unit.toStdString()));
        QCOMPARE(model->convertedText(), converted);
        model->setMeasuredIn(measuredIn);
        model->setSeconds(QStringLiteral("60"));
        for (const auto &[measured, pass] : {std::pair{passes, true}, std::pair{fails, false}}) {
            model->setMeasured(measured);
            const CalculatorModel::VerdictState verdict = model->verdict();
            QCOMPARE(verdict.kind, Kind::Judged);
            QVERIFY2(verdict.verdict.pass == pass, qPrintable(measured));
        }
    }

    // Every row of every standard at a few sizes and both media, against the tables of
    // ISO 5208:2015, API 598 (9th edition), API 6D (2021) and MSS SP-61 (2019):
    // the printed volume and count are the factor × the size, the limit in m³/h the volume's,
    // else the count's at the standard's drop or the settings' bubble.
    void everyRow_data()
    {
        QTest::addColumn<QString>("standard");
        QTest::addColumn<QString>("choice");
        QTest::addColumn<int>("medium");
        QTest::addColumn<double>("volumeFactor"); // per mm of DN or inch of NPS; 0 for none
        QTest::addColumn<QString>("volumeUnit");
        QTest::addColumn<double>("toCubicMetresPerHour"); // one of the volume unit
        QTest::addColumn<double>("countFactor");          // 0 for none
        QTest::addColumn<QString>("countUnit");
        const struct
        {
            const char *rate;
            double liquid, drops, gas, bubbles;
        } iso[] = {{"AA", 0.006, 0.0001, 0.18, 0.003}, {"B", 0.01, 0.00016, 0.3, 0.0046},
                   {"C", 0.03, 0.0005, 3, 0.0458},     {"CC", 0.08, 0.0013, 22.3, 0.3407},
                   {"D", 0.1, 0.0016, 30, 0.4584},     {"E", 0.3, 0.0048, 300, 4.5837},
                   {"EE", 0.39, 0.0062, 470, 7.1293},  {"F", 1, 0.016, 3000, 45.837},
                   {"G", 2, 0.032, 6000, 91.673}};
        const double mm3s = 3600e-9;
        for (const auto &row : iso) {
            const QString rate = QStringLiteral("Rate ") + QLatin1String(row.rate);
            QTest::addRow("ISO 5208 %s liquid", row.rate)
                << "ISO 5208" << rate << 0 << row.liquid << "mm³/s" << mm3s << row.drops
                << "drops/s";
            QTest::addRow("ISO 5208 %s gas", row.rate)
                << "ISO 5208" << rate << 1 << row.gas << "mm³/s" << mm3s << row.bubbles
                << "bubbles/s";
            // API 6D metal seats are ISO 5208 rate D.
            if (QLatin1String(row.rate) == QLatin1String("D")) {
                QTest::newRow("API 6D metal liquid") << "API 6D"
                                                     << "Metal-seated" << 0 << row.liquid << "mm³/s"
                                                     << mm3s << row.drops << "drops/s";
                QTest::newRow("API 6D metal gas") << "API 6D"
                                                  << "Metal-seated" << 1 << row.gas << "mm³/s"
                                                  << mm3s << row.bubbles << "bubbles/s";
            }
        }
        QTest::newRow("API 598 metal liquid")
            << "API 598"
            << "Metal-seated" << 0 << 0.0 << "" << 0.0 << 2.0 << "drops/min";
        QTest::newRow("API 598 metal gas")
            << "API 598"
            << "Metal-seated" << 1 << 0.0 << "" << 0.0 << 4.0 << "bubbles/min";
        QTest::newRow("API 598 check liquid")
            << "API 598"
            << "Metal-seated check valve" << 0 << 3.0 << "cm³/min" << 60e-6 << 0.0 << "";
        QTest::newRow("API 598 check gas")
            << "API 598"
            << "Metal-seated check valve" << 1 << 0.042 << "m³/h" << 1.0 << 0.0 << "";
        QTest::newRow("MSS SP-61 liquid")
            << "MSS SP-61"
            << "All valves" << 0 << 10.0 << "ml/h" << 1e-6 << 0.0 << "";
        QTest::newRow("MSS SP-61 gas")
            << "MSS SP-61"
            << "All valves" << 1 << 0.1 << "ft³/h" << 0.028316846592 << 0.0 << "";
    }
    void everyRow()
    {
        QFETCH(QString, standard);
        QFETCH(QString, choice);
        QFETCH(int, medium);
        QFETCH(double, volumeFactor);
        QFETCH(QString, volumeUnit);
        QFETCH(double, toCubicMetresPerHour);
        QFETCH(double, countFactor);
        QFETCH(QString, countUnit);
        m_live.volumes.bubbleMl = 0.2; // not the factory's, to be seen where it is used
        // A few sizes of each series, the largest among them; the size the factor multiplies
        // is the standard's own (API 6D names ISO 5208's rates, which are per DN).
        const bool byNps =
            standard == QLatin1String("API 598") || standard == QLatin1String("MSS SP-61");
        const QList<std::pair<QString, double>> sizes =
            byNps ? QList<std::pair<QString, double>>{{"NPS 3", 3}, {"NPS 10", 10}, {"NPS 48", 48}}
                  : QList<std::pair<QString, double>>{
                        {"DN 15", 15}, {"DN 250", 250}, {"DN 1200", 1200}};
        for (const auto &[label, size] : sizes) {
            auto model = calculated(standard, choice, label, medium);
            QVERIFY2(model->isCurrent(), qPrintable(label));
            const SizedStandardModel::Printed shown = model->printedLimit(Language::English);
            const QStringList printed =
                QStringList{shown.volume, shown.count}.filter(QRegularExpression("."));
            int at = 0;
            double expectedLimit = 0;
            if (volumeFactor > 0) {
                const Printed volume = readPrinted(printed.value(at++));
                QCOMPARE(volume.unit, volumeUnit);
                QVERIFY2(near(volume.value, volumeFactor * size), qPrintable(label));
                expectedLimit = volumeFactor * size * toCubicMetresPerHour;
            }
            if (countFactor > 0) {
                const Printed count = readPrinted(printed.value(at++));
                QCOMPARE(count.unit, countUnit);
                QVERIFY2(std::fabs(count.value - countFactor * size) <= 5e-8 * count.value,
                         qPrintable(label)); // shown to seven decimals
                if (volumeFactor == 0) {
                    // Liquid: the standard's 16 drops to the ml; gas: the settings' bubble.
                    const double ml = medium == 0 ? 1.0 / 16 : 0.2;
                    expectedLimit = countFactor * size * ml * 60 / 1e6;
                    QCOMPARE(model->limitAssumption(Language::English),
                             medium == 0 ? QStringLiteral("at 16 drops per ml (the standard's own)")
                                         : QStringLiteral("at 0.2 ml per bubble"));
                }
            }
            QCOMPARE(printed.size(), at);
            model->setUnit(findLeakUnit("m³/h"));
            QVERIFY2(std::fabs(model->convertedText().toDouble() - expectedLimit) <=
                         std::max(5e-8, 1e-9 * expectedLimit),
                     qPrintable(label + u' ' + model->convertedText()));
            QVERIFY(!model->meansNoVisibleLeakage());
        }
    }

    // Rate A, resilient seats and metal seats up to NPS 2 allow nothing: a counted 0 passes,
    // one bubble or drop fails, and the limit is said to mean no visible leakage.
    void noVisibleLeakage_data()
    {
        QTest::addColumn<QString>("standard");
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QString>("size");
        QTest::addColumn<int>("medium");
        QTest::newRow("ISO 5208 A gas") << "ISO 5208"
                                        << "Rate A"
                                        << "DN 1200" << 1;
        QTest::newRow("ISO 5208 A liquid") << "ISO 5208"
                                           << "Rate A"
                                           << "DN 50" << 0;
        QTest::newRow("API 598 resilient") << "API 598"
                                           << "Resilient-seated"
                                           << "NPS 48" << 1;
        QTest::newRow("API 598 metal NPS 2 liquid") << "API 598"
                                                    << "Metal-seated"
                                                    << "NPS 2" << 0;
        QTest::newRow("API 598 metal NPS 2 gas") << "API 598"
                                                 << "Metal-seated"
                                                 << "NPS 2" << 1;
        QTest::newRow("API 6D soft") << "API 6D"
                                     << "Soft-seated"
                                     << "DN 100" << 1;
    }
    void noVisibleLeakage()
    {
        QFETCH(QString, standard);
        QFETCH(QString, choice);
        QFETCH(QString, size);
        QFETCH(int, medium);
        auto model = calculated(standard, choice, size, medium);
        QVERIFY(model->isCurrent());
        QVERIFY(model->meansNoVisibleLeakage());
        QCOMPARE(model->limitText(), QStringLiteral("0"));
        model->setMeasuredIn(medium == 0 ? kDrops : kBubbles);
        for (const auto &[count, pass] : {std::pair{"0", true}, std::pair{"1", false}}) {
            model->setMeasured(QString::fromLatin1(count));
            QCOMPARE(model->verdict().kind, Kind::Judged);
            QCOMPARE(model->verdict().verdict.pass, pass);
        }
    }

    // A count of what the standard does not count, or a volume where it prints only a count,
    // is turned into a volume with the settings' bubble or drop, and that is said; a count
    // of what it counts is judged as counted.
    void countsAndVolumes()
    {
        m_live.volumes.bubbleMl = 0.3;
        // MSS SP-61 gas NPS 2: 0.2 ft³/h = 0.0056633693184 m³/h; 300 bubbles of 0.3 ml in 60 s
        // is 0.0054 m³/h.
        auto mss = calculated("MSS SP-61", "All valves", "NPS 2", 1);
        mss->setMeasuredIn(kBubbles);
        mss->setMeasured(QStringLiteral("300"));
        CalculatorModel::VerdictState verdict = mss->verdict();
        QCOMPARE(verdict.kind, Kind::Judged);
        QVERIFY(verdict.verdict.pass);
        QCOMPARE(verdict.assumedBubbleMl, std::optional(0.3));
        mss->setMeasured(QStringLiteral("315")); // 0.00567 m³/h
        QVERIFY(!mss->verdict().verdict.pass);

        // API 598 metal gas NPS 4 prints 16 bubbles/min: 16 counted pass whatever a bubble is,
        // nothing assumed; measured in ml/min it is judged against 16 × 0.3 ml, said so.
        auto api = calculated("API 598", "Metal-seated", "NPS 4", 1);
        api->setMeasuredIn(kBubbles);
        api->setMeasured(QStringLiteral("16"));
        verdict = api->verdict();
        QVERIFY(verdict.verdict.pass);
        QVERIFY(!verdict.assumedBubbleMl);
        QCOMPARE(verdict.percent, std::string("100"));
        api->setMeasuredIn(findLeakUnit("ml/min"));
        api->setMeasured(QStringLiteral("4.8"));
        verdict = api->verdict();
        QVERIFY(verdict.verdict.pass);
        QCOMPARE(verdict.assumedBubbleMl, std::optional(0.3));
        api->setMeasured(QStringLiteral("4.81"));
        QVERIFY(!api->verdict().verdict.pass);
        QCOMPARE(api->limitAssumption(Language::German), QStringLiteral("bei 0.3 ml je Blase"));
    }

    // A value in "Bubbles/min" is a bubble count per minute: judged against the printed count
    // where the standard prints one, else as a volume at the settings' bubble, said so; the
    // limit shown in that unit is counted alike, so that it and the verdict agree. The unit's own
    // 0.15 ml is never used.
    void aValueInBubblesPerMinuteIsACount_data()
    {
        QTest::addColumn<QString>("standard");
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QString>("size");
        QTest::addColumn<int>("medium");
        QTest::addColumn<QString>("limit"); // in Bubbles/min
        QTest::addColumn<QString>("measured");
        QTest::addColumn<bool>("pass");
        QTest::addColumn<QString>("percent");
        QTest::addColumn<double>("assumed"); // the bubble said; 0 for none
        QTest::newRow("API 598 metal gas NPS 4, exactly the printed 16")
            << "API 598"
            << "Metal-seated"
            << "NPS 4" << 1 << "16"
            << "16" << true << "100" << 0.0;
        QTest::newRow("API 598 metal gas NPS 4, 17") << "API 598"
                                                     << "Metal-seated"
                                                     << "NPS 4" << 1 << "16"
                                                     << "17" << false << "106" << 0.0;
        // 34.07 bubbles/s: ISO 5208's own bubble, about 65 mm³.
        QTest::newRow("ISO 5208 CC gas DN 100") << "ISO 5208"
                                                << "Rate CC"
                                                << "DN 100" << 1 << "2044.2"
                                                << "2000" << true << "97.8" << 0.0;
        // 0.2 ft³/h = 94.389 ml/min: 471.95 bubbles of 0.2 ml.
        QTest::newRow("MSS SP-61 gas NPS 2") << "MSS SP-61"
                                             << "All valves"
                                             << "NPS 2" << 1 << "471.9474432"
                                             << "472" << false << "100.01" << 0.2;
        QTest::newRow("API 598 check gas NPS 1") << "API 598"
                                                 << "Metal-seated check valve"
                                                 << "NPS 1" << 1 << "3500"
                                                 << "3500" << true << "100" << 0.2;
        QTest::newRow("ISO 5208 A gas, none seen") << "ISO 5208"
                                                   << "Rate A"
                                                   << "DN 50" << 1 << "0"
                                                   << "0" << true << "" << 0.0;
    }
    void aValueInBubblesPerMinuteIsACount()
    {
        QFETCH(QString, standard);
        QFETCH(QString, choice);
        QFETCH(QString, size);
        QFETCH(int, medium);
        QFETCH(QString, limit);
        QFETCH(QString, measured);
        QFETCH(bool, pass);
        QFETCH(QString, percent);
        QFETCH(double, assumed);
        m_live.volumes.bubbleMl = 0.2;
        auto model = calculated(standard, choice, size, medium);
        const int perMinute = findLeakUnit("Bubbles/min");
        model->setUnit(perMinute);
        QCOMPARE(model->convertedText(), limit);
        model->setMeasuredIn(perMinute);
        model->setMeasured(measured);
        const CalculatorModel::VerdictState verdict = model->verdict();
        QCOMPARE(verdict.kind, Kind::Judged);
        QCOMPARE(verdict.verdict.pass, pass);
        QCOMPARE(QString::fromStdString(verdict.percent), percent);
        QCOMPARE(verdict.assumedBubbleMl, assumed > 0 ? std::optional(assumed) : std::nullopt);
        // The record keeps the limit as shown, and the bubbles in m³/h at the settings' bubble,
        // which it names.
        const std::optional<TestRecord> record = model->record();
        QVERIFY(record);
        QCOMPARE(QString::fromStdString(record->limit), limit);
        QCOMPARE(lineNumber(record->settings, "set.BubbleMl", "ml"), 0.2);
        QCOMPARE(parseNumber(record->measuredCubicMetresPerHour, "."),
                 std::optional(
                     countedLeak(measured.toDouble(), CountedThing::Bubbles, 60, m_live.volumes)
                         .cubicMetresPerHour));
    }

    // The limits table in "Bubbles/min" counts as the verdict does, and its title says the
    // bubble where one was assumed.
    void theTableCountsBubblesAsTheVerdict()
    {
        m_live.volumes.bubbleMl = 0.2;
        auto api = calculated("API 598", "Metal-seated", "NPS 4", 1);
        api->setUnit(findLeakUnit("Bubbles/min"));
        CalculatorModel::LimitRows table = api->limitRows();
        const auto row = [&](const char *label) {
            return *std::find_if(table.rows.begin(), table.rows.end(),
                                 [&](const LimitRow &r) { return r.sizeLabel == label; });
        };
        QCOMPARE(row("NPS 4").limitText, std::string("16"));
        QCOMPARE(row("NPS 48").limitText, std::string("192"));
        auto mss = calculated("MSS SP-61", "All valves", "NPS 4", 1);
        mss->setUnit(findLeakUnit("Bubbles/min"));
        table = mss->limitRows();
        QCOMPARE(row("NPS 2").limitText, std::string("471.9474432"));
        QCOMPARE(mss->tableAssumption(Language::English), QStringLiteral("at 0.2 ml per bubble"));
        mss->setUnit(findLeakUnit("ml/min"));
        table = mss->limitRows();
        QCOMPARE(mss->tableAssumption(Language::English), QString());
    }

    // A record saved and read back keeps what its verdict rests on: the settings' volume of one
    // under its settings-editor label with its unit wherever the limit or the count needed it,
    // the counting convention, each worked step with its formula; and its verdict and share of
    // the limit come again from its fields alone.
    void aRecordRecomputesFromItsFields_data()
    {
        QTest::addColumn<QString>("standard");
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QString>("size");
        QTest::addColumn<int>("medium");
        QTest::addColumn<int>("measuredIn");
        QTest::addColumn<QString>("measured");    // in 60 s when counted; empty for nothing
        QTest::addColumn<QStringList>("volumes"); // the settings' volumes the record must name
        QTest::addColumn<int>("verdict");         // a Judgement
        const int ml = findLeakUnit("ml/min");
        const auto pass = int(Judgement::Pass);
        const auto fail = int(Judgement::Fail);
        QTest::newRow("ISO 5208 CC gas, bubbles as printed")
            << "ISO 5208"
            << "Rate CC"
            << "DN 100" << 1 << kBubbles << "2044" << QStringList{"set.BubbleMl"} << pass;
        QTest::newRow("ISO 5208 CC gas, a volume")
            << "ISO 5208"
            << "Rate CC"
            << "DN 100" << 1 << ml << "140" << QStringList{} << fail;
        QTest::newRow("API 598 metal gas, bubbles as printed")
            << "API 598"
            << "Metal-seated"
            << "NPS 4" << 1 << kBubbles << "17" << QStringList{"set.BubbleMl"} << fail;
        QTest::newRow("API 598 metal gas, a volume at the assumed bubble")
            << "API 598"
            << "Metal-seated"
            << "NPS 4" << 1 << ml << "3.1" << QStringList{"set.BubbleMl"} << pass;
        QTest::newRow("API 598 metal gas, nothing measured")
            << "API 598"
            << "Metal-seated"
            << "NPS 4" << 1 << ml << "" << QStringList{"set.BubbleMl"} << int(Judgement::NotJudged);
        QTest::newRow("API 598 metal liquid, drops as printed")
            << "API 598"
            << "Metal-seated"
            << "NPS 4" << 0 << kDrops << "8" << QStringList{"set.DropMl"} << pass;
        QTest::newRow("API 598 metal liquid, a volume at 16 drops per ml")
            << "API 598"
            << "Metal-seated"
            << "NPS 4" << 0 << ml << "0.51" << QStringList{} << fail;
        QTest::newRow("API 598 check liquid, drops at the assumed drop")
            << "API 598"
            << "Metal-seated check valve"
            << "NPS 6" << 0 << kDrops << "300" << QStringList{"set.DropMl"} << pass;
        QTest::newRow("MSS SP-61 gas, bubbles at the assumed bubble")
            << "MSS SP-61"
            << "All valves"
            << "NPS 2" << 1 << kBubbles << "500" << QStringList{"set.BubbleMl"} << fail;
        QTest::newRow("API 6D metal liquid, drops as printed")
            << "API 6D"
            << "Metal-seated"
            << "DN 100" << 0 << kDrops << "9.6" << QStringList{"set.DropMl"} << pass;
        QTest::newRow("ISO 5208 A gas, none seen")
            << "ISO 5208"
            << "Rate A"
            << "DN 1200" << 1 << kBubbles << "0" << QStringList{"set.BubbleMl"} << pass;
        QTest::newRow("API 598 resilient gas, one bubble")
            << "API 598"
            << "Resilient-seated"
            << "NPS 48" << 1 << kBubbles << "1" << QStringList{"set.BubbleMl"} << fail;
        QTest::newRow("API 598 metal liquid NPS 2, none seen")
            << "API 598"
            << "Metal-seated"
            << "NPS 2" << 0 << kDrops << "0" << QStringList{"set.DropMl"} << pass;
        const int perMinute = findLeakUnit("Bubbles/min");
        QTest::newRow("API 598 metal gas, 16 Bubbles/min as printed")
            << "API 598"
            << "Metal-seated"
            << "NPS 4" << 1 << perMinute << "16" << QStringList{"set.BubbleMl"} << pass;
        QTest::newRow("MSS SP-61 gas, Bubbles/min at the assumed bubble")
            << "MSS SP-61"
            << "All valves"
            << "NPS 2" << 1 << perMinute << "480" << QStringList{"set.BubbleMl"} << fail;
        QTest::newRow("API 598 check gas, a volume")
            << "API 598"
            << "Metal-seated check valve"
            << "NPS 48" << 1 << findLeakUnit("m³/h") << "2.016" << QStringList{} << pass;
        QTest::newRow("API 6D soft, a volume")
            << "API 6D"
            << "Soft-seated"
            << "DN 100" << 0 << ml << "0.001" << QStringList{} << fail;
    }
    void aRecordRecomputesFromItsFields()
    {
        QFETCH(QString, standard);
        QFETCH(QString, choice);
        QFETCH(QString, size);
        QFETCH(int, medium);
        QFETCH(int, measuredIn);
        QFETCH(QString, measured);
        QFETCH(QStringList, volumes);
        QFETCH(int, verdict);
        m_live.volumes = {0.2, 0.05}; // not the factory's, to be seen where they are used
        auto model = calculated(standard, choice, size, medium);
        model->setMeasuredIn(measuredIn);
        model->setMeasured(measured);
        model->setSeconds(QStringLiteral("60"));
        const std::optional<TestRecord> made = model->record();
        QVERIFY(made);
        QVERIFY(m_store->records()->add(*made).ok());
        const TestRecord record = m_store->records()->list().value().front();

        // The settings' volumes under their labels, with their unit, each once.
        QStringList named;
        for (const RecordLine &line : record.settings) {
            if (line.name.rfind("set.", 0) != 0)
                continue;
            named << QString::fromStdString(line.name);
            QCOMPARE(line.unit, std::string("ml"));
            QCOMPARE(parseNumber(line.value, "."),
                     std::optional(line.name == "set.BubbleMl" ? 0.2 : 0.05));
        }
        QCOMPARE(named, volumes);
        // What the counting rests on reads as the volume named.
        for (const RecordLine &line : record.settings) {
            if (line.name == "sized.Counting" && line.value.rfind("sized.At", 0) == 0 &&
                line.value.rfind("sized.AtDropsPerMl", 0) != 0)
                QVERIFY2(volumes.contains(line.value.rfind("sized.AtBubbleMl", 0) == 0
                                              ? QStringLiteral("set.BubbleMl")
                                              : QStringLiteral("set.DropMl")),
                         line.value.c_str());
        }
        // Each worked limit says how.
        for (const RecordLine &step : record.steps) {
            if (step.name == "sized.LeakLimit" || step.name == "sized.CountLimit")
                QVERIFY2(!step.formula.empty(), step.name.c_str());
        }
        // The standard as its edition.
        const QString edition =
            QString::fromStdString(standardText(record.standard, Language::English));
        QVERIFY2(record.standard.rfind("sized.edition.", 0) == 0 && edition.startsWith(standard) &&
                     edition.contains(QRegularExpression(QStringLiteral("20[0-9][0-9]"))),
                 qPrintable(edition));
        QVERIFY(!record.programVersion.empty());
        QVERIFY(parseNumber(record.limitCubicMetresPerHour, "."));

        QCOMPARE(int(record.verdict), verdict);
        if (record.verdict == Judgement::NotJudged) {
            QVERIFY(record.measurement.empty());
            return;
        }
        const auto [again, percent] = recomputed(record);
        QCOMPARE(record.verdict, again);
        QCOMPARE(record.percent, percent);
    }

    // Another standard takes the same valve in its own series; the other size is shown beside.
    void sizeFollowsTheStandard()
    {
        auto model = calculated("ISO 5208", "Rate D", "DN 100", 0);
        QCOMPARE(model->otherSize(), QStringLiteral("NPS 4"));
        model->setStandard(int(SizedStandardModel::standards().indexOf("API 598")));
        QCOMPARE(model->sizes().value(model->size()), QStringLiteral("NPS 4"));
        QCOMPARE(model->otherSize(), QStringLiteral("DN 100"));
        QVERIFY(!model->isCurrent());
        model->setSize(int(model->sizes().indexOf("NPS 48")));
        QCOMPARE(model->otherSize(), QStringLiteral("DN 1200"));
        model->setSize(int(model->sizes().indexOf("NPS 1¼")));
        QCOMPARE(model->otherSize(), QStringLiteral("DN 32"));
    }

    // No medium: told as the other calculators tell it, and no limit.
    void noMediumIsTold()
    {
        auto model = calculated("ISO 5208", "Rate D", "DN 100", -1);
        QCOMPARE(m_told.size(), 1);
        QVERIFY(!model->isCurrent());
    }

    // The picks as the settings file keeps them, written there by hand: each one that is not
    // the standard's own reads as made, and nothing is told.
    void keptPicksAreChecked_data()
    {
        QTest::addColumn<QString>("kept"); // standard, choice, size, medium as stored
        QTest::addColumn<QString>("shown");
        const auto row = [](const char *name, const char *kept, const char *shown) {
            QTest::newRow(name) << QString::fromUtf8(kept) << QString::fromUtf8(shown);
        };
        row("as kept", "'iso5208', 'CC', '100', 'gas'", "ISO 5208|Rate CC|DN 100|1");
        row("a fraction of an inch", "'api598', 'check', '0.5', 'liquid'",
            "API 598|Metal-seated check valve|NPS ½|0");
        row("no choice to make", "'mss-sp61', '', '48', 'gas'", "MSS SP-61|All valves|NPS 48|1");
        row("an unknown standard", "'iso5209', 'CC', '50', 'gas'", "ISO 5208|Rate A|DN 100|-1");
        row("a standard in other letters", "'ISO 5208', 'CC', '50', 'gas'",
            "ISO 5208|Rate A|DN 100|-1");
        row("another standard's choice", "'iso5208', 'metal', '50', 'liquid'",
            "ISO 5208|Rate A|DN 50|0");
        row("a size between two", "'iso5208', 'D', '101', 'gas'", "ISO 5208|Rate D|DN 100|1");
        row("a DN where NPS is asked", "'api598', 'metal', '50', 'gas'",
            "API 598|Metal-seated|NPS 4|1");
        row("sizes that are no numbers", "'api6d', 'soft', '1e999', 'gas'",
            "API 6D|Soft-seated|DN 100|1");
        row("a negative size", "'api6d', 'metal', '-50', 'Gas'", "API 6D|Metal-seated|DN 100|-1");
        row("a medium by its number", "'iso5208', 'G', '1200', '1'", "ISO 5208|Rate G|DN 1200|-1");
        row("nothing but NULLs", "NULL, NULL, NULL, NULL", "ISO 5208|Rate A|DN 100|-1");
        row("numbers and blobs", "5208, x'00ff', 100.0, 1", "ISO 5208|Rate A|DN 100|-1");
    }
    void keptPicksAreChecked()
    {
        QFETCH(QString, kept);
        QFETCH(QString, shown);
        kalvortest::fileExec(
            storePath(), QStringLiteral("CREATE TABLE keptchoices (Calculator TEXT PRIMARY KEY, "
                                        "Standard, Choice, Size, Medium); INSERT INTO "
                                        "keptchoices VALUES ('FormOtherStandards', %1)")
                             .arg(kept));
        SizedStandardModel model(m_store.get(), live(), QStringLiteral("."));
        model.load();
        QCOMPARE(QStringList({SizedStandardModel::standards().value(model.standard()),
                              model.choices(Language::English).value(model.choice()),
                              model.sizes().value(model.size()), QString::number(model.medium())})
                     .join(u'|'),
                 shown);
    }

    // The working names the edition and what the counting rests on; the record keeps the
    // edition, the sizes and the assumed bubble.
    void workingAndRecord()
    {
        m_live.volumes.bubbleMl = 0.25;
        auto model = calculated("API 598", "Metal-seated", "NPS 48", 1);
        const std::vector<std::string> notes = model->workingNotes(Language::German);
        QCOMPARE(notes.size(), size_t(2));
        QCOMPARE(notes[0], std::string("API 598, 9. Ausgabe (2009) und später"));
        QCOMPARE(notes[1], std::string("bei 0.25 ml je Blase"));
        bool countStep = false;
        for (const WorkingStep &step : model->steps()) {
            if (model->stepName(step, Language::English) == "Count limit") {
                countStep = true;
                QCOMPARE(model->stepName(step, Language::German), std::string_view("Max. Anzahl"));
                QCOMPARE(model->stepUnit(step, Language::German), std::string_view("Blasen/min"));
                QCOMPARE(step.value, 192.0);
            }
        }
        QVERIFY(countStep);
        model->setMeasuredIn(kBubbles);
        model->setMeasured(QStringLiteral("190"));
        const std::optional<TestRecord> record = model->record();
        QVERIFY(record);
        QCOMPARE(standardText(record->standard, Language::English),
                 std::string("API 598, 9th edition (2009) and later"));
        QCOMPARE(record->verdict, Judgement::Pass);
        // A line as it reads in English: "name=value unit".
        const auto line = [&](const std::vector<RecordLine> &lines, const std::string &name) {
            for (const RecordLine &l : lines) {
                if (lineName(l.name, Language::English) == name)
                    return lineValue(l.value, Language::English, ".") +
                           (l.unit.empty() ? "" : " " + lineUnit(l.unit, Language::English));
            }
            return std::string("(none)");
        };
        QCOMPARE(line(record->inputs, "DN"), std::string("1200 mm"));
        QCOMPARE(line(record->inputs, "NPS"), std::string("48 inch"));
        QCOMPARE(line(record->inputs, "Seat Type"), std::string("Metal-seated"));
        QCOMPARE(line(record->settings, "Counting"), std::string("at 0.25 ml per bubble"));
        QCOMPARE(line(record->settings, "Other: Bubble [ml]"), std::string("0.25 ml"));
    }
};

QTEST_GUILESS_MAIN(SizedStandardModelTest)
#include "test_sizedstandardmodel.moc"
