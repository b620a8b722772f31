// The IEC 60534-4 leak limits: the thirteen cases, their checks in order, the unit switches and
// the inputs that leave a formula without a value.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cmath>

#include <gtest/gtest.h>

#include "core/numbers/numbertext.h"
#include "core/standards/iec60534.h"

using namespace kalvor;
using namespace kalvor::iec60534;

namespace {

using Texts = InputTexts;

// The settings as texts, as the settings editors and the stored row hold them.
struct TextConfiguration
{
    // The three unit switches: pressures in psi, seat diameters in inches, flow coefficient as Cv.
    bool usePsi = false;
    bool useInch = false;
    bool useCv = false;
    // Two copies of the settings texts are kept because compute is handed both, read separately.
    // The test at the end shows that Pamb is taken from the stored copy.
    SettingsTexts editors;
    SettingsTexts stored;
    // A copy of the factory seat rows as (diameter, factor) points; tests replace or clear it to
    // check the table's bounds and signs.
    std::vector<TablePoint> seatTable;
};

// A calculator over the factory settings, in a locale with the given separator: texts read at
// each run, as the calculator window reads its editors.
class Calculator
{
public:
    // The factory texts are written with this separator, so a comma calculator reads its own
    // defaults correctly.
    explicit Calculator(std::string separator = ".") : separator(std::move(separator))
    {
        configuration.editors = factorySettingsTexts(this->separator);
        configuration.stored = configuration.editors;
        for (const SeatRow &row : kFactorySeatRows)
            configuration.seatTable.push_back({row.seatDia, row.factor});
    }

    // This writes both copies, so a test's setting applies whichever copy compute reads it from.
    void setting(SettingsColumn column, const std::string &text)
    {
        configuration.editors[column] = text;
        configuration.stored[column] = text;
    }

    Result run(LeakCase leakCase) { return run(static_cast<int>(leakCase)); }
    // The int overload lets a test pass an index that is not a LeakCase; the cast does not check
    // it.
    Result run(int index)
    {
        Inputs typed;
        typed.leakCase = static_cast<LeakCase>(index);
        // The inputs are reread from text on every run, so a test changes a run by editing the
        // texts between calls.
        readInputs(inputs, separator, typed);
        typed.configuration = {configuration.usePsi,
                               configuration.useInch,
                               configuration.useCv,
                               readSettings(configuration.editors, separator),
                               readSettings(configuration.stored, separator),
                               configuration.seatTable};
        typed.separator = separator;
        const Result result = compute(typed);
        // Kept so that shown() and the field checks look at the latest run.
        fields = result.fields;
        return result;
    }

    // The limit as the window would show it, in this calculator's separator.
    std::string shown() const { return formatLeak(fields[Field::Leak], separator); }

    std::string separator;
    TextConfiguration configuration;
    Texts inputs;
    Fields fields; // the last run's
};

Texts gasExample()
{
    // The input order is pin, pout, Kv, seat, xT, FL. The xT of 0.7 equals the default, which is
    // why the empty-xT test shows the same 715.8105398.
    return {"3.5", "0", "10", "", "0.7", ""};
}
Texts liquidExample()
{
    // The same pressures and Kv, but with an FL of 0.9, which equals the FL default.
    return {"3.5", "0", "10", "", "", "0.9"};
}

// A failed run gives no limit.
void expectNoLimit(const Result &result, const std::string &name)
{
    // The three ways a run can show that it gave no limit; each is checked, so none of them can be
    // left set alone.
    EXPECT_FALSE(result.computed) << name;
    EXPECT_FALSE(result.written.test(static_cast<size_t>(Field::Leak))) << name;
    EXPECT_EQ(result.limit(), 0) << name;
}

} // namespace

