// leakcalc batch, run in process on the input as its CSV valve list. Whatever the list holds, the
// output is well-formed CSV: the header and one row for each input record, each as wide as the
// header with the outcome columns, and the exit code says what the rows say.

#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cli/commandline.h"
#include "data/csv.h"
#include "fuzzcheck.h"

namespace {

using kalvor::fuzz::escaped;

constexpr size_t kOutcomeColumns = 6;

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
    kalvor::csv::Reader in = kalvor::csv::Reader::fromText(input);
    size_t inputRecords = 0;
    size_t headerWidth = 0;
    while (in.next()) {
        if (inputRecords++ == 0)
            headerWidth = in.fields().size();
    }
    if (streams.out.empty()) {
        // Refused before any row: no header.
        FUZZ_CHECK(code == kalvor::cli::InputProblem && streams.err.starts_with("leakcalc: "),
                   detail());
        return 0;
    }
    FUZZ_CHECK(streams.err.empty(), detail());

    kalvor::csv::Reader out = kalvor::csv::Reader::fromText(streams.out);
    size_t records = 0;
    bool anyProblem = false;
    bool anyFail = false;
    const size_t width = headerWidth + kOutcomeColumns;
    while (out.next()) {
        const auto fields = out.fields();
        FUZZ_CHECK(out.problem() == kalvor::csv::RecordProblem::None, detail());
        FUZZ_CHECK(fields.size() == width, detail());
        if (records++ == 0) {
            FUZZ_CHECK(fields[width - 2] == "status" && fields[width - 1] == "message", detail());
            continue;
        }
        const std::string_view limitM3h = fields[headerWidth];
        const std::string_view limit = fields[headerWidth + 1];
        const std::string_view verdict = fields[headerWidth + 3];
        const std::string_view status = fields[headerWidth + 4];
        const std::string_view message = fields[headerWidth + 5];
        FUZZ_CHECK(kalvor::fuzz::isStatusWord(status), detail());
        if (status == "ok") {
            double value = 0;
            const auto [end, ec] =
                std::from_chars(limitM3h.data(), limitM3h.data() + limitM3h.size(), value);
            FUZZ_CHECK(ec == std::errc() && end == limitM3h.data() + limitM3h.size() && value >= 0,
                       detail());
            FUZZ_CHECK(kalvor::fuzz::isLeakText(limit, "."), detail());
            FUZZ_CHECK(message.empty(), detail());
            FUZZ_CHECK(verdict.empty() || verdict == "pass" || verdict == "fail", detail());
            anyFail = anyFail || verdict == "fail";
        } else {
            FUZZ_CHECK(limitM3h.empty() && limit.empty() && verdict.empty(), detail());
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
