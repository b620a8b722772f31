#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/verdict/judgement.h"

// A test record: what was calculated, what was measured and the verdict, as saved for a valve's
// test certificate. Every number is kept as text with a "." (machine form), the measured and
// limit values in m³/h as the shortest text that reads back as the same double. Names, choices
// and words are kept as keys that do not depend on the language ("in.60534.ListClass1PIN",
// "iec60534:6"), and read in the language of the reader (core/records/recordformat.h);
// records of older versions kept the texts shown when saving, which read as they are.
namespace kalvor {

struct RecordLine
{
    std::string name;      // a key ("set.GasT1", "iec.P1"), or an older record's text ("P in")
    std::string value;     // "3.5", "yes"
    std::string unit;      // "bar", "m³/h"; empty for none
    std::string formula{}; // of a working step: "Δp = P1 − P2"; empty for none
};

struct TestRecord
{
    std::int64_t id = 0;   // given by the store
    std::string createdAt; // local date and time, "2026-12-12 22:35:03"
    std::string standard;  // "EN 12266" or "IEC 60534-4"
    std::string choice;    // "D, Water" (the rate and medium) or "iec60534:6" (the leak case)
    std::vector<RecordLine> inputs;
    std::vector<RecordLine> settings; // the settings the calculation used
    std::vector<RecordLine> steps;    // the working, in order
    std::string limitCubicMetresPerHour;
    std::string limit; // in unit
    std::string unit;
    std::string measurement;                // as given: "3 bubbles / 60 s", "0.45 ml/min"
    std::string measuredCubicMetresPerHour; // empty when nothing was measured
    Judgement verdict = Judgement::NotJudged;
    std::string verdictWord; // an older version's word for the verdict, kept as it was saved
    std::string percent;     // of the limit; empty for a limit of 0
    std::string valveTag;
    std::string serialNumber;
    std::string operatorName;
    // Why the store could not read the record (a value larger than it reads); empty when it
    // could. Such a record has its id alone.
    std::string unreadable;
    std::string programVersion; // of the program that saved it; empty for older records
};

} // namespace kalvor
