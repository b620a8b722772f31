// leakcalc batch: a CSV list of valves, each row answered as its single command answers it.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cli/commandline.h"
#include "cli/valve.h"
#include "clireading.h"
#include "core/numbers/csv.h"
#include "leakcalcprogram.h"

namespace {

using kalvor::cli::StringStreams;

// One run's exit status and everything it wrote to standard output and standard error; tests
// compare these texts whole.
struct Outcome
{
    int code;
    std::string out;
    std::string err;
};

// Runs "batch" with the given options and input as standard input. Without terminal the run goes
// through kalvortest::runLeakcalc. With terminal, StringStreams is built with that flag and
// kalvor::cli::run is called directly, so whatever the batch writes only for a terminal lands in
// streams.err and is returned.
Outcome batch(std::string_view input, std::vector<std::string_view> options = {},
              bool terminal = false)
{
    // The subcommand comes first and the options follow it, so a file path or "-" among them is
    // read by batch itself.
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

// One single command with empty standard input: the reference a batch row is checked against.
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
    // Slot 0 holds the command. Only a column named exactly "standard" overwrites it, and it does
    // so even with an empty cell, because that test comes before the empty-cell skip. An empty
    // standard then reaches the single command as empty text.
    std::vector<std::string> args = {"(no standard)"};
    // Header and row are read by the same index, so the row must have at least the header's field
    // count. Names are compared exactly and with case here, although the batch itself matches
    // header names loosely.
    for (size_t i = 0; i < header.size(); ++i) {
        const std::string &name = header[i];
        const std::string &text = row[i];
        if (name == "standard") {
            args[0] = text;
        } else if (text.empty() || name == "tag" || name == "note") {
        } else if (name == "inch" || name == "psi" || name == "cv") {
            // A flag column gives nothing for "0", the bare flag for "1" and "--name=text"
            // otherwise. For example, inch "yes" becomes "--inch=yes", so the single command meets
            // the same bad value the batch row did.
            if (text != "0")
                args.push_back("--" + name + (text == "1" ? "" : "=" + text));
        } else if (name == "counted") {
            // The counted cell names the flag itself: "drops" becomes "--drops".
            args.push_back("--" + text);
        } else {
            // Only measured_unit is renamed, to the option's hyphenated spelling. Any other column
            // becomes "--name" followed by its cell as a separate argument: dn 100 gives "--dn",
            // "100".
            args.push_back(name == "measured_unit" ? "--measured-unit" : "--" + name);
            args.push_back(text);
        }
    }
    // The batch's own options go after the row's, as a user would append them to the single
    // command.
    args.insert(args.end(), options.begin(), options.end());
    return args;
}

// The answer's columns, in their order.
const std::vector<std::string> kAnswerColumns = {"limit_m3h", "limit",  "limit_unit", "verdict",
                                                 "percent",   "status", "message"};

// The index of a named column of the output's header.
size_t columnOf(const std::vector<std::string> &header, std::string_view name)
{
    // An exact, case-sensitive lookup. A missing name records a failure that names it, and the
    // returned index is then header.size().
    const auto found = std::find(header.begin(), header.end(), name);
    EXPECT_NE(found, header.end()) << name;
    return static_cast<size_t>(found - header.begin());
}

// Every row of the output: the input row as read, and the single command's answer.
void expectRowsAsSingleCalls(std::string_view input, const Outcome &outcome,
                             const std::vector<std::string_view> &options = {})
{
    // Both texts are parsed as CSV records, header included, so equal counts mean one output
    // record for each input record.
    const auto in = csvRecords(input);
    const auto out = csvRecords(outcome.out);
    ASSERT_EQ(out.size(), in.size()) << outcome.out;
    const std::vector<std::string> &header = in[0];
    // The expected output header is the input header as read, followed by each answer column the
    // input lacks, in kAnswerColumns order. A column already present, such as "status" on a
    // re-run, keeps its place and is not appended again.
    std::vector<std::string> expectedHeader = header;
    for (const std::string &name : kAnswerColumns) {
        if (std::find(header.begin(), header.end(), name) == header.end())
            expectedHeader.push_back(name);
    }
    ASSERT_EQ(out[0], expectedHeader);
    // Answer cells are found by name, since their indexes shift with the input's column count.
    const auto at = [&](const std::vector<std::string> &row, std::string_view name) {
        return row[columnOf(out[0], name)];
    };
    for (size_t r = 1; r < in.size(); ++r) {
        const std::vector<std::string> &row = out[r];
        ASSERT_EQ(row.size(), expectedHeader.size());
        // Every input column that is not an answer column must come back as read, at its own
        // index. Input answer columns are skipped because the batch writes its answers into them.
        for (size_t i = 0; i < header.size(); ++i) {
            if (std::find(kAnswerColumns.begin(), kAnswerColumns.end(), header[i]) ==
                kAnswerColumns.end()) {
                EXPECT_EQ(row[i], in[r][i]) << header[i];
            }
        }
        const std::string status = at(row, "status");
        const std::string message = at(row, "message");
        const std::string limit = at(row, "limit");

        // The same row, turned into a single command with the batch's options, gives the reference
        // answer.
        const std::vector<std::string> command = commandOf(header, in[r], options);
        std::vector<std::string_view> args(command.begin(), command.end());
        const Outcome plain = single(args);
        SCOPED_TRACE(in[r][0] + ": " + plain.out + plain.err);
        // An "ok" row stands for a command that exits 0, or 3 when its measurement fails. The
        // verdict cell is "fail" on 3, "pass" when the plain output starts with PASS, and empty
        // when the command printed a limit only.
        if (status == "ok") {
            EXPECT_TRUE(plain.code == 0 || plain.code == 3);
            EXPECT_EQ(at(row, "verdict"), plain.code == 3                 ? "fail"
                                          : plain.out.starts_with("PASS") ? "pass"
                                                                          : "");
            // The --json report holds the unrounded values. jsonNumber returns a member's raw
            // text, with quotes for strings, so text cells are compared with quotes added or cut
            // off.
            args.push_back("--json");
            const Outcome json = single(args);
            EXPECT_EQ(at(row, "limit_m3h"), jsonNumber(json.out, "leak"));
            EXPECT_EQ("\"" + limit + "\"", jsonNumber(json.out, "convertedText"));
            const std::string percent = jsonNumber(json.out, "percentText");
            // Either of these two texts is taken as a report without a percentage, and the cell
            // must then be empty. Otherwise the surrounding quotes are cut off.
            EXPECT_EQ(at(row, "percent"), percent == "(none)" || percent == "null"
                                              ? ""
                                              : percent.substr(1, percent.size() - 2));
            EXPECT_EQ("\"" + at(row, "limit_unit") + "\"", jsonNumber(json.out, "unit"));
            EXPECT_EQ(message, "");
        } else {
            // The command line refuses a bad option by its usage, anything else with exit 1.
            EXPECT_EQ(plain.code, status == "bad_option" ? 2 : 1);
            // A row with a problem carries a message and no limit.
            EXPECT_NE(message, "");
            EXPECT_EQ(limit, "");
        }
    }
}

} // namespace

