// The board headless: one engine frame of a full 7 x 9 board of ticking items, one merge from the drop to the
// board file written (the main thread's part, until the save is handed to the store's writer thread, and the
// time until the file is on the disk), and the heap allocations of a steady frame (the board's objects are
// pooled: a steady frame should allocate nothing).
//
//   board_bench                      the benchmarks (google-benchmark options apply)
//   board_bench --alloc-check [N] [--no-recording]
//                                    N steady frames (600 by default): allocations per frame, by frame phase
//                                    and of the board's own tick; exits 1 when a steady frame allocated.
//                                    --no-recording: draw lists built but not kept (the headless backend's
//                                    recording renderer copies every frame's list for tests)
#include "bench/common/AllocCounter.h"
#include "bench/common/HeadlessApp.h"
#include "bench/common/PhasedFrame.h"
#include "board/BadgeBehaviours.h"
#include "board/MergeCell.h"
#include "board/MergeEntity.h"
#include "board/MergeGameMgr.h"
#include "board/MergeGrid.h"
#include "board/components/MergeBoxComponent.h"
#include "board/components/MergeCreatorComponent.h"
#include "core/CoreComponents.h"
#include "core/PlayerDataMgr.h"
#include "core/ResMgr.h"
#include "core/SaveMgr.h"
#include "core/ZEventSystem.h"
#include "core/config/ConfigMgr.h"
#include "engine/anim/Routine.h"
#include "engine/anim/Timers.h"
#include "engine/anim/Tween.h"
#include "engine/app/App.h"
#include "engine/app/Context.h"
#include "engine/app/EngineComponents.h"
#include "engine/audio/Audio.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/base/Log.h"
#include "engine/canvas/CanvasSystem.h"
#include "engine/input/Input.h"
#include "engine/input/PointerRouter.h"
#include "engine/io/Files.h"
#include "engine/io/PrefStore.h"
#include "engine/platform/Clock.h"
#include "engine/platform/NativeMessages.h"
#include "engine/platform/Platform.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/scene/ComponentRunner.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/text/Fonts.h"
#include "systems/props/PropMgr.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace Game;
namespace fs = std::filesystem;

constexpr int BoardWidth = 7;
constexpr int BoardHeight = 9;
constexpr int WarmUpFrames = 120;
// Frames of BM_FullBoardFrame (100 s of the fake clock), generators re-armed every 20 s; merges of
// BM_MergeToSavedFile (each runs some 32 frames).
constexpr int FrameIterations = 6000;
constexpr int RearmFrames = 1200;
constexpr int MergeIterations = 100;
// The shipped content has no speed-up tower: the bench adds one item group with a tower of speed 2.
constexpr int TowerId = 99001;
// The pair merged by BM_MergeToSavedFile: the first level of the bakery chain (no outputs of its own), on the
// two cells of the bottom row's left end.
constexpr int MergeId = 1001;
constexpr int MergeFromX = 0, MergeToX = 1, MergeY = BoardHeight - 1;

MergeProto::MergeSpawnInfoConfig SpawnInfo(int id, int level) {
    MergeProto::MergeSpawnInfoConfig info;
    info.set_id(id);
    info.set_lv(level);
    return info;
}

// What the full board holds, by kind.
struct BoardCounts {
    int generators = 0;
    int timers = 0;
    int boxes = 0;
    int towers = 0;
    int ordinary = 0;
};

