/*
 * Drives timers through simulated frames and checks in which frame their callbacks run. The
 * fixture owns a Context and a Lifetime; timers are made against that owner or another one, Step
 * advances the clock by chosen deltas, and callbacks record frame numbers or counts that the test
 * then compares. Time moves in calls to Step, so a test can change the time scale, cancel a handle
 * or end an owner at an exact point between frames. Log output is captured so that reported errors
 * can be checked too.
 */
#include "engine/anim/Timers.h"
#include "engine/app/Context.h"
#include "engine/app/Frame.h"
#include "engine/base/Log.h"
#include "engine/platform/Clock.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

namespace Engine {
namespace {

class TimerTest : public ::testing::Test {
protected:
    Context ctx;
    ContextScope scope{ctx};
    LogCapture logs;
    Lifetime owner;

    void SetUp() override {
        Log::SetConsoleEnabled(false);
        // Lifts the limit on one frame's delta, so the 1.0 s frame in the interval table reaches
        // the timers in full.
        ctx.clock->SetMaxDelta(100);
    }
    void Step(double dt = 1.0 / 60, int frames = 1) {
        for (int i = 0; i < frames; ++i)
            StepFrame(ctx, dt, true);
    }
    std::uint64_t Frame() const { return ctx.clock->Frame(); }
};

TEST_F(TimerTest, AfterFiresOnceInTheFirstFrameThatReachesItsTime) {
    std::vector<std::uint64_t> game, real;
    auto g = Timers::After(owner, 0.5f, [&] { game.push_back(Frame()); });
    auto r = Timers::After(
        owner, 0.5f, [&] { real.push_back(Frame()); }, TimeKind::Real);
    EXPECT_TRUE(g.IsActive());
    // 29 frames of 1/60 s make about 0.483 s, just short of 0.5, so frame 30 is the first one that
    // may fire.
    Step(1.0 / 60, 29);
    EXPECT_TRUE(game.empty());
    ctx.clock->SetTimeScale(0); // real time goes on, game time stands still
    Step(1.0 / 60, 5);
    EXPECT_EQ(game, std::vector<std::uint64_t>{});
    EXPECT_EQ(real, std::vector<std::uint64_t>{30});
    ctx.clock->SetTimeScale(1);
    // Game time stood still in frames 30 to 34, so frame 35 brings its 30th step and reaches 0.5
    // s.
    Step(1.0 / 60, 5);
    EXPECT_EQ(game, std::vector<std::uint64_t>{35});
    EXPECT_FALSE(g.IsActive());
    EXPECT_FALSE(r.IsActive());
    EXPECT_EQ(ctx.timers->ActiveCount(), 0);
}

TEST_F(TimerTest, IntervalsFireAtMostOncePerFrameWithoutBursts) {
    struct Row {
        const char* name;
        float interval;
        std::vector<double> deltas;
        std::vector<int> fires; // 1-based frames that fire
    };
    // With 0.25 s and steps of 0.1 s the due times 0.25, 0.5 and 0.75 are reached in frames 3, 5
    // and 8. In the second row the 1.0 s frame spans ten intervals but fires once, and the next
    // 0.1 s is counted from that frame, which gives frame 5.
    const Row rows[] = {
        {"steady frames keep the phase",
         0.25f,
         std::vector<double>(30, 0.1),
         {3, 5, 8, 10, 13, 15, 18, 20, 23, 25, 28, 30}},
        {"a long frame fires once, then counts from it", 0.1f, {0.05, 0.05, 1.0, 0.05, 0.05, 0.1}, {2, 3, 5, 6}},
        {"overshoot below one interval keeps the phase", 0.1f, {0.15, 0.05, 0.1}, {1, 2, 3}},
        {"zero means every frame", 0, {0.1, 0, 0.3}, {1, 2, 3}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<int> fired;
        const std::uint64_t base = Frame();
        auto h = Timers::Every(owner, row.interval, [&] { fired.push_back(static_cast<int>(Frame() - base)); });
        for (double d : row.deltas)
            Step(d);
        EXPECT_EQ(fired, row.fires);
        // The callback holds a reference to this row's fired, and owner outlives the row, so the
        // timer must go before the vector does.
        h.Cancel();
    }
}

TEST_F(TimerTest, MadeDuringAFrameTheyFireNextFrameAtTheEarliest) {
    std::vector<std::uint64_t> fired;
    Timers::After(owner, 0, [&] {
        fired.push_back(Frame());
        Timers::After(owner, 0, [&] { fired.push_back(Frame()); }); // made inside the walk
    });
    Step();
    Step();
    EXPECT_EQ(fired, (std::vector<std::uint64_t>{1, 2}));
}

TEST_F(TimerTest, CallbacksMayCancelTheirOwnAndOtherTimers) {
    int ownCount = 0, otherCount = 0;
    TimerHandle own, other;
    own = Timers::Every(owner, 0, [&] {
        if (++ownCount == 3) {
            own.Cancel();
            other.Cancel(); // due in this same frame, later in the walk: skipped
        }
    });
    other = Timers::Every(owner, 0, [&] { ++otherCount; });
    Step(0.1, 6);
    EXPECT_EQ(ownCount, 3);
    EXPECT_EQ(otherCount, 2);
    EXPECT_FALSE(own.IsActive());
    EXPECT_FALSE(other.IsActive());
    own.Cancel(); // dead handles do nothing
    EXPECT_EQ(ctx.timers->ActiveCount(), 0);
}

TEST_F(TimerTest, TimersDieSilentlyWithTheirOwner) {
    Node* node = ctx.scenes->CreateEmpty("Test")->CreateNode("n");
    int byNode = 0, byOwner = 0, survivor = 0;
    auto a = Timers::Every(node->Life(), 0.1f, [&] { ++byNode; });
    auto b = Timers::After(owner, 0.3f, [&] { ++byOwner; });
    Lifetime other;
    Timers::Every(other, 0.1f, [&] { ++survivor; });
    Step(0.1);
    node->Destroy();
    owner.End();
    EXPECT_FALSE(a.IsActive());
    EXPECT_FALSE(b.IsActive());
    Step(0.1, 5);
    EXPECT_EQ(byNode, 1);
    EXPECT_EQ(byOwner, 0);
    EXPECT_EQ(survivor, 6);
}

TEST_F(TimerTest, IntervalTimerStopsWithItsHolder) {
    int count = 0;
    {
        IntervalTimer t;
        t.Start(0.1f, [&] { ++count; });
        Step(0.1, 3);
        EXPECT_TRUE(t.IsActive());
    }
    Step(0.1, 3);
    EXPECT_EQ(count, 3);

    // Start replaces the running interval; an owner given to Start stops it too.
    IntervalTimer t;
    int first = 0, second = 0;
    t.Start(0.1f, [&] { ++first; });
    Step(0.1);
    Lifetime holder;
    // The first interval fires once before it is replaced; the second fires in the next two frames
    // and then ends with holder, although t still exists.
    t.Start(holder, 0.1f, [&] { ++second; });
    Step(0.1, 2);
    holder.End();
    Step(0.1, 2);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TimerTest, AThrowingCallbackIsLoggedAndTheIntervalGoesOn) {
    int count = 0;
    Timers::Every(owner, 0, [&] {
        ++count;
        throw std::runtime_error("tick failed");
    });
    Step(0.1, 3);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(logs.Count(LogLevel::Error), 3);
    EXPECT_TRUE(logs.Contains("Timer callback: callback threw: tick failed"));
}

TEST_F(TimerTest, BadArgumentsAreReported) {
    auto none = Timers::After(owner, 1, nullptr);
    EXPECT_FALSE(none.IsActive());
    EXPECT_TRUE(logs.Contains("Timers.After failed, no callback", LogLevel::Error));
    int fired = 0;
    // The negative time is taken as 0, so the timer still fires in the next frame.
    Timers::After(owner, -2, [&] { ++fired; });
    EXPECT_TRUE(logs.Contains("Timers.After: negative time -2, using 0", LogLevel::Error)) << logs.Dump();
    Step();
    EXPECT_EQ(fired, 1);
}

} // namespace
} // namespace Engine
