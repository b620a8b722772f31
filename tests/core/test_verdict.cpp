// A measured leak against a limit: the measurement, the verdict and its percentage; the limits
// of a size series.
#include <cmath>
#include <limits>
#include <tuple>

#include <gtest/gtest.h>

#include "core/numbers/numbertext.h"
#include "core/standards/en12266.h"
#include "core/standards/iec60534.h"
#include "core/units/leakrate.h"
#include "core/verdict/limitsfile.h"
#include "core/verdict/limitsseries.h"
#include "core/verdict/measurement.h"
#include "core/verdict/shownpercent.h"

using namespace kalvor;

namespace {

// Computes an EN 12266 limit from a rate index, a medium index and a DN typed with a point. The
// test fails at once if the calculation reports a problem; the leak comes back in m³/h.
double en12266Limit(int rate, int medium, std::string_view dn)
{
    const en12266::Result result = en12266::compute(
        {en12266::rateOfIndex(rate), en12266::mediumOfIndex(medium), readNumber(dn, "."), false});
    EXPECT_TRUE(result.status.ok());
    return result.leak;
}

// Computes an IEC 60534 limit as a fresh installation would, with the factory settings and the
// factory seat table. The pressures and the seat are typed as text with a point.
double iec60534Limit(iec60534::LeakCase leakCase, std::string pin, std::string pout,
                     std::string seat)
{
    iec60534::Inputs inputs;
    inputs.leakCase = leakCase;
    inputs.pin = readNumber(pin, ".");
    inputs.pout = readNumber(pout, ".");
    inputs.seat = readNumber(seat, ".");
    iec60534::Configuration &configuration = inputs.configuration;
    configuration.editors = iec60534::readSettings(factorySettingsTexts("."), ".");
    // The stored settings are made the same as the editors' settings, so both hold the factory
    // values.
    configuration.stored = configuration.editors;
    for (const SeatRow &row : kFactorySeatRows)
        configuration.seatTable.push_back({row.seatDia, row.factor});
    const iec60534::Result result = iec60534::compute(inputs);
    EXPECT_TRUE(result.status.ok());
    return result.limit();
}

int unit(std::string_view text)
{
    return findLeakUnit(text);
}

} // namespace

// The bench's two everyday checks: class VI gas counted in bubbles, rate D liquid in drops.
TEST(Verdict, WorkedChecks)
{
    // Worked: the class VI limit for inputs 3.5, 0 and seat 50 is 0.4725 ml/min, which at 0.15 ml
    // a bubble is 3.15 bubbles a minute. Rate D liquid at DN 100 is 0.6 ml/min, and at 16 drops an
    // ml that is 9.6 drops a minute.
    const double classVI = iec60534Limit(iec60534::LeakCase::GasVI, "3.5", "0", "50");
    const double rateD = en12266Limit(3, en12266::kLiquidMedium, "100");
    EXPECT_EQ(formatLeak(*convertLeak(classVI, unit("ml/min")), "."), "0.4725");
    EXPECT_EQ(formatLeak(countsPerMinute(classVI, CountedThing::Bubbles), "."), "3.15");
    EXPECT_EQ(formatLeak(*convertLeak(rateD, unit("ml/min")), "."), "0.6");
    EXPECT_EQ(formatLeak(countsPerMinute(rateD, CountedThing::Drops), "."), "9.6");

    // Every case is counted over 60 s, so the count is also the per-minute figure. 3 bubbles
    // against 3.15 is 95.2 % and passes; 4 bubbles is 127 % and fails. 9 drops against 9.6 is
    // 93.75 %, shown as 93.8, and 10 drops is 104 %. 0.6 ml is the limit itself and passes at 100.
    const struct
    {
        double limit;
        double count;
        CountedThing thing;
        bool pass;
        const char *percent;
    } cases[] = {
        {classVI, 3, CountedThing::Bubbles, true, "95.2"},
        {classVI, 4, CountedThing::Bubbles, false, "127"},
        {rateD, 9, CountedThing::Drops, true, "93.8"},
        {rateD, 10, CountedThing::Drops, false, "104"},
        {rateD, 0, CountedThing::Drops, true, "0"},
        {rateD, 0.6, CountedThing::Millilitres, true, "100"},
    };
    for (const auto &c : cases) {
        const MeasuredLeak measured = countedLeak(c.count, c.thing, 60);
        ASSERT_TRUE(measured.status.ok()) << c.count;
        // judgeLeak compares in m³/h, whatever was counted.
        const Verdict verdict = judgeLeak(measured.cubicMetresPerHour, c.limit);
        EXPECT_EQ(verdict.pass, c.pass) << c.count;
        ASSERT_TRUE(verdict.percent.has_value());
        EXPECT_EQ(formatPercent(*verdict.percent, verdict.pass, "."), c.percent) << c.count;
    }
}

