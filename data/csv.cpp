/*
 * Writes and reads comma-separated text. The writers quote a field only when it holds a comma,
 * quote, CR or LF, and they double any inner quotes. Reader pulls bytes from a Source callback
 * into one growing buffer. next() calls parse() on the unread bytes; parse() either completes a
 * record or asks for more, in which case refill() compacts and tops up the buffer and parsing
 * restarts at the record's start. Fields are views into the buffer or, for quoted ones, into
 * m_unquoted, so they hold only until the next call to next().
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

// The bytes that end an unquoted field or need a look: comma, quote, CR and LF.
constexpr std::array<bool, 256> kSpecial = [] {
    std::array<bool, 256> special{};
    for (const unsigned char c : {',', '"', '\r', '\n'})
        special[c] = true;
    return special;
}();

// The buffer starts at a block and grows, up to a record's limit and a block, only for a record
// that does not fit.
constexpr size_t kBlockBytes = 64 * 1024;

bool isBlank(std::string_view text)
{
    return text.find_first_not_of(" \t") == std::string_view::npos;
}

} // namespace

// Any comma, quote, CR or LF needs quotes, because unquoted the reader would split or end the
// record at that byte; an empty field needs none.
bool needsQuotes(std::string_view field)
{
    for (const char c : field) {
        if (kSpecial[static_cast<unsigned char>(c)])
            return true;
    }
    return false;
}

void appendField(std::string &out, std::string_view field)
{
    if (!needsQuotes(field)) {
        out += field;
        return;
    }
    out += '"';
    // Each pass copies through the next quote and then adds a second one, so a"b becomes "a""b";
    // the pass that finds no quote copies the rest and stops.
    for (size_t begin = 0;;) {
        const size_t quote = field.find('"', begin);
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
        appendField(out, fields[i]);
    }
    out += kLineEnd;
}

void appendRecord(std::string &out, std::initializer_list<std::string_view> fields)
{
    appendRecord(out, std::span<const std::string_view>(fields.begin(), fields.size()));
}

// A limit of zero is raised to one byte. m_unquoted is reserved to the buffer's capacity because a
// record's unquoted text is never longer than its raw bytes, so appends during a parse never
// reallocate and the views in m_fields stay valid.
Reader::Reader(Source source, size_t maxRecordBytes)
    : m_source(std::move(source)), m_maxRecordBytes(std::max<size_t>(maxRecordBytes, 1)),
      m_capacity(std::min(kBlockBytes, m_maxRecordBytes + kBlockBytes))
{
    m_buffer = std::make_unique_for_overwrite<char[]>(m_capacity);
    m_unquoted.reserve(m_capacity);
    m_fields.resize(16);
}

Reader Reader::fromText(std::string_view text)
{
    // The lambda keeps a copy of the view, not of the text, so the text must outlive the reader;
    // once the text is used up it returns 0, which refill() takes as the end.
    return Reader([text](char *buffer, size_t size) mutable {
        const size_t count = std::min(size, text.size());
        if (count > 0)
            std::memcpy(buffer, text.data(), count);
        text.remove_prefix(count);
        return static_cast<long>(count);
    });
}

bool Reader::refill()
{
    if (m_atEnd)
        return false;
    if (m_begin > 0) {
        std::memmove(m_buffer.get(), m_buffer.get() + m_begin, m_end - m_begin);
        m_resumeAt -= std::min(m_resumeAt, m_begin);
        m_end -= m_begin;
        m_begin = 0;
    }
    // Only a buffer filled by one unfinished record grows, doubling up to the record limit plus a
    // block: with a limit of 100000 it goes from 65536 to 131072 to 165536.
    if (m_end == m_capacity) {
        const size_t capacity = std::min(m_capacity * 2, m_maxRecordBytes + kBlockBytes);
        auto buffer = std::make_unique_for_overwrite<char[]>(capacity);
        std::memcpy(buffer.get(), m_buffer.get(), m_end);
        m_buffer = std::move(buffer);
        m_capacity = capacity;
        m_unquoted.reserve(m_capacity);
    }
    const long count = m_source(m_buffer.get() + m_end, m_capacity - m_end);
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
    if (m_fieldCount == m_fields.size())
        m_fields.resize(m_fields.size() * 2);
    m_fields[m_fieldCount++] = std::string_view(from, length);
}

// Splits [p, lineEnd) at its commas into views of the buffer, and returns false at the first quote
// or CR. A line with n commas gives n + 1 fields, and an empty line gives one empty field.
bool Reader::splitPlainLine(const char *p, const char *lineEnd)
{
    const char *const line = p;
    const char *field = p;
    const auto addCommas = [&](const char *block, unsigned commas) {
        // Each set bit is a comma at that offset in the block; countr_zero finds the lowest and
        // commas &= commas - 1 clears it, so fields are added left to right.
        for (; commas; commas &= commas - 1) {
            const char *comma = block + std::countr_zero(commas);
            addField(field, static_cast<size_t>(comma - field));
            field = comma + 1;
        }
    };
#if defined(__SSE2__)
    // Sixteen bytes at a time, and the last sixteen of the line once more for what is left.
    const __m128i commas = _mm_set1_epi8(',');
    const __m128i quotes = _mm_set1_epi8('"');
    const __m128i returns = _mm_set1_epi8('\r');
    const auto scan = [&](const char *block, unsigned from) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(block));
        // keep drops the first from bytes, which were already scanned. For a 20-byte line the loop
        // scans bytes 0 to 15; the last block then starts at byte 4 with from 12, so only bytes 16
        // to 19 count. Loads stay inside the line, since this block is used only when the line is
        // at least sixteen bytes long.
        const unsigned keep = 0xffffu << from;
        const __m128i odd =
            _mm_or_si128(_mm_cmpeq_epi8(bytes, quotes), _mm_cmpeq_epi8(bytes, returns));
        if (static_cast<unsigned>(_mm_movemask_epi8(odd)) & keep)
            return false;
        addCommas(block,
                  static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, commas))) & keep);
        return true;
    };
    for (; lineEnd - p >= 16; p += 16) {
        if (!scan(p, 0))
            return false;
    }
    if (p < lineEnd && lineEnd - line >= 16) {
        const char *last = lineEnd - 16;
        if (!scan(last, static_cast<unsigned>(p - last)))
            return false;
        p = lineEnd;
    }
#endif
    for (; p < lineEnd; ++p) {
        if (*p == '"' || *p == '\r')
            return false;
        if (*p == ',') {
            addField(field, static_cast<size_t>(p - field));
            field = p + 1;
        }
    }
    addField(field, static_cast<size_t>(lineEnd - field));
    return true;
}

// Parses one record from m_begin without moving m_begin. On Complete, m_consumed holds the
// record's length including its line end. On NeedMore, next() refills and parses the record again
// from its start; m_resumeAt and m_resumeInQuotes serve only skipTooLong.
Reader::Parse Reader::parse()
{
    m_fieldCount = 0;
    m_unquoted.clear();
    m_problem = RecordProblem::None;
    bool plain = true;
    m_lineEnds = 0;
    const char *const data = m_buffer.get();
    const char *const start = data + m_begin;
    const char *const end = data + m_end;
    const char *p = start;
    const auto needMore = [&](const char *at, bool inQuotes) {
        m_resumeAt = static_cast<size_t>(at - data);
        m_resumeInQuotes = inQuotes;
        return Parse::NeedMore;
    };
    const auto addUnquoted = [&](const char *from, const char *to) {
        m_unquoted.append(from, to);
        m_lineEnds += std::count(from, to, '\n');
    };

    // Nearly every line of a file is plain: no quote and no CR but at its end. Such a line is
    // split at its commas eight bytes at a time.
    if (const auto *lineEnd = static_cast<const char *>(std::memchr(p, '\n', end - p))) {
        const char *const next = lineEnd + 1;
        if (lineEnd > p && lineEnd[-1] == '\r')
            --lineEnd;
        if (splitPlainLine(p, lineEnd)) {
            m_plain = true;
            m_plainText = std::string_view(start, static_cast<size_t>(lineEnd - start));
            m_lineEnds = 1;
            m_consumed = static_cast<size_t>(next - start);
            return Parse::Complete;
        }
        // The fast path may have added fields before it met a quote or CR; p still points at the
        // record's start, so the full parse redoes them.
        m_fieldCount = 0;
    }

    for (;;) {
        // At the end of input, an empty rest becomes one empty field, so "a," at the end gives a
        // and an empty field.
        if (p == end && !m_atEnd)
            return needMore(p, false);
        if (p < end && *p == '"') {
            plain = false;
            const size_t offset = m_unquoted.size();
            ++p;
            for (;;) {
                const auto *quote = static_cast<const char *>(std::memchr(p, '"', end - p));
                if (!quote) {
                    if (!m_atEnd)
                        return needMore(end, true);
                    // Never closed: the rest of the input is the field.
                    addUnquoted(p, end);
                    m_problem = RecordProblem::BadQuote;
                    p = end;
                    break;
                }
                // A quote as the last buffered byte may be the first of a doubled pair.
                if (quote + 1 == end && !m_atEnd)
                    return needMore(quote, true);
                addUnquoted(p, quote);
                p = quote + 1;
                if (p < end && *p == '"') {
                    m_unquoted += '"';
                    ++p;
                    continue;
                }
                // Closed; anything before the next comma or line end is out of place.
                const char *text = p;
                while (p < end && *p != ',' && *p != '\n' &&
                       !(*p == '\r' && p + 1 < end && p[1] == '\n')) {
                    if (*p == '\r' && p + 1 == end && !m_atEnd)
                        return needMore(text, false);
                    ++p;
                }
                if (p == end && !m_atEnd)
                    return needMore(text, false);
                // For example, "ab"c, gives the field abc marked BadQuote.
                if (p > text) {
                    addUnquoted(text, p);
                    m_problem = RecordProblem::BadQuote;
                }
                break;
            }
            addField(m_unquoted.data() + offset, m_unquoted.size() - offset);
        } else {
            const char *field = p;
            while (p < end) {
                const auto c = static_cast<unsigned char>(*p);
                if (!kSpecial[c]) {
                    ++p;
                } else if (c == '"') {
                    m_problem = RecordProblem::BadQuote;
                    ++p;
                } else if (c == '\r') {
                    if (p + 1 == end && !m_atEnd)
                        return needMore(p, false);
                    if (p + 1 < end && p[1] == '\n')
                        break;
                    plain = false;
                    ++p; // a lone CR is text
                } else {
                    break;
                }
            }
            if (p == end && !m_atEnd)
                return needMore(p, false);
            addField(field, static_cast<size_t>(p - field));
        }

        // After a field: a comma, a line end or the end of the input.
        if (p < end && *p == ',') {
            ++p;
            continue;
        }
        // Only a record with unquoted fields, no lone CR and no problem keeps its raw text in
        // m_plainText.
        plain = plain && m_problem == RecordProblem::None;
        m_plain = plain;
        m_plainText =
            plain ? std::string_view(start, static_cast<size_t>(p - start)) : std::string_view();
        if (p < end) {
            p += *p == '\r' ? 2 : 1;
            ++m_lineEnds;
        }
        m_consumed = static_cast<size_t>(p - start);
        return Parse::Complete;
    }
}

// Drops the rest of an over-long record without storing it. The scan resumes where parse()
// stopped, in the same quote state. Each quote toggles that state, so a doubled quote leaves it
// unchanged, and the first LF outside quotes ends the record. When the buffer runs out it is
// emptied and refilled, so memory does not grow.
void Reader::skipTooLong()
{
    // Only the quotes matter now: a line end outside quotes ends the record.
    bool inQuotes = m_resumeInQuotes;
    m_lineEnds = std::count(m_buffer.get() + m_begin, m_buffer.get() + m_resumeAt, '\n');
    size_t at = m_resumeAt;
    for (;;) {
        for (; at < m_end; ++at) {
            const char c = m_buffer[at];
            if (c == '"') {
                inQuotes = !inQuotes;
            } else if (c == '\n') {
                ++m_lineEnds;
                if (!inQuotes) {
                    m_begin = at + 1;
                    return;
                }
            }
        }
        m_begin = m_end;
        m_resumeAt = m_end;
        if (!refill())
            return;
        at = m_resumeAt;
    }
}

bool Reader::next()
{
    // At least three bytes are read first, unless the input is shorter, so a UTF-8 byte order mark
    // at the start can be seen and skipped.
    if (!m_started) {
        m_started = true;
        while (m_end < 3 && refill()) {
        }
        if (m_end >= 3 && std::memcmp(m_buffer.get(), "\xef\xbb\xbf", 3) == 0)
            m_begin = 3;
    }
    for (;;) {
        m_fieldCount = 0;
        m_plainText = {};
        m_line = m_nextLine;
        if (m_begin == m_end && m_atEnd)
            return false;
        if (parse() == Parse::NeedMore) {
            // The unfinished record has already reached the limit, so it is skipped instead of
            // grown, and the caller gets a TooLong record without fields.
            if (m_end - m_begin >= m_maxRecordBytes) {
                skipTooLong();
                m_nextLine += m_lineEnds;
                m_fieldCount = 0;
                m_plainText = {};
                m_problem = RecordProblem::TooLong;
                return true;
            }
            // The result is not needed here: at the end of input m_atEnd is set, and the next
            // parse finishes the record with the bytes it has.
            refill();
            continue;
        }
        m_begin += m_consumed;
        m_nextLine += m_lineEnds;
        if (m_consumed > m_maxRecordBytes) {
            m_fieldCount = 0;
            m_plainText = {};
            m_problem = RecordProblem::TooLong;
            return true;
        }
        // A line that is empty or holds only spaces and tabs is skipped; a quoted "" is not plain,
        // so it is kept.
        if (m_fieldCount == 1 && m_plain && isBlank(m_fields[0]))
            continue;
        return true;
    }
}

} // namespace kalvor::csv
