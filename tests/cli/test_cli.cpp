// leakcalc end to end: results, every failing check, usage errors and the JSON report.
#include <sys/wait.h>

#include <charconv>
#include <cstdio>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cli/commandline.h"
#include "clireading.h"
#include "core/numbers/csv.h"
#include "leakcalcprogram.h"

namespace {

// Exit status and both outputs of one run.
struct Outcome
{
    int code;
    std::string out;
    std::string err;
};

// Runs leakcalc with empty standard input.
Outcome leakcalc(std::vector<std::string_view> args)
{
    Outcome outcome;
    outcome.code = kalvortest::runLeakcalc(args, {}, outcome.out, outcome.err);
    return outcome;
}

struct Case
{
    std::vector<std::string_view> args;
    // The expected text for one command, on whichever stream its test reads.
    const char *expected; // standard output on success, standard error on an input problem
};

} // namespace

TEST(Leakcalc, PrintsTheLimitInTheUnit)
{
    // Rate D, DN 50, gas: 0.0054 m³/h = 5.4 l/h = 0.09 l/min. With --as-typed, "-5 0 mm" is
    // cleaned to 50. Case "1" matches the gas-ii result that the JSON test shows as case 1. An
    // empty --xt is taken. USECV turns 3.5790527 into 3.094449. 0.0054 m³/h is 90 ml/min, and 600
    // Bubbles/min means 0.15 ml a bubble. 21.6 m³/h is 360 l/min, and 360 / 95.10192 is about
    // 3.785 l per gal.
    const Case cases[] = {
        {{"en12266", "--rate", "D", "--dn", "50", "--medium", "gas"}, "0.0054\n"},
        {{"en12266", "--rate", "D", "--dn", "50", "--medium", "gas", "--unit", "l/min"}, "0.09\n"},
        {{"en12266", "--rate=G", "--dn=2", "--medium=gas", "--inch"}, "1.09728\n"},
        {{"en12266", "--rate", "B", "--dn", "10", "--medium", "liquid", "--unit", "mm3/sec"},
         "0.1\n"},
        {{"en12266", "--rate", "D", "--dn", "-5 0 mm", "--medium", "gas", "--as-typed"},
         "0.0054\n"},
        {{"iec60534", "--case", "gas-flow-q", "--pin", "3.5", "--pout", "0", "--kv", "10"},
         "715.8105398\n"},
        {{"iec60534", "--case", "1", "--pin", "3.5", "--pout", "0", "--kv", "10"}, "3.5790527\n"},
        {{"iec60534", "--case", "gas-iv-s1", "--pin", "3.5", "--pout", "0", "--kv", "10", "--xt",
          ""},
         "0.0035791\n"},
        {{"iec60534", "--case", "liquid-flow-q", "--pin", "6", "--pout", "0", "--kv", "10"},
         "23.7961998\n"},
        {{"iec60534", "--case", "gas-v", "--seat", "2", "--inch"}, "0.0005486\n"},
        {{"iec60534", "--case", "gas-vi", "--pin", "4", "--pout", "0", "--seat", "50"},
         "0.0000324\n"},
        {{"iec60534", "--case", "liquid-v", "--pin", "4", "--pout", "0", "--seat", "50", "--unit",
          "ml/min"},
         "0.06\n"},
        {{"iec60534", "--case", "gas-ii", "--pin", "50", "--pout", "0", "--kv", "10", "--psi",
          "--set", "OtherPamb=14.7"},
         "3.5402349\n"},
        {{"iec60534", "--case", "gas-ii", "--pin", "3.5", "--pout", "0", "--kv", "10", "--set",
          "USECV=true"},
         "3.094449\n"},
        {{"convert", "--leak", "0.0054", "--unit", "Bubbles/min"}, "600\n"},
        {{"convert", "--leak", "21.6", "--unit", "gal/min"}, "95.10192\n"},
    };
    for (const Case &c : cases) {
        const Outcome outcome = leakcalc(c.args);
        EXPECT_EQ(outcome.code, 0) << c.args[0] << ' ' << outcome.err;
        // The trace shows the command and its third argument, enough to tell the cases apart.
        EXPECT_EQ(outcome.out, c.expected) << c.args[0] << ' ' << c.args[2];
        EXPECT_EQ(outcome.err, "");
    }
}

TEST(Leakcalc, ReportsEachFailingCheckInEnglish)
{
    // Each message is checked verbatim, typos included, since scripts may match it. "--set Name="
    // with an empty value triggers that setting's emptiness check. A left-out --dn is read as
    // empty text. The convert cases refuse nan, a result too large to print, and a negative rate.
    const Case cases[] = {
        {{"en12266", "--rate", "D", "--dn", "50"}, "Please select Test Medium\n"},
        {{"en12266", "--rate", "D", "--medium", "gas"}, "'' is not a valid floating point value\n"},
        {{"iec60534", "--case", "gas-ii"}, "P in is empty\n"},
        {{"iec60534", "--case", "gas-ii", "--pin", "3"}, "P out is empty\n"},
        {{"iec60534", "--case", "gas-ii", "--pin", "2", "--pout", "3"}, "P in < P out.\n"},
        {{"iec60534", "--case", "gas-ii", "--pin", "3", "--pout", "0", "--set", "OtherPamb="},
         "Pamb in Other Settings is empty\n"},
        {{"iec60534", "--case", "gas-ii", "--pin", "3", "--pout", "0", "--set", "OtherN9="},
         "N9 in Other Settings is empty\n"},
        {{"iec60534", "--case", "gas-ii", "--pin", "3", "--pout", "0", "--set", "OtherFp="},
         "FP in Other Settings is empty\n"},
        {{"iec60534", "--case", "gas-ii", "--pin", "3", "--pout", "0", "--set", "GasT1="},
         "T1 in Gas Settings is empty\n"},
        {{"iec60534", "--case", "gas-ii", "--pin", "3", "--pout", "0", "--set", "GasZ1="},
         "Z1 in Gas Settings is empty\n"},
        {{"iec60534", "--case", "gas-ii", "--pin", "3", "--pout", "0", "--set", "GasM="},
         "M in Gas Settings is empty\n"},
        {{"iec60534", "--case", "gas-ii", "--pin", "3", "--pout", "0"}, "KVS is empty\n"},
        {{"iec60534", "--case", "liquid-ii", "--pin", "3", "--pout", "0"}, "KVS is empty\n"},
        {{"iec60534", "--case", "liquid-ii", "--pin", "3", "--pout", "0", "--kv", "1", "--set",
          "OtherN1="},
         "N1 is Other Settings is empty\n"},
        {{"iec60534", "--case", "liquid-ii", "--pin", "3", "--pout", "0", "--kv", "1", "--set",
          "OtherFp="},
         "FP in Other Settings is empty\n"},
        {{"iec60534", "--case", "liquid-ii", "--pin", "3", "--pout", "0", "--kv", "1", "--set",
          "LiquidPc="},
         "Pc in Liquid Settings is empty\n"},
        {{"iec60534", "--case", "liquid-ii", "--pin", "3", "--pout", "0", "--kv", "1", "--set",
          "LiquidPv="},
         "Pv in Liquid Settings is empty\n"},
        {{"iec60534", "--case", "liquid-ii", "--pin", "3", "--pout", "0", "--kv", "1", "--set",
          "LiquidP0="},
         "P0 in Liquid Settings is empty\n"},
        {{"iec60534", "--case", "liquid-ii", "--pin", "3", "--pout", "0", "--kv", "1", "--set",
          "LiquidP1="},
         "P1 in Liquid Settings is empty\n"},
        {{"iec60534", "--case", "gas-v"}, "Seat is empty\n"},
        {{"iec60534", "--case", "gas-ii", "--pin", "3", "--pout", "0", "--kv", "1", "--set",
          "GasM=0"},
         "M in Gas Settings must not be 0\n"},
        {{"iec60534", "--case", "gas-ii", "--pin", "3", "--pout", "0", "--kv", "1", "--set",
          "GasT1=warm"},
         "'warm' is not a valid floating point value\n"},
        {{"iec60534", "--case", "gas-v", "--seat", "999999999999999999999999"},
         "The result is too large to show\n"},
        {{"convert", "--leak", "nan"}, "'nan' is not a valid floating point value\n"},
        {{"convert", "--leak", "1e17", "--unit", "mm3/sec"}, "The result is too large to show\n"},
        {{"convert", "--leak", "-.23"}, "A leak rate must not be negative.\n"},
    };
    for (const Case &c : cases) {
        const Outcome outcome = leakcalc(c.args);
        // A failing check exits 1 and writes its message to standard error only.
        EXPECT_EQ(outcome.code, 1) << c.expected;
        EXPECT_EQ(outcome.err, c.expected);
        EXPECT_EQ(outcome.out, "");
    }
}