// Typing the limit itself, in whichever unit, passes; a hair above it fails.
TEST(Verdict, TheLimitItselfPassesInEveryUnit)
{
    // Each limit goes to every unit as a double, as if typed in, and is read back. The round trip
    // must still pass, while a relative rise of 1e-9 must fail, so whatever tolerance judging
    // allows lies below one part in 10^9.
    for (const double limit : {2.835e-5, 0.0054, 715.8105397853499, 1e-12}) {
        for (int i = 0; i < kLeakUnitCount; ++i) {
            const auto typed = static_cast<double>(*convertLeak(limit, i));
            const MeasuredLeak exact = measuredLeak(typed, i);
            ASSERT_TRUE(exact.status.ok());
            EXPECT_TRUE(judgeLeak(exact.cubicMetresPerHour, limit).pass)
                << limit << ' ' << kLeakUnits[static_cast<size_t>(i)].text;
            const MeasuredLeak above = measuredLeak(typed * (1 + 1e-9), i);
            EXPECT_FALSE(judgeLeak(above.cubicMetresPerHour, limit).pass)
                << limit << ' ' << kLeakUnits[static_cast<size_t>(i)].text;
        }
    }
    // Reading ml/min back gives exactly the double 0.4725 / (1e6 / 60), to the last bit.
    EXPECT_EQ(measuredLeak(0.4725, unit("ml/min")).cubicMetresPerHour, 0.4725 / (1e6 / 60));
}

// "No visible leakage": nothing but a measured zero passes, and there is no percentage.
TEST(Verdict, AZeroLimitPassesOnlyZero)
{
    // Rate A gas gives a limit of exactly 0.
    const double rateA = en12266Limit(0, en12266::kGasMedium, "100");
    ASSERT_EQ(rateA, 0);
    // Against a zero limit no percentage is given, for a pass or for a fail. One bubble an hour
    // fails, and so does the smallest positive double.
    const Verdict none = judgeLeak(countedLeak(0, CountedThing::Bubbles, 30).cubicMetresPerHour, 0);
    EXPECT_TRUE(none.pass);
    EXPECT_FALSE(none.percent.has_value());
    const Verdict one =
        judgeLeak(countedLeak(1, CountedThing::Bubbles, 3600).cubicMetresPerHour, 0);
    EXPECT_FALSE(one.pass);
    EXPECT_FALSE(one.percent.has_value());
    EXPECT_FALSE(judgeLeak(std::numeric_limits<double>::denorm_min(), 0).pass);
    // A NaN measurement fails against a limit of 1 rather than passing.
    EXPECT_FALSE(judgeLeak(std::nan(""), 1).pass);
}