TEST(Iec60534, GasFlowAndItsFractions)
{
    struct Case
    {
        LeakCase leakCase;
        const char *shown;
    };
    // Each fraction is Q times the class share: 715.8105398 × 0.005 = 3.5790527, × 0.001 =
    // 0.7158105, × 0.0001 = 0.0715811 and × 0.000005 = 0.0035791. The shown values are rounded to
    // seven decimals.
    const Case cases[] = {
        {LeakCase::GasFlowQ, "715.8105398"}, {LeakCase::GasII, "3.5790527"},
        {LeakCase::GasIII, "0.7158105"},     {LeakCase::GasIV, "0.0715811"},
        {LeakCase::GasIVS1, "0.0035791"},
    };
    for (const Case &c : cases) {
        Calculator calculator;
        calculator.inputs = gasExample();
        const Result result = calculator.run(c.leakCase);
        ASSERT_TRUE(result.status.ok());
        EXPECT_EQ(calculator.shown(), c.shown);
        // The absolute inlet pressure is 3.5 above 1.01325. x is then 3.5 / 4.51325 ≈ 0.7755,
        // which is above xT = 0.7, so the sizing x is held at 0.7 and Y = 1 − 0.7 / (3 × 0.7) =
        // 2/3.
        EXPECT_DOUBLE_EQ(calculator.fields[Field::P1], 4.51325);
        EXPECT_NEAR(calculator.fields[Field::ChiValue], 0.7755, 5e-5);
        EXPECT_EQ(calculator.fields[Field::ChiSizing], 0.7);
        EXPECT_DOUBLE_EQ(calculator.fields[Field::YValue], 2.0 / 3.0);
        EXPECT_EQ(result.choked, true);
    }
}

TEST(Iec60534, GasFlowBelowTheChokedLimit)
{
    Calculator calculator;
    calculator.inputs = gasExample();
    // With pin 0.5, x = 0.5 / 1.51325 ≈ 0.3304, below xT, so the flow is not choked and Y = 1 −
    // 0.3304 / 2.1 ≈ 0.84266.
    calculator.inputs.pin = "0.5";
    const Result result = calculator.run(LeakCase::GasFlowQ);
    ASSERT_TRUE(result.status.ok());
    EXPECT_EQ(result.choked, false);
    EXPECT_NEAR(calculator.fields[Field::ChiValue], 0.3304, 5e-5);
    EXPECT_NEAR(calculator.fields[Field::YValue], 0.84266, 5e-6);
    EXPECT_NEAR(calculator.fields[Field::Flow], 208.42197, 5e-6);
}

TEST(Iec60534, LiquidFlowWithAndWithoutChokedPressureDrop)
{
    struct Case
    {
        const char *pin;
        bool choked;
        double sizing;
        const char *shown;
    };
    // The shown values are 10 × √3.5 and 10 × √5.6626. Unchoked, the sizing drop is the full 3.5;
    // choked, it is capped at 5.6626 below the 6 given.
    const Case cases[] = {
        {"3.5", false, 3.5, "18.7082869"},
        {"6", true, 5.6626, "23.7961998"},
    };
    for (const Case &c : cases) {
        Calculator calculator;
        calculator.inputs = liquidExample();
        calculator.inputs.pin = c.pin;
        const Result result = calculator.run(LeakCase::LiquidFlowQ);
        ASSERT_TRUE(result.status.ok()) << c.pin;
        EXPECT_EQ(calculator.shown(), c.shown);
        EXPECT_EQ(result.choked, c.choked);
        EXPECT_NEAR(calculator.fields[Field::FF], 0.95712, 5e-6);
        EXPECT_NEAR(calculator.fields[Field::DeltaPSizing], c.sizing, 5e-5);
    }
}

TEST(Iec60534, SeatCases)
{
    struct Case
    {
        LeakCase leakCase;
        const char *pin;
        const char *pout;
        const char *seat;
        bool inches;
        const char *shown;
    };
    // Class V gas scales with the seat: 100 mm gives 0.00108, and 2 in = 50.8 mm gives 50.8 ×
    // 0.0000108 ≈ 0.0005486. Class V gas needs no pressures, while liquid V and class VI rows
    // supply them.
    const Case cases[] = {
        {LeakCase::GasV, "", "", "100", false, "0.00108"},
        {LeakCase::GasV, "", "", "2", true, "0.0005486"},
        {LeakCase::LiquidV, "4", "0", "50", false, "0.0000036"},
        {LeakCase::GasVI, "4", "0", "50", false, "0.0000324"},
        {LeakCase::GasVI, "4", "0", "45", false, "0.000027"},
        {LeakCase::GasVI, "4", "0", "25", false, "0.0000108"},
        {LeakCase::GasVI, "4", "0", "400", false, "0.0020448"},
    };
    for (const Case &c : cases) {
        Calculator calculator;
        calculator.configuration.useInch = c.inches;
        calculator.inputs = {c.pin, c.pout, "", c.seat, "", ""};
        // Class V and VI never ask for Kv or the gas settings.
        for (SettingsColumn column : {SettingsColumn::GasM, SettingsColumn::GasT1,
                                      SettingsColumn::GasZ1, SettingsColumn::OtherN9})
            calculator.setting(column, "");
        const Result result = calculator.run(c.leakCase);
        ASSERT_TRUE(result.status.ok()) << c.seat;
        EXPECT_EQ(calculator.shown(), c.shown) << c.seat;
    }
}

