#include "shownpercent.h"

#include <cmath>

#include "core/verdict/measurement.h"

namespace kalvor {

namespace {

constexpr long double kSmallest = 0.001L;
constexpr long double kLargestPlain = 1e6L;
// A fail just over the limit with more decimals than this has no room in the field.
constexpr std::size_t kMostDecimals = 3;

std::string superscript(int number)
{
    static constexpr const char *kDigits[] = {"⁰", "¹", "²", "³", "⁴", "⁵", "⁶", "⁷", "⁸", "⁹"};
    const std::string plain = std::to_string(number);
    std::string raised;
    for (const char digit : plain)
        raised += digit == '-' ? "⁻" : kDigits[digit - '0'];
    return raised;
}

} // namespace

std::string shownPercent(long double percent, bool pass, std::string_view separator)
{
    const std::string plain = formatPercent(percent, pass, separator);
    if (plain.empty() || percent == 0)
        return plain;
    if (percent < kSmallest)
        return "< 0" + std::string(separator) + "001";
    if (const auto mark = plain.find(separator);
        !pass && percent > 100 && mark != std::string::npos &&
        plain.size() - mark - separator.size() > kMostDecimals)
        return "> 100";
    if (percent < kLargestPlain)
        return plain;
    // The digits are formatPercent's, of the share scaled into 1 to 10; a pass is never this
    // large, so its rule on 100 does not touch them.
    int exponent = static_cast<int>(std::floor(std::log10(percent)));
    std::string mantissa = formatPercent(percent / std::pow(10.0L, exponent), true, separator);
    if (mantissa == "10") {
        mantissa = "1";
        ++exponent;
    } else if (mantissa.empty() || mantissa == "0") {
        return plain;
    }
    // Narrow spaces: the German fail with a two-digit power still fits the verdict field.
    return mantissa + "\u202F×\u202F10" + superscript(exponent);
}

} // namespace kalvor
