#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A test record: what was calculated, what was measured and the verdict, as saved for a valve's
// test certificate. Every number is kept as text with a "." (machine form); the windows and the
// test sheet show it with the decimal mark of the language. Names and words are kept as they
// were shown when the record was saved.
namespace kalvor {

struct RecordLine
{
    std::string name;  // "P in", "x", "Kv"
    std::string value; // "3.5", "yes"
    std::string unit;  // "bar", "m³/h"; empty for none
};

struct TestRecord
{
    std::int64_t id = 0;   // given by the store
    std::string createdAt; // local date and time, "2026-12-12 22:35:03"
    std::string standard;  // "EN 12266" or "IEC 60534-4"
    std::string choice;    // the rate and medium, or the leak case, as listed
    std::vector<RecordLine> inputs;
    std::vector<RecordLine> settings; // the settings the calculation used
    std::vector<RecordLine> steps;    // the working, in order
    std::string limitCubicMetresPerHour;
    std::string limit; // in unit
    std::string unit;
    std::string measurement;                // as given: "3 bubbles in 60 s", "0.45 ml/min"
    std::string measuredCubicMetresPerHour; // empty when nothing was measured
    std::string verdict;                    // "Pass", "Fail", or empty when not judged
    std::string percent;                    // of the limit; empty for a limit of 0
    std::string valveTag;
    std::string serialNumber;
    std::string operatorName;
    // Why the store could not read the record (a value larger than it reads); empty when it
    // could. Such a record has its id alone.
    std::string unreadable;
};

} // namespace kalvor
