// leakcalc batch: a CSV list of valves, each row answered as its single command answers it.
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cli/commandline.h"
#include "clireading.h"
#include "data/csv.h"
#include "leakcalcprogram.h"

namespace {

using kalvor::cli::StringStreams;

// Exit code and the two captured output streams of one run of the program.
struct Outcome
{
    int code;
    std::string out;
    std::string err;
};

// Runs the batch command with the given options placed after it and input as standard input; only
// when terminal is true does it build a StringStreams that reports a terminal and call
// kalvor::cli::run directly, so progress output becomes visible.
Outcome batch(std::string_view input, std::vector<std::string_view> options = {},
              bool terminal = false)
{
    // The subcommand must come first so that every option is read as an option of batch.
    std::vector<std::string_view> args = {"batch"};
    args.insert(args.end(), options.begin(), options.end());
    Outcome outcome;
    if (!terminal) {
        outcome.code = kalvortest::runLeakcalc(args, input, outcome.out, outcome.err);
        return outcome;
    }
    // A program's standard error in a pipe is no terminal: progress is seen in process.
    StringStreams streams(input, terminal);
    const int code = kalvor::cli::run(args, streams);
    return {code, streams.out, streams.err};
}

// Runs a single command with empty standard input, as a batch row would be answered alone.
Outcome single(const std::vector<std::string_view> &args)
{
    Outcome outcome;
    outcome.code = kalvortest::runLeakcalc(args, {}, outcome.out, outcome.err);
    return outcome;
}

using kalvortest::csvRecords;
using kalvortest::jsonNumber;

// The single command that a batch row stands for, with the batch's own options.
std::vector<std::string> commandOf(const std::vector<std::string> &header,
                                   const std::vector<std::string> &row,
                                   const std::vector<std::string_view> &options)
{
    // The first argument is the standard column's text, even if that text is empty; the
    // placeholder stays only when the header has no 'standard' column.
    std::vector<std::string> args = {"(no standard)"};
    // Indexes the row by header position, so the row must have at least as many fields as the
    // header, which holds for the well-formed inputs passed here.
    for (size_t i = 0; i < header.size(); ++i) {
        const std::string &name = header[i];
        const std::string &text = row[i];
        if (name == "standard") {
            args[0] = text;
        } else if (text.empty() || name == "tag" || name == "note") {
        } else if (name == "inch" || name == "psi" || name == "cv") {
            // These columns are flags: "0" leaves the flag off, "1" gives it bare, and any other
            // text is passed as a value, so the row with inch "yes" becomes "--inch=yes" and the
            // single command refuses it as the batch does.
            if (text != "0")
                args.push_back("--" + name + (text == "1" ? "" : "=" + text));
        } else if (name == "counted") {
            // The counted column holds the flag's own name, so "drops" becomes "--drops".
            args.push_back("--" + text);
        } else {
            // Every other column becomes an option and its value as two arguments, for example dn
            // 100 gives "--dn" "100"; only measured_unit has its underscore turned into a hyphen.
            args.push_back(name == "measured_unit" ? "--measured-unit" : "--" + name);
            args.push_back(text);
        }
    }
    // The batch's options go after the row's own, as if typed at the end of the command line.
    args.insert(args.end(), options.begin(), options.end());
    return args;
}

// Every row of the output: the input row as read, and the single command's answer.
void expectRowsAsSingleCalls(std::string_view input, const Outcome &outcome,
                             const std::vector<std::string_view> &options = {})
{
    // The output must have exactly one record per input record, header included; the ASSERT stops
    // the test before any out-of-range index.
    const auto in = csvRecords(input);
    const auto out = csvRecords(outcome.out);
    ASSERT_EQ(out.size(), in.size()) << outcome.out;
    const std::vector<std::string> &header = in[0];
    // The six result columns follow the input's own, so each sits at header.size() plus 0 to 5;
    // the unit column at plus 2 is not compared here.
    const std::vector<std::string> outcomeColumns = {"limit_m3h", "limit",  "unit",
                                                     "verdict",   "status", "message"};
    std::vector<std::string> expectedHeader = header;
    expectedHeader.insert(expectedHeader.end(), outcomeColumns.begin(), outcomeColumns.end());
    EXPECT_EQ(out[0], expectedHeader);
    for (size_t r = 1; r < in.size(); ++r) {
        const std::vector<std::string> &row = out[r];
        // Each output row is the full header width plus six, even when the input row is not.
        ASSERT_EQ(row.size(), header.size() + 6);
        // The leading fields must equal the input row as read, user columns included.
        EXPECT_EQ(std::vector(row.begin(), row.begin() + header.size()), in[r]);
        const std::string &limitM3h = row[header.size()];
        const std::string &limit = row[header.size() + 1];
        const std::string &verdict = row[header.size() + 3];
        const std::string &status = row[header.size() + 4];
        const std::string &message = row[header.size() + 5];

        const std::vector<std::string> command = commandOf(header, in[r], options);
        std::vector<std::string_view> args(command.begin(), command.end());
        const Outcome plain = single(args);
        // Names the failing row by its first field and shows what the single command printed.
        SCOPED_TRACE(in[r][0] + ": " + plain.out + plain.err);
        // An ok row means the single command exited 0 or 3; 3 means the verdict is "fail", output
        // starting with "PASS" means "pass", and otherwise the row has no measurement and an empty
        // verdict.
        if (status == "ok") {
            EXPECT_TRUE(plain.code == 0 || plain.code == 3);
            EXPECT_EQ(verdict, plain.code == 3                 ? "fail"
                               : plain.out.starts_with("PASS") ? "pass"
                                                               : "");
            // Asking the same command for JSON gives the numbers to compare: limit_m3h must equal
            // the text jsonNumber returns for "leak", and limit the quoted text it returns for
            // "convertedText".
            args.push_back("--json");
            const Outcome json = single(args);
            EXPECT_EQ(limitM3h, jsonNumber(json.out, "leak"));
            EXPECT_EQ("\"" + limit + "\"", jsonNumber(json.out, "convertedText"));
            EXPECT_EQ(message, "");
        } else if (status == "bad_option") {
            // The command line refuses such a row's options by its usage, in its own words.
            EXPECT_EQ(plain.code, 2);
        } else {
            // Any other problem must be the single command's exit 1, with its whole standard error
            // equal to the message plus a newline and no limit given.
            EXPECT_EQ(plain.code, 1);
            EXPECT_EQ(plain.err, message + "\n");
            EXPECT_EQ(limit, "");
        }
    }
}

} // namespace

