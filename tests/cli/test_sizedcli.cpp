// leakcalc for the standards held as data: iso5208, api598, api6d and mss-sp61, single, table and
// batch.
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cli/commandline.h"
#include "clireading.h"

using kalvortest::csvRecords;
using kalvortest::jsonNumber;

namespace {

struct Outcome
{
    int code;
    std::string out;
    std::string err;
};

// Runs the library's command line in process: StringStreams serves input as standard input and
// gathers what run writes to out and err, copied into the Outcome.
Outcome leakcalc(std::vector<std::string_view> args, std::string_view input = {})
{
    kalvor::cli::StringStreams streams(input);
    Outcome outcome;
    outcome.code = kalvor::cli::run(args, streams);
    outcome.out = streams.out;
    outcome.err = streams.err;
    return outcome;
}

// A JSON number by key through jsonNumber. "(none)", which later checks expect for a key the
// output lacks, and "null" both become -1, the tables' mark for no value; other text goes through
// std::stod, which throws on text that is no number.
double number(const std::string &json, std::string_view key)
{
    const std::string text = jsonNumber(json, key);
    return text == "(none)" || text == "null" ? -1 : std::stod(text);
}

} // namespace

// Each case gives the exact stdout and exit code: 3 comes with a FAIL line, 0 with a PASS or a
// bare limit. For API 598 metal NPS 4 gas the limit is 16 bubbles/min: 15 is 93.75 %, shown as
// 93.8, and 17 is 106.25 %, shown as 106; in ml/min it is 16 × 0.15 = 2.4. ISO 5208 CC gas at DN
// 100 is 22.3 × 100 = 2230 mm³/s, and 2230 × 3600 / 1e9 = 0.008028.
TEST(LeakcalcSized, WorkedChecks)
{
    struct Case
    {
        std::vector<std::string_view> args;
        int code;
        const char *out;
    };
    const Case cases[] = {
        {{"iso5208", "--rate", "CC", "--dn", "100", "--medium", "gas"}, 0, "0.008028\n"},
        {{"iso5208", "--rate", "CC", "--nps", "4", "--medium", "gas", "--unit", "mm3/sec"},
         0,
         "2230\n"},
        {{"api598", "--seat", "metal", "--nps", "4", "--medium", "gas", "--count", "15",
          "--seconds", "60", "--bubbles"},
         0,
         "PASS measured 15 bubbles/min, limit 16 bubbles/min, 93.8 %\n"},
        {{"api598", "--seat", "metal", "--nps", "4", "--medium", "gas", "--count", "17",
          "--seconds", "60", "--bubbles"},
         3,
         "FAIL measured 17 bubbles/min, limit 16 bubbles/min, 106 %\n"},
        {{"api598", "--seat", "metal", "--dn", "100", "--medium", "gas", "--unit", "ml/min"},
         0,
         "2.4 at 0.15 ml per bubble\n"},
        {{"api598", "--seat", "check", "--nps", "6", "--medium", "liquid", "--unit", "ml/min"},
         0,
         "18\n"},
        {{"api6d", "--seat", "metal", "--nps", "4", "--medium", "liquid", "--unit", "ml/min"},
         0,
         "0.6\n"},
        {{"api6d", "--seat", "metal", "--dn", "DN 100", "--medium", "liquid", "--unit", "mm3/sec"},
         0,
         "10\n"},
        {{"mss-sp61", "--nps", "2", "--medium", "liquid", "--unit", "l/h"}, 0, "0.02\n"},
        // No visible leakage: a zero count passes, any count fails.
        {{"api598", "--seat", "metal", "--nps", "2", "--medium", "liquid", "--count", "0",
          "--seconds", "60", "--drops"},
         0,
         "PASS measured 0 drops/min, limit 0 drops/min, no visible leakage allowed\n"},
        {{"api6d", "--seat", "soft", "--nps", "48", "--medium", "gas", "--count", "1", "--seconds",
          "600", "--bubbles"},
         3,
         "FAIL measured 0.1 bubbles/min, limit 0 bubbles/min, no visible leakage allowed\n"},
        // A volume-only limit and a count: the settings' drop, said so.
        {{"mss-sp61", "--nps", "2", "--medium", "liquid", "--unit", "ml/min", "--count", "6",
          "--seconds", "60", "--drops", "--drop-ml", "0.05"},
         0,
         "PASS measured 0.3 ml/min, limit 0.3333333 ml/min, 90 %, at 0.05 ml per drop\n"},
        // API 598's liquid count has its own drop; a volume is judged against that.
        {{"api598", "--seat", "metal", "--nps", "6", "--medium", "liquid", "--unit", "ml/min",
          "--measured", "0.8"},
         3,
         "FAIL measured 0.8 ml/min, limit 0.75 ml/min, 107 %, at 16 drops per ml (the "
         "standard's own)\n"},
    };
    // Further: the MSS SP-61 drops are 6 × 0.05 = 0.3 ml/min against 0.3333333, so 90 %; the API
    // 598 volume 0.8 against 0.75 ml/min is 106.7 %, shown as 107. The error text is logged when
    // the code differs.
    for (const Case &c : cases) {
        const Outcome outcome = leakcalc(c.args);
        EXPECT_EQ(outcome.code, c.code) << c.args[0] << " " << outcome.err;
        EXPECT_EQ(outcome.out, c.out) << c.args[0];
    }
}

