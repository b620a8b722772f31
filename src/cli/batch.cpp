#include "batch.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "core/numbers/numbertext.h"
#include "core/units/leakrate.h"

namespace kalvor::cli {

namespace {

constexpr std::string_view kStandardColumn = "standard";

// "en12266, iec60534, iso5208, ... or mss-sp61"
std::string standardWords()
{
    std::string words = "en12266, iec60534";
    const auto sized = sizestd::sizeStandards();
    for (size_t i = 0; i < sized.size(); ++i)
        words += (i + 1 < sized.size() ? ", " : " or ") + std::string(sized[i].command);
    return words;
}

// The answer's columns, in their order. A list that has one already gets the answer there; the
// limit's unit is 'limit_unit', since 'unit' is an input.
enum Answer { LimitM3h, Limit, LimitUnit, VerdictColumn, Percent, Status, Message };
constexpr std::array<std::string_view, 7> kAnswerColumns = {
    "limit_m3h", "limit", "limit_unit", "verdict", "percent", "status", "message"};

// What a header column feeds: a key of the valve, the standard, an answer, or nothing (passed
// through).
constexpr int kPassThrough = -1;
constexpr int kStandard = kKeyCount;
constexpr int kFirstAnswer = kKeyCount + 1;

// The number keys: in a semicolon list their decimal mark is a comma.
constexpr Key kNumberKeys[] = {Key::Dn, Key::Pin,      Key::Pout,  Key::Kv,      Key::Seat, Key::Xt,
                               Key::Fl, Key::Measured, Key::Count, Key::Seconds, Key::Nps};

// The slot of a value's bits in a table of 2^tableBits texts held per value (Fibonacci hashing:
// values that differ in their low bits only still spread).
constexpr size_t slotOf(uint64_t bits, int tableBits)
{
    return static_cast<size_t>((bits * 0x9E3779B97F4A7C15ULL) >> (64 - tableBits));
}

// Output gathered in a large buffer and written in blocks; appending is a copy, nothing more.
class Output
{
public:
    Output(Streams &streams, char separator) : m_streams(streams), m_separator(separator)
    {
        grow(kStart);
    }

    void append(std::string_view text)
    {
        if (text.empty())
            return;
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
    void separator() { append(m_separator); }
    // A field, quoted as RFC 4180 asks; by way of a scratch text when it needs quotes.
    void appendField(std::string_view field)
    {
        if (!csv::needsQuotes(field, m_separator))
            return append(field);
        m_scratch.clear();
        csv::appendField(m_scratch, field, m_separator);
        append(m_scratch);
    }
    // The shortest text that reads back as the same double, as formatRoundTrip writes it.
    void appendRoundTrip(double value, char decimalMark)
    {
        constexpr size_t kLongest = 32;
        if (kLongest > m_capacity - m_size)
            grow(kLongest);
        char *at = m_data.get() + m_size;
        // A list repeats its limits (the same rates and sizes over and over): the shortest text
        // is searched once per value.
        const auto bits = std::bit_cast<uint64_t>(value);
        RoundTrip &known = m_roundTrips[slotOf(bits, kRoundTripBits)];
        if (known.length == 0 || known.bits != bits) {
            const auto [end, ec] = std::to_chars(known.text, known.text + kLongest, value);
            if (ec != std::errc()) {
                known.length = 0;
                return;
            }
            known.bits = bits;
            known.length = static_cast<unsigned char>(end - known.text);
        }
        std::memcpy(at, known.text, known.length);
        char *const end = at + known.length;
        if (decimalMark != '.')
            std::replace(at, end, '.', decimalMark);
        m_size += static_cast<size_t>(end - at);
    }

    // Writes the buffer once it holds a block; false when the output could not be written.
    bool flushIfFull() { return m_size < kBlock || flush(); }
    bool flush()
    {
        const bool written = m_streams.write({m_data.get(), m_size});
        m_size = 0;
        return written;
    }

private:
    static constexpr size_t kStart = 64 * 1024;
    static constexpr size_t kBlock = 1 << 20;

    void grow(size_t more)
    {
        const size_t capacity = std::max(m_capacity * 2, m_size + more);
        auto data = std::make_unique_for_overwrite<char[]>(capacity);
        if (m_size > 0)
            std::memcpy(data.get(), m_data.get(), m_size);
        m_data = std::move(data);
        m_capacity = capacity;
    }

    struct RoundTrip
    {
        uint64_t bits = 0;
        unsigned char length = 0; // 0: nothing held yet
        char text[32];
    };
    static constexpr int kRoundTripBits = 10;

    Streams &m_streams;
    char m_separator;
    std::vector<RoundTrip> m_roundTrips = std::vector<RoundTrip>(size_t(1) << kRoundTripBits);
    std::unique_ptr<char[]> m_data;
    size_t m_size = 0;
    size_t m_capacity = 0;
    std::string m_scratch;
};

// The texts of leaks as formatLeak writes them, held per value: a list repeats its limits.
class LeakTexts
{
public:
    explicit LeakTexts(std::string_view separator) : m_separator(separator) {}