// Both standards in one list, measured or not, with the columns a user adds passed through.
TEST(Batch, AnswersEachRowAsItsSingleCommand)
{
    // V-1 to V-6 end in CRLF and the rest in LF, so both line ends occur in one list. The 22 input
    // columns are indexes 0 to 21, and the answers follow: 22 limit_m3h, 23 limit, 24 limit_unit,
    // 25 verdict, 26 percent, 27 status, 28 message. V-2's inch 0 adds no option.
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
    // V-1 is rate D, DN 100, liquid: 3.6e-05 m³/h, or 0.6 ml/min. Nine drops in 60 s measure
    // 0.5625 ml/min, and 0.5625 / 0.6 = 93.75 %, shown as 93.8 and passing.
    EXPECT_EQ(out[1][22], "3.6e-05");
    EXPECT_EQ(out[1][23], "0.6");
    EXPECT_EQ(out[1][25], "pass");
    EXPECT_EQ(out[1][26], "93.8");
    // V-2 counts 10 drops, 0.625 ml/min, which is over 0.6. Its note at index 21 comes back
    // unchanged beside the answers.
    EXPECT_EQ(out[2][25], "fail");
    EXPECT_EQ(out[2][21], "over");
    // V-5 is gas-vi at 3.5 bar with a 50 mm seat. Its limit is given in its own unit, Bubbles/min.
    EXPECT_EQ(out[5][23], "3.15");
    EXPECT_EQ(out[5][24], "Bubbles/min");
    // V-9 names no unit, so its limit is in m³/h, spelled as the units list spells it.
    EXPECT_EQ(out[9][24], "m³/h");
}

TEST(Batch, ARowWithAProblemIsToldAndTheBatchGoesOn)
{
    // Tag is the second column, and the answers start at index 9, so status is 14 and message 15.
    // The "iec column" row fills pin, which en12266 refuses. The "both" row gives a measured value
    // and a count together.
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
    // No row carries a measurement that gets judged, so the problem rows alone set the exit code
    // to 1.
    const Outcome outcome = batch(input);
    EXPECT_EQ(outcome.code, 1);
    expectRowsAsSingleCalls(input, outcome);
    const auto out = csvRecords(outcome.out);
    // The expected status of each row, in input order. For example, rate H is bad_option and the
    // 23-digit DN is too_large.
    const std::vector<std::string> words = {
        "ok",         "bad_option", "missing_input", "invalid_number", "bad_option", "ok",
        "bad_option", "bad_option", "bad_option",    "bad_option",     "too_large",  "ok"};
    ASSERT_EQ(out.size(), words.size() + 1);
    for (size_t i = 0; i < words.size(); ++i)
        EXPECT_EQ(out[i + 1][14], words[i]) << out[i + 1][1];
    EXPECT_EQ(out[3][15], "column 'medium' is empty");
    EXPECT_EQ(out[4][15], "column 'dn' must be a number like 3.5, not '1,5'");
    EXPECT_EQ(out[5][15], "column 'pin' must be empty for en12266, not '3'");
    EXPECT_EQ(out[7][15], "column 'inch' must be 0 or 1, not 'yes'");
    EXPECT_EQ(
        out[8][15],
        "column 'standard' must be en12266, iec60534, iso5208, api598, api6d or mss-sp61, not "
        "'din'");
    EXPECT_EQ(out[9][15], "column 'standard' is empty");
}

