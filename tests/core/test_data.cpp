// Number text (cleaning, parsing, both display formats) and the seat-table interpolation.
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "core/standards/interpolation.h"
#include "core/numbers/numbertext.h"
#include "core/settings/schema.h"

using namespace kalvor;

namespace {

// One text case: the input, the decimal separator, and the expected text, left null where only a
// refusal is checked.
struct TextCase
{
    const char *input;
    const char *separator;
    const char *expected;
};

} // namespace

TEST(cleanNumberText, KeepsDigitsAndTheFirstSeparator)
{
    // Only ASCII digits and the first separator are kept, and a separator with no digit on one
    // side gains a 0. "1,2,3" keeps the first comma and drops the second, giving "1,23"; signs,
    // exponent letters and other separators are removed.
    const TextCase cases[] = {
        {"", ",", ""},
        {"12,5", ",", "12,5"},
        {",5", ",", "0,5"},
        {"5,", ",", "5,0"},
        {",", ",", "0,0"},
        {"1,2,3", ",", "1,23"},
        {"12.5", ",", "125"},
        {"-3", ",", "3"},
        {"1e3", ",", "13"},
        {" 7 bar", ",", "7"},
        {"abc", ",", ""},
        {"1,000.5", ".", "1000.5"},
        {"3,5", ".", "35"},
        {"-2,5", ",", "2,5"},
        {"\xd9\xa1\xd9\xa2", ",", ""}, // Arabic-Indic digits are not digits here
        {"4\xc2\xa0"
         "2",
         ",", "42"}, // a no-break space between digits
    };
    for (const TextCase &c : cases)
        EXPECT_EQ(cleanNumberText(c.input, c.separator), c.expected) << '"' << c.input << '"';
}