TEST(Leakcalc, RefusesMisuseWithUsage)
{
    // Misuse: no command, an unknown command, rate H or lowercase d, a missing rate, medium
    // "water", --dn without its value, an unknown unit, --psi with en12266, a bare "50", a missing
    // or out-of-range case, bad --set forms, --json=yes, convert without --leak, and units with
    // --json.
    const std::vector<std::vector<std::string_view>> cases = {
        {},
        {"calculate"},
        {"en12266", "--rate", "H", "--dn", "50", "--medium", "gas"},
        {"en12266", "--rate", "d", "--dn", "50", "--medium", "gas"},
        {"en12266", "--dn", "50", "--medium", "gas"},
        {"en12266", "--rate", "D", "--dn", "50", "--medium", "water"},
        {"en12266", "--rate", "D", "--dn"},
        {"en12266", "--rate", "D", "--dn", "50", "--medium", "gas", "--unit", "furlongs"},
        {"en12266", "--rate", "D", "--dn", "50", "--medium", "gas", "--psi"},
        {"en12266", "--rate", "D", "50"},
        {"iec60534", "--pin", "3"},
        {"iec60534", "--case", "13"},
        {"iec60534", "--case", "gas-vii"},
        {"iec60534", "--case", "gas-ii", "--set", "Nothing=1"},
        {"iec60534", "--case", "gas-ii", "--set", "GasT1"},
        {"iec60534", "--case", "gas-ii", "--set", "USEPSI=maybe"},
        {"iec60534", "--case", "gas-ii", "--json=yes"},
        {"convert", "--unit", "l/h"},
        {"units", "--json"},
    };
    for (const auto &args : cases) {
        const Outcome outcome = leakcalc(args);
        EXPECT_EQ(outcome.code, 2) << (args.empty() ? "" : args.back());
        EXPECT_NE(outcome.err.find("usage: leakcalc"), std::string::npos);
        EXPECT_EQ(outcome.out, "");
    }
    // Asked-for help goes to standard output with exit 0, while misuse goes to standard error with
    // exit 2.
    const Outcome help = leakcalc({"--help"});
    EXPECT_EQ(help.code, 0);
    EXPECT_NE(help.out.find("usage: leakcalc"), std::string::npos);
}

// --help after any command gives that command's usage, with every exit code; --version says
// which leakcalc this is.
TEST(Leakcalc, HelpsWithEachCommand)
{
    const struct
    {
        // The arguments and the first line of the usage they must print.
        std::vector<std::string_view> args;
        const char *first; // the usage's first line
    } cases[] = {
        {{"--help"}, "usage: leakcalc en12266 "},
        {{"help"}, "usage: leakcalc en12266 "},
        {{"en12266", "--help"}, "usage: leakcalc en12266 "},
        {{"iec60534", "--case", "gas-ii", "-h"}, "usage: leakcalc iec60534 "},
        {{"table", "en12266", "--help"}, "usage: leakcalc table en12266 "},
        {{"batch", "--help"}, "usage: leakcalc batch [FILE|-]"},
        {{"help", "batch"}, "usage: leakcalc batch [FILE|-]"},
        {{"convert", "--help"}, "usage: leakcalc convert "},
        {{"units", "--help"}, "usage: leakcalc units\n"},
    };
    for (const auto &c : cases) {
        const Outcome outcome = leakcalc(c.args);
        EXPECT_EQ(outcome.code, 0) << c.first;
        EXPECT_EQ(outcome.err, "");
        EXPECT_TRUE(outcome.out.starts_with(c.first)) << outcome.out;
        // These are the exit-code table rows that every usage prints, from the "EXIT" heading to
        // code 3.
        for (const char *code : {"EXIT  0  ", "      1  ", "      2  ", "      3  "})
            EXPECT_NE(outcome.out.find(code), std::string::npos) << c.first << code;
    }
    // The batch usage leaves out the single command's options.
    EXPECT_EQ(leakcalc({"batch", "--help"}).out.find("en12266 --rate"), std::string::npos);
    // A usage error shows the usage of its own command.
    const Outcome wrong = leakcalc({"convert", "--unit", "l/h"});
    EXPECT_EQ(wrong.code, 2);
    // The reason comes first, then only the usage of the command that was misused.
    EXPECT_TRUE(wrong.err.starts_with("leakcalc: convert needs --leak NUMBER\n"
                                      "usage: leakcalc convert "))
        << wrong.err;
    const Outcome version = leakcalc({"--version"});
    EXPECT_EQ(version.code, 0);
    EXPECT_TRUE(version.out.starts_with("leakcalc ")) << version.out;
    EXPECT_EQ(version.out.back(), '\n');
}