TEST(LeakcalcSized, EveryRowOfTheTablesInJson)
{
    // ISO 5208:2015 (values as in 2008): mm³/s and drops or bubbles per second, per mm of DN.
    struct IsoRow
    {
        // One ISO 5208 rate: liquid volume, drop count, gas volume and bubble count, each per mm
        // of DN and per second.
        std::string_view rate;
        double liquidVolume, liquidDrops, gasVolume, gasBubbles;
    };
    const IsoRow rows[] = {
        {"A", 0, 0, 0, 0},
        {"AA", 0.006, 0.0001, 0.18, 0.003},
        {"B", 0.01, 0.00016, 0.3, 0.0046},
        {"C", 0.03, 0.0005, 3, 0.0458},
        {"CC", 0.08, 0.0013, 22.3, 0.3407},
        {"D", 0.1, 0.0016, 30, 0.4584},
        {"E", 0.3, 0.0048, 300, 4.5837},
        {"EE", 0.39, 0.0062, 470, 7.1293},
        {"F", 1, 0.016, 3000, 45.837},
        {"G", 2, 0.032, 6000, 91.673},
    };
    // 10 rates, 3 sizes and 2 media: 60 pairs of commands.
    for (const IsoRow &row : rows) {
        // Each DN with the NPS that names the same size, so the two limits must agree.
        for (const auto &[dn, nps] : {std::pair{"15", "½"}, {"100", "4"}, {"1200", "48"}}) {
            for (const std::string_view medium : {"liquid", "gas"}) {
                SCOPED_TRACE(std::string(row.rate) + " DN " + dn + " " + std::string(medium));
                const bool liquid = medium == "liquid";
                const double size = std::stod(dn);
                // By DN, and by its NPS: the same limit.
                const Outcome byDn = leakcalc(
                    {"iso5208", "--rate", row.rate, "--dn", dn, "--medium", medium, "--json"});
                const Outcome byNps = leakcalc(
                    {"iso5208", "--rate", row.rate, "--nps", nps, "--medium", medium, "--json"});
                ASSERT_EQ(byDn.code, 0) << byDn.err;
                // mm³/s per mm times DN, × 3600 s/h, ÷ 1e9 mm³/m³. For rate D gas at DN 100: 30 ×
                // 100 = 3000 mm³/s, and 3000 × 3600 / 1e9 = 0.0108 m³/h.
                EXPECT_DOUBLE_EQ(number(byDn.out, "limit_m3h"),
                                 (liquid ? row.liquidVolume : row.gasVolume) * size * 3600 / 1e9);
                // Counts per second per mm times DN, × 60. For rate CC gas at DN 100: 0.3407 × 100
                // × 60 = 2044.2 bubbles/min, the limit another test prints.
                EXPECT_DOUBLE_EQ(number(byDn.out, "limit_count_per_min"),
                                 (liquid ? row.liquidDrops : row.gasBubbles) * size * 60);
                // The JSON text is compared, not the parsed value, so DN and NPS must print the
                // same digits.
                EXPECT_EQ(jsonNumber(byDn.out, "limit_m3h"), jsonNumber(byNps.out, "limit_m3h"));
                // ISO 5208 gives both a volume and a count, so nothing is assumed and no assumed_
                // key appears.
                EXPECT_EQ(byDn.out.find("assumed_"), std::string::npos);
            }
        }
    }

    // API 598, API 6D and MSS SP-61 per inch of NPS, in ml/min, with what they rest on.
    constexpr double kFt3 = 0.028316846592;
    // Expected values for API 598, API 6D and MSS SP-61; -1 stands for a field the output leaves
    // out or gives as null, matching number()'s -1.
    struct Case
    {
        std::vector<std::string_view> args;
        double mlPerMinute;
        double countPerMinute;                 // -1: the standard prints none
        double assumedBubbleMl, assumedDropMl; // -1: none
    };
    // API 598 metal liquid NPS 2½ is 5 drops/min, at 16 drops per ml 5/16 ml/min; NPS 48 is 96
    // drops, 6 ml/min. Metal gas NPS 2.5 is 10 bubbles × 0.15 = 1.5 ml/min; DN 1200 with a 0.5 ml
    // bubble is 192 × 0.5 = 96. The MSS SP-61 gas limit at DN 1200 is 4.8 ft³/h, times kFt3 m³ per
    // ft³, × 1e6 ml per m³, ÷ 60.
    const Case cases[] = {
        {{"api598", "--seat", "resilient", "--nps", "48", "--medium", "liquid"}, 0, 0, -1, -1},
        {{"api598", "--seat", "resilient", "--dn", "15", "--medium", "gas"}, 0, 0, -1, -1},
        {{"api598", "--seat", "metal", "--nps", "2", "--medium", "gas"}, 0, 0, -1, -1},
        {{"api598", "--seat", "metal", "--nps", "2½", "--medium", "liquid"}, 5.0 / 16, 5, -1, -1},
        {{"api598", "--seat", "metal", "--nps", "48", "--medium", "liquid"}, 6, 96, -1, -1},
        {{"api598", "--seat", "metal", "--nps", "2.5", "--medium", "gas"}, 1.5, 10, 0.15, -1},
        {{"api598", "--seat", "metal", "--dn", "1200", "--medium", "gas", "--bubble-ml", "0.5"},
         96,
         192,
         0.5,
         -1},
        {{"api598", "--seat", "check", "--nps", "½", "--medium", "liquid"}, 1.5, -1, -1, -1},
        {{"api598", "--seat", "check", "--nps", "10", "--medium", "gas"}, 7000, -1, -1, -1},
        {{"api6d", "--seat", "soft", "--nps", "4", "--medium", "liquid"}, 0, 0, -1, -1},
        {{"api6d", "--seat", "metal", "--nps", "48", "--medium", "gas"}, 2160, 33004.8, -1, -1},
        {{"mss-sp61", "--nps", "½", "--medium", "liquid"}, 5.0 / 60, -1, -1, -1},
        {{"mss-sp61", "--dn", "1200", "--medium", "gas"}, 4.8 * kFt3 * 1e6 / 60, -1, -1, -1},
    };
    // Each case is asked with --json appended to a copy of its args.
    for (const Case &c : cases) {
        std::vector<std::string_view> args = c.args;
        args.push_back("--json");
        const Outcome outcome = leakcalc(args);
        SCOPED_TRACE(outcome.out);
        ASSERT_EQ(outcome.code, 0) << outcome.err;
        // m³/h × 1e6 / 60 is ml/min; the tolerance is 1e-14 of the expected value, so a zero limit
        // must come out exactly zero.
        EXPECT_NEAR(number(outcome.out, "limit_m3h") * 1e6 / 60, c.mlPerMinute,
                    c.mlPerMinute * 1e-14);
        // An absent or null count must read -1 here, matching the table's -1.
        EXPECT_DOUBLE_EQ(number(outcome.out, "limit_count_per_min"), c.countPerMinute);
        EXPECT_DOUBLE_EQ(number(outcome.out, "assumed_bubble_ml"), c.assumedBubbleMl);
        EXPECT_DOUBLE_EQ(number(outcome.out, "assumed_drop_ml"), c.assumedDropMl);
    }
}

