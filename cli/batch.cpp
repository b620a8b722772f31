/*
 * Runs a CSV of valves through the leak calculation and echoes each row with six outcome columns
 * appended. runBatch reads the first record as the header and maps its columns to roles with
 * readHeader. For each later record it either names the record's problem or builds ValveTexts,
 * reads and computes the valve, and writes the row and its outcome through Output. Output gathers
 * text in one growing buffer and hands it to the streams once the buffer holds at least a
 * mebibyte. Counts tallies rows for the optional progress line on a terminal and for the exit
 * code, which is chosen only after the last flush.
 */
#include "batch.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <memory>
#include <vector>

#include "data/numbertext.h"
#include "units/leakrate.h"

namespace kalvor::cli {

namespace {

// The one header name that must appear; its cells choose each row's standard and must read exactly
// en12266 or iec60534.
constexpr std::string_view kStandardColumn = "standard";
// Appended after the input's columns in this order. The header writes the last one with the line
// end instead of a comma, and each row writes its outcome fields in the same order.
constexpr std::string_view kOutcomeColumns[] = {"limit_m3h", "limit",  "unit",
                                                "verdict",   "status", "message"};

// What a header column feeds: a key of the valve, the standard, or nothing (passed through).
constexpr int kPassThrough = -1;
// kKeyCount is one past the last key index, so this role never equals a key, nor kPassThrough at
// -1.
constexpr int kStandard = kKeyCount;

// Output gathered in a large buffer and written in blocks; appending is a copy, nothing more.
class Output
{
public:
    // The first grow runs with capacity 0, so the buffer starts at exactly kStart bytes.
    explicit Output(Streams &streams) : m_streams(streams) { grow(kStart); }

    void append(std::string_view text)
    {
        if (text.empty())
            return;
        // Written as a subtraction from capacity, which stays non-negative because grow always
        // makes capacity at least m_size plus what is added.
        if (text.size() > m_capacity - m_size)
            grow(text.size());
        std::memcpy(m_data.get() + m_size, text.data(), text.size());
        m_size += text.size();
    }
    void append(char c)
    {
        if (m_size == m_capacity)
            grow(1);
        m_data[m_size++] = c;
    }
    // A field, quoted as RFC 4180 asks; by way of a scratch text when it needs quotes.
    void appendField(std::string_view field)
    {
        // Most fields need no quotes and are copied straight in; the scratch text is cleared, not
        // freed, so its storage is reused from field to field.
        if (!csv::needsQuotes(field))
            return append(field);
        m_scratch.clear();
        csv::appendField(m_scratch, field);
        append(m_scratch);
    }
    // The shortest text that reads back as the same double, as formatRoundTrip writes it with
    // '.'.
    void appendRoundTrip(double value)
    {
        constexpr size_t kLongest = 32;
        // Room is made first because to_chars writes straight into the buffer and stops at at +
        // kLongest.
        if (kLongest > m_capacity - m_size)
            grow(kLongest);
        char *at = m_data.get() + m_size;
        const auto [end, ec] = std::to_chars(at, at + kLongest, value);
        // When to_chars fails, nothing is counted, so the limit_m3h field stays empty rather than
        // holding part of a number.
        m_size += ec == std::errc() ? static_cast<size_t>(end - at) : 0;
    }

    // Writes the buffer once it holds a block; false when the output could not be written.
    bool flushIfFull() { return m_size < kBlock || flush(); }
    bool flush()
    {
        // The buffer is emptied whether or not the write succeeded, so a block that failed is
        // dropped, not kept for another try.
        const bool written = m_streams.write({m_data.get(), m_size});
        m_size = 0;
        return written;
    }

private:
    static constexpr size_t kStart = 64 * 1024;
    // flushIfFull writes only once this much is held, so each write but the last carries a
    // mebibyte or more; one row may take the buffer past it first.
    static constexpr size_t kBlock = 1 << 20;

    void grow(size_t more)
    {
        // Doubling keeps repeated appends cheap, and a text larger than that gets exactly what it
        // needs. For example, with 64 KiB capacity, 60 KiB used and 10 KiB more, max(128 KiB, 70
        // KiB) gives 128 KiB.
        const size_t capacity = std::max(m_capacity * 2, m_size + more);
        // The new bytes are left uninitialised; only the first m_size bytes are ever copied or
        // written out.
        auto data = std::make_unique_for_overwrite<char[]>(capacity);
        if (m_size > 0)
            std::memcpy(data.get(), m_data.get(), m_size);
        m_data = std::move(data);
        m_capacity = capacity;
    }

