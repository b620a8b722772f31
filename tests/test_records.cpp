// How test records are written out and read: the CSV file (parsed back as a spreadsheet would)
// and the numbers, dates and verdicts in each language.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "records/csvwriter.h"
#include "records/recordformat.h"

using namespace kalvor;

namespace {

// RFC 4180 read back: fields split at commas, quoted ones with doubled quotes, rows at CRLF.
// Fails the test on anything a strict reader would refuse.
std::vector<std::vector<std::string>> parseCsv(const std::string &text)
{
    // Walks the text once with index i: field collects the current field, row the fields of the
    // current row, and rows the finished rows.
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> row;
    std::string field;
    size_t i = 0;
    while (i < text.size()) {
        // A quote opens a quoted field only at the start of a field; a quote later in a field
        // falls through to the unquoted branch and is flagged there.
        if (text[i] == '"' && field.empty()) {
            for (++i;; ++i) {
                if (i >= text.size()) {
                    // Running out of text inside the quotes returns only the rows completed so
                    // far.
                    ADD_FAILURE() << "a quoted field is not closed";
                    return rows;
                }
                if (text[i] == '"') {
                    // A doubled quote inside the quotes stands for one quote, so "say ""hi"""
                    // reads back as say "hi".
                    if (i + 1 < text.size() && text[i + 1] == '"') {
                        field += '"';
                        ++i;
                        continue;
                    }
                    // A single quote closes the field; anything but a comma or CRLF after it is
                    // appended as unquoted text.
                    ++i;
                    break;
                }
                field += text[i];
            }
        }
        if (i < text.size() && text[i] == ',') {
            row.push_back(std::move(field));
            field.clear();
            ++i;
        } else if (text.compare(i, 2, "\r\n") == 0) {
            row.push_back(std::move(field));
            field.clear();
            rows.push_back(std::move(row));
            row.clear();
            i += 2;
        } else if (i < text.size()) {
            // A lone CR or LF is never a separator, so outside quotes it is an error like a stray
            // quote.
            if (text[i] == '"' || text[i] == '\r' || text[i] == '\n')
                ADD_FAILURE() << "an unquoted field holds a quote or a line break at " << i;
            field += text[i++];
        }
    }
    // Each row, the last included, must end in CRLF; a file ending in a bare field leaves field or
    // row filled and fails here.
    EXPECT_TRUE(row.empty() && field.empty()) << "the last row has no CRLF";
    return rows;
}

// Builds a record that hits each CSV hazard: a comma and quotes in choice, a leading = in
// valveTag, CRLF and a tab in serialNumber, and quotes, a comma and non-ASCII letters in
// operatorName.
TestRecord awkwardRecord()
{
    TestRecord record;
    record.id = 42;
    record.createdAt = "2026-12-12 22:35:03";
    record.standard = "IEC 60534-4";
    record.choice = "Gas - Leak Class IV, \"S1\"";
    // The second input has an empty unit, which the read-back test expects as x=yes with no
    // trailing space.
    record.inputs = {{"P in", "3.5", "bar"}, {"x", "yes", ""}};
    record.steps = {{"Kv", "10", "m³/h"}};
    record.limitCubicMetresPerHour = "0.0123";
    record.limit = "205";
    record.unit = "ml/min";
    record.measurement = "3 bubbles in 60 s";
    record.measuredCubicMetresPerHour = "0.000027";
    record.verdict = "Pass";
    record.percent = "0.22";
    record.valveTag = "=HYPERLINK(\"http://x\")";
    record.serialNumber = "line one\r\nline two\tand a tab";
    record.operatorName = "Jürgen \"Jo\" Müller, Prüfer";
    return record;
}

} // namespace

