// The energy gifts (table, next gift, paying props and items once) and the endless treasure (its stage table,
// the end of the offer and its time-left text).
#include "board/timed/EndlessTreasureMgr.h"
#include "systems/rewards/EndlessTreasureStages.h"
#include "board/timed/EnergyGiftMgr.h"
#include "board/timed/SecondTicker.h"
#include "core/GameClock.h"
#include "core/PlayerDataKey.h"
#include "core/PlayerDataMgr.h"
#include "core/SaveMgr.h"
#include "core/UIId.h"
#include "core/ZEventSystem.h"
#include "engine/platform/Clock.h"
#include "systems/props/PropMgr.h"
#include "testkit/EngineFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Game {
namespace {

using Key = PlayerDataKey;

// A headless app with a fake device clock, a fresh save store, the props and no board loaded (so board items
// wait in the main board's pending rewards), recording the events the services send.
class TimedRewardsTest : public Engine::Testing::EngineFixture {
protected:
    // The order matters here: the base fixture comes first because Ctx() is used right after it,
    // and the fake clock is in place before the anchor and the save are reset. PropMgr starts
    // before the handlers are registered, so whatever it sends while starting never reaches
    // events.
    void SetUp() override {
        EngineFixture::SetUp();
        auto fake = std::make_unique<Engine::FakeWallClock>();
        // The raw pointer is taken before the move, which leaves fake empty. The context owns the
        // clock from then on, so wall is valid just as long as the context keeps it.
        wall = fake.get();
        // A fixed noon makes every end time in these tests independent of the machine's clock.
        // Time moves on this clock when a test asks for it.
        wall->Set(GameClock::ToEpochMilliseconds(DateTime::Make(2027, 1, 5, 12)));
        Ctx().wallClock = std::move(fake);
        GameClock::ResetAnchor();
        SaveMgr::Init();
        PlayerDataMgr::ResetCaches();
        PropMgr::Instance().Start();
        for (ZEventType type :
             {ZEventType::OnAddProp, ZEventType::OnRefreshEndlessTreasure, ZEventType::OnCheckEndlessShow}) {
            // The type is captured by value: the handler receives the arguments alone, and the
            // loop variable is gone by the time an event arrives.
            ZEventSystem::Regist(type, this, ZeventHandler::For(this, [this, type](const EventArgs& args) {
                                     events.push_back({type, ArgAt<int>(args, 0)});
                                 }));
        }
    }
    // The handlers capture the fixture, so the event system is reset while the fixture is still
    // alive. The base goes last because it was set up first.
    void TearDown() override {
        PropMgr::Instance().Stop();
        ZEventSystem::Reset();
        PlayerDataMgr::ResetCaches();
        GameClock::ResetAnchor();
        EngineFixture::TearDown();
    }
    static EnergyGiftMgr& Gifts() { return EnergyGiftMgr::Instance(); }
    static EndlessTreasureMgr& Treasure() { return EndlessTreasureMgr::Instance(); }
    // The list is flat, with an item's id followed by its level, so two waiting items read as four
    // numbers.
    static std::vector<std::int32_t> Pending() { return PlayerDataMgr::GetPendingRewards("main"); }

    // The defaulted comparison lets a test compare whole vectors, which checks the order of the
    // events as well as their content.
    struct Event {
        ZEventType type;
        int first;
        bool operator==(const Event&) const = default;
    };
    // Drops the first argument, for tests that care about which events came and in what order.
    std::vector<ZEventType> EventTypes() const {
        std::vector<ZEventType> types;
        for (const Event& e : events)
            types.push_back(e.type);
        return types;
    }

