// The main of every Google Benchmark program: the layers' registrations, then the benchmarks.

#include "anim/Registration.h"
#include "engine/Registration.h"
#include "framework/Registration.h"
#include "game/Registration.h"
#include "render/Registration.h"
#include "widgets/Registration.h"

#include <benchmark/benchmark.h>

int main(int argc, char** argv) {
    RegisterEngine();
    RegisterFramework();
    RegisterKitRender();
    RegisterKitAnim();
    RegisterKitWidgets();
    RegisterGame();

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
