/*
 * Runs the frame ticker and its users in a test engine and compares the order in which things
 * happened. Most tests register probes that write their names into a shared trace, step the engine
 * a frame at a time and compare the trace with a list. The later tests turn to singletons that
 * register themselves and to pooled routine tasks, whose coroutines write to the same trace. The
 * ticker and the routine host are reached through their Instance calls, while the trace and the
 * probes belong to the fixture.
 */
#include "core/FrameTicker.h"
#include "core/FrameRateMeter.h"
#include "core/RoutineTask.h"
#include "core/Singleton.h"
#include "engine/anim/Routine.h"
#include "engine/base/Log.h"
#include "engine/platform/Clock.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "testkit/EngineFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace Game {
namespace {

using Trace = std::vector<std::string>;

// The name is recorded before the hook runs, so a hook that throws or unregisters its own probe
// still leaves its mark in the trace.
struct Probe : Tickable {
    Trace* trace;
    std::string name;
    std::function<void(Probe&)> then;
    Probe(Trace* t, std::string n) : trace(t), name(std::move(n)) {}
    void Tick() override {
        trace->push_back(name);
        if (then) then(*this);
    }
};

class FrameTickerTest : public Engine::Testing::EngineFixture {
protected:
    FrameTicker& Ticker() { return *FrameTicker::Instance(); }
    Probe& Make(std::string name) {
        probes.push_back(std::make_unique<Probe>(&trace, std::move(name)));
        return *probes.back();
    }
    // Clearing first means the result holds the ticks of this one frame. It is returned by value,
    // so later frames don't change it.
    Trace Frame() {
        trace.clear();
        StepFrames(1);
        return trace;
    }
    Trace trace;
    // Held through pointers, so the references given out by Make and the addresses given to the
    // ticker stay valid when the vector grows.
    std::vector<std::unique_ptr<Probe>> probes;
};

TEST_F(FrameTickerTest, LevelsTickInOrderAndPrioritiesAreClamped) {
    auto& high = Make("p9");
    auto& low = Make("p-3");
    auto& two = Make("p2");
    auto& one = Make("p1");
    // Registered in the order 9, 2, 2, 1, -3, which differs from the expected order, so the levels
    // alone must sort them.
    Ticker().Register(&high, 9);
    Ticker().Register(&two, 2);
    Ticker().Register(&two, 2); // twice at one level: ticks once
    Ticker().Register(&one, 1);
    Ticker().Register(&low, -3);
    Ticker().Register(nullptr, 2);
    EXPECT_EQ(Frame(), (Trace{"p-3", "p1", "p2", "p9"}));
    // Priority 9 was clamped to 4 and -3 to 0, so the probes are found under those levels.
    EXPECT_TRUE(Ticker().IsRegistered(&high, 4));
    EXPECT_TRUE(Ticker().IsRegistered(&low, 0));
}

TEST_F(FrameTickerTest, ChangesDuringAPassTakeEffectBetweenFrames) {
    auto& a = Make("a");
    auto& b = Make("b");
    auto& c = Make("c");
    auto& late = Make("late");
    auto& back = Make("back");
    Ticker().Register(&a, 0);
    Ticker().Register(&b, 2);
    Ticker().Register(&c, 3);
    Ticker().Register(&back, 3);
    // The hook runs at level 0, while levels 2 and 3 of the same pass are still to come.
    a.then = [&](Probe& self) {
        Ticker().Unregister(&self);  // no further tick
        Ticker().Unregister(&c);     // not reached yet: skipped in this very pass
        Ticker().Register(&late, 4); // a later level: still only from the next frame on
        Ticker().Unregister(&back);  // removed and registered again: stays
        Ticker().Register(&back, 3);
    };
    // "back" sits out this frame although it was registered again, because the new registration
    // counts from the next one.
    EXPECT_EQ(Frame(), (Trace{"a", "b"}));
    EXPECT_EQ(Frame(), (Trace{"b", "back", "late"}));
}

TEST_F(FrameTickerTest, TheLastOfRegisterAndUnregisterWins) {
    auto& a = Make("a");
    auto& b = Make("b");
    Ticker().Register(&a, 1);
    // The probe stays registered, so the hook runs in both frames. The second frame shows that the
    // cancelled registration of b did not slip in between them.
    a.then = [&](Probe&) {
        Ticker().Register(&b, 2);
        Ticker().Unregister(&b);
    };
    EXPECT_EQ(Frame(), (Trace{"a"}));
    EXPECT_EQ(Frame(), (Trace{"a"}));
}

TEST_F(FrameTickerTest, AThrowingTickIsLoggedAndTheFrameGoesOn) {
    auto& bad = Make("bad");
    auto& good = Make("good");
    bad.then = [](Probe&) { throw std::runtime_error("tick failed"); };
    // Both share level 2 and "bad" comes first, so the exception has to be caught per tick for
    // "good" to run at all.
    Ticker().Register(&bad, 2);
    Ticker().Register(&good, 2);
    EXPECT_EQ(Frame(), (Trace{"bad", "good"}));
    EXPECT_TRUE(Logs().Contains("tick failed\n", Engine::LogLevel::Error));
    Logs().Clear();
}

TEST_F(FrameTickerTest, AnEndedOwnerIsNeverTicked) {
    auto owned = std::make_unique<Probe>(&trace, "owned");
    auto owner = std::make_unique<Engine::Lifetime>();
    Ticker().Register(owned.get(), 2, owner->Token());
    EXPECT_EQ(Frame(), (Trace{"owned"}));
    // The owner ends first and then the probe is freed, while the ticker still has its entry. The
    // next frame must drop that entry by its token, without calling through the pointer.
    owner.reset();
    owned.reset();
    EXPECT_EQ(Frame(), Trace{});
    EXPECT_EQ(Ticker().Count(2), 0);
}

struct Meter : TickedSingleton<Meter> {
    // Never reset, so the expected values run on across Stop and Start: 2, still 2, then 3.
    int ticks = 0;
    void OnTick() override { ++ticks; }
};

TEST_F(FrameTickerTest, ATickedSingletonRegistersOnceAndAgainAfterStop) {
    Meter& m = Meter::Instance();
    EXPECT_EQ(&m, &Meter::Instance());
    m.Start();
    // A second Start must not add a second entry, or the two frames below would give four ticks.
    m.Start();
    EXPECT_TRUE(m.IsStarted());
    EXPECT_EQ(Ticker().Count(2), 1);
    StepFrames(2);
    EXPECT_EQ(m.ticks, 2);
    m.Stop();
    StepFrames(1);
    EXPECT_EQ(m.ticks, 2);
    EXPECT_FALSE(m.IsStarted());
    m.Start();
    StepFrames(1);
    EXPECT_EQ(m.ticks, 3);
    m.Stop();
}

TEST_F(FrameTickerTest, TheFrameRateMeterTicksAtLevelTwoFromItsConstruction) {
    // Compared as a difference, so other entries at level two don't matter.
    const int before = Ticker().Count(2);
    {
        FrameRateMeter meter;
        EXPECT_TRUE(meter.IsStarted());
        EXPECT_EQ(Ticker().Count(2), before + 1);
        Step(0.1, 10); // one second of 10 fps frames
        EXPECT_NEAR(meter.GetFps(), 10.f, 0.5f);
        EXPECT_EQ(meter.GetFpsRounded(), 10);
    }
    // Gone with its owner: the ticker no longer holds it and the next frame is safe.
    StepFrames(1);
    EXPECT_EQ(Ticker().Count(2), before);
}

TEST_F(FrameTickerTest, ComponentSingletonsLiveOnTheKeptNode) {
    FrameTicker* t = FrameTicker::Instance();
    EXPECT_EQ(t, FrameTicker::Instance());
    // An assertion that ends the test, because the next check follows this pointer.
    ASSERT_NE(t->GetNode(), nullptr);
    EXPECT_EQ(t->GetNode()->GetScene(), Ctx().scenes->Persistent());
    EXPECT_NE(RoutineHost::Instance(), nullptr);
}

// The body up to the first wait runs inside Run, so "start" is in the trace before any frame is
// stepped.
Engine::Routine WaitThenMark(Trace* t, float seconds) {
    t->push_back("start");
    co_await Engine::WaitGame(seconds);
    t->push_back("resumed");
}

Engine::Routine Immediate(Trace* t) {
    t->push_back("ran");
    // Makes the function a coroutine although it never waits, so its task has already ended when
    // Run returns.
    co_return;
}

TEST_F(FrameTickerTest, ARoutineTaskHonoursWaitsAndReturnsToThePoolAtItsEnd) {
    RoutineTask* task = RoutineTask::Get()->Run(WaitThenMark(&trace, 0.5f));
    EXPECT_TRUE(task->IsRunning());
    const double started = Ctx().clock->GameTime();
    RunFor(0.45);
    EXPECT_EQ(trace, (Trace{"start"}));
    // Steps until the second mark arrives. The bound of 2 s of game time turns a routine that
    // never resumes into a failed check, not an endless loop.
    while (trace.size() < 2 && Ctx().clock->GameTime() - started < 2)
        StepFrames(1);
    EXPECT_EQ(trace, (Trace{"start", "resumed"}));
    EXPECT_GE(Ctx().clock->GameTime() - started, 0.5 - 1e-6);
    EXPECT_FALSE(task->IsRunning());
    task->StopTask(); // already ended: nothing (and it must not be queued twice)
    // The pool hands out the object that just came back, so the pointers are equal.
    RoutineTask* reused = RoutineTask::Get();
    EXPECT_EQ(reused, task);
    RoutineTask::Release(reused);
}

TEST_F(FrameTickerTest, StoppingATaskOrItsOwnerEndsTheRoutine) {
    RoutineTask* task = RoutineTask::Get()->Run(WaitThenMark(&trace, 0.2f));
    // Stopped during the 0.2 s wait; running on for 0.5 s would show a late "resumed".
    task->StopTask();
    EXPECT_FALSE(task->IsRunning());
    RunFor(0.5);
    EXPECT_EQ(trace, (Trace{"start"}));

    trace.clear();
    auto owner = std::make_unique<Engine::Lifetime>();
    RoutineTask* owned = RoutineTask::Get()->Run(WaitThenMark(&trace, 0.2f), owner->Token());
    owner.reset();
    RunFor(0.5);
    EXPECT_EQ(trace, (Trace{"start"}));
    EXPECT_FALSE(owned->IsRunning());

    trace.clear();
    RoutineTask* quick = RoutineTask::Get()->Run(Immediate(&trace));
    EXPECT_EQ(trace, (Trace{"ran"}));
    EXPECT_FALSE(quick->IsRunning());

    // Its wait of one second is still open, so it is StopAllTasks that ends it.
    RoutineTask* all = RoutineTask::Get()->Run(WaitThenMark(&trace, 1.0f));
    RoutineHost::Instance()->StopAllTasks();
    EXPECT_FALSE(all->IsRunning());
    RoutineTask::Release(RoutineTask::Get());
}

} // namespace
} // namespace Game
