// leakcalc.exe (LEAKCALC_COMMAND, under Wine) answers as the Linux leakcalc does, byte for byte:
// a few thousand random valves in a batch, from a file and from a pipe, and single commands with
// their JSON working, whose numbers show every intermediate to its last bit.
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "clireading.h"
#include "leakcalcprogram.h"

namespace {

using kalvortest::runCommand;

// One run of either program: its exit code and both output streams, read back whole; the code
// stays -1 until the runner fills it in.
struct Answer
{
    int code = -1;
    std::string out;
    std::string err;
};

// Runs the native leakcalc at LEAKCALC_PATH with args after the program's path; input is fed to
// its standard input and runCommand's return is the exit code.
Answer runLinux(const std::vector<std::string> &args, std::string_view input = {})
{
    std::vector<std::string> words = {LEAKCALC_PATH};
    words.insert(words.end(), args.begin(), args.end());
    Answer run;
    run.code = runCommand(words, input, run.out, run.err);
    return run;
}

// Runs the same arguments through runProgram, the path the Windows program takes; the views point
// into args, which outlives the call.
Answer runWindows(const std::vector<std::string> &args, std::string_view input = {})
{
    std::vector<std::string_view> views(args.begin(), args.end());
    Answer run;
    run.code = kalvortest::runProgram(views, input, run.out, run.err);
    return run;
}

// FNV-1a, to name an output in the log.
unsigned long long hashOf(std::string_view bytes)
{
    // The 64-bit FNV-1a offset basis and prime. Each byte is taken as unsigned before the XOR, so
    // a UTF-8 byte such as 0xC3 goes in as 195 rather than sign-extended, and the multiply wraps
    // modulo 2^64 as unsigned arithmetic does.
    unsigned long long hash = 14695981039346656037ULL;
    for (const char c : bytes)
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
    return hash;
}

// The first line where two outputs part, for the failure message.
std::string firstDifference(const std::string &a, const std::string &b)
{
    // at stops at the first byte that differs, or at the shorter length when one output is a
    // prefix of the other.
    size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at])
        ++at;
    // start is the first byte of the line holding at in a; a and b agree before at, so the same
    // start suits both. For a = "x\nab" and b = "x\nac", at is 3, the newline sits at 1, start is
    // 2, and with no later newline substr runs to the end: "ab" against "ac".
    const size_t start = a.rfind('\n', at) == std::string::npos ? 0 : a.rfind('\n', at) + 1;
    return "Linux:   " + a.substr(start, a.find('\n', at) - start) +
           "\nWindows: " + b.substr(start, b.find('\n', at) - start);
}

// The index of a named header column. A missing name is a non-fatal failure and falls back to
// column 0, so the counting loop goes on and reports every absent name.
size_t column(const std::vector<std::string> &header, std::string_view name)
{
    for (size_t i = 0; i < header.size(); ++i) {
        if (header[i] == name)
            return i;
    }
    ADD_FAILURE() << "no column " << name;
    return 0;
}

} // namespace

TEST(SameBytes, ARandomValveListInABatch)
{
    // Without a Windows program the comparison would set the Linux program against itself, so the
    // test stops here.
    ASSERT_TRUE(kalvortest::runsWindowsProgram()) << "LEAKCALC_COMMAND names no leakcalc.exe";
    std::string list, err;
    // The list is made once and the same bytes go to all three runs; a nonzero exit from the maker
    // ends the test.
    ASSERT_EQ(runCommand({MAKE_VALVE_LIST, "mixed", "5000", "20261213"}, {}, list, err), 0);
    // mkstemp fills in the X's and creates the file; the descriptor is closed and the list written
    // with a binary ofstream, so CR, LF and every other byte reach the file as the maker gave
    // them.
    char path[] = "/tmp/kalvor-samebytes-XXXXXX";
    const int descriptor = mkstemp(path);
    ASSERT_GE(descriptor, 0);
    close(descriptor);
    std::ofstream(path, std::ios::binary) << list;

    // Both programs read the file and the Windows one also takes the list on a pipe; the file is
    // removed only after every run that reads it.
    const Answer onLinux = runLinux({"batch", path});
    const Answer onWindows = runWindows({"batch", path});
    const Answer piped = runWindows({"batch"}, list);
    std::remove(path);
    EXPECT_EQ(onWindows.code, onLinux.code);
    EXPECT_EQ(piped.code, onLinux.code);
    EXPECT_EQ(onWindows.err, onLinux.err);
    // operator== rather than EXPECT_EQ keeps thousands of lines out of the log; firstDifference
    // shows only the line where the outputs part.
    EXPECT_TRUE(onWindows.out == onLinux.out) << firstDifference(onLinux.out, onWindows.out);
    EXPECT_TRUE(piped.out == onLinux.out) << firstDifference(onLinux.out, piped.out);

    // What the list covers: both standards, every leak case and unit, each kind of answer.
    const auto records = kalvortest::csvRecords(onLinux.out);
    // A header plus at least 5000 valve rows.
    ASSERT_GT(records.size(), 5000u);
    const std::vector<std::string> &header = records[0];
    // seen counts rows by kind under prefixed keys; unit and verdict count only on rows whose
    // status is ok, and an empty verdict counts as "(none)".
    std::map<std::string, int> seen;
    for (size_t i = 1; i < records.size(); ++i) {
        const std::vector<std::string> &row = records[i];
        const std::string &verdict = row[column(header, "verdict")];
        const std::string &status = row[column(header, "status")];
        ++seen["standard " + row[column(header, "standard")]];
        ++seen["case " + row[column(header, "case")]];
        if (status == "ok") {
            ++seen["unit " + row[column(header, "unit")]];
            ++seen["verdict " + (verdict.empty() ? std::string("(none)") : verdict)];
            // Rate A rows with a verdict are counted apart, so the list must hold both a pass and
            // a fail at that rate.
            if (row[column(header, "rate")] == "A" && !verdict.empty())
                ++seen["rate A " + verdict];
        }
        ++seen["status " + status];
    }
    // Records less the header give the valve count; the hash is of the Linux output, which the
    // checks above compare with both Windows outputs.
    std::printf("%zu valves, %zu bytes, FNV-1a %016llx on both; exit %d\n", records.size() - 1,
                onLinux.out.size(), hashOf(onLinux.out), onLinux.code);
    for (const char *kind : {"standard en12266",
                             "standard iec60534",
                             "case gas-flow-q",
                             "case gas-ii",
                             "case gas-iii",
                             "case gas-iv",
                             "case gas-iv-s1",
                             "case gas-v",
                             "case gas-vi",
                             "case liquid-flow-q",
                             "case liquid-ii",
                             "case liquid-iii",
                             "case liquid-iv",
                             "case liquid-iv-s1",
                             "case liquid-v",
                             "unit m³/h",
                             "unit m3/h",
                             "unit l/h",
                             "unit l/min",
                             "unit l/sec",
                             "unit ml/min",
                             "unit sccm",
                             "unit ml/sec",
                             "unit mm³/sec",
                             "unit mm3/sec",
                             "unit Bubbles/min",
                             "unit gal/h",
                             "unit gal/min",
                             "verdict pass",
                             "verdict fail",
                             "verdict (none)",
                             "rate A pass",
                             "rate A fail",
                             "status ok",
                             "status refused",
                             "status invalid_number",
                             "status bad_measurement",
                             "status missing_input",
                             "status too_large",
                             "status bad_option"}) {
        // operator[] inserts 0 for a kind no row had, so the print shows 0 and the check fails
        // with its name.
        std::printf("  %-24s %5d\n", kind, seen[kind]);
        EXPECT_GT(seen[kind], 0) << "the list covers no " << kind;
    }
}