// Records as RFC 4180 has them, and what breaks them, row by row.
TEST(Batch, ReadsQuotedFieldsAndRefusesBrokenRows)
{
    // Before the header comes a line of three non-ASCII bytes, and after the first row come a
    // CRLF-only line and a blanks-only line. The first row's tag holds a comma, doubled quotes and
    // an LF. The last row has no line end, and its final field is quoted. With 5 input columns,
    // status is index 10 and message 11.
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
    // Seven records: the header and six rows. The lines before the header, the empty line and the
    // blanks-only line give none.
    ASSERT_EQ(out.size(), 7u) << outcome.out;
    EXPECT_EQ(out[1][0], "a, \"quoted\"\ntag");
    EXPECT_EQ(out[1][10], "ok");
    EXPECT_EQ(out[2][10], "bad_quote");
    EXPECT_EQ(out[2][0], "stray\"quote"); // as read, written back in quotes
    // A short row is padded with empty fields up to the header's 5, then gets the 7 answer cells.
    EXPECT_EQ(out[3],
              (std::vector<std::string>{"short", "en12266", "D", "", "", "", "", "", "", "",
                                        "ragged_row", "The row has 3 fields, the header 5."}));
    EXPECT_EQ(out[4][10], "ragged_row");
    // A long row is cut to the header's width: 5 fields plus 7 answers.
    EXPECT_EQ(out[4].size(), 12u); // the extra field is not written
    EXPECT_EQ(out[5][10], "bad_quote");
    EXPECT_EQ(out[6][10], "ok");
    // On output the field is quoted again, with its quotes doubled and its LF kept inside, and the
    // record ends in CRLF. 0.0054 m³/h is the limit for rate D, DN 50, gas.
    EXPECT_NE(outcome.out.find("\r\n\"a, \"\"quoted\"\"\ntag\",en12266,D,50,gas,0.0054,0.0054,"
                               "m³/h,,,ok,\r\n"),
              std::string::npos);

    // A row beyond a megabyte is told and skipped to its end.
    const std::string huge =
        "standard,tag\nen12266," + std::string(1 << 20, 'x') + "\niec60534,after\n";
    const auto hugeOut = csvRecords(batch(huge).out);
    ASSERT_EQ(hugeOut.size(), 3u);
    EXPECT_EQ(hugeOut[1][0], "");
    EXPECT_EQ(hugeOut[1][7], "row_too_long");
    EXPECT_EQ(hugeOut[2][1], "after");
}

// CR, LF and CRLF all end a line: a list gives the same answer whichever its line ends.
TEST(Batch, EveryLineEndEndsALine)
{
    // V-2's quoted tag holds an LF that stays in the field whatever the line ends are. V-3
    // measures 1 m³/h against 0.0054 for rate D, DN 50, gas, and fails, so the LF run exits 3.
    const std::vector<std::string> lines = {
        "tag,standard,rate,dn,medium,measured", "V-1,en12266,D,50,gas,0.001",
        "\"V-2\nsecond line\",en12266,D,100,gas,", "V-3,en12266,D,50,gas,1"};
    // Line i ends with ends[i % ends.size()]. With {"\r", "\n", "\r\n"} the header ends in CR, V-1
    // in LF, V-2 in CRLF, and V-3 in CR again.
    const auto joined = [&](std::vector<std::string_view> ends) {
        std::string text;
        for (size_t i = 0; i < lines.size(); ++i)
            text += lines[i] + std::string(ends[i % ends.size()]);
        return text;
    };
    const Outcome lf = batch(joined({"\n"}));
    EXPECT_EQ(lf.code, 3);
    EXPECT_EQ(csvRecords(lf.out).size(), 4u);
    for (const auto &ends : std::vector<std::vector<std::string_view>>{
             {"\r\n"}, {"\r"}, {"\r", "\n", "\r\n"}, {"\r\n", "\r", "\n", "\r\r\n"}}) {
        const Outcome other = batch(joined(ends));
        EXPECT_EQ(other.code, lf.code);
        EXPECT_EQ(other.out, lf.out);
    }
    // A list with a header and no row truly has none.
    for (const std::string_view empty : {"standard,dn\r", "standard,dn\r\n\r\n \r", "standard"})
        EXPECT_EQ(batch(empty).code, 0) << empty;
}

