/*
 * Writes RFC 4180 fields and records, and reads records from a source in blocks through Reader.
 * next() drives the reading. On its first call it drops a byte order mark and may choose the
 * separator. It then calls parse() on the unread bytes, which either completes a record or asks
 * for more. refill() then compacts the buffer, grows it up to the record limit plus a block, and
 * reads on, and skipTooLong() passes over a record still incomplete at the limit. Each field is a
 * view into the buffer or into m_unquoted, so the views hold only until the next call of next().
 */
#include "csv.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kalvor::csv {

namespace {

// The bytes that end an unquoted field or need a look: the separator, quote, CR and LF.
constexpr std::array<bool, 256> specialBytes(char separator)
{
    std::array<bool, 256> special{};
    // A table lets the unquoted scan in parse() test each byte with one lookup instead of four
    // comparisons.
    for (const char c : {separator, '"', '\r', '\n'})
        special[static_cast<unsigned char>(c)] = true;
    return special;
}

// CRLF, LF and a lone CR in a stretch of text.
long long countLineEnds(const char *from, const char *to)
{
    long long count = 0;
    // A CR counts only when no LF follows it within the stretch, so CRLF is one line end; a CR
    // that is the stretch's last byte counts even if an LF lies just past the stretch.
    for (const char *p = from; p < to; ++p) {
        if (*p == '\n' || (*p == '\r' && (p + 1 == to || p[1] != '\n')))
            ++count;
    }
    return count;
}

// The buffer starts at a block and grows, up to a record's limit and a block, only for a record
// that does not fit.
constexpr size_t kBlockBytes = 64 * 1024;

bool isBlank(std::string_view text)
{
    // Empty text is blank too.
    return text.find_first_not_of(" \t") == std::string_view::npos;
}

} // namespace

bool needsQuotes(std::string_view field, char separator)
{
    for (const char c : field) {
        if (c == separator || c == '"' || c == '\r' || c == '\n')
            return true;
    }
    return false;
}

void appendField(std::string &out, std::string_view field, char separator)
{
    if (!needsQuotes(field, separator)) {
        out += field;
        return;
    }
    out += '"';
    for (size_t begin = 0;;) {
        const size_t quote = field.find('"', begin);
        // Each pass copies up to and including the next quote, and the quote is then written once
        // more: a"b becomes "a""b".
        out.append(field, begin, quote == std::string_view::npos ? field.npos : quote - begin + 1);
        if (quote == std::string_view::npos)
            break;
        out += '"';
        begin = quote + 1;
    }
    out += '"';
}

void appendRecord(std::string &out, std::span<const std::string_view> fields)
{
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i > 0)
            out += ',';
        // The separator is always a comma here, both between fields and in each field's quoting
        // test.
        appendField(out, fields[i]);
    }
    out += kLineEnd;
}

void appendRecord(std::string &out, std::initializer_list<std::string_view> fields)
{
    appendRecord(out, std::span<const std::string_view>(fields.begin(), fields.size()));
}

Reader::Reader(Source source, size_t maxRecordBytes, char separator)
    : m_source(std::move(source)), m_maxRecordBytes(std::max<size_t>(maxRecordBytes, 1)),
      m_separator(separator), m_special(specialBytes(separator)),
      m_capacity(std::min(kBlockBytes, m_maxRecordBytes + kBlockBytes))
{
    m_buffer = std::make_unique_for_overwrite<char[]>(m_capacity);
    // m_unquoted gets as much room as the buffer, so appending a record's quoted fields never
    // moves it and the views into it hold.
    m_unquoted.reserve(m_capacity);
    m_fields.resize(16);
}

Reader Reader::fromText(std::string_view text, char separator)
{
    return Reader(
        [text](char *buffer, size_t size) mutable {
            const size_t count = std::min(size, text.size());
            if (count > 0)
                std::memcpy(buffer, text.data(), count);
            text.remove_prefix(count);
            return static_cast<long>(count);
        },
        1 << 20, separator);
}

