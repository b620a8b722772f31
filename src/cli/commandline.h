#pragma once

#include <chrono>
#include <span>
#include <string>
#include <string_view>

#include "cli/outcome.h"

// The leakcalc command line over the calculation library, kept apart from main() so that tests
// and fuzzers can run it in process.
namespace kalvor::cli {

// Where a command reads and writes: the process's standard streams in the program, strings in
// tests.
class Streams
{
public:
    virtual ~Streams() = default;
    // Reads standard input: up to size bytes, 0 at its end, -1 after an error.
    virtual long read(char *buffer, size_t size) = 0;
    // Writes to standard output; false when it could not be written.
    virtual bool write(std::string_view text) = 0;
    virtual void writeError(std::string_view text) = 0;
    // The error that kept standard output from being written (an errno); 0 when all of it
    // arrived or the streams cannot say.
    virtual int outputError() const { return 0; }
    // Standard error is a terminal: a batch shows its progress there.
    virtual bool errorIsTerminal() const = 0;
    // The clock that paces the progress.
    virtual std::chrono::steady_clock::time_point now() const
    {
        return std::chrono::steady_clock::now();
    }
};

// Strings as the standard streams.
class StringStreams : public Streams
{
public:
    explicit StringStreams(std::string_view input = {}, bool terminal = false)
        : m_input(input), m_terminal(terminal)
    {
    }
    long read(char *buffer, size_t size) override;
    bool write(std::string_view text) override;
    void writeError(std::string_view text) override;
    bool errorIsTerminal() const override { return m_terminal; }

    std::string out;
    std::string err;

private:
    std::string_view m_input;
    bool m_terminal;
};

// Runs one command; args excludes the program name. Returns the exit code.
int run(std::span<const std::string_view> args, Streams &streams);

// Whether the command writes CSV (table, batch), whose bytes, CRLF line ends included, go out
// as they are; everything else, their usage too, is text.
bool writesCsv(std::span<const std::string_view> args);

// The same with an empty standard input; whatever the command prints goes to out (standard
// output) and err (standard error).
int run(std::span<const std::string_view> args, std::string &out, std::string &err);

} // namespace kalvor::cli