// Class VI has table values only from 25 to 400 mm: outside them the run is refused, never
// answered with a limit of 0, which would read as "no leakage allowed".
TEST(Iec60534, ClassVIRefusesASeatOutsideTheTable)
{
    // These rows sit just inside and just outside each bound. In inches, 0.99 in = 25.146 mm is
    // inside and 0.98 in = 24.892 mm is outside; 15.74 in = 399.796 mm is inside and 15.75 in =
    // 400.05 mm is outside.
    const struct
    {
        const char *seat;
        bool inches;
        bool inside;
    } cases[] = {
        {"25", false, true},    {"24.9", false, false},   {"20", false, false},
        {"400", false, true},   {"400.01", false, false}, {"401", false, false},
        {"1000", false, false}, {"0.99", true, true},     {"0.98", true, false},
        {"15.74", true, true},  {"15.75", true, false},   {"20", true, false},
    };
    for (const auto &c : cases) {
        for (const char *separator : {".", ","}) {
            Calculator calculator(separator);
            calculator.configuration.useInch = c.inches;
            std::string seat = c.seat;
            // The seat is retyped with the locale's separator, so each bound is checked as read in
            // both locales.
            std::replace(seat.begin(), seat.end(), '.', separator[0]);
            calculator.inputs = {"4", "0", "", seat, "", ""};
            const Result result = calculator.run(LeakCase::GasVI);
            EXPECT_EQ(result.status.ok(), c.inside) << c.seat << (c.inches ? " in" : " mm");
            if (c.inside)
                continue;
            EXPECT_EQ(result.status.message, MessageId::SeatOutsideTable) << c.seat;
            expectNoLimit(result, c.seat);
            // The bounds in the text come from the status detail, not from fixed words.
            EXPECT_EQ(messageText(result.status.message, Language::English, result.status.subject,
                                  result.status.detail),
                      "The seat diameter is outside the seat table (25 to 400 mm).");
        }
    }

    // The bounds are the table's own, written as the limit is; an empty table is refused too.
    Calculator calculator(",");
    // Bounds are taken from the table in use, so 90 lies past its last row, 80, and they are
    // written with this calculator's comma.
    calculator.configuration.seatTable = {{12.5, 0.1}, {80, 0.9}};
    calculator.inputs = {"4", "0", "", "90", "", ""};
    Result result = calculator.run(LeakCase::GasVI);
    EXPECT_EQ(messageText(result.status.message, Language::German, result.status.subject,
                          result.status.detail),
              "Der Sitzdurchmesser liegt außerhalb der Sitztabelle (12,5 bis 80 mm).");
    // An empty table has its own message rather than a bounds message with no bounds.
    calculator.configuration.seatTable.clear();
    calculator.inputs.seat = "50";
    result = calculator.run(LeakCase::GasVI);
    EXPECT_EQ(result.status.message, MessageId::SeatTableEmpty);
}

