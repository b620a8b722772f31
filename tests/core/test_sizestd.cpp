// The standards held as data: ISO 5208, API 598, API 6D and MSS SP-61, their sizes and verdicts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "core/numbers/numbertext.h"
#include "core/standards/sizestandard.h"
#include "core/verdict/sizedlimits.h"
#include "core/verdict/sizedverdict.h"

using namespace kalvor;
using namespace kalvor::sizestd;

namespace {

// Looks up the standard by name, then finds the choice by name inside that standard's entry of
// sizeStandards(). The index from findSizeStandard is used as a position in that list. volumes
// defaults to empty, so the run uses whatever bubble and drop sizes Inputs holds by default.
Result run(std::string_view standard, std::string_view choice, Medium medium, SizeBasis basis,
           double size, CountVolumes volumes = {})
{
    Inputs inputs;
    inputs.standard = findSizeStandard(standard);
    inputs.choice = findChoice(sizeStandards()[static_cast<size_t>(inputs.standard)], choice);
    inputs.medium = medium;
    inputs.basis = basis;
    inputs.size = size;
    inputs.volumes = volumes;
    return compute(inputs);
}

// Matches on the English name and unit together and returns a copy of the first matching step, or
// nullopt if none matches.
std::optional<Step> findStep(const Result &result, std::string_view name, std::string_view unit)
{
    for (const Step &step : result.steps()) {
        if (step.name(Language::English) == name && step.unit(Language::English) == unit)
            return step;
    }
    return std::nullopt;
}

// ISO 5208:2015's table (values as in 2008): mm³/s and drops or bubbles per second, per mm of DN.
struct IsoRow
{
    // The rate's letter code, matched against the standard's choices through findChoice.
    const char *rate;
    // Per mm of DN: the two volumes are in mm³/s, and the drop and bubble counts are per second.
    double liquidVolume, liquidDrops, gasVolume, gasBubbles;
};
// Rate A is left out because it allows no visible leakage; the test checks it on its own.
constexpr IsoRow kIsoRows[] = {
    {"AA", 0.006, 0.0001, 0.18, 0.003}, {"B", 0.01, 0.00016, 0.3, 0.0046},
    {"C", 0.03, 0.0005, 3, 0.0458},     {"CC", 0.08, 0.0013, 22.3, 0.3407},
    {"D", 0.1, 0.0016, 30, 0.4584},     {"E", 0.3, 0.0048, 300, 4.5837},
    {"EE", 0.39, 0.0062, 470, 7.1293},  {"F", 1, 0.016, 3000, 45.837},
    {"G", 2, 0.032, 6000, 91.673},
};

} // namespace

// Each case is a size given in one basis and the DN and NPS expected back: NPS 1.25 pairs with DN
// 32, and DN 90 pairs with NPS 3.5.
TEST(NominalSize, PairsDnAndNpsAsIso6708)
{
    struct Case
    {
        SizeBasis basis;
        double given, dn, nps;
    };
    const Case cases[] = {
        {SizeBasis::Nps, 0.125, 6, 0.125}, {SizeBasis::Nps, 1.25, 32, 1.25},
        {SizeBasis::Dn, 90, 90, 3.5},      {SizeBasis::Dn, 115, 115, 4.5},
        {SizeBasis::Nps, 42, 1050, 42},    {SizeBasis::Dn, 1200, 1200, 48},
        {SizeBasis::Nps, 22, 550, 22},     {SizeBasis::Dn, 175, 175, 7},
        {SizeBasis::Dn, 1100, 1100, 44},   {SizeBasis::Nps, 60, 1500, 60},
    };
    for (const Case &c : cases) {
        const NominalSize size = nominalSize(c.basis, c.given);
        ASSERT_TRUE(size.status.ok()) << c.given;
        EXPECT_EQ(size.dn, c.dn) << c.given;
        EXPECT_EQ(size.nps, c.nps) << c.given;
    }
}