// A quote never closed: the rows before it are answered, then it is told where it opened.
TEST(Batch, AQuoteNeverClosedIsToldWhereItOpened)
{
    const std::string head = "tag,standard,rate,dn,medium,measured\n"
                             "V-1,en12266,D,50,gas,\r";
    // The quote opened in V-2's rate field runs across the LF and the whole V-3 line to the end of
    // the input.
    const std::string open = "V-2,en12266,\"D,50,gas,\nV-3,en12266,D,50,gas,\n";
    const Outcome outcome = batch(head + open);
    EXPECT_EQ(outcome.code, 1);
    const auto out = csvRecords(outcome.out);
    ASSERT_EQ(out.size(), 3u) << outcome.out;
    EXPECT_EQ(out[1][columnOf(out[0], "status")], "ok");
    // With 6 input columns, status is index 11 and message 12. V-2 keeps its tag and standard,
    // read before the quote, and every field from the quote on is empty.
    EXPECT_EQ(out[2], (std::vector<std::string>{"V-2", "en12266", "", "", "", "", "", "", "", "",
                                                "", "bad_quote",
                                                "the quote opened on line 3 is never closed"}));
    // A failing valve before it still says so.
    EXPECT_EQ(batch(head + "V-0,en12266,D,50,gas,1\n" + open).code, 3);
}

// Header names match without regard to case and the blanks around them.
TEST(Batch, HeaderNamesMatchLoosely)
{
    // The blanks, the tab and the mixed case all fall away when names are matched.
    const Outcome loose = batch(" Tag ,STANDARD,Rate,\tdn ,Medium\nV-1,en12266,D,50,gas\n");
    const Outcome exact = batch("tag,standard,rate,dn,medium\nV-1,en12266,D,50,gas\n");
    EXPECT_EQ(loose.code, 0) << loose.err;
    const auto looseOut = csvRecords(loose.out);
    const auto exactOut = csvRecords(exact.out);
    ASSERT_EQ(looseOut.size(), 2u);
    // The header is written back with its blanks and tab, while the row matches the exact header's
    // row.
    EXPECT_EQ(looseOut[0][3], "\tdn "); // written as read
    EXPECT_EQ(looseOut[1], exactOut[1]);
}

// The output, run again, gives itself: the answers go into their own columns, 'unit' stays the
// input it is.
TEST(Batch, RunsAgainOnItsOwnOutput)
{
    // The first list is comma-separated and ends with a tag holding a comma and doubled quotes.
    // The second list uses semicolons and decimal commas, and its header, in mixed case, already
    // has a Status column (one cell says "old") and a Note with a quoted semicolon.
    const std::vector<std::string> lists = {
        "tag,standard,rate,dn,medium,case,pin,pout,kv,seat,unit,measured,measured_unit,count,"
        "seconds,counted\n"
        "V-1,en12266,D,100,liquid,,,,,,ml/min,,,9,60,drops\n"
        "V-2,iec60534,,,,gas-vi,3.5,0,,50,Bubbles/min,,,4,60,bubbles\n"
        "V-3,iec60534,,,,gas-ii,3.5,0,,,l/h,,,,,\n"
        "V-4,en12266,H,100,gas,,,,,,,,,,,\n"
        "V-5,en12266,A,100,gas,,,,,,,0,,,,\n"
        "\"V-6, \"\"main\"\"\",en12266,B,10,liquid,,,,,,,0.0000004,,,,\n",
        "Tag;Standard;Rate;DN;Medium;Unit;Measured;Status;Note\r\n"
        "V-1;en12266;D;100;liquid;ml/min;0,6003;;a, b\r\n"
        "V-2;en12266;D;100;liquid;ml/min;0,3;old;\"x;y\"\r\n",
    };
    // Fed back in, an output header already holds every answer column, so the answers overwrite
    // their own cells and the text comes out the same. A third run shows the result stays fixed.
    for (const std::string &list : lists) {
        const Outcome first = batch(list);
        const Outcome second = batch(first.out);
        EXPECT_EQ(second.code, first.code);
        EXPECT_EQ(second.out, first.out);
        EXPECT_EQ(batch(second.out).out, first.out);
    }
    // The first list has 16 columns, so the answers are 16 to 22: limit_unit is 18, and percent is
    // 20, third from the end.
    const auto out = csvRecords(batch(lists[0]).out);
    EXPECT_EQ(out[0][10], "unit");
    EXPECT_EQ(out[0][18], "limit_unit");
    // The unit cell stays the input's Bubbles/min. V-2 counts 4 bubbles in 60 s against 3.15
    // Bubbles/min, and 4 / 3.15 = 1.27, shown as 127.
    EXPECT_EQ(out[2][10], "Bubbles/min");
    EXPECT_EQ(out[2][out[0].size() - 3], "127"); // percent
    // V-5 is rate A, whose limit is 0, so no percentage is written.
    EXPECT_EQ(out[5][out[0].size() - 3], "");    // none for a limit of 0
}

