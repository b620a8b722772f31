#pragma once

#include "cli/commandline.h"
#include "cli/valve.h"
#include "core/numbers/csv.h"

namespace kalvor::cli {

// Runs every valve of a CSV list, one per record after the header, and writes each record's
// columns again with the outcome's columns after them. Returns the exit code: VerdictFail when
// a valve fails its verdict, else InputProblem when a row has a problem or the header is
// missing, else Success.
int runBatch(csv::Reader &reader, RunSettings &settings, Streams &streams);

} // namespace kalvor::cli