// A headless app on a fresh data folder with the board scene and the board "main" laid out 7 x 9 from the
// shipped content, every cell filled.
class BoardApp : public ::Bench::HeadlessApp {
public:
    BoardApp()
        : HeadlessApp("merge-board-bench-", Engine::LogLevel::Info,
                      [](const Engine::AppConfig&) { return std::make_unique<Engine::HeadlessBackend>(); }) {
        if (!Started()) return;
        Engine::Context& ctx = App().Ctx();
        Engine::RegisterEngineComponents(*ctx.components);
        RegisterCoreComponents(*ctx.components);
        RegisterBadgeBehaviours(*ctx.components);
        Engine::Scene* scene = ctx.scenes->CreateEmpty("Game");
        ctx.scenes->SetCurrent(scene);
        scene->CreateNode("res_mgr")->Add<ResMgr>();
        SaveMgr::Init();
        PlayerDataMgr::ResetCaches();
        ConfigMgr& config = ConfigMgr::Instance();
        config.Reload();
        if (!config.Items) {
            Fail("no item table");
            return;
        }
        AddTower(*config.Items);
        config.InvalidateItemIndex();
        PropMgr::Instance().SetProp(PropType::Energy, 100);
        WriteBoard();
        MergeGameMgr& mgr = MergeGameMgr::Instance();
        mgr.EnterBoardScene();
        mgr.SwitchBoard("main");
        if (mgr.Grid() == nullptr || mgr.Grid()->Width() != BoardWidth) {
            Fail("the board was not laid out");
            return;
        }
        Frame();
        Fill();
        for (int i = 0; i < WarmUpFrames; ++i)
            Frame();
        if (Logs().Errors() > 0) {
            std::fprintf(stderr, "%s\n", Logs().Dump().c_str());
            Fail("errors were logged while laying out the board");
        }
    }

    ~BoardApp() {
        if (!Started()) return;
        MergeGameMgr::Instance().LeaveBoardScene();
        MergeGameMgr::SetHooks({});
        ZEventSystem::Reset();
        PlayerDataMgr::ResetCaches();
    }

    MergeGrid* Grid() const { return MergeGameMgr::Instance().Grid(); }
    const BoardCounts& Counts() const { return counts; }

    // Generators still recharging (fewer charges than their configured count).
    int Recharging() const {
        int n = 0;
        Grid()->ForEachCell([&n](MergeCell* cell) {
            MergeEntity* item = cell->GetEntity();
            const MergeCreatorComponent* creator = item != nullptr ? item->CreatorComp() : nullptr;
            const auto* config = item != nullptr ? item->Config() : nullptr;
            if (creator != nullptr && config != nullptr && config->has_creatorcomp() &&
                creator->Count() < config->creatorcomp().count())
                ++n;
        });
        return n;
    }
    int Opening() const {
        int n = 0;
        Grid()->ForEachCell([&n](MergeCell* cell) {
            MergeEntity* item = cell->GetEntity();
            if (item != nullptr && item->BoxComp() != nullptr && item->BoxComp()->State() == BoxState::Opening) ++n;
        });
        return n;
    }

    // Uses half the charges of every full generator again, so that it keeps recharging however long the bench
    // runs (the boxes and timers last minutes of the fake clock: the benchmarks' iterations are fixed).
    void RearmGenerators() {
        Grid()->ForEachCell([](MergeCell* cell) {
            MergeEntity* item = cell->GetEntity();
            MergeCreatorComponent* creator = item != nullptr ? item->CreatorComp() : nullptr;
            const auto* config = item != nullptr ? item->Config() : nullptr;
            if (creator != nullptr && config != nullptr && config->has_creatorcomp() &&
                creator->Count() >= config->creatorcomp().count())
                creator->SetCount(config->creatorcomp().count() / 2);
        });
    }

    MergeEntity* Place(int id, int level, int x, int y) {
        return Grid()->SpawnAt(SpawnInfo(id, level), x, y, EntityCreateReason::Debug, 0);
    }

private:
    static void AddTower(MergeProto::MergeEntityConfigGroupList& items) {
        for (const auto& group : items.list())
            if (group.id() == TowerId) return;
        auto* group = items.add_list();
        group->set_id(TowerId);
        group->set_name("Bench Tower");
        auto* level = group->add_group();
        level->set_name("Bench Tower");
        level->set_sprite("oven_1");
        level->mutable_mergeetowercomp()->set_speed(2);
    }