TEST(LeakcalcSized, JsonNamesEverySettingsVolumeUsed)
{
    // A counted leak judged as a volume against a volume-only limit: the drop is the settings'.
    const Outcome drops = leakcalc({"mss-sp61", "--nps", "2", "--medium", "liquid", "--count", "6",
                                    "--seconds", "60", "--drops", "--drop-ml", "0.05", "--json"});
    // The drop volume came from --drop-ml and is named; no bubble was used, so its field reads
    // "(none)".
    EXPECT_EQ(jsonNumber(drops.out, "assumed_drop_ml"), "0.05");
    EXPECT_EQ(jsonNumber(drops.out, "assumed_bubble_ml"), "(none)");
    EXPECT_NE(drops.out.find("\"judged_by\":\"volume\""), std::string::npos);
    // Bubbles judged against the printed bubbles: the limit in m³/h still rests on the bubble.
    const Outcome counted = leakcalc({"api598", "--seat", "metal", "--nps", "4", "--medium", "gas",
                                      "--count", "15", "--seconds", "60", "--bubbles", "--json"});
    EXPECT_EQ(counted.code, 0);
    EXPECT_EQ(jsonNumber(counted.out, "assumed_bubble_ml"), "0.15");
    EXPECT_NE(counted.out.find("\"assumption\":\"at 0.15 ml per bubble\""), std::string::npos);
    EXPECT_EQ(jsonNumber(counted.out, "measured_count_per_min"), "15");
    EXPECT_EQ(jsonNumber(counted.out, "limit_count_per_min"), "16");
    EXPECT_NE(counted.out.find("\"judged_by\":\"count\""), std::string::npos);
    // ISO 5208 gives both: nothing assumed.
    const Outcome iso = leakcalc({"iso5208", "--rate", "D", "--dn", "100", "--medium", "liquid",
                                  "--measured", "0.5", "--unit", "ml/min", "--json"});
    // ISO 5208 D liquid at DN 100 is 0.1 × 100 = 10 mm³/s, 0.6 ml/min; 0.5 of it is 83.33 %, shown
    // as "83.3", and the assumption text is empty.
    EXPECT_EQ(iso.out.find("assumed_"), std::string::npos);
    EXPECT_NE(iso.out.find("\"assumption\":\"\""), std::string::npos);
    EXPECT_NE(iso.out.find("\"percentText\":\"83.3\""), std::string::npos);
    // A bubble count against the printed count, in "Bubbles/min": only the limit in m³/h rests on
    // the settings' bubble, and both fields say so.
    const Outcome perMinute =
        leakcalc({"api598", "--seat", "metal", "--nps", "4", "--medium", "gas", "--measured", "16",
                  "--unit", "Bubbles/min", "--bubble-ml", "0.2", "--json"});
    EXPECT_NE(perMinute.out.find("\"judged_by\":\"count\""), std::string::npos);
    EXPECT_EQ(jsonNumber(perMinute.out, "assumed_bubble_ml"), "0.2");
    EXPECT_NE(perMinute.out.find("\"assumption\":\"at 0.2 ml per bubble\""), std::string::npos);
    // A value in Bubbles/min is the count itself, so converted stays 16.
    EXPECT_EQ(jsonNumber(perMinute.out, "converted"), "16");
}