    std::string_view text(long double value)
    {
        const auto bits = std::bit_cast<uint64_t>(static_cast<double>(value));
        Known &known = m_known[slotOf(bits, kBits)];
        // Equal values but for the sign of 0 are told apart by the sign.
        if (!known.held || known.value != value ||
            std::signbit(known.value) != std::signbit(value)) {
            known.text = formatLeak(value, m_separator);
            known.value = value;
            known.held = true;
        }
        return known.text;
    }

private:
    struct Known
    {
        long double value = 0;
        bool held = false;
        std::string text;
    };
    // Room for a list's limits in all of its units, few of them sharing a slot.
    static constexpr int kBits = 12;

    std::string m_separator;
    std::vector<Known> m_known = std::vector<Known>(size_t(1) << kBits);
};

// A line for a message: the record's fields as they would be written, cut short.
std::string recordText(std::span<const std::string_view> fields, char separator)
{
    std::string text;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i > 0)
            text += separator;
        csv::appendField(text, fields[i], separator);
    }
    constexpr size_t kShown = 80;
    if (text.size() > kShown)
        text = text.substr(0, kShown) + "...";
    return printable(text);
}

// A header name as it is matched: without the blanks around it, in lower case.
std::string headerKey(std::string_view name)
{
    const size_t first = name.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    name = name.substr(first, name.find_last_not_of(" \t") - first + 1);
    std::string key(name);
    for (char &c : key) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return key;
}

// The roles of the header's columns, or why it is no header ("names no 'standard' column").
Checked<std::vector<int>, std::string> readHeader(std::span<const std::string_view> fields)
{
    std::vector<int> roles(fields.size(), kPassThrough);
    bool standard = false;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (!isUtf8(fields[i]))
            return "names a column in bytes that are not UTF-8, '" + printable(fields[i]) + "'";
        const std::string name = headerKey(fields[i]);
        int role = kPassThrough;
        if (name == kStandardColumn) {
            role = kStandard;
        } else {
            for (int key = 0; key < kKeyCount; ++key) {
                if (name == kKeyNames[static_cast<size_t>(key)])
                    role = key;
            }
            for (size_t k = 0; k < kAnswerColumns.size(); ++k) {
                if (name == kAnswerColumns[k])
                    role = kFirstAnswer + static_cast<int>(k);
            }
        }
        if (role == kPassThrough)
            continue;
        for (size_t k = 0; k < i; ++k) {
            if (roles[k] == role)
                return "names the column '" + printable(fields[i]) + "' twice";
        }
        roles[i] = role;
        standard = standard || role == kStandard;
    }
    if (!standard)
        return std::string("names no 'standard' column");
    return roles;
}

// A number text of a semicolon list in the command line's notation, its decimal comma as a
// point, written into room (which keeps its size between rows).
std::string_view withDecimalPoint(std::string_view text, std::string &room)
{
    room.assign(text);
    std::replace(room.begin(), room.end(), ',', '.');
    return room;
}

