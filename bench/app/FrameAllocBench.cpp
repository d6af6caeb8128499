// Heap allocations of a steady frame in the whole game: started as screen_bench starts it (headless, drawn by the
// software renderer at 720 x 1280, draw lists not kept), without the guide, on the board screen over the main
// board with every empty cell filled. Three kinds of frame are counted after their warm-up:
// - board idle: nothing touched;
// - board drag: a pointer holds an item and moves it across the board every frame through the input script of
//   the headless platform (the drag's hover, its target marks, the merge hint's stop and restart);
// - town map: the board screen closed and the map shown with every building, decoration and hud, zoomed out.
// Ours are the calls of the global operator new (bench/common/AllocCounter); SDL's are its SDL_malloc, SDL_calloc
// and SDL_realloc, counted through its memory functions installed before SDL makes anything.
//
// The commit of the stored state that ends every frame (the preferences and the files changed with them) is counted
// apart from the frame's own work: the game writes the time into the preferences once a second, and the commit that
// follows allocates.
//
//   alloc_bench [--frames N] [--check] [--check-commit]
//     N counted frames of each kind (300 by default); --check exits 1 when the work of one of our steady frames
//     allocated, --check-commit when the commit at its end did.
//   A debugger finds where an allocation comes from: break on AllocBenchCounting, then on operator new.
#include "bench/common/AllocCounter.h"
#include "bench/common/ScreenApp.h"
#include "bench/common/SdlAllocCounter.h"
#include "board/MergeCell.h"
#include "board/MergeEntity.h"
#include "engine/input/Input.h"
#include "engine/io/PrefStore.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Node.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