// A value in "Bubbles/min" is a count of bubbles per minute: judged against the bubble count the
// standard prints, else turned into a volume with the settings' bubble, said so. The limit shown
// in that unit is counted the same way, so that the line reads as it was judged.
TEST(LeakcalcSized, AValueInBubblesPerMinuteIsACount)
{
    // Builds an API 598 metal NPS 4 gas command in Bubbles/min with a 0.2 ml bubble, then appends
    // the case's own options.
    const auto api598 = [](std::vector<std::string_view> more) {
        std::vector<std::string_view> args{"api598",      "--seat",      "metal", "--nps",
                                           "4",           "--medium",    "gas",   "--unit",
                                           "Bubbles/min", "--bubble-ml", "0.2"};
        args.insert(args.end(), more.begin(), more.end());
        return args;
    };
    // The same for MSS SP-61 NPS 2 gas, whose limit is a volume only, so the 0.2 ml bubble turns
    // it into a count.
    const auto mss = [](std::vector<std::string_view> more) {
        std::vector<std::string_view> args{"mss-sp61",    "--nps",       "2",
                                           "--medium",    "gas",         "--unit",
                                           "Bubbles/min", "--bubble-ml", "0.2"};
        args.insert(args.end(), more.begin(), more.end());
        return args;
    };
    // MSS SP-61 gas at NPS 2 is 0.2 ft³/h = 0.0056633693184 m³/h = 94.38948864 ml/min, ÷ 0.2 =
    // 471.9474432 bubbles/min, and 150 is 31.8 % of it. ISO 5208 CC gas at DN 100 is 2230 mm³/s =
    // 133.8 ml/min, ÷ 0.2 = 669 bubbles; 140 ml/min is 700, 104.6 %, shown as 105.
    const struct
    {
        std::vector<std::string_view> args;
        const char *out;
    } cases[] = {
        {api598({"--measured", "16"}),
         "PASS measured 16 bubbles/min, limit 16 bubbles/min, 100 %\n"},
        {api598({"--measured", "17"}),
         "FAIL measured 17 bubbles/min, limit 16 bubbles/min, 106 %\n"},
        {api598({}), "16\n"},
        {mss({"--measured", "150"}),
         "PASS measured 150 Bubbles/min, limit 471.9474432 Bubbles/min, 31.8 %, at 0.2 ml per "
         "bubble\n"},
        {mss({}), "471.9474432 at 0.2 ml per bubble\n"},
        // A volume against a volume, both shown in bubbles of the settings' volume.
        {{"iso5208", "--rate", "CC", "--dn", "100", "--medium", "gas", "--measured", "140",
          "--measured-unit", "ml/min", "--unit", "Bubbles/min", "--bubble-ml", "0.2"},
         "FAIL measured 700 Bubbles/min, limit 669 Bubbles/min, 105 %, at 0.2 ml per bubble\n"},
        // The printed count is ISO 5208's own bubble, not the unit's 0.15 ml.
        {{"iso5208", "--rate", "CC", "--dn", "100", "--medium", "gas", "--measured", "2000",
          "--unit", "Bubbles/min"},
         "PASS measured 2000 bubbles/min, limit 2044.2 bubbles/min, 97.8 %\n"},
        {{"iso5208", "--rate", "CC", "--dn", "100", "--medium", "gas", "--measured", "-1", "--unit",
          "Bubbles/min"},
         ""},
    };
    for (const auto &c : cases) {
        const Outcome outcome = leakcalc(c.args);
        SCOPED_TRACE(c.out);
        EXPECT_EQ(outcome.out, c.out);
        // An empty expected line means a refusal with exit 1; a line starting with F means exit 3;
        // anything else 0.
        EXPECT_EQ(outcome.code, !*c.out ? 1 : (c.out[0] == 'F' ? 3 : 0)) << outcome.err;
    }
    // The batch reads the unit the same way.
    const Outcome batch = leakcalc({"batch", "--bubble-ml", "0.2"},
                                   "tag,standard,seat_type,nps,medium,unit,measured\n"
                                   "B1,api598,metal,4,gas,Bubbles/min,16\n"
                                   "B2,mss-sp61,,2,gas,Bubbles/min,150\n");
    const auto records = csvRecords(batch.out);
    // The header plus the two valves.
    ASSERT_EQ(records.size(), 3u) << batch.out;
    // The last six columns are limit, limit_unit, verdict, percent, status and message.
    EXPECT_EQ(std::vector<std::string>(records[1].end() - 6, records[1].end()),
              (std::vector<std::string>{"16", "Bubbles/min", "pass", "100", "ok",
                                        "measured 16 bubbles/min, limit 16 bubbles/min, at 0.2 "
                                        "ml per bubble"}));
    // The MSS SP-61 row shows the same 471.9474432 bubbles as the single command, and its message
    // names only the bubble.
    EXPECT_EQ(std::vector<std::string>(records[2].end() - 6, records[2].end()),
              (std::vector<std::string>{"471.9474432", "Bubbles/min", "pass", "31.8", "ok",
                                        "at 0.2 ml per bubble"}));
}