TEST(Leakcalc, ListsTheUnits)
{
    const Outcome outcome = leakcalc({"units"});
    EXPECT_EQ(outcome.code, 0);
    // The units, in list order, spelled with the superscript three.
    EXPECT_EQ(outcome.out, "m³/h\nl/h\nl/min\nl/sec\nml/min\nsccm\nml/sec\nmm³/sec\n"
                           "Bubbles/min\ngal/h\ngal/min\n");
}

TEST(Leakcalc, JsonShowsTheCalculationStepByStep)
{
    // gas-ii at pin 3.5 with kv 10: 3.5790527 m³/h, which is 3579.0526989 l/h. P1 is 1.01325 above
    // the 3.5 given. xt and GasT1 show as texts, and FF is null.
    const Outcome gas = leakcalc({"iec60534", "--case", "gas-ii", "--pin", "3.5", "--pout", "0",
                                  "--kv", "10", "--unit", "l/h", "--json"});
    ASSERT_EQ(gas.code, 0) << gas.err;
    for (const char *part :
         {"{\"ok\":true,", "\"case\":1,", "\"caseText\":\"Gas - Leak Class II\"", "\"xt\":\"0.7\"",
          "\"P1\":4.51325,", "\"ChiSizing\":0.7,", "\"YValue\":0.6666666666666666",
          "\"Factor\":0.005,", "\"FF\":null", "\"choked\":true", "\"leakText\":\"3.5790527\"",
          "\"unit\":\"l/h\"", "\"convertedText\":\"3579.0526989\"", "\"GasT1\":\"288.6\""})
        EXPECT_NE(gas.out.find(part), std::string::npos) << part << "\n" << gas.out;
    EXPECT_EQ(gas.out.back(), '\n');
    // The report is one line: its only LF is the last character.
    EXPECT_EQ(gas.out.find('\n'), gas.out.size() - 1); // one line

    // On failure the message still goes to standard error, while a JSON report with ok false, a
    // null leak and the message's field name goes to standard output.
    const Outcome failed =
        leakcalc({"iec60534", "--case", "liquid-ii", "--pin", "2", "--pout", "3", "--json"});
    EXPECT_EQ(failed.code, 1);
    EXPECT_EQ(failed.err, "P in < P out.\n");
    for (const char *part : {"{\"ok\":false,", "\"error\":\"P in < P out.\"",
                             "\"messageField\":\"Message_CommonAll3\"", "\"leak\":null"})
        EXPECT_NE(failed.out.find(part), std::string::npos) << part << "\n" << failed.out;

    // The DN text holds a quote, a control byte and an invalid byte. --as-typed cleans it to 50,
    // which the report shows both as text and as a number, with Factor 30 and leak 0.0054.
    const Outcome en = leakcalc({"en12266", "--rate", "D", "--dn", "50\"\x01\xff", "--medium",
                                 "gas", "--json", "--as-typed"});
    ASSERT_EQ(en.code, 0);
    for (const char *part : {"\"dn\":\"50\"", "\"DN\":50,", "\"Factor\":30,", "\"leak\":0.0054,"})
        EXPECT_NE(en.out.find(part), std::string::npos) << part << "\n" << en.out;
}

TEST(Leakcalc, JsonEscapesWhatItEchoes)
{
    // GasName holds a quote, a backslash, a literal r, another quote, an LF and an invalid byte.
    const Outcome outcome = leakcalc({"iec60534", "--case", "gas-ii", "--pin", "3", "--pout", "0",
                                      "--kv", "1", "--set", "GasName=\"A\\r\"\n\xff", "--json"});
    ASSERT_EQ(outcome.code, 0);
    // Windows hands over its UTF-16 arguments, where the byte that is no UTF-8 is already U+FFFD.
    const std::string replaced = kalvortest::runsWindowsProgram() ? "\xef\xbf\xbd" : "\\ufffd";
    EXPECT_NE(outcome.out.find("\"GasName\":\"\\\"A\\\\r\\\"\\u000a" + replaced + "\""),
              std::string::npos)
        << outcome.out;
}

// A script's number is taken exactly: "3,5" is no 35, "-50" no 50. --as-typed cleans as the
// window does.
TEST(Leakcalc, TakesNumbersExactlyOrRefusesThem)
{
    const struct
    {
        const char *option;
        const char *text;
        bool refused;
        const char *cleaned; // what the window's editor makes of it when it is left
    } cases[] = {
        {"--pin", "3,5", true, "35"},     {"--pin", "3.5", false, "3.5"},
        {"--pin", ".5", false, "0.5"},    {"--pin", "3.", false, "3.0"},
        {"--pin", "-50", true, "50"},     {"--pin", "1e3", true, "13"},
        {"--pin", " 3.5", true, "3.5"},   {"--pin", "3.5 ", true, "3.5"},
        {"--pin", "3.5bar", true, "3.5"}, {"--kv", "1.2.3", true, "1.23"},
        {"--kv", "10", false, "10"},      {"--pin", ".", true, "0.0"},
        {"--kv", "abc", true, ""},
    };
    for (const auto &c : cases) {
        // Builds a valid gas-ii command and then gives the tested option again with the tested
        // text. The expected outcomes show that the tested text is what gets read.
        const auto run = [&](const char *text, bool asTyped) {
            std::vector<std::string_view> args = {"iec60534", "--case", "gas-ii", "--pin",
                                                  "3.5",      "--pout", "0",      "--kv",
                                                  "10",       c.option, text};
            if (asTyped)
                args.push_back("--as-typed");
            return leakcalc(args);
        };
        const Outcome strict = run(c.text, false);
        // Strictly read, a refused text exits 1 with its own quoted text in the message.
        if (c.refused) {
            EXPECT_EQ(strict.code, 1) << c.text;
            EXPECT_EQ(strict.out, "") << c.text;
            EXPECT_EQ(strict.err,
                      "'" + std::string(c.text) + "' is not a valid floating point value\n");
        } else {
            EXPECT_EQ(strict.code, 0) << c.text << strict.err;
        }
        // --as-typed answers what the cleaned text answers when given exactly.
        const Outcome typed = run(c.text, true);
        const Outcome exact = run(c.cleaned, false);
        EXPECT_EQ(typed.code, exact.code) << c.text;
        EXPECT_EQ(typed.out, exact.out) << c.text;
        EXPECT_EQ(typed.err, exact.err) << c.text;
    }
    // The same for the DN; a left-out or empty number is an empty editor, as before.
    EXPECT_EQ(leakcalc({"en12266", "--rate", "D", "--dn", "1,5", "--medium", "gas"}).err,
              "'1,5' is not a valid floating point value\n");
    // Leaving --pin out and giving it empty both read as an empty field.
    EXPECT_EQ(leakcalc({"iec60534", "--case", "gas-ii", "--pout", "0"}).err, "P in is empty\n");
    EXPECT_EQ(leakcalc({"iec60534", "--case", "gas-ii", "--pin", "", "--pout", "0"}).err,
              "P in is empty\n");
    // --set texts are taken as they are.
    EXPECT_EQ(leakcalc({"iec60534", "--case", "gas-ii", "--pin", "3.5", "--pout", "0", "--kv", "10",
                        "--set", "OtherFp= 1"})
                  .code,
              0);
}

