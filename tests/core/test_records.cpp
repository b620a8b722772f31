// How test records are written out and read: the CSV file (parsed back as a spreadsheet would)
// and the numbers, dates and verdicts in each language.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/numbers/csvwriter.h"
#include "core/records/recordformat.h"

using namespace kalvor;

namespace {

// RFC 4180 read back: fields split at commas, quoted ones with doubled quotes, rows at CRLF.
// Fails the test on anything a strict reader would refuse.
std::vector<std::vector<std::string>> parseCsv(const std::string &text)
{
    // Rows are returned as they close, so a malformed input still gives every row that ended in
    // CRLF before the failure was recorded.
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> row;
    std::string field;
    size_t i = 0;
    while (i < text.size()) {
        // A quote opens a quoted field only at the field's start; a quote anywhere later in an
        // unquoted field is flagged as an error further down.
        if (text[i] == '"' && field.empty()) {
            // Reads up to the closing quote, turning each doubled quote into one literal quote:
            // "say ""hi""" becomes say "hi". Commas, CR and LF inside the quotes are kept as data.
            for (++i;; ++i) {
                if (i >= text.size()) {
                    // The text ended while a quoted field was still open, so nothing after it can
                    // be split reliably.
                    ADD_FAILURE() << "a quoted field is not closed";
                    return rows;
                }
                if (text[i] == '"') {
                    if (i + 1 < text.size() && text[i + 1] == '"') {
                        field += '"';
                        ++i;
                        continue;
                    }
                    // Steps past the closing quote; the character after it is then handled by the
                    // comma, CRLF and plain-character checks below.
                    ++i;
                    break;
                }
                field += text[i];
            }
        }
        // A comma ends the field but not the row, so "a,b" followed by CRLF gives one row of two
        // fields.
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
            // A bare CR or LF outside quotes counts as an error, so a lone CR or lone LF in the
            // written file fails the test even when the row count happens to come out right.
            if (text[i] == '"' || text[i] == '\r' || text[i] == '\n')
                ADD_FAILURE() << "an unquoted field holds a quote or a line break at " << i;
            field += text[i++];
        }
    }
    // Unless the text ended with CRLF, the last row's cells are still pending here and are dropped
    // from the result, so this check is what catches a missing final CRLF.
    EXPECT_TRUE(row.empty() && field.empty()) << "the last row has no CRLF";
    return rows;
}

// Fills a record with text that needs escaping: a comma and quotes in the choice, a formula-like
// valve tag, CR LF and a tab in the serial number, and non-ASCII letters with quotes and a comma
// in the operator's name. The input "x" has an empty unit, so the tests can check that no trailing
// space is written.
TestRecord awkwardRecord()
{
    TestRecord record;
    record.id = 42;
    record.createdAt = "2026-12-12 22:35:03";
    record.standard = "IEC 60534-4";
    record.choice = "Gas - Leak Class IV, \"S1\"";
    record.inputs = {{"P in", "3.5", "bar"}, {"x", "yes", ""}};
    record.steps = {{"Kv", "10", "m³/h"}};
    record.limitCubicMetresPerHour = "0.0123";
    record.limit = "205";
    record.unit = "ml/min";
    record.measurement = "3 bubbles in 60 s";
    record.measuredCubicMetresPerHour = "0.000027";
    record.verdict = Judgement::Pass;
    record.percent = "0.22";
    record.valveTag = "=HYPERLINK(\"http://x\")";
    record.serialNumber = "line one\r\nline two\tand a tab";
    record.operatorName = "Jürgen \"Jo\" Müller, Prüfer";
    return record;
}

} // namespace

