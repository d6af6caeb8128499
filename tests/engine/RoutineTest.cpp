/*
 * Runs coroutine routines frame by frame on a real Context and checks when they resume, how they
 * are stopped and what gets logged. The small routine bodies write markers into a shared Trace,
 * and Probe objects inside them add a line when their coroutine frame is destroyed, so comparing
 * the trace checks both timing and order. The fixture makes a node with a RoutineHost; Start runs
 * a body up to its first suspension, and Step then advances whole frames with a chosen delta.
 * Routines get their pointers and values as parameters, so what those point to has to outlive the
 * coroutine.
 */
#include "engine/anim/Routine.h"
#include "engine/anim/RoutineHost.h"
#include "engine/anim/Tween.h"
#include "engine/app/Context.h"
#include "engine/app/Frame.h"
#include "engine/base/Log.h"
#include "engine/platform/Clock.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace Engine {
namespace {

using Trace = std::vector<std::string>;

// Records its destruction: shows which frames were destroyed and in what order.
struct Probe {
    Trace* trace;
    std::string name;
    Probe(Trace* t, std::string n) : trace(t), name(std::move(n)) {}
    // Not copyable, so that one Probe leaves exactly one "~name" line in the trace.
    Probe(const Probe&) = delete;
    Probe& operator=(const Probe&) = delete;
    ~Probe() { trace->push_back("~" + name); }
};

// Routine bodies are free functions taking everything by value (never capturing lambdas).
Routine Steps(Trace* t, int count) {
    for (int i = 0; i < count; ++i) {
        t->push_back("step" + std::to_string(i));
        co_await WaitFrame();
    }
    t->push_back("done");
}

// Stays suspended until somebody destroys it, so its "~name" line in the trace proves that it was
// stopped from outside.
Routine Forever(Trace* t, std::string name) {
    Probe p(t, name);
    co_await Until([] { return false; });
}

// Started with depth 0 this builds four frames: level0, level1, level2 and the leaf. The leaf does
// not end by itself, so an "after" line would mean that a parent was resumed while its child was
// being stopped.
Routine Nested(Trace* t, int depth) {
    Probe p(t, "level" + std::to_string(depth));
    if (depth < 2) {
        co_await Nested(t, depth + 1);
    } else {
        co_await Forever(t, "leaf");
    }
    t->push_back("after" + std::to_string(depth));
}

Routine Short(Trace* t) {
    Probe p(t, "short");
    t->push_back("short.run");
    co_return;
}

// Stores the frame number right after the nested routine ends, which lets the test see whether
// handing back cost a frame.
Routine CallsShort(Trace* t, std::uint64_t* frameAfter) {
    co_await Short(t);
    *frameAfter = Ctx().clock->Frame();
    t->push_back("parent.after");
    co_await WaitFrame();
    t->push_back("parent.end");
}

// Stores the number of the frame in which the wait ended. The tests start the variable at 0, so 0
// reads as "still waiting".
Routine WaitsGame(float s, std::uint64_t* resumed) {
    co_await WaitGame(s);
    *resumed = Ctx().clock->Frame();
}

Routine WaitsReal(float s, std::uint64_t* resumed) {
    co_await WaitReal(s);
    *resumed = Ctx().clock->Frame();
}

// Stops its own host while its own body is running, the case in which the frame cannot be
// destroyed on the spot.
Routine StopsItsHost(Trace* t, RoutineHost* host) {
    Probe p(t, "host-stopper");
    co_await WaitFrame();
    host->StopAll();
    t->push_back("same step");
    co_await WaitFrame();
    t->push_back("never");
}

// Suspends once before throwing, so that the exception comes up during a frame step and not inside
// the call to Start.
Routine Throws(Trace* t) {
    Probe p(t, "thrower");
    co_await WaitFrame();
    throw std::runtime_error("boom");
}

Routine AwaitsThrower(Trace* t) {
    Probe p(t, "parent");
    co_await Throws(t);
    t->push_back("parent continued");
}

Routine AwaitsTween(Tween tween, Trace* t) {
    t->push_back("waiting");
    co_await WaitTween(tween);
    t->push_back("resumed");
}

// Takes the predicate as a parameter and moves it into the wait. The tests can thus pass capturing
// lambdas without writing one inside a co_await expression.
Routine Waits(std::function<bool()> pred, bool until, Trace* t) {
    if (until) {
        co_await Until(std::move(pred));
    } else {
        co_await While(std::move(pred));
    }
    t->push_back("resumed@" + std::to_string(Ctx().clock->Frame()));
}

// The shared_ptr lives in the coroutine frame, so the load can still be asked after the wait.
// IsDone is also true for a failed load, which therefore reads "loaded" as well.
Routine AwaitsLoad(std::shared_ptr<SceneLoad> load, Trace* t) {
    co_await WaitLoad(load);
    t->push_back(load->IsDone() ? "loaded@" + std::to_string(Ctx().clock->Frame()) : "not done");
}

class RoutineTest : public ::testing::Test {
protected:
    Trace trace; // outlives the context: frames destroyed at teardown still write to it
    Context ctx;
    // Declared after ctx, so it is undone before the context is destroyed. The routine bodies
    // reach this context through Ctx().
    ContextScope scope{ctx};
    LogCapture logs;
    Node* node = nullptr;
    RoutineHost* host = nullptr;

