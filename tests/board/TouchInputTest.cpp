// The touch input turns the primary pointer into clicks, drag starts, drags and drops on cells, and stays
// quiet while screens block it.
#include "board/MergeCell.h"
#include "board/MergeTouchInput.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "testkit/EngineFixture.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace Game {
namespace {

// Two cells side by side: x < 0 is the left one, x >= 0 the right one; outside |y| < 1 there is no cell.
class TouchInputTest : public Engine::Testing::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Engine::Scene* scene = Ctx().scenes->CreateEmpty("Main");
        Engine::Node* node = scene->CreateNode("GameCamera");
        node->SetLocalPosition({0, 0, -100});
        camera = node->Add<Engine::Camera>();
        camera->SetOrthoSize(5);
        left = MergeCell::Get();
        right = MergeCell::Get();
        Start();
    }
    void TearDown() override {
        MergeTouchInput::Instance().Stop();
        MergeCell::Release(left);
        MergeCell::Release(right);
        EngineFixture::TearDown();
    }

    void Start() {
        MergeTouchInput::Instance().Start(
            camera, [this](MergeCell* c) { events.push_back("click " + Name(c)); },
            [this](MergeCell* c) { events.push_back("begin " + Name(c)); },
            [this](Engine::Vec2, MergeCell* c) { events.push_back("drag " + Name(c)); },
            [this](MergeCell* c) { events.push_back("drop " + Name(c)); },
            [this](Engine::Vec2 p) -> MergeCell* {
                if (p.y <= -1 || p.y >= 1) return nullptr;
                return p.x < 0 ? left : right;
            });
    }

    std::string Name(MergeCell* c) const { return c == left ? "L" : c == right ? "R" : "-"; }

    Engine::Vec2 Screen(Engine::Vec2 world) const {
        const Engine::Vec3 s = camera->WorldToScreen({world.x, world.y, 0});
        return {s.x, s.y};
    }
    Engine::InputScript& Script() { return Ctx().input->Script(); }

    Engine::Camera* camera = nullptr;
    MergeCell* left = nullptr;
    MergeCell* right = nullptr;
    std::vector<std::string> events;
};

TEST_F(TouchInputTest, PointerWorldGoesThroughTheCamera) {
    Script().Press(Screen({1.5f, -0.5f}));
    StepFrames(1);
    const Engine::Vec2 p = MergeTouchInput::Instance().GetPointerWorld();
    EXPECT_NEAR(p.x, 1.5f, 1e-3f);
    EXPECT_NEAR(p.y, -0.5f, 1e-3f);
    EXPECT_EQ(MergeTouchInput::Instance().PressedCell(), right);
}

struct GestureCase {
    const char* name;
    Engine::Vec2 press;
    std::vector<Engine::Vec2> moves; // one per frame while held
    Engine::Vec2 release;
    std::vector<std::string> expected;
};

TEST_F(TouchInputTest, GesturesTable) {
    const std::vector<GestureCase> cases = {
        // Below the threshold: a click on the cell under the release point, not the press point.
        {"short move is a click at the release", {-0.02f, 0}, {{0.02f, 0}}, {0.02f, 0}, {"click R"}},
        {"tap without a cell", {0, 3}, {}, {0, 3}, {"click -"}},
        // Past the threshold: the drag begins with the pressed cell; drags follow from the next frame.
        {"drag from one cell to the other",
         {-0.5f, 0},
         {{-0.3f, 0}, {0.2f, 0}, {0.5f, 0}},
         {0.5f, 0},
         {"begin L", "drag R", "drag R", "drop R"}},
        // A press on an empty spot begins the drag with the cell under the pointer at that moment.
        {"press on no cell, dragged onto a cell",
         {-0.5f, 2},
         {{-0.5f, 0.5f}, {0.5f, 0.5f}},
         {0.5f, 0.5f},
         {"begin L", "drag R", "drop R"}},
        // A release after a drag is always a drop, also outside every cell.
        {"drop outside every cell", {0.5f, 0}, {{0.5f, 0.5f}, {0.5f, 4}}, {0.5f, 4}, {"begin R", "drag -", "drop -"}},
    };
    for (const GestureCase& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        int frame = 0;
        Script().Press(Screen(c.press), frame++);
        for (Engine::Vec2 m : c.moves)
            Script().Move(Screen(m), frame++);
        Script().Release(Screen(c.release), frame++);
        RunScript();
        StepFrames(1);
        EXPECT_EQ(events, c.expected);
        EXPECT_FALSE(MergeTouchInput::Instance().IsDragging());
        EXPECT_EQ(MergeTouchInput::Instance().PressedCell(), nullptr);
    }
}