// A step that changes nothing is left out: a limit printed in m³/h is the last step.
TEST(LeakcalcSized, TheWorkingHasNoIdentityStep)
{
    // An API 598 check valve's gas limit is 0.042 m³/h per inch: 0.042 × 48 = 2.016. The text ends
    // with "}]", so this step closes the working list.
    const Outcome check =
        leakcalc({"api598", "--seat", "check", "--nps", "48", "--medium", "gas", "--json"});
    EXPECT_NE(check.out.find("{\"name\":\"Leak limit\",\"formula\":\"0.042 × 48\",\"value\":2.016,"
                             "\"unit\":\"m³/h\"}]"),
              std::string::npos)
        << check.out;
    const Outcome mss = leakcalc({"mss-sp61", "--nps", "2", "--medium", "gas", "--json"});
    // MSS SP-61 gas at NPS 2 is 0.2 ft³/h times the cubic foot in m³, with no ÷ 1 step after it.
    EXPECT_NE(mss.out.find("\"formula\":\"0.2 × 0.028316846592\""), std::string::npos) << mss.out;
    EXPECT_EQ(mss.out.find(" ÷ 1\""), std::string::npos) << mss.out;
}

TEST(LeakcalcSized, RefusesWhatItCannotAnswer)
{
    struct Case
    {
        std::vector<std::string_view> args;
        int code;
        const char *err; // its first line
    };
    // Here exit 1 comes with a value the calculation cannot take and 2 with an option misused or
    // missing; only the first line of err is compared.
    const Case cases[] = {
        {{"iso5208", "--rate", "CC", "--dn", "110", "--medium", "gas"},
         1,
         "DN 110 is not a nominal size (nearest: DN 100 or DN 115)."},
        {{"api598", "--seat", "metal", "--nps", "2.25", "--medium", "gas"},
         1,
         "NPS 2.25 is not a nominal size (nearest: NPS 2 or NPS 2½)."},
        {{"iso5208", "--rate", "CC", "--dn", "1,5", "--medium", "gas"},
         1,
         "'1,5' is not a valid floating point value"},
        {{"api598", "--seat", "metal", "--nps", "4", "--medium", "gas", "--bubble-ml", "0"},
         1,
         "The volume of one bubble or drop must be more than 0 ml."},
        {{"iso5208", "--rate", "H", "--dn", "100", "--medium", "gas"},
         2,
         "leakcalc: --rate must be one of A, AA, B, C, CC, D, E, EE, F, G"},
        {{"api6d", "--seat", "resilient", "--dn", "100", "--medium", "gas"},
         2,
         "leakcalc: --seat must be one of soft, metal"},
        {{"api6d", "--seat", "soft", "--medium", "gas"}, 2, "leakcalc: api6d needs --dn or --nps"},
        {{"api6d", "--seat", "soft", "--dn", "100", "--nps", "4", "--medium", "gas"},
         2,
         "leakcalc: --dn goes without --nps"},
        {{"mss-sp61", "--nps", "4", "--medium", "steam"},
         2,
         "leakcalc: --medium must be liquid or gas"},
        {{"mss-sp61", "--seat", "metal", "--nps", "4", "--medium", "gas"},
         2,
         "leakcalc: mss-sp61 takes no --seat"},
        {{"iso5208", "--rate", "D", "--dn", "100", "--medium", "gas", "--inch"},
         2,
         "leakcalc: iso5208 takes no --inch"},
        // Problems found after the size: a unit, then a measurement.
        {{"iso5208", "--rate", "CC", "--dn", "100", "--medium", "gas", "--unit", "ml/mi\x97n"},
         2,
         "leakcalc: unknown unit 'ml/mi\\x97n' (see 'leakcalc units')"},
        {{"api598", "--seat", "check", "--nps", "4", "--medium", "gas", "--count", "3",
          "--bubbles"},
         2,
         "leakcalc: --count needs --seconds"},
    };
    for (const Case &c : cases) {
        const Outcome outcome = leakcalc(c.args);
        EXPECT_EQ(outcome.code, c.code) << c.args[0];
        // find gives npos when err has no newline, and substr then keeps all of it.
        EXPECT_EQ(outcome.err.substr(0, outcome.err.find('\n')), c.err);
        // A refusal writes nothing to standard output.
        EXPECT_EQ(outcome.out, "");
    }
    // The help names each edition.
    const Outcome help = leakcalc({"api598", "--help"});
    EXPECT_NE(help.out.find("API 598, 9th edition (2009) and later"), std::string::npos);
    EXPECT_NE(help.out.find("ISO 5208:2015 (values as in 2008)"), std::string::npos);
}