// The series is kSizePairs plus kListedRuleSizes, with every listed DN present. It must be
// strictly increasing in both DN and NPS, which rules out duplicates.
TEST(NominalSize, SeriesOffersEveryListedPairInBothBases)
{
    const std::vector<SizePair> series = sizeSeries();
    ASSERT_EQ(series.size(), kSizePairs.size() + kListedRuleSizes.size());
    for (const SizePair &listed : kSizePairs)
        EXPECT_NE(std::ranges::find(series, listed.dn, &SizePair::dn), series.end()) << listed.dn;
    for (size_t i = 0; i < series.size(); ++i) {
        SCOPED_TRACE(series[i].dn);
        if (i > 0) {
            EXPECT_LT(series[i - 1].nps, series[i].nps);
            EXPECT_LT(series[i - 1].dn, series[i].dn);
        }
        // Each size is the same valve by its DN and by its NPS.
        const NominalSize byDn = nominalSize(SizeBasis::Dn, series[i].dn);
        // Looking up by the other basis must give back the same pair, so DN to NPS and NPS to DN
        // agree for every size.
        const NominalSize byNps = nominalSize(SizeBasis::Nps, series[i].nps);
        ASSERT_TRUE(byDn.status.ok() && byNps.status.ok());
        EXPECT_EQ(byDn.nps, series[i].nps);
        EXPECT_EQ(byNps.dn, series[i].dn);
        // The NPS label is the pair's own npsLabel with "NPS " in front, so fractions such as ⅛
        // appear as written in the series.
        EXPECT_EQ(sizeLabel(SizeBasis::Nps, series[i].nps),
                  "NPS " + std::string(series[i].npsLabel));
    }
    EXPECT_EQ(series.front().dn, 6);
    EXPECT_EQ(series.back().dn, 1200);
}

// A refused size is named as it was given, along with its nearest neighbours. Below DN 6 only the
// larger neighbour is offered.
TEST(NominalSize, RefusesASizeInNeitherColumnNamingTheNearest)
{
    struct Case
    {
        SizeBasis basis;
        double given;
        const char *subject;
        const char *nearest;
    };
    // The cases fix the neighbour rules. Past DN 1200 the neighbours are multiples of 25, so DN
    // 1210 gives 1200 or 1225. Past the table an NPS goes to whole numbers, so 22.5 gives 22 or
    // 23. Near the table the neighbours come from it, with fraction labels such as 2½.
    const Case cases[] = {
        {SizeBasis::Dn, 110, "DN 110", "DN 100 or DN 115"},
        {SizeBasis::Dn, 95, "DN 95", "DN 90 or DN 100"},
        {SizeBasis::Dn, 4, "DN 4", "DN 6"},
        {SizeBasis::Dn, 0, "DN 0", "DN 6"},
        {SizeBasis::Dn, 1210, "DN 1210", "DN 1200 or DN 1225"},
        {SizeBasis::Nps, 2.25, "NPS 2.25", "NPS 2 or NPS 2½"},
        {SizeBasis::Nps, 4.25, "NPS 4.25", "NPS 4 or NPS 4½"},
        {SizeBasis::Nps, 22.5, "NPS 22.5", "NPS 22 or NPS 23"},
        // Plain digits, however large.
        {SizeBasis::Dn, 99999999, "DN 99999999", "DN 99999975 or DN 100000000"},
        {SizeBasis::Nps, 99999999999.5, "NPS 99999999999.5", "NPS 99999999999 or NPS 100000000000"},
        {SizeBasis::Dn, 1e9 + 1, "DN 1000000001", "DN 1000000000 or DN 1000000025"},
    };
    for (const Case &c : cases) {
        const NominalSize size = nominalSize(c.basis, c.given);
        EXPECT_EQ(size.status.message, MessageId::SizeNotNominal) << c.given;
        EXPECT_EQ(size.status.subject, c.subject);
        EXPECT_EQ(size.status.detail, c.nearest);
    }
    EXPECT_EQ(
        messageText(MessageId::SizeNotNominal, Language::English, "DN 110", "DN 100 or DN 115"),
        "DN 110 is not a nominal size (nearest: DN 100 or DN 115).");
    // Even an NPS this large is refused with ResultTooLarge rather than a nearest-size message.
    EXPECT_EQ(nominalSize(SizeBasis::Nps, 1e308).status.message, MessageId::ResultTooLarge);
    // npsOfLabel reads a fraction label with or without "NPS "; decimal text such as "1.25" is not
    // a label and is refused.
    EXPECT_EQ(npsOfLabel("NPS 1¼"), 1.25);
    EXPECT_EQ(npsOfLabel("½"), 0.5);
    EXPECT_EQ(npsOfLabel("1.25"), std::nullopt);
}

