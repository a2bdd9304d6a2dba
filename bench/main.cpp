#include "engine/Core/TemporaryFolder.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

int main(int argc, char** argv) {
    // Each run saves into a temporary directory of its own, removed at its end, so that two runs at
    // once never delete each other's saves.
    const Mirefold::Engine::TemporaryFolder folder("kavo2_bench_");
    if (!folder.GetPath().empty()) ::setenv("TMPDIR", folder.GetPath().c_str(), 1);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
