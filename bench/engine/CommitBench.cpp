// The cost of committing the player's state (PrefStore::Flush through the commit journal) on the device that
// holds the temporary folder, in real time (the syncs wait for the device): a frame without a change, and a
// change of the preferences alone (files:0), of the board and the preferences (files:1: a merge or an output
// of a generator), and of the board, the preferences and a record file (files:2: an order handed in).
// BM_FrameCommit is the app's end-of-frame commit (Sync::Later: the journal is synced, the files wait for the
// sync every two seconds); BM_SyncedCommit a commit whose files are synced as well (a pause, the quit, and the
// sync every two seconds). For comparison, BM_WriteBoardAlone writes the board file alone as one atomic replace,
// as each change did before commits. The board is a full 7 x 9 board's file (some 25 KB), the preferences 60
// values (some 4 KB).
#include "bench/common/BenchPaths.h"
#include "engine/base/Log.h"
#include "engine/io/Files.h"
#include "engine/io/PrefStore.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace Engine;
namespace fs = std::filesystem;

std::vector<std::uint8_t> BoardBytes(int change) {
    std::string text = "{\"Cells\":[";
    for (int i = 0; i < 63; ++i) {
        text += fmt::format("{}{{\"X\":{},\"Y\":{},\"Unlock\":true,\"Entity\":{{\"EntityId\":{},\"EntityLv\":{},"
                            "\"Disable\":false,\"LockTime\":0.0,\"LockMax\":0,\"Guid\":\"7386f822-2989-4a3a-b8fa-"
                            "50f9367d{:04x}\",\"SpawnTime\":1798670625.374,\"MergeDefault\":null,\"MergeCreator\":"
                            "{{\"Count\":12,\"CycleCd\":0.0,\"SubCycleCd\":0.0,\"SubCycleCdMax\":0.0,\"PromiseCount\""
                            ":0,\"SpawnInCycle\":0,\"SpawnInLifetime\":{},\"BoosterCount\":0,\"Formulas\":[]}},"
                            "\"MergeBox\":null,\"MergeDeform\":null}}}}",
                            i ? "," : "", i % 7, i / 7, 1001 + i % 5, i % 4, i, change);
    }
    text += "],\"Inventory\":[],\"PrivilegeInventory\":[],\"Cache\":[],\"InventorySlots\":5}";
    return {text.begin(), text.end()};
}

class Store {
public:
    Store() : dir(Bench::MakeTempDir("merge-commit-bench-")) {
        Log::SetLevel(LogLevel::Warn);
        prefs.Open((dir / "prefs.json").string());
        for (int i = 0; i < 20; ++i) {
            prefs.WriteInt(fmt::format("Counter{}", i), i * 37);
            prefs.WriteFloat(fmt::format("Total{}", i), static_cast<float>(i) * 1.5f);
            prefs.WriteString(fmt::format("Record{}", i), "{\"Orders\":[{\"ID\":90001,\"Portrait\":1,\"Time\":3.3}]}");
        }
        prefs.WriteFile(Board(), BoardBytes(0));
        prefs.WriteFile(Records(), std::vector<std::uint8_t>(400, 'r'));
        ok = prefs.Flush();
    }
    ~Store() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    std::string Board() const { return (dir / "save/main").string(); }
    std::string Records() const { return (dir / "save/dynamic_order_records.save").string(); }

    fs::path dir;
    PrefStore prefs;
    bool ok = false;
};

void BM_CommitNothingChanged(benchmark::State& state) {
    Store s;
    for (auto _ : state)
        benchmark::DoNotOptimize(s.prefs.Flush());
    if (!s.ok) state.SkipWithError("the store could not be written");
}

// `files` changed files besides the preferences: 0, the board, the board and a record file.
void Commits(benchmark::State& state, Files::Sync sync) {
    Store s;
    const auto files = state.range(0);
    int n = 0;
    bool ok = s.ok;
    for (auto _ : state) {
        state.PauseTiming();
        ++n;
        s.prefs.WriteInt("CurEnergy", n);
        if (files >= 1) s.prefs.WriteFile(s.Board(), BoardBytes(n));
        if (files >= 2) s.prefs.WriteFile(s.Records(), std::vector<std::uint8_t>(400, static_cast<std::uint8_t>(n)));
        state.ResumeTiming();
        ok = s.prefs.Flush(sync) && ok;
    }
    if (!ok) state.SkipWithError("a commit failed");
}

void BM_FrameCommit(benchmark::State& state) {
    Commits(state, Files::Sync::Later);
}

void BM_SyncedCommit(benchmark::State& state) {
    Commits(state, Files::Sync::Now);
}

void BM_WriteBoardAlone(benchmark::State& state) {
    Store s;
    int n = 0;
    bool ok = s.ok;
    for (auto _ : state) {
        state.PauseTiming();
        const std::vector<std::uint8_t> bytes = BoardBytes(++n);
        state.ResumeTiming();
        ok = Files::WriteBytes(s.Board(), bytes) && ok;
    }
    if (!ok) state.SkipWithError("a write failed");
}

} // namespace

BENCHMARK(BM_CommitNothingChanged)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameCommit)->ArgName("files")->Arg(0)->Arg(1)->Arg(2)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SyncedCommit)->ArgName("files")->Arg(0)->Arg(1)->Arg(2)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WriteBoardAlone)->UseRealTime()->Unit(benchmark::kMicrosecond);