// For every rate, at four DNs and for both media, the limit must be the table value times the DN.
// Rate D, gas, DN 100 gives 30 × 100 = 3000 mm³/s, which is 0.0108 m³/h, and a count of 0.4584 ×
// 100 × 60 = 2750.4 bubbles per minute.
TEST(SizeStandard, Iso5208EveryRateAtSeveralSizesBothMedia)
{
    for (const IsoRow &row : kIsoRows) {
        for (const double dn : {6.0, 50.0, 100.0, 1200.0}) {
            for (const Medium medium : {Medium::Liquid, Medium::Gas}) {
                SCOPED_TRACE(std::string(row.rate) + " DN " + std::to_string(dn));
                const bool liquid = medium == Medium::Liquid;
                const double volume = liquid ? row.liquidVolume : row.gasVolume;
                const double count = liquid ? row.liquidDrops : row.gasBubbles;
                const Result result = run("iso5208", row.rate, medium, SizeBasis::Dn, dn);
                ASSERT_TRUE(result.status.ok());
                EXPECT_FALSE(result.noVisibleLeakage);
                const std::optional<Step> printed = findStep(result, "Leak limit", "mm³/s");
                ASSERT_TRUE(printed.has_value());
                EXPECT_DOUBLE_EQ(printed->value, volume * dn);
                // mm³/s to m³/h: times 3600 seconds, divided by 1e9 mm³ per m³.
                EXPECT_DOUBLE_EQ(result.limit, volume * dn * 3600 / 1e9);
                ASSERT_TRUE(result.countPerMinute);
                EXPECT_DOUBLE_EQ(*result.countPerMinute, count * dn * 60);
                EXPECT_EQ(result.countedThing,
                          liquid ? CountedThing::Drops : CountedThing::Bubbles);
                // ISO 5208 gives both a volume and a count, so no bubble or drop size from the
                // settings is used.
                EXPECT_FALSE(result.assumedBubbleMl || result.assumedDropMl);
            }
        }
    }
    for (const Medium medium : {Medium::Liquid, Medium::Gas}) {
        const Result a = run("iso5208", "A", medium, SizeBasis::Dn, 1200);
        ASSERT_TRUE(a.status.ok());
        EXPECT_TRUE(a.noVisibleLeakage);
        EXPECT_EQ(a.limit, 0);
        // The optional count is engaged and holds 0; it is not left empty.
        EXPECT_EQ(a.countPerMinute, 0);
    }
}