// Both standards in one list, measured or not, with the columns a user adds passed through.
TEST(Batch, AnswersEachRowAsItsSingleCommand)
{
    // The header has 22 columns, so the results start at 22: limit_m3h 22, limit 23, unit 24,
    // verdict 25, status 26, message 27; rows end in both CRLF and LF.
    const std::string input =
        "tag,standard,rate,dn,medium,case,pin,pout,kv,seat,xt,fl,inch,psi,cv,unit,measured,"
        "measured_unit,count,seconds,counted,note\r\n"
        "V-1,en12266,D,100,liquid,,,,,,,,,,,ml/min,,,9,60,drops,\r\n"
        "V-2,en12266,D,100,liquid,,,,,,,,0,,,ml/min,,,10,60,drops,over\r\n"
        "V-3,en12266,G,2,gas,,,,,,,,1,,,l/min,,,,,,\r\n"
        "V-4,en12266,A,50,gas,,,,,,,,,,,,0,,,,,\r\n"
        "V-5,iec60534,,,,gas-vi,3.5,0,,50,,,,,,Bubbles/min,,,3,60,bubbles,\r\n"
        "V-6,iec60534,,,,gas-vi,3.5,0,,50,,,,,,ml/min,0.5,ml/min,,,,\r\n"
        "V-7,iec60534,,,,gas-ii,50,0,10,,,,,1,0,l/h,,,,,,\n"
        "V-8,iec60534,,,,liquid-flow-q,6,0,10,,,0.8,,,1,,,,,,,\n"
        "V-9,iec60534,,,,gas-v,,,,2,,,1,,,,,,,,,\n"
        "V-10,iec60534,,,,5,,,,2,,,,,,mm3/sec,0.1,m3/h,,,,\n";
    const Outcome outcome = batch(input);
    EXPECT_EQ(outcome.code, 3) << outcome.err; // V-2 and V-6 fail their verdicts
    EXPECT_EQ(outcome.err, "");
    expectRowsAsSingleCalls(input, outcome);
    const auto out = csvRecords(outcome.out);
    // V-1's limit of 0.6 ml/min is 36 ml/h, which is 3.6e-05 m³/h.
    EXPECT_EQ(out[1][22], "3.6e-05");
    EXPECT_EQ(out[1][23], "0.6");
    // V-1 counts 9 drops against a limit and passes, while V-2 with 10 fails.
    EXPECT_EQ(out[1][25], "pass");
    EXPECT_EQ(out[2][25], "fail");
    // Column 21 is the user's note column, written back unchanged.
    EXPECT_EQ(out[2][21], "over");
    // V-5's limit is given in the unit its row names.
    EXPECT_EQ(out[5][23], "3.15");
    EXPECT_EQ(out[5][24], "Bubbles/min");
    // V-9 names no unit, so its limit is written in m³/h.
    EXPECT_EQ(out[9][24], "m³/h");
}