TEST(Leakcalc, RefusesWhatWouldBeWrong)
{
    const Case cases[] = {
        {{"iec60534", "--case", "gas-vi", "--pin", "3.5", "--pout", "0", "--seat", "24.9"},
         "The seat diameter is outside the seat table (25 to 400 mm).\n"},
        {{"iec60534", "--case", "gas-vi", "--pin", "3.5", "--pout", "0", "--seat", "20", "--inch"},
         "The seat diameter is outside the seat table (25 to 400 mm).\n"},
        {{"iec60534", "--case", "gas-vi", "--pin", "3.5", "--pout", "0", "--seat", "1000"},
         "The seat diameter is outside the seat table (25 to 400 mm).\n"},
        {{"iec60534", "--case", "gas-ii", "--pin", "3.5", "--pout", "0", "--kv", "10", "--set",
          "OtherFp=-1"},
         "FP in Other Settings is negative: the limit would be negative.\n"},
        {{"iec60534", "--case", "liquid-flow-q", "--pin", "3.5", "--pout", "0", "--kv", "10",
          "--set", "OtherN1=-1"},
         "N1 in Other Settings is negative: the limit would be negative.\n"},
        // A quoted argument's control characters are written out, never sent to the terminal.
        {{"en12266", "--rate", "D", "--dn", "5\x1b]0;T\x07", "--medium", "gas"},
         "'5\\x1b]0;T\\x07' is not a valid floating point value\n"},
        {{"en12266", "--rate", "D", "--dn",
          "5\xc2\x9b"
          "2J",
          "--medium", "gas"},
         "'5\\u009b2J' is not a valid floating point value\n"},
    };
    for (const Case &c : cases) {
        const Outcome outcome = leakcalc(c.args);
        EXPECT_EQ(outcome.code, 1) << c.expected;
        EXPECT_EQ(outcome.out, "");
        EXPECT_EQ(outcome.err, c.expected);
    }
    // Exact zeros are answers.
    EXPECT_EQ(
        leakcalc({"iec60534", "--case", "gas-vi", "--pin", "3", "--pout", "3", "--seat", "50"}).out,
        "0\n");
    EXPECT_EQ(leakcalc({"en12266", "--rate", "A", "--dn", "50", "--medium", "gas"}).out, "0\n");
    const Outcome usage = leakcalc({"en12266", "--\x1b[2J"});
    EXPECT_EQ(usage.code, 2);
    // An unknown option's name is escaped in the usage message too.
    EXPECT_NE(usage.err.find("unknown option '--\\x1b[2J'"), std::string::npos) << usage.err;
}

TEST(Leakcalc, RunsAsAProgram)
{
    const struct
    {
        const char *arguments;
        int code;
        const char *out;
    } cases[] = {
        {"en12266 --rate D --dn 50 --medium gas --unit l/h", 0, "5.4\n"},
        {"iec60534 --case gas-ii 2>/dev/null", 1, ""},
        {"iec60534 --case 99 2>/dev/null", 2, ""},
        {"en12266 --rate A --dn 50 --medium gas --measured 1", 3,
         "FAIL measured 1 m³/h, limit 0 m³/h, no visible leakage allowed\n"},
        // Output that cannot be written is a failure, not a success with nothing written.
        {"convert --leak 1 --unit l/h >/dev/full 2>/dev/null; echo $?", 0, "1\n"},
        {"convert --leak 1 --unit l/h >&- 2>/dev/null; echo $?", 0, "1\n"},
    };
    for (const auto &c : cases) {
        // The built program runs through a shell, so the arguments may carry redirections, and the
        // shell's own output can be read.
        const std::string command =
            kalvortest::leakcalcCommandLine(LEAKCALC_PATH) + " " + c.arguments;
        FILE *pipe = popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::string out;
        char buffer[256];
        // Reads standard output until the end of the pipe, whatever its length.
        while (size_t n = fread(buffer, 1, sizeof buffer, pipe))
            out.append(buffer, n);
        // pclose gives the wait status. The program must end through exit, not a signal, before
        // its code is compared.
        const int status = pclose(pipe);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), c.code) << c.arguments;
        // Line ends are normalised before comparing, so one expected text serves every platform.
        EXPECT_EQ(kalvortest::linuxLineEnds(out), c.out) << c.arguments;
    }
}

