// One calculation including the formatting of its result, as a window runs it on Calculate.
#include <benchmark/benchmark.h>

#include "core/numbers/numbertext.h"
#include "core/standards/en12266.h"
#include "core/standards/iec60534.h"
#include "core/units/leakrate.h"

using namespace kalvor;

// Times one EN 12266 run for rate D, gas and the input "50", together with the text of its limit
// and of that limit converted with unit 2.
static void En12266WithFormatting(benchmark::State &state)
{
    for (auto _ : state) {
        const en12266::Result result = en12266::compute(
            {en12266::Rate::D, sizestd::Medium::Gas, readNumber("50", "."), false});
        std::string leak = formatLeak(result.leak, ".");
        // The optional from convertLeak is dereferenced without a check, so this unit must give a
        // value.
        std::string converted = formatLeak(*convertLeak(result.leak, 2), ".");
        // DoNotOptimize keeps the otherwise unused results from being optimised away, which would
        // leave nothing to time.
        benchmark::DoNotOptimize(result);
        benchmark::DoNotOptimize(leak);
        benchmark::DoNotOptimize(converted);
    }
}
BENCHMARK(En12266WithFormatting);

static void Iec60534GasWithFormatting(benchmark::State &state)
{
    // The settings are read once, as a window reads them before a run; the inputs at each run.
    iec60534::Inputs inputs;
    inputs.leakCase = iec60534::LeakCase::GasII;
    // Settings are read from the factory texts with a point as the decimal mark, and the stored
    // copy starts equal to the edited one.
    inputs.configuration.editors = iec60534::readSettings(factorySettingsTexts("."), ".");
    inputs.configuration.stored = inputs.configuration.editors;
    for (auto _ : state) {
        // Parsing the six input texts is part of each timed run, as it is on each Calculate; the
        // empty texts stay empty.
        iec60534::readInputs({"3.5", "0", "10", "", "0.7", ""}, ".", inputs);
        const iec60534::Result result = iec60534::compute(inputs);
        std::string leak = formatLeak(result.limit(), ".");
        // Here the limit comes from the result's limit() and is converted with unit 1.
        std::string converted = formatLeak(*convertLeak(result.limit(), 1), ".");
        benchmark::DoNotOptimize(result);
        benchmark::DoNotOptimize(leak);
        benchmark::DoNotOptimize(converted);
    }
}
BENCHMARK(Iec60534GasWithFormatting);

static void FormatLeakAlone(benchmark::State &state)
{
    // Times formatLeak on its own with a fixed long double, so that its share of the runs above
    // can be told apart.
    long double value = 715.81053978534986L;
    for (auto _ : state) {
        std::string text = formatLeak(value, ".");
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(FormatLeakAlone);