TEST_F(TouchInputTest, APressAndItsReleaseInOneFrameAreAClick) {
    Script().Press(Screen({0.5f, 0}), 0);
    Script().Release(Screen({0.5f, 0}), 0);
    RunScript();
    StepFrames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"click R"}));
    EXPECT_EQ(MergeTouchInput::Instance().PressedCell(), nullptr);
}

TEST_F(TouchInputTest, TwoScreensBlockUntilBothCloseAndTheNextUpdateIsSkipped) {
    MergeTouchInput& input = MergeTouchInput::Instance();
    input.Block();
    input.Block();
    input.Unblock();
    EXPECT_EQ(input.BlockCount(), 1);
    StepFrames(1); // the skipped update
    Tap(Screen({0.5f, 0}));
    EXPECT_TRUE(events.empty());

    input.Unblock();
    EXPECT_EQ(input.BlockCount(), 0);
    Script().Press(Screen({-0.5f, 0}), 0); // this frame is skipped
    Script().Release(Screen({-0.5f, 0}), 1);
    RunScript();
    // The release still comes through as a click (without its press: no pressed cell).
    EXPECT_EQ(events, (std::vector<std::string>{"click L"}));
}

TEST_F(TouchInputTest, UnblockWithoutABlockStaysAtZeroAndSkipsOneUpdate) {
    MergeTouchInput& input = MergeTouchInput::Instance();
    Script().Press(Screen({-0.5f, 0}));
    StepFrames(1);
    input.Unblock();
    EXPECT_EQ(input.BlockCount(), 0);
    Script().Release(Screen({-0.5f, 0}));
    StepFrames(1); // the release falls on the skipped update
    EXPECT_TRUE(events.empty());
    Tap(Screen({0.5f, 0}));
    EXPECT_EQ(events, (std::vector<std::string>{"click R"}));
}

TEST_F(TouchInputTest, ADragReleasedWhileBlockedDoesNotTurnTheNextTapIntoADrop) {
    MergeTouchInput& input = MergeTouchInput::Instance();
    Script().Press(Screen({-0.5f, 0}), 0);
    Script().Move(Screen({0.5f, 0}), 1);
    RunScript();
    ASSERT_TRUE(input.IsDragging());
    input.Block(); // a screen opens during the drag; the release happens behind it
    Script().Release(Screen({0.5f, 0}));
    StepFrames(1);
    input.Unblock();
    StepFrames(1);
    events.clear();
    Tap(Screen({0.5f, 0}));
    EXPECT_EQ(events, (std::vector<std::string>{"click R"}));
}

TEST_F(TouchInputTest, StartClearsTheBlocksAndStopEndsEveryCallback) {
    MergeTouchInput& input = MergeTouchInput::Instance();
    input.Block();
    Start();
    EXPECT_EQ(input.BlockCount(), 0);
    EXPECT_TRUE(input.IsStarted());

    input.Stop();
    EXPECT_FALSE(input.IsStarted());
    Drag(Screen({-0.5f, 0}), Screen({0.5f, 0}), 3);
    EXPECT_TRUE(events.empty());
}

TEST_F(TouchInputTest, ACallbackMayStopTheInputAndAThrowingOneIsContained) {
    MergeTouchInput& input = MergeTouchInput::Instance();
    input.Start(
        camera, [](MergeCell*) { throw std::runtime_error("click failed"); },
        [&](MergeCell*) { MergeTouchInput::Instance().Stop(); }, nullptr, nullptr,
        [this](Engine::Vec2) { return left; });
    Tap(Screen({0, 0}));
    EXPECT_TRUE(input.IsStarted());
    Drag(Screen({0, 0}), Screen({1, 0}), 3);
    EXPECT_FALSE(input.IsStarted());
}

} // namespace
} // namespace Game