TEST(SameBytes, SingleCommandsWithTheirWorking)
{
    ASSERT_TRUE(kalvortest::runsWindowsProgram()) << "LEAKCALC_COMMAND names no leakcalc.exe";
    const char *units[] = {"m3/h",   "l/h",     "l/min",       "l/sec", "ml/min", "sccm",
                           "ml/sec", "mm3/sec", "Bubbles/min", "gal/h", "gal/min"};
    // Commands are built first and run afterwards; turn counts calls to measure and picks each
    // one's unit and kind of measurement.
    std::vector<std::vector<std::string>> commands;
    size_t turn = 0;
    // A measurement in turn: none, a measured leak, bubbles, drops, millilitres.
    const auto measure = [&](std::vector<std::string> args) {
        // The unit is units[turn % 11] before turn is stepped; for a measured leak turn has
        // already been stepped, so the measured unit is the next one: at turn 1 the unit is l/h
        // and the measured unit l/min.
        args.insert(args.end(), {"--unit", units[turn % 11], "--json"});
        // turn % 5 == 0 adds nothing, so every fifth command asks for the limit alone.
        switch (turn++ % 5) {
        case 1:
            args.insert(args.end(), {"--measured", "0.37", "--measured-unit", units[turn % 11]});
            break;
        case 2:
            args.insert(args.end(), {"--count", "7", "--seconds", "60", "--bubbles"});
            break;
        case 3:
            args.insert(args.end(), {"--count", "12", "--seconds", "45", "--drops"});
            break;
        case 4:
            args.insert(args.end(), {"--count", "3", "--seconds", "120", "--ml"});
            break;
        }
        commands.push_back(args);
    };
    // 7 rates, 2 media and 4 sizes: 56 en12266 commands, the last size of each given in inches.
    for (const char *rate : {"A", "B", "C", "D", "E", "F", "G"}) {
        for (const char *medium : {"liquid", "gas"}) {
            for (const char *dn : {"10", "65", "1200"})
                measure({"en12266", "--rate", rate, "--medium", medium, "--dn", dn});
            measure({"en12266", "--rate", rate, "--medium", medium, "--dn", "2.5", "--inch"});
        }
    }
    // Leak cases 0 to 12 with four pressure pairs each: 52 iec60534 commands, one pair with --pout
    // above --pin.
    for (int leakCase = 0; leakCase <= 12; ++leakCase) {
        for (const auto &[pin, pout] : {std::pair{"3.5", "0"}, std::pair{"17.25", "4.1"},
                                        std::pair{"250", "0"}, std::pair{"2", "3"}}) {
            std::vector<std::string> args = {"iec60534", "--case", std::to_string(leakCase),
                                             "--pin",    pin,      "--pout",
                                             pout,       "--kv",   "13.7",
                                             "--seat",   "61.3"};
            // turn is read before measure steps it: the first iec60534 command is turn 56, 56 % 3
            // is 2, so it has no --psi; turn 57 has.
            if (turn % 3 == 0)
                args.push_back("--psi");
            measure(args);
        }
    }
    // Each command goes to both programs with no input; shown joins the arguments for the failure
    // messages.
    for (const std::vector<std::string> &args : commands) {
        const Answer onLinux = runLinux(args);
        const Answer onWindows = runWindows(args);
        std::string shown;
        for (const std::string &arg : args)
            shown += arg + " ";
        EXPECT_EQ(onWindows.code, onLinux.code) << shown;
        EXPECT_EQ(onWindows.out, onLinux.out) << shown;
        EXPECT_EQ(onWindows.err, onLinux.err) << shown;
    }
    std::printf("%zu single commands\n", commands.size());
}