// An NPS as labels print it, as a bench without "¼" on its keys writes it, and what is no
// size at all; the same text in a batch's nps column.
TEST(LeakcalcSized, SizesAsABenchWritesThem)
{
    struct Case
    {
        const char *nps;
        int code;
        const char *answer; // API 598 check valve, liquid, in ml/min; else the message
        // Stays nullptr where the batch row's message contains the single command's own text.
        const char *batchMessage = nullptr; // where a batch row says it otherwise
    };
    // The API 598 check valve liquid limit is 3 ml/min per inch: ½ is 1.5, ⅛ is 0.375, 1¼ is 3.75,
    // 4½ is 13.5. 5/8 reads as 0.625, a number but no nominal size, and 0/4 as 0.
    const Case cases[] = {
        {"½", 0, "1.5"},
        {"NPS ½", 0, "1.5"},
        {"1/2", 0, "1.5"},
        {"⅛", 0, "0.375"},
        {"1¼", 0, "3.75"},
        {"1 1/4", 0, "3.75"},
        {"1-1/4", 0, "3.75"},
        {"1 ¼", 0, "3.75"},
        {"NPS 4 1/2", 0, "13.5"},
        {"5/8", 1, "NPS 0.625 is not a nominal size (nearest: NPS ½ or NPS ¾)."},
        {"0/4", 1, "NPS 0 is not a nominal size (nearest: NPS ⅛)."},
        {"3/2", 1, "'3/2' is not a valid floating point value",
         "column 'nps' must be a number like 3.5, not '3/2'"},
        {"1/0", 1, "'1/0' is not a valid floating point value",
         "column 'nps' must be a number like 3.5, not '1/0'"},
        {" 1/2", 1, "' 1/2' is not a valid floating point value",
         "column 'nps' must be a number like 3.5, not ' 1/2'"},
        {"1 /2", 1, "'1 /2' is not a valid floating point value",
         "column 'nps' must be a number like 3.5, not '1 /2'"},
        {"", 1, "'' is not a valid floating point value", "column 'dn' and column 'nps' are empty"},
        {"-4", 1, "'-4' is not a valid floating point value",
         "column 'nps' must be a number like 3.5, not '-4'"},
        {"NaN", 1, "'NaN' is not a valid floating point value",
         "column 'nps' must be a number like 3.5, not 'NaN'"},
        {"inf", 1, "'inf' is not a valid floating point value",
         "column 'nps' must be a number like 3.5, not 'inf'"},
        {"1e400", 1, "'1e400' is not a valid floating point value",
         "column 'nps' must be a number like 3.5, not '1e400'"},
        {"４", 1, "'４' is not a valid floating point value",
         "column 'nps' must be a number like 3.5, not '４'"},
        {"99999999999999999999999999999999999999", 1, "The result is too large to show"},
    };
    // Each nps goes quoted into one batch row; the test reads row i + 1 as case i.
    std::string list = "tag,standard,seat_type,nps,medium,unit\n";
    for (const Case &c : cases) {
        SCOPED_TRACE(c.nps);
        const Outcome outcome = leakcalc({"api598", "--seat", "check", "--nps", c.nps, "--medium",
                                          "liquid", "--unit", "ml/min"});
        EXPECT_EQ(outcome.code, c.code);
        // Success is read from stdout, a refusal from stderr, each ending with a newline.
        EXPECT_EQ(c.code == 0 ? outcome.out : outcome.err, std::string(c.answer) + "\n");
        list += std::string("V,api598,check,\"") + c.nps + "\",liquid,ml/min\n";
    }
    const Outcome batch = leakcalc({"batch"}, list);
    const auto records = csvRecords(batch.out);
    // One row per case plus the header, so no row was dropped or split.
    ASSERT_EQ(records.size(), std::size(cases) + 1);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].nps);
        const std::vector<std::string> &row = records[i + 1];
        const char *message = cases[i].batchMessage ? cases[i].batchMessage : cases[i].answer;
        // Column 7 is limit, after the six input columns and limit_m3h.
        if (cases[i].code == 0)
            EXPECT_EQ(row[7], cases[i].answer);
        else
            EXPECT_NE(row.back().find(message), std::string::npos) << row.back();
    }
}

