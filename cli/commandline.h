#pragma once

#include <span>
#include <string>
#include <string_view>

// The leakcalc command line over the calculation library, kept apart from main() so that tests
// and fuzzers can run it in process.
namespace kalvor::cli {

// A measured valve that leaks more than its limit ends with VerdictFail.
enum ExitCode { Success = 0, InputProblem = 1, UsageError = 2, VerdictFail = 3 };

// Runs one command; args excludes the program name. Whatever the program prints goes to out
// (standard output) and err (standard error).
int run(std::span<const std::string_view> args, std::string &out, std::string &err);

} // namespace kalvor::cli
