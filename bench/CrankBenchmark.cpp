// ComputeCrankAngle, failure checks included, against the same steps as bare
// x87 instructions; the conversion of texts against glibc's strtold.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "CrankAngle.h"
#include "Engines.h"
#include "FloatEnvironment.h"
#include "StrToFloat.h"
#include "X87CrankAngle.h"

namespace {

// Built on the first call and shared from then on. Both crank benchmarks call it ahead of their
// timed loop, so drawing and filtering the engines is not measured, and both run over the same
// 4096 engines.
const std::vector<Engine>& Inputs()
{
    static const std::vector<Engine> engines = RealisticEngines(4096);
    return engines;
}

void BM_ComputeCrankAngle(benchmark::State& state)
{
    // Called in each crank benchmark because main comes from BENCHMARK_MAIN, which does not call
    // it.
    SetArithmeticEnvironment();
    const auto& engines = Inputs();
    std::size_t i = 0;
    for (auto _ : state) {
        // The index wraps: iteration 4096 takes engine 0 again.
        const Engine& e = engines[i++ % engines.size()];
        TCrankState crank{e.stroke, e.rod, e.distance};
        ComputeCrankAngle(crank);
        // Without this the compiler could drop a computation whose result nobody reads.
        benchmark::DoNotOptimize(crank.AngleRounded);
    }
}
BENCHMARK(BM_ComputeCrankAngle);

void BM_BareX87Steps(benchmark::State& state)
{
    SetArithmeticEnvironment();
    const auto& engines = Inputs();
    std::size_t i = 0;
    for (auto _ : state) {
        const Engine& e = engines[i++ % engines.size()];
        const x87::Outcome outcome = x87::CrankAngle<false>(e.stroke, e.rod, e.distance);
        benchmark::DoNotOptimize(outcome.rounded);
    }
}
BENCHMARK(BM_BareX87Steps);

const std::vector<std::string> kShortTexts = {"65",       "145",   "3",    "32.5",
                                              "  6.5E1 ", "177.5", "0.25", "70"};
// About fifty digits each, far more than a 64-bit significand can hold, so the conversion has to
// round.
const std::vector<std::string> kLongTexts = {"3.14159265358979323846264338327950288419716939937510",
                                             "145.000000000000000000000000000000000000000000000001",
                                             "0.000123456789012345678901234567890123456789012345e3",
                                             "98765432109876543210.98765432109876543210987654321"};

// The texts come by pointer from the registrations below, so the lists must outlive the run, as
// these namespace-scope constants do.
void BM_StrToFloat(benchmark::State& state, const std::vector<std::string>* texts)
{
    const TFormatSettings point{'.'};
    std::size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(StrToFloat((*texts)[i++ % texts->size()], point));
}
void BM_Strtold(benchmark::State& state, const std::vector<std::string>* texts)
{
    std::size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(std::strtold((*texts)[i++ % texts->size()].c_str(), nullptr));
}
// The second argument becomes the name's suffix, as in BM_StrToFloat/short, which pairs each
// conversion with its strtold counterpart on the same texts.
BENCHMARK_CAPTURE(BM_StrToFloat, short, &kShortTexts);
BENCHMARK_CAPTURE(BM_Strtold, short, &kShortTexts);
BENCHMARK_CAPTURE(BM_StrToFloat, long, &kLongTexts);
BENCHMARK_CAPTURE(BM_Strtold, long, &kLongTexts);

}  // namespace

BENCHMARK_MAIN();
