#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "cli/commandline.h"

namespace {

// The process's standard streams, written without stdio's buffering: a batch hands over blocks
// of a megabyte.
class ProcessStreams : public kalvor::cli::Streams
{
public:
    long read(char *buffer, size_t size) override
    {
        for (;;) {
            const ssize_t count = ::read(STDIN_FILENO, buffer, size);
            if (count >= 0 || errno != EINTR)
                return count;
        }
    }

    bool write(std::string_view text) override
    {
        if (!writeAll(STDOUT_FILENO, text) && m_writeError == 0)
            m_writeError = errno;
        return m_writeError == 0;
    }

    void writeError(std::string_view text) override { writeAll(STDERR_FILENO, text); }

    bool errorIsTerminal() const override { return ::isatty(STDERR_FILENO) == 1; }

    // The error that kept standard output from being written; 0 when it all arrived.
    int writeError() const { return m_writeError; }

private:
    static bool writeAll(int descriptor, std::string_view text)
    {
        while (!text.empty()) {
            const ssize_t count = ::write(descriptor, text.data(), text.size());
            if (count < 0 && errno == EINTR)
                continue;
            if (count <= 0)
                return false;
            text.remove_prefix(static_cast<size_t>(count));
        }
        return true;
    }

    int m_writeError = 0;
};

} // namespace

int main(int argc, char **argv)
{
    std::vector<std::string_view> args(argv + 1, argv + argc);
    ProcessStreams streams;
    const int code = kalvor::cli::run(args, streams);
    // Output that did not arrive (a full disk, a closed standard output) is a failure, never
    // a success with nothing written.
    if (streams.writeError() != 0) {
        std::fprintf(stderr, "leakcalc: the output could not be written: %s\n",
                     std::strerror(streams.writeError()));
        return kalvor::cli::InputProblem;
    }
    return code;
}