    void SetUp() override {
        Log::SetConsoleEnabled(false);
        // Leaves room for the long frames that some tests step, such as 0.5 s at once.
        ctx.clock->SetMaxDelta(100);
        node = ctx.scenes->CreateEmpty("Test")->CreateNode("host");
        host = node->Add<RoutineHost>();
    }
    void Step(double dt = 1.0 / 60, int frames = 1) {
        for (int i = 0; i < frames; ++i)
            StepFrame(ctx, dt, true);
    }
};

TEST_F(RoutineTest, StartRunsAtOnceUpToTheFirstSuspension) {
    auto h = host->Start(node->Life(), Steps(&trace, 2));
    EXPECT_EQ(trace, Trace{"step0"});
    EXPECT_TRUE(h.IsRunning());
    EXPECT_EQ(host->RunningCount(), 1);
    Step();
    // The extra parentheses are needed: without them the macro would take the comma inside the
    // braces for the end of its argument.
    EXPECT_EQ(trace, (Trace{"step0", "step1"}));
    Step();
    EXPECT_EQ(trace, (Trace{"step0", "step1", "done"}));
    // The body ended in the last step, so both the handle and the count over all hosts must show
    // it as gone.
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(ctx.routines->RunningCount(), 0);

    // A routine that never suspends is over when Start returns.
    auto quick = host->Start(node->Life(), Short(&trace));
    EXPECT_FALSE(quick.IsRunning());
    EXPECT_EQ(trace.back(), "~short");
}

// Starts a routine from OnUpdate (before the routine phase of the same frame).
struct Starter : Component {
    Starter() { SetUpdates(true); }
    std::function<void()> fn;
    void OnUpdate() override {
        // Takes the function out before calling it, so it runs in one frame only, and the call
        // works on a local that stays alive whatever happens to fn.
        if (auto f = std::exchange(fn, nullptr)) f();
    }
};

TEST_F(RoutineTest, WaitFrameNeverResumesInTheFrameItSuspendedIn) {
    Step();
    auto* starter = node->Add<Starter>();
    std::uint64_t startFrame = 0;
    starter->fn = [&] {
        startFrame = ctx.clock->Frame();
        host->Start(node->Life(), Steps(&trace, 3));
    };
    Step(); // started in phase 6, suspended; phase 7 of this frame must not resume it
    EXPECT_EQ(startFrame, ctx.clock->Frame());
    EXPECT_EQ(trace, Trace{"step0"});
    Step();
    EXPECT_EQ(trace, (Trace{"step0", "step1"})); // one step per frame, never two
    Step();
    EXPECT_EQ(trace.size(), 3u);
}

TEST_F(RoutineTest, WaitGameResumesInTheFirstFrameThatReachesTheTime) {
    // One sequence of frame lengths and the frame in which a wait must end. For "just short", 0.25
    // + 0.24 is 0.49 and still waits, and the third frame brings 0.51. For "irregular" the sum is
    // 0.36 after three frames and 0.56 after the fourth.
    struct Row {
        const char* name;
        std::vector<double> deltas;
        float wait;
        int resumeFrame; // 1-based index into deltas, 0: not within them
    };
    // Forty frames where thirty are enough: a wait that ends one frame late shows up as 31 and not
    // as 0. Rounding in the sum of thirty sixtieths must not cost a frame.
    std::vector<double> sixtieths(40, 1.0 / 60);
    const Row rows[] = {
        {"60 fps", sixtieths, 0.5f, 30},
        {"exact fifths", {0.2, 0.2, 0.2, 0.2}, 0.5f, 3},
        {"tenths", {0.1, 0.1, 0.1, 0.1, 0.1, 0.1}, 0.5f, 5},
        {"one long frame", {0.5, 0.1}, 0.5f, 1},
        {"just short", {0.25, 0.24, 0.02}, 0.5f, 3},
        {"zero waits a frame", {0.1, 0.1}, 0, 1},
        {"irregular", {0.01, 0.3, 0.05, 0.2}, 0.5f, 4},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::uint64_t resumed = 0;
        // The clock runs on from row to row, so the frame number is taken relative to the start of
        // the row.
        const std::uint64_t base = ctx.clock->Frame();
        host->Start(node->Life(), WaitsGame(row.wait, &resumed));
        for (double d : row.deltas)
            Step(d);
        EXPECT_EQ(resumed == 0 ? 0 : static_cast<int>(resumed - base), row.resumeFrame);
        // A routine still waiting here would later write through a pointer to this row's resumed
        // variable, which is gone by then.
        ctx.routines->StopAll();
    }
}

TEST_F(RoutineTest, GameTimeStandsStillAtScaleZeroButRealTimeGoesOn) {
    std::uint64_t game = 0, real = 0;
    host->Start(node->Life(), WaitsGame(0.5f, &game));
    host->Start(node->Life(), WaitsReal(0.5f, &real));
    ctx.clock->SetTimeScale(0);
    Step(1.0 / 60, 60);
    EXPECT_EQ(game, 0u);
    // Thirty frames of 1/60 s make the 0.5 s of real time, although the time scale is 0.
    EXPECT_EQ(real, 30u);
    ctx.clock->SetTimeScale(1);
    Step(0.25, 2);
    // The 60 frames at scale 0 added nothing to game time. Two frames of 0.25 s then make up the
    // 0.5 s, which is frame 62.
    EXPECT_EQ(game, 62u);
}

TEST_F(RoutineTest, StopDestroysNestedFramesInnermostFirst) {
    auto h = host->Start(node->Life(), Nested(&trace, 0));
    Step(1.0 / 60, 3);
    // All four frames are suspended and alive, so no Probe has written anything yet.
    EXPECT_TRUE(trace.empty());
    h.Stop();
    EXPECT_EQ(trace, (Trace{"~leaf", "~level2", "~level1", "~level0"}));
    EXPECT_FALSE(h.IsRunning());
    h.Stop(); // a dead handle does nothing
    EXPECT_EQ(trace.size(), 4u);
}

TEST_F(RoutineTest, ANestedRoutineThatEndsHandsBackInTheSameStep) {
    std::uint64_t after = 0;
    host->Start(node->Life(), CallsShort(&trace, &after));
    // "~short" stands before "parent.after": the nested frame is destroyed before its parent goes
    // on, and all of it happens inside Start.
    EXPECT_EQ(trace, (Trace{"short.run", "~short", "parent.after"}));
    EXPECT_EQ(after, ctx.clock->Frame());
    Step();
    EXPECT_EQ(trace.back(), "parent.end");
}

// Gets a pointer to the handle because the handle exists only once Start has returned. The first
// WaitFrame gives the caller the time to assign it before it is used here.
Routine StopsSelfLater(Trace* t, RoutineHandle* self) {
    Probe p(t, "self");
    co_await WaitFrame();
    t->push_back("before");
    self->Stop();
    t->push_back("after stop");
    co_await WaitFrame();
    t->push_back("never");
}

TEST_F(RoutineTest, StoppingItselfRunsOnToTheNextSuspensionOnly) {
    RoutineHandle me;
    me = host->Start(node->Life(), StopsSelfLater(&trace, &me));
    Step();
    // Stop leaves the running body alone, so "after stop" is still written. The frame goes at the
    // next co_await, within the same step.
    EXPECT_EQ(trace, (Trace{"before", "after stop", "~self"}));
    EXPECT_FALSE(me.IsRunning());
    Step();
    EXPECT_EQ(trace.size(), 3u);

    // StopAll of its own host from inside: the others go at once, itself at its suspension.
    trace.clear();
    host->Start(node->Life(), Forever(&trace, "other"));
    host->Start(node->Life(), StopsItsHost(&trace, host));
    Step();
    EXPECT_EQ(trace, (Trace{"~other", "same step", "~host-stopper"}));
    EXPECT_EQ(host->RunningCount(), 0);
}

TEST_F(RoutineTest, DestroyedHostsAndEndedOwnersStopTheirRoutines) {
    Node* other = node->GetScene()->CreateNode("other");
    auto* otherHost = other->Add<RoutineHost>();
    // Host and owner are kept apart on purpose: here the host is destroyed while the owner lives
    // on, and byOwner below has it the other way round. Each stop can thus have just one cause.
    auto byHost = otherHost->Start(node->Life(), Forever(&trace, "on destroyed host"));
    Lifetime owner;
    auto byOwner = host->Start(owner, Forever(&trace, "owner ended"));
    Lifetime unrelated;
    auto survivor = host->Start(unrelated, Forever(&trace, "survivor"));

    other->Destroy();
    owner.End();
    // Starting on a destroyed host (still in memory until the end of the frame) is refused.
    auto refused = otherHost->Start(node->Life(), Forever(&trace, "refused"));
    EXPECT_FALSE(refused.IsRunning());
    EXPECT_TRUE(logs.Contains("RoutineHost.Start failed, other", LogLevel::Error)) << logs.Dump();
    // Cleared after Destroy, End and the refused start, so the two lines checked below can come
    // only from the Step that follows.
    trace.clear();
    Step();
    EXPECT_FALSE(byHost.IsRunning());
    EXPECT_FALSE(byOwner.IsRunning());
    EXPECT_TRUE(survivor.IsRunning());
    EXPECT_EQ(trace, (Trace{"~on destroyed host", "~owner ended"}));
}

TEST_F(RoutineTest, AnExceptionEndsTheWholeRoutineWithALogLine) {
    auto h = host->Start(node->Life(), AwaitsThrower(&trace));
    Step();
    EXPECT_FALSE(h.IsRunning());
    // The exception unwinds the inner routine first. The parent is then destroyed without being
    // resumed, so "parent continued" does not appear.
    EXPECT_EQ(trace, (Trace{"~thrower", "~parent"}));
    // Two coroutine frames ended, but the failure is logged once.
    ASSERT_EQ(logs.Errors(), 1) << logs.Dump();
    EXPECT_TRUE(logs.Contains("host (", LogLevel::Error)) << logs.Dump();
    EXPECT_TRUE(logs.Contains("threw and was stopped: boom", LogLevel::Error)) << logs.Dump();
}

TEST_F(RoutineTest, WaitTweenEndsOnCompleteOrKillAndAtOnceOnADeadTween) {
    // Lasts 10 s, far longer than the three frames stepped below, so what ends the wait is the
    // Kill and not completion.
    auto tween = Tweens::MoveX(node, 5, 10);
    host->Start(node->Life(), AwaitsTween(tween, &trace));
    Step(1.0 / 60, 3);
    EXPECT_EQ(trace, Trace{"waiting"});
    tween.Kill();
    Step();
    EXPECT_EQ(trace, (Trace{"waiting", "resumed"}));

    trace.clear();
    host->Start(node->Life(), AwaitsTween(Tween{}, &trace));
    EXPECT_EQ(trace, (Trace{"waiting", "resumed"})); // no suspension

    trace.clear();
    auto quick = Tweens::MoveX(node, 1, 0.05f);
    host->Start(node->Life(), AwaitsTween(quick, &trace));
    Step(1.0 / 60, 4); // completes in frame 3, resumes in frame 4
    EXPECT_EQ(trace, (Trace{"waiting", "resumed"}));
}

TEST_F(RoutineTest, UntilAndWhileAreCheckedOncePerFrameNeverAtOnce) {
    int calls = 0;
    bool flag = true;
    host->Start(node->Life(), Waits(
                                  [&] {
                                      ++calls;
                                      return flag;
                                  },
                                  true, &trace));
    EXPECT_EQ(calls, 0); // not at the co_await
    EXPECT_TRUE(trace.empty());
    Step();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(trace, Trace{"resumed@1"});

    trace.clear();
    int left = 3;
    host->Start(node->Life(), Waits([&] { return --left > 0; }, false, &trace));
    Step(1.0 / 60, 5);
    // The routine starts in frame 1, so its checks fall in frames 2, 3 and 4. They bring left to
    // 2, 1 and 0, and the third is the first to answer false.
    EXPECT_EQ(trace, Trace{"resumed@4"});
}

TEST_F(RoutineTest, AThrowingPredicateStopsTheRoutine) {
    // The throw comes from the condition, which is called during the step and not by the routine's
    // own body, so the log line has its own wording.
    auto h = host->Start(node->Life(), Waits([]() -> bool { throw std::runtime_error("bad pred"); }, true, &trace));
    Step();
    EXPECT_FALSE(h.IsRunning());
    EXPECT_TRUE(logs.Contains("its wait condition threw: bad pred", LogLevel::Error)) << logs.Dump();
}

TEST_F(RoutineTest, WaitLoadResumesWhenTheSceneLoadIsDone) {
    ctx.scenes->SetBuildList({"Level"});
    ctx.scenes->SetBuilder([](Scene&) { return true; });
    auto load = ctx.scenes->LoadAsync("Level");
    host->Start(node->Life(), AwaitsLoad(load, &trace));
    EXPECT_TRUE(trace.empty());
    Step();
    EXPECT_EQ(trace, Trace{"loaded@1"});

    // A failed load is done at once.
    trace.clear();
    host->Start(node->Life(), AwaitsLoad(ctx.scenes->LoadAsync("Missing"), &trace));
    // No Step lies between the start and this line, so the frame number is still 1: the wait did
    // not suspend at all.
    EXPECT_EQ(trace, Trace{"loaded@1"});
}

TEST_F(RoutineTest, TheGlobalHostServesOwnersThatAreNotNodes) {
    Lifetime service;
    auto h = ctx.routines->Global().Start(service, Steps(&trace, 5));
    Step();
    EXPECT_TRUE(h.IsRunning());
    // Ended between two frames, the owner stops the routine before its next resumption, so "step2"
    // is never written.
    service.End();
    Step();
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(trace, (Trace{"step0", "step1"}));
}

} // namespace
} // namespace Engine