    static void WriteBoard() {
        MergeProto::MergeGridConfig config;
        config.set_width(BoardWidth);
        config.set_height(BoardHeight);
        for (int i = 0; i < BoardWidth * BoardHeight; ++i)
            config.add_cells();
        ConfigMgr::Instance().SaveGridConfig(&config, "main");
    }

    // Row by row: the tower in the middle, 14 generators (every level of four chains that recharge, half their
    // charges used), 6 timer items, 6 boxes opening, ordinary items of seven chains and mixed levels elsewhere.
    // The merge pair's two cells stay empty until BM_MergeToSavedFile places it.
    void Fill() {
        std::vector<std::pair<int, int>> generators;
        for (int id : {1034, 1042, 1046, 1048}) {
            const auto* group = [id]() -> const MergeProto::MergeEntityConfigGroup* {
                for (const auto& g : ConfigMgr::Instance().Items->list())
                    if (g.id() == id) return &g;
                return nullptr;
            }();
            if (group == nullptr) continue;
            for (int lv = 0; lv < group->group_size(); ++lv)
                if (group->group(lv).has_creatorcomp() && group->group(lv).creatorcomp().count() > 0 &&
                    group->group(lv).creatorcomp().subcycle() > 0)
                    generators.emplace_back(id, lv);
        }
        if (generators.size() > 14) generators.resize(14);
        const int boxIds[] = {1027, 1027, 1027, 1028, 9801, 9801};
        const int boxLevels[] = {0, 1, 2, 0, 0, 0};
        const int chains[] = {1001, 1002, 1003, 1004, 1005, 1006, 1007};
        std::size_t nextGenerator = 0;
        int nextTimer = 0, nextBox = 0, nextOrdinary = 0;
        for (int y = 0; y < BoardHeight; ++y) {
            for (int x = 0; x < BoardWidth; ++x) {
                if (y == MergeY && (x == MergeFromX || x == MergeToX)) continue;
                const int index = y * BoardWidth + x;
                MergeEntity* item = nullptr;
                if (x == BoardWidth / 2 && y == BoardHeight / 2) {
                    item = Place(TowerId, 0, x, y);
                    if (item != nullptr) ++counts.towers;
                } else if (index % 4 == 1 && nextGenerator < generators.size()) {
                    auto [id, lv] = generators[nextGenerator++];
                    item = Place(id, lv, x, y);
                    if (item != nullptr && item->CreatorComp() != nullptr) {
                        item->CreatorComp()->SetCount(item->CreatorComp()->Count() / 2);
                        ++counts.generators;
                    }
                } else if (index % 9 == 3 && nextTimer < 6) {
                    item = Place(9703, 0, x, y);
                    if (item != nullptr) ++nextTimer, ++counts.timers;
                } else if (index % 9 == 7 && nextBox < 6) {
                    item = Place(boxIds[nextBox], boxLevels[nextBox], x, y);
                    ++nextBox;
                    // Every box opens at once (a tap allows one at a time): the most countdowns a board can run.
                    if (item != nullptr && item->BoxComp() != nullptr && item->BoxComp()->StartOpening())
                        ++counts.boxes;
                } else {
                    // Mixed levels (the second to the fifth): a few pairs, so that the merge hint finds one and plays.
                    const int n = nextOrdinary++;
                    item = Place(chains[n % 7], 1 + (n / 7 + n) % 4, x, y);
                    if (item != nullptr) ++counts.ordinary;
                }
            }
        }
        // The pair's cells hold ordinary items too while the frames are measured.
        Place(chains[0], 5, MergeFromX, MergeY);
        Place(chains[1], 5, MergeToX, MergeY);
        counts.ordinary += 2;
    }

    BoardCounts counts;
};

// Takes the recording renderer's place: the frame without the copies of the draw lists that the headless
// backend keeps for tests.
class DiscardRenderer : public Engine::IRenderer {
public:
    void Submit(const Engine::DrawList&) override {}
    bool SaveScreenshot(const std::string&) override { return false; }
};