// A semicolon list, as spreadsheets with a decimal comma write it, comes back in its own
// separator and decimal mark.
TEST(Batch, ReadsAndWritesSemicolonListsWithDecimalCommas)
{
    // The header holds no comma, which makes this a semicolon list. V-1 gives pin as 3,5 and V-2
    // as 3.5, and V-3's note holds a quoted semicolon.
    const Outcome outcome = batch("Tag;Standard;Case;Pin;Pout;Seat;Unit;Measured;Note\n"
                                  "V-1;iec60534;gas-vi;3,5;0;50;ml/min;0,45;a, b\n"
                                  "V-2;iec60534;gas-vi;3.5;0;50;ml/min;;\n"
                                  "V-3;iec60534;gas-vi;3,5;0;50;ml/min;0,5;\"c;d\"\n");
    EXPECT_EQ(outcome.code, 3);
    // Output keeps ';' and writes every number with a decimal comma, the exponent form 2,835e-05
    // included. V-1: 0.45 / 0.4725 gives 95.2 %, a pass. V-3: 0.5 / 0.4725 is about 105.8 %, shown
    // as 106, a fail. "a, b" needs no quotes here, while "c;d" does. V-2's point is refused, and
    // only its status and message are filled.
    EXPECT_EQ(outcome.out,
              "Tag;Standard;Case;Pin;Pout;Seat;Unit;Measured;Note;limit_m3h;limit;limit_unit;"
              "verdict;percent;status;message\r\n"
              "V-1;iec60534;gas-vi;3,5;0;50;ml/min;0,45;a, b;2,835e-05;0,4725;ml/min;pass;95,2;"
              "ok;\r\n"
              "V-2;iec60534;gas-vi;3.5;0;50;ml/min;;;;;;;;invalid_number;column 'pin' must be a "
              "number like 3,5, not '3.5'\r\n"
              "V-3;iec60534;gas-vi;3,5;0;50;ml/min;0,5;\"c;d\";2,835e-05;0,4725;ml/min;fail;106;"
              "ok;\r\n");
    // A comma in the header makes it a comma list, semicolons and all.
    const auto comma = csvRecords(batch("standard,note\nen12266,a;b\n").out);
    ASSERT_EQ(comma.size(), 2u);
    // The semicolon stays inside the second field.
    EXPECT_EQ(comma[1][1], "a;b");
}

