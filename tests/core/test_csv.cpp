// RFC 4180 text: the writer's quoting, and the reader over blocks of any size, with its problems.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/numbers/csv.h"

using namespace kalvor;

namespace {

// One record as the tests compare it: the reader's fields copied into owned strings, its problem,
// and the line it is reported at; the defaulted == compares all three, so a wrong line number
// fails a test as surely as a wrong field.
struct Record
{
    std::vector<std::string> fields;
    csv::RecordProblem problem = csv::RecordProblem::None;
    long long line = 0;

    bool operator==(const Record &) const = default;
};

// Lets gtest print a Record when EXPECT_EQ fails; the problem is printed as its integer value, and
// each field is bracketed so empty and space-only fields stay visible.
std::ostream &operator<<(std::ostream &out, const Record &record)
{
    out << "line " << record.line << " problem " << static_cast<int>(record.problem) << ":";
    for (const std::string &field : record.fields)
        out << " [" << field << "]";
    return out;
}

// Reads text handed over in pieces of the given size.
std::vector<Record> readAll(std::string_view text, size_t piece, size_t maxRecordBytes = 1 << 20)
{
    // The source copies min(size, piece, bytes left) and returns that count, so 0 comes back once
    // the text is used up; with piece 3, "a,b\nc" arrives as "a,b", "\nc", then 0.
    csv::Reader reader(
        [text, piece](char *buffer, size_t size) mutable {
            const size_t count = std::min({size, piece, text.size()});
            std::memcpy(buffer, text.data(), count);
            text.remove_prefix(count);
            return static_cast<long>(count);
        },
        maxRecordBytes);
    std::vector<Record> records;
    // Each field view is copied into a string before the next call to next(), so a Record keeps
    // its own text whatever the reader does with its buffer afterwards.
    while (reader.next()) {
        Record record{{}, reader.problem(), reader.line()};
        for (const std::string_view field : reader.fields())
            record.fields.emplace_back(field);
        records.push_back(std::move(record));
    }
    // The sources built here never return an error, so a set read-failure flag would mean the
    // reader mistook the end of the input for a failure.
    EXPECT_FALSE(reader.readFailed());
    return records;
}

} // namespace

TEST(Csv, WriterQuotesOnlyWhatMust)
{
    // Quoting is expected only for the comma, the quote, LF and CR; spaces and non-ASCII bytes
    // stay bare, and each inner quote is doubled, so a lone quote is written as four quotes.
    const struct
    {
        std::string_view field;
        const char *written;
    } cases[] = {
        {"plain", "plain"},       {"", ""},
        {" spaced ", " spaced "}, {"m³/h", "m³/h"},
        {"a,b", "\"a,b\""},       {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"\"", "\"\"\"\""},       {"two\nlines", "\"two\nlines\""},
        {"cr\r", "\"cr\r\""},
    };
    for (const auto &c : cases) {
        std::string out;
        csv::appendField(out, c.field);
        EXPECT_EQ(out, c.written) << c.field;
    }
    std::string record;
    // A record ends in CRLF, and an empty last field still leaves its comma before that line end.
    csv::appendRecord(record, {"tag", "1,5", ""});
    EXPECT_EQ(record, "tag,\"1,5\",\r\n");
}

// Whatever the writer writes, the reader gives back, however the input is cut into blocks.
TEST(Csv, ReadsBackWhatWasWrittenWhateverTheBlocks)
{
    // The fields hold separators, doubled quotes, CRLF, lone CR and LF inside quotes, and empty
    // fields, so every quoting rule of the writer has to survive the round trip.
    const std::vector<std::vector<std::string>> records = {
        {"standard", "rate", "tag"},
        {"en12266", "D", "V-1, \"main\""},
        {"", "", ""},
        {"iec60534", "\"\"", "line one\r\nline two\nthree"},
        {",", "\r", " "},
    };
    std::string text;
    for (const auto &record : records) {
        std::vector<std::string_view> views(record.begin(), record.end());
        csv::appendRecord(text, views);
    }
    // Pieces of 1, 2, 3 and 7 bytes split quotes, quote pairs and CRLF pairs across reads; 1 << 20
    // hands over the whole text in one read.
    for (const size_t piece : {1, 2, 3, 7, 64, 1 << 20}) {
        const std::vector<Record> read = readAll(text, piece);
        ASSERT_EQ(read.size(), records.size()) << piece;
        for (size_t i = 0; i < records.size(); ++i) {
            EXPECT_EQ(read[i].fields, records[i]) << piece << ' ' << i;
            EXPECT_EQ(read[i].problem, csv::RecordProblem::None);
        }
        EXPECT_EQ(read[4].line, 7) << piece; // the quoted line ends count
    }
}

