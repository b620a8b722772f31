#include <cstdio>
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
    std::fwrite(out.data(), 1, out.size(), stdout);
    std::fwrite(err.data(), 1, err.size(), stderr);
    return code;
}