TEST(SizeStandard, WorkedChecks)
{
    // ISO 5208 CC, gas, DN 100: 2230 mm³/s = 0.008028 m³/h, and 34.07 bubbles/s.
    const Result iso = run("iso5208", "CC", Medium::Gas, SizeBasis::Dn, 100);
    ASSERT_TRUE(iso.status.ok());
    // 22.3 mm³/s per mm × DN 100 = 2230 mm³/s, which is 0.008028 m³/h; 0.3407 × 100 = 34.07
    // bubbles/s.
    EXPECT_EQ(formatLeak(findStep(iso, "Leak limit", "mm³/s")->value, "."), "2230");
    EXPECT_EQ(formatLeak(iso.limit, "."), "0.008028");
    EXPECT_EQ(formatLeak(findStep(iso, "Count limit", "bubbles/s")->value, "."), "34.07");
    EXPECT_EQ(findStep(iso, "Leak limit", "mm³/s")->formula, "22.3 × 100");

    // API 598 metal-seated, gas, NPS 4: 16 bubbles/min, in m³/h only at the settings' bubble.
    const Result metal = run("api598", "metal", Medium::Gas, SizeBasis::Nps, 4);
    ASSERT_TRUE(metal.status.ok());
    EXPECT_EQ(metal.countPerMinute, 16);
    EXPECT_EQ(metal.assumedBubbleMl, 0.15);
    // Times 1e6/60 turns m³/h into ml/min: 16 bubbles/min × 0.15 ml = 2.4 ml/min.
    EXPECT_EQ(formatLeak(metal.limit * (1e6L / 60), "."), "2.4"); // ml/min
    EXPECT_EQ(assumptionText(metal.assumedBubbleMl, metal.assumedDropMl, metal.conventionDropsPerMl,
                             Language::English, "."),
              "at 0.15 ml per bubble");
    // DN 100 gives the same 16 bubbles/min as NPS 4, and a 0.5 ml bubble turns it into 16 × 0.5 =
    // 8 ml/min.
    const Result bigBubble =
        run("api598", "metal", Medium::Gas, SizeBasis::Dn, 100, {.bubbleMl = 0.5});
    EXPECT_EQ(bigBubble.assumedBubbleMl, 0.5);
    EXPECT_EQ(formatLeak(bigBubble.limit * (1e6L / 60), "."), "8");

    // API 598 check valve, liquid, NPS 6: 18 cm³/min.
    const Result check = run("api598", "check", Medium::Liquid, SizeBasis::Nps, 6);
    ASSERT_TRUE(check.status.ok());
    EXPECT_EQ(formatLeak(findStep(check, "Leak limit", "cm³/min")->value, "."), "18");
    EXPECT_EQ(formatLeak(check.limit * (1e6L / 60), "."), "18");
    // The check-valve row gives only a volume, 3 ml/min per inch of NPS (6 × 3 = 18), so no count
    // is printed.
    EXPECT_FALSE(check.countPerMinute);

    // API 6D metal, liquid, NPS 4 (DN 100): ISO 5208 rate D, 10 mm³/s = 0.6 ml/min.
    const Result api6d = run("api6d", "metal", Medium::Liquid, SizeBasis::Nps, 4);
    ASSERT_TRUE(api6d.status.ok());
    EXPECT_EQ(api6d.dn, 100);
    EXPECT_EQ(formatLeak(findStep(api6d, "Leak limit", "mm³/s")->value, "."), "10");
    EXPECT_EQ(formatLeak(api6d.limit * (1e6L / 60), "."), "0.6");
    EXPECT_EQ(api6d.steps().front().name(Language::English), "ISO 5208 Rate D");

    // MSS SP-61, liquid, NPS 2: 20 ml/h.
    const Result mss = run("mss-sp61", "", Medium::Liquid, SizeBasis::Nps, 2);
    ASSERT_TRUE(mss.status.ok());
    // Times 1e6 turns m³/h into ml/h: 10 ml/h per inch of NPS gives 20 at NPS 2.
    EXPECT_EQ(formatLeak(mss.limit * 1e6L, "."), "20");
}

TEST(SizeStandard, Api598MssAndApi6dRowsAtSeveralSizes)
{
    struct Case
    {
        const char *standard;
        const char *choice;
        Medium medium;
        double nps;
        double mlPerMinute; // the limit's volume
        std::optional<double> countPerMinute;
    };
    // Cubic metres in one cubic foot.
    constexpr double kFt3 = 0.028316846592;
    // The cases fix the rows. Resilient seats and metal seats up to NPS 2 allow no visible
    // leakage. Above that, metal seats allow counts, such as 5 drops at NPS 2½ (5/16 ml) or 10
    // bubbles (×0.15 ml). Check valves allow 3 ml/min per inch for liquid and 0.042 m³/h per inch
    // for gas. MSS SP-61 allows 10 ml/h and 0.1 ft³/h per inch.
    const Case cases[] = {
        {"api598", "resilient", Medium::Liquid, 48, 0, 0},
        {"api598", "resilient", Medium::Gas, 0.5, 0, 0},
        {"api598", "metal", Medium::Liquid, 2, 0, 0},
        {"api598", "metal", Medium::Gas, 2, 0, 0},
        {"api598", "metal", Medium::Liquid, 2.5, 5.0 / 16, 5},
        {"api598", "metal", Medium::Liquid, 48, 96.0 / 16, 96},
        {"api598", "metal", Medium::Gas, 2.5, 10 * 0.15, 10},
        {"api598", "metal", Medium::Gas, 48, 192 * 0.15, 192},
        {"api598", "check", Medium::Liquid, 0.5, 1.5, std::nullopt},
        {"api598", "check", Medium::Gas, 0.5, 0.021 * 1e6 / 60, std::nullopt},
        {"api598", "check", Medium::Gas, 10, 0.42 * 1e6 / 60, std::nullopt},
        {"mss-sp61", "", Medium::Liquid, 0.5, 5.0 / 60, std::nullopt},
        {"mss-sp61", "", Medium::Gas, 4, 0.4 * kFt3 * 1e6 / 60, std::nullopt},
        {"mss-sp61", "", Medium::Gas, 48, 4.8 * kFt3 * 1e6 / 60, std::nullopt},
        {"api6d", "soft", Medium::Gas, 4, 0, 0},
        {"api6d", "metal", Medium::Gas, 4, 30 * 100 * 60 / 1e3, 0.4584 * 100 * 60},
        {"api6d", "metal", Medium::Liquid, 48, 0.1 * 1200 * 60 / 1e3, 0.0016 * 1200 * 60},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.standard) + " " + c.choice + " NPS " + std::to_string(c.nps));
        const Result result = run(c.standard, c.choice, c.medium, SizeBasis::Nps, c.nps);
        ASSERT_TRUE(result.status.ok());
        // noVisibleLeakage must be set exactly when the limit is zero, and the presence of a count
        // must match the row.
        EXPECT_DOUBLE_EQ(result.limit * 1e6 / 60, c.mlPerMinute);
        EXPECT_EQ(result.noVisibleLeakage, c.mlPerMinute == 0);
        ASSERT_EQ(result.countPerMinute.has_value(), c.countPerMinute.has_value());
        if (c.countPerMinute) {
            EXPECT_DOUBLE_EQ(*result.countPerMinute, *c.countPerMinute);
        }
        // API 598's liquid count rests on its own 16 drops to the ml, never on the settings.
        EXPECT_FALSE(result.assumedDropMl);
    }
}