// No permissible leak is below zero: a run that would give one says which setting or seat-table
// row is at fault. Exact zeros stay.
TEST(Iec60534, ANegativeLimitIsRefusedAndItsCauseNamed)
{
    const struct
    {
        LeakCase leakCase;
        SettingsColumn column;
        const char *text;
        MessageId message;
    } settings[] = {
        {LeakCase::GasII, SettingsColumn::OtherFp, "-1", MessageId::NegativeFP},
        {LeakCase::GasFlowQ, SettingsColumn::OtherN9, "-2600", MessageId::NegativeN9},
        {LeakCase::LiquidII, SettingsColumn::OtherFp, "-1", MessageId::NegativeFP},
        {LeakCase::LiquidFlowQ, SettingsColumn::OtherN1, "-1", MessageId::NegativeN1},
    };
    for (const auto &c : settings) {
        Calculator calculator;
        // This relies on the gas cases coming first in LeakCase, up to and including GasVI.
        calculator.inputs = c.leakCase <= LeakCase::GasVI ? gasExample() : liquidExample();
        calculator.setting(c.column, c.text);
        const Result result = calculator.run(c.leakCase);
        EXPECT_EQ(result.status.message, c.message) << static_cast<int>(c.leakCase);
        expectNoLimit(result, c.text);
    }
    EXPECT_EQ(messageText(MessageId::NegativeFP, Language::English),
              "FP in Other Settings is negative: the limit would be negative.");

    // A negative factor in the rows around the seat names the row.
    Calculator seat(",");
    // Seat 42 lies between the 40 and 50 rows, so the negative 40 row is used and named in the
    // subject.
    seat.configuration.seatTable = {{25, 0.15}, {40, -0.3}, {50, 0.45}};
    seat.inputs = {"4", "0", "", "42", "", ""};
    Result result = seat.run(LeakCase::GasVI);
    EXPECT_EQ(result.status.message, MessageId::NegativeSeatFactor);
    EXPECT_EQ(messageText(result.status.message, Language::German, result.status.subject),
              "Die Zeile der Sitztabelle für 40 mm hat einen negativen Faktor: der Grenzwert wäre "
              "negativ.");
    // At 35 the rows used are 25 and 40, so the 40 row is still the one at fault.
    seat.inputs.seat = "35"; // the lower row is sound, the upper one is not
    EXPECT_EQ(seat.run(LeakCase::GasVI).status.subject, "40");
    seat.inputs.seat = "25";
    // An exact hit on the 25 row uses only that row, so the negative row further on does not
    // matter.
    EXPECT_TRUE(seat.run(LeakCase::GasVI).status.ok()); // the row's own factor is positive

    // Zero is no problem: equal pressures, a zero factor.
    seat.configuration.seatTable = {{25, 0}, {50, 0}};
    seat.inputs.seat = "30";
    ASSERT_TRUE(seat.run(LeakCase::GasVI).status.ok());
    EXPECT_EQ(seat.shown(), "0");
}

TEST(Iec60534, EqualPressuresGiveZero)
{
    for (LeakCase leakCase : {LeakCase::GasFlowQ, LeakCase::GasII, LeakCase::LiquidFlowQ,
                              LeakCase::LiquidIVS1, LeakCase::GasVI, LeakCase::LiquidV}) {
        Calculator calculator;
        // Equal pin and pout give a zero pressure drop, and every flow and seat case then shows 0.
        calculator.inputs = {"2", "2", "10", "50", "", ""};
        const Result result = calculator.run(leakCase);
        ASSERT_TRUE(result.status.ok()) << static_cast<int>(leakCase);
        EXPECT_EQ(calculator.shown(), "0") << static_cast<int>(leakCase);
    }
}

TEST(Iec60534, UnitSwitches)
{
    Calculator psi;
    psi.configuration.usePsi = true;
    psi.setting(SettingsColumn::OtherPamb, "14.7");
    psi.inputs = {"50", "0", "10", "", "", ""};
    // PConvert is the psi-to-bar factor: ΔP = 50 × 0.069 = 3.45 and P1 = (50 + 14.7) × 0.069 =
    // 4.4643.
    ASSERT_TRUE(psi.run(LeakCase::GasFlowQ).status.ok());
    EXPECT_DOUBLE_EQ(psi.fields[Field::PConvert], 0.069);
    EXPECT_DOUBLE_EQ(psi.fields[Field::P1], 4.4643);
    EXPECT_DOUBLE_EQ(psi.fields[Field::DeltaP], 3.45);

    Calculator cv;
    cv.configuration.useCv = true;
    cv.inputs = gasExample();
    ASSERT_TRUE(cv.run(LeakCase::GasFlowQ).status.ok());
    // A Cv of 10 is taken as a Kv of 10 × 0.8646.
    EXPECT_DOUBLE_EQ(cv.fields[Field::KVSValue], 8.646);

    Calculator inch;
    inch.configuration.useInch = true;
    inch.inputs.seat = "4";
    ASSERT_TRUE(inch.run(LeakCase::GasV).status.ok());
    // 4 in × 25.4 = 101.6 mm.
    EXPECT_DOUBLE_EQ(inch.fields[Field::SeatDia], 101.6);
}