bool Reader::refill()
{
    if (m_atEnd)
        return false;
    // Moving the unread bytes to the front discards the records already read; the offsets kept
    // into the buffer move with them, and one that lay before m_begin becomes 0.
    if (m_begin > 0) {
        std::memmove(m_buffer.get(), m_buffer.get() + m_begin, m_end - m_begin);
        m_resumeAt -= std::min(m_resumeAt, m_begin);
        m_noLineFeedBefore -= std::min(m_noLineFeedBefore, m_begin);
        m_end -= m_begin;
        m_begin = 0;
    }
    // Only a buffer still full after the move grows: it doubles, but never beyond the record limit
    // plus a block. Views into the old buffer go with it, and they are rebuilt because parse()
    // starts over from m_begin after each refill.
    if (m_end == m_capacity) {
        const size_t capacity = std::min(m_capacity * 2, m_maxRecordBytes + kBlockBytes);
        auto buffer = std::make_unique_for_overwrite<char[]>(capacity);
        std::memcpy(buffer.get(), m_buffer.get(), m_end);
        m_buffer = std::move(buffer);
        m_capacity = capacity;
        m_unquoted.reserve(m_capacity);
    }
    const long count = m_source(m_buffer.get() + m_end, m_capacity - m_end);
    // A count of 0 marks the end, and a negative one also marks a read failure; either way no
    // later call reads again.
    if (count <= 0) {
        m_readFailed = count < 0;
        m_atEnd = true;
        return false;
    }
    m_end += static_cast<size_t>(count);
    return true;
}

void Reader::addField(const char *from, size_t length)
{
    // The list of views doubles when full, and its slots are reused from record to record.
    if (m_fieldCount == m_fields.size())
        m_fields.resize(m_fields.size() * 2);
    m_fields[m_fieldCount++] = std::string_view(from, length);
}

bool Reader::splitPlainLine(const char *p, const char *lineEnd)
{
    const char *const line = p;
    const char *field = p;
    // Each set bit of a block's mask is a separator at that offset. Clearing the lowest bit on
    // each pass walks them in order, and each one closes the field that began after the previous
    // one.
    const auto addCommas = [&](const char *block, unsigned commas) {
        for (; commas; commas &= commas - 1) {
            const char *comma = block + std::countr_zero(commas);
            addField(field, static_cast<size_t>(comma - field));
            field = comma + 1;
        }
    };
#if defined(__SSE2__)
    // Sixteen bytes at a time, and the last sixteen of the line once more for what is left.
    const __m128i commas = _mm_set1_epi8(m_separator);
    const __m128i quotes = _mm_set1_epi8('"');
    const __m128i returns = _mm_set1_epi8('\r');
    const auto scan = [&](const char *block, unsigned from) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(block));
        // keep drops the block's first 'from' bytes, which were already scanned; a quote or CR
        // among the rest means the line is not plain.
        const unsigned keep = 0xffffu << from;
        const __m128i odd =
            _mm_or_si128(_mm_cmpeq_epi8(bytes, quotes), _mm_cmpeq_epi8(bytes, returns));
        if (static_cast<unsigned>(_mm_movemask_epi8(odd)) & keep)
            return false;
        // A byte's high bit goes into m_highBytes, so any byte from 0x80 up leaves it non-zero.
        m_highBytes |= static_cast<unsigned>(_mm_movemask_epi8(bytes)) & keep;
        addCommas(block,
                  static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, commas))) & keep);
        return true;
    };
    for (; lineEnd - p >= 16; p += 16) {
        if (!scan(p, 0))
            return false;
    }
    // For a line of 20 bytes, one block covers bytes 0 to 15; the rescan then loads bytes 4 to 19
    // with from 12, so only bytes 16 to 19 count. A line under 16 bytes is left to the byte loop,
    // since a 16-byte load would reach before its start.
    if (p < lineEnd && lineEnd - line >= 16) {
        const char *last = lineEnd - 16;
        if (!scan(last, static_cast<unsigned>(p - last)))
            return false;
        p = lineEnd;
    }