// A row's message names the column and quotes the text as read.
TEST(Batch, RowMessagesNameTheColumn)
{
    // Sixteen input columns. Status and message are looked up by name, so their positions need not
    // be counted.
    const std::string header = "standard,rate,dn,medium,case,pin,pout,kv,seat,xt,unit,measured,"
                               "measured_unit,count,seconds,counted\n";
    // Each case is a data row, the status it must get and its message. Cell values are matched
    // exactly, unlike header names: "Bubbles " with its blank and "Gas" capitalized are refused.
    // An empty dn is invalid_number, while an empty medium is missing_input. The ESC byte in a dn
    // cell comes back as the text \x1b.
    const struct
    {
        const char *row;
        const char *status;
        const char *message;
    } cases[] = {
        {"en12266,D,50,gas,,,,,,,,,,3,60,Bubbles ", "bad_option",
         "column 'counted' must be bubbles, drops or ml, not 'Bubbles '"},
        {"en12266,D,50,gas,,,,,,,,,,3,60,", "bad_option", "column 'counted' is empty"},
        {"en12266,D,50,gas,,,,,,,,,,3,,drops", "bad_option", "column 'seconds' is empty"},
        {"en12266,D,50,gas,,,,,,,,,,,60,", "bad_option", "column 'seconds' goes with 'count'"},
        {"en12266,D,50,gas,,,,,,,,1,,3,60,drops", "bad_option",
         "column 'measured' goes without 'count', 'seconds' and 'counted'"},
        {"en12266,D,50,gas,,,,,,,,,ml/min,,,", "bad_option",
         "column 'measured_unit' goes with 'measured'"},
        {"en12266,H,50,gas,,,,,,,,,,,,", "bad_option",
         "column 'rate' must be one of A, B, C, D, E, F, G, not 'H'"},
        {"en12266,,50,gas,,,,,,,,,,,,", "bad_option", "column 'rate' is empty"},
        {"en12266,D,50,Gas,,,,,,,,,,,,", "bad_option",
         "column 'medium' must be liquid or gas, not 'Gas'"},
        {"en12266,D,50,gas,,,,,,,furlongs,,,,,", "bad_option",
         "column 'unit' must be a unit that 'leakcalc units' lists, not 'furlongs'"},
        {"iec60534,,,,gas-vii,,,,,,,,,,,", "bad_option",
         "column 'case' must be 0 to 12 or one of the case names, not 'gas-vii'"},
        {"en12266,D,,gas,,,,,,,,,,,,", "invalid_number", "column 'dn' is empty"},
        {"en12266,D,50,,,,,,,,,,,,,", "missing_input", "column 'medium' is empty"},
        {"en12266,D,\"5\x1b[2J\",gas,,,,,,,,,,,,", "invalid_number",
         "column 'dn' must be a number like 3.5, not '5\\x1b[2J'"},
        {"iec60534,,,,gas-ii,3.5,0,,,,,,,,,", "missing_input", "column 'kv' is empty"},
        {"iec60534,,,,gas-ii,,0,10,,,,,,,,", "missing_input", "column 'pin' is empty"},
        {"iec60534,,,,gas-ii,\"3,5\",0,10,,,,,,,,", "invalid_number",
         "column 'pin' must be a number like 3.5, not '3,5'"},
        {"iec60534,,,,gas-ii,2,3,10,,,,,,,,", "refused",
         "column 'pin' '2' is less than column 'pout' '3'"},
        {"iec60534,,,,gas-ii,3.5,0,10,,0,,,,,,", "refused", "column 'xt' must not be 0"},
        {"iec60534,,,,gas-vi,3.5,0,,20,,,,,,,", "refused",
         "column 'seat' '20': The seat diameter is outside the seat table (25 to 400 mm)."},
        {"iec60534,,,,gas-vi,3.5,0,,50,,,,,1,0,drops", "bad_measurement",
         "column 'seconds' must be more than 0, not '0'"},
        {"iec60534,,,,gas-vi,3.5,0,,50,,,1 ,,,,", "invalid_number",
         "column 'measured' must be a number like 3.5, not '1 '"},
    };
    for (const auto &c : cases) {
        // Each row runs as its own one-row batch under the shared header.
        const Outcome outcome = batch(header + c.row + "\n");
        const auto out = csvRecords(outcome.out);
        ASSERT_EQ(out.size(), 2u) << c.row;
        EXPECT_EQ(out[1][columnOf(out[0], "status")], c.status) << c.row;
        EXPECT_EQ(out[1][columnOf(out[0], "message")], c.message) << c.row;
    }
}

// Text that is not UTF-8 is refused for its row and written with escapes: the output is UTF-8.
TEST(Batch, BytesThatAreNotUtf8AreRefused)
{
    // Invalid bytes appear in V-2's unit and in the first tag. "V-ä" is valid text, and the last
    // tag is quoted. With 6 input columns, status is index 11 and message 12.
    const Outcome outcome = batch("tag,standard,rate,dn,medium,unit\n"
                                  "V-\xb3,en12266,D,50,gas,\n"
                                  "V-2,en12266,D,50,gas,ml/min\xff\n"
                                  "V-\xc3\xa4,en12266,D,50,gas,\n"
                                  "\"V-\xed\xa0\x80\",en12266,D,50,gas,\n");
    EXPECT_EQ(outcome.code, 1);
    EXPECT_TRUE(kalvor::isUtf8(outcome.out));
    const auto out = csvRecords(outcome.out);
    ASSERT_EQ(out.size(), 5u);
    // Bytes that are not UTF-8 are written as \xNN text, in the cell and in the message, which
    // keeps the whole output valid UTF-8.
    EXPECT_EQ(out[1][0], "V-\\xb3");
    EXPECT_EQ(out[1][11], "bad_text");
    EXPECT_EQ(out[1][12], "column 'tag' is not UTF-8 text: 'V-\\xb3'");
    EXPECT_EQ(out[2][5], "ml/min\\xff");
    EXPECT_EQ(out[2][12], "column 'unit' is not UTF-8 text: 'ml/min\\xff'");
    // Valid non-ASCII text passes through and its row is answered.
    EXPECT_EQ(out[3][0], "V-ä");
    EXPECT_EQ(out[3][11], "ok");
    EXPECT_EQ(out[4][0], "V-\\xed\\xa0\\x80"); // an encoded surrogate is no UTF-8 either
}