// The expected outputs set the rules. A comma, quote, CR or LF makes the field quoted, with inner
// quotes doubled. A leading =, +, -, @ or tab gets an apostrophe. When both apply, the apostrophe
// goes inside the quotes. An empty field stays empty, and "=" later in the text is left alone.
TEST(RecordsCsv, FieldsAreQuotedAndGuardedAsNeeded)
{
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

// Writes the awkward record and a plain copy, then reads the CSV back the way a strict reader
// would.
TEST(RecordsCsv, TheFileReadsBackFieldForField)
{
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
    // Checks only the first LF. Any later lone LF or CR outside quotes is caught by parseCsv,
    // which flags it in an unquoted field.
    EXPECT_EQ(csv.find('\n'), csv.find("\r\n") + 1);

    const auto rows = parseCsv(csv);
    // One header row and one row per record; the CR LF inside the serial number must not start a
    // new row.
    ASSERT_EQ(rows.size(), 3u);
    std::vector<std::string> header;
    for (size_t i = 0; i < kRecordColumns.size(); ++i)
        header.push_back(recordColumnHeading(i, Language::English));
    // The header has one heading per entry of kRecordColumns, in the same order.
    EXPECT_EQ(rows[0], header);
    // Finds a column by its name rather than its position, so these checks still hold if the
    // columns are reordered. An unknown name records a failure and falls back to column 0.
    const auto column = [&](std::string_view name) {
        for (size_t i = 0; i < kRecordColumns.size(); ++i) {
            if (kRecordColumns[i].name == name)
                return i;
        }
        ADD_FAILURE() << "no column " << name;
        return size_t(0);
    };
    // All rows have the header's width, so an escaping mistake that splits or merges fields shows
    // up here before any cell is compared.
    for (const auto &row : rows)
        ASSERT_EQ(row.size(), header.size());
    const auto &first = rows[1];
    EXPECT_EQ(first[column("id")], "42");
    EXPECT_EQ(first[column("created_at")], "2026-12-12 22:35:03");
    EXPECT_EQ(first[column("choice")], "Gas - Leak Class IV, \"S1\"");
    // The apostrophe guard is part of the written text, so it comes back with the value.
    EXPECT_EQ(first[column("valve_tag")], "'=HYPERLINK(\"http://x\")");
    EXPECT_EQ(first[column("serial_number")], "line one\r\nline two\tand a tab");
    EXPECT_EQ(first[column("operator")], "Jürgen \"Jo\" Müller, Prüfer");
    // Inputs are written as name=value unit and joined with "; ". An empty unit leaves out the
    // space as well: "x=yes", not "x=yes ".
    EXPECT_EQ(first[column("inputs")], "P in=3.5 bar; x=yes");
    EXPECT_EQ(first[column("settings")], "");
    EXPECT_EQ(first[column("steps")], "Kv=10 m³/h");
    EXPECT_EQ(first[column("limit_m3h")], "0.0123");
    EXPECT_EQ(first[column("limit")], "205");
    EXPECT_EQ(first[column("unit")], "ml/min");
    EXPECT_EQ(first[column("measurement")], "3 bubbles in 60 s");
    EXPECT_EQ(first[column("measured_m3h")], "0.000027");
    // Judgement::Pass is written as its English word in an English file.
    EXPECT_EQ(first[column("verdict")], "Pass");
    EXPECT_EQ(first[column("percent")], "0.22");
    EXPECT_EQ(rows[2][column("id")], "7");
    EXPECT_EQ(rows[2][column("operator")], "Ann");
}

// An empty span still gives a full-width header row that ends in CRLF, as parseCsv requires.
TEST(RecordsCsv, NoRecordsIsTheHeaderAlone)
{
    const auto rows = parseCsv(recordsCsv({}, Language::English));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].size(), kRecordColumns.size());
}

// localNumber changes the decimal mark only when the whole text is one number. "3.5 bar", "1.2.3"
// and "1e" are not numbers, so they come back unchanged, and an exponent is kept as written.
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
        // With "." as the mark, every text comes back exactly as stored, numeric or not.
        EXPECT_EQ(localNumber(n.stored, "."), n.stored) << n.stored;
    }
    // localNumbersIn works on the numbers inside running text. "0.45" and "7.5" become "0,45" and
    // "7,5", while the point after "s" and the one in "V1." stay as they are.
    EXPECT_EQ(localNumbersIn("0.45 ml/min in 7.5 s. V1.", ","), "0,45 ml/min in 7,5 s. V1.");
}