TEST(LeakcalcSized, EveryTableRowIsTheSingleCommand)
{
    // Six choices covering each standard, two of them by NPS.
    const std::vector<std::vector<std::string_view>> choices = {
        {"iso5208", "--rate", "CC"},   {"iso5208", "--rate", "A"},   {"api598", "--seat", "metal"},
        {"api598", "--seat", "check"}, {"api6d", "--seat", "metal"}, {"mss-sp61"},
    };
    for (const auto &choice : choices) {
        for (const std::string_view medium : {"liquid", "gas"}) {
            std::vector<std::string_view> args = {"table"};
            args.insert(args.end(), choice.begin(), choice.end());
            args.insert(args.end(), {"--medium", medium, "--unit", "ml/min"});
            const Outcome table = leakcalc(args);
            ASSERT_EQ(table.code, 0) << table.err;
            const auto records = csvRecords(table.out);
            // API 598 and MSS SP-61 tables list NPS sizes, the others DN.
            const bool byNps = choice[0] == "api598" || choice[0] == "mss-sp61";
            // 37 sizes and a header in every table.
            ASSERT_EQ(records.size(), 37u + 1);
            EXPECT_EQ(records[1][0], byNps ? "NPS ⅛" : "DN 6");
            for (size_t i = 1; i < records.size(); ++i) {
                const std::vector<std::string> &row = records[i];
                SCOPED_TRACE(std::string(choice[0]) + " " + row[0]);
                // Columns here: 0 the label, 1 DN, 2 NPS, 3 limit_m3h, 4 the line a single command
                // prints, 8 text that follows that line, 9 status.
                EXPECT_EQ(row[9], "ok");
                // By its label, its DN and its NPS.
                for (const auto &[option, size] : {std::pair{byNps ? "--nps" : "--dn", row[0]},
                                                   {"--dn", row[1]},
                                                   {"--nps", row[2]}}) {
                    std::vector<std::string_view> single(choice.begin(), choice.end());
                    single.insert(single.end(),
                                  {"--medium", medium, "--unit", "ml/min", option, size, "--json"});
                    const Outcome json = leakcalc(single);
                    ASSERT_EQ(json.code, 0) << json.err;
                    EXPECT_EQ(jsonNumber(json.out, "limit_m3h"), row[3]);
                    // Without --json the plain line must equal column 4, with column 8 after a
                    // space when it is not empty.
                    single.pop_back();
                    std::string line = row[4];
                    if (!row[8].empty())
                        line += " " + row[8];
                    EXPECT_EQ(leakcalc(single).out, line + "\n");
                }
            }
        }
    }
}

