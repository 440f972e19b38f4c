// The main of every Google Benchmark program: the layers' registrations, then the benchmarks.

#include "autoplay/Registration.h"

#include <benchmark/benchmark.h>

int main(int argc, char** argv) {
    RegisterLayers();

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