TEST(Batch, WithoutAHeaderNothingRuns)
{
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
        {"Standards,rate\n", "leakcalc: line 1 is no header: it names no 'standard' column "
                             "(Standards,rate)\n"},
        {"standard, Rate ,RATE\n", "leakcalc: line 1 is no header: it names the column 'RATE' "
                                   "twice (standard, Rate ,RATE)\n"},
        {"standard,Limit,limit \n",
         "leakcalc: line 1 is no header: it names the column 'limit ' twice "
         "(standard,Limit,limit )\n"},
        {"standard,r\xe4te\n", "leakcalc: line 1 is no header: it names a column in bytes that "
                               "are not UTF-8, 'r\\xe4te' (standard,r\\xe4te)\n"},
        {"standard,rate,rate\n",
         "leakcalc: line 1 is no header: it names the column 'rate' twice (standard,rate,rate)\n"},
        {"standard,\"rate\n",
         "leakcalc: line 1 is no header: it opens a quote that is never closed (standard)\n"},
        {"standard,\"ra\"te\n",
         "leakcalc: line 1 is no header: it is no CSV record (standard,rate)\n"},
    };
    for (const auto &c : cases) {
        const Outcome outcome = batch(c.input);
        EXPECT_EQ(outcome.code, 1) << c.input;
        EXPECT_EQ(outcome.out, "");
        EXPECT_EQ(outcome.err, c.err);
    }
}

TEST(Batch, OptionsApplyToEveryRow)
{
    // The rows are a gas-ii valve in l/h, a gas-vi valve with a drop count, and an en12266 row
    // with nothing but its standard.
    const std::string input = "standard,case,pin,pout,kv,seat,unit,count,seconds,counted\n"
                              "iec60534,gas-ii,50,0,10,,l/h,,,\n"
                              "iec60534,gas-vi,3.5,0,,50,ml/min,10,60,drops\n"
                              "en12266,,,,,,,,,\n";
    // Both spellings of --set, a drop volume, and "-" for standard input.
    const std::vector<std::string_view> options = {"--set", "OtherPamb=14.7", "--set=USEPSI=true",
                                                   "--drop-ml=0.04", "-"};
    // Single commands get every option except the final "-".
    std::vector<std::string_view> singleOptions(options.begin(), options.end() - 1);
    const Outcome outcome = batch(input, options);
    // In psi the class VI valve fails; that wins over the en12266 row without a rate.
    EXPECT_EQ(outcome.code, 3);
    expectRowsAsSingleCalls(input, outcome, singleOptions);
    // The gas-ii row at pin 50 with USEPSI and OtherPamb 14.7 is the valve the single command
    // prints as 3.5402349 m³/h, written here in l/h.
    EXPECT_NE(outcome.out.find(",3540.234856,l/h,,,ok,"), std::string::npos) << outcome.out;

    // Each of these is refused for the whole batch with usage: an unknown --set name, a
    // measurement flag, two files, and --json.
    const std::vector<std::string_view> usage[] = {
        {"--set", "Nothing=1"}, {"--bubbles"}, {"a.csv", "b.csv"}, {"--json"}};
    for (const auto &args : usage) {
        const Outcome refused = batch(input, args);
        EXPECT_EQ(refused.code, 2);
        EXPECT_NE(refused.err.find("usage: leakcalc"), std::string::npos);
    }
    // A decimal comma in an option's number is refused before any row is answered, so nothing
    // reaches standard output.
    const Outcome badVolume = batch(input, {"--bubble-ml", "0,15"});
    EXPECT_EQ(badVolume.code, 1);
    EXPECT_EQ(badVolume.err, "'0,15' is not a valid floating point value\n");
    EXPECT_EQ(badVolume.out, "");
}

TEST(Batch, ExitCodesSayTheWorst)
{
    const std::string header = "standard,rate,dn,medium,measured,measured_unit\n";
    // Rate D, DN 100, liquid has a limit of 0.6 ml/min, so 0.6 passes, being at the limit, and 0.7
    // fails. The problem row has no dn, and the plain row has no measurement.
    const std::string pass = "en12266,D,100,liquid,0.6,ml/min\n";
    const std::string fail = "en12266,D,100,liquid,0.7,ml/min\n";
    const std::string problem = "en12266,D,,liquid,,\n";
    const std::string plain = "en12266,D,100,liquid,,\n";
    EXPECT_EQ(batch(header).code, 0);
    EXPECT_EQ(batch(header + pass + plain).code, 0);
    EXPECT_EQ(batch(header + pass + problem).code, 1);
    EXPECT_EQ(batch(header + pass + fail).code, 3);
    // A failing verdict gives 3 over a problem's 1 wherever the rows stand.
    EXPECT_EQ(batch(header + problem + fail + pass).code, 3); // a failing valve wins
}