#endif
    // Without SSE2 this loop handles every byte; with it, only lines shorter than 16 bytes.
    for (; p < lineEnd; ++p) {
        if (*p == '"' || *p == '\r')
            return false;
        m_highBytes |= static_cast<unsigned char>(*p) & 0x80u;
        if (*p == m_separator) {
            addField(field, static_cast<size_t>(p - field));
            field = p + 1;
        }
    }
    // The last field runs to the line end, so an empty line gives one empty field and a trailing
    // separator gives an empty last field.
    addField(field, static_cast<size_t>(lineEnd - field));
    return true;
}

Reader::Parse Reader::parse()
{
    m_fieldCount = 0;
    m_unquoted.clear();
    m_problem = RecordProblem::None;
    // 1 marks m_highBytes as not known; only the quick split sets it to 0 and collects the high
    // bits.
    m_highBytes = 1;
    bool plain = true;
    m_lineEnds = 0;
    const char *const data = m_buffer.get();
    const char *const start = data + m_begin;
    const char *const end = data + m_end;
    const char *p = start;
    // Records where the data ran out, and whether that was inside quotes, for skipTooLong();
    // parse() itself starts over from m_begin on its next call.
    const auto needMore = [&](const char *at, bool inQuotes) {
        m_resumeAt = static_cast<size_t>(at - data);
        m_resumeInQuotes = inQuotes;
        return Parse::NeedMore;
    };
    const auto addUnquoted = [&](const char *from, const char *to) {
        m_unquoted.append(from, to);
        m_lineEnds += countLineEnds(from, to);
    };

    // Nearly every line of a file is plain: no quote and no CR but at its end. Such a line is
    // split at its separators sixteen bytes at a time. The search for its LF remembers how far
    // there is none, so that a file of CR line ends is not searched again for every record.
    const size_t searchFrom = std::max(m_begin, m_noLineFeedBefore);
    const auto *lineFeed =
        static_cast<const char *>(std::memchr(data + searchFrom, '\n', m_end - searchFrom));
    m_noLineFeedBefore = lineFeed ? static_cast<size_t>(lineFeed - data) : m_end;
    if (const char *lineEnd = lineFeed) {
        const char *const next = lineEnd + 1;
        // A CR just before the LF belongs to the line end; lineEnd > p keeps an empty line from
        // looking before its start.
        if (lineEnd > p && lineEnd[-1] == '\r')
            --lineEnd;
        m_highBytes = 0;
        if (splitPlainLine(p, lineEnd)) {
            m_plain = true;
            m_plainText = std::string_view(start, static_cast<size_t>(lineEnd - start));
            m_lineEnds = 1;
            m_consumed = static_cast<size_t>(next - start);
            return Parse::Complete;
        }
        // A quote, or a CR other than the last byte: the partly split fields are dropped and the
        // record is read again byte by byte from its start.
        m_fieldCount = 0;
        m_highBytes = 1;
    }

    for (;;) {
        if (p == end && !m_atEnd)
            return needMore(p, false);
        if (p < end && *p == '"') {
            plain = false;
            const size_t offset = m_unquoted.size();
            m_quoteAt = static_cast<size_t>(p - data);
            ++p;
            for (;;) {
                const auto *quote = static_cast<const char *>(std::memchr(p, '"', end - p));
                if (!quote) {
                    if (!m_atEnd)
                        return needMore(end, true);
                    // Never closed: the rest of the input is gone; the fields before it stay.
                    m_problem = RecordProblem::OpenQuote;
                    // The quote's line is the record's line plus the line ends from the record's
                    // start up to the quote.
                    m_quoteLine = m_line + countLineEnds(start, data + m_quoteAt);
                    m_plain = false;
                    m_plainText = {};
                    m_lineEnds = countLineEnds(start, end);
                    m_consumed = static_cast<size_t>(end - start);
                    return Parse::Complete;
                }
                // A quote that is the last byte to have arrived may be the first of a doubled
                // quote, so the next byte must be read first.
                if (quote + 1 == end && !m_atEnd)
                    return needMore(quote, true);
                addUnquoted(p, quote);
                p = quote + 1;
                // Two quotes in a row stand for one quote, and the field goes on.
                if (p < end && *p == '"') {
                    m_unquoted += '"';
                    ++p;
                    continue;
                }
                // Closed; anything before the next separator or line end is out of place.
                const char *text = p;
                while (p < end && *p != m_separator && *p != '\n' && *p != '\r')
                    ++p;
                // The resume point is the text after the closing quote and outside quotes, since
                // the field is already closed.
                if (p == end && !m_atEnd)
                    return needMore(text, false);
                if (p > text) {
                    addUnquoted(text, p);
                    m_problem = RecordProblem::BadQuote;
                }
                break;
            }
            // The view points into m_unquoted, which does not move while a record is read.
            addField(m_unquoted.data() + offset, m_unquoted.size() - offset);
        } else {
            const char *field = p;
            while (p < end) {
                const auto c = static_cast<unsigned char>(*p);
                // A quote here stays text: 5" gives the field 5" and marks the record BadQuote.
                if (!m_special[c]) {
                    ++p;
                } else if (c == '"') {
                    m_problem = RecordProblem::BadQuote;
                    ++p;
                } else {
                    break;
                }
            }
            if (p == end && !m_atEnd)
                return needMore(p, false);
            // At the end of the input an empty field is still added, so a record ending in a
            // separator gets its empty last field.
            addField(field, static_cast<size_t>(p - field));
        }

        // After a field: a separator, a line end or the end of the input. A CR at the end of
        // what has arrived may have its LF still to come.
        if (p < end && *p == m_separator) {
            ++p;
            continue;
        }
        if (p + 1 == end && *p == '\r' && !m_atEnd)
            return needMore(p, false);
        // A record is plain only with no quoted field and no problem; its text then runs from its
        // start up to its line end.
        plain = plain && m_problem == RecordProblem::None;
        m_plain = plain;
        m_plainText =
            plain ? std::string_view(start, static_cast<size_t>(p - start)) : std::string_view();
        // CRLF is taken as one line end; at the end of the input there may be none to take.
        if (p < end) {
            p += *p == '\r' && p + 1 < end && p[1] == '\n' ? 2 : 1;
            ++m_lineEnds;
        }
        m_consumed = static_cast<size_t>(p - start);
        return Parse::Complete;
    }
}

