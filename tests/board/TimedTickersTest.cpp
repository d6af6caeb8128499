// The second ticker (its members, their order, one pass per second of game time, a member that throws) and the
// reachability watcher (one UpdateOfflineState per observed change).
#include "board/rewards/GrowUpMgr.h"
#include "board/rewards/Privileges.h"
#include "board/timed/EndlessTreasureMgr.h"
#include "board/timed/ReachabilityWatcher.h"
#include "board/timed/SecondTicker.h"
#include "core/PlayerDataMgr.h"
#include "core/SaveMgr.h"
#include "core/ZEventSystem.h"
#include "engine/platform/Clock.h"
#include "systems/rewards/DailyTaskMgr.h"
#include "testkit/EngineFixture.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace Game {
namespace {

// Counts its steps and writes its name into a shared trace.
class FakeMember : public SecondTickable {
public:
    // The trace is held by reference and shared between members, so it has to outlive each of
    // them.
    FakeMember(std::string n, std::vector<std::string>& t, bool throws = false)
        : name(std::move(n)), trace(t), throwing(throws) {}
    // The step is counted and traced before the throw, so a broken member's turn still shows up in
    // the trace.
    void OnSecond() override {
        ++count;
        trace.push_back(name);
        if (throwing) throw std::runtime_error("broken member");
    }
    int count = 0;

private:
    std::string name;
    std::vector<std::string>& trace;
    bool throwing;
};

class SecondTickerTest : public Engine::Testing::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        SaveMgr::Init();
        PlayerDataMgr::ResetCaches();
        // Long frames are part of the cases.
        Ctx().clock->SetMaxDelta(10.f);
        Ticker().Start();
        Ticker().Add(&first);
        Ticker().Add(&second);
    }
    // The ticker is a singleton that lists plain pointers, so the two fakes must leave it before
    // the fixture that holds them is destroyed.
    void TearDown() override {
        Ticker().Remove(&first);
        Ticker().Remove(&second);
        Ticker().Stop();
        PlayerDataMgr::ResetCaches();
        EngineFixture::TearDown();
    }
    static SecondTicker& Ticker() { return SecondTicker::Instance(); }

    // Declared before the fakes because they refer to it: it is built first and destroyed last.
    std::vector<std::string> trace;
    FakeMember first{"first", trace};
    FakeMember second{"second", trace};
};

TEST_F(SecondTickerTest, MembersInTheirFixedOrderThenTheAddedOnes) {
    const std::vector<SecondTickable*> want = {
        &DailyTaskMgr::Instance(),
        &GrowUpMgr::Instance(),
        &EndlessTreasureMgr::Instance(),
        &DailyEnergyPrivilege::Instance(),
        &InventoryPrivilege::Instance(),
        &SkipBubblePrivilege::Instance(),
        &first,
        &second,
    };
    // Pointers are compared, so this checks identity and order together: six built-in members,
    // then the added ones in the order of their Add calls.
    EXPECT_EQ(Ticker().Members(), want);
    // Starting again lists nobody twice.
    Ticker().Stop();
    Ticker().Start();
    // Adding a member that is already listed neither repeats it nor moves it behind second.
    Ticker().Add(&first);
    EXPECT_EQ(Ticker().Members(), want);
}

TEST_F(SecondTickerTest, OnePassPerSecondOfGameTime) {
    struct Frame {
        double dt;
        int passes; // total after the frame
    };
    // The next pass is due one second after the frame that fired, and missed seconds are not made
    // up. The 3.5 frame goes from 2.0 to 5.5 and fires once; 6.0 is too early, 6.5 fires again.
    // Steps of 0.25 and 0.5 add up exactly in binary, so no rounding blurs the limits.
    const Frame frames[] = {
        {0.25, 0}, {0.25, 0}, {0.25, 0}, {0.25, 1}, // the first pass at game time 1.0
        {0.5, 1},  {0.25, 1}, {0.25, 2},            // a second later
        {3.5, 3},                                   // a long frame fires once
        {0.5, 3},  {0.5, 4},                        // and the next pass is a second after it
        {0, 4},    {0, 4},                          // the game time stands still: nothing
    };
    int i = 0;
    for (const Frame& f : frames) {
        Step(f.dt);
        EXPECT_EQ(first.count, f.passes) << "frame " << i;
        EXPECT_EQ(second.count, f.passes) << "frame " << i;
        ++i;
    }
    EXPECT_EQ(trace,
              (std::vector<std::string>{"first", "second", "first", "second", "first", "second", "first", "second"}));
}

