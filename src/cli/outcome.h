#pragma once

#include <optional>
#include <string>
#include <utility>

#include "core/text/messages.h"

// The command line's one way to say how a step went: a command ends with an Outcome, a step that
// gives something returns a Checked value. The core's statuses and the verdicts become exit
// codes here and nowhere else.
namespace kalvor::cli {

// A measured valve that leaks more than its limit ends with VerdictFail; in a batch that wins
// over InputProblem.
enum ExitCode { Success = 0, InputProblem = 1, UsageError = 2, VerdictFail = 3 };

// How a command ended, with what standard error must hear of it.
class [[nodiscard]] Outcome
{
public:
    static Outcome done() { return Outcome(Success, {}); }
    // A usage error: "leakcalc: " and the problem, then the usage.
    static Outcome usage(std::string problem) { return Outcome(UsageError, std::move(problem)); }
    // An input problem in the command line's own words ("leakcalc: cannot read ..."), or
    // already told where the user sees it (a batch row's message) when empty.
    static Outcome input(std::string message) { return Outcome(InputProblem, std::move(message)); }
    // What the core refused, told in its English message; done for a status that is ok.
    static Outcome of(const CalcStatus &status);
    // A verdict: a valve that leaks more than its limit fails.
    static Outcome ofVerdict(bool pass) { return pass ? done() : Outcome(VerdictFail, {}); }

    int exitCode() const { return m_code; }
    bool isUsage() const { return m_code == UsageError; }
    const std::string &message() const { return m_message; }

    // The outcome of a list: a failed verdict wins over a problem, so that a failing valve is
    // never taken for a typing error, and a problem over done.
    void add(const Outcome &row)
    {
        if (row.m_code == VerdictFail || (row.m_code != Success && m_code == Success))
            m_code = row.m_code;
    }

private:
    Outcome(ExitCode code, std::string message) : m_code(code), m_message(std::move(message)) {}

    ExitCode m_code;
    std::string m_message;
};

// A step that gives something: the value, or the problem that stands in its place.
template <typename T, typename Problem = Outcome> class [[nodiscard]] Checked
{
public:
    Checked(T value) : m_value(std::move(value)) {}
    Checked(Problem problem) : m_problem(std::move(problem)) {}

    bool ok() const { return !m_problem.has_value(); }
    const Problem &problem() const { return *m_problem; }
    T &operator*() { return m_value; }
    const T &operator*() const { return m_value; }
    T *operator->() { return &m_value; }
    const T *operator->() const { return &m_value; }

private:
    T m_value{};
    std::optional<Problem> m_problem;
};

} // namespace kalvor::cli