TEST(LeakcalcSized, BatchAnswersEachStandardAndReadsItsOwnOutput)
{
    // Twelve input columns; each row tries one standard or one refusal.
    const std::string list =
        "tag,standard,rate,seat_type,dn,nps,medium,unit,measured,count,seconds,counted\n"
        "V1,iso5208,CC,,100,,gas,mm3/sec,,,,\n"
        "V2,api598,,metal,,4,gas,ml/min,,15,60,bubbles\n"
        "V3,api598,,metal,,4,gas,ml/min,,17,60,bubbles\n"
        "V4,api598,,metal,,4,gas,ml/min,2.5,,,\n"
        "V5,api598,,check,,6,liquid,ml/min,,,,\n"
        "V6,api6d,,metal,,4,liquid,ml/min,,,,\n"
        "V7,mss-sp61,,,,2,liquid,l/h,,,,\n"
        "V8,iso5208,CC,,110,,gas,,,,,\n"
        "V9,api6d,,metal,,,gas,,,,,\n"
        "V10,mss-sp61,A,,,2,gas,,,,,\n"
        "V11,en12266,D,metal,100,,liquid,,,,,\n"
        "V12,en12266,D,,100,,liquid,ml/min,,9,60,drops\n";
    const Outcome outcome = leakcalc({"batch"}, list);
    // For this list, with failing and refused rows, the batch exits 3.
    EXPECT_EQ(outcome.code, 3);
    const auto records = csvRecords(outcome.out);
    ASSERT_EQ(records.size(), 13u);
    // The seven answer columns follow the twelve read.
    const std::vector<std::string> answers(records[0].begin() + 12, records[0].end());
    EXPECT_EQ(answers, (std::vector<std::string>{"limit_m3h", "limit", "limit_unit", "verdict",
                                                 "percent", "status", "message"}));
    struct Row
    {
        const char *limit, *verdict, *percent, *status, *message;
    };
    // V4 measures 2.5 ml/min against 2.4, 104.2 %, shown as 104; V8's refusal is prefixed with its
    // column and value.
    const Row expected[] = {
        {"2230", "", "", "ok", ""},
        // The limit column in ml/min rests on the settings' bubble though the verdict does not.
        {"2.4", "pass", "93.8", "ok",
         "measured 15 bubbles/min, limit 16 bubbles/min, at 0.15 ml per bubble"},
        {"2.4", "fail", "106", "ok",
         "measured 17 bubbles/min, limit 16 bubbles/min, at 0.15 ml per bubble"},
        {"2.4", "fail", "104", "ok", "at 0.15 ml per bubble"},
        {"18", "", "", "ok", ""},
        {"0.6", "", "", "ok", ""},
        {"0.02", "", "", "ok", ""},
        {"", "", "", "refused",
         "column 'dn' '110': DN 110 is not a nominal size (nearest: DN 100 or DN 115)."},
        {"", "", "", "bad_option",
         "column 'dn' and column 'nps' are empty: one of them gives the size"},
        {"", "", "", "bad_option", "column 'rate' must be empty for mss-sp61, not 'A'"},
        {"", "", "", "bad_option", "column 'seat_type' must be empty for en12266, not 'metal'"},
        {"0.6", "pass", "93.8", "ok", ""},
    };
    for (size_t i = 0; i < std::size(expected); ++i) {
        const std::vector<std::string> &row = records[i + 1];
        SCOPED_TRACE(row[0]);
        // Columns 13 to 18 hold limit, limit_unit (not checked), verdict, percent, status and
        // message.
        EXPECT_EQ(row[13], expected[i].limit);
        EXPECT_EQ(row[15], expected[i].verdict);
        EXPECT_EQ(row[16], expected[i].percent);
        EXPECT_EQ(row[17], expected[i].status);
        EXPECT_EQ(row[18], expected[i].message);
    }
    // Its own output, run again, is the same.
    const Outcome again = leakcalc({"batch"}, outcome.out);
    EXPECT_EQ(again.out, outcome.out);

    // A semicolon list: decimal commas in the nps column and in the answer.
    const Outcome semicolons =
        leakcalc({"batch"}, "tag;standard;seat_type;nps;medium;unit;count;seconds;counted\n"
                            "S1;api598;metal;1,5;liquid;;;;\n"
                            "S2;mss-sp61;;4;gas;ml/min;3;60;bubbles\n");
    // With ';' between fields, ',' is the decimal mark, read in nps and written in answers.
    EXPECT_EQ(semicolons.code, 0) << semicolons.out;
    const auto semicolonRecords = csvRecords(semicolons.out);
    // S1, API 598 metal liquid at NPS 1,5, has a zero limit; with no unit the limit is shown in
    // m³/h, and each row ends in CRLF.
    EXPECT_NE(semicolons.out.find("S1;api598;metal;1,5;liquid;;;;;0;0;m³/h;;;ok;\r\n"),
              std::string::npos)
        << semicolons.out;
    // S2, MSS SP-61 gas at NPS 4: 0.4 ft³/h is 0.4 × 28316.846592 / 60 = 188.77897728 ml/min; 3
    // bubbles × 0.15 ml = 0.45 ml/min, 0.238 % of it.
    EXPECT_NE(semicolons.out.find(";188,77897728;ml/min;pass;0,238;ok;at 0,15 ml per bubble\r\n"),
              std::string::npos)
        << semicolons.out;
}

// A verdict line's limit rounded up to its last shown digit would fail the valve that measures
// exactly what the line says is allowed.
TEST(LeakcalcSized, TheLimitAVerdictLineShowsPassesWhenTypedBack)
{
    // Six valves across the standards, each asked in all eleven units.
    const std::vector<std::vector<std::string_view>> valves = {
        {"iso5208", "--rate", "AA", "--dn", "15", "--medium", "liquid"},
        {"api598", "--seat", "metal", "--nps", "4", "--medium", "gas"},
        {"api598", "--seat", "check", "--nps", "48", "--medium", "liquid"},
        {"mss-sp61", "--nps", "0.125", "--medium", "gas"},
        {"mss-sp61", "--nps", "1.25", "--medium", "liquid"},
        {"iec60534", "--case", "gas-vi", "--pin", "3.5", "--pout", "0", "--seat", "50"},
    };
    // Groups: 1 the verdict, 2 the measured number, 3 its unit, 4 the limit's number as shown.
    const std::regex line(R"((PASS|FAIL) measured ([0-9.]+) (\S+), limit ([0-9.]+) .*\n)");
    for (const auto &valve : valves) {
        for (const std::string_view unit :
             {"m3/h", "l/h", "l/min", "l/sec", "ml/min", "sccm", "ml/sec", "mm3/sec", "Bubbles/min",
              "gal/h", "gal/min"}) {
            std::vector<std::string_view> args = valve;
            // A first run with --measured 0 reads the limit as the line shows it.
            args.insert(args.end(), {"--unit", unit, "--measured", "0"});
            std::smatch parts;
            const std::string first = leakcalc(args).out;
            ASSERT_TRUE(std::regex_match(first, parts, line)) << first;
            const std::string limit = parts[4];
            // The last argument is the measured value, replaced by the shown limit text.
            args.back() = limit;
            const Outcome typed = leakcalc(args);
            SCOPED_TRACE(std::string(valve[0]) + " " + std::string(unit) + ": " + typed.out);
            EXPECT_EQ(typed.code, 0);
            ASSERT_TRUE(std::regex_match(typed.out, parts, line));
            EXPECT_EQ(parts[1], "PASS");
            // The measured value must print exactly as the limit did, and pass.
            EXPECT_EQ(parts[2], parts[4]);
        }
    }
}