TEST(RecordsFormat, DatesAndVerdictsInWords)
{
    // German order is day.month.year, with the time kept as stored.
    EXPECT_EQ(localDate("2026-12-12 22:35:03", Language::German), "12.12.2026 22:35:03");
    EXPECT_EQ(localDate("2026-12-12 22:35:03", Language::English), "2026-12-12 22:35:03");
    EXPECT_EQ(localDate("2026-12-12", Language::German), "12.12.2026");
    // Any text that is not in the exact stored form, including a month written with one digit,
    // comes back unchanged instead of being guessed at.
    for (const char *odd : {"", "yesterday", "2026-1-12 10:00", "abcd-ef-gh"})
        EXPECT_EQ(localDate(odd, Language::German), odd);

    // A verdict as the file keeps it, read as a record reads it.
    const auto verdict = [](std::string_view stored, Language language) {
        // A stored text that is a known verdict maps to its Judgement. Any other text becomes
        // NotJudged, and that text is passed on so it is shown as it was saved.
        const std::optional<Judgement> judgement = judgementOfStored(stored);
        // An empty override lets verdictText use the judgement's own words in the reader's
        // language.
        return verdictText(judgement.value_or(Judgement::NotJudged),
                           judgement ? std::string_view() : stored, language);
    };
    EXPECT_EQ(verdict("Pass", Language::English), "Pass");
    EXPECT_EQ(verdict("Pass", Language::German), "Bestanden");
    EXPECT_EQ(verdict("Fail", Language::English), "Fail");
    EXPECT_EQ(verdict("Fail", Language::German), "Nicht bestanden");
    EXPECT_EQ(verdict("", Language::German), "Nicht beurteilt");
    EXPECT_EQ(verdict("Unclear", Language::German), "Unclear");
    // Storing and reading back give the same Judgement for all three values.
    for (const Judgement judgement : {Judgement::Pass, Judgement::Fail, Judgement::NotJudged})
        EXPECT_EQ(judgementOfStored(storedJudgement(judgement)), judgement);
}