// A measurement turns the limit into a verdict: PASS exits 0, FAIL 3.
TEST(Leakcalc, JudgesAMeasurementAgainstTheLimit)
{
    // With /dev/full or a closed standard output, echo $? prints leakcalc's exit status. It must
    // be 1, while the shell itself exits 0.
    const struct
    {
        std::vector<std::string_view> args;
        int code;
        // Four bubbles of 0.15 ml in 60 s are 0.6 ml/min, and 0.6 / 0.4725 = 127 %. Nine drops
        // read 0.5625 ml/min, so a drop counts 0.0625 ml, and with --drop-ml 0.05 ten drops are
        // 0.5 ml/min, or 83.3 %. --ml counts 36 ml a minute, which is 2.16 l/h against 0.036 l/h,
        // or 6000 %. One bubble of 1.5 ml an hour is 0.0015 l/h. 3 mm³/s is 0.0000108 m³/h, or 0.1
        // % of 0.0108.
        const char *out;
    } cases[] = {
        // Class VI gas, 3.5 bar to atmosphere, seat 50 mm: 0.4725 ml/min, 3.15 bubbles/min.
        {{"iec60534", "--case", "gas-vi", "--pin", "3.5", "--pout", "0", "--seat", "50", "--unit",
          "Bubbles/min", "--count", "3", "--seconds", "60", "--bubbles"},
         0,
         "PASS measured 3 Bubbles/min, limit 3.15 Bubbles/min, 95.2 %\n"},
        {{"iec60534", "--case", "gas-vi", "--pin", "3.5", "--pout", "0", "--seat", "50", "--unit",
          "ml/min", "--count", "4", "--seconds", "60", "--bubbles"},
         3,
         "FAIL measured 0.6 ml/min, limit 0.4725 ml/min, 127 %\n"},
        {{"iec60534", "--case", "gas-vi", "--pin", "3.5", "--pout", "0", "--seat", "50", "--unit",
          "ml/min", "--measured", "0.45"},
         0,
         "PASS measured 0.45 ml/min, limit 0.4725 ml/min, 95.2 %\n"},
        // The limit itself passes.
        {{"iec60534", "--case", "gas-vi", "--pin", "3.5", "--pout", "0", "--seat", "50",
          "--measured", "0.4725", "--measured-unit", "ml/min", "--unit", "sccm"},
         0,
         "PASS measured 0.4725 sccm, limit 0.4725 sccm, 100 %\n"},
        // Rate D, liquid, DN 100: 0.6 ml/min, 9.6 drops/min.
        {{"en12266", "--rate", "D", "--dn", "100", "--medium", "liquid", "--unit", "ml/min",
          "--count", "9", "--seconds", "60", "--drops"},
         0,
         "PASS measured 0.5625 ml/min, limit 0.6 ml/min, 93.8 %\n"},
        {{"en12266", "--rate", "D", "--dn", "100", "--medium", "liquid", "--unit", "ml/min",
          "--count", "10", "--seconds", "60", "--drops"},
         3,
         "FAIL measured 0.625 ml/min, limit 0.6 ml/min, 104 %\n"},
        {{"en12266", "--rate", "D", "--dn", "100", "--medium", "liquid", "--unit", "ml/min",
          "--count", "10", "--seconds", "60", "--drops", "--drop-ml", "0.05"},
         0,
         "PASS measured 0.5 ml/min, limit 0.6 ml/min, 83.3 %\n"},
        {{"en12266", "--rate", "D", "--dn", "100", "--medium", "liquid", "--unit", "l/h", "--count",
          "36", "--seconds", "60", "--ml"},
         3,
         "FAIL measured 2.16 l/h, limit 0.036 l/h, 6000 %\n"},
        {{"en12266", "--rate", "D", "--dn", "100", "--medium", "gas", "--unit", "l/h", "--count",
          "1", "--seconds", "3600", "--bubbles", "--bubble-ml", "1.5"},
         0,
         "PASS measured 0.0015 l/h, limit 10.8 l/h, 0.0139 %\n"},
        {{"en12266", "--rate", "D", "--dn", "100", "--medium", "gas", "--measured", "10.8",
          "--measured-unit", "l/h"},
         0,
         "PASS measured 0.0108 m³/h, limit 0.0108 m³/h, 100 %\n"},
        {{"en12266", "--rate", "D", "--dn", "100", "--medium", "gas", "--measured", "3",
          "--measured-unit", "mm3/sec", "--unit", "m3/h"},
         0,
         "PASS measured 0.0000108 m³/h, limit 0.0108 m³/h, 0.1 %\n"},
        // Rate A: no visible leakage.
        {{"en12266", "--rate", "A", "--dn", "100", "--medium", "gas", "--unit", "ml/min", "--count",
          "1", "--seconds", "60", "--bubbles"},
         3,
         "FAIL measured 0.15 ml/min, limit 0 ml/min, no visible leakage allowed\n"},
        {{"en12266", "--rate", "A", "--dn", "100", "--medium", "gas", "--unit", "ml/min", "--count",
          "0", "--seconds", "60", "--bubbles"},
         0,
         "PASS measured 0 ml/min, limit 0 ml/min, no visible leakage allowed\n"},
        {{"iec60534", "--case", "gas-vi", "--pin", "3", "--pout", "3", "--seat", "50", "--measured",
          "0"},
         0,
         "PASS measured 0 m³/h, limit 0 m³/h, no visible leakage allowed\n"},
        {{"en12266", "--rate", "D", "--dn", "1 0 0", "--medium", "liquid", "--unit", "ml/min",
          "--count", "9 drops", "--seconds", "6 0 s", "--drops", "--as-typed"},
         0,
         "PASS measured 0.5625 ml/min, limit 0.6 ml/min, 93.8 %\n"},
    };
    for (const auto &c : cases) {
        const Outcome outcome = leakcalc(c.args);
        // A verdict, pass or fail, is no error: standard error stays empty.
        EXPECT_EQ(outcome.code, c.code) << c.out << outcome.err;
        EXPECT_EQ(outcome.out, c.out);
        EXPECT_EQ(outcome.err, "");
    }
}

