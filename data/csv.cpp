#include "csv.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace kalvor::csv {

namespace {

// The bytes that end an unquoted field or need a look: comma, quote, CR and LF.
constexpr std::array<bool, 256> kSpecial = [] {
    std::array<bool, 256> special{};
    for (const unsigned char c : {',', '"', '\r', '\n'})
        special[c] = true;
    return special;
}();

constexpr size_t kBlockBytes = 256 * 1024;

bool isBlank(std::string_view text)
{
    return text.find_first_not_of(" \t") == std::string_view::npos;
}

} // namespace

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

Reader::Reader(Source source, size_t maxRecordBytes)
    : m_source(std::move(source)), m_maxRecordBytes(std::max<size_t>(maxRecordBytes, 1)),
      m_capacity(m_maxRecordBytes + kBlockBytes)
{
    m_buffer = std::make_unique_for_overwrite<char[]>(m_capacity);
}

Reader Reader::fromText(std::string_view text)
{
    return Reader([text](char *buffer, size_t size) mutable {
        const size_t count = std::min(size, text.size());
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
    const long count = m_source(m_buffer.get() + m_end, m_capacity - m_end);
    if (count <= 0) {
        m_readFailed = count < 0;
        m_atEnd = true;
        return false;
    }
    m_end += static_cast<size_t>(count);
    return true;
}

Reader::Parse Reader::parse()
{
    m_spans.clear();
    m_unquoted.clear();
    m_problem = RecordProblem::None;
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

    for (;;) {
        if (p == end && !m_atEnd)
            return needMore(p, false);
        if (p < end && *p == '"') {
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
                if (p > text) {
                    addUnquoted(text, p);
                    m_problem = RecordProblem::BadQuote;
                }
                break;
            }
            m_spans.push_back({offset, m_unquoted.size() - offset, true});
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
                    ++p; // a lone CR is text
                } else {
                    break;
                }
            }
            if (p == end && !m_atEnd)
                return needMore(p, false);
            m_spans.push_back(
                {static_cast<size_t>(field - data), static_cast<size_t>(p - field), false});
        }

        // After a field: a comma, a line end or the end of the input.
        if (p < end && *p == ',') {
            ++p;
            continue;
        }
        if (p < end) {
            p += *p == '\r' ? 2 : 1;
            ++m_lineEnds;
        }
        m_consumed = static_cast<size_t>(p - start);
        return Parse::Complete;
    }
}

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
    if (!m_started) {
        m_started = true;
        while (m_end < 3 && refill()) {
        }
        if (m_end >= 3 && std::memcmp(m_buffer.get(), "\xef\xbb\xbf", 3) == 0)
            m_begin = 3;
    }
    for (;;) {
        m_fields.clear();
        m_line = m_nextLine;
        if (m_begin == m_end && m_atEnd)
            return false;
        if (parse() == Parse::NeedMore) {
            if (m_end - m_begin >= m_maxRecordBytes) {
                skipTooLong();
                m_nextLine += m_lineEnds;
                m_spans.clear();
                m_problem = RecordProblem::TooLong;
                return true;
            }
            refill();
            continue;
        }
        m_begin += m_consumed;
        m_nextLine += m_lineEnds;
        if (m_consumed > m_maxRecordBytes) {
            m_spans.clear();
            m_problem = RecordProblem::TooLong;
            return true;
        }
        const bool blank = m_spans.size() == 1 && !m_spans[0].unquoted &&
                           isBlank({m_buffer.get() + m_spans[0].offset, m_spans[0].length});
        if (blank)
            continue;
        for (const Span &span : m_spans) {
            const char *base = span.unquoted ? m_unquoted.data() : m_buffer.get();
            m_fields.emplace_back(base + span.offset, span.length);
        }
        return true;
    }
}

} // namespace kalvor::csv
