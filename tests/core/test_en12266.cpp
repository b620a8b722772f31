// The EN 12266 leak limit.
#include <gtest/gtest.h>

#include "core/numbers/numbertext.h"
#include "core/standards/en12266.h"

using namespace kalvor;
using namespace kalvor::en12266;

namespace {

// Indexes into the calculator's rate list: only the indexes these tests use are named, so 2 and 4
// have no constant.
constexpr int kRateA = 0, kRateB = 1, kRateD = 3, kRateF = 5, kRateG = 6;

// A run as the calculator makes it of its lists' indexes and the DN as typed.
Result run(int rate, int medium, std::string_view dn, std::string_view separator = ".",
           bool inches = false)
{
    // Goes through the same index-to-value lookups and number reading as the calculator does, so a
    // bad index or DN text reaches compute as the calculator would pass it.
    return compute({rateOfIndex(rate), mediumOfIndex(medium), readNumber(dn, separator), inches});
}

} // namespace

TEST(En12266, ComputesTheWorkedLimits)
{
    struct Case
    {
        const char *dn;
        const char *separator;
        bool inches;
        int medium;
        int rate;
        double expectedDn;
        double expectedFactor;
        const char *shown;
    };
    // In every row the shown leak is DN × factor × 0.0000036. For example, 1000 × 6000 × 0.0000036
    // = 21.6, and 2 in is 50.8 mm, so 50.8 × 6000 × 0.0000036 = 1.09728. Rate A has factor 0, so
    // even a 1270 mm DN gives 0. The comma row shows that the separator is used both when reading
    // and when writing.
    const Case cases[] = {
        {"50", ".", false, kGasMedium, kRateD, 50, 30, "0.0054"},
        {"100", ".", false, kLiquidMedium, kRateF, 100, 1, "0.00036"},
        {"1000", ".", false, kGasMedium, kRateG, 1000, 6000, "21.6"},
        {"2", ".", true, kGasMedium, kRateG, 50.8, 6000, "1.09728"},
        {"10", ".", false, kLiquidMedium, kRateB, 10, 0.01, "0.0000004"},
        {"50", ".", true, kLiquidMedium, kRateA, 1270, 0, "0"},
        {"0", ".", false, kGasMedium, kRateG, 0, 6000, "0"},
        {"2,5", ",", false, kGasMedium, kRateD, 2.5, 30, "0,00027"},
        {"1000", ".", false, 4, kRateG, 1000, 6000, "21.6"}, // any index but 0 is the gas
    };
    for (const Case &c : cases) {
        const Result result = run(c.rate, c.medium, c.dn, c.separator, c.inches);
        // ASSERT ends this test at the first failed row, so the field checks below never look at a
        // run that was refused; the DN text names the row.
        ASSERT_TRUE(result.status.ok()) << c.dn;
        EXPECT_DOUBLE_EQ(result.dn, c.expectedDn) << c.dn;
        // The factor is compared exactly because it comes straight from the rate table, with no
        // arithmetic applied.
        EXPECT_EQ(result.factor, c.expectedFactor) << c.dn;
        EXPECT_EQ(formatLeak(result.leak, c.separator), c.shown) << c.dn;
    }
}

TEST(En12266, InchesAreTakenAsExtendedTimesTwentyFivePointFour)
{
    // 3.3 in with inches set.
    const Result result = run(kRateD, kGasMedium, "3.3", ".", true);
    ASSERT_TRUE(result.status.ok());
    // The expected value is the long double product rounded to double. EXPECT_EQ holds the
    // conversion to exactly those bits, which a plain double 25.4 * 3.3 need not match.
    EXPECT_EQ(result.dn, static_cast<double>(25.4L * 3.3));
}

TEST(En12266, FailedRunsGiveNoLimit)
{

    struct Case
    {
        int medium;
        const char *dn;
        MessageId message;
        const char *subject;
    };
    const Case cases[] = {
        {kNoMedium, "", MessageId::CalculateResults, ""}, // the medium check comes first
        {kGasMedium, "", MessageId::InvalidNumber, ""},
        {kGasMedium, "abc", MessageId::InvalidNumber, "abc"},
        {kGasMedium, "1.2.3", MessageId::InvalidNumber, "1.2.3"},
        {kGasMedium, "1e307", MessageId::ResultTooLarge, ""},
    };
    for (const Case &c : cases) {
        const Result result = run(kRateG, c.medium, c.dn);
        EXPECT_EQ(result.status.message, c.message) << c.dn;
        EXPECT_EQ(result.status.subject, c.subject) << c.dn;
        // A refused run leaves the leak at 0 rather than at a partial value.
        EXPECT_EQ(result.leak, 0) << c.dn;
    }
}

// A rate from an odd file is refused as a missing medium is, not answered with the last factor.
TEST(En12266, ARateOutsideTheListIsRefused)
{
    // kRateCount is one past the last index, so these cover below, just above and far above the
    // list.
    for (int rate : {-1, kRateCount, 99}) {
        const Result result = run(rate, kGasMedium, "100");
        EXPECT_EQ(result.status.message, MessageId::RateNotSelected) << rate;
        EXPECT_EQ(result.factor, 0);
        EXPECT_EQ(result.leak, 0);
    }
    // The medium is asked for first.
    EXPECT_EQ(run(-1, kNoMedium, "").status.message, MessageId::CalculateResults);
    // The German text a user sees for a rate that was refused.
    EXPECT_EQ(messageText(MessageId::RateNotSelected, Language::German), "Leckage Klasse wählen");
}