// csvField quotes a field holding a comma, quote, LF or CR and doubles its quotes; a field
// starting with =, +, -, @ or a tab gets a leading apostrophe, and only that first character
// counts, as a=b shows.
TEST(RecordsCsv, FieldsAreQuotedAndGuardedAsNeeded)
{
    // Both guards can apply at once: =A1,B1 first gets the apostrophe, then quotes for its comma.
    const struct
    {
        const char *text;
        const char *written;
    } cases[] = {
        {"", ""},
        {"V-101", "V-101"},
        {"3.5", "3.5"},
        {"Müller", "Müller"},
        {"a,b", "\"a,b\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"two\nlines", "\"two\nlines\""},
        {"cr\rhere", "\"cr\rhere\""},
        {"=1+2", "'=1+2"},
        {"+49 89", "'+49 89"},
        {"-V101", "'-V101"},
        {"@SUM(A1)", "'@SUM(A1)"},
        {"\tx", "'\tx"},
        {"=A1,B1", "\"'=A1,B1\""},
        {"a=b", "a=b"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(csvField(c.text), c.written) << c.text;
}

// Writes two records and parses them back, checking line ends, the header row and each field,
// including the apostrophe that guards the formula-like valve tag.
TEST(RecordsCsv, TheFileReadsBackFieldForField)
{
    // The second record keeps the awkward choice but has plain tag, serial and operator, so
    // ordinary values sit next to guarded ones.
    TestRecord plain = awkwardRecord();
    plain.id = 7;
    plain.valveTag = "V-7";
    plain.serialNumber = "S7";
    plain.operatorName = "Ann";
    const std::vector<TestRecord> records = {awkwardRecord(), plain};
    const std::string csv = recordsCsv(records, Language::English);

    // Every line ends in CRLF; no lone LF outside the quoted field that holds one.
    ASSERT_GE(csv.size(), 2u);
    EXPECT_EQ(csv.substr(csv.size() - 2), "\r\n");
    // Only the first LF is compared here: it must be the LF of the first CRLF.
    EXPECT_EQ(csv.find('\n'), csv.find("\r\n") + 1);

    const auto rows = parseCsv(csv);
    // A header plus one row per record; the CRLF inside the quoted serial number must not split a
    // row.
    ASSERT_EQ(rows.size(), 3u);
    std::vector<std::string> header;
    for (size_t i = 0; i < kCsvColumns.size(); ++i)
        header.push_back(recordColumnHeading(i, Language::English));
    EXPECT_EQ(rows[0], header);
    // Looks a column up by its key, so the checks hold whatever the column order; an unknown key
    // fails the test and falls back to column 0.
    const auto column = [&](std::string_view name) {
        for (size_t i = 0; i < kCsvColumns.size(); ++i) {
            if (kCsvColumns[i] == name)
                return i;
        }
        ADD_FAILURE() << "no column " << name;
        return size_t(0);
    };
    for (const auto &row : rows)
        ASSERT_EQ(row.size(), header.size());
    const auto &first = rows[1];
    EXPECT_EQ(first[column("id")], "42");
    EXPECT_EQ(first[column("created_at")], "2026-12-12 22:35:03");
    EXPECT_EQ(first[column("choice")], "Gas - Leak Class IV, \"S1\"");
    // The apostrophe added on writing stays in the value read back.
    EXPECT_EQ(first[column("valve_tag")], "'=HYPERLINK(\"http://x\")");
    EXPECT_EQ(first[column("serial_number")], "line one\r\nline two\tand a tab");
    EXPECT_EQ(first[column("operator")], "Jürgen \"Jo\" Müller, Prüfer");
    // Inputs join as name=value unit with "; " between them.
    EXPECT_EQ(first[column("inputs")], "P in=3.5 bar; x=yes");
    // The record sets no settings, so the column is present but empty.
    EXPECT_EQ(first[column("settings")], "");
    EXPECT_EQ(first[column("steps")], "Kv=10 m³/h");
    EXPECT_EQ(first[column("limit_m3h")], "0.0123");
    EXPECT_EQ(first[column("limit")], "205");
    EXPECT_EQ(first[column("unit")], "ml/min");
    EXPECT_EQ(first[column("measurement")], "3 bubbles in 60 s");
    EXPECT_EQ(first[column("measured_m3h")], "0.000027");
    EXPECT_EQ(first[column("verdict")], "Pass");
    EXPECT_EQ(first[column("percent")], "0.22");
    EXPECT_EQ(rows[2][column("id")], "7");
    EXPECT_EQ(rows[2][column("operator")], "Ann");
}

// With no records the file is still the header row, one heading per column.
TEST(RecordsCsv, NoRecordsIsTheHeaderAlone)
{
    const auto rows = parseCsv(recordsCsv({}, Language::English));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].size(), kCsvColumns.size());
}

// localNumber swaps the decimal point for the separator only when the whole text is a number,
// exponent included; 1e, 3.5 bar or 1.2.3 come back as they stand, and with "." every case is
// unchanged.
TEST(RecordsFormat, NumbersTakeTheDecimalMarkOfTheLanguage)
{
    const struct
    {
        const char *stored;
        const char *german;
    } numbers[] = {
        {"3.5", "3,5"},
        {"0", "0"},
        {".5", ",5"},
        {"1.2e-05", "1,2e-05"},
        {"1234567890123456", "1234567890123456"},
        {"yes", "yes"},
        {"3.5 bar", "3.5 bar"},
        {"1.2.3", "1.2.3"},
        {"1e", "1e"},
        {"", ""},
        {"IV-S1", "IV-S1"},
    };
    for (const auto &n : numbers) {
        EXPECT_EQ(localNumber(n.stored, ","), n.german) << n.stored;
        EXPECT_EQ(localNumber(n.stored, "."), n.stored) << n.stored;
    }
    // Within running text only points between digits change: 0.45 and 7.5 get commas, while the
    // points after s and V1 have no digit after them and stay.
    EXPECT_EQ(localNumbersIn("0.45 ml/min in 7.5 s. V1.", ","), "0,45 ml/min in 7,5 s. V1.");
}

// localDate turns year-month-day, with or without a time, into day.month.year for German and
// leaves English as stored; text of another shape, such as a one-digit month, comes back
// unchanged.
TEST(RecordsFormat, DatesAndVerdictsInWords)
{
    EXPECT_EQ(localDate("2026-12-12 22:35:03", Language::German), "12.12.2026 22:35:03");
    EXPECT_EQ(localDate("2026-12-12 22:35:03", Language::English), "2026-12-12 22:35:03");
    EXPECT_EQ(localDate("2026-12-12", Language::German), "12.12.2026");
    for (const char *odd : {"", "yesterday", "2026-1-12 10:00", "abcd-ef-gh"})
        EXPECT_EQ(localDate(odd, Language::German), odd);

    // Only Pass, Fail and the empty verdict are translated; any other stored word passes through
    // as it stands.
    EXPECT_EQ(verdictText("Pass", Language::English), "Pass");
    EXPECT_EQ(verdictText("Pass", Language::German), "Bestanden");
    EXPECT_EQ(verdictText("Fail", Language::English), "Fail");
    EXPECT_EQ(verdictText("Fail", Language::German), "Nicht bestanden");
    EXPECT_EQ(verdictText("", Language::German), "Nicht beurteilt");
    EXPECT_EQ(verdictText("Unclear", Language::German), "Unclear");
}