TEST(Batch, ARowWithAProblemIsToldAndTheBatchGoesOn)
{
    // The header has 9 columns, so status is at 13 and message at 14; each tag names the case its
    // row tries.
    const std::string input = "standard,tag,rate,dn,medium,inch,pin,measured,count\n"
                              "en12266,ok,D,50,gas,,,,\n"
                              "en12266,bad rate,H,50,gas,,,,\n"
                              "en12266,no medium,D,50,,,,,\n"
                              "en12266,comma,D,\"1,5\",gas,,,,\n"
                              "en12266,iec column,D,50,gas,,3,,\n"
                              "en12266,inch off,D,50,gas,0,,,\n"
                              "en12266,inch yes,D,50,gas,yes,,,\n"
                              "din,standard,,,,,,,\n"
                              ",no standard,,,,,,,\n"
                              "en12266,both,D,50,gas,,,1,1\n"
                              "en12266,huge,D,99999999999999999999999,gas,,,,\n"
                              "en12266,negative,D,50,gas,,,,\n";
    const Outcome outcome = batch(input);
    // No row reaches a fail verdict, so the rows with problems make the exit code 1.
    EXPECT_EQ(outcome.code, 1);
    expectRowsAsSingleCalls(input, outcome);
    const auto out = csvRecords(outcome.out);
    // One status per data row, in input order.
    const std::vector<std::string> words = {
        "ok",         "bad_option", "missing_input", "invalid_number", "bad_option", "ok",
        "bad_option", "bad_option", "bad_option",    "bad_option",     "too_large",  "ok"};
    ASSERT_EQ(out.size(), words.size() + 1);
    for (size_t i = 0; i < words.size(); ++i)
        EXPECT_EQ(out[i + 1][13], words[i]) << out[i + 1][1];
    // Row 3 is the one with no medium.
    EXPECT_EQ(out[3][14], "Please select Test Medium");
    // Row 5 gives pin, which only iec60534 takes.
    EXPECT_EQ(out[5][14], "en12266 takes no --pin");
    EXPECT_EQ(out[7][14], "--inch takes 0 or 1, not 'yes'");
    // Row 8 names an unknown standard.
    EXPECT_EQ(out[8][14], "standard must be en12266 or iec60534");
}

// Records as RFC 4180 has them, and what breaks them, row by row.
TEST(Batch, ReadsQuotedFieldsAndRefusesBrokenRows)
{
    // The input opens with a UTF-8 byte order mark on a line of its own; the header has 5 columns,
    // so status is at 9 and message at 10.
    const std::string input = "\xef\xbb\xbf\r\n"
                              "tag,standard,rate,dn,medium\r\n"
                              "\"a, \"\"quoted\"\"\ntag\",en12266,D,50,gas\r\n"
                              "\r\n"
                              "   \n"
                              "stray\"quote,en12266,D,50,gas\n"
                              "short,en12266,D\n"
                              "long,en12266,D,50,gas,extra\n"
                              "\"closed\"late,en12266,D,50,gas\n"
                              "last,en12266,D,50,\"gas\"";
    const Outcome outcome = batch(input);
    EXPECT_EQ(outcome.code, 1);
    const auto out = csvRecords(outcome.out);
    // Seven records are expected: the header and six rows, as the mark's line, the empty CRLF line
    // and the line of spaces give no rows.
    ASSERT_EQ(out.size(), 7u) << outcome.out;
    // Doubled quotes read as one quote, and a quoted newline stays inside the field.
    EXPECT_EQ(out[1][0], "a, \"quoted\"\ntag");
    EXPECT_EQ(out[1][9], "ok");
    EXPECT_EQ(out[2][9], "bad_quote");
    EXPECT_EQ(out[2][0], "stray\"quote"); // as read, written back in quotes
    // A short row is padded with empty fields up to the header's width before its six result
    // columns.
    EXPECT_EQ(out[3],
              (std::vector<std::string>{"short", "en12266", "D", "", "", "", "", "", "",
                                        "ragged_row", "The row has 3 fields, the header 5."}));
    EXPECT_EQ(out[4][9], "ragged_row");
    // A long row is cut to the header's width, giving 5 plus 6 fields.
    EXPECT_EQ(out[4].size(), 11u); // the extra field is not written
    EXPECT_EQ(out[5][9], "bad_quote");
    EXPECT_EQ(out[6][9], "ok");
    // On output the field is quoted again with its quotes doubled, and each record ends in CRLF.
    EXPECT_NE(outcome.out.find("\r\n\"a, \"\"quoted\"\"\ntag\",en12266,D,50,gas,0.0054,0.0054,"
                               "m³/h,,ok,\r\n"),
              std::string::npos);

    // A row beyond a megabyte is told and skipped to its end.
    const std::string huge =
        "standard,tag\nen12266," + std::string(1 << 20, 'x') + "\niec60534,after\n";
    // The output holds the header, the refused long row and the row after it.
    const auto hugeOut = csvRecords(batch(huge).out);
    ASSERT_EQ(hugeOut.size(), 3u);
    // The long row's fields are not written back; with a two-column header its status is at 6.
    EXPECT_EQ(hugeOut[1][0], "");
    EXPECT_EQ(hugeOut[1][6], "row_too_long");
    EXPECT_EQ(hugeOut[2][1], "after");
}