namespace Game {
namespace {

using Bench::ScreenApp;

constexpr int DefaultFrames = 300;
// Frames of the drag spent between two cells' centres.
constexpr int FramesPerCell = 3;

// Called before and after every counted frame: a debugger breaks on operator new between the two.
extern "C" [[gnu::noinline]] void AllocBenchCounting() {
    asm volatile("");
}
extern "C" [[gnu::noinline]] void AllocBenchCounted() {
    asm volatile("");
}

struct Counts {
    const char* name = "";
    int frames = 0;
    // Ours in the frame's own work, ours in the commit of the stored state that ends each frame, SDL's.
    // The main thread's only; the save store's writer thread is counted apart (`writer`).
    std::uint64_t ours = 0, commit = 0, sdl = 0, writer = 0;
    std::uint64_t worstOurs = 0, worstCommit = 0, worstSdl = 0;
    int oursFrames = 0; // frames whose own work allocated
};

// Our count when the stored state's last commit began (the app commits once at the end of every frame).
std::uint64_t commitStart = 0;

// Runs `frames` frames, each after `beforeFrame` (not counted), and counts their allocations.
Counts Measure(const char* name, ScreenApp& app, int frames, const std::function<void(int)>& beforeFrame) {
    Counts c;
    c.name = name;
    c.frames = frames;
    for (int i = 0; i < frames; ++i) {
        if (beforeFrame) beforeFrame(i);
        AllocBenchCounting();
        const std::uint64_t ours = ::Bench::ThreadAllocationCount(), sdl = ::Bench::SdlAllocationCount();
        const std::uint64_t all = ::Bench::AllocationCount();
        commitStart = ours;
        app.Frame();
        const std::uint64_t end = ::Bench::ThreadAllocationCount(), s = ::Bench::SdlAllocationCount() - sdl;
        const std::uint64_t others = ::Bench::AllocationCount() - all - (end - ours);
        AllocBenchCounted();
        const std::uint64_t o = commitStart - ours, commit = end - commitStart;
        c.writer += others;
        c.ours += o;
        c.commit += commit;
        c.sdl += s;
        c.worstOurs = std::max(c.worstOurs, o);
        c.worstCommit = std::max(c.worstCommit, commit);
        c.worstSdl = std::max(c.worstSdl, s);
        if (o > 0) ++c.oursFrames;
    }
    return c;
}

void Print(const Counts& c) {
    const double n = c.frames > 0 ? c.frames : 1;
    auto perFrame = [n](std::uint64_t v) { return static_cast<double>(v) / n; };
    auto worst = [](std::uint64_t v) { return static_cast<unsigned long long>(v); };
    std::printf("%-10s %4d frames | ours %6.2f (worst %3llu, %3d frames) | commit %6.2f (worst %3llu) | SDL %6.2f "
                "(worst %3llu) | writer thread %6.2f\n",
                c.name, c.frames, perFrame(c.ours), worst(c.worstOurs), c.oursFrames, perFrame(c.commit),
                worst(c.worstCommit), perFrame(c.sdl), worst(c.worstSdl), perFrame(c.writer));
}

// Ordinary items of mixed chains and levels in every empty open cell (pairs, so that the merge hint plays).
void Fill(MergeGrid* grid) {
    const int chains[] = {1001, 1002, 1003, 1004, 1005, 1006, 1007};
    int n = 0;
    grid->ForEachCell([&](MergeCell* cell) {
        if (!cell->IsFree()) return;
        MergeProto::MergeSpawnInfoConfig info;
        info.set_id(chains[n % 7]);
        info.set_lv(1 + (n / 7 + n) % 4);
        ++n;
        grid->SpawnAt(info, cell->X(), cell->Y(), EntityCreateReason::Debug, 0);
    });
}

// The open cells row by row, every other row backwards: the drag's way across the board.
std::vector<Engine::Vec2> DragPath(MergeGrid* grid) {
    std::vector<Engine::Vec2> path;
    for (int y = 0; y < grid->Height(); ++y)
        for (int i = 0; i < grid->Width(); ++i) {
            const MergeCell* cell = grid->GetCell(y % 2 == 0 ? i : grid->Width() - 1 - i, y);
            if (cell != nullptr && cell->IsOpen()) path.push_back(MergeGameMgr::Instance().CellToScreen(cell));
        }
    return path;
}

// The first open cell with an item that may be dragged.
MergeCell* DraggableCell(MergeGrid* grid) {
    MergeCell* found = nullptr;
    grid->ForEachCell([&found](MergeCell* cell) {
        const MergeEntity* item = cell->GetEntity();
        if (found == nullptr && cell->IsOpen() && item != nullptr && !item->IsDisabled() && item->Config() != nullptr &&
            !item->Config()->nomove())
            found = cell;
    });
    return found;
}

// Every decoration shown, whatever its building's level.
void ShowEverything(MergeMapMgr& map) {
    for (const DecorateEntry& decoration : map.Decorates())
        if (decoration.node && decoration.config) decoration.node->SetActive(true);
    map.SetHudsShown(true, false);
}

int Run(int frames, bool check, bool checkCommit) {
    GameOptions options;
    options.guide = false;
    ScreenApp app(true, options);
    if (!app.Ok()) {
        std::fprintf(stderr, "alloc_bench: %s\n", app.Error().c_str());
        return 2;
    }
    app.Keeper().keep = false;
    Engine::Subscription commits = Engine::Ctx().prefs->OnBeforeFlush().Connect(
        Engine::LifetimeToken::Forever(), [] { commitStart = ::Bench::ThreadAllocationCount(); });
    MergeGrid* grid = ScreenApp::Grid();
    Fill(grid);
    app.WarmUp();
    std::vector<Counts> results;
    results.push_back(Measure("board idle", app, frames, {}));

    MergeCell* start = DraggableCell(grid);
    const std::vector<Engine::Vec2> path = DragPath(grid);
    if (start == nullptr || path.size() < 2) {
        std::fprintf(stderr, "alloc_bench: no item to drag\n");
        return 2;
    }
    Engine::InputScript& script = Engine::Ctx().input->Script();
    const Engine::Vec2 from = MergeGameMgr::Instance().CellToScreen(start);
    const int lap = static_cast<int>(path.size()) * FramesPerCell;
    auto move = [&](int frame) {
        const std::size_t at = static_cast<std::size_t>(frame / FramesPerCell) % path.size();
        const float t = static_cast<float>(frame % FramesPerCell) / FramesPerCell;
        script.Move(Engine::Lerp(path[at], path[(at + 1) % path.size()], t));
    };
    script.Press(from);
    app.Frame();
    // One lap across the board first: the first hover of each cell may make what it shows.
    for (int i = 0; i < lap; ++i) {
        move(i);
        app.Frame();
    }
    if (MergeGameMgr::Instance().DraggedEntity() == nullptr) {
        std::fprintf(stderr, "alloc_bench: the press did not start a drag\n");
        return 2;
    }
    results.push_back(Measure("board drag", app, frames, [&](int i) { move(lap + i); }));
    const bool dragged = MergeGameMgr::Instance().DraggedEntity() != nullptr;
    script.Move(from);
    script.Release(from, 1);
    for (int i = 0; i < 60; ++i)
        app.Frame();
    if (!dragged) {
        std::fprintf(stderr, "alloc_bench: the drag ended while it was counted\n");
        return 2;
    }

    UIMgr::Instance().Close(UIId::Game);
    MergeMapMgr& map = MergeMapMgr::Instance();
    if (!map.IsBuilt()) {
        std::fprintf(stderr, "alloc_bench: the map was not built\n");
        return 2;
    }
    map.SetActive(true);
    ShowEverything(map);
    map.ZoomTo(Engine::Ctx().render->ScreenSize() * 0.5f, 0);
    app.WarmUp();
    results.push_back(Measure("town map", app, frames, {}));

    std::printf("heap allocations per steady frame, software renderer at 720 x 1280, after %d warm-up frames:\n"
                "ours in the frame's work (frames that allocated), ours in the commit of the stored state at its end, "
                "SDL's\n",
                Bench::WarmUpFrames);
    bool clean = true, committedClean = true;
    for (const Counts& c : results) {
        Print(c);
        clean = clean && c.ours == 0;
        committedClean = committedClean && c.commit == 0;
    }
    if (app.Logs().Errors() > 0) {
        std::fprintf(stderr, "alloc_bench: errors were logged\n%s\n", app.Logs().Dump().c_str());
        return 2;
    }
    if (check && !clean) {
        std::printf("alloc_bench: the work of a steady frame allocated in our code\n");
        return 1;
    }
    if (checkCommit && !committedClean) {
        std::printf("alloc_bench: the commit at the end of a steady frame allocated in our code\n");
        return 1;
    }
    return 0;
}

} // namespace
} // namespace Game

int main(int argc, char** argv) {
    // Before SDL makes anything.
    if (!Bench::InstallSdlAllocCounter()) std::fprintf(stderr, "alloc_bench: SDL's allocations are not counted\n");
    int frames = Game::DefaultFrames;
    bool check = false, checkCommit = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--check") == 0) {
            check = true;
        } else if (std::strcmp(argv[i], "--check-commit") == 0) {
            checkCommit = true;
        } else if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc && std::atoi(argv[i + 1]) > 0) {
            frames = std::atoi(argv[++i]);
        } else {
            std::fprintf(stderr, "usage: alloc_bench [--frames N] [--check] [--check-commit]\n");
            return 2;
        }
    }
    return Game::Run(frames, check, checkCommit);
}