// At the limit, in every unit: the printed limit typed back, and a hair above and below it. The
// line's measured leak, limit and percentage always agree with its verdict.
TEST(Leakcalc, TheVerdictLineNeverContradictsItself)
{
    const std::vector<std::vector<std::string_view>> valves = {
        {"en12266", "--rate", "B", "--dn", "10", "--medium", "liquid"},
        {"en12266", "--rate", "D", "--dn", "100", "--medium", "liquid"},
        {"en12266", "--rate", "G", "--dn", "1200", "--medium", "gas"},
        {"iec60534", "--case", "gas-vi", "--pin", "3.5", "--pout", "0", "--seat", "50"},
        {"iec60534", "--case", "gas-flow-q", "--pin", "3.5", "--pout", "0", "--kv", "10"},
        {"iec60534", "--case", "liquid-v", "--pin", "0.3", "--pout", "0", "--seat", "25"},
    };
    // Only plain digits and dots match, with no exponent, and a percentage is required. Every
    // valve listed has a non-zero limit, so every line should match.
    const std::regex line(R"((PASS|FAIL) measured ([0-9.]+) (\S+), limit ([0-9.]+) (\S+), )"
                          R"(([0-9.]+) %\n)");
    // Prints the value with 20 fixed decimals and cuts the trailing zeros. A whole value keeps its
    // point, so 900 becomes "900.", which the program accepts as it accepts "3.".
    const auto plain = [](long double value) {
        char text[64];
        const auto end = std::to_chars(text, text + sizeof text, static_cast<double>(value),
                                       std::chars_format::fixed, 20)
                             .ptr;
        std::string shown(text, end);
        shown.erase(shown.find_last_not_of('0') + 1);
        return shown;
    };
    for (const auto &valve : valves) {
        for (const std::string_view unit :
             {"m3/h", "l/h", "l/min", "l/sec", "ml/min", "sccm", "ml/sec", "mm3/sec", "Bubbles/min",
              "gal/h", "gal/min"}) {
            std::vector<std::string_view> args = valve;
            args.insert(args.end(), {"--unit", unit});
            const std::string printed = leakcalc(args).out;
            ASSERT_FALSE(printed.empty());
            // The printed limit without its LF.
            const std::string limit = printed.substr(0, printed.size() - 1);
            args.push_back("--json");
            // The unrounded limit in this unit, from the report's "converted" member.
            const long double exact =
                std::stold(kalvortest::jsonNumber(leakcalc(args).out, "converted"));
            args.pop_back();
            // The measured texts to try: the printed limit, the limit one part in 1e9 above and
            // below, one part in 1e4 above, and 1.5 times the limit.
            std::vector<std::string> typed = {limit, plain(exact * (1 + 1e-9L)),
                                              plain(exact * (1 - 1e-9L)),
                                              plain(exact * (1 + 1e-4L)), plain(exact * 1.5L)};
            args.push_back("--measured");
            args.push_back(limit);
            // Measuring the printed limit gives a verdict line, and the limit as that line shows
            // it ($4) is tried as well.
            typed.push_back(std::regex_replace(leakcalc(args).out, line, "$4"));
            for (const std::string &measured : typed) {
                args.back() = measured;
                const Outcome outcome = leakcalc(args);
                std::smatch parts;
                ASSERT_TRUE(std::regex_match(outcome.out, parts, line))
                    << outcome.out << outcome.err;
                SCOPED_TRACE(std::string(valve[2]) + " " + std::string(unit) + " " + measured +
                             ": " + outcome.out);
                const bool pass = parts[1] == "PASS";
                EXPECT_EQ(outcome.code, pass ? 0 : 3);
                // Measurement and limit must be shown in the same unit.
                EXPECT_EQ(parts[3], parts[5]);
                const long double shownMeasured = std::stold(parts[2]);
                const long double shownLimit = std::stold(parts[4]);
                const long double percent = std::stold(parts[6]);
                // Pass exactly when the shown measured value does not exceed the shown limit and
                // the shown percentage is at most 100, so the line agrees with itself as printed.
                EXPECT_EQ(pass, shownMeasured <= shownLimit);
                EXPECT_EQ(pass, percent <= 100);
                // Four significant digits at least: the limit's text is within 0.05 %.
                EXPECT_NEAR(shownLimit / exact, 1, 5e-4L);
            }
        }
    }
    // Two worked checks of EN 12266 (rates B and D): the limit as the plain command prints it,
    // and 0.6003 against 0.6.
    EXPECT_EQ(leakcalc({"en12266", "--rate", "B", "--dn", "10", "--medium", "liquid", "--measured",
                        "0.0000004"})
                  .out,
              "FAIL measured 0.0000004 m³/h, limit 0.00000036 m³/h, 111 %\n");
    // 0.6003 / 0.6 is 1.0005. The percentage keeps enough digits to show 100.05 rather than a
    // failing 100.
    EXPECT_EQ(leakcalc({"en12266", "--rate", "D", "--dn", "100", "--medium", "liquid", "--unit",
                        "ml/min", "--measured", "0.6003"})
                  .out,
              "FAIL measured 0.6003 ml/min, limit 0.6 ml/min, 100.05 %\n");
    // The JSON's texts are the line's.
    const Outcome json = leakcalc({"en12266", "--rate", "B", "--dn", "10", "--medium", "liquid",
                                   "--measured", "0.00000036000001", "--json"});
    // 0.00000036000001 exceeds 0.00000036 by about 2.8e-8 of it, which gives 100.0000028 %, shown
    // as 100.000003.
    for (const char *part :
         {"\"leakText\":\"0.00000036\"", "\"convertedText\":\"0.00000036\"",
          "\"measuredText\":\"0.00000036000001\"", "\"measuredConvertedText\":\"0.00000036000001\"",
          "\"percentText\":\"100.000003\""})
        EXPECT_NE(json.out.find(part), std::string::npos) << part << "\n" << json.out;
}

TEST(Leakcalc, RefusesABadMeasurement)
{
    // A passing gas-vi valve of nine arguments, with the measurement options appended.
    const auto gasVI = [](std::vector<std::string_view> measurement) {
        std::vector<std::string_view> args = {"iec60534", "--case", "gas-vi", "--pin", "3.5",
                                              "--pout",   "0",      "--seat", "50"};
        args.insert(args.end(), measurement.begin(), measurement.end());
        return args;
    };
    // A measured value must be plain and non-negative, and a count needs positive seconds and a
    // positive volume. When both the limit and the measurement are bad, the limit's problem is
    // told, as the seat 10 and "x" cases show.
    const Case inputProblems[] = {
        {gasVI({"--measured", "-1"}), "'-1' is not a valid floating point value\n"},
        {gasVI({"--measured", "1e-3"}), "'1e-3' is not a valid floating point value\n"},
        {gasVI({"--measured", ""}), "'' is not a valid floating point value\n"},
        {gasVI({"--measured", "99999999999999999999"}), "The result is too large to show\n"},
        {gasVI({"--count", "3", "--seconds", "0", "--bubbles"}),
         "The time of the count must be more than 0 seconds.\n"},
        {gasVI({"--count", "3", "--seconds", "60", "--drops", "--drop-ml", "0"}),
         "The volume of one bubble or drop must be more than 0 ml.\n"},
        {gasVI({"--count", "3,5", "--seconds", "60", "--drops"}),
         "'3,5' is not a valid floating point value\n"},
        {gasVI({"--measured", "1", "--bubble-ml", "abc"}),
         "'abc' is not a valid floating point value\n"},
        // The limit's own problem comes first.
        {{"iec60534", "--case", "gas-vi", "--pin", "3.5", "--pout", "0", "--seat", "10",
          "--measured", "1"},
         "The seat diameter is outside the seat table (25 to 400 mm).\n"},
        {{"iec60534", "--case", "gas-vi", "--pin", "3.5", "--pout", "0", "--seat", "x",
          "--measured", "y"},
         "'x' is not a valid floating point value\n"},
    };
    for (const Case &c : inputProblems) {
        const Outcome outcome = leakcalc(c.args);
        EXPECT_EQ(outcome.code, 1) << c.expected;
        EXPECT_EQ(outcome.err, c.expected);
        EXPECT_EQ(outcome.out, "");
    }
    // Measurement options that do not fit together are misuse. Each of these is refused with
    // usage.
    const std::vector<std::string_view> usageErrors[] = {
        gasVI({"--measured", "1", "--count", "3"}),
        gasVI({"--measured", "1", "--seconds", "3"}),
        gasVI({"--measured", "1", "--drops"}),
        gasVI({"--count", "3", "--bubbles"}),
        gasVI({"--count", "3", "--seconds", "60"}),
        gasVI({"--count", "3", "--seconds", "60", "--bubbles", "--drops"}),
        gasVI({"--seconds", "60", "--bubbles"}),
        gasVI({"--ml"}),
        gasVI({"--measured-unit", "ml/min"}),
        gasVI({"--measured", "1", "--measured-unit", "furlongs"}),
        gasVI({"--count", "3", "--seconds", "60", "--bubbles=1"}),
        gasVI({"--measured"}),
    };
    for (const auto &args : usageErrors) {
        const Outcome outcome = leakcalc(args);
        // args[9] is the first measurement argument, after the nine of the base command.
        EXPECT_EQ(outcome.code, 2) << args[9];
        EXPECT_NE(outcome.err.find("usage: leakcalc"), std::string::npos);
        EXPECT_EQ(outcome.out, "");
    }
}

