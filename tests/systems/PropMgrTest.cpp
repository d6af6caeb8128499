// The props: the add rules (balance, totals, spending counters, unlock flags, infinite energy), the events and
// the reports they make, energy recovery over wall-clock time, and the spend sounds.
#include "systems/props/PropMgr.h"

#include "core/GameClock.h"
#include "core/PlayerDataMgr.h"
#include "core/ResMgr.h"
#include "core/SaveMgr.h"
#include "core/ZEventSystem.h"
#include "engine/audio/Audio.h"
#include "engine/audio/SilentAudio.h"
#include "engine/base/Log.h"
#include "engine/platform/Clock.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "testkit/EngineFixture.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Game {
namespace {

using Key = PlayerDataKey;

// One hour in the unit of the wall clock: 60 x 60 x 1000 milliseconds.
constexpr std::int64_t HourMs = 3'600'000;

// One event as the handler saw it, with its arguments as integers. The default comparison covers
// type and arguments, so comparing whole vectors also checks how many events came and in which
// order.
struct Fired {
    ZEventType type;
    std::vector<int> args;
    bool operator==(const Fired&) const = default;
};

// A headless app with a fake device clock, a fresh save store and a started props manager whose update is
// run by hand (RunUpdate moves the engine clock past the update interval first).
class PropMgrTest : public Engine::Testing::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The tests look for reports in the log, so the level goes down to Debug for their
        // duration. The old level is kept because the setting is global and TearDown has to put it
        // back.
        previousLevel = Engine::Log::Level();
        Engine::Log::SetLevel(Engine::LogLevel::Debug);
        auto fake = std::make_unique<Engine::FakeWallClock>();
        // The plain pointer is taken before ownership moves to the context below; afterwards the
        // unique_ptr here is empty and this is the only way for a test to move the clock.
        wall = fake.get();
        // A fixed start time keeps the elapsed times and day limits independent of the machine's
        // real clock.
        wall->Set(1'700'000'000'000);
        Ctx().wallClock = std::move(fake);
        // Comes after the clock is replaced, so that game time is not still tied to the clock used
        // before. Start comes last, when the clock, the store and the caches are all fresh.
        GameClock::ResetAnchor();
        SaveMgr::Init();
        PlayerDataMgr::ResetCaches();
        PropMgr::Instance().Start();
        for (ZEventType type : {ZEventType::OnAddProp, ZEventType::OnPropChange}) {
            // The handler is registered under this fixture and writes to its member, so it must
            // not outlive the test; TearDown resets the event system for that reason.
            ZEventSystem::Regist(type, this, ZeventHandler::For(this, [this, type](const EventArgs& args) {
                                     Fired f{type, {}};
                                     for (std::size_t i = 0; i < args.size(); ++i)
                                         f.args.push_back(ArgAt<int>(args, i));
                                     fired.push_back(f);
                                 }));
        }
    }
    void TearDown() override {
        // The manager is stopped while the clock, the store and the event system it works with are
        // still there. The base fixture, which holds the context with the fake clock, goes last.
        PropMgr::Instance().Stop();
        // Hooks set by a test may refer to its locals, which no longer exist at this point.
        PropMgr::SetEnergySpecialPriceHook({});
        PropMgr::SetShowPropChangeHook({});
        ZEventSystem::Reset();
        PlayerDataMgr::ResetCaches();
        GameClock::ResetAnchor();
        Engine::Log::SetLevel(previousLevel);
        EngineFixture::TearDown();
    }

    static PropMgr& Props() { return PropMgr::Instance(); }
    // Six steps of 0.25 s make 1.5 s, past the one second between updates, and each step stays
    // under the limit for a frame. Only the engine clock moves. The time that recovery counts
    // comes from the wall clock, which a test moves itself, so an update without AddMillis sees
    // nothing elapsed.
    void RunUpdate() {
        // The engine clock moves at most a third of a second a frame.
        for (int i = 0; i < 6; ++i)
            Ctx().clock->AdvanceExact(0.25);
        Props().Tick();
    }
    // The player started the game this many hours ago.
    void FirstOpenedHoursAgo(int hours) {
        // Reckoned from the fake clock's present time, so call it again after moving the clock if
        // the distance matters. The LL suffix makes the product 64 bits wide.
        SaveMgr::SetDateTime(Key::FirstOpenTime, GameClock::Now().AddSeconds(-hours * 3600LL));
    }
    bool Logged(std::string_view text) { return Logs().Contains(text); }

    // Borrowed: the context owns the clock, so this is valid only between SetUp and TearDown.
    Engine::FakeWallClock* wall = nullptr;
    // Filled by the handlers in order of arrival. It is not emptied between steps of a test, so a
    // test that checks a single step clears it first.
    std::vector<Fired> fired;
    Engine::LogLevel previousLevel = Engine::LogLevel::Info;
};