TEST(Batch, WithoutAHeaderNothingRuns)
{
    // Each case is refused with exit 1, nothing on standard output, and exactly the message given.
    const struct
    {
        std::string_view input;
        const char *err;
    } cases[] = {
        {"", "leakcalc: the input is empty: its first line must name the columns, 'standard' "
             "among them\n"},
        {"\n\n", "leakcalc: the input is empty: its first line must name the columns, 'standard' "
                 "among them\n"},
        {"\n\nen12266,D,50,gas\nen12266,D,60,gas\n",
         "leakcalc: line 3 is no header: it names no 'standard' column (en12266,D,50,gas)\n"},
        {"Standard,rate\n", "leakcalc: line 1 is no header: it names no 'standard' column "
                            "(Standard,rate)\n"},
        {"standard,rate,rate\n",
         "leakcalc: line 1 is no header: it names the column 'rate' twice (standard,rate,rate)\n"},
        {"standard,\"rate\n",
         "leakcalc: line 1 is no header: it is no CSV record (standard,\"rate\\x0a\")\n"},
    };
    // Line numbers count the blank lines before the header, the 'standard' column name is matched
    // case-sensitively, and an unclosed quote is shown with its newline written as \x0a.
    for (const auto &c : cases) {
        const Outcome outcome = batch(c.input);
        EXPECT_EQ(outcome.code, 1) << c.input;
        EXPECT_EQ(outcome.out, "");
        EXPECT_EQ(outcome.err, c.err);
    }
}

TEST(Batch, OptionsApplyToEveryRow)
{
    const std::string input = "standard,case,pin,pout,kv,seat,unit,count,seconds,counted\n"
                              "iec60534,gas-ii,50,0,10,,l/h,,,\n"
                              "iec60534,gas-vi,3.5,0,,50,ml/min,10,60,drops\n"
                              "en12266,,,,,,,,,\n";
    // The trailing "-" names standard input as the batch's file; singleOptions drops it, since a
    // single command takes no input.
    const std::vector<std::string_view> options = {"--set", "OtherPamb=14.7", "--set=USEPSI=true",
                                                   "--drop-ml=0.04", "-"};
    std::vector<std::string_view> singleOptions(options.begin(), options.end() - 1);
    const Outcome outcome = batch(input, options);
    // In psi the class VI valve fails; that wins over the en12266 row without a rate.
    EXPECT_EQ(outcome.code, 3);
    expectRowsAsSingleCalls(input, outcome, singleOptions);
    // The gas-ii row's limit in l/h under these options.
    EXPECT_NE(outcome.out.find(",3540.234856,l/h,,ok,"), std::string::npos) << outcome.out;

    // Each of these is a usage error that makes the batch exit 2: an unknown --set name,
    // --bubbles, two input files, and --json.
    const std::vector<std::string_view> usage[] = {
        {"--set", "Nothing=1"}, {"--bubbles"}, {"a.csv", "b.csv"}, {"--json"}};
    for (const auto &args : usage) {
        const Outcome refused = batch(input, args);
        EXPECT_EQ(refused.code, 2);
        EXPECT_NE(refused.err.find("usage: leakcalc"), std::string::npos);
    }
    // A value that is not a number is refused before any row runs: exit 1, the message alone, and
    // nothing written.
    const Outcome badVolume = batch(input, {"--bubble-ml", "0,15"});
    EXPECT_EQ(badVolume.code, 1);
    EXPECT_EQ(badVolume.err, "'0,15' is not a valid floating point value\n");
    EXPECT_EQ(badVolume.out, "");
}