// A row's message in the words of the list: the column at fault and its text as read, or the
// calculation's own message for what no column holds (a setting, a result too large).
std::string rowMessage(const ValveResult &result, const ValveTexts &read, char decimalMark)
{
    const CalcStatus &status = result.status;
    const auto quoted = [&](Key key) { return '\'' + printable(read[key].value_or("")) + '\''; };
    const auto empty = [](Key key) { return columnName(key) + " is empty"; };
    if (status.message == MessageId::InvalidNumber && result.numberProblem) {
        const Key key = *result.numberProblem;
        if (read[key].value_or("").empty())
            return empty(key);
        return columnName(key) + " must be a number like " + (decimalMark == ',' ? "3,5" : "3.5") +
               ", not " + quoted(key);
    }
    switch (status.message) {
    case MessageId::CalculateResults:
        return empty(Key::Medium);
    case MessageId::CommonAll1:
        return empty(Key::Pin);
    case MessageId::CommonAll2:
        return empty(Key::Pout);
    case MessageId::Common1_4_6:
    case MessageId::Liquid1:
        return empty(Key::Kv);
    case MessageId::Common5:
        return empty(Key::Seat);
    case MessageId::CommonAll3:
        return columnName(Key::Pin) + " " + quoted(Key::Pin) + " is less than " +
               columnName(Key::Pout) + " " + quoted(Key::Pout);
    case MessageId::ZeroXT:
        return columnName(Key::Xt) + " must not be 0";
    case MessageId::SeatOutsideTable:
        return columnName(Key::Seat) + " " + quoted(Key::Seat) + ": " + statusMessage(status);
    case MessageId::SizeNotNominal: {
        const Key size = read[Key::Nps] ? Key::Nps : Key::Dn;
        return columnName(size) + " " + quoted(size) + ": " + statusMessage(status);
    }
    case MessageId::MeasuredTime:
        return columnName(Key::Seconds) + " must be more than 0, not " + quoted(Key::Seconds);
    default:
        return statusMessage(status);
    }
}

struct Counts
{
    long long rows = 0;
    long long passed = 0;
    long long failed = 0;
    long long problems = 0;
};

void showProgress(Streams &streams, const Counts &counts, bool done)
{
    std::string line =
        "\rleakcalc batch: " + std::to_string(counts.rows) + (counts.rows == 1 ? " row" : " rows");
    if (done) {
        line += ", " + std::to_string(counts.passed) + " passed, " + std::to_string(counts.failed) +
                " failed, " + std::to_string(counts.problems) + " with a problem\n";
    }
    streams.writeError(line);
}

} // namespace