// A record keeps keys; each reads in the reader's language. Texts that an older version kept
// are no keys and read as they were saved.
TEST(RecordsFormat, KeysReadInTheReadersLanguageAndOldTextsAsSaved)
{
    // Keys starting with a prefix such as "in.", "set.", "iec.", "en." or "sized." are translated.
    // Parts joined by "|" are translated one by one, and plain parts such as "ISO 5208" or "D" are
    // put in as they are. A key with too few or too many parts, an unknown key, or older plain
    // text comes back exactly as stored.
    const struct
    {
        const char *key;
        const char *english;
        const char *german;
    } names[] = {
        {"in.60534.ListClass1PIN", "P in", "P ein"},
        {"in.12266.ListMedium", "Test Medium", "Prüfmedium"},
        {"in.60534.CV", "CV", "CV"},
        {"set.OtherPamb", "Other: Pamb.", "Andere: P umg."},
        {"set.GasT1", "Gas: T1 [°K]", "Gas: T1 [°K]"},
        {"set.BubbleMl", "Other: Bubble [ml]", "Andere: Blase [ml]"},
        {"set.LiquidPv.saved", "Liquid: Pv [bar] (saved)", "Flüssigkeit: Pv [bar] (gespeichert)"},
        {"set.USEPSI", "Use PSI", "PSI verwenden"},
        {"iec.SeatFactor", "Seat table factor F at D", "Faktor der Sitztabelle F bei D"},
        {"en.Leak", "Leak limit L", "Max. Leckage L"},
        {"in.sized.seat_type", "Seat Type", "Dichtung"},
        {"sized.Counting", "Counting", "Zählung"},
        {"sized.CountFactor|unit.bubblesPerSecond|DN", "Count factor [bubbles/s/DN]",
         "Zählfaktor [Blasen/s/DN]"},
        {"sized.RuleOf|ISO 5208|sized.Rate|D", "ISO 5208 Rate D", "ISO 5208 Leckrate D"},
        // A key with a part missing or left over, as it is kept.
        {"sized.CountFactor|unit.inch", "sized.CountFactor|unit.inch",
         "sized.CountFactor|unit.inch"},
        {"sized.Rate|C|C", "sized.Rate|C|C", "sized.Rate|C|C"},
        // An older record's texts, in either language.
        {"Counting", "Counting", "Counting"},
        {"seat_type", "seat_type", "seat_type"},
        {"Count factor [bubbles/s/DN]", "Count factor [bubbles/s/DN]",
         "Count factor [bubbles/s/DN]"},
        {"Leckage Klasse", "Leckage Klasse", "Leckage Klasse"},
        {"P in", "P in", "P in"},
        {"set.NoSuchSetting", "set.NoSuchSetting", "set.NoSuchSetting"},
    };
    // The same key is read once per language, as two readers of one saved record would read it.
    for (const auto &n : names) {
        EXPECT_EQ(lineName(n.key, Language::English), n.english) << n.key;
        EXPECT_EQ(lineName(n.key, Language::German), n.german) << n.key;
    }

    // Plain stored words such as yes, no, Water and Air are translated, while an unknown word such
    // as "Stickstoff" is kept. Numbers take the decimal mark. A key with a number part has that
    // number localized as well: 0.15 becomes 0,15 in German.
    const struct
    {
        const char *stored;
        const char *english;
        const char *german;
    } values[] = {
        {"yes", "yes", "ja"},
        {"no", "no", "nein"},
        {"Water", "Water", "Wasser"},
        {"Air", "Air", "Luft"},
        {"Stickstoff", "Stickstoff", "Stickstoff"},
        {"0.0625", "0.0625", "0,0625"},
        {"2.835e-05", "2.835e-05", "2,835e-05"},
        {"sized.Metal", "Metal-seated", "Metallisch dichtend"},
        {"sized.AtBubbleMl|0.15", "at 0.15 ml per bubble", "bei 0,15 ml je Blase"},
        {"sized.AtDropsPerMl|16", "at 16 drops per ml (the standard's own)",
         "bei 16 Tropfen je ml (nach der Norm)"},
        // An older record's texts.
        {"metal", "metal", "metal"},
        {"at 0.15 ml per bubble", "at 0.15 ml per bubble", "at 0.15 ml per bubble"},
    };
    // lineValue takes the language and the decimal mark separately, so each language is paired
    // here with its own mark.
    for (const auto &v : values) {
        EXPECT_EQ(lineValue(v.stored, Language::English, "."), v.english) << v.stored;
        EXPECT_EQ(lineValue(v.stored, Language::German, ","), v.german) << v.stored;
    }

    EXPECT_EQ(choiceText(leakCaseChoice(6), Language::German), "Gas - Leckage Klasse VI");
    EXPECT_EQ(choiceText(leakCaseChoice(12), Language::English), "Liquid - Leak Class V");
    // A choice is split at ", " and each part is read on its own: the rate "D" stays as it is and
    // "Water" is translated.
    EXPECT_EQ(choiceText("D, Water", Language::German), "D, Wasser");
    EXPECT_EQ(choiceText("sized.Rate|CC, Air", Language::German), "Leckrate CC, Luft");
    EXPECT_EQ(choiceText("sized.MetalCheck, Water", Language::English),
              "Metal-seated check valve, Water");
    // An unknown older part stays as it is, while the known "Air" next to it is still translated.
    EXPECT_EQ(choiceText("metal, Air", Language::German), "metal, Luft"); // an older record's

    // The standard as its edition reads; a name or an older record's edition as it is.
    EXPECT_EQ(standardText("sized.edition.api598", Language::German),
              "API 598, 9. Ausgabe (2009) und später");
    EXPECT_EQ(standardText("sized.edition.iso5208", Language::English),
              "ISO 5208:2015 (values as in 2008)");
    EXPECT_EQ(standardText("EN 12266", Language::German), "EN 12266");
    EXPECT_EQ(standardText("API 598, 9th edition (2009) and later", Language::German),
              "API 598, 9th edition (2009) and later");
    // Only "unit." keys are translated; a bare unit word such as "inch" is older text and is kept.
    EXPECT_EQ(lineUnit("unit.inch", Language::German), "Zoll");
    EXPECT_EQ(lineUnit("unit.dropsPerMinute", Language::German), "Tropfen/min");
    EXPECT_EQ(lineUnit("inch", Language::German), "inch");
    EXPECT_EQ(lineUnit("mm³/s", Language::German), "mm³/s");
    EXPECT_EQ(choiceText("iec60534:99", Language::English), "iec60534:99");
    EXPECT_EQ(choiceText("Gas - Leckage Klasse IV", Language::English), "Gas - Leckage Klasse IV");

    // The stored form uses a lower-case word and the numbers with ".", which measurementText then
    // reads back as a count.
    const std::string count = countedMeasurement("3.5", CountedThing::Drops, "7.5");
    EXPECT_EQ(count, "3.5 drops / 7.5 s");
    EXPECT_EQ(measurementText(count, Language::German, ","), "3,5 Tropfen gezählt / 7,5 s");
    EXPECT_EQ(measurementText(count, Language::English, "."), "3.5 Drops counted / 7.5 s");
    // A measurement that is not in the counted form only has its numbers localized.
    EXPECT_EQ(measurementText("0.45 ml/min", Language::German, ","), "0,45 ml/min");
    // Older text with a capitalized word is not read as the counted form and stays as saved.
    EXPECT_EQ(measurementText("3 Bubbles counted / 60 s", Language::German, ","),
              "3 Bubbles counted / 60 s");

    // Names inside a formula are translated and its numbers take the decimal mark: "0.069" becomes
    // "0,069".
    EXPECT_EQ(formulaText("P1 = (Pamb + P in) × 0.069", Language::German, ","),
              "P1 = (P umg. + P ein) × 0,069");
    // With "." as the mark, the names are still translated into their German short forms while the
    // numbers keep their point.
    EXPECT_EQ(formulaText("Δp ≥ Δp choked: Δp used = Δp choked", Language::German, "."),
              "Δp ≥ Δp verbl.: Δp verw. = Δp verbl.");
    EXPECT_EQ(formulaText("D = Seat × 25.4", Language::English, "."), "D = Seat × 25.4");
}