TEST(Csv, ReaderTakesWhatFilesHold)
{
    using P = csv::RecordProblem;
    const struct
    {
        const char *name;
        std::string_view text;
        std::vector<Record> records;
    } cases[] = {
        {"LF and CRLF, no last line end",
         "a,b\nc,d\r\ne,f",
         {{{"a", "b"}, P::None, 1}, {{"c", "d"}, P::None, 2}, {{"e", "f"}, P::None, 3}}},
        {"blank lines skipped", "\n\r\na\n \t \n\nb\n", {{{"a"}, P::None, 3}, {{"b"}, P::None, 6}}},
        {"an empty quoted field is no blank line", "\"\"\n", {{{""}, P::None, 1}}},
        {"byte order mark dropped",
         "\xef\xbb\xbfstandard,tag\n",
         {{{"standard", "tag"}, P::None, 1}}},
        {"trailing comma", "a,\n,\n", {{{"a", ""}, P::None, 1}, {{"", ""}, P::None, 2}}},
        {"a lone CR ends a line", "a\rb,c\n", {{{"a"}, P::None, 1}, {{"b", "c"}, P::None, 2}}},
        {"CR line ends",
         "a,b\rc,d\r\r e \r",
         {{{"a", "b"}, P::None, 1}, {{"c", "d"}, P::None, 2}, {{" e "}, P::None, 4}}},
        {"CR, LF and CRLF mixed",
         "a\r\nb\nc\rd\n\re",
         {{{"a"}, P::None, 1},
          {{"b"}, P::None, 2},
          {{"c"}, P::None, 3},
          {{"d"}, P::None, 4},
          {{"e"}, P::None, 6}}},
        {"a quoted CR stays text",
         "\"a\rb\",c\rd\r",
         {{{"a\rb", "c"}, P::None, 1}, {{"d"}, P::None, 3}}},
        {"stray quote stays",
         "a\"b,c\nd\n",
         {{{"a\"b", "c"}, P::BadQuote, 1}, {{"d"}, P::None, 2}}},
        {"text after closing quote",
         "\"ab\"c,d\ne\n",
         {{{"abc", "d"}, P::BadQuote, 1}, {{"e"}, P::None, 2}}},
        {"quote never closed", "a,\"b\nc,d\n", {{{"a"}, P::OpenQuote, 1}}},
        {"rows before an open quote",
         "a\rb,\"c\r\n\"\"d\re\"\r\"f\ng\n",
         {{{"a"}, P::None, 1}, {{"b", "c\r\n\"d\re"}, P::None, 2}, {{}, P::OpenQuote, 5}}},
        {"empty input", "", {}},
    };
    // Reading one byte at a time must give the same records, problems and lines as reading the
    // whole text in one 4096-byte block.
    for (const auto &c : cases) {
        for (const size_t piece : {1, 4096}) {
            const std::vector<Record> read = readAll(c.text, piece);
            EXPECT_EQ(read, c.records) << c.name << ", pieces of " << piece;
        }
    }
}

// A record beyond the limit is told, not kept; the records after it read as ever.
TEST(Csv, ARecordTooLongIsSkippedToItsEnd)
{
    const std::string longField(100, 'x');
    const std::string text =
        "a,b\n" + longField + ",c\n\"" + longField + "\n, \"\"\n\"\nd,e\n\"" + longField + "\"";
    for (const size_t piece : {1, 5, 1 << 20}) {
        const std::vector<Record> read = readAll(text, piece, 32);
        const std::vector<Record> expected = {
            {{"a", "b"}, csv::RecordProblem::None, 1}, {{}, csv::RecordProblem::TooLong, 2},
            {{}, csv::RecordProblem::TooLong, 3},      {{"d", "e"}, csv::RecordProblem::None, 6},
            {{}, csv::RecordProblem::TooLong, 7},
        };
        EXPECT_EQ(read, expected) << piece;
    }
}