benchmark::Counter PerIteration(double value) {
    return benchmark::Counter(value, benchmark::Counter::kAvgIterations);
}

void ReportBoard(benchmark::State& state, BoardApp& board) {
    state.counters["generators"] = board.Counts().generators;
    state.counters["recharging"] = board.Recharging();
    state.counters["timers"] = board.Counts().timers;
    state.counters["opening"] = board.Opening();
    state.counters["towers"] = board.Counts().towers;
    state.counters["ordinary"] = board.Counts().ordinary;
}

// Argument 1: the headless backend's recording renderer; 0: the draw lists are built but not recorded.
void BM_FullBoardFrame(benchmark::State& state) {
    BoardApp board;
    if (!board.Ok()) {
        state.SkipWithError(board.Error().c_str());
        return;
    }
    DiscardRenderer discard;
    Engine::Context& ctx = board.App().Ctx();
    Engine::IRenderer* own = ctx.renderer;
    if (state.range(0) == 0) ctx.renderer = &discard;
    board.Frame();
    board.Logs().Clear();
    const std::uint64_t allocations = Bench::AllocationCount();
    const std::uint64_t bytes = Bench::AllocatedBytes();
    std::int64_t frame = 0;
    for (auto _ : state) {
        board.Frame();
        if (++frame % RearmFrames == 0) {
            state.PauseTiming();
            board.RearmGenerators();
            state.ResumeTiming();
        }
    }
    state.counters["allocs"] = PerIteration(static_cast<double>(Bench::AllocationCount() - allocations));
    state.counters["allocBytes"] = PerIteration(static_cast<double>(Bench::AllocatedBytes() - bytes));
    ReportBoard(state, board);
    ctx.renderer = own;
    if (board.Logs().Errors() > 0) {
        std::fprintf(stderr, "%s\n", board.Logs().Dump().c_str());
        state.SkipWithError("errors were logged during the frames");
    }
}

// Empties the pair's two cells and places the twins, then runs frames until both have popped in and the board
// has saved.
bool PlacePair(BoardApp& board) {
    MergeGrid* grid = board.Grid();
    board.RearmGenerators();
    for (int x : {MergeFromX, MergeToX})
        if (MergeEntity* item = grid->GetCell(x, MergeY)->GetEntity()) item->Destroy(false);
    if (board.Place(MergeId, 0, MergeFromX, MergeY) == nullptr || board.Place(MergeId, 0, MergeToX, MergeY) == nullptr)
        return false;
    for (int i = 0; i < 30 || grid->DirtyCount() > 0; ++i) {
        board.Frame();
        if (i > 600) return false;
    }
    return true;
}

// Waits until the save store has written everything handed over. A store that commits on the main thread (the
// code before the writer thread, which this bench is also built against) has nothing to wait for.
template <class Store> void WaitForDisk(Store& store) {
    if constexpr (requires { store.WaitForWriter(); }) store.WaitForWriter();
}
// The fsyncs made so far, when the storage counts them.
template <class F = Engine::Files> double SyncCount() {
    if constexpr (requires { F::SyncCount(); })
        return static_cast<double>(F::SyncCount());
    else
        return 0;
}

