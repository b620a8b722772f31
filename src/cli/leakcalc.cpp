#include <cwchar>
#include <string>
#include <string_view>
#include <vector>

#include "cli/commandline.h"
#include "cli/platform.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

int runCommand(const std::vector<std::string_view> &args)
{
    kalvor::cli::ProcessStreams streams(kalvor::cli::writesCsv(args));
    return kalvor::cli::run(args, streams);
}

} // namespace

#ifdef _WIN32

// Windows hands over the arguments in UTF-16 whatever the console's code page; the command line
// takes them in UTF-8, as on Linux.
int wmain(int argc, wchar_t **argv)
{
    // The formulas run in x87 extended precision, as on Linux. MinGW's start-up sets it; a
    // runtime that left the x87 unit at double precision would change results in the last bits.
    unsigned short control = 0;
    __asm__ volatile("fnstcw %0" : "=m"(control));
    control |= 0x300; // precision control: 64-bit significand
    __asm__ volatile("fldcw %0" : : "m"(control));

    std::vector<std::string> texts;
    texts.reserve(static_cast<size_t>(argc));
    for (int i = 1; i < argc; ++i) {
        const int wideSize = static_cast<int>(std::wcslen(argv[i]));
        const int size =
            WideCharToMultiByte(CP_UTF8, 0, argv[i], wideSize, nullptr, 0, nullptr, nullptr);
        std::string text(static_cast<size_t>(size), '\0');
        WideCharToMultiByte(CP_UTF8, 0, argv[i], wideSize, text.data(), size, nullptr, nullptr);
        texts.push_back(std::move(text));
    }
    return runCommand(std::vector<std::string_view>(texts.begin(), texts.end()));
}

#else

int main(int argc, char **argv)
{
    return runCommand(std::vector<std::string_view>(argv + 1, argv + argc));
}

#endif