    Streams &m_streams;
    std::unique_ptr<char[]> m_data;
    size_t m_size = 0;
    size_t m_capacity = 0;
    std::string m_scratch;
};

// A line for a message: the record's fields as they would be written, cut short.
std::string recordText(std::span<const std::string_view> fields)
{
    std::string text;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i > 0)
            text += ',';
        // Each field is quoted as the output would quote it, so the message shows the record close
        // to its written form.
        csv::appendField(text, fields[i]);
    }
    constexpr size_t kShown = 80;
    // Cuts at 80 bytes and marks the cut: a 100-byte record shows its first 80 bytes followed by
    // '...'.
    if (text.size() > kShown)
        text = text.substr(0, kShown) + "...";
    // Control characters are written out after the cut, so none from the input reaches the
    // terminal.
    return printable(text);
}

// The roles of the header's columns; false with the reason when it is no header.
bool readHeader(std::span<const std::string_view> fields, std::vector<int> &roles,
                std::string &problem)
{
    // Every column starts as pass-through; only a recognised name gets a role.
    roles.assign(fields.size(), kPassThrough);
    bool standard = false;
    for (size_t i = 0; i < fields.size(); ++i) {
        int role = kPassThrough;
        // Names match exactly, case and all, so 'Standard' stays a pass-through column.
        if (fields[i] == kStandardColumn) {
            role = kStandard;
        } else {
            for (int key = 0; key < kKeyCount; ++key) {
                if (fields[i] == kKeyNames[static_cast<size_t>(key)])
                    role = key;
            }
        }
        if (role == kPassThrough)
            continue;
        // A role already held by an earlier column is refused: 'standard,x,standard' stops at the
        // third column with "names the column 'standard' twice".
        for (size_t k = 0; k < i; ++k) {
            if (roles[k] == role) {
                problem = "names the column '" + printable(fields[i]) + "' twice";
                return false;
            }
        }
        roles[i] = role;
        standard = standard || role == kStandard;
    }
    // Key columns are optional, but a header without a standard column is refused outright.
    if (!standard) {
        problem = "names no 'standard' column";
        return false;
    }
    return true;
}

// rows counts every data record. passed and failed count only rows with a limit and a verdict.
// problems counts rows without a limit.
struct Counts
{
    long long rows = 0;
    long long passed = 0;
    long long failed = 0;
    long long problems = 0;
};

void showProgress(Streams &streams, const Counts &counts, bool done)
{
    // The leading carriage return puts each progress line over the previous one; only the final
    // summary ends with a newline.
    std::string line = "\rleakcalc batch: " + std::to_string(counts.rows) + " rows";
    if (done) {
        line += ", " + std::to_string(counts.passed) + " passed, " + std::to_string(counts.failed) +
                " failed, " + std::to_string(counts.problems) + " with a problem\n";
    }
    streams.writeError(line);
}

} // namespace