TEST(Verdict, RefusesWhatIsNoMeasurement)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::nan("");
    // A negative or NaN amount is refused as negative. An infinite amount, or a count over a tiny
    // time such as 1e300 in 1e-300 s, is too large. A unit index outside the list is missing. A
    // zero, negative or NaN time is refused. The volume pair holds the bubble first and the drop
    // second, and a zero, negative or infinite volume of the counted thing is refused.
    const struct
    {
        MeasuredLeak leak;
        MessageId expected;
    } cases[] = {
        {measuredLeak(-0.1, 0), MessageId::MeasuredNegative},
        {measuredLeak(nan, 0), MessageId::MeasuredNegative},
        {measuredLeak(inf, 0), MessageId::ResultTooLarge},
        {measuredLeak(1, -1), MessageId::MeasuredUnitMissing},
        {measuredLeak(1, kLeakUnitCount), MessageId::MeasuredUnitMissing},
        {measuredLeak(inf, unit("l/min")), MessageId::ResultTooLarge},
        {countedLeak(-1, CountedThing::Drops, 60), MessageId::MeasuredNegative},
        {countedLeak(1, CountedThing::Drops, 0), MessageId::MeasuredTime},
        {countedLeak(1, CountedThing::Drops, -60), MessageId::MeasuredTime},
        {countedLeak(1, CountedThing::Drops, nan), MessageId::MeasuredTime},
        {countedLeak(1, CountedThing::Bubbles, 60, {0, 0.0625}), MessageId::MeasuredVolume},
        {countedLeak(1, CountedThing::Drops, 60, {0.15, -1}), MessageId::MeasuredVolume},
        {countedLeak(1, CountedThing::Drops, 60, {0.15, inf}), MessageId::MeasuredVolume},
        {countedLeak(1e300, CountedThing::Millilitres, 1e-300), MessageId::ResultTooLarge},
        {countedLeak(1e308, CountedThing::Millilitres, 1e-10), MessageId::ResultTooLarge},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(cases[i].leak.status.message, cases[i].expected) << i;
    // A zero count is a measurement, and a volume of 0 matters only for what was counted.
    EXPECT_TRUE(countedLeak(0, CountedThing::Drops, 60).status.ok());
    // Millilitres need neither volume, so {0, 0} is accepted there.
    EXPECT_TRUE(countedLeak(1, CountedThing::Millilitres, 60, {0, 0}).status.ok());
    // The time message has a German text as well.
    EXPECT_FALSE(messageText(MessageId::MeasuredTime, Language::German).empty());
}

TEST(Verdict, CountsFollowTheirVolumes)
{
    // 1 ml/min: 6.6 bubbles of 0.15 ml, 16 drops, 1 ml; own volumes scale the counts.
    const double leak = measuredLeak(1, unit("ml/min")).cubicMetresPerHour;
    // 1 ml/min is 1 / 0.15 = 6.6666667 bubbles. It is also 16 drops, which makes the default drop
    // 1/16 = 0.0625 ml.
    EXPECT_EQ(formatLeak(countsPerMinute(leak, CountedThing::Bubbles), "."), "6.6666667");
    EXPECT_EQ(formatLeak(countsPerMinute(leak, CountedThing::Drops), "."), "16");
    EXPECT_EQ(formatLeak(countsPerMinute(leak, CountedThing::Millilitres), "."), "1");
    // Own volumes are given as {bubble, drop}. A 0.05 ml drop gives 1 / 0.05 = 20 a minute; a 0.3
    // ml bubble gives 1 / 0.3 = 3.3333333.
    EXPECT_EQ(formatLeak(countsPerMinute(leak, CountedThing::Drops, {0.15, 0.05}), "."), "20");
    EXPECT_EQ(formatLeak(countsPerMinute(leak, CountedThing::Bubbles, {0.3, 0.05}), "."),
              "3.3333333");
    // 12 drops of 0.05 ml in 60 s are 0.6 ml/min.
    EXPECT_EQ(
        formatLeak(
            *convertLeak(countedLeak(12, CountedThing::Drops, 60, {0.15, 0.05}).cubicMetresPerHour,
                         unit("ml/min")),
            "."),
        "0.6");
    // The default bubble is the unit list's, to the last digit.
    for (const double limit : {2.835e-5, 0.0054, 1.0 / 3, 123456.789})
        EXPECT_EQ(countsPerMinute(limit, CountedThing::Bubbles),
                  *convertLeak(limit, unit("Bubbles/min")))
            << limit;
}