TEST(Iec60534, EmptyXtAndFlTakeTheirDefaultsInTheLocale)
{
    // The xt flag is true when xT took its default; otherwise FL did.
    const struct
    {
        LeakCase leakCase;
        bool xt; // xT took its default, else FL
        Field field;
        double factor;
        const char *text;
        const char *shown;
    } cases[] = {
        {LeakCase::GasFlowQ, true, Field::XT, kDefaultXt, "0,7", "715,8105398"},
        {LeakCase::LiquidFlowQ, false, Field::FL, kDefaultFl, "0,9", "18,7082869"},
    };
    for (const auto &c : cases) {
        Calculator calculator(",");
        calculator.inputs = {"3,5", "0", "10", "", "", ""};
        const Result result = calculator.run(c.leakCase);
        ASSERT_TRUE(result.status.ok()) << c.text;
        EXPECT_EQ(result.xtDefaulted, c.xt) << c.text;
        EXPECT_EQ(result.flDefaulted, !c.xt) << c.text;
        EXPECT_EQ(result.fields[c.field], c.factor) << c.text;
        // The default is written in the locale, 0,7 not 0.7, so the window can fill the empty
        // editor with text it can read back.
        EXPECT_EQ(defaultText(c.factor, ","), c.text);
        EXPECT_EQ(calculator.shown(), c.shown);
    }

    Calculator gas(",");
    // An empty pin stops the run at the first check, before xT is looked at, so no default is
    // recorded.
    gas.inputs = {"", "0", "10", "", "", ""};
    // A run that stops before it reads xT leaves it empty.
    EXPECT_FALSE(gas.run(LeakCase::GasFlowQ).xtDefaulted);
}

TEST(Iec60534, ChecksRunInOrderAndOnlyTheFirstFailureCounts)
{
    struct Case
    {
        const char *name;
        LeakCase leakCase;
        std::vector<SettingsColumn> emptySettings;
        Texts inputs;
        MessageId expected;
    };
    const Texts full = {"3.5", "0", "10", "50", "", ""};
    // Most rows blank both the field they expect and one checked after it, so the message proves
    // the earlier check ran first. Class V gas reports the seat even with every input empty,
    // because it needs no pressures; liquid class V asks for them first.
    const std::vector<Case> cases = {
        {"pin before N9",
         LeakCase::GasII,
         {SettingsColumn::OtherN9},
         {"", "", "", "", "", ""},
         MessageId::CommonAll1},
        {"pout", LeakCase::GasII, {}, {"3.5", "", "10", "", "", ""}, MessageId::CommonAll2},
        {"pin below pout",
         LeakCase::LiquidV,
         {},
         {"2", "3", "", "", "", ""},
         MessageId::CommonAll3},
        {"pamb", LeakCase::GasVI, {SettingsColumn::OtherPamb}, full, MessageId::CommonAll4},
        {"N9",
         LeakCase::GasFlowQ,
         {SettingsColumn::OtherN9, SettingsColumn::GasM},
         full,
         MessageId::Common1_4_1},
        {"gas FP",
         LeakCase::GasIII,
         {SettingsColumn::OtherFp, SettingsColumn::GasT1},
         full,
         MessageId::Common1_4_2},
        {"T1",
         LeakCase::GasIV,
         {SettingsColumn::GasT1, SettingsColumn::GasZ1},
         full,
         MessageId::Common1_4_3},
        {"Z1",
         LeakCase::GasIV,
         {SettingsColumn::GasZ1, SettingsColumn::GasM},
         full,
         MessageId::Common1_4_4},
        {"M",
         LeakCase::GasIVS1,
         {SettingsColumn::GasM},
         {"3.5", "0", "", "", "", ""},
         MessageId::Common1_4_5},
        {"gas KVS", LeakCase::GasII, {}, {"3.5", "0", "", "", "", ""}, MessageId::Common1_4_6},
        {"liquid KVS before N1",
         LeakCase::LiquidII,
         {SettingsColumn::OtherN1},
         {"3.5", "0", "", "", "", ""},
         MessageId::Liquid1},
        {"N1",
         LeakCase::LiquidFlowQ,
         {SettingsColumn::OtherN1, SettingsColumn::OtherFp},
         full,
         MessageId::Liquid2},
        {"liquid FP",
         LeakCase::LiquidIII,
         {SettingsColumn::OtherFp, SettingsColumn::LiquidPc},
         full,
         MessageId::Liquid3},
        {"Pc",
         LeakCase::LiquidIV,
         {SettingsColumn::LiquidPc, SettingsColumn::LiquidPv},
         full,
         MessageId::Liquid4},
        {"Pv",
         LeakCase::LiquidIV,
         {SettingsColumn::LiquidPv, SettingsColumn::LiquidP0},
         full,
         MessageId::Liquid5},
        {"P0",
         LeakCase::LiquidIVS1,
         {SettingsColumn::LiquidP0, SettingsColumn::LiquidP1},
         full,
         MessageId::Liquid6},
        {"P1", LeakCase::LiquidIVS1, {SettingsColumn::LiquidP1}, full, MessageId::Liquid7},
        {"seat of class V", LeakCase::GasV, {}, {"", "", "", "", "", ""}, MessageId::Common5},
        {"seat of class VI", LeakCase::GasVI, {}, {"3.5", "0", "", "", "", ""}, MessageId::Common5},
        {"liquid class V needs pressures",
         LeakCase::LiquidV,
         {},
         {"", "", "", "50", "", ""},
         MessageId::CommonAll1},
    };
    for (const Case &c : cases) {
        Calculator calculator;
        for (SettingsColumn column : c.emptySettings)
            calculator.setting(column, "");
        calculator.inputs = c.inputs;
        const Result result = calculator.run(c.leakCase);
        EXPECT_EQ(result.status.message, c.expected) << c.name;
        expectNoLimit(result, c.name);
    }
}

