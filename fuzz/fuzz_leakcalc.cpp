// The leakcalc command line, run in process: the input holds the arguments, each ended by a NUL
// byte. Whatever it prints must be well formed: a leak text, or one valid JSON object whose
// numbers are all finite, and exit codes that match what went to standard error.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/commandline.h"
#include "core/numbers/csv.h"
#include "core/numbers/numbertext.h"
#include "fuzzcheck.h"
#include "core/standards/sizestandard.h"
#include "core/units/leakrate.h"

namespace {

using kalvor::fuzz::escaped;

// A JSON value as far as the checks need it: its kind and, for strings, numbers and literals,
// its text (a string decoded).
struct JsonValue
{
    // kind starts as Literal, and value() sets it from the first character it sees, before knowing
    // whether the rest parses.
    enum Kind { Object, Array, String, Number, Literal } kind = Literal;
    // Holds a number's raw text as written, a string after unescaping, or the literal's word; it
    // stays empty for objects and arrays, whose contents are not kept.
    std::string text;
};

// A strict reader for one JSON object (RFC 8259): rejects what a JSON parser would reject, and
// keeps the members of the outermost object.
class JsonReader
{
public:
    // The reader keeps only a view, so the text must outlive it; m_at is never reset, so a second
    // document() call starts at the end and fails.
    explicit JsonReader(std::string_view text) : m_text(text) {}

    // Accepts only an object at the top, with nothing around it but JSON whitespace. m_members may
    // be partly filled when parsing fails, so read members() only after true.
    bool document()
    {
        space();
        if (peek() != '{' || !object(0, &m_members))
            return false;
        space();
        return m_at == m_text.size();
    }

    const std::map<std::string, JsonValue> &members() const { return m_members; }

private:
    static constexpr int kMaxDepth = 16;

    // Past the end it yields a NUL character, which no caller expects, so every take() and digit
    // test fails at the end of the text.
    char peek() const { return m_at < m_text.size() ? m_text[m_at] : '\0'; }
    bool take(char c)
    {
        if (peek() != c)
            return false;
        ++m_at;
        return true;
    }
    // Skips only the four whitespace characters JSON allows; a form feed stops here and then fails
    // the next expectation.
    void space()
    {
        while (peek() == ' ' || peek() == '\t' || peek() == '\n' || peek() == '\r')
            ++m_at;
    }

    // depth is 0 for the outermost object, and a container deeper than kMaxDepth (16) fails, which
    // bounds the recursion. Members are kept and duplicate keys refused only when members is
    // given, which document() does for the outermost object alone.
    bool object(int depth, std::map<std::string, JsonValue> *members)
    {
        if (!take('{') || depth > kMaxDepth)
            return false;
        space();
        if (take('}'))
            return true;
        // After a comma another key must follow, so a trailing comma as in {"a":1,} fails at
        // string().
        do {
            space();
            std::string key;
            if (!string(key))
                return false;
            space();
            if (!take(':'))
                return false;
            JsonValue member;
            if (!value(depth, member))
                return false;
            if (members && !members->emplace(key, member).second)
                return false; // a key twice
            space();
        } while (take(','));
        return take('}');
    }

    // Elements are parsed and then dropped; [1,] fails because the value after the comma reaches
    // number() with ']'.
    bool array(int depth)
    {
        if (!take('[') || depth > kMaxDepth)
            return false;
        space();
        if (take(']'))
            return true;
        do {
            JsonValue element;
            if (!value(depth, element))
                return false;
            space();
        } while (take(','));
        return take(']');
    }