// The reported time is the main thread's, from the drop until the frame that saves has handed the save over
// (manual time); `diskUs` is the time from the drop until the store's writer has the file on the disk.
void BM_MergeToSavedFile(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    BoardApp board;
    if (!board.Ok()) {
        state.SkipWithError(board.Error().c_str());
        return;
    }
    MergeGameMgr& mgr = MergeGameMgr::Instance();
    Engine::PrefStore& store = *board.App().Ctx().prefs;
    MergeGrid* grid = board.Grid();
    MergeCell* from = grid->GetCell(MergeFromX, MergeY);
    MergeCell* to = grid->GetCell(MergeToX, MergeY);
    std::int64_t frames = 0;
    std::uint64_t allocations = 0, mainAllocations = 0;
    double syncs = 0, mainSeconds = 0, diskSeconds = 0;
    int failed = 0;
    for (auto _ : state) {
        const bool placed = PlacePair(board);
        WaitForDisk(store);
        if (!placed) {
            state.SkipWithError("the pair could not be placed");
            break;
        }
        const std::uint64_t before = Bench::AllocationCount();
        const double syncsBefore = SyncCount();
        const Clock::time_point start = Clock::now();
        mgr.OnDragStarted(from);
        mgr.OnDragMoved(to->Position(), to);
        mgr.OnDragEnded(to);
        // The merge marks the board dirty; the grid writes its file on its next tick, and the frame's end hands
        // the change set to the store's writer.
        const bool dirty = grid->DirtyCount() > 0;
        while (grid->DirtyCount() > 0) {
            board.Frame();
            ++frames;
        }
        const Clock::time_point handed = Clock::now();
        mainAllocations += Bench::AllocationCount() - before;
        WaitForDisk(store);
        const Clock::time_point onDisk = Clock::now();
        allocations += Bench::AllocationCount() - before;
        syncs += SyncCount() - syncsBefore;
        const double main = std::chrono::duration<double>(handed - start).count();
        mainSeconds += main;
        diskSeconds += std::chrono::duration<double>(onDisk - start).count();
        state.SetIterationTime(main);
        MergeEntity* merged = to->GetEntity();
        if (!dirty || from->GetEntity() != nullptr || merged == nullptr || merged->Id() != MergeId ||
            merged->Level() != 1)
            ++failed;
    }
    if (failed > 0) state.SkipWithError("a drop did not merge the pair");
    state.counters["frames"] = PerIteration(static_cast<double>(frames));
    state.counters["mainUs"] = PerIteration(mainSeconds * 1e6);
    state.counters["diskUs"] = PerIteration(diskSeconds * 1e6);
    state.counters["fsyncs"] = PerIteration(syncs);
    // Allocations until the hand-over (the main thread's; the writer is idle until then) and until the disk.
    state.counters["mainAllocs"] = PerIteration(static_cast<double>(mainAllocations));
    state.counters["allocs"] = PerIteration(static_cast<double>(allocations));
    ReportBoard(state, board);
}

BENCHMARK(BM_FullBoardFrame)
    ->ArgName("recording")
    ->Arg(1)
    ->Arg(0)
    ->Iterations(FrameIterations)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MergeToSavedFile)->Iterations(MergeIterations)->UseManualTime()->Unit(benchmark::kMicrosecond);

// One engine frame phase by phase, the allocations of each added to `counts`.
void PhasedFrame(Engine::Context& ctx, std::uint64_t (&counts)[Bench::FramePhaseCount]) {
    std::uint64_t mark = Bench::AllocationCount();
    Bench::PhasedFrame(ctx, [&](std::size_t phase) {
        const std::uint64_t now = Bench::AllocationCount();
        counts[phase] += now - mark;
        mark = Bench::AllocationCount();
    });
}

// Called once the steady frames begin: a debugger breaks here to watch the allocations that follow
// (gdb: from BoardBenchSteadyFrames to BoardBenchSteadyFramesEnd, break operator new).
extern "C" [[gnu::noinline]] void BoardBenchSteadyFrames() {
    asm volatile("");
}
extern "C" [[gnu::noinline]] void BoardBenchSteadyFramesEnd() {
    asm volatile("");
}