TEST(Iec60534, InputsWithoutAValueEndTheRunWithoutALimit)
{
    struct Case
    {
        const char *name;
        LeakCase leakCase;
        SettingsColumn column;
        const char *setting;
        Texts inputs;
        MessageId expected;
    };
    const Texts gas = {"3.5", "0", "10", "", "", ""};
    // A zero or negative under a root, or as a divisor, ends the run with its own message. Text
    // that does not read in the '.' locale, such as "warm" or "1,013", gives InvalidNumber. Values
    // near the double limit give ResultTooLarge.
    const Case cases[] = {
        {"M 0", LeakCase::GasFlowQ, SettingsColumn::GasM, "0", gas, MessageId::ZeroMolarMass},
        {"T1 0", LeakCase::GasII, SettingsColumn::GasT1, "0", gas, MessageId::ZeroGasTemperature},
        {"Z1 0", LeakCase::GasII, SettingsColumn::GasZ1, "0", gas, MessageId::ZeroCompressibility},
        {"M negative", LeakCase::GasII, SettingsColumn::GasM, "-28.97", gas,
         MessageId::NegativeGasRoot},
        {"P1 0",
         LeakCase::GasII,
         SettingsColumn::OtherPamb,
         "0",
         {"0", "0", "10", "", "", ""},
         MessageId::ZeroInletPressure},
        {"P1 negative", LeakCase::GasII, SettingsColumn::OtherPamb, "-5", gas,
         MessageId::NegativeGasRoot},
        {"xT 0",
         LeakCase::GasII,
         SettingsColumn::GasM,
         "28.97",
         {"3.5", "0", "10", "", "0", ""},
         MessageId::ZeroXT},
        {"T1 text", LeakCase::GasII, SettingsColumn::GasT1, "warm", gas, MessageId::InvalidNumber},
        {"Pc 0", LeakCase::LiquidII, SettingsColumn::LiquidPc, "0", gas,
         MessageId::ZeroCriticalPressure},
        {"Pv negative", LeakCase::LiquidII, SettingsColumn::LiquidPv, "-1", gas,
         MessageId::NegativeVapourRatio},
        {"p1 0", LeakCase::LiquidII, SettingsColumn::LiquidP1, "0", gas,
         MessageId::ZeroLiquidDensity},
        {"Pv above P1", LeakCase::LiquidII, SettingsColumn::LiquidPv, "200", gas,
         MessageId::NegativeLiquidRoot},
        {"Pamb text", LeakCase::GasVI, SettingsColumn::OtherPamb, "1,013", gas,
         MessageId::InvalidNumber},
        {"flow overflows",
         LeakCase::GasFlowQ,
         SettingsColumn::OtherN9,
         "1e300",
         {"3.5", "0", "1e300", "", "", ""},
         MessageId::ResultTooLarge},
        {"pressure overflows",
         LeakCase::LiquidV,
         SettingsColumn::OtherPamb,
         "1e308",
         {"1e308", "0", "", "5", "", ""},
         MessageId::ResultTooLarge},
        {"limit too large to show",
         LeakCase::GasV,
         SettingsColumn::GasM,
         "1",
         {"", "", "", "1e300", "", ""},
         MessageId::ResultTooLarge},
    };
    for (const Case &c : cases) {
        Calculator calculator;
        calculator.setting(c.column, c.setting);
        calculator.inputs = c.inputs;
        const Result result = calculator.run(c.leakCase);
        EXPECT_EQ(result.status.message, c.expected) << c.name;
        expectNoLimit(result, c.name);
        // Even a refused run leaves no infinity or NaN in any field.
        for (double value : result.fields.values)
            EXPECT_TRUE(std::isfinite(value)) << c.name;
    }
}