    // Dispatches on the first character after whitespace, and anything unknown goes to number(),
    // which rejects it. Nested containers are entered with depth + 1.
    bool value(int depth, JsonValue &result)
    {
        space();
        switch (peek()) {
        case '{':
            result.kind = JsonValue::Object;
            return object(depth + 1, nullptr);
        case '[':
            result.kind = JsonValue::Array;
            return array(depth + 1);
        case '"':
            result.kind = JsonValue::String;
            return string(result.text);
        case 't':
        case 'f':
        case 'n':
            result.kind = JsonValue::Literal;
            // Letters after a whole word are not checked here: truex reads as true and then fails
            // when the enclosing object or array wants a comma or its closing bracket.
            for (const std::string_view word : {"true", "false", "null"}) {
                if (m_text.substr(m_at).starts_with(word)) {
                    m_at += word.size();
                    result.text = word;
                    return true;
                }
            }
            return false;
        default:
            result.kind = JsonValue::Number;
            return number(result.text);
        }
    }

    // -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)? and nothing else: no nan, no inf.
    bool number(std::string &text)
    {
        // begin includes the sign, so text keeps the minus of a negative number.
        const size_t begin = m_at;
        const auto digits = [&] {
            const size_t first = m_at;
            while (peek() >= '0' && peek() <= '9')
                ++m_at;
            return m_at - first;
        };
        take('-');
        // A leading zero stands alone: 0.5 passes and 01 fails, while a lone minus with no digit
        // fails in the digits() branch.
        if (take('0')) {
            if (peek() >= '0' && peek() <= '9')
                return false;
        } else if (digits() == 0) {
            return false;
        }
        // A dot needs at least one digit after it (1. fails), and an exponent needs digits after
        // its optional sign (1e+ fails).
        if (take('.') && digits() == 0)
            return false;
        if (take('e') || take('E')) {
            if (!take('+'))
                take('-');
            if (digits() == 0)
                return false;
        }
        text = m_text.substr(begin, m_at - begin);
        // Numbers that fit the grammar but overflow a double, such as 1e400, are refused as well,
        // because strtod gives infinity for them.
        return std::isfinite(std::strtod(text.c_str(), nullptr));
    }

    // Returns the byte length of the one UTF-8 sequence at the start of text, or 0 when it is
    // malformed. text must not be empty, which string() ensures by reading only while m_at is
    // inside the text.
    static size_t utf8Length(std::string_view text)
    {
        const auto lead = static_cast<unsigned char>(text[0]);
        size_t length = 0;
        unsigned codePoint = 0;
        unsigned smallest = 0;
        if (lead < 0x80)
            return 1;
        // 0xC0 and 0xC1 are not leads because they could only start overlong two-byte forms; 0xF5
        // and above fall to the else and give 0.
        if (lead >= 0xc2 && lead <= 0xdf)
            length = 2, codePoint = lead & 0x1f, smallest = 0x80;
        else if (lead >= 0xe0 && lead <= 0xef)
            length = 3, codePoint = lead & 0x0f, smallest = 0x800;
        else if (lead >= 0xf0 && lead <= 0xf4)
            length = 4, codePoint = lead & 0x07, smallest = 0x10000;
        else
            return 0;
        if (text.size() < length)
            return 0;
        for (size_t i = 1; i < length; ++i) {
            const auto byte = static_cast<unsigned char>(text[i]);
            if ((byte & 0xc0) != 0x80)
                return 0;
            codePoint = codePoint << 6 | (byte & 0x3f);
        }
        // Refuses overlong forms, values above U+10FFFF and surrogates. E0 80 80 decodes to 0,
        // under the 0x800 that a three-byte sequence needs, and ED A0 80 decodes to 0xD800.
        if (codePoint < smallest || codePoint > 0x10ffff ||
            (codePoint >= 0xd800 && codePoint <= 0xdfff))
            return 0;
        return length;
    }