Outcome runBatch(csv::Reader &reader, RunSettings &settings, Streams &streams)
{
    if (!reader.next()) {
        return Outcome::input(reader.readFailed()
                                  ? "leakcalc: the input could not be read"
                                  : "leakcalc: the input is empty: its first line must name the "
                                    "columns, 'standard' among them");
    }
    const char separator = reader.separator();
    const char decimalMark = separator == ';' ? ',' : '.';
    const std::string decimalText(1, decimalMark);
    const auto firstRecord = [&]() -> Checked<std::vector<int>, std::string> {
        if (reader.problem() == csv::RecordProblem::OpenQuote)
            return std::string("opens a quote that is never closed");
        if (reader.problem() != csv::RecordProblem::None)
            return std::string("is no CSV record");
        return readHeader(reader.fields());
    };
    const Checked<std::vector<int>, std::string> header = firstRecord();
    if (!header.ok()) {
        return Outcome::input("leakcalc: line " + std::to_string(reader.line()) +
                              " is no header: it " + header.problem() + " (" +
                              recordText(reader.fields(), separator) + ")");
    }
    const std::vector<int> &roles = *header;
    const size_t columns = roles.size();
    const std::vector<std::string> names(reader.fields().begin(), reader.fields().end());
    // Where each answer goes: its column in the input, or one added after them.
    std::array<bool, kAnswerColumns.size()> inInput{};
    bool answersInInput = false;
    for (const int role : roles) {
        if (role >= kFirstAnswer) {
            inInput[static_cast<size_t>(role - kFirstAnswer)] = true;
            answersInInput = true;
        }
    }

    Output out(streams, separator);
    for (size_t i = 0; i < columns; ++i) {
        if (i > 0)
            out.separator();
        out.appendField(reader.fields()[i]);
    }
    for (size_t k = 0; k < kAnswerColumns.size(); ++k) {
        if (inInput[k])
            continue;
        if (columns > 0)
            out.separator();
        out.append(kAnswerColumns[k]);
    }
    out.append(csv::kLineEnd);

    const bool progress = streams.errorIsTerminal();
    auto nextProgress = progress ? streams.now() : std::chrono::steady_clock::time_point();
    Counts counts;
    Valve valve;
    ValveResult result;
    std::array<std::string, kKeyCount> converted; // the semicolon list's numbers with a point
    std::array<std::string_view, kAnswerColumns.size()> answers;
    std::string limitText;
    LeakTexts leakTexts(decimalText);
    std::string percentText;
    ValveTexts commaTexts;
    ValveTexts texts; // as the valve takes them
    while (reader.next()) {
        const std::span<const std::string_view> fields = reader.fields();
        ++counts.rows;

        // The row's problem as a word and a message, or a computed valve.
        std::string_view word;
        std::string message;
        bool valveRead = false;
        const std::string_view plainText = reader.plainText();
        const bool utf8 = reader.plainAscii() || std::all_of(fields.begin(), fields.end(), isUtf8);
        if (reader.problem() == csv::RecordProblem::OpenQuote) {
            word = "bad_quote";
            message = "the quote opened on line " + std::to_string(reader.quoteLine()) +
                      " is never closed";
        } else if (reader.problem() == csv::RecordProblem::BadQuote) {
            word = "bad_quote";
            message = "A quote is out of place: a quoted field ends with a quote before the next "
                      "separator or line end, and a quote inside it is written twice.";
        } else if (reader.problem() == csv::RecordProblem::TooLong) {
            word = "row_too_long";
            message =
                "The row is longer than " + std::to_string(reader.maxRecordBytes()) + " bytes.";
        } else if (fields.size() != columns) {
            word = "ragged_row";
            message = "The row has " + std::to_string(fields.size()) + " fields, the header " +
                      std::to_string(columns) + ".";
        } else if (!utf8) {
            for (size_t i = 0; i < columns && message.empty(); ++i) {
                if (!isUtf8(fields[i]))
                    message = "column '" + printable(names[i]) + "' is not UTF-8 text: '" +
                              printable(fields[i]) + "'";
            }
            word = "bad_text";
        } else {
            // A key no column names stays empty; the others are set or emptied each row.
            std::string_view standardName;
            for (size_t i = 0; i < columns; ++i) {
                const int role = roles[i];
                if (role == kStandard)
                    standardName = fields[i];
                else if (role >= 0 && role < kKeyCount)
                    texts.values[static_cast<size_t>(role)] =
                        fields[i].empty() ? std::nullopt : std::optional(fields[i]);
            }
            // As the row holds them: the same, but for a semicolon list's numbers.
            if (decimalMark != '.')
                commaTexts = texts;
            const ValveTexts &read = decimalMark != '.' ? commaTexts : texts;
            std::optional<Key> notNumber;
            if (decimalMark != '.') {
                for (const Key key : kNumberKeys) {
                    std::optional<std::string_view> &text = texts[key];
                    std::string &mine = converted[static_cast<size_t>(key)];
                    if (!text)
                        continue;
                    // A point is refused: in such a list "1.000" may well mean a thousand.
                    if (text->find('.') != std::string_view::npos && !notNumber)
                        notNumber = key;
                    text = withDecimalPoint(*text, mine);
                }
            }
            const std::optional<std::pair<Standard, int>> standard = findStandard(standardName);
            if (!standard) {
                word = "bad_option";
                message = standardName.empty() ? "column 'standard' is empty"
                                               : "column 'standard' must be " + standardWords() +
                                                     ", not '" + printable(standardName) + "'";
            } else if (const Checked<Valve, ValveProblem> checked =
                           readValve(standard->first, texts, standard->second);
                       !checked.ok()) {
                word = "bad_option";
                message = columnProblem(checked.problem(), standard->first, read);
            } else if (notNumber) {
                word = "invalid_number";
                result.status = {MessageId::InvalidNumber};
                result.numberProblem = notNumber;
                message = rowMessage(result, read, decimalMark);
            } else {
                valve = *checked;
                valveRead = true;
                computeValve(valve, texts, settings, result);
                word = statusWord(result.status);
                if (!result.status.ok())
                    message = rowMessage(result, read, decimalMark);
                else if (valve.standard == Standard::Sized)
                    message = sizedNote(result, decimalText);
            }
        }

        // The answer's texts.
        const bool answered = valveRead && result.status.ok();
        answers = {};
        if (answered) {
            const bool measured = result.verdict.has_value();
            if (measured) {
                const bool pass = result.verdict->pass;
                // A count judged against a count: the limit in the unit as without a verdict.
                if (result.sizedBy && result.sizedBy->byCount)
                    answers[Limit] = leakTexts.text(result.converted);
                else
                    answers[Limit] = limitText = formatVerdictLimit(
                        result.measuredConverted, result.converted, pass, decimalText);
                answers[VerdictColumn] = pass ? "pass" : "fail";
                if (result.verdict->percent)
                    answers[Percent] = percentText =
                        formatPercent(*result.verdict->percent, pass, decimalText);
                ++(pass ? counts.passed : counts.failed);
            } else {
                answers[Limit] = leakTexts.text(result.converted);
            }
        } else {
            ++counts.problems;
        }
        if (valveRead)
            answers[LimitUnit] = kLeakUnits[static_cast<size_t>(valve.unit)].text;
        answers[Status] = word;
        answers[Message] = message;

        // The row as read with the answers in their columns, then the answers it had no column
        // for. Text that is not UTF-8 is written with escapes.
        const auto appendAnswer = [&](size_t k) {
            if (k == LimitM3h) {
                if (answered)
                    out.appendRoundTrip(result.leak, decimalMark);
            } else if (k == Message) {
                out.appendField(answers[k]);
            } else {
                out.append(answers[k]); // numbers and words: never quoted
            }
        };
        if (fields.size() == columns && !plainText.empty() && !answersInInput && utf8) {
            out.append(plainText);
        } else {
            for (size_t i = 0; i < columns; ++i) {
                if (i > 0)
                    out.separator();
                if (roles[i] >= kFirstAnswer)
                    appendAnswer(static_cast<size_t>(roles[i] - kFirstAnswer));
                else if (i < fields.size() && (utf8 || isUtf8(fields[i])))
                    out.appendField(fields[i]);
                else if (i < fields.size())
                    out.appendField(escapeNonUtf8(fields[i]));
            }
        }
        for (size_t k = 0; k < kAnswerColumns.size(); ++k) {
            if (inInput[k])
                continue;
            if (columns > 0)
                out.separator();
            appendAnswer(k);
        }
        out.append(csv::kLineEnd);

        if (!out.flushIfFull())
            return Outcome::input({}); // the streams' owner tells why
        if (progress && streams.now() >= nextProgress) {
            showProgress(streams, counts, false);
            nextProgress = streams.now() + std::chrono::milliseconds(500);
        }
    }
    if (!out.flush())
        return Outcome::input({});
    if (progress)
        showProgress(streams, counts, true);
    if (reader.readFailed())
        return Outcome::input("leakcalc: the input could not be read to its end");
    Outcome outcome = Outcome::done();
    if (counts.problems > 0)
        outcome.add(Outcome::input({})); // each told in its row
    if (counts.failed > 0)
        outcome.add(Outcome::ofVerdict(false));
    return outcome;
}

} // namespace kalvor::cli