TEST(Verdict, PercentShowsThreeSignificantDigits)
{
    const struct
    {
        long double percent;
        const char *text;
    } cases[] = {
        {95.238095L, "95.2"},
        {126.984L, "127"},
        {9.375L, "9.38"},
        {93.74999999999999L, "93.8"},
        {104.1666L, "104"},
        {1250.4L, "1250"},
        {1250.5L, "1251"},
        {999.49L, "999"},
        {999.5L, "1000"},
        {99.95L, "100"},
        {9.995L, "10"},
        {9.9949L, "9.99"},
        {50, "50"},
        {100, "100"},
        {0.012345L, "0.0123"},
        {0.000999999L, "0.001"},
        {0, "0"},
        {1e20L, "100000000000000000000"},
        {123456789.6L, "123456790"},
        {-1, ""},
        {std::numeric_limits<long double>::infinity(), ""},
        {std::numeric_limits<long double>::quiet_NaN(), ""},
    };
    for (const auto &c : cases) {
        // Judged by the percentage, the verdict agrees with it and changes nothing.
        EXPECT_EQ(formatPercent(c.percent, !(c.percent > 100), "."), c.text)
            << static_cast<double>(c.percent);
    }
    // Only the decimal mark changes with the separator.
    EXPECT_EQ(formatPercent(95.238L, true, ","), "95,2");
    EXPECT_EQ(formatPercent(1250, false, ","), "1250");
}