    // Returns true only at the closing quote, so reaching the end of the text first fails. Raw
    // control characters below 0x20 must be escaped, and bytes outside escapes must form whole
    // UTF-8 sequences.
    bool string(std::string &decoded)
    {
        if (!take('"'))
            return false;
        decoded.clear();
        while (m_at < m_text.size()) {
            const char c = m_text[m_at];
            if (c == '"') {
                ++m_at;
                return true;
            }
            if (static_cast<unsigned char>(c) < 0x20)
                return false;
            if (c != '\\') {
                const size_t length = utf8Length(m_text.substr(m_at));
                if (length == 0)
                    return false;
                decoded.append(m_text, m_at, length);
                m_at += length;
                continue;
            }
            ++m_at;
            // At the end of the text peek() gives a NUL character, which matches no escape and
            // fails through default.
            const char escape = peek();
            ++m_at;
            switch (escape) {
            case '"':
                decoded += '"';
                break;
            case '\\':
                decoded += '\\';
                break;
            case '/':
                decoded += '/';
                break;
            case 'b':
                decoded += '\b';
                break;
            case 'f':
                decoded += '\f';
                break;
            case 'n':
                decoded += '\n';
                break;
            case 'r':
                decoded += '\r';
                break;
            case 't':
                decoded += '\t';
                break;
            case 'u': {
                if (m_at + 4 > m_text.size())
                    return false;
                unsigned codePoint = 0;
                for (int i = 0; i < 4; ++i) {
                    const char h = m_text[m_at++];
                    codePoint <<= 4;
                    if (h >= '0' && h <= '9')
                        codePoint |= static_cast<unsigned>(h - '0');
                    else if (h >= 'a' && h <= 'f')
                        codePoint |= static_cast<unsigned>(h - 'a' + 10);
                    else if (h >= 'A' && h <= 'F')
                        codePoint |= static_cast<unsigned>(h - 'A' + 10);
                    else
                        return false;
                }
                // Enough for the checks: the code point as a marker, not as UTF-8.
                decoded += "\\u" + std::to_string(codePoint);
                break;
            }
            default:
                return false;
            }
        }
        return false;
    }