TEST_F(PropMgrTest, EnergyRecoversOverElapsedTime) {
    struct Case {
        int energy;
        float timer;
        float elapsed;
        int wantEnergy;
        float wantTimer;
        float wantTimerNext; // after a further update with nothing elapsed
    };
    // A point takes 120 s and recovery stops at 100; a timer of -1 means that none is running.
    // From 0 energy, 10800 s give 10800 / 120 = 90 points and a full interval left. From 99 with 5
    // s left, the first point reaches 100 after 5 s and the other 995 s are dropped. From 30 s
    // left, 29.5 s give no point and leave 0.5 s.
    const Case cases[] = {
        {99, 5, 1000, 100, 120, -1},     // one point fills to the cap, then recovery stops
        {0, 120, 10800, 90, 120, 120},   // three hours closed
        {150, -1, 1000, 150, -1, -1},    // above the cap after a purchase: no recovery
        {150, 50, 1000, 150, -1, -1},    // a running timer stops at the cap
        {40, -1, 0, 40, 120, 120},       // fallen below the cap: a new interval starts
        {40, 30, -500, 40, 30, 30},      // a clock that went back: nothing
        {40, 30, 29.5f, 40, 0.5f, 0.5f}, // no whole point yet
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.energy << " energy, " << c.timer << " s left, " << c.elapsed << " s");
        // Written straight to the store and not through AddProp, so preparing a case makes no
        // event and touches no total.
        SaveMgr::SetInt(Key::CurEnergy, c.energy);
        SaveMgr::SetFloat(Key::EnergyRecoverTime, c.timer);
        fired.clear();
        Props().RecoverEnergy(c.elapsed);
        EXPECT_EQ(Props().GetProp(PropType::Energy), c.wantEnergy);
        EXPECT_FLOAT_EQ(Props().GetEnergyRecoverTime(), c.wantTimer);
        if (c.wantEnergy > c.energy) {
            // One pair of events for the whole gain, not one for each point: 90 points still give
            // two entries. 1002 is energy. The first event carries the new balance, as the case
            // from 99 shows with 100 and not 1; the second carries the old and the new one.
            const std::vector<Fired> want = {{ZEventType::OnAddProp, {1002, c.wantEnergy}},
                                             {ZEventType::OnPropChange, {1002, c.energy, c.wantEnergy}}};
            EXPECT_EQ(fired, want);
        } else {
            EXPECT_TRUE(fired.empty());
        }
        // With nothing elapsed, only the state of the timer can change. At the cap of 100, the 120
        // left by the last point becomes -1 here, while below the cap the timer stays as it was.
        Props().RecoverEnergy(0);
        EXPECT_FLOAT_EQ(Props().GetEnergyRecoverTime(), c.wantTimerNext);
    }
}