// A quote left open is told at the line where it opened, however long the rest is.
TEST(Csv, AnOpenQuoteTellsItsLine)
{
    // Each 200-byte run is far beyond the 32-byte limit. The quote still open at the end must
    // therefore be reported as OpenQuote, not TooLong.
    const std::string rest(200, 'x');
    for (const size_t limit : {size_t{32}, size_t{1} << 20}) {
        for (const size_t piece : {size_t{1}, size_t{7}, size_t{1} << 20}) {
            // The lambda owns a std::string because the text is built from temporaries; erasing
            // its front keeps the same contract as the string_view sources.
            csv::Reader reader = csv::Reader(
                [piece, text = "a\rb\r\nc,\"d\n" + rest + "\r" + rest](char *buffer,
                                                                       size_t size) mutable {
                    const size_t count = std::min({size, piece, text.size()});
                    std::memcpy(buffer, text.data(), count);
                    text.erase(0, count);
                    return static_cast<long>(count);
                },
                limit);
            ASSERT_TRUE(reader.next());
            ASSERT_TRUE(reader.next());
            ASSERT_TRUE(reader.next());
            EXPECT_EQ(reader.problem(), csv::RecordProblem::OpenQuote) << limit;
            EXPECT_EQ(reader.line(), 3);
            EXPECT_EQ(reader.quoteLine(), 3);
            EXPECT_FALSE(reader.next());
        }
    }
}

// A list whose first line has semicolons and no comma is a semicolon list.
TEST(Csv, ChoosesTheSeparatorByTheFirstLine)
{
    // Blank lines before the first text line are skipped before the choice is made. A semicolon
    // only wins when that line has no comma; a quoted semicolon counts as well. Empty input leaves
    // the comma.
    const struct
    {
        std::string_view text;
        char separator;
        std::vector<std::string> first;
    } cases[] = {
        {"\r\n  \nTag;Standard;Note\r\nV-1;en12266;\"a;b\"\r\n", ';', {"Tag", "Standard", "Note"}},
        {"tag,standard;x\n", ',', {"tag", "standard;x"}},
        {"\"a;b\";c\rd,e\r", ';', {"a;b", "c"}},
        {"standard\n", ',', {"standard"}},
        {"", ',', {}},
    };
    for (const auto &c : cases) {
        csv::Reader reader = csv::Reader(
            [text = c.text](char *buffer, size_t) mutable {
                const size_t count = std::min<size_t>(1, text.size());
                std::memcpy(buffer, text.data(), count);
                text.remove_prefix(count);
                return static_cast<long>(count);
            },
            1 << 20, csv::Reader::kChooseSeparator);
        // The separator is checked even when next() finds no record, which is the case for the
        // empty input.
        const bool read = reader.next();
        EXPECT_EQ(reader.separator(), c.separator) << c.text;
        if (!read)
            continue;
        EXPECT_EQ(std::vector<std::string>(reader.fields().begin(), reader.fields().end()),
                  c.first);
    }
    std::string out;
    // With ';' as the separator, "a;b" is quoted and "1,5" stays bare; appendField writes no
    // separator between fields, so the two simply run together.
    csv::appendField(out, "a;b", ';');
    csv::appendField(out, "1,5", ';');
    EXPECT_EQ(out, "\"a;b\"1,5");
}

TEST(Csv, AReadErrorEndsTheInput)
{
    int calls = 0;
    // The first read returns 5 bytes; every later read returns -1.
    csv::Reader reader([&](char *buffer, size_t) -> long {
        if (calls++ > 0)
            return -1;
        std::memcpy(buffer, "a,b\nc", 5);
        return 5;
    });
    ASSERT_TRUE(reader.next());
    EXPECT_EQ(reader.fields().size(), 2u);
    // "c" has no line end, yet it arrived before the error, so it is still given as a record. Only
    // the following next() reports the failure.
    ASSERT_TRUE(reader.next()); // what arrived before the error
    EXPECT_EQ(reader.fields()[0], "c");
    EXPECT_FALSE(reader.next());
    EXPECT_TRUE(reader.readFailed());
}

// Lines without quotes take a quicker way; they must split exactly as the rules say, wherever
// their commas fall and however long they are.
TEST(Csv, PlainLinesSplitAtEveryComma)
{
    // Field i has (width + i) % 8 letters, so lengths 0 to 7 and commas at many offsets occur for
    // 1 to 12 fields. For example, fields 3 and width 6 gives "aaaaaa,bbbbbbb,".
    for (size_t fields = 1; fields <= 12; ++fields) {
        for (size_t width = 0; width <= 7; ++width) {
            std::vector<std::string> expected;
            std::string line;
            for (size_t i = 0; i < fields; ++i) {
                expected.push_back(std::string((width + i) % 8, static_cast<char>('a' + i)));
                line += (i > 0 ? "," : "") + expected.back();
            }
            for (const char *end : {"\n", "\r\n"}) {
                const std::string text = line + end + line;
                const std::vector<Record> read = readAll(text, 1 << 20);
                // Only the single field of width 0 makes an empty line; the text is then one line
                // end, which is skipped as blank, so no records come back.
                ASSERT_EQ(read.size(), line.empty() ? 0u : 2u) << line;
                for (const Record &record : read)
                    EXPECT_EQ(record.fields, expected) << line;
            }
        }
    }
}