    Engine::FakeWallClock* wall = nullptr;
    std::vector<Event> events;
};

// --- energy gifts ---

TEST_F(TimedRewardsTest, GiftsOutsideTheTableAreEmpty) {
    EXPECT_EQ(Gifts().GetGiftCount(), 15);
    // Valid indices run from 0 to 14, so -1 and 15 are the nearest misses on both sides. Each miss
    // answers with an empty gift instead of failing.
    for (int index : {-1, 15, 1000}) {
        const EnergyGiftConfig& gift = Gifts().GetGift(index);
        EXPECT_TRUE(gift.awards.empty()) << index;
        EXPECT_EQ(gift.videoType, AdPlacement::None) << index;
    }
    int videos = 0;
    for (int i = 0; i < Gifts().GetGiftCount(); ++i)
        videos += Gifts().GetGift(i).NeedsVideo();
    EXPECT_EQ(videos, 5);
    const EnergyGiftConfig& last = Gifts().GetGift(14);
    // This must be an ASSERT, since the next line reads awards[0].
    ASSERT_EQ(last.awards.size(), 1u);
    EXPECT_EQ(last.awards[0].id, EnergyGiftMgr::LastGiftItemId);
}

// NextGift is the lowest index not yet claimed: 0 at first, 5 once 0 to 4 are claimed, and -1 when
// all fifteen are gone.
TEST_F(TimedRewardsTest, TheNextGiftFollowsTheClaims) {
    EXPECT_EQ(Gifts().NextGift(), 0);
    for (int i = 0; i < 5; ++i)
        PlayerDataMgr::SetEnergyGiftState(i, EnergyGiftMgr::Claimed);
    EXPECT_EQ(Gifts().NextGift(), 5);
    EXPECT_TRUE(Gifts().GetGift(5).NeedsVideo());
    for (int i = 5; i < 15; ++i)
        PlayerDataMgr::SetEnergyGiftState(i, EnergyGiftMgr::Claimed);
    EXPECT_EQ(Gifts().NextGift(), -1);
}

TEST_F(TimedRewardsTest, PayingAGiftGrantsItsAwardsInOrderOnce) {
    // Starting both props from zero makes the amounts below equal to the awards. The events are
    // cleared afterwards so that nothing sent by these two calls is counted as part of the
    // payment.
    PropMgr::Instance().SetProp(PropType::Diamond, 0);
    PropMgr::Instance().SetProp(PropType::Energy, 0);
    events.clear();
    ASSERT_TRUE(Gifts().PayGift(2)); // 4 diamonds, 20 energy
    EXPECT_EQ(PropMgr::Instance().GetProp(PropType::Diamond), 4);
    EXPECT_EQ(PropMgr::Instance().GetProp(PropType::Energy), 20);
    EXPECT_EQ(events, (std::vector<Event>{{ZEventType::OnAddProp, static_cast<int>(PropType::Diamond)},
                                          {ZEventType::OnAddProp, static_cast<int>(PropType::Energy)}}));
    EXPECT_TRUE(Gifts().IsClaimed(2));
    // The states are saved by gift index, separated by commas. Gifts 0 and 1 are filled in as 0,
    // the claimed gift 2 is written as 2, and the list ends at the highest gift touched.
    EXPECT_EQ(SaveMgr::GetString(Key::EnergyGiftData), "0,0,2");

    // A second payment of the same gift is refused and pays nothing.
    EXPECT_FALSE(Gifts().PayGift(2));
    EXPECT_EQ(PropMgr::Instance().GetProp(PropType::Diamond), 4);
    EXPECT_TRUE(Logs().Contains("EnergyGiftMgr.PayGift refused, gift 2"));
}

// PayGift does not insist on the order of the table: gifts 3 and 14 are paid while 0 is unclaimed,
// and NextGift still answers 0 because it looks for the first gap, not for the last claim.
TEST_F(TimedRewardsTest, AnItemGiftWaitsForTheMainBoard) {
    ASSERT_TRUE(Gifts().PayGift(3));  // item 1027, level 0
    ASSERT_TRUE(Gifts().PayGift(14)); // the last item
    EXPECT_EQ(Pending(), (std::vector<std::int32_t>{1027, 0, EnergyGiftMgr::LastGiftItemId, 0}));
    EXPECT_EQ(Gifts().NextGift(), 0);
}

TEST_F(TimedRewardsTest, NoGiftOutsideTheTable) {
    for (int index : {-1, 15}) {
        EXPECT_FALSE(Gifts().PayGift(index));
        EXPECT_TRUE(Logs().Contains("EnergyGiftMgr.PayGift failed, no gift " + std::to_string(index)));
    }
    EXPECT_TRUE(Pending().empty());
    EXPECT_EQ(SaveMgr::GetString(Key::EnergyGiftData), "");
}

// --- endless treasure stages ---

TEST_F(TimedRewardsTest, TheStageTable) {
    using P = PurchaseProductId;
    // The loop below dereferences each stage without a null check, so a shorter table has to end
    // the test here.
    ASSERT_EQ(EndlessTreasureStages::GetStageCount(), 30);
    EXPECT_EQ(EndlessTreasureStages::GetScreenId(), UIId::EndlessTreasure);
    const std::vector<std::pair<int, P>> paid = {
        {3, P::EndlessTreasure1},  {7, P::EndlessTreasure2},  {12, P::EndlessTreasure3},
        {18, P::EndlessTreasure4}, {24, P::EndlessTreasure5},
    };
    // Read in step with paid: entry k holds the diamonds, then the energy, of stage paid[k]. For k
    // = 1, stage 7 pays 200 diamonds and 300 energy.
    const std::vector<std::pair<int, int>> paidAmounts = {{100, 100}, {200, 300}, {500, 600}, {700, 800}, {1200, 1200}};
    int free = 0;
    for (int i = 0; i < 30; ++i)
        free += EndlessTreasureStages::GetStage(i)->IsFree();
    // Thirty stages less the five paid ones, so no further stage may carry a price.
    EXPECT_EQ(free, 25);
    for (std::size_t k = 0; k < paid.size(); ++k) {
        const EndlessTreasureStage* stage = EndlessTreasureStages::GetStage(paid[k].first);
        ASSERT_NE(stage, nullptr);
        EXPECT_EQ(stage->product, paid[k].second);
        ASSERT_EQ(stage->rewards.size(), 2u);
        EXPECT_EQ(stage->rewards[0].resource, ResourceType::Diamond);
        EXPECT_EQ(stage->rewards[0].count, paidAmounts[k].first);
        EXPECT_EQ(stage->rewards[1].resource, ResourceType::Energy);
        EXPECT_EQ(stage->rewards[1].count, paidAmounts[k].second);
    }
    struct Free {
        int index;
        ShopProductType kind;
        // Holds a ResourceType for a Prop row and an entity id for an Entity row; the check below
        // picks the matching field by the reward's kind.
        int idOrResource;
        int level;
        int count;
    };
    const Free samples[] = {
        {0, ShopProductType::Prop, static_cast<int>(ResourceType::Energy), 0, 10},
        {1, ShopProductType::Prop, static_cast<int>(ResourceType::Diamond), 0, 5},
        {2, ShopProductType::Entity, 1024, 1, 1},
        {14, ShopProductType::Entity, 1030, 0, 2},
        {16, ShopProductType::Prop, static_cast<int>(ResourceType::Energy), 0, 100},
        {23, ShopProductType::Entity, 1017, 1, 1},
        {29, ShopProductType::Entity, 1014, 0, 1},
    };
    for (const Free& s : samples) {
        const EndlessTreasureStage* stage = EndlessTreasureStages::GetStage(s.index);
        ASSERT_NE(stage, nullptr);
        ASSERT_EQ(stage->rewards.size(), 1u) << s.index;
        const RewardItem& r = stage->rewards[0];
        EXPECT_EQ(r.kind, s.kind) << s.index;
        EXPECT_EQ(r.kind == ShopProductType::Prop ? static_cast<int>(r.resource) : r.entityId, s.idOrResource)
            << s.index;
        EXPECT_EQ(r.level, s.level) << s.index;
        EXPECT_EQ(r.count, s.count) << s.index;
    }
}

TEST_F(TimedRewardsTest, AFinishedChainOffersNoStage) {
    struct Case {
        int stored;
        bool offered;
        bool free;
    };
    // The stored number is the index of the stage on offer. Stages 2 and 3 sit on both sides of
    // the first price, 29 is the last stage, and 30 means the chain is finished. Values beyond it
    // or below zero offer nothing either.
    for (const Case c : {Case{0, true, true}, Case{2, true, true}, Case{3, true, false}, Case{29, true, true},
                         Case{30, false, false}, Case{31, false, false}, Case{-1, false, false}}) {
        SaveMgr::SetInt(Key::EndlessTreasureStage, c.stored);
        const EndlessTreasureStage* stage = EndlessTreasureStages::CurrentStage();
        EXPECT_EQ(stage != nullptr, c.offered) << c.stored;
        if (stage) {
            EXPECT_EQ(stage->IsFree(), c.free) << c.stored;
        }
    }
}

// --- endless treasure timer ---

TEST_F(TimedRewardsTest, TheOfferEndsAtItsEndTime) {
    struct Case {
        const char* name;
        int state;
        // Relative to the current game time; zero or less means the end has been reached.
        int endInSeconds;
        int stateAfter;
        bool told;
    };
    // The end time itself already counts as over. The last row starts from state 3 to show that
    // the end sets the state to 0 rather than lowering it by one.
    const Case cases[] = {
        {"NotRunningAndPassed", 0, -10, 0, false},
        {"RunningNotYet", 1, 10, 1, false},
        {"RunningAtTheEnd", 1, 0, 0, true},
        {"RunningPassed", 3, -3600, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        SaveMgr::SetInt(Key::EndLessTreasureState, c.state);
        SaveMgr::SetDateTime(Key::EndlessTreasureEndTime, GameClock::Now().AddSeconds(c.endInSeconds));
        Treasure().Tick();
        EXPECT_EQ(SaveMgr::GetInt(Key::EndLessTreasureState), c.stateAfter);
        EXPECT_EQ(Treasure().IsRunning(), c.stateAfter > 0);
        // The refresh is expected before the show check, and the comparison fails if they swap.
        const std::vector<ZEventType> told = {ZEventType::OnRefreshEndlessTreasure, ZEventType::OnCheckEndlessShow};
        EXPECT_EQ(EventTypes(), c.told ? told : std::vector<ZEventType>{});
    }
}

TEST_F(TimedRewardsTest, TimeLeftReadsZeroUntilTheNextSecondSwitchesTheOfferOff) {
    SaveMgr::SetInt(Key::EndLessTreasureState, 1);
    // 7290 seconds, read as 2h 1m 30s. With 90 seconds left the hour part disappears instead of
    // reading 0h.
    SaveMgr::SetDateTime(Key::EndlessTreasureEndTime, GameClock::Now().AddSeconds(2 * 3600 + 90));
    EXPECT_EQ(Treasure().GetTimeLeftText(), "2h 1m 30s");
    SaveMgr::SetDateTime(Key::EndlessTreasureEndTime, GameClock::Now().AddSeconds(90));
    EXPECT_EQ(Treasure().GetTimeLeftText(), "1m 30s");

    SecondTicker::Instance().Start();
    // Five seconds past the end. The text follows the wall clock at once and stops at zero, but
    // the state changes in a tick, and ticks need frames, so the offer still counts as running
    // here.
    wall->AddMillis(95'000);
    EXPECT_EQ(Treasure().GetTimeLeftText(), "0m 0s");
    EXPECT_TRUE(Treasure().IsRunning());
    // Four frames of 0.25 make one second of game time, enough for a single pass of the ticker.
    Step(0.25, 4);
    EXPECT_FALSE(Treasure().IsRunning());
    EXPECT_EQ(EventTypes(),
              (std::vector<ZEventType>{ZEventType::OnRefreshEndlessTreasure, ZEventType::OnCheckEndlessShow}));
    SecondTicker::Instance().Stop();
}

} // namespace
} // namespace Game