TEST_F(SecondTickerTest, AMemberThatThrowsDoesNotStopTheOthers) {
    FakeMember broken{"broken", trace, true};
    // second is taken out and added again so that it stands behind the broken member; otherwise
    // nobody would follow the throw.
    Ticker().Remove(&second);
    Ticker().Add(&broken);
    Ticker().Add(&second);
    Step(0.5, 2);
    // Another second, to show that a member that threw keeps its place and is called again.
    Step(0.5, 2);
    // broken is a local, so it has to leave the ticker before the test returns.
    Ticker().Remove(&broken);
    EXPECT_EQ(trace, (std::vector<std::string>{"first", "broken", "second", "first", "broken", "second"}));
    EXPECT_TRUE(Logs().Contains("SecondTicker.OnSecond"));
}

TEST_F(SecondTickerTest, AMemberEndsWithItsOwner) {
    FakeMember owned{"owned", trace};
    {
        // The owner ends with the inner block while owned itself lives on, so its count can still
        // be read afterwards. The second pass must skip it.
        Engine::Lifetime owner;
        Ticker().Add(&owned, owner);
        Step(0.5, 2);
        EXPECT_EQ(owned.count, 1);
    }
    Step(0.5, 2);
    EXPECT_EQ(owned.count, 1);
    // Six built-in members and the two fakes: the entry itself is gone, not merely passed over.
    EXPECT_EQ(Ticker().Members().size(), 8u);
}

TEST_F(SecondTickerTest, StopEndsThePasses) {
    Step(0.5, 4);
    EXPECT_EQ(first.count, 2);
    Ticker().Stop();
    Step(0.5, 4);
    EXPECT_EQ(first.count, 2);
}

class ReachabilityTest : public Engine::Testing::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        ZEventSystem::Regist(ZEventType::UpdateOfflineState, this,
                             ZeventHandler::For(this, [this](const EventArgs& args) {
                                 EXPECT_TRUE(args.empty());
                                 ++dispatched;
                             }));
    }
    // The watcher stops before its hook is cleared, and both happen before the fixture dies,
    // because the hook captures it and is stored outside it.
    void TearDown() override {
        Watcher().Stop();
        ReachabilityWatcher::SetReachabilityHook({});
        ZEventSystem::Reset();
        EngineFixture::TearDown();
    }
    static ReachabilityWatcher& Watcher() { return ReachabilityWatcher::Instance(); }
    void UseHook() {
        // The hook reads device anew at each call, so a test changes the network by assigning to
        // that field.
        ReachabilityWatcher::SetReachabilityHook([this] { return device; });
    }

    using R = Engine::NetworkReachability;
    R device = R::Local;
    int dispatched = 0;
};

// Start announces the state once even when it equals the initial one. Of the three values, None
// alone counts as unreachable.
TEST_F(ReachabilityTest, StartReadsAndAnnounces) {
    struct Case {
        R device;
        bool reachable;
    };
    for (const Case c : {Case{R::None, false}, Case{R::Carrier, true}, Case{R::Local, true}}) {
        UseHook();
        device = c.device;
        dispatched = 0;
        Watcher().Start();
        EXPECT_EQ(Watcher().IsReachable(), c.reachable) << static_cast<int>(c.device);
        EXPECT_EQ(dispatched, 1);
        Watcher().Stop();
    }
}

TEST_F(ReachabilityTest, EachObservedChangeDispatchesOnce) {
    UseHook();
    Watcher().Start();
    // Drops the announcement made by Start, so the totals below count changes alone.
    dispatched = 0;
    StepFrames(3);
    EXPECT_EQ(dispatched, 0);
    device = R::None;
    // Three frames but one event: each reading is compared with the last one observed, not with a
    // fixed value.
    StepFrames(3);
    EXPECT_EQ(dispatched, 1);
    EXPECT_FALSE(Watcher().IsReachable());
    device = R::Carrier;
    StepFrames();
    EXPECT_EQ(dispatched, 2);
    EXPECT_TRUE(Watcher().IsReachable());
    // Lost and back between two frames: nothing seen, nothing said.
    device = R::None;
    device = R::Carrier;
    StepFrames(2);
    EXPECT_EQ(dispatched, 2);
}

TEST_F(ReachabilityTest, WithoutAHookThePlatformsValue) {
    Ctx().platform->SetReachability(R::None);
    Watcher().Start();
    EXPECT_FALSE(Watcher().IsReachable());
    Ctx().platform->SetReachability(R::Local);
    StepFrames();
    EXPECT_TRUE(Watcher().IsReachable());
    // One from Start and one from the change.
    EXPECT_EQ(dispatched, 2);
}

TEST_F(ReachabilityTest, AHookThatThrowsKeepsTheLastValue) {
    UseHook();
    Watcher().Start();
    dispatched = 0;
    // The return type is spelled out because a lambda that just throws would otherwise return void
    // and not fit the hook.
    ReachabilityWatcher::SetReachabilityHook([]() -> R { throw std::runtime_error("no bridge"); });
    StepFrames(2);
    // The value read by Start survives the failed readings, and a failure is not reported as a
    // change.
    EXPECT_TRUE(Watcher().IsReachable());
    EXPECT_EQ(dispatched, 0);
}

} // namespace
} // namespace Game
