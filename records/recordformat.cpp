/*
 * Turns a test record's stored texts into text for a person in a language: machine-form numbers
 * get the language's separator, verdicts become catalogue words, ISO dates are reordered for
 * German, and labels are looked up in the records screen's catalogue entries. The functions share
 * no state; localNumber relies on isMachineNumber, while localNumbersIn converts any "." that sits
 * between digits.
 */
#include "recordformat.h"

namespace kalvor {

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Digits with at most one ".", then at most an exponent: what the calculators write.
bool isMachineNumber(std::string_view text)
{
    size_t i = 0;
    bool digits = false;
    bool point = false;
    for (; i < text.size(); ++i) {
        if (isDigit(text[i]))
            digits = true;
        else if (text[i] == '.' && !point)
            point = true;
        else
            break;
    }
    if (!digits)
        return false;
    // An exponent needs at least one digit after its optional sign: "1.2e-05" ends at its length
    // and passes, while "1e" or "1e+" is refused.
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            ++i;
        const size_t exponent = i;
        while (i < text.size() && isDigit(text[i]))
            ++i;
        if (i == exponent)
            return false;
    }
    // Text after the number, as in "3 bubbles", or a second ".", stops the scan early and fails
    // here.
    return i == text.size();
}

} // namespace

std::string localNumber(std::string_view text, std::string_view separator)
{
    std::string shown(text);
    if (!isMachineNumber(text))
        return shown;
    // A machine number holds at most one ".", so "3.5" with "," gives "3,5" and "1.2e-05" gives
    // "1,2e-05".
    if (const size_t point = shown.find('.'); point != std::string::npos)
        shown.replace(point, 1, separator);
    return shown;
}

std::string localNumbersIn(std::string_view text, std::string_view separator)
{
    std::string shown;
    for (size_t i = 0; i < text.size(); ++i) {
        // Only a "." with a digit on each side is changed, so "7.5 s" becomes "7,5 s" while a
        // closing "end." stays as it is.
        if (text[i] == '.' && i > 0 && i + 1 < text.size() && isDigit(text[i - 1]) &&
            isDigit(text[i + 1]))
            shown += separator;
        else
            shown += text[i];
    }
    return shown;
}

std::string verdictText(std::string_view verdict, Language language)
{
    if (verdict == "Pass")
        return recordText("Message_VerdictPass", language);
    if (verdict == "Fail")
        return recordText("Message_VerdictFail", language);
    if (verdict.empty())
        return recordText("Message_VerdictNone", language);
    return std::string(verdict);
}

std::string localDate(std::string_view createdAt, Language language)
{
    // "YYYY-MM-DD" and whatever follows it.
    const bool isoDate = createdAt.size() >= 10 && createdAt[4] == '-' && createdAt[7] == '-' &&
                         isDigit(createdAt[0]) && isDigit(createdAt[3]) && isDigit(createdAt[5]) &&
                         isDigit(createdAt[6]) && isDigit(createdAt[8]) && isDigit(createdAt[9]);
    // English, and any text not starting with the date form, come back unchanged.
    if (language != Language::German || !isoDate)
        return std::string(createdAt);
    std::string shown;
    shown.append(createdAt.substr(8, 2)).append(".");
    shown.append(createdAt.substr(5, 2)).append(".");
    shown.append(createdAt.substr(0, 4));
    // Whatever follows the first ten characters, such as " 22:35:03", is kept after the reordered
    // date.
    shown.append(createdAt.substr(10));
    return shown;
}

std::string recordText(std::string_view target, Language language)
{
    const CatalogueEntry *entry = findCatalogueEntry(Screen::Records, target);
    // A target with no catalogue entry gives an empty text rather than the target itself.
    return entry ? std::string(entry->text(language)) : std::string();
}

} // namespace kalvor