// A fail never reads as 100 % or less, a pass never as more than 100 %.
TEST(Verdict, PercentNeverContradictsTheVerdict)
{
    // A fail shows as many decimals as it takes to read above 100, rounded rather than cut:
    // 100.0499999999999 reads 100.05 and 100.4999 reads 100.5. 100.5 already reads 101 at three
    // digits. A pass a little above 100 (up to 100.4 here) reads 100.
    const struct
    {
        long double percent;
        bool pass;
        const char *text;
    } cases[] = {
        {100.07L, false, "100.07"},
        {100.0499999999999L, false, "100.05"},  // 0.6003 against 0.6
        {100.4999L, false, "100.5"},            // rounded at its first decimal, not cut
        {100.06666666666666L, false, "100.07"}, // 0.6004 against 0.6
        {100.0096L, false, "100.01"},
        {100.5L, false, "101"},
        {100.0000000002L, false, "100.0000000002"},
        {100.3L, false, "100.3"},
        {99.96L, true, "100"},
        {100.00000000001L, true, "100"},
        {100.4L, true, "100"}, // within a limit's noise is the limit itself
        {100, true, "100"},
        {111.1L, false, "111"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(formatPercent(c.percent, c.pass, "."), c.text)
            << static_cast<double>(c.percent) << ' ' << c.pass;
    }
    EXPECT_EQ(formatPercent(100.07L, false, ","), "100,07");

    // Just over a limit, in whichever unit the limit is typed back and nudged.
    for (const double limit : {4e-7, 0.0054, 715.8105397853499}) {
        for (int i = 0; i < kLeakUnitCount; ++i) {
            const auto typed = static_cast<double>(*convertLeak(limit, i));
            for (const double nudge : {1e-9, 1e-6, 1e-4}) {
                const double measured = measuredLeak(typed * (1 + nudge), i).cubicMetresPerHour;
                const Verdict verdict = judgeLeak(measured, limit);
                ASSERT_FALSE(verdict.pass) << limit << ' ' << i << ' ' << nudge;
                const std::string text = formatPercent(*verdict.percent, false, ".");
                EXPECT_GT(std::stold(text), 100) << text;
            }
        }
    }
}

TEST(LimitsTable, En12266RunsTheDnAndNpsSeries)
{
    // Rate 3, liquid, DN series, shown in ml/min with the default volumes and a point.
    const std::vector<LimitRow> dn =
        en12266LimitsTable(3, en12266::kLiquidMedium, false, findLeakUnit("ml/min"), {}, ".");
    ASSERT_EQ(dn.size(), kDnSeries.size());
    EXPECT_EQ(dn.front().sizeLabel, "DN 10");
    EXPECT_EQ(dn.back().sizeLabel, "DN 1200");
    // Row 9 is DN 100. Its limit must equal the single calculation's 0.6 ml/min, with 0.6 / 0.15 =
    // 4 bubbles and 0.6 × 16 = 9.6 drops.
    const LimitRow &dn100 = dn[9];
    EXPECT_EQ(dn100.sizeText, "100");
    EXPECT_TRUE(dn100.status.ok());
    EXPECT_EQ(dn100.limit, en12266Limit(3, en12266::kLiquidMedium, "100"));
    EXPECT_EQ(dn100.limitText, "0.6");
    EXPECT_EQ(dn100.bubblesPerMinute, "4");
    EXPECT_EQ(dn100.dropsPerMinute, "9.6");

    // In inches, in German: NPS 1¼ is 1,25 inches, 31.75 mm.
    const std::vector<LimitRow> nps =
        en12266LimitsTable(6, en12266::kGasMedium, true, findLeakUnit("l/min"), {0.3, 0.05}, ",");
    ASSERT_EQ(nps.size(), kNpsSeries.size());
    EXPECT_EQ(nps.front().sizeLabel, "NPS ½");
    EXPECT_EQ(nps.back().sizeLabel, "NPS 48");
    const LimitRow &nps125 = nps[3];
    EXPECT_EQ(nps125.sizeLabel, "NPS 1¼");
    EXPECT_EQ(nps125.sizeText, "1,25");
    EXPECT_EQ(nps125.limitText, "11,43");
    EXPECT_EQ(nps125.bubblesPerMinute, "38100");
    EXPECT_EQ(nps125.dropsPerMinute, "228600");
    // No medium: every row tells it.
    for (const LimitRow &row : en12266LimitsTable(3, en12266::kNoMedium, false, 0, {}, "."))
        EXPECT_EQ(row.status.message, MessageId::CalculateResults);
}

TEST(LimitsTable, Iec60534RunsTheSeatTableInMillimetresOrInches)
{
    iec60534::Configuration configuration;
    configuration.editors = iec60534::readSettings(factorySettingsTexts("."), ".");
    configuration.stored = configuration.editors;
    // Out of order and with a duplicate, as a user's table may be.
    configuration.seatTable = {{400, 28.4}, {25, 0.15}, {50, 0.45}, {25, 0.15}, {100, 1.7}};
    using iec60534::LeakCase;
    for (const LeakCase leakCase : {LeakCase::GasV, LeakCase::GasVI, LeakCase::LiquidV}) {
        configuration.useInch = false;
        const std::vector<LimitRow> mm =
            iec60534LimitsTable(leakCase, "3.5", "0", configuration, 0, {}, ".");
        configuration.useInch = true;
        const std::vector<LimitRow> inch =
            iec60534LimitsTable(leakCase, "3.5", "0", configuration, 0, {}, ".");
        ASSERT_EQ(mm.size(), 4u);
        ASSERT_EQ(inch.size(), 4u);
        for (size_t i = 0; i < mm.size(); ++i) {
            // The inch text reproduces the diameter, so class VI's table ends stay inside.
            EXPECT_TRUE(inch[i].status.ok()) << inch[i].sizeText;
            EXPECT_EQ(inch[i].limit, mm[i].limit) << inch[i].sizeText;
        }
        EXPECT_EQ(mm[0].sizeLabel, "25 mm");
        EXPECT_EQ(mm[0].sizeText, "25");
        // 25 mm is 25 / 25.4 inches, shown as 0.984252.
        EXPECT_EQ(inch[0].sizeLabel, "0.984252 in");
        EXPECT_EQ(mm[2].limit, iec60534Limit(leakCase, "3.5", "0", "100"));
    }
    // Unit 4 is ml/min and row 1 is the 50 mm seat, which gives the worked 0.4725.
    EXPECT_EQ(
        iec60534LimitsTable(LeakCase::GasVI, "3.5", "0", configuration, 4, {}, ".")[1].limitText,
        "0.4725");
    // A row that would give a negative limit is refused; the others stand.
    configuration.useInch = false;
    // The 50 mm row's factor is negative, so only that row is refused.
    configuration.seatTable = {{25, 0.15}, {50, -0.45}, {400, 28.4}};
    const std::vector<LimitRow> rows =
        iec60534LimitsTable(LeakCase::GasVI, "3.5", "0", configuration, 0, {}, ".");
    EXPECT_TRUE(rows[0].status.ok());
    EXPECT_EQ(rows[1].status.message, MessageId::NegativeSeatFactor);
    EXPECT_TRUE(rows[1].limitText.empty());
    // For GasII the table has no rows at all.
    EXPECT_EQ(iec60534LimitsTable(LeakCase::GasII, "3.5", "0", configuration, 0, {}, ".").size(),
              0u);
}

// The share beside a window's verdict: formatPercent's text where it is short, a form that fits
// the field where it is not.
TEST(Verdict, ShownPercentFitsItsField)
{
    struct Case
    {
        long double percent;
        bool pass;
        const char *separator;
        const char *shown;
    };
    // shownPercent keeps formatPercent's text while it is short. A fail that would need a long
    // text shows "> 100": 100.001 fits, 100.0004 does not. A pass above 100 shows 100, and a share
    // below 0.001 shows "< 0.001". From 1e6 up it shows at most three significant digits times a
    // power of ten with a superscript exponent, joined by narrow no-break spaces (U+202F).
    // Rounding can carry into the exponent: 9.996e9 gives 1 × 10¹⁰.
    const Case cases[] = {
        {95.2L, true, ".", "95.2"},
        {100.07L, false, ".", "100.07"},
        {100.001L, false, ",", "100,001"},
        {100.0004L, false, ".", "> 100"},
        {100.0000000001L, false, ",", "> 100"},
        {100.0000000001L, true, ".", "100"},
        {0.00123L, true, ".", "0.00123"},
        {0.001L, true, ".", "0.001"},
        {0.000999L, true, ".", "< 0.001"},
        {1.67e-7L, true, ",", "< 0,001"},
        {0, true, ".", "0"},
        {999999.4L, false, ".", "999999"},
        {1e6L, false, ".", "1\u202F×\u202F10⁶"},
        {1.29e9L, false, ",", "1,29\u202F×\u202F10⁹"},
        {1.2949e9L, false, ".", "1.29\u202F×\u202F10⁹"},
        {9.996e9L, false, ".", "1\u202F×\u202F10¹⁰"},
        {4.5e123L, false, ".", "4.5\u202F×\u202F10¹²³"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(shownPercent(c.percent, c.pass, c.separator), c.shown)
            << static_cast<double>(c.percent);
    // An infinite share gives empty text.
    EXPECT_EQ(shownPercent(std::numeric_limits<long double>::infinity(), false, "."), "");
}

// The one set of columns of a limits file, after the window's fixed ones: numbers with a point
// whatever mark the rows were written with, and a row without a limit says why in the language.
TEST(LimitsFile, WritesTheRowsInMachineFormAfterTheFixedColumns)
{
    iec60534::Configuration configuration;
    // The settings are read with a comma, as a German user would type them.
    configuration.editors = iec60534::readSettings(factorySettingsTexts(","), ",");
    configuration.stored = configuration.editors;
    // The 50 mm seat has a negative factor, so the second row is refused.
    configuration.seatTable = {{25, 0.15}, {50, -0.45}};
    const std::vector<LimitRow> rows = iec60534LimitsTable(
        iec60534::LeakCase::GasVI, "3,5", "0", configuration, findLeakUnit("ml/min"), {}, ",");
    LimitsFile file;
    for (auto [name, number, value] :
         {std::tuple{"p_in", true, "3,5"}, std::tuple{"medium", false, "Luft, trocken"}})
        file.fixed.push_back({{name, number}, value});
    file.unit = "ml/min";
    file.separator = ",";
    file.language = Language::German;
    const std::string csv = limitsFileCsv(file, rows);
    // Worked for the 25 mm seat: 9.45e-06 m³/h × 1e6 / 60 = 0.1575 ml/min; 0.1575 / 0.15 = 1.05
    // bubbles; 0.1575 × 16 = 2.52 drops. The refused row leaves its number cells empty and carries
    // the German message. Each line ends in CR LF.
    EXPECT_EQ(csv, "p_in,medium,size,seat,limit_m3h,limit,unit,bubbles_per_min,drops_per_min,"
                   "status,message\r\n"
                   "3.5,\"Luft, trocken\",25 mm,25,9.45e-06,0.1575,ml/min,1.05,2.52,ok,\r\n"
                   "3.5,\"Luft, trocken\",50 mm,50,,,ml/min,,,refused,Die Zeile der "
                   "Sitztabelle für 50 mm hat einen negativen Faktor: der Grenzwert wäre "
                   "negativ.\r\n");
}
