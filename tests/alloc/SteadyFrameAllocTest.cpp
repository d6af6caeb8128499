// The steady frames of the board screen allocate nothing in our code: the whole game headless, the board screen
// open over the main board with an item selected (its info panel refreshes every frame), idle and then while an
// item is dragged across the board every frame through the input script. The draw lists are built every frame
// and handed to a renderer that keeps nothing (the recording renderer copies them for tests).
//
// This executable alone replaces the global operator new with the counter of the benchmarks. The frame is run
// phase by phase, so that a failure names the phase, and ends as the app's frames end: with the commit of what
// changed in the stored state, handed to the save store's writer thread (the once-a-second services store the
// clock's time, so a commit is made every second). The writer's own work is on its thread, not in the frame.
#include "bench/common/AllocCounter.h"
#include "bench/common/PhasedFrame.h"
#include "board/MergeEntity.h"
#include "engine/io/PrefStore.h"
#include "tests/app/BoardScreenSession.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace Game::Testing {
namespace {

class DiscardRenderer : public Engine::IRenderer {
public:
    void Submit(const Engine::DrawList&) override {}
    bool SaveScreenshot(const std::string&) override { return false; }
};

using Bench::FramePhaseCount;
using Bench::FramePhaseNames;

// The engine's phases, then the commit.
constexpr std::size_t CommitPhase = FramePhaseCount;

struct Counts {
    std::array<std::uint64_t, FramePhaseCount + 1> allocations{};
    int commits = 0; // frames that ended with changes to hand over or still being written
};

const char* PhaseName(std::size_t phase) {
    return phase == CommitPhase ? "commit" : FramePhaseNames[phase];
}

// One frame in the order of Engine::StepFrame (1/60 s exactly) and the commit that ends it, the allocations of
// each phase added to counts.
void CountedFrame(Engine::Context& ctx, Counts& counts) {
    std::uint64_t mark = Bench::ThreadAllocationCount();
    Bench::PhasedFrame(ctx, [&](std::size_t phase) {
        const std::uint64_t now = Bench::ThreadAllocationCount();
        counts.allocations[phase] += now - mark;
        mark = Bench::ThreadAllocationCount();
    });
    const bool changed = ctx.prefs->HasUnsavedChanges();
    ctx.prefs->Flush(Engine::Files::Sync::Later, false);
    counts.allocations[CommitPhase] += Bench::ThreadAllocationCount() - mark;
    if (changed) ++counts.commits;
    // These frames follow each other far faster than the game's: the writer is given the time a frame of the
    // game leaves it, so that a commit never finds the one before still being written (which the store handles,
    // with a little more memory).
    ctx.prefs->WaitForWriter();
}

std::string Describe(const Counts& c) {
    std::string out;
    for (std::size_t p = 0; p < c.allocations.size(); ++p)
        if (c.allocations[p] > 0) out += std::string(PhaseName(p)) + " " + std::to_string(c.allocations[p]) + "; ";
    return out + std::to_string(c.commits) + " commits";
}

void ExpectSteady(const Counts& c, const char* what) {
    for (std::size_t p = 0; p < c.allocations.size(); ++p)
        EXPECT_EQ(c.allocations[p], 0u) << what << ": " << PhaseName(p) << "; " << Describe(c);
    // The commit was counted: the clock's time changed the preferences every second.
    EXPECT_GE(c.commits, 2) << what << ": " << Describe(c);
}

// The first open cell with an item that may be dragged.
MergeCell* DraggableCell(MergeGrid* grid) {
    MergeCell* found = nullptr;
    grid->ForEachCell([&found](MergeCell* cell) {
        const MergeEntity* item = cell->GetEntity();
        if (!found && cell->IsOpen() && item && !item->IsDisabled() && item->Config() && !item->Config()->nomove())
            found = cell;
    });
    return found;
}

TEST(SteadyFrameAllocTest, TheBoardScreenIdleAndDuringADragAllocatesNothing) {
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "merge-steady-frame-alloc";
    std::filesystem::remove_all(data);
    {
        BoardScreenSession session({.data = data});
        ASSERT_TRUE(session.Ready());
        Engine::Context& ctx = session.Ctx();
        DiscardRenderer discard;
        Engine::IRenderer* own = ctx.renderer;
        ctx.renderer = &discard;
        MergeGrid* grid = BoardScreenSession::Grid();
        MergeCell* from = DraggableCell(grid);
        ASSERT_NE(from, nullptr);
        // The item selected: its info panel is refreshed every frame.
        session.Tap(BoardScreenSession::CellPoint(from));
        // Long enough for the pooled memory of what runs every few seconds (routines, tween sequences) to exist.
        session.Frames(900);

        constexpr int Frames = 240;
        Counts idle;
        for (int i = 0; i < Frames; ++i)
            CountedFrame(ctx, idle);
        ExpectSteady(idle, "idle");

        // The drag: the open cells row by row, three frames from one to the next, one lap before the count.
        std::vector<Engine::Vec2> path;
        grid->ForEachCell([&path](MergeCell* cell) {
            if (cell->IsOpen()) path.push_back(BoardScreenSession::CellPoint(cell));
        });
        ASSERT_GE(path.size(), 2u);
        Engine::InputScript& script = ctx.input->Script();
        auto move = [&](int frame) {
            const std::size_t at = static_cast<std::size_t>(frame / 3) % path.size();
            script.Move(Engine::Lerp(path[at], path[(at + 1) % path.size()], static_cast<float>(frame % 3) / 3));
        };
        script.Press(BoardScreenSession::CellPoint(from));
        session.Frames(1);
        const int lap = static_cast<int>(path.size()) * 3;
        for (int i = 0; i < lap; ++i) {
            move(i);
            session.Frames(1);
        }
        ASSERT_NE(MergeGameMgr::Instance().DraggedEntity(), nullptr);
        Counts drag;
        for (int i = 0; i < Frames; ++i) {
            move(lap + i); // queued before the count: the script's own queue is test input, not the frame
            CountedFrame(ctx, drag);
        }
        EXPECT_NE(MergeGameMgr::Instance().DraggedEntity(), nullptr);
        ExpectSteady(drag, "drag");
        script.Release(BoardScreenSession::CellPoint(from));
        session.Frames(30);
        ctx.renderer = own;
    }
    std::filesystem::remove_all(data);
}

} // namespace
} // namespace Game::Testing