    std::string_view m_text;
    size_t m_at = 0;
    // Filled by document() for the outermost object only.
    std::map<std::string, JsonValue> m_members;
};

// One run of the command line: its exit code and everything it wrote to standard output and
// standard error.
struct Outcome
{
    int code;
    std::string out;
    std::string err;
};

Outcome run(const std::vector<std::string_view> &args)
{
    Outcome outcome;
    outcome.code = kalvor::cli::run(args, outcome.out, outcome.err);
    return outcome;
}

// Renders the arguments and what the run gave back, escaped, as the message of a failed check.
std::string shown(const std::vector<std::string_view> &args, const Outcome &outcome)
{
    std::string text = "leakcalc";
    for (const std::string_view arg : args)
        text += " \"" + escaped(arg) + "\"";
    return text + "\n    exit " + std::to_string(outcome.code) + ", out \"" + escaped(outcome.out) +
           "\", err \"" + escaped(outcome.err) + "\"";
}

// A leak text that reads back to the number beside it; a verdict's may have more decimals.
bool leakTextMatches(const JsonValue &text, const JsonValue &number)
{
    // Both sides must have the right kind, and the text must be a well-formed verdict leak text
    // before it is read back with '.' as the decimal mark.
    if (text.kind != JsonValue::String || number.kind != JsonValue::Number ||
        !kalvor::fuzz::isVerdictLeakText(text.text))
        return false;
    const std::optional<double> read = kalvor::parseNumber(text.text, ".");
    const double value = std::strtod(number.text.c_str(), nullptr);
    // Allows half a unit in the seventh decimal, widened by a factor of 1 + 1e-9, plus a relative
    // 1e-15. For the value 0.123456789, the text 0.1234568 differs by about 1.1e-8 and passes,
    // while 0.12346 differs by about 3.2e-6 and fails.
    return read && std::fabs(*read - value) <= 0.5e-7 * (1 + 1e-9) + std::fabs(value) * 1e-15;
}

// The JSON report of a computing command; returns its convertedText.
std::string checkJsonReport(const std::vector<std::string_view> &args, const Outcome &outcome)
{
    const auto detail = [&] { return shown(args, outcome); };
    // The report is exactly one line: its only newline is the last character.
    FUZZ_CHECK(outcome.out.ends_with("}\n") && outcome.out.find('\n') == outcome.out.size() - 1,
               detail());
    // With that newline removed, the object must be the whole text, because document() refuses
    // anything after it.
    JsonReader reader(std::string_view(outcome.out).substr(0, outcome.out.size() - 1));
    FUZZ_CHECK(reader.document(), detail());
    const auto &members = reader.members();
    // A missing key fails the check, and the message names the key.
    const auto member = [&](const char *key) {
        const auto found = members.find(key);
        FUZZ_CHECK(found != members.end(), detail() + "\n    no \"" + key + "\"");
        return found->second;
    };
    const JsonValue ok = member("ok");
    // Success and VerdictFail both mean a result was computed; ok must read true exactly then and
    // false otherwise.
    const bool answered =
        outcome.code == kalvor::cli::Success || outcome.code == kalvor::cli::VerdictFail;
    FUZZ_CHECK(ok.text == (answered ? "true" : "false"), detail());
    // The unit must be one that findLeakUnit knows, whatever the outcome.
    FUZZ_CHECK(kalvor::findLeakUnit(member("unit").text) >= 0, detail());
    // A verdict is there exactly when the exit code tells one.
    if (const auto verdict = members.find("verdict"); verdict != members.end()) {
        // The expected word follows the exit code, and for InputProblem the verdict member must be
        // null.
        const std::string_view expected = outcome.code == kalvor::cli::Success       ? "pass"
                                          : outcome.code == kalvor::cli::VerdictFail ? "fail"
                                                                                     : "null";
        FUZZ_CHECK(verdict->second.text == expected, detail());
        const auto judged = members.find("judged_by");
        // When a result exists, the measured text is checked against the count per minute if
        // judged_by is count, and otherwise against the measured value in the converted unit.
        if (answered && judged != members.end() && judged->second.text == "count")
            FUZZ_CHECK(
                leakTextMatches(member("measuredCountText"), member("measured_count_per_min")),
                detail());
        else if (answered)
            FUZZ_CHECK(
                leakTextMatches(member("measuredConvertedText"), member("measuredConverted")),
                detail());
    } else {
        // With no verdict member, the exit code must not report a failed verdict.
        FUZZ_CHECK(outcome.code != kalvor::cli::VerdictFail, detail());
    }
    // A refused computation names its error and leaves all four result values null, so there is no
    // converted text to compare.
    if (!answered) {
        FUZZ_CHECK(member("error").kind == JsonValue::String && !member("error").text.empty(),
                   detail());
        for (const char *key : {"leak", "leakText", "converted", "convertedText"})
            FUZZ_CHECK(member(key).text == "null", detail());
        return {};
    }
    // Both the leak and its converted form must have texts that read back to their numbers; the
    // converted text is returned for comparison with the plain output.
    FUZZ_CHECK(leakTextMatches(member("leakText"), member("leak")), detail());
    FUZZ_CHECK(leakTextMatches(member("convertedText"), member("converted")), detail());
    return member("convertedText").text;
}

// "PASS measured X UNIT, limit Y UNIT, P %" or "..., no visible leakage allowed"; returns Y. A
// standard held as data may judge counts per minute, and says what it assumed at the end.
std::string checkVerdictLine(std::string_view line, const auto &detail, bool sized = false)
{
    // A sized line ends with what it assumed, after ", at ", and that tail is cut off before
    // parsing.
    if (sized) {
        if (const size_t at = line.find(", at "); at != std::string_view::npos)
            line = line.substr(0, at);
    }
    // Count units are accepted only for sized commands, in addition to every unit that
    // findLeakUnit knows.
    const auto isUnit = [&](std::string_view unit) {
        return kalvor::findLeakUnit(unit) >= 0 ||
               (sized && (unit == "bubbles/min" || unit == "drops/min"));
    };
    const auto take = [&](std::string_view expected) {
        FUZZ_CHECK(line.starts_with(expected), detail());
        line.remove_prefix(expected.size());
    };
    // Reads a number up to the next space, then a unit up to end, and leaves line after end. With
    // U a known unit, "PASS measured 0.5 U, limit 2 U, 25 %" gives 0.5 and then 2, and leaves "25
    // %".
    const auto leakThenUnit = [&](std::string_view end) {
        const size_t space = line.find(' ');
        FUZZ_CHECK(space != std::string_view::npos, detail());
        const std::string leak(line.substr(0, space));
        FUZZ_CHECK(kalvor::fuzz::isVerdictLeakText(leak), detail());
        line.remove_prefix(space + 1);
        const size_t unitEnd = line.find(end);
        FUZZ_CHECK(unitEnd != std::string_view::npos, detail());
        FUZZ_CHECK(isUnit(line.substr(0, unitEnd)), detail());
        line.remove_prefix(unitEnd + end.size());
        return leak;
    };
    // The caller passes only lines that start with PASS or FAIL, both four letters long, so
    // dropping four characters works for either.
    const bool pass = line.starts_with("PASS");
    line.remove_prefix(4);
    take(" measured ");
    const std::string measured = leakThenUnit(", limit ");
    // In the check below, equal measured and limit values count as a pass; both are compared as
    // long double values read from their texts.
    const std::string limit = leakThenUnit(", ");
    // What the line shows never contradicts its verdict.
    FUZZ_CHECK((std::strtold(measured.c_str(), nullptr) <= std::strtold(limit.c_str(), nullptr)) ==
                   pass,
               detail());
    // Unless no visible leakage is allowed, the line ends in a percentage made of digits and dots,
    // which is at most 100 exactly when the line says PASS. In the trace above, 25 is at most 100,
    // which agrees with PASS.
    if (line != "no visible leakage allowed") {
        FUZZ_CHECK(line.ends_with(" %"), detail());
        line.remove_suffix(2);
        FUZZ_CHECK(!line.empty() && line.find_first_not_of("0123456789.") == std::string_view::npos,
                   detail());
        FUZZ_CHECK((std::strtold(std::string(line).c_str(), nullptr) <= 100) == pass, detail());
    }
    // Returns the limit's text, which the caller compares with the JSON report's convertedText.
    return limit;
}

// A table is CSV of nine columns (eleven for a standard held as data), one row per size; exit 0
// when every row has its limit.
void checkTable(const Outcome &outcome, const auto &detail, bool sized)
{
    // A sized table has one more column before the limit and another before the status: the limit
    // moves from column 3 to 4 and the status from 7 to 9, with the message right after the
    // status.
    const size_t columns = sized ? 11 : 9;
    const size_t limitColumn = sized ? 4 : 3;
    const size_t statusColumn = sized ? 9 : 7;
    // VerdictFail is never expected from a table.
    FUZZ_CHECK(outcome.code != kalvor::cli::VerdictFail, detail());
    // Empty output is allowed only for an input problem.
    if (outcome.out.empty()) {
        FUZZ_CHECK(outcome.code == kalvor::cli::InputProblem, detail());
        return;
    }
    // Read with the reader's default separator; every record, the header included, must parse
    // cleanly and have the full width.
    kalvor::csv::Reader reader = kalvor::csv::Reader::fromText(outcome.out);
    size_t records = 0;
    bool allOk = true;
    while (reader.next()) {
        const auto fields = reader.fields();
        FUZZ_CHECK(reader.problem() == kalvor::csv::RecordProblem::None && fields.size() == columns,
                   detail());
        // The first record is the header and has no status.
        if (records++ == 0)
            continue;
        const std::string_view status = fields[statusColumn];
        const std::string_view message = fields[statusColumn + 1];
        FUZZ_CHECK(kalvor::fuzz::isStatusWord(status), detail());
        // An ok row carries a leak text with '.' and no message; any other status leaves the limit
        // empty and gives a message.
        if (status == "ok")
            FUZZ_CHECK(kalvor::fuzz::isLeakText(fields[limitColumn], ".") && message.empty(),
                       detail());
        else
            FUZZ_CHECK(fields[limitColumn].empty() && !message.empty(), detail());
        allOk = allOk && status == "ok";
    }
    // At least one size row must follow the header.
    FUZZ_CHECK(records > 1, detail());
    // Exit Success exactly when every row is ok, so a single problem row makes the exit a
    // different code.
    FUZZ_CHECK((outcome.code == kalvor::cli::Success) == allOk, detail());
}

// True when the command names a size standard held as data.
bool isSizedCommand(std::string_view command)
{
    return kalvor::sizestd::findSizeStandard(command) >= 0;
}

// Commands whose output is a leak text, a verdict line or a JSON report, which the rest of the
// checks below parse.
bool isComputingCommand(std::string_view command)
{
    return command == "en12266" || command == "iec60534" || command == "convert" ||
           isSizedCommand(command);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string_view input(reinterpret_cast<const char *>(data), size);
    std::vector<std::string_view> args;
    // Splits at each NUL. A final piece without a NUL is an argument too, and a trailing NUL adds
    // none: a\0b gives a and b, a\0 gives only a, and a lone \0 gives one empty argument.
    for (size_t begin = 0; begin < input.size();) {
        const size_t end = std::min(input.find('\0', begin), input.size());
        args.push_back(input.substr(begin, end - begin));
        begin = end + 1;
    }

    // A batch reads a file it is given: not the fuzzer's business (fuzz_batch feeds it lists).
    if (!args.empty() && args[0] == "batch") {
        // Only batch itself, "-" and options may appear; any other argument could be a file to
        // read, so the input is dropped.
        for (const std::string_view arg : args) {
            if (arg != "batch" && arg != "-" && !arg.starts_with("--"))
                return 0;
        }
    }

    const Outcome outcome = run(args);
    const auto detail = [&] { return shown(args, outcome); };
    switch (outcome.code) {
    case kalvor::cli::Success:
    case kalvor::cli::VerdictFail:
        // A result needs newline-terminated output and nothing on standard error.
        FUZZ_CHECK(!outcome.out.empty() && outcome.out.ends_with('\n'), detail());
        FUZZ_CHECK(outcome.err.empty(), detail());
        break;
    case kalvor::cli::InputProblem:
        // A problem must write more than an empty line to standard error.
        FUZZ_CHECK(outcome.err.size() > 1 && outcome.err.ends_with('\n'), detail());
        break;
    // A usage error needs nothing beyond these stream rules.
    case kalvor::cli::UsageError:
        FUZZ_CHECK(outcome.err.find("usage: leakcalc") != std::string::npos, detail());
        FUZZ_CHECK(outcome.out.empty(), detail());
        return 0;
    // Any other exit code fails, because the negated literal is always false.
    default:
        FUZZ_CHECK(!"an exit code of 0, 1, 2 or 3", detail());
    }

    const std::string_view command = args.empty() ? std::string_view() : args[0];
    // --version as the first argument prints the program name and succeeds.
    if (command == "--version") {
        FUZZ_CHECK(outcome.out.starts_with("leakcalc ") && outcome.code == kalvor::cli::Success,
                   detail());
        return 0;
    }
    // --help after a command gives its usage.
    if (std::any_of(args.begin() + (args.empty() ? 0 : 1), args.end(),
                    [](std::string_view arg) { return arg == "--help" || arg == "-h"; })) {
        // Any --help or -h after the first argument must give usage on standard output with
        // Success, whatever else is given.
        FUZZ_CHECK(outcome.code == kalvor::cli::Success &&
                       outcome.out.starts_with("usage: leakcalc"),
                   detail());
        return 0;
    }
    // Batch must refuse with an input problem and print nothing.
    if (command == "batch") {
        // Standard input is empty here: no header.
        FUZZ_CHECK(outcome.code == kalvor::cli::InputProblem && outcome.out.empty(), detail());
        return 0;
    }
    // A table is sized when its second argument names a size standard held as data.
    if (command == "table") {
        checkTable(outcome, detail, args.size() > 1 && isSizedCommand(args[1]));
        return 0;
    }
    if (!isComputingCommand(command)) {
        // Help and the unit list print fixed texts.
        if (command == "units") {
            // The units command prints each name in kLeakUnits on its own line, in that order, and
            // nothing else.
            std::string list;
            for (const kalvor::LeakUnit &unit : kalvor::kLeakUnits)
                list += std::string(unit.text) + "\n";
            FUZZ_CHECK(outcome.out == list, detail());
        } else {
            // Any other command that is not a computing one and got past the usage error prints
            // the usage text on standard output.
            FUZZ_CHECK(outcome.out.starts_with("usage: leakcalc"), detail());
        }
        return 0;
    }

    // A JSON report is checked on its own, because there is no plain output to compare it with.
    if (outcome.out.starts_with('{')) {
        checkJsonReport(args, outcome);
        return 0;
    }
    // The plain result is one leak text or one verdict line, or nothing at all after a problem.
    std::string_view line(outcome.out.data(), outcome.out.empty() ? 0 : outcome.out.size() - 1);
    // line is the output without its last character, which is the newline that the result rules
    // require.
    const bool sized = isSizedCommand(command);
    // A standard held as data may judge counts, not the limit in the unit.
    const bool counts = sized && (line.find(" bubbles/min, limit ") != std::string_view::npos ||
                                  line.find(" drops/min, limit ") != std::string_view::npos);
    // limit starts as the whole line and is narrowed below to the text that is compared with the
    // JSON report.
    std::string limit(line);
    // A PASS line needs exit Success and a FAIL line needs any other code; the verdict line then
    // gives its limit text.
    if (line.starts_with("PASS ") || line.starts_with("FAIL ")) {
        FUZZ_CHECK(line.starts_with(outcome.code == kalvor::cli::Success ? "PASS" : "FAIL"),
                   detail());
        limit = checkVerdictLine(line, detail, sized);
    } else if (outcome.code == kalvor::cli::Success) {
        // What a standard held as data rests on follows the limit: "2.4 at 0.15 ml per bubble".
        if (const size_t at = line.find(" at "); sized && at != std::string_view::npos)
            line = line.substr(0, at);
        limit = line;
        // After the cut, the rest must be one leak text with '.' as its decimal mark.
        FUZZ_CHECK(kalvor::fuzz::isLeakText(line, "."), detail());
    } else {
        // Without a PASS or FAIL line, an exit other than Success must print nothing. A
        // VerdictFail run cannot pass here, because the rules above demand output from it.
        FUZZ_CHECK(outcome.out.empty(), detail());
    }

    // The same command with --json first among the options says the same.
    std::vector<std::string_view> jsonArgs = args;
    // args is not empty here, since an empty command is not a computing one, so --json goes right
    // after the command.
    jsonArgs.insert(jsonArgs.begin() + 1, "--json");
    const Outcome json = run(jsonArgs);
    // The JSON run must end with the same exit code and write the same standard error.
    FUZZ_CHECK(json.code == outcome.code && json.err == outcome.err,
               detail() + "\n    with --json: " + shown(jsonArgs, json));
    const std::string converted = checkJsonReport(jsonArgs, json);
    // Skipped after a problem, where convertedText is empty, and when the line judged counts,
    // whose limit is a count rather than the converted leak.
    if (outcome.code != kalvor::cli::InputProblem && !counts)
        FUZZ_CHECK(converted == limit, detail() + "\n    with --json: " + shown(jsonArgs, json));
    return 0;
}
