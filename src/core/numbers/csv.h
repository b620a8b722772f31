#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Comma-separated values as RFC 4180 has them: UTF-8 text, fields quoted when they must be, with
// a quote written twice inside quotes, records ended by CRLF.
namespace kalvor::csv {

inline constexpr std::string_view kLineEnd = "\r\n";
// Opens a file for spreadsheets, which otherwise read UTF-8 in the system's code page.
inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// A field holding the separator, a quote, CR or LF must be quoted.
bool needsQuotes(std::string_view field, char separator = ',');

// Appends the field, in quotes (and its quotes doubled) when it needs them.
void appendField(std::string &out, std::string_view field, char separator = ',');

// Appends the fields separated by commas, and the line end.
void appendRecord(std::string &out, std::span<const std::string_view> fields);
void appendRecord(std::string &out, std::initializer_list<std::string_view> fields);

enum class RecordProblem {
    None,
    BadQuote,  // a quote inside an unquoted field, or text after a closing quote
    OpenQuote, // a quote never closed: it took the rest of the input
    TooLong,   // longer than the reader's limit; its fields are not kept
};

// Reads records from a source in blocks, in constant memory. Records end with CRLF, LF or a lone
// CR; quoted fields may hold the separator, quotes written twice, and line ends. A record that
// breaks the quoting rules is still read, as far as it goes, and marked BadQuote: a stray quote
// stays text, and text after a closing quote is added to its field. A quote left open takes the
// rest of the input: the record keeps the fields before it and is marked OpenQuote. Blank lines
// (empty, or only blanks and tabs) are skipped, and a UTF-8 byte order mark at the start is
// dropped.
class Reader
{
public:
    // Fills buffer with up to size bytes: the count, 0 at the end, -1 after a read error.
    using Source = std::function<long(char *buffer, size_t size)>;

    // The separator chosen by the first line that is not blank: ';' when it holds semicolons
    // and no comma (as spreadsheets with a decimal comma write), else ','.
    static constexpr char kChooseSeparator = 0;

    explicit Reader(Source source, size_t maxRecordBytes = 1 << 20, char separator = ',');
    // Reads text that outlives the reader.
    static Reader fromText(std::string_view text, char separator = ',');

    // Moves to the next record; false at the end of the input or after a read error.
    bool next();

    // The record's fields; they stay valid until the next call of next().
    std::span<const std::string_view> fields() const { return {m_fields.data(), m_fieldCount}; }
    // A record without quotes or CR, as it stands in the input (without its line end): its
    // fields joined by the separator, which is also how they are written. Empty for any other
    // record.
    std::string_view plainText() const { return m_plainText; }
    // The record is plain text of bytes below 0x80 only: no byte of it needs a look as UTF-8.
    // False when it is not known.
    bool plainAscii() const { return !m_plainText.empty() && m_highBytes == 0; }
    RecordProblem problem() const { return m_problem; }
    // The line on which the record starts, from 1.
    long long line() const { return m_line; }
    // For OpenQuote, the line of the quote left open.
    long long quoteLine() const { return m_quoteLine; }
    // ',' or ';'; chosen by the first call of next() for kChooseSeparator.
    char separator() const { return m_separator; }
    bool readFailed() const { return m_readFailed; }
    size_t maxRecordBytes() const { return m_maxRecordBytes; }

private:
    enum class Parse { Complete, NeedMore };
    Parse parse();
    void addField(const char *from, size_t length);
    // Splits a line without quotes or CR at its commas; false, having split part of it, for any
    // other line.
    bool splitPlainLine(const char *p, const char *lineEnd);
    bool refill();
    // Skips the rest of a record that is too long: TooLong, or OpenQuote when the input ends
    // inside its quotes.
    RecordProblem skipTooLong();
    void chooseSeparator();

    Source m_source;
    size_t m_maxRecordBytes;
    char m_separator;
    std::array<bool, 256> m_special{}; // the separator, quote, CR and LF
    size_t m_noLineFeedBefore = 0;     // no LF in the buffer from m_begin up to here
    std::unique_ptr<char[]> m_buffer;
    size_t m_capacity = 0;
    size_t m_begin = 0; // the unread data
    size_t m_end = 0;
    bool m_atEnd = false;
    bool m_readFailed = false;
    bool m_started = false;

    // The current record: each field in the buffer, or in m_unquoted when it was quoted. Both
    // have room for the whole buffer, so that the fields' views stay put while a record is read.
    std::vector<std::string_view> m_fields;
    size_t m_fieldCount = 0;
    std::string m_unquoted; // the quoted fields with their quotes undone
    bool m_plain = false;
    unsigned m_highBytes = 1; // of a plain line split the quick way; not 0 when not known
    std::string_view m_plainText;
    RecordProblem m_problem = RecordProblem::None;
    long long m_line = 1;
    long long m_nextLine = 1;
    long long m_quoteLine = 0;
    size_t m_quoteAt = 0;     // where the last quoted field opened, in the buffer
    size_t m_consumed = 0;    // the record's bytes in the buffer, line end included
    long long m_lineEnds = 0; // the line ends among them
    // Where parse ran out of data, for skipping a record that is too long.
    size_t m_resumeAt = 0;
    bool m_resumeInQuotes = false;
};

} // namespace kalvor::csv