TEST(Batch, ReadsAFile)
{
    char path[] = "/tmp/kalvor-batch-XXXXXX";
    // mkstemp creates a file under a unique name. Its descriptor is closed so the file can be
    // rewritten through ofstream.
    const int descriptor = mkstemp(path);
    ASSERT_GE(descriptor, 0);
    close(descriptor);
    std::ofstream(path) << "standard,rate,dn,medium\nen12266,D,50,gas\n";
    // Standard input holds a different list. The output shows only the file's row, so the path
    // named as an option is what is read.
    const Outcome outcome = batch("standard\niec60534\n", {path});
    // The file is removed before the checks, so a failing expectation leaves nothing behind.
    std::remove(path);
    EXPECT_EQ(outcome.code, 0);
    EXPECT_EQ(outcome.out, "standard,rate,dn,medium,limit_m3h,limit,limit_unit,verdict,percent,"
                           "status,message\r\n"
                           "en12266,D,50,gas,0.0054,0.0054,m³/h,,,ok,\r\n");
    const Outcome missing = batch("", {"/nonexistent/valves.csv"});
    EXPECT_EQ(missing.code, 1);
    // The reason is the system's error text for the path.
    EXPECT_EQ(missing.err,
              "leakcalc: cannot read '/nonexistent/valves.csv': No such file or directory\n");
}

// Progress goes to a terminal, and nowhere else: at least once a second while rows flow,
// however slowly, and a summary at the end.
TEST(Batch, ShowsProgressOnlyOnATerminal)
{
    // A source that gives one row per read, and a clock that moves 0.3 s per look.
    struct Slow : StringStreams
    {
        using StringStreams::StringStreams;
        // Hands out one line per call, or less when the buffer is smaller. Once everything is
        // read, rest is empty, find gives npos, npos + 1 wraps to 0, and read returns 0.
        long read(char *buffer, size_t size) override
        {
            const std::string_view rest = std::string_view(pending).substr(at);
            const size_t line = std::min(rest.find('\n') + 1, std::min(size, rest.size()));
            std::copy_n(rest.data(), line, buffer);
            at += line;
            return static_cast<long>(line);
        }
        // Each call moves the clock 300 ms on: 0.3 s, 0.6 s, 0.9 s and so on. It is const, hence
        // the mutable counter.
        std::chrono::steady_clock::time_point now() const override
        {
            looks += 1;
            return std::chrono::steady_clock::time_point(std::chrono::milliseconds(300 * looks));
        }
        std::string pending;
        size_t at = 0;
        mutable long long looks = 0;
    };
    // Even i measures 1 m³/h and fails, odd i measures 0 and passes. A last row without dn adds a
    // problem, making 10 passed, 10 failed, 1 with a problem, and exit 3.
    std::string input = "standard,rate,dn,medium,measured\n";
    for (int i = 0; i < 20; ++i)
        input += i % 2 ? "en12266,D,50,gas,0\n" : "en12266,D,50,gas,1\n";
    input += "en12266,D,,gas,\n";
    // The batch writes no progress when standard error is not a terminal.
    const Outcome quiet = batch(input);
    EXPECT_EQ(quiet.code, 3);
    EXPECT_EQ(quiet.err, "");

    // The terminal flag is set and the base input is empty, so rows come only from pending through
    // the overridden read.
    Slow slow("", true);
    slow.pending = input;
    const std::vector<std::string_view> args = {"batch"};
    EXPECT_EQ(kalvor::cli::run(args, slow), 3);
    // Progress does not change the CSV.
    EXPECT_EQ(slow.out, quiet.out);
    // Rows counted as they come, each line at most a simulated second after the last.
    std::vector<int> counts;
    // Each progress line starts with CR so it overwrites the last. 17 is the length of "\rleakcalc
    // batch: ", and stoi reads the row count that follows.
    for (size_t at = 0; (at = slow.err.find("\rleakcalc batch: ", at)) != std::string::npos;) {
        at += 17;
        counts.push_back(std::stoi(slow.err.substr(at)));
    }
    // At least six counts, the first at most 1, and no gap between successive counts above 4 rows.
    ASSERT_GE(counts.size(), 6u) << slow.err;
    EXPECT_LE(counts[0], 1);
    for (size_t i = 1; i < counts.size(); ++i)
        EXPECT_LE(counts[i] - counts[i - 1], 4) << slow.err;
    // The summary replaces the last progress line and ends with an LF.
    EXPECT_TRUE(slow.err.ends_with("\rleakcalc batch: 21 rows, 10 passed, 10 failed, 1 with a "
                                   "problem\n"))
        << slow.err;
}

// Output that cannot be written stops the batch.
TEST(Batch, StopsWhenTheOutputFails)
{
    // Every write fails, and the number of attempts is counted.
    struct Full : StringStreams
    {
        using StringStreams::StringStreams;
        bool write(std::string_view) override
        {
            ++writes;
            return false;
        }
        int writes = 0;
    };
    std::string input = "standard,rate,dn,medium\n";
    // 100000 rows give far more output than one write.
    for (int i = 0; i < 100000; ++i)
        input += "en12266,D,50,gas\n";
    Full streams(input);
    const std::vector<std::string_view> args = {"batch"};
    EXPECT_EQ(kalvor::cli::run(args, streams), 1);
    // One write attempt in all: after the first failure, no further row is written.
    EXPECT_EQ(streams.writes, 1);
}
