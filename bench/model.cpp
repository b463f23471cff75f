// What the efficiency model costs per call, result text included: bench_model is built with
// the extended type of this machine (the 80-bit hardware on x86-64), bench_model_soft with
// the software type, so that one run shows what a CPU without the hardware format pays.
// A keystroke asks for three reads and one evaluation.
#include "calc/EfficiencyModel.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

namespace {

struct Inputs {
    calc::TCalcVariant variant;
    double t1, t2, e;
};

// Typed inputs of each variant; the last one gives the widest fixed result, ten digits.
constexpr Inputs kInputs[] = {
    {calc::cvT1T2, 2520, 158.13, 0},
    {calc::cvT1E, 3643, 0, 49.5},
    {calc::cvT2E, 0, 4000, 99.9999},
};

void evaluateVariant(benchmark::State &state)
{
    const Inputs &in = kInputs[state.range(0)];
    for (auto _ : state) {
        std::string shown = calc::EvaluateVariant(in.variant, in.t1, in.t2, in.e, ",");
        benchmark::DoNotOptimize(shown);
    }
}
BENCHMARK(evaluateVariant)->DenseRange(0, 2)->ArgName("variant");

// The largest result there is: scientific form, 20 digits before the point.
void evaluateLargest(benchmark::State &state)
{
    const double e = std::nextafter(100.0, 0.0);
    for (auto _ : state) {
        std::string shown = calc::EvaluateVariant(calc::cvT2E, 0, 4000, e);
        benchmark::DoNotOptimize(shown);
    }
}
BENCHMARK(evaluateLargest);

void keystroke(benchmark::State &state)
{
    const std::string t1 = "3643", t2 = "", e = "49.5";
    for (auto _ : state) {
        std::string shown = calc::EvaluateVariant(calc::cvT1E, calc::ReadFieldValue(t1),
                                                  calc::ReadFieldValue(t2),
                                                  calc::ReadFieldValue(e), ",");
        benchmark::DoNotOptimize(shown);
    }
}
BENCHMARK(keystroke);

// Pasted text of any length is read in time proportional to it.
void readLongText(benchmark::State &state)
{
    const std::string text = "1." + std::string(std::size_t(state.range(0)), '7') + "e-5x";
    for (auto _ : state)
        benchmark::DoNotOptimize(calc::ReadFieldValue(text));
    state.SetComplexityN(state.range(0));
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text.size()));
}
BENCHMARK(readLongText)->RangeMultiplier(16)->Range(16, 1 << 20)->Complexity(benchmark::oN);

} // namespace

BENCHMARK_MAIN();
