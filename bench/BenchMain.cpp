/*
 * Program entry for the benchmarks; a namespace-scope initialiser sets the app name before main
 * runs.
 */
#include <benchmark/benchmark.h>
#include "app/AppName.h"
#include "platform/io/DataFolder.h"

namespace {
const bool kNamed = (platform::SetAppName(hexfall::kAppName), true);
}  // namespace

BENCHMARK_MAIN();