TEST(Iec60534, StoredRowValuesAreReadFromTheRowNotTheEditor)
{
    Calculator calculator;
    calculator.inputs = gasExample();
    // Only the editor changes here; P1 stays 3.5 + 1.01325, so Pamb comes from the stored row.
    calculator.configuration.editors[SettingsColumn::OtherPamb] = "5"; // not yet stored
    ASSERT_TRUE(calculator.run(LeakCase::GasFlowQ).status.ok());
    EXPECT_DOUBLE_EQ(calculator.fields[Field::P1], 4.51325);
}

TEST(Iec60534, IndexOutsideTheCasesDoesNothing)
{
    Calculator calculator;
    calculator.inputs = gasExample();
    // There are thirteen cases, 0 to 12. An index outside them reports no error and gives no
    // limit.
    for (int index : {-1, 13}) {
        const Result result = calculator.run(index);
        EXPECT_TRUE(result.status.ok());
        expectNoLimit(result, std::to_string(index));
    }
}

// Class V takes no factor; class VI takes the seat table's, the flow cases their share.
TEST(Iec60534, FactorIsWrittenByTheCasesThatUseIt)
{
    Calculator calculator;
    calculator.inputs = gasExample();
    calculator.inputs.seat = "50";
    ASSERT_TRUE(calculator.run(LeakCase::GasII).status.ok());
    // GasII writes its share, 0.005; GasV writes no factor; GasVI writes the table factor at 50
    // mm, 0.45.
    EXPECT_EQ(calculator.fields[Field::Factor], 0.005);
    const Result classV = calculator.run(LeakCase::GasV);
    ASSERT_TRUE(classV.status.ok());
    EXPECT_FALSE(classV.written.test(static_cast<size_t>(Field::Factor)));
    ASSERT_TRUE(calculator.run(LeakCase::GasVI).status.ok());
    EXPECT_EQ(calculator.fields[Field::Factor], 0.45);
}

// A run reads its inputs and gives its result, and nothing else: the same inputs give the same
// bits, whatever ran before.
TEST(Iec60534, ARunDependsOnItsInputsAlone)
{
    Calculator calculator;
    calculator.inputs = gasExample();
    calculator.inputs.seat = "50";
    // The runs in between use other cases and write other fields, so any state left behind would
    // show in the second GasII run.
    const Result first = calculator.run(LeakCase::GasII);
    calculator.run(LeakCase::LiquidFlowQ);
    calculator.run(LeakCase::GasVI);
    const Result again = calculator.run(LeakCase::GasII);
    ASSERT_TRUE(again.status.ok());
    EXPECT_EQ(again.written, first.written);
    // Bits are compared rather than values, so a sign of zero or a NaN pattern must match too.
    for (size_t i = 0; i < first.fields.values.size(); ++i)
        EXPECT_EQ(std::bit_cast<uint64_t>(again.fields.values[i]),
                  std::bit_cast<uint64_t>(first.fields.values[i]))
            << fieldName(static_cast<Field>(i));
}