TEST(FormatLeak, ShowsAtMostSevenDecimalsWithoutTrailingZeros)
{
    struct Case
    {
        long double value;
        const char *separator;
        const char *expected;
    };
    // Values are rounded at the seventh decimal with ties away from zero, trailing zeros are cut,
    // and a result that rounds to zero never shows a minus sign. 0.00000036 rounds to 0.0000004,
    // while 0.00000004 rounds to 0.
    const Case cases[] = {
        {0.0054, ".", "0.0054"},
        {0.0054, ",", "0,0054"},
        {0, ".", "0"},
        {-0.0L, ".", "0"},
        {21.6, ".", "21.6"},
        {6000000, ".", "6000000"},
        {0.00000036, ".", "0.0000004"}, // rounded at the seventh decimal
        {0.00000004, ".", "0"},
        {-0.00000001, ".", "0"}, // no "-0"
        {-1.5, ",", "-1,5"},
        {0.00390625L, ".", "0.0039063"}, // an exact tie goes away from zero
        {-0.00390625L, ".", "-0.0039063"},
        {0.99999999999L, ".", "1"}, // the carry reaches the integer part
        {999.99999996L, ".", "1000"},
        {123456789.125L, ".", "123456789.125"},
        {1e17L, ".", "100000000000000000"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(formatLeak(c.value, c.separator), c.expected) << static_cast<double>(c.value);
}

TEST(FormatLeak, RoundsTheEighteenDigitValue)
{
    // 0.0000001499999999999999999 carries more digits than an x87 value shows: at 18 significant
    // digits it is the tie 0.00000015, which rounds up.
    EXPECT_EQ(formatLeak(0.0000001499999999999999999L, "."), "0.0000002");
    // With these fewer digits the value stays below the tie 0.00000015, so it rounds down to
    // 0.0000001.
    EXPECT_EQ(formatLeak(0.00000014999999999L, "."), "0.0000001");
}

TEST(FormatLeak, FastPathAgreesWithTheExactOne)
{
    // Random magnitudes, and values right at and around halves of the seventh decimal.
    std::mt19937_64 random(12266);
    std::uniform_real_distribution<double> exponent(-12, 12);
    std::vector<long double> values;
    // 200000 magnitudes spread evenly in exponent from 10^-12 to 10^12, with alternating signs.
    for (int i = 0; i < 200000; ++i)
        values.push_back(std::pow(10.0L, exponent(random)) * (i % 2 ? 1 : -1));
    for (long long k = 0; k < 20000; ++k) {
        // k * 7919 % 10000000 spreads k over the seven-decimal steps, and the added 0.5 puts the
        // value on a half. For k = 1 this is 7919.5 / 1e7 = 0.00079195. Its two nearest neighbours
        // and a value scaled through double are added beside it.
        const long double half = (static_cast<long double>(k * 7919 % 10000000) + 0.5L) / 1e7L;
        values.push_back(half);
        values.push_back(std::nextafter(half, 0.0L));
        values.push_back(std::nextafter(half, 1.0L));
        values.push_back(static_cast<double>(half) * 1000);
    }
    // ASSERT stops at the first disagreement, so the printed value is the first one where the two
    // paths differ.
    for (long double value : values)
        ASSERT_EQ(formatLeak(value, "."), detail::formatLeakExact(value, "."))
            << static_cast<double>(value);
}

TEST(FormatLeak, ShowsNothingForValuesWithoutDigits)
{
    // Infinity and NaN format as empty text. Finite values pass isShowable only below 1e18 in
    // magnitude: 1e18 fails, while -9.9e17 passes.
    EXPECT_EQ(formatLeak(std::numeric_limits<long double>::infinity(), "."), "");
    EXPECT_EQ(formatLeak(std::numeric_limits<long double>::quiet_NaN(), "."), "");
    EXPECT_FALSE(isShowable(std::numeric_limits<long double>::infinity()));
    EXPECT_FALSE(isShowable(1e18L));
    EXPECT_TRUE(isShowable(-9.9e17L));
}

TEST(FormatStored, UsesFifteenDigitsInPlainNotation)
{
    struct Case
    {
        double value;
        const char *separator;
        const char *expected;
    };
    // At 15 significant digits, 0.1 + 0.2 prints as 0.3. 123456789012345678 keeps its first 15
    // digits, and the rest become zeros; large and tiny values are written out in full, never with
    // an exponent.
    const Case cases[] = {
        {3.5, ",", "3,5"},
        {3.5, ".", "3.5"},
        {4.25, ",", "4,25"},
        {0, ",", "0"},
        {0.00005, ".", "0.00005"},
        {1e-10, ".", "0.0000000001"},
        {0.1 + 0.2, ".", "0.3"},
        {1e20, ".", "100000000000000000000"},
        {123456789012345678.0, ".", "123456789012346000"},
        {-2.5, ",", "-2,5"},
        {288.6, ",", "288,6"},
        {1.01325, ",", "1,01325"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(formatStored(c.value, c.separator), c.expected) << c.value;
}

TEST(ParseNumber, ReadsTheLocaleNotation)
{
    struct Case
    {
        const char *text;
        const char *separator;
        double expected;
    };
    // Surrounding spaces, a leading + or -, a bare separator at either end and an exponent in
    // either case are accepted. An exponent too small for a double gives zero rather than a
    // refusal, however many digits it has.
    const Case cases[] = {
        {"12,5", ",", 12.5},
        {" 3,5 ", ",", 3.5},
        {"-2,5", ",", -2.5},
        {"+4", ",", 4},
        {",5", ",", 0.5},
        {"5,", ",", 5},
        {"1e3", ",", 1000},
        {"1,5E-2", ",", 0.015},
        {"1000.5", ".", 1000.5},
        {"0.0234", ".", 0.0234},
        {"1e-400", ".", 0},
        {"1e-5000", ".", 0},
        {"-0,0001e-99999999999999999999", ",", -0.0},
        {"000.00001e-320", ".", 0},
    };
    for (const Case &c : cases) {
        const std::optional<double> value = parseNumber(c.text, c.separator);
        ASSERT_TRUE(value.has_value()) << c.text;
        EXPECT_EQ(*value, c.expected) << c.text;
    }
}

// Whole numbers are read without std::from_chars up to 15 digits: the same double, bit for bit,
// on both sides of that length.
TEST(ParseNumber, ReadsWholeNumbersAsFromChars)
{
    // The lengths sit on both sides of 15 digits. 9007199254740993 is 2^53 + 1, which has no exact
    // double, and 18446744073709551616 is 2^64, so the bit comparison checks that both ways round
    // alike.
    for (const char *text :
         {"0", "7", "250", "00100", "4000", "999999999999999", "000000000000001",
          "9007199254740993", "1234567890123456", "99999999999999999999", "18446744073709551616"}) {
        double expected = 0;
        std::from_chars(text, text + std::strlen(text), expected);
        for (const char *separator : {".", ","}) {
            const std::optional<double> value = parseNumber(text, separator);
            ASSERT_TRUE(value.has_value()) << text;
            EXPECT_EQ(std::bit_cast<uint64_t>(*value), std::bit_cast<uint64_t>(expected)) << text;
        }
    }
}

TEST(ParseNumber, RefusesWhatIsNoNumber)
{
    // Refused: a foreign or repeated separator, group separators, a bare or missing exponent, inf
    // and nan, overflow, hex, a doubled sign, an inner space, a lone separator or sign, and a
    // non-ASCII digit.
    const TextCase cases[] = {
        {"", ",", nullptr},
        {" ", ",", nullptr},
        {"abc", ",", nullptr},
        {"12.5", ",", nullptr},
        {"1,2,3", ",", nullptr},
        {"1.000", ",", nullptr},
        {"1,000.5", ".", nullptr},
        {"1e", ".", nullptr},
        {"e5", ".", nullptr},
        {"inf", ".", nullptr},
        {"nan", ".", nullptr},
        {"1e400", ".", nullptr},
        {"0.1e99999999999999999999", ".", nullptr},
        {"0x10", ".", nullptr},
        {"--1", ".", nullptr},
        {"1 000", ".", nullptr},
        {",", ",", nullptr},
        {"\xd9\xa1", ".", nullptr},
        {"-", ".", nullptr},
    };
    for (const TextCase &c : cases)
        EXPECT_FALSE(parseNumber(c.input, c.separator).has_value()) << '"' << c.input << '"';
}

TEST(ParseNumber, ReadsBackWhatFormatStoredWrites)
{
    // Extremes such as the largest double and the smallest subnormal are included;
    // EXPECT_DOUBLE_EQ allows a few units of last-place error, so the 15 digits need not give back
    // the exact bits.
    for (double value : {3.5, 0.0234, 288.6, 1e-7, 123456.789, 1e20, 1.7976931348623157e308,
                         -1.7976931348623157e308, 5e-324}) {
        for (const char *separator : {".", ","}) {
            const std::optional<double> back =
                parseNumber(formatStored(value, separator), separator);
            ASSERT_TRUE(back.has_value());
            EXPECT_DOUBLE_EQ(*back, value);
        }
    }
}

namespace {

// Turns kFactorySeatRows into interpolation points in table order, with each seat diameter paired
// with its factor.
std::vector<TablePoint> factorySeats()
{
    std::vector<TablePoint> rows;
    for (const SeatRow &row : kFactorySeatRows)
        rows.push_back({row.seatDia, row.factor});
    return rows;
}

} // namespace

TEST(interpolateTable, InterpolatesTheFactorySeatTable)
{
    struct Case
    {
        double seat;
        double factor;
    };
    // The cases are exact rows, points between rows, and points just outside the first and last
    // rows; anything outside the table gives 0.
    const Case cases[] = {
        {40, 0.3}, {45, 0.375}, {25, 0.15},   {400, 28.4}, {20, 0},
        {401, 0},  {24.999, 0}, {400.001, 0}, {375, 25},   {60, 0.55},
    };
    const std::vector<TablePoint> seats = factorySeats();
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(interpolateTable(c.seat, seats), c.factor) << c.seat;

    // Reversing the rows and swapping two more still gives 0.375 at 45, so the result must not
    // depend on row order.
    std::vector<TablePoint> shuffled(seats.rbegin(), seats.rend());
    std::swap(shuffled[2], shuffled[7]);
    EXPECT_DOUBLE_EQ(interpolateTable(45, shuffled), 0.375);
}

TEST(interpolateTable, HandlesSmallAndOddTables)
{
    const std::vector<TablePoint> none;
    EXPECT_EQ(interpolateTable(0, none), 0); // no neighbours: 0, not a division by zero
    EXPECT_EQ(interpolateTable(5, none), 0);

    const std::vector<TablePoint> one = {{50, 0.45}};
    EXPECT_EQ(interpolateTable(50, one), 0.45);
    EXPECT_EQ(interpolateTable(49.9, one), 0);

    // At 15 the lower neighbour is the first row at 10 with factor 1 and the upper is 3, so
    // halfway gives (1 + 3) / 2 = 2.
    const std::vector<TablePoint> duplicates = {{10, 1}, {10, 2}, {20, 3}};
    EXPECT_EQ(interpolateTable(10, duplicates), 1);
    EXPECT_EQ(interpolateTable(15, duplicates), 2); // the first duplicate is the lower neighbour

    // Rows at 0 or below never become the lower neighbour.
    const std::vector<TablePoint> signedRows = {{-10, 5}, {0, 7}, {10, 9}};
    // With no usable lower row, 5 lies halfway from zero at 0 to the row at 10, giving 9 / 2 =
    // 4.5; an exact row at 0 still returns its own factor, 7.
    EXPECT_EQ(interpolateTable(5, signedRows), 4.5);
    EXPECT_EQ(interpolateTable(-5, signedRows), 0);
    EXPECT_EQ(interpolateTable(0, signedRows), 7);
}

TEST(Schema, FactoryDefaultsFollowTheSeparator)
{
    // The factory texts use the given separator. Parsing the comma texts with "," must give the
    // same numbers as parsing the dot texts with "."; name columns stay plain words.
    const SettingsTexts german = factorySettingsTexts(",");
    EXPECT_EQ(german[SettingsColumn::LiquidPv], "0,0234");
    EXPECT_EQ(german[SettingsColumn::GasT1], "288,6");
    EXPECT_EQ(german[SettingsColumn::OtherPamb], "1,01325");
    EXPECT_EQ(german[SettingsColumn::OtherN9], "2600");
    EXPECT_EQ(german[SettingsColumn::LiquidName], "Water");
    EXPECT_EQ(german[SettingsColumn::GasName], "Air");
    for (SettingsColumn column : {SettingsColumn::LiquidPv, SettingsColumn::GasT1,
                                  SettingsColumn::GasM, SettingsColumn::OtherPamb}) {
        EXPECT_EQ(parseNumber(german[column], ","),
                  parseNumber(factorySettingsTexts(".")[column], "."));
    }
    // Looking up a column by its text gives the enum's index, and an unknown name gives -1.
    EXPECT_EQ(findSettingsColumn("otherfp"), static_cast<int>(SettingsColumn::OtherFp));
    EXPECT_EQ(findSettingsColumn("Nothing"), -1);
}