TEST(Batch, ExitCodesSayTheWorst)
{
    const std::string header = "standard,rate,dn,medium,measured,measured_unit\n";
    // The limit for this valve is 0.6 ml/min, as V-1 shows, so 0.6 passes and 0.7 fails.
    const std::string pass = "en12266,D,100,liquid,0.6,ml/min\n";
    const std::string fail = "en12266,D,100,liquid,0.7,ml/min\n";
    // Without dn the row has a problem; without a measurement it is answered with no verdict.
    const std::string problem = "en12266,D,,liquid,,\n";
    const std::string plain = "en12266,D,100,liquid,,\n";
    // A header alone runs no rows and succeeds.
    EXPECT_EQ(batch(header).code, 0);
    EXPECT_EQ(batch(header + pass + plain).code, 0);
    EXPECT_EQ(batch(header + pass + problem).code, 1);
    EXPECT_EQ(batch(header + pass + fail).code, 3);
    // Exit 3 wins over 1 whichever row comes first.
    EXPECT_EQ(batch(header + problem + fail + pass).code, 3); // a failing valve wins
}

TEST(Batch, ReadsAFile)
{
    char path[] = "/tmp/kalvor-batch-XXXXXX";
    // mkstemp makes a unique file and opens it; the descriptor is closed because the file is
    // written again through ofstream.
    const int descriptor = mkstemp(path);
    ASSERT_GE(descriptor, 0);
    close(descriptor);
    std::ofstream(path) << "standard,rate,dn,medium\nen12266,D,50,gas\n";
    // Standard input holds other CSV, so the output proves the named file was read instead.
    const Outcome outcome = batch("standard\niec60534\n", {path});
    // The file is removed before the checks, so a failing check leaves no file behind.
    std::remove(path);
    EXPECT_EQ(outcome.code, 0);
    EXPECT_EQ(outcome.out, "standard,rate,dn,medium,limit_m3h,limit,unit,verdict,status,message\r\n"
                           "en12266,D,50,gas,0.0054,0.0054,m³/h,,ok,\r\n");
    const Outcome missing = batch("", {"/nonexistent/valves.csv"});
    EXPECT_EQ(missing.code, 1);
    // The message ends with the system's text for the failed open.
    EXPECT_EQ(missing.err,
              "leakcalc: cannot read '/nonexistent/valves.csv': No such file or directory\n");
}

// Progress goes to a terminal, and nowhere else.
TEST(Batch, ShowsProgressOnlyOnATerminal)
{
    std::string input = "standard,rate,dn,medium,measured\n";
    // Even rows are measured at 1 and odd rows at 0, giving 70000 of each; the last row lacks dn
    // and has a problem.
    for (int i = 0; i < 140000; ++i)
        input += i % 2 ? "en12266,D,50,gas,0\n" : "en12266,D,50,gas,1\n";
    input += "en12266,D,,gas,\n";
    const Outcome quiet = batch(input);
    EXPECT_EQ(quiet.code, 3);
    EXPECT_EQ(quiet.err, "");
    const Outcome shown = batch(input, {}, true);
    EXPECT_EQ(shown.out, quiet.out);
    // With this input the only progress line before the summary is at 131072 rows, and each line
    // starts with a carriage return so it overwrites the last; the output itself is the same as
    // without a terminal.
    EXPECT_EQ(shown.err, "\rleakcalc batch: 131072 rows"
                         "\rleakcalc batch: 140001 rows, 70000 passed, 70000 failed, 1 with a "
                         "problem\n");
}

// Output that cannot be written stops the batch.
TEST(Batch, StopsWhenTheOutputFails)
{
    struct Full : StringStreams
    {
        using StringStreams::StringStreams;
        // Every write fails and is counted.
        bool write(std::string_view) override
        {
            ++writes;
            return false;
        }
        int writes = 0;
    };
    std::string input = "standard,rate,dn,medium\n";
    for (int i = 0; i < 100000; ++i)
        input += "en12266,D,50,gas\n";
    Full streams(input);
    const std::vector<std::string_view> args = {"batch"};
    EXPECT_EQ(kalvor::cli::run(args, streams), 1);
    // The batch stops at its first failed write rather than going on with the remaining rows.
    EXPECT_EQ(streams.writes, 1);
}