RecordProblem Reader::skipTooLong()
{
    // Only the quotes matter now: a line end outside quotes ends the record.
    bool inQuotes = m_resumeInQuotes;
    const char *const data = m_buffer.get();
    // When parse ran out inside quotes, the quote left open is the one at m_quoteAt.
    if (inQuotes)
        m_quoteLine = m_line + countLineEnds(data + m_begin, data + m_quoteAt);
    m_lineEnds = countLineEnds(data + m_begin, data + m_resumeAt);
    size_t at = m_resumeAt;
    for (;;) {
        for (; at < m_end; ++at) {
            const char c = m_buffer[at];
            // A doubled quote toggles the state twice and leaves it as it was, so counting quotes
            // is enough to know where the record ends.
            if (c == '"') {
                inQuotes = !inQuotes;
                if (inQuotes)
                    m_quoteLine = m_line + m_lineEnds;
            } else if (c == '\n' || c == '\r') {
                if (c == '\r' && at + 1 == m_end && !m_atEnd)
                    break; // its LF may follow
                if (c == '\r' && at + 1 < m_end && m_buffer[at + 1] == '\n')
                    ++at;
                ++m_lineEnds;
                if (!inQuotes) {
                    m_begin = at + 1;
                    return RecordProblem::TooLong;
                }
            }
        }
        // The scanned bytes are given up: refill() moves the unread rest, at most a CR whose LF
        // may follow, to the front, and at starts again at the first byte not yet scanned.
        m_begin = at;
        m_resumeAt = at;
        const bool more = refill();
        at = m_resumeAt;
        // With no more input and nothing left to scan, the record ends there: OpenQuote when it
        // ends inside quotes.
        if (!more && at == m_end)
            return inQuotes ? RecordProblem::OpenQuote : RecordProblem::TooLong;
    }
}

