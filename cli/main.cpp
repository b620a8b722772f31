#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "cli/commandline.h"

int main(int argc, char **argv)
{
    std::vector<std::string_view> args(argv + 1, argv + argc);
    std::string out;
    std::string err;
    const int code = kalvor::cli::run(args, out, err);
    // Output that did not arrive (a full disk, a closed standard output) is a failure, never
    // a success with nothing written.
    const bool written =
        std::fwrite(out.data(), 1, out.size(), stdout) == out.size() && std::fflush(stdout) == 0;
    const int writeError = errno;
    std::fwrite(err.data(), 1, err.size(), stderr);
    if (!written) {
        std::fprintf(stderr, "leakcalc: the output could not be written: %s\n",
                     std::strerror(writeError));
        return kalvor::cli::InputProblem;
    }
    return code;
}
