#pragma once

// Reading back what leakcalc wrote, for the command-line tests.

#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "core/numbers/csv.h"

namespace kalvortest {

// The records of a CSV text, each as its fields; a record that breaks the quoting fails the test.
inline std::vector<std::vector<std::string>> csvRecords(std::string_view text)
{
    kalvor::csv::Reader reader = kalvor::csv::Reader::fromText(text);
    std::vector<std::vector<std::string>> records;
    while (reader.next()) {
        EXPECT_EQ(reader.problem(), kalvor::csv::RecordProblem::None);
        records.emplace_back(reader.fields().begin(), reader.fields().end());
    }
    return records;
}

// The text of a JSON member that is a number, as the report wrote it.
inline std::string jsonNumber(const std::string &json, std::string_view key)
{
    const std::string marker = "\"" + std::string(key) + "\":";
    const size_t at = json.find(marker);
    if (at == std::string::npos)
        return "(none)";
    const size_t begin = at + marker.size();
    return json.substr(begin, json.find_first_of(",}", begin) - begin);
}

} // namespace kalvortest