TEST(SizeStandard, RefusesWhatItCannotAnswer)
{
    // ISO 5208 takes only nominal sizes; DN 110 is refused here even though EN 12266 accepts it.
    EXPECT_EQ(run("iso5208", "D", Medium::Gas, SizeBasis::Dn, 110).status.message,
              MessageId::SizeNotNominal);
    // The metal-seated gas limit is a count only, so its volume needs the settings' bubble size; a
    // zero bubble size is refused.
    EXPECT_EQ(
        run("api598", "metal", Medium::Gas, SizeBasis::Nps, 4, {.bubbleMl = 0}).status.message,
        MessageId::MeasuredVolume);
    // The settings' bubble is not needed where the standard gives a volume.
    EXPECT_TRUE(
        run("api598", "check", Medium::Gas, SizeBasis::Nps, 4, {.bubbleMl = 0}).status.ok());
    Inputs inputs;
    // A default Inputs with a choice index beyond the table's choices is refused as no rate
    // selected.
    inputs.choice = 99;
    EXPECT_EQ(compute(inputs).status.message, MessageId::RateNotSelected);
    // NPS 1e300 at rate G is refused with ResultTooLarge.
    EXPECT_EQ(run("iso5208", "G", Medium::Gas, SizeBasis::Nps, 1e300).status.message,
              MessageId::ResultTooLarge);
}

