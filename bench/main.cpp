/*
 * Runs the registered benchmarks with logging held to errors, and exits with 1 on an unrecognised
 * argument.
 */
#include <benchmark/benchmark.h>

#include "engine/core/Log.h"

int main(int argc, char** argv) {
    fl::log::setMinimumLevel(fl::log::Level::Error);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