// The CSV in German: its header and words German, its numbers with ".", as a spreadsheet reads
// them.
TEST(RecordsCsv, GermanHeaderAndWordsWithPointNumbers)
{
    // Only some fields are set, so the fields left unset come out as empty cells in the expected
    // row below.
    TestRecord record;
    record.id = 3;
    record.standard = "IEC 60534-4";
    record.choice = leakCaseChoice(6);
    record.inputs = {{"in.60534.ListClass1PIN", "3.5", "bar"}};
    record.settings = {{"set.BubbleMl", "0.15", "ml"}};
    record.steps = {{"iec.LeakMlMin", "0.4725", "ml/min", "L(ml/min) = 0.3 × Δp × F"}};
    record.limitCubicMetresPerHour = "2.835e-05";
    record.measurement = countedMeasurement("3", CountedThing::Bubbles, "60");
    record.verdict = Judgement::Pass;
    record.programVersion = "0.1.0";
    // A one-element span built from the address of a single record.
    const auto rows = parseCsv(recordsCsv(std::span(&record, 1), Language::German));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0][0], "Protokoll-Nr.");
    // Column 10 holds the m³/h limit; its German heading keeps the unit as it is.
    EXPECT_EQ(rows[0][10], "Max. Leckage [m³/h]");
    // Names, the choice, the measurement and the verdict are in German, yet 3.5, 0.15, 0.4725 and
    // 2.835e-05 keep their points. A step is written as "name (formula)=value unit".
    const std::vector<std::string> expected = {
        "3",
        "",
        "IEC 60534-4",
        "Gas - Leckage Klasse VI",
        "",
        "",
        "",
        "P ein=3.5 bar",
        "Andere: Blase [ml]=0.15 ml",
        "Max. Leckage in ml/min (L(ml/min) = 0.3 × Δp × F)=0.4725 ml/min",
        "2.835e-05",
        "",
        "",
        "3 Blasen gezählt / 60 s",
        "",
        "Bestanden",
        "",
        "0.1.0"};
    EXPECT_EQ(rows[1], expected);
}