// The steady-frame check: allocations of each of `frames` frames after the warm-up, and of the board's own
// tick run alone between the frames.
int AllocCheck(int frames, bool recording) {
    BoardApp board;
    if (!board.Ok()) {
        std::fprintf(stderr, "board_bench: %s\n", board.Error().c_str());
        return 2;
    }
    DiscardRenderer discard;
    Engine::Context& ctx = board.App().Ctx();
    Engine::IRenderer* own = ctx.renderer;
    if (!recording) ctx.renderer = &discard;
    board.Frame();
    board.Logs().Clear();
    std::vector<std::uint64_t> perFrame(static_cast<std::size_t>(frames));
    std::vector<std::uint64_t> bytesPerFrame(static_cast<std::size_t>(frames));
    BoardBenchSteadyFrames();
    for (int i = 0; i < frames; ++i) {
        const std::uint64_t a = Bench::AllocationCount(), b = Bench::AllocatedBytes();
        board.Frame();
        perFrame[static_cast<std::size_t>(i)] = Bench::AllocationCount() - a;
        bytesPerFrame[static_cast<std::size_t>(i)] = Bench::AllocatedBytes() - b;
    }
    const std::size_t logLines = board.Logs().Lines().size();
    std::uint64_t total = 0, bytes = 0, most = 0;
    int allocating = 0;
    for (int i = 0; i < frames; ++i) {
        total += perFrame[static_cast<std::size_t>(i)];
        bytes += bytesPerFrame[static_cast<std::size_t>(i)];
        most = std::max(most, perFrame[static_cast<std::size_t>(i)]);
        if (perFrame[static_cast<std::size_t>(i)] > 0) ++allocating;
    }
    // The board's tick alone (the grid advances every item, refreshes the hint, saves when dirty).
    std::uint64_t tickAllocations = 0;
    for (int i = 0; i < frames; ++i) {
        board.Frame();
        board.AdvanceWall();
        const std::uint64_t a = Bench::AllocationCount();
        board.Grid()->Tick();
        tickAllocations += Bench::AllocationCount() - a;
    }
    // Where a frame allocates: the same frames phase by phase.
    std::uint64_t phases[Bench::FramePhaseCount] = {};
    for (int i = 0; i < frames; ++i) {
        board.AdvanceWall();
        PhasedFrame(board.App().Ctx(), phases);
    }
    BoardBenchSteadyFramesEnd();
    // One save of the full board (what a merge writes on the frame after the drop).
    const std::uint64_t beforeSave = Bench::AllocationCount();
    board.Grid()->Save();
    const std::uint64_t saveAllocations = Bench::AllocationCount() - beforeSave;
    ctx.renderer = own;
    const BoardCounts& c = board.Counts();
    std::printf("board %dx%d: %d generators (%d recharging), %d timers, %d boxes (%d opening), %d tower, %d "
                "ordinary\n",
                BoardWidth, BoardHeight, c.generators, board.Recharging(), c.timers, c.boxes, board.Opening(), c.towers,
                c.ordinary);
    std::printf("steady frames: %d after %d warm-up frames, %s\n", frames, WarmUpFrames,
                recording ? "recording renderer of the headless backend" : "draw lists not recorded");
    std::printf("allocations: %llu in all, %.2f per frame, %llu bytes per frame, most in one frame %llu, frames "
                "that allocated %d\n",
                static_cast<unsigned long long>(total), static_cast<double>(total) / frames,
                static_cast<unsigned long long>(bytes / static_cast<std::uint64_t>(frames)),
                static_cast<unsigned long long>(most), allocating);
    std::printf("the board's tick alone: %.2f allocations per tick\n", static_cast<double>(tickAllocations) / frames);
    std::printf("allocations per frame by phase:");
    for (std::size_t p = 0; p < Bench::FramePhaseCount; ++p)
        if (phases[p] > 0) std::printf(" %s %.2f;", Bench::FramePhaseNames[p], static_cast<double>(phases[p]) / frames);
    std::printf("\n");
    std::printf("one save of the board: %llu allocations\n", static_cast<unsigned long long>(saveAllocations));
    std::printf("log lines during the frames: %zu\n", logLines);
    if (logLines > 0) std::printf("%s\n", board.Logs().Dump().c_str());
    return total == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    bool recording = true;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--no-recording") == 0) recording = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--alloc-check") == 0) {
            const int frames = i + 1 < argc && std::atoi(argv[i + 1]) > 0 ? std::atoi(argv[i + 1]) : 600;
            return AllocCheck(frames, recording);
        }
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
