#pragma once

#include "cli/commandline.h"
#include "cli/valve.h"
#include "core/numbers/csv.h"

namespace kalvor::cli {

// Runs every valve of a CSV list, one per record after the header, and writes each record's
// columns again with the outcome's columns after them. Ends with a failed verdict when a valve
// fails, else with an input problem when a row has one or the header is missing.
Outcome runBatch(csv::Reader &reader, RunSettings &settings, Streams &streams);

} // namespace kalvor::cli