// EN 12266's rates run through the same calculation, at any DN rather than a nominal one; the
// working is built when asked for, and only for a run that gave a limit.
TEST(SizeStandard, En12266TakesAnyDnAndBuildsItsWorkingOnRequest)
{
    struct Case
    {
        const char *rate;
        Medium medium;
        double dn;
        const char *printed; // mm³/s
        const char *shown;   // m³/h
        const char *formula;
    };
    // D gas DN 110: 30 × 110 = 3300 mm³/s, which is 3300 × 3600 / 1e9 = 0.01188 m³/h. F liquid DN
    // 37: 1 × 37 = 37 mm³/s, which is 0.0001332 m³/h. Rate A gives zero.
    const Case cases[] = {
        {"D", Medium::Gas, 110, "3300", "0.01188", "3300 × 3600 ÷ 1000000000"},
        {"F", Medium::Liquid, 37, "37", "0.0001332", "37 × 3600 ÷ 1000000000"},
        {"A", Medium::Gas, 500, "0", "0", "0 × 3600 ÷ 1000000000"},
    };
    const SizeStandard &en = en12266Standard();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rate);
        Inputs inputs;
        // The table is passed directly instead of through a standard index, and no size basis is
        // set, so the size is read as a DN.
        inputs.table = &en;
        inputs.choice = findChoice(en, c.rate);
        inputs.medium = c.medium;
        inputs.size = c.dn;
        const Result result = compute(inputs);
        ASSERT_TRUE(result.status.ok());
        EXPECT_EQ(result.dn, c.dn);
        EXPECT_EQ(formatLeak(result.limit, "."), c.shown);
        const std::vector<Step> steps = result.steps();
        ASSERT_FALSE(steps.empty());
        EXPECT_EQ(steps.front().name(Language::English), "DN");
        EXPECT_FALSE(findStep(result, "NPS", "inch")); // any DN has no NPS of its own
        EXPECT_EQ(formatLeak(findStep(result, "Leak limit", "mm³/s")->value, "."), c.printed);
        // The last step is the conversion to m³/h, and its value is the limit itself.
        EXPECT_EQ(steps.back().formula, c.formula);
        EXPECT_EQ(steps.back().value, result.limit);
    }
    Inputs huge;
    huge.table = &en;
    huge.choice = findChoice(en, "G");
    huge.medium = Medium::Gas;
    huge.size = 1e300;
    const Result refused = compute(huge);
    EXPECT_EQ(refused.status.message, MessageId::ResultTooLarge);
    // A refused run has no limit, so it has no working either.
    EXPECT_TRUE(refused.steps().empty());
}

TEST(SizedVerdict, CountsAgainstThePrintedCountVolumesAgainstTheVolume)
{
    const Result metal = run("api598", "metal", Medium::Gas, SizeBasis::Nps, 4);
    // Builds a counted measurement: a number of drops, bubbles or millilitres over a time in
    // seconds.
    const auto counted = [](double count, CountedThing thing, double seconds) {
        return SizedMeasurement{
            .counted = true, .count = count, .thing = thing, .seconds = seconds};
    };
    // 16 bubbles/min: 15 in 60 s pass, 16 pass, 17 fail, judged by count with nothing assumed.
    for (const auto &[count, pass] : {std::pair{15.0, true}, {16.0, true}, {17.0, false}}) {
        const SizedVerdict verdict =
            judgeSized(metal, counted(count, CountedThing::Bubbles, 60), {});
        ASSERT_TRUE(verdict.status.ok());
        EXPECT_TRUE(verdict.byCount);
        EXPECT_EQ(verdict.verdict.pass, pass) << count;
        EXPECT_EQ(verdict.measured, count);
        EXPECT_EQ(verdict.limit, 16);
        EXPECT_FALSE(verdict.assumedBubbleMl);
    }
    // A volume against a count-only limit: the limit's volume rests on the settings' bubble.
    SizedMeasurement value;
    // 2.5 ml/min is 150 ml/h, which is 150e-6 m³/h; 2.5 is over the 2.4 ml/min that comes from 16
    // bubbles × 0.15 ml.
    value.cubicMetresPerHour = 2.5 * 60 / 1e6; // 2.5 ml/min against 2.4
    SizedVerdict byVolume = judgeSized(metal, value, {});
    EXPECT_FALSE(byVolume.byCount);
    EXPECT_FALSE(byVolume.verdict.pass);
    EXPECT_EQ(byVolume.assumedBubbleMl, 0.15);

    // ISO 5208 prints both: a count of drops for liquid against its drops, exactly.
    const Result iso = run("iso5208", "D", Medium::Liquid, SizeBasis::Dn, 100); // 9.6 drops/min
    EXPECT_TRUE(judgeSized(iso, counted(9.6, CountedThing::Drops, 60), {}).verdict.pass);
    EXPECT_FALSE(judgeSized(iso, counted(9.7, CountedThing::Drops, 60), {}).verdict.pass);
    // Millilitres are a volume: 0.6 ml/min is the limit of 10 mm³/s.
    const SizedVerdict ml = judgeSized(iso, counted(0.6, CountedThing::Millilitres, 60), {});
    EXPECT_FALSE(ml.byCount);
    EXPECT_TRUE(ml.verdict.pass);
    EXPECT_FALSE(ml.assumedBubbleMl || ml.assumedDropMl);

    // A volume-only limit and a count: the settings' drop, said so.
    const Result mss = run("mss-sp61", "", Medium::Liquid, SizeBasis::Nps, 2); // 20 ml/h
    // 5 drops/min × 0.0625 ml × 60 = 18.75 ml/h against 20 ml/h, so it passes; 6 drops give 22.5
    // ml/h and fail.
    const SizedVerdict drops = judgeSized(mss, counted(5, CountedThing::Drops, 60), {});
    EXPECT_FALSE(drops.byCount);
    EXPECT_EQ(drops.assumedDropMl, 0.0625);
    EXPECT_TRUE(drops.verdict.pass); // 18.75 ml/h
    EXPECT_FALSE(judgeSized(mss, counted(6, CountedThing::Drops, 60), {}).verdict.pass);

    // No visible leakage: a zero count passes, any count fails.
    const Result none = run("api598", "metal", Medium::Liquid, SizeBasis::Nps, 2);
    EXPECT_TRUE(judgeSized(none, counted(0, CountedThing::Drops, 60), {}).verdict.pass);
    const SizedVerdict one = judgeSized(none, counted(1, CountedThing::Drops, 600), {});
    EXPECT_FALSE(one.verdict.pass);
    // A limit of zero gives no percentage.
    EXPECT_FALSE(one.verdict.percent);

    // A zero time cannot give a rate and is refused; a negative count is refused on its own.
    EXPECT_EQ(judgeSized(metal, counted(1, CountedThing::Bubbles, 0), {}).status.message,
              MessageId::MeasuredTime);
    EXPECT_EQ(judgeSized(metal, counted(-1, CountedThing::Bubbles, 60), {}).status.message,
              MessageId::MeasuredNegative);
}