TEST_F(PropMgrTest, TheUpdateAppliesTheTimeSinceItsLastRun) {
    // Never run before: nothing has elapsed, the interval starts.
    SaveMgr::SetInt(Key::CurEnergy, 10);
    // The store is fresh and has no time of a last update. Taking the missing time as a very old
    // one would fill the energy at once, so this first run only notes the present time and starts
    // the timer.
    RunUpdate();
    EXPECT_EQ(Props().GetProp(PropType::Energy), 10);
    EXPECT_FLOAT_EQ(Props().GetEnergyRecoverTime(), 120);
    EXPECT_EQ(SaveMgr::GetDateTime(Key::PropMgrLastUpdate), GameClock::Now());

    // Closed for ten minutes: five points.
    wall->AddMillis(600'000);
    // 600 s at 120 s a point make 5 points, from 10 to 15, and leave a full interval on the timer.
    RunUpdate();
    EXPECT_EQ(Props().GetProp(PropType::Energy), 15);
    EXPECT_EQ(SaveMgr::GetDateTime(Key::PropMgrLastUpdate), GameClock::Now());

    // Within a second of engine time the update does not run.
    wall->AddMillis(600'000);
    // Ten more minutes have passed on the wall clock but only half a second on the engine clock,
    // and the engine clock decides whether the update runs at all.
    Ctx().clock->AdvanceExact(0.5);
    Props().Tick();
    EXPECT_EQ(Props().GetProp(PropType::Energy), 15);

    // The device clock set back an hour: no point, the new time is kept and recovery goes on from it.
    wall->AddMillis(-600'000 - HourMs);
    // The clock first loses the ten minutes just added and then an hour more, so it stands one
    // hour before the stored update.
    RunUpdate();
    EXPECT_EQ(Props().GetProp(PropType::Energy), 15);
    // The earlier time has to be stored. If the later one were kept, no energy would recover until
    // the clock had caught up the whole hour.
    EXPECT_EQ(SaveMgr::GetDateTime(Key::PropMgrLastUpdate), GameClock::Now());
    // One full interval counted from the new time gives exactly one point, 15 to 16.
    wall->AddMillis(120'000);
    RunUpdate();
    EXPECT_EQ(Props().GetProp(PropType::Energy), 16);

    // Infinite energy runs down with the same elapsed time.
    ASSERT_TRUE(Props().AddProp(PropType::InfinityEnergy, 600, PropChangeReason::EnergyGift, true, false));
    // 100 s come off the 600 s just granted, which leaves 500.
    wall->AddMillis(100'000);
    RunUpdate();
    EXPECT_FLOAT_EQ(Props().GetInfinityEnergyTime(), 500);
}

TEST_F(PropMgrTest, InfiniteEnergyAbsorbsChargesWithoutEvents) {
    SaveMgr::SetInt(Key::CurEnergy, 5);
    EXPECT_FALSE(Props().IsInfinityEnergy());
    // The balance is 5, so 6 is one too many; the same question is asked again at the end, when
    // the infinite energy has run out.
    EXPECT_FALSE(Props().HasEnergy(6));

    EXPECT_TRUE(Props().AddProp(PropType::InfinityEnergy, 600, PropChangeReason::EnergyGift, true, true));
    EXPECT_FLOAT_EQ(Props().GetInfinityEnergyTime(), 600);
    EXPECT_FLOAT_EQ(Props().GetPropTotal(PropType::InfinityEnergy), 600);
    // A charge on infinite energy itself is accepted but takes nothing off. Its time is reduced by
    // ConsumeInfinityEnergy, not by a negative add.
    EXPECT_TRUE(Props().AddProp(PropType::InfinityEnergy, -50, PropChangeReason::None, true, true));
    EXPECT_FLOAT_EQ(Props().GetInfinityEnergyTime(), 600);
    EXPECT_TRUE(Props().IsInfinityEnergy());
    EXPECT_TRUE(Props().HasEnergy(1'000'000));

    // The charge of 10 is more than the balance of 5 and still succeeds. The balance stays at 5
    // and nothing is counted as spent, as the player paid nothing.
    EXPECT_TRUE(Props().AddProp(PropType::Energy, -10, PropChangeReason::None, true, true));
    EXPECT_EQ(Props().GetProp(PropType::Energy), 5);
    EXPECT_EQ(Props().GetPropCost(PropType::Energy), 0);
    // Covers the grant of 600 s as well: infinite energy reports neither its gain nor the charges
    // it absorbs through these events.
    EXPECT_TRUE(fired.empty());

    // A negative time must not add to what is left; taken as it stands, it would turn 600 into
    // 605.
    Props().ConsumeInfinityEnergy(-5);
    EXPECT_FLOAT_EQ(Props().GetInfinityEnergyTime(), 600);
    // More than is left ends at 0 and not at -400. From here on the plain balance counts again, so
    // the charge of 10 against 5 is refused.
    Props().ConsumeInfinityEnergy(1000);
    EXPECT_FLOAT_EQ(Props().GetInfinityEnergyTime(), 0);
    EXPECT_FALSE(Props().HasEnergy(6));
    EXPECT_FALSE(Props().AddProp(PropType::Energy, -10, PropChangeReason::None, true, true));
}

TEST_F(PropMgrTest, AddsFireTheirEventsAndKeepTheTotals) {
    EXPECT_TRUE(Props().AddProp(PropType::Diamond, 50, PropChangeReason::CompleteOrder, true, false));
    EXPECT_TRUE(Props().AddProp(PropType::Diamond, -20, "ShopEnergy", false, false));
    // An add of zero succeeds but makes no event: the list below has two entries for the gain, one
    // for the spend and none for money.
    EXPECT_TRUE(Props().AddProp(PropType::Money, 0, PropChangeReason::None, true, true));
    const std::vector<Fired> want = {{ZEventType::OnAddProp, {1004, 50}},
                                     {ZEventType::OnPropChange, {1004, 0, 50}},
                                     {ZEventType::OnPropChange, {1004, 50, 30}}};
    EXPECT_EQ(fired, want);
    EXPECT_EQ(Props().GetProp(PropType::Diamond), 30);
    // The total adds up gains only. After +50 and -20 the balance is 30, the total stays 50 and
    // the 20 is kept apart as the cost.
    EXPECT_FLOAT_EQ(Props().GetPropTotal(PropType::Diamond), 50);
    EXPECT_FLOAT_EQ(SaveMgr::GetFloat(Key::GetDiamond), 50);
    EXPECT_EQ(Props().GetPropCost(PropType::Diamond), 20);
    // The reports are checked through the log, as fragments of their JSON, so the field names here
    // must match those that are sent.
    EXPECT_TRUE(Logged("\"current_diamonds\":30"));
    EXPECT_TRUE(Logged("\"consume_diamonds\":20"));
    EXPECT_TRUE(Logged("\"get_diamonds\":50"));

    // Experience has no spent total; a type without keys is refused and logged.
    EXPECT_TRUE(Props().AddProp(PropType::Exp, 7, PropChangeReason::LevelUp, false, false));
    EXPECT_EQ(Props().GetPropCost(PropType::Exp), 0);
    // Emptied so that the check below speaks only for the two refused calls and not for the adds
    // before them.
    fired.clear();
    EXPECT_FALSE(Props().AddProp(static_cast<PropType>(1007), 5, PropChangeReason::None, true, true));
    EXPECT_TRUE(Logged("增加资源数量失败，type:1007"));
    Props().SetProp(PropType::None, 3);
    EXPECT_TRUE(Logged("设置资源数量失败，type:None"));
    EXPECT_TRUE(fired.empty());
    EXPECT_EQ(Props().GetProp(static_cast<PropType>(1007)), 0);
}

TEST_F(PropMgrTest, AnAmountBeyondTheIntegerRangeIsRefusedOrCapped) {
    SaveMgr::SetInt(Key::CurMoney, 10);
    // The positive counterpart of INT_MIN does not fit an int, so the amount cannot simply be
    // negated to get what is spent. The call is refused and the 10 stays.
    EXPECT_FALSE(Props().AddProp(PropType::Money, INT_MIN, PropChangeReason::None, true, true));
    EXPECT_EQ(Props().GetProp(PropType::Money), 10);
    // 10 + INT_MAX would overflow an int. The add succeeds, but the balance ends at the largest
    // value instead of wrapping to a negative one.
    EXPECT_TRUE(Props().AddProp(PropType::Money, INT_MAX, PropChangeReason::None, true, true));
    EXPECT_EQ(Props().GetProp(PropType::Money), INT_MAX);
}

TEST_F(PropMgrTest, ARefusedDiamondSpendMovesNothing) {
    // One hour after the first start, a spend falls within the first 24 hours, so the counters for
    // that day would move if the refused spend reached them.
    FirstOpenedHoursAgo(1);
    SaveMgr::SetInt(Key::CurDiamond, 9);
    std::vector<int> shown;
    PropMgr::SetShowPropChangeHook([&](ResourceType, int amount) { shown.push_back(amount); });
    EXPECT_FALSE(Props().AddProp(PropType::Diamond, -10, PropChangeReason::BuyEnergy, true, true));
    EXPECT_EQ(Props().GetProp(PropType::Diamond), 9);
    // The keys must not exist at all. Reading them as numbers would not tell an untouched counter
    // from one that was written as 0.
    for (Key key :
         {Key::DailyCostDiamondTimes, Key::DailyCostDiamond, Key::CostDiamondTimesFirst24, Key::CostDiamondFirst24})
        EXPECT_FALSE(SaveMgr::HasKey(key)) << SaveMgr::KeyName(key);
    EXPECT_EQ(Props().GetPropCost(PropType::Diamond), 0);
    EXPECT_TRUE(fired.empty());
    EXPECT_TRUE(shown.empty());
    EXPECT_FALSE(Logged("2_diamond_buy_energy_act"));

    // A spend of the whole balance is allowed: 9 of 9 leaves 0. The hook gets the amount with its
    // sign, the counters get it without.
    EXPECT_TRUE(Props().AddProp(PropType::Diamond, -9, PropChangeReason::BuyEnergy, true, true));
    EXPECT_EQ(shown, std::vector<int>{-9});
    EXPECT_EQ(SaveMgr::GetInt(Key::CostDiamondTimesFirst24), 1);
    EXPECT_EQ(SaveMgr::GetInt(Key::CostDiamondFirst24), 9);
    EXPECT_TRUE(Logged("2_diamond_buy_energy_act"));
}

TEST_F(PropMgrTest, DailyDiamondThresholdsRaiseTheirStreaksOnce) {
    SaveMgr::SetInt(Key::CurDiamond, 1000);
    // The fifth spend of the day reaches the threshold for the number of spends and raises the
    // streak to 1. The sixth leaves it at 1, so a day counts once, however many spends follow.
    for (int spend = 1; spend <= 6; ++spend) {
        ASSERT_TRUE(Props().AddProp(PropType::Diamond, -1, PropChangeReason::ClearCd, false, false));
        EXPECT_EQ(SaveMgr::GetInt(Key::DailyCostDiamondTimes), spend);
        EXPECT_EQ(SaveMgr::GetInt(Key::CostDiamondTimesDailyMoreThanThreshold), spend >= 5 ? 1 : 0) << spend;
    }
    EXPECT_EQ(SaveMgr::GetInt(Key::CostDiamondTimesDailyMoreThanThresholdMax), 1);

    // 35 -> 45 diamonds spent today crosses 40; a longer streak already kept stays the maximum.
    SaveMgr::SetInt(Key::DailyCostDiamond, 35);
    // The streak starts at 0 and the maximum at 3, so the check can tell the two apart: the streak
    // rises to 1, and a maximum that was simply copied from it would drop from 3 to 1.
    SaveMgr::SetInt(Key::CostDiamondDailyMoreThanThreshould, 0);
    SaveMgr::SetInt(Key::CostDiamondDailyMoreThanThreshouldMax, 3);
    ASSERT_TRUE(Props().AddProp(PropType::Diamond, -10, PropChangeReason::ClearCd, false, false));
    EXPECT_EQ(SaveMgr::GetInt(Key::DailyCostDiamond), 45);
    EXPECT_EQ(SaveMgr::GetInt(Key::CostDiamondDailyMoreThanThreshould), 1);
    EXPECT_EQ(SaveMgr::GetInt(Key::CostDiamondDailyMoreThanThreshouldMax), 3);
    // From 45 to 55 the amount is above 40 both before and after, so no threshold is crossed and
    // the streak stays at 1.
    ASSERT_TRUE(Props().AddProp(PropType::Diamond, -10, PropChangeReason::ClearCd, false, false));
    EXPECT_EQ(SaveMgr::GetInt(Key::CostDiamondDailyMoreThanThreshould), 1);
}

TEST_F(PropMgrTest, TheFirstGainOfAMaterialUnlocksIt) {
    // Money is open from the start without any gain, unlike the building materials, which each
    // wait for their own first one.
    EXPECT_TRUE(Props().IsPropUnlocked(PropType::Money));
    EXPECT_FALSE(Props().IsPropUnlocked(PropType::BuildingMaterial2));
    EXPECT_TRUE(Props().AddProp(PropType::BuildingMaterial2, 3, PropChangeReason::CompleteOrder, true, false));
    EXPECT_TRUE(Props().IsPropUnlocked(PropType::BuildingMaterial2));
    EXPECT_FALSE(Props().IsPropUnlocked(PropType::BuildingMaterial3));
    EXPECT_FLOAT_EQ(SaveMgr::GetFloat(Key::TotalBuildingMaterial2), 3);
    EXPECT_TRUE(Props().AddProp(PropType::BuildingMaterial2, -3, PropChangeReason::UpgradeBuilding, true, false));
    EXPECT_EQ(Props().GetPropCost(PropType::BuildingMaterial2), 3);
    // The balance is back at 0 and the material is still unlocked. The unlock follows the first
    // gain, not the present amount, so spending everything does not hide it again.
    EXPECT_TRUE(Props().IsPropUnlocked(PropType::BuildingMaterial2));
}

TEST_F(PropMgrTest, EmptyEnergyInTheFirstDaySendsOneOfTheTwoEvents) {
    struct Case {
        int hoursSinceFirstOpen;
        int spend;
        std::optional<bool> specialPriceOpen; // nullopt: no shop hook
        const char* want;                     // null: neither event
    };
    // The balance starts at 10, so a spend of 10 empties it and one of 9 does not. An open special
    // price selects the first event; a closed one, or no hook, selects the second. 23 hours are
    // still within the first day, exactly 24 are not.
    const Case cases[] = {
        {1, 10, std::nullopt, "2_24h_diamond_buy_energy_act"},
        {1, 10, true, "1_24h_free_energy_0_act"},
        {1, 10, false, "2_24h_diamond_buy_energy_act"},
        {23, 10, true, "1_24h_free_energy_0_act"},
        {1, 9, true, nullptr},   // one energy left
        {24, 10, true, nullptr}, // the first day is over
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hoursSinceFirstOpen << " h, spend " << c.spend);
        FirstOpenedHoursAgo(c.hoursSinceFirstOpen);
        SaveMgr::SetInt(Key::CurEnergy, 10);
        // The store lives through the whole loop, so the counter has to go back to 0 or it would
        // add up the spends of the earlier cases.
        SaveMgr::SetInt(Key::CostEnergyFirst24, 0);
        if (c.specialPriceOpen) {
            // The hook captures this value by copy, because it is called by AddProp further down,
            // after the block with the local has ended.
            const bool open = *c.specialPriceOpen;
            PropMgr::SetEnergySpecialPriceHook([open] { return open; });
        } else {
            PropMgr::SetEnergySpecialPriceHook({});
        }
        // Without this, the event of an earlier case would still be found in the log.
        Logs().Clear();
        ASSERT_TRUE(Props().AddProp(PropType::Energy, -c.spend, PropChangeReason::None, true, true));
        const bool free = Logged("1_24h_free_energy_0_act");
        const bool paid = Logged("2_24h_diamond_buy_energy_act");
        // Both events are checked in every case, so sending the two together fails as surely as
        // sending the wrong one.
        EXPECT_EQ(free, c.want != nullptr && std::string(c.want) == "1_24h_free_energy_0_act");
        EXPECT_EQ(paid, c.want != nullptr && std::string(c.want) == "2_24h_diamond_buy_energy_act");
        // The counter does not depend on the energy being empty: the spend of 9 is counted too.
        // After 24 hours it stays at 0.
        EXPECT_EQ(SaveMgr::GetInt(Key::CostEnergyFirst24), c.hoursSinceFirstOpen < 24 ? c.spend : 0);
    }
}

TEST_F(PropMgrTest, ShopHookThatThrowsCountsAsNoSpecialPrice) {
    FirstOpenedHoursAgo(1);
    SaveMgr::SetInt(Key::CurEnergy, 1);
    // The return type is written out because a body that only throws would give a lambda returning
    // void, which does not fit the hook.
    PropMgr::SetEnergySpecialPriceHook([]() -> bool { throw std::runtime_error("shop not ready"); });
    EXPECT_TRUE(Props().AddProp(PropType::Energy, -1, PropChangeReason::None, true, true));
    EXPECT_TRUE(Logged("2_24h_diamond_buy_energy_act"));
    // The failure of the hook affects only which event is sent; the charge itself is complete,
    // from 1 to 0.
    EXPECT_EQ(Props().GetProp(PropType::Energy), 0);
}

// With the shipped resources: spends of coins and diamonds play their sound once a frame, grants none.
TEST_F(PropMgrTest, SpendsPlayTheirSound) {
    // The sounds need the resource manager, which the other tests do without, so it is added here
    // before the first spend.
    Ctx().scenes->CreateEmpty("Main")->CreateNode("res_mgr")->Add<ResMgr>();
    auto& audio = Backend().Audio();
    // Drops whatever was recorded before, so that the list below holds only the sounds of these
    // spends.
    audio.ClearEvents();
    SaveMgr::SetInt(Key::CurMoney, 100);
    SaveMgr::SetInt(Key::CurDiamond, 100);
    ASSERT_TRUE(Props().AddProp(PropType::Money, -5, PropChangeReason::ShopEntity, true, true));
    ASSERT_TRUE(Props().AddProp(PropType::Money, -5, PropChangeReason::ShopEntity, true, true)); // same frame
    ASSERT_TRUE(Props().AddProp(PropType::Diamond, -5, PropChangeReason::ShopEntity, true, false));
    ASSERT_TRUE(Props().AddProp(PropType::Diamond, 5, PropChangeReason::ShopEntity, true, true));
    // Ends the frame of the four calls above, which together leave a single entry, the coin sound.
    // The diamond spend that follows is in a new frame and adds the gem sound.
    StepFrames(2);
    ASSERT_TRUE(Props().AddProp(PropType::Diamond, -5, PropChangeReason::ShopEntity, true, true));
    std::vector<std::string> played;
    // The audio backend also records other kinds of events, so only the starts of clips are kept,
    // in order.
    for (const auto& e : audio.Events())
        if (e.kind == Engine::AudioEventKind::Play) played.push_back(e.clip);
    EXPECT_EQ(played, (std::vector<std::string>{"SFX_UNI_COIN_SPEND", "SFX_UNI_GEM_SPEND"}));
}

} // namespace
} // namespace Game
