// Conversion of a limit in m³/h into the eleven display units.
#include <array>

#include <gtest/gtest.h>

#include "core/numbers/numbertext.h"
#include "core/units/leakrate.h"

using namespace kalvor;

namespace {

// Converts a leak given in m³/h to the unit at that index and formats it. It dereferences
// convertLeak's result, so it is only for indices inside the unit list.
std::string shown(double leak, int unit, const char *separator = ".")
{
    return formatLeak(*convertLeak(leak, unit), separator);
}

} // namespace

TEST(LeakUnits, ListsTheElevenEntriesInOrder)
{
    const char *expected[] = {"m³/h",   "l/h",     "l/min",       "l/sec", "ml/min", "sccm",
                              "ml/sec", "mm³/sec", "Bubbles/min", "gal/h", "gal/min"};
    // The expected names must match the list in count as well as in order. findLeakUnit gives back
    // each name's index, so a name's position is its unit number.
    ASSERT_EQ(std::size(expected), kLeakUnits.size());
    for (size_t i = 0; i < kLeakUnits.size(); ++i) {
        EXPECT_EQ(kLeakUnits[i].text, expected[i]);
        EXPECT_EQ(findLeakUnit(expected[i]), static_cast<int>(i));
    }
    // Lookup is by exact text: "m3/h" with a plain 3 in place of ³ finds nothing and gives -1.
    EXPECT_EQ(findLeakUnit("m3/h"), -1);
}

TEST(LeakUnits, FactorsAreExtendedExpressionsLeftToRight)
{
    // 1 000 000 / 60 rounded, then divided by 0.15 and rounded again.
    volatile long double perMinute = 1000000.0L;
    // Each step goes through a volatile long double, so it is rounded to long double on its own.
    // That lets the comparison below be exact, with no tolerance.
    perMinute = perMinute / 60.0L;
    volatile long double bubbles = perMinute / 0.15L;
    EXPECT_EQ(kLeakUnits[8].factor, bubbles);
    // The l/min factor carries more precision than a double holds, so it must stay a long double.
    EXPECT_NE(static_cast<double>(kLeakUnits[2].factor), kLeakUnits[2].factor); // not a double
    EXPECT_EQ(kLeakUnits[4].factor, kLeakUnits[5].factor);                      // sccm = ml/min
}

TEST(LeakUnits, ConvertsTheWorkedLimits)
{
    struct Row
    {
        double leak;
        std::array<const char *, kLeakUnitCount> shown;
    };
    // Each row gives the limit in all eleven units, in list order. The texts keep at most seven
    // decimals and drop trailing zeros, so 0.00000036 m³/h reads 0.0000004. Worked for 0.0054
    // m³/h: 5.4 l/h; 5.4 / 60 = 0.09 l/min; 90 ml/min; 90 / 0.15 = 600 bubbles.
    const Row rows[] = {
        {0.0054,
         {"0.0054", "5.4", "0.09", "0.0015", "90", "90", "1.5", "1500", "600", "1.4265288",
          "0.0237755"}},
        {0.00036,
         {"0.00036", "0.36", "0.006", "0.0001", "6", "6", "0.1", "100", "40", "0.0951019",
          "0.001585"}},
        {1.09728,
         {"1.09728", "1097.28", "18.288", "0.3048", "18288", "18288", "304.8", "304800", "121920",
          "289.8706522", "4.8311775"}},
        {21.6,
         {"21.6", "21600", "360", "6", "360000", "360000", "6000", "6000000", "2400000",
          "5706.1152", "95.10192"}},
        {0.00000036,
         {"0.0000004", "0.00036", "0.000006", "0.0000001", "0.006", "0.006", "0.0001", "0.1",
          "0.04", "0.0000951", "0.0000016"}},
        {0, {"0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0"}},
    };
    for (const Row &row : rows) {
        for (int unit = 0; unit < kLeakUnitCount; ++unit)
            EXPECT_EQ(shown(row.leak, unit), row.shown[static_cast<size_t>(unit)])
                << row.leak << " in " << kLeakUnits[static_cast<size_t>(unit)].text;
    }
    // The separator replaces only the decimal mark.
    EXPECT_EQ(shown(0.0054, 0, ","), "0,0054");
    EXPECT_EQ(shown(0.0054, 1, ","), "5,4");
}

TEST(LeakUnits, NoUnitSelectedConvertsNothing)
{
    // An index outside 0 to kLeakUnitCount - 1 gives an empty optional. Index 0 gives back the
    // m³/h value unchanged, as a long double.
    EXPECT_FALSE(convertLeak(1, -1).has_value());
    EXPECT_FALSE(convertLeak(1, kLeakUnitCount).has_value());
    EXPECT_EQ(*convertLeak(0.25, 0), 0.25L);
}