TEST(SizedLimits, EachRowIsTheRunForItsSizeInTheLanguage)
{
    Inputs inputs;
    inputs.standard = findSizeStandard("api598");
    inputs.choice = findChoice(sizeStandards()[static_cast<size_t>(inputs.standard)], "metal");
    inputs.medium = Medium::Gas;
    constexpr int kMlPerMinute = 4;
    // Builds one row per size in the series for the chosen rate, with texts in German using ",".
    const std::vector<SizedLimitRow> rows =
        sizedLimitsTable(inputs, kMlPerMinute, Language::German, ",");
    // 37 rows from NPS ⅛ to 48, in series order, so rows[8] is NPS 2 and rows[9] is NPS 2½.
    ASSERT_EQ(rows.size(), 37u);
    EXPECT_EQ(rows.front().sizeLabel, "NPS ⅛");
    EXPECT_EQ(rows.back().sizeLabel, "NPS 48");
    const SizedLimitRow &two = rows[8];
    EXPECT_EQ(two.sizeLabel, "NPS 2");
    EXPECT_TRUE(two.result.noVisibleLeakage);
    EXPECT_EQ(two.assumption, "");
    const SizedLimitRow &twoAndAHalf = rows[9];
    // 10 bubbles × 0.15 ml = 1.5 ml/min, with its German decimal mark, and the bubble size used is
    // stated.
    EXPECT_EQ(twoAndAHalf.limitText, "1,5");
    EXPECT_EQ(twoAndAHalf.countText, "10");
    EXPECT_EQ(twoAndAHalf.assumption, "bei 0,15 ml je Blase");
    // Each row must equal a fresh run at that row's NPS, so the table adds no sums of its own.
    for (const SizedLimitRow &row : rows) {
        inputs.basis = SizeBasis::Nps;
        inputs.size = row.result.nps;
        EXPECT_EQ(compute(inputs).limit, row.result.limit) << row.sizeLabel;
    }

    inputs.standard = findSizeStandard("iso5208");
    inputs.choice = findChoice(sizeStandards()[static_cast<size_t>(inputs.standard)], "CC");
    const std::vector<SizedLimitRow> byDn = sizedLimitsTable(inputs, 0, Language::English, ".");
    ASSERT_EQ(byDn.size(), 37u);
    EXPECT_EQ(byDn[12].sizeLabel, "DN 100");
    // DN 100 at ISO 5208 rate CC is 0.008028 m³/h, the same as the worked check, and pairs with
    // NPS 4.
    EXPECT_EQ(byDn[12].limitText, "0.008028");
    EXPECT_EQ(byDn[12].result.nps, 4);
}
