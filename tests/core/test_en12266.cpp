// The EN 12266 leak limit.
#include <gtest/gtest.h>

#include "core/numbers/numbertext.h"
#include "core/standards/en12266.h"

using namespace kalvor;
using namespace kalvor::en12266;

namespace {

constexpr int kRateA = 0, kRateB = 1, kRateD = 3, kRateF = 5, kRateG = 6;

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
        Fields fields;
        fields.UseMM = !c.inches;
        const CalcStatus status = CalculateResults(c.rate, c.medium, c.dn, c.separator, fields);
        ASSERT_TRUE(status.ok()) << c.dn;
        EXPECT_DOUBLE_EQ(fields.DN, c.expectedDn) << c.dn;
        EXPECT_EQ(fields.Factor, c.expectedFactor) << c.dn;
        EXPECT_EQ(formatLeak(fields.Leak, c.separator), c.shown) << c.dn;
    }
}

TEST(En12266, InchesAreTakenAsExtendedTimesTwentyFivePointFour)
{
    Fields fields;
    fields.UseMM = false;
    ASSERT_TRUE(CalculateResults(kRateD, kGasMedium, "3.3", ".", fields).ok());
    EXPECT_EQ(fields.DN, static_cast<double>(25.4L * 3.3));
}

TEST(En12266, FailedRunsKeepTheLastResult)
{
    Fields fields;
    ASSERT_TRUE(CalculateResults(kRateD, kGasMedium, "50", ".", fields).ok());
    const Fields before = fields;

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
        const CalcStatus status = CalculateResults(kRateG, c.medium, c.dn, ".", fields);
        EXPECT_EQ(status.message, c.message) << c.dn;
        EXPECT_EQ(status.subject, c.subject) << c.dn;
        EXPECT_EQ(fields.Leak, before.Leak) << c.dn;
    }
}

// A rate from an odd file is refused as a missing medium is, not answered with the last factor.
TEST(En12266, ARateOutsideTheListIsRefused)
{
    Fields fields;
    ASSERT_TRUE(CalculateResults(kRateD, kGasMedium, "50", ".", fields).ok());
    for (int rate : {-1, kRateCount, 99}) {
        const CalcStatus status = CalculateResults(rate, kGasMedium, "100", ".", fields);
        EXPECT_EQ(status.message, MessageId::RateNotSelected) << rate;
        EXPECT_EQ(fields.Factor, 30);
        EXPECT_EQ(formatLeak(fields.Leak, "."), "0.0054");
    }
    // The medium is asked for first.
    EXPECT_EQ(CalculateResults(-1, kNoMedium, "", ".", fields).message,
              MessageId::CalculateResults);
    EXPECT_EQ(messageText(MessageId::RateNotSelected, Language::German), "Leckage Klasse wählen");
}