void Reader::chooseSeparator()
{
    for (;;) {
        const char *const data = m_buffer.get();
        size_t at = m_begin;
        // Leading blanks and line ends, that is blank lines, are passed over.
        while (at < m_end &&
               (data[at] == ' ' || data[at] == '\t' || data[at] == '\r' || data[at] == '\n'))
            ++at;
        size_t lineEnd = at;
        while (lineEnd < m_end && data[lineEnd] != '\n' && data[lineEnd] != '\r')
            ++lineEnd;
        // The choice is made once the line's end is in the buffer, the input has ended, the unread
        // data has reached the record limit, or no more can be read. Otherwise more is read and
        // data is taken afresh, since refill() may move the buffer.
        if (lineEnd < m_end || m_atEnd || m_end - m_begin >= m_maxRecordBytes || !refill()) {
            const std::string_view line(data + at, lineEnd - at);
            // Only the first line's text counts, quoted fields included: a;b gives ';', but a,b;c
            // gives ','.
            const bool semicolons = line.find(',') == std::string_view::npos &&
                                    line.find(';') != std::string_view::npos;
            m_separator = semicolons ? ';' : ',';
            m_special = specialBytes(m_separator);
            return;
        }
    }
}

bool Reader::next()
{
    if (!m_started) {
        m_started = true;
        // Reads until at least three bytes are in, or the input ends, so that the byte order mark
        // can be compared.
        while (m_end < 3 && refill()) {
        }
        if (m_end >= 3 && std::memcmp(m_buffer.get(), "\xef\xbb\xbf", 3) == 0)
            m_begin = 3;
        if (m_separator == kChooseSeparator)
            chooseSeparator();
    }
    for (;;) {
        m_fieldCount = 0;
        m_plainText = {};
        // m_line takes the line the record starts on, and m_nextLine moves on by the record's line
        // ends.
        m_line = m_nextLine;
        if (m_begin == m_end && m_atEnd)
            return false;
        if (parse() == Parse::NeedMore) {
            // An incomplete record holding the record limit or more is skipped to its end and
            // returned with no fields and its problem; a shorter one gets more input and is parsed
            // again from its start.
            if (m_end - m_begin >= m_maxRecordBytes) {
                m_problem = skipTooLong();
                m_nextLine += m_lineEnds;
                m_fieldCount = 0;
                m_plainText = {};
                return true;
            }
            // The result of refill() is not needed: at the end m_atEnd is set, and parse() then
            // completes the record with what it has.
            refill();
            continue;
        }
        m_begin += m_consumed;
        m_nextLine += m_lineEnds;
        // A complete record longer than the limit keeps no fields; an OpenQuote record keeps its
        // fields whatever its length.
        if (m_consumed > m_maxRecordBytes && m_problem != RecordProblem::OpenQuote) {
            m_fieldCount = 0;
            m_plainText = {};
            m_problem = RecordProblem::TooLong;
            return true;
        }
        // A line of only blanks and tabs, unquoted, is skipped, though its line ends are already
        // counted; a quoted empty field is not plain, so it is kept.
        if (m_fieldCount == 1 && m_plain && isBlank(m_fields[0]))
            continue;
        return true;
    }
}

} // namespace kalvor::csv
