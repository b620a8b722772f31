// One calculation including the formatting of its result, as a window runs it on Calculate.
#include <benchmark/benchmark.h>

#include "core/numbers/numbertext.h"
#include "core/standards/en12266.h"
#include "core/standards/iec60534.h"
#include "core/units/leakrate.h"

using namespace kalvor;

static void En12266WithFormatting(benchmark::State &state)
{
    en12266::Fields fields;
    for (auto _ : state) {
        const CalcStatus status =
            en12266::CalculateResults(3, en12266::kGasMedium, "50", ".", fields);
        std::string leak = formatLeak(fields.Leak, ".");
        std::string converted = formatLeak(*convertLeak(fields.Leak, 2), ".");
        benchmark::DoNotOptimize(status);
        benchmark::DoNotOptimize(leak);
        benchmark::DoNotOptimize(converted);
    }
}
BENCHMARK(En12266WithFormatting);

static void Iec60534GasWithFormatting(benchmark::State &state)
{
    iec60534::Configuration configuration;
    configuration.editors = factorySettingsTexts(".");
    configuration.stored = configuration.editors;
    iec60534::Fields fields;
    for (auto _ : state) {
        iec60534::Inputs inputs{"3.5", "0", "10", "", "0.7", ""};
        const iec60534::RunResult result = iec60534::CalculateResults(
            static_cast<int>(iec60534::LeakCase::GasII), inputs, configuration, ".", fields);
        std::string leak = formatLeak(fields[iec60534::Field::Leak], ".");
        std::string converted = formatLeak(*convertLeak(fields[iec60534::Field::Leak], 1), ".");
        benchmark::DoNotOptimize(result);
        benchmark::DoNotOptimize(leak);
        benchmark::DoNotOptimize(converted);
    }
}
BENCHMARK(Iec60534GasWithFormatting);

static void FormatLeakAlone(benchmark::State &state)
{
    long double value = 715.81053978534986L;
    for (auto _ : state) {
        std::string text = formatLeak(value, ".");
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(FormatLeakAlone);