int runBatch(csv::Reader &reader, RunSettings &settings, Streams &streams)
{
    // The first record is the header; readFailed tells an unreadable input apart from an empty
    // one.
    if (!reader.next()) {
        streams.writeError(reader.readFailed()
                               ? "leakcalc: the input could not be read\n"
                               : "leakcalc: the input is empty: its first line must name the "
                                 "columns, 'standard' among them\n");
        return InputProblem;
    }
    std::vector<int> roles;
    std::string problem;
    // A header that is itself a bad record is refused before its names are looked at.
    if (reader.problem() != csv::RecordProblem::None)
        problem = "is no CSV record";
    if (!problem.empty() || !readHeader(reader.fields(), roles, problem)) {
        streams.writeError("leakcalc: line " + std::to_string(reader.line()) +
                           " is no header: it " + problem + " (" + recordText(reader.fields()) +
                           ")\n");
        return InputProblem;
    }
    const size_t columns = roles.size();

    Output out(streams);
    // Header names are echoed, quoted as needed, each followed by a comma so that the outcome
    // names continue the same line.
    for (const std::string_view name : reader.fields()) {
        out.appendField(name);
        out.append(',');
    }
    for (const std::string_view name : kOutcomeColumns) {
        out.append(name);
        out.append(name == kOutcomeColumns[std::size(kOutcomeColumns) - 1] ? csv::kLineEnd : ",");
    }

    // Progress is shown only when the error stream is a terminal, every 131072 rows and once at
    // the end.
    const bool progress = streams.errorIsTerminal();
    constexpr long long kProgressRows = 1 << 17;
    Counts counts;
    // Valve and result live across rows and each computed row overwrites them; result is read only
    // when valveRead is set for the current row.
    Valve valve;
    ValveResult result;
    while (reader.next()) {
        const std::span<const std::string_view> fields = reader.fields();
        ++counts.rows;

        // The row's problem as a word and a message, or a computed valve.
        std::string_view word;
        std::string message;
        bool valveRead = false;
        // A record's problem is checked before its width, since a bad or cut-short record may have
        // any number of fields.
        if (reader.problem() == csv::RecordProblem::BadQuote) {
            word = "bad_quote";
            message = "A quote is out of place: a quoted field ends with a quote before the next "
                      "comma or line end, and a quote inside it is written twice.";
        } else if (reader.problem() == csv::RecordProblem::TooLong) {
            word = "row_too_long";
            message =
                "The row is longer than " + std::to_string(reader.maxRecordBytes()) + " bytes.";
        } else if (fields.size() != columns) {
            word = "ragged_row";
            message = "The row has " + std::to_string(fields.size()) + " fields, the header " +
                      std::to_string(columns) + ".";
        } else {
            ValveTexts texts;
            std::string_view standardName;
            // Empty key cells are left unset in texts, so they read like a missing column.
            for (size_t i = 0; i < columns; ++i) {
                const int role = roles[i];
                if (role == kStandard)
                    standardName = fields[i];
                else if (role != kPassThrough && !fields[i].empty())
                    texts.values[static_cast<size_t>(role)] = fields[i];
            }
            // Compared exactly: 'EN12266' or an empty cell gives bad_option.
            if (standardName != "en12266" && standardName != "iec60534") {
                word = "bad_option";
                message = "standard must be en12266 or iec60534";
            } else if (!readValve(standardName == "en12266" ? Standard::En12266
                                                            : Standard::Iec60534,
                                  texts, valve, message)) {
                word = "bad_option";
            } else {
                valveRead = true;
                // The status word is written for every computed row, and the message only when the
                // status is not ok.
                computeValve(valve, texts, settings, result);
                word = statusWord(result.status);
                if (!result.status.ok())
                    message = statusMessage(result.status);
            }
        }

        // The row as read, then the outcome.
        if (fields.size() == columns && !reader.plainText().empty()) {
            // A row of the header's width whose text the reader offers is copied as read, with its
            // own quoting.
            out.append(reader.plainText());
            out.append(',');
        } else {
            // Otherwise the fields are written again, padded or cut to the header's width: 'a' and
            // 'b' under a 3-column header give 'a,b,,', and extra fields are dropped.
            for (size_t i = 0; i < columns; ++i) {
                if (i < fields.size())
                    out.appendField(fields[i]);
                out.append(',');
            }
        }
        // Only a read valve with an ok status has a limit; every other row leaves limit_m3h and
        // limit empty.
        const bool answered = valveRead && result.status.ok();
        if (answered) {
            // limit_m3h holds result.leak as shortest round-trip text; limit holds
            // result.converted as formatLeak writes it.
            out.appendRoundTrip(result.leak);
            out.append(',');
            out.append(formatLeak(result.converted, kSeparator));
        } else {
            out.append(',');
        }
        out.append(',');
        // The unit is written for any read valve, even when its computation failed.
        if (valveRead)
            out.append(kLeakUnits[static_cast<size_t>(valve.unit)].text);
        out.append(',');
        // A verdict is written and counted only when the row has a limit and the computation gave
        // a verdict.
        if (answered && result.verdict) {
            const bool pass = result.verdict->pass;
            out.append(pass ? "pass" : "fail");
            ++(pass ? counts.passed : counts.failed);
        }
        out.append(',');
        out.append(word);
        out.append(',');
        out.appendField(message);
        out.append(csv::kLineEnd);
        // Every row without a limit counts as a problem, computed rows with a status that is not
        // ok included.
        if (!answered)
            ++counts.problems;

        // A failed write stops the run at once; no further rows are read.
        if (!out.flushIfFull())
            return InputProblem; // the streams' owner tells why
        if (progress && counts.rows % kProgressRows == 0)
            showProgress(streams, counts, false);
    }
    // The last, partly filled block is written before the summary.
    if (!out.flush())
        return InputProblem;
    if (progress)
        showProgress(streams, counts, true);
    // A read failure ends the loop like the end of input, so it is checked only now, after the
    // rows read so far have been written.
    if (reader.readFailed()) {
        streams.writeError("leakcalc: the input could not be read to its end\n");
        return InputProblem;
    }
    // Failed verdicts outrank problems: an input with both exits VerdictFail.
    if (counts.failed > 0)
        return VerdictFail;
    return counts.problems > 0 ? InputProblem : Success;
}

} // namespace kalvor::cli