TEST(Leakcalc, JsonCarriesTheMeasurementAndVerdict)
{
    const struct
    {
        // The arguments, the exit code and the fragments the one-line report must contain.
        std::vector<std::string_view> args;
        int code;
        std::vector<const char *> parts;
    } cases[] = {
        {{"iec60534", "--case", "gas-vi", "--pin", "3.5", "--pout", "0", "--seat", "50", "--unit",
          "Bubbles/min", "--count", "4", "--seconds", "60", "--bubbles", "--json"},
         3,
         {"\"ok\":true,", "\"convertedText\":\"3.15\"",
          "\"measurement\":{\"given\":\"count\",\"count\":\"4\",\"seconds\":\"60\","
          "\"counted\":\"bubbles\",\"volumeMl\":0.15}",
          "\"measured\":3.6e-05,", "\"measuredConvertedText\":\"4\"", "\"verdict\":\"fail\"",
          "\"percentText\":\"127\""}},
        {{"en12266", "--rate", "D", "--dn", "100", "--medium", "liquid", "--measured", "0.6",
          "--measured-unit", "ml/min", "--json"},
         0,
         {"\"measurement\":{\"given\":\"value\",\"value\":\"0.6\",\"unit\":\"ml/min\"}",
          "\"measured\":3.6e-05,", "\"measuredText\":\"0.000036\"", "\"verdict\":\"pass\"",
          "\"percent\":100,", "\"percentText\":\"100\""}},
        {{"en12266", "--rate", "A", "--dn", "100", "--medium", "liquid", "--measured", "0",
          "--json"},
         0,
         {"\"verdict\":\"pass\"", "\"percent\":null", "\"percentText\":null"}},
        // No limit, no verdict; the measurement as given is still told.
        {{"en12266", "--rate", "D", "--medium", "liquid", "--measured", "0.6", "--json"},
         1,
         {"\"ok\":false", "\"measurement\":{\"given\":\"value\"", "\"measured\":null",
          "\"verdict\":null", "\"percent\":null"}},
    };
    for (const auto &c : cases) {
        const Outcome outcome = leakcalc(c.args);
        EXPECT_EQ(outcome.code, c.code) << outcome.out;
        // One line: the only LF ends the report.
        EXPECT_EQ(outcome.out.find('\n'), outcome.out.size() - 1);
        for (const char *part : c.parts)
            EXPECT_NE(outcome.out.find(part), std::string::npos) << part << "\n" << outcome.out;
    }
    // Without a measurement the report has no measurement members.
    const Outcome plain =
        leakcalc({"en12266", "--rate", "D", "--dn", "100", "--medium", "liquid", "--json"});
    // Without a measurement, no measurement or verdict members are written.
    EXPECT_EQ(plain.out.find("verdict"), std::string::npos);
}

namespace {

using kalvortest::csvRecords;
using kalvortest::jsonNumber;

// Each row of a table says what the single calculation for its size says.
void expectRowsAsSingleCalls(std::vector<std::string_view> table, std::string_view sizeOption,
                             size_t expectedRows)
{
    // The table's header names the size option in column 1. Its columns are size, dn or seat,
    // limit_m3h, limit, unit, bubbles_per_min, drops_per_min, status and message.
    const Outcome outcome = leakcalc(table);
    ASSERT_EQ(outcome.code, 0) << outcome.err;
    const auto records = csvRecords(outcome.out);
    ASSERT_EQ(records.size(), expectedRows + 1);
    EXPECT_EQ(records[0][1], sizeOption);
    // The table's own arguments without the word "table" make the single command.
    std::vector<std::string_view> single(table.begin() + 1, table.end());
    // The bubble and drop volumes are dropped: they only change the table's per-minute columns,
    // which are checked here in Bubbles/min.
    std::erase_if(single, [](std::string_view arg) {
        return arg.starts_with("--bubble-ml") || arg.starts_with("--drop-ml");
    });
    for (size_t i = 1; i < records.size(); ++i) {
        const std::vector<std::string> &row = records[i];
        // The size's text, and its label too ("NPS 1¼", "1.9685039 in"), give the same row.
        for (const std::string &size : {row[1], row[0]}) {
            std::vector<std::string_view> args = single;
            args.push_back(sizeOption == "dn" ? "--dn" : "--seat");
            args.push_back(size);
            const Outcome plain = leakcalc(args);
            ASSERT_EQ(plain.code, 0) << size << plain.err;
            EXPECT_EQ(row[3] + "\n", plain.out) << size;
            args.push_back("--json");
            EXPECT_EQ(row[2], jsonNumber(leakcalc(args).out, "leak")) << size;
            // Replaces --json. The table's earlier --unit stays, and the row's bubble count shows
            // that this later unit is the one used.
            args.back() = "--unit=Bubbles/min";
            EXPECT_EQ(row[5] + "\n", leakcalc(args).out) << size;
        }
        EXPECT_EQ(row[7], "ok");
    }
}

} // namespace

