// leakcalc batch, run in process on the input as its CSV valve list. Whatever the list holds, the
// output is well-formed CSV: the header and one row for each input record, each as wide as the
// header with the answer's columns, in UTF-8 whatever came in, and the exit code says what the
// rows say.

#include <algorithm>
#include <charconv>
#include <map>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cli/commandline.h"
#include "cli/valve.h"
#include "core/numbers/csv.h"
#include "fuzzcheck.h"
#include "core/standards/sizestandard.h"

namespace {

using kalvor::fuzz::escaped;

constexpr const char *kAnswerColumns[] = {"limit_m3h", "limit",  "limit_unit", "verdict",
                                          "percent",   "status", "message"};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string_view input(reinterpret_cast<const char *>(data), size);
    kalvor::cli::StringStreams streams(input);
    const std::vector<std::string_view> args = {"batch"};
    const int code = kalvor::cli::run(args, streams);
    const auto detail = [&] {
        return "input \"" + escaped(input) + "\"\n    exit " + std::to_string(code) + ", out \"" +
               escaped(streams.out) + "\", err \"" + escaped(streams.err) + "\"";
    };
    FUZZ_CHECK(code == kalvor::cli::Success || code == kalvor::cli::InputProblem ||
                   code == kalvor::cli::VerdictFail,
               detail());

    // The input's records: the header, then the rows.
    kalvor::csv::Reader in =
        kalvor::csv::Reader::fromText(input, kalvor::csv::Reader::kChooseSeparator);
    size_t inputRecords = 0;
    while (in.next())
        ++inputRecords;
    if (streams.out.empty()) {
        // Refused before any row: no header.
        FUZZ_CHECK(code == kalvor::cli::InputProblem && streams.err.starts_with("leakcalc: "),
                   detail());
        return 0;
    }
    FUZZ_CHECK(streams.err.empty(), detail());
    // Whatever bytes came in, UTF-8 goes out.
    FUZZ_CHECK(kalvor::isUtf8(streams.out), detail());

    // The output in the input's separator and decimal mark, its answers found by their names.
    kalvor::csv::Reader out = kalvor::csv::Reader::fromText(streams.out, in.separator());
    const std::string decimalMark = in.separator() == ';' ? "," : ".";
    size_t records = 0;
    bool anyProblem = false;
    bool anyFail = false;
    size_t width = 0;
    std::map<std::string, size_t> column;
    while (out.next()) {
        const auto fields = out.fields();
        FUZZ_CHECK(out.problem() == kalvor::csv::RecordProblem::None, detail());
        if (records++ == 0) {
            width = fields.size();
            for (size_t i = 0; i < fields.size(); ++i) {
                // Blanks around a name do not count; blanks inside it do ("s tatus").
                std::string name(fields[i]);
                name.erase(0, name.find_first_not_of(" \t"));
                name.erase(name.find_last_not_of(" \t") + 1);
                std::transform(name.begin(), name.end(), name.begin(),
                               [](char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; });
                column.emplace(name, i);
            }
            for (const char *name : kAnswerColumns)
                FUZZ_CHECK(column.contains(name), detail());
            continue;
        }
        FUZZ_CHECK(fields.size() == width, detail());
        const auto answer = [&](const char *name) { return fields[column.at(name)]; };
        const std::string_view limitM3h = answer("limit_m3h");
        const std::string_view limit = answer("limit");
        const std::string_view verdict = answer("verdict");
        const std::string_view percent = answer("percent");
        const std::string_view status = answer("status");
        const std::string_view message = answer("message");
        FUZZ_CHECK(kalvor::fuzz::isStatusWord(status), detail());
        if (status == "ok") {
            std::string number(limitM3h);
            std::replace(number.begin(), number.end(), ',', '.');
            double value = 0;
            const auto [end, ec] =
                std::from_chars(number.data(), number.data() + number.size(), value);
            FUZZ_CHECK(ec == std::errc() && end == number.data() + number.size() && value >= 0,
                       detail());
            std::string limitText(limit);
            std::replace(limitText.begin(), limitText.end(), ',', '.');
            FUZZ_CHECK(kalvor::fuzz::isVerdictLeakText(limitText), detail());
            FUZZ_CHECK(limit.find(decimalMark == "," ? '.' : ',') == std::string_view::npos,
                       detail());
            // A standard held as data says what an answer rests on, or the counts it judged.
            const bool sized = kalvor::sizestd::findSizeStandard(answer("standard")) >= 0;
            FUZZ_CHECK(message.empty() || (sized && (message.starts_with("at ") ||
                                                     message.starts_with("measured "))),
                       detail());
            FUZZ_CHECK(verdict.empty() || verdict == "pass" || verdict == "fail", detail());
            FUZZ_CHECK(verdict.empty() || !percent.empty() || limitM3h == "0", detail());
            anyFail = anyFail || verdict == "fail";
        } else {
            FUZZ_CHECK(limitM3h.empty() && limit.empty() && verdict.empty() && percent.empty(),
                       detail());
            FUZZ_CHECK(!message.empty(), detail());
            anyProblem = true;
        }
    }
    FUZZ_CHECK(records == inputRecords, detail());
    const int expected = anyFail      ? kalvor::cli::VerdictFail
                         : anyProblem ? kalvor::cli::InputProblem
                                      : kalvor::cli::Success;
    FUZZ_CHECK(code == expected, detail());
    return 0;
}
