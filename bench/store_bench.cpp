// Saved progress: what a durable write costs (one WAL sync per call) and
// what a read costs (served from the cache, no SQLite on the way).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/store/SqliteStore.h"

namespace {

struct BenchDir {
    std::filesystem::path path;
    BenchDir() {
        char name[] = "/tmp/fletcher-store-bench-XXXXXX";
        if (const char* made = mkdtemp(name)) path = made;
    }
    ~BenchDir() {
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
};

void BM_SavedProgressDurableWrite(benchmark::State& state) {
    BenchDir dir;
    if (dir.path.empty()) {
        state.SkipWithError("no temp dir");
        return;
    }
    auto store = fl::SqliteStore::open((dir.path / "progress.db").string());
    if (!store->persistent()) {
        state.SkipWithError("store fell back to memory");
        return;
    }
    int32_t value = 0;
    for (auto _ : state) {
        // Alternate so every call really changes the row.
        store->setInt("best.score", value ^= 1);
    }
    state.SetLabel("aim: <= 1 ms; one durable write (own transaction, WAL, synchronous=FULL), wall time");
    state.SetItemsProcessed(state.iterations());
}
// Wall time: the cost is the sync, which CPU time does not see.
BENCHMARK(BM_SavedProgressDurableWrite)->UseRealTime();

void BM_SavedProgressRead(benchmark::State& state) {
    BenchDir dir;
    if (dir.path.empty()) {
        state.SkipWithError("no temp dir");
        return;
    }
    auto store = fl::SqliteStore::open((dir.path / "progress.db").string());
    for (int i = 0; i < 200; ++i) store->setInt("level." + std::to_string(i) + ".stars", i % 4);
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(store->getInt(i % 2 ? "level.117.stars" : "level.3.stars"));
        ++i;
    }
    state.SetLabel("served from the in-memory cache");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SavedProgressRead);

}  // namespace
