#pragma once

#include <string>
#include <string_view>

#include "i18n/catalogue.h"

// How a test record reads to a person: its numbers with the decimal mark of the language, the
// verdict in words, the date in the language's order, and the labels of the records window and
// the test sheet. Plain text, shared by the window, the test sheet and the CSV file.
namespace kalvor {

// A number kept in machine form ("3.5", "1.2e-05") with the separator in place of the "."; any
// other text ("yes", "3 bubbles in 60 s") as it is.
std::string localNumber(std::string_view text, std::string_view separator);

// Every number within a text ("0.45 ml/min", "3 bubbles in 7.5 s") with the separator: a "."
// between two digits.
std::string localNumbersIn(std::string_view text, std::string_view separator);

// "Pass" and "Fail" in words of the language; "not judged" for an empty verdict; anything else
// as it was saved.
std::string verdictText(std::string_view verdict, Language language);

// "2026-12-12 22:35:03" as "12.12.2026 22:35:03" in German; a text of another form as it is.
std::string localDate(std::string_view createdAt, Language language);

// A text of the records window or the test sheet ("Message_SheetTitle"); empty if none.
std::string recordText(std::string_view target, Language language);

} // namespace kalvor