TEST(LeakcalcTable, EveryRowIsTheSingleCalculation)
{
    // en12266 gives 26 metric rows and 33 inch rows for every rate and medium.
    for (const std::string_view rate : {"A", "B", "C", "D", "E", "F", "G"}) {
        for (const std::string_view medium : {"liquid", "gas"}) {
            SCOPED_TRACE(std::string(rate) + " " + std::string(medium));
            expectRowsAsSingleCalls(
                {"table", "en12266", "--rate", rate, "--medium", medium, "--unit", "ml/min"}, "dn",
                26);
            expectRowsAsSingleCalls(
                {"table", "en12266", "--rate", rate, "--medium", medium, "--inch"}, "dn", 33);
        }
    }
    for (const std::string_view leakCase : {"gas-v", "gas-vi", "liquid-v"}) {
        for (const auto &[pin, pout] : {std::pair{"3.5", "0"}, std::pair{"10", "2.5"}}) {
            // Each of psi and inch is turned on by its option or turned off by its --set, in all
            // four pairings. When psi is "--psi=", the argument pushed is "--psi".
            for (const std::string_view psi : {"--psi=", "--set=USEPSI=false"}) {
                for (const std::string_view inch : {"--inch", "--set=USEINCH=false"}) {
                    std::vector<std::string_view> table = {"table",  "iec60534", "--case", leakCase,
                                                           "--pin",  pin,        "--pout", pout,
                                                           "--unit", "l/h",      inch};
                    if (psi == "--psi=")
                        table.push_back("--psi");
                    else
                        table.push_back(psi);
                    SCOPED_TRACE(std::string(leakCase) + " " + pin + " " + std::string(inch));
                    // Every seat case gives 12 rows.
                    expectRowsAsSingleCalls(table, "seat", 12);
                }
            }
        }
    }
}

// A label is taken back only in its own mode, and a number with the unit is that number.
TEST(LeakcalcTable, SizeLabelsBelongToTheirMode)
{
    // NPS labels are refused in metric mode and DN labels in inch mode. A unit suffix only works
    // with a point and in its own mode.
    const Case cases[] = {
        {{"en12266", "--rate", "D", "--medium", "gas", "--dn", "NPS 2"},
         "'NPS 2' is not a valid floating point value\n"},
        {{"en12266", "--rate", "D", "--medium", "gas", "--dn", "DN 100", "--inch"},
         "'DN 100' is not a valid floating point value\n"},
        {{"en12266", "--rate", "D", "--medium", "gas", "--dn", "NPS 2¾", "--inch"},
         "'NPS 2¾' is not a valid floating point value\n"},
        {{"iec60534", "--case", "gas-v", "--seat", "2 in"},
         "'2 in' is not a valid floating point value\n"},
        {{"iec60534", "--case", "gas-v", "--seat", "2,5 in", "--inch"},
         "'2,5 in' is not a valid floating point value\n"},
    };
    for (const Case &c : cases) {
        const Outcome outcome = leakcalc(c.args);
        EXPECT_EQ(outcome.code, 1) << c.expected;
        EXPECT_EQ(outcome.err, c.expected);
    }
    // "2 in" under --inch is 2, and "33 mm" in metric mode is 33.
    EXPECT_EQ(leakcalc({"iec60534", "--case", "gas-v", "--seat", "2 in", "--inch"}).out,
              leakcalc({"iec60534", "--case", "gas-v", "--seat", "2", "--inch"}).out);
    EXPECT_EQ(leakcalc({"iec60534", "--case", "gas-v", "--seat", "33 mm"}).out,
              leakcalc({"iec60534", "--case", "gas-v", "--seat", "33"}).out);
}

TEST(LeakcalcTable, WritesCsvAndTellsItsProblems)
{
    const Outcome en = leakcalc({"table", "en12266", "--rate", "D", "--medium", "liquid", "--unit",
                                 "ml/min", "--drop-ml", "0.05"});
    ASSERT_EQ(en.code, 0);
    // limit_m3h is written as a full round-trip double, 3.6000000000000003e-06, while limit is
    // rounded. 0.06 ml/min gives 0.06 / 0.15 = 0.4 bubbles and 0.06 / 0.05 = 1.2 drops per minute.
    EXPECT_TRUE(en.out.starts_with("size,dn,limit_m3h,limit,unit,bubbles_per_min,drops_per_min,"
                                   "status,message\r\n"
                                   "DN 10,10,3.6000000000000003e-06,0.06,ml/min,0.4,1.2,ok,\r\n"))
        << en.out;
    // DN 100 gives 0.6 ml/min: 4 bubbles and 12 drops per minute.
    EXPECT_NE(en.out.find("\r\nDN 100,100,3.6e-05,0.6,ml/min,4,12,ok,\r\n"), std::string::npos);

    // Without P in every row says so; the table is still written, and exit is 1.
    const Outcome empty = leakcalc({"table", "iec60534", "--case", "gas-vi"});
    EXPECT_EQ(empty.code, 1);
    // The message reaches standard error once, although every row carries it.
    EXPECT_EQ(empty.err, "P in is empty\n");
    EXPECT_NE(empty.out.find("\r\n25 mm,25,,,m³/h,,,missing_input,P in is empty\r\n"),
              std::string::npos);

    // A bad number in an option stops the table before any row: exit 1 and nothing written.
    const Case refused[] = {
        {{"table", "iec60534", "--case", "gas-vi", "--pin", "3,5", "--pout", "0"},
         "'3,5' is not a valid floating point value\n"},
        {{"table", "en12266", "--rate", "D", "--medium", "gas", "--bubble-ml", "x"},
         "'x' is not a valid floating point value\n"},
    };
    for (const Case &c : refused) {
        const Outcome outcome = leakcalc(c.args);
        EXPECT_EQ(outcome.code, 1);
        EXPECT_EQ(outcome.err, c.expected);
        EXPECT_EQ(outcome.out, "");
    }
    // Misuse: no standard, convert, a missing rate, --dn or --measured in a table, gas-ii (which
    // has no seat column), --seat, and an unknown unit.
    const std::vector<std::string_view> usageErrors[] = {
        {"table"},
        {"table", "convert"},
        {"table", "en12266", "--medium", "gas"},
        {"table", "en12266", "--rate", "D", "--medium", "gas", "--dn", "50"},
        {"table", "en12266", "--rate", "D", "--medium", "gas", "--measured", "1"},
        {"table", "iec60534", "--case", "gas-ii", "--pin", "3.5", "--pout", "0"},
        {"table", "iec60534", "--case", "gas-vi", "--seat", "50"},
        {"table", "iec60534", "--case", "gas-vi", "--unit", "furlongs"},
    };
    for (const auto &args : usageErrors) {
        const Outcome outcome = leakcalc(args);
        EXPECT_EQ(outcome.code, 2) << args.back();
        EXPECT_NE(outcome.err.find("usage: leakcalc"), std::string::npos);
        EXPECT_EQ(outcome.out, "");
    }
}
