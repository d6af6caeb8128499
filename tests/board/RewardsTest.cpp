// The privileges (grants on top of a running one or from now, expiry, time-left texts, what each one does when
// granted and when it ends) and the growth awards (the table by level, claims by track, the pass purchase, the
// end of the activity), on a small main board whose reward cache receives the items.
#include "GameMgrFixture.h"

#include "board/rewards/GrowUpMgr.h"
#include "board/rewards/Privileges.h"
#include "core/GameClock.h"
#include "core/PlayerDataMgr.h"
#include "core/SaveMgr.h"
#include "engine/platform/Clock.h"
#include "systems/props/PropMgr.h"
#include "ui/UIMgr.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Game {
namespace {

using Key = PlayerDataKey;
using Testing::GameMgrFixture;

constexpr std::int64_t Hour = 3600;
constexpr std::int64_t Day = 86400;

// Runs the rewards code against a fake wall clock and a 3 by 2 main board. Privileges and growth
// awards keep their state in SaveMgr keys and shared instances, so the tests often write those
// keys directly to set up a situation and then read them back.
class RewardsTest : public GameMgrFixture {
protected:
    void SetUp() override {
        GameMgrFixture::SetUp();
        auto fake = std::make_unique<Engine::FakeWallClock>();
        // The context takes ownership of the clock in the next line; this plain pointer stays
        // behind so that Advance can move it, and is valid only as long as the context keeps that
        // clock.
        wall = fake.get();
        Ctx().wallClock = std::move(fake);
        wall->Set(GameClock::ToEpochMilliseconds(DateTime::Make(2027, 1, 5, 12, 0, 0)));
        // GameClock works from an anchor, so it has to be reset after each change of the wall
        // clock for Now() to follow.
        GameClock::ResetAnchor();
        SaveMgr::Init();
        PlayerDataMgr::ResetCaches();
        PrivilegeList::Instance().Init();
        for (ZEventType type : {ZEventType::OnPrivilegeWidgetRefresh, ZEventType::OnRefreshInventory}) {
            ZEventSystem::Regist(type, this, ZeventHandler::For(this, [this, type](const EventArgs& args) {
                                     events.emplace_back(type, args);
                                 }));
        }
        WriteBoard("main", 3, 2);
        Mgr().SwitchBoard("main");
        ASSERT_EQ(Mgr().BoardName(), "main");
        // Switching to the board may raise events of its own; they are dropped so that the tests
        // count only what they cause.
        events.clear();
    }
    void TearDown() override {
        PlayerDataMgr::ResetCaches();
        // The anchor is static and outlives the fixture. Without the reset, the next test could
        // start from the fake date.
        GameClock::ResetAnchor();
        GameMgrFixture::TearDown();
    }

    static DateTime Now() { return GameClock::Now(); }
    // End times are compared for exact equality with In(), which works because the fake clock
    // stands still between calls of Advance.
    static DateTime In(std::int64_t seconds) { return Now().AddSeconds(seconds); }
    void Advance(std::int64_t seconds) {
        wall->AddMillis(seconds * 1000);
        GameClock::ResetAnchor();
    }
    // The items of the main board's reward cache as (id, level).
    std::vector<std::pair<int, int>> CacheItems() const {
        std::vector<std::pair<int, int>> items;
        // Without a cache the result is an empty list, so a check for "no items" also passes when
        // there is no cache at all.
        if (const auto* cache = Mgr().GetCache())
            for (const MergeEntity* item : *cache)
                items.emplace_back(item->Id(), item->Level());
        return items;
    }
    static void StartActivity(std::int64_t secondsLeft) {
        // Only the saved keys are written and the manager is not told; it takes notice when it
        // next reads them, for example in Tick. A negative argument gives an activity whose end
        // has already passed.
        SaveMgr::SetInt(Key::GrowUpAcitivityState, 1);
        SaveMgr::SetDateTime(Key::GrowUpActivityEndTime, In(secondsLeft));
    }
    static GrowUpMgr& Growth() { return GrowUpMgr::Instance(); }
    // The screen was opened, or its opening was tried (while its template is missing, which the manager logs).
    // Open, or asked to open: the missing template, or (once the template exists) the missing view root.
    bool AskedToOpen(UIId uiid, std::string_view templateName) {
        // A screen that fails to open is recognised by its log line, so callers must clear the log
        // first or an older message would count as a new request.
        return UIMgr::Instance().IsOpen(uiid) || Logs().Contains(templateName) ||
               Logs().Contains("uiid " + std::string(EnumName(uiid)));
    }

    Engine::FakeWallClock* wall = nullptr;
};

// --- privileges ---

TEST_F(RewardsTest, AGrantAddsOnTopOfARunningPrivilegeOrStartsFromNow) {
    struct Case {
        const char* name;
        bool granted;         // granted before
        std::int64_t endIn;   // its end time then, from now
        std::int64_t wantEnd; // after a grant of 3 days
    };
    const Case cases[] = {
        {"never granted", false, 0, 3 * Day},
        {"ended yesterday", true, -Day, 3 * Day},
        {"two hours left", true, 2 * Hour, 3 * Day + 2 * Hour},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SkipBubblePrivilege& p = SkipBubblePrivilege::Instance();
        // The saved keys carry over from one case to the next, so each case starts from a
        // privilege that was never granted.
        SaveMgr::DeleteKey(Key::SkipBubblePrivilegeEndTime);
        SaveMgr::SetInt(Key::SkipBubblePrivilegeState, 0);
        if (c.granted) {
            SaveMgr::SetDateTime(Key::SkipBubblePrivilegeEndTime, In(c.endIn));
            // The state is kept in line with the end time: a privilege that ended yesterday is
            // also marked as off.
            SaveMgr::SetInt(Key::SkipBubblePrivilegeState, c.endIn > 0 ? 1 : 0);
        }
        events.clear();
        // The three days are added to the later of now and the old end. With two hours left that
        // gives 259200 + 7200 = 266400 seconds; with an end a day ago the past is ignored and the
        // result is 259200.
        p.Extend(3, 0, 0, 0);
        EXPECT_EQ(SaveMgr::GetDateTime(Key::SkipBubblePrivilegeEndTime), In(c.wantEnd));
        EXPECT_TRUE(p.IsOn());
        EXPECT_FLOAT_EQ(p.GetSecondsLeft(), static_cast<float>(c.wantEnd));
        EXPECT_EQ(events.size(), 1u);
    }
    // Each unit of Extend.
    SaveMgr::DeleteKey(Key::SkipBubblePrivilegeEndTime);
    // The state is still on from the last case, but with no end time stored the grant starts from
    // now. The sum is 86400 + 7200 + 180 + 4 = 93784 seconds.
    SkipBubblePrivilege::Instance().Extend(1, 2, 3, 4);
    EXPECT_EQ(SaveMgr::GetDateTime(Key::SkipBubblePrivilegeEndTime), In(Day + 2 * Hour + 3 * 60 + 4));
}

TEST_F(RewardsTest, TimeLeftTexts) {
    // From one day up the seconds are left out: 90061 seconds give "1d 1h 1m". Below that they are
    // shown, and the hours vanish under one hour but the minutes stay, as in "0m 59s". A time
    // already past counts as zero.
    const std::pair<std::int64_t, const char*> cases[] = {
        {Day + Hour + 60 + 1, "1d 1h 1m"}, {Hour, "1h 0m 0s"}, {59, "0m 59s"}, {-30, "0m 0s"}};
    for (const auto& [left, want] : cases) {
        SaveMgr::SetDateTime(Key::InventoryPrivilegeEndTime, In(left));
        EXPECT_EQ(InventoryPrivilege::Instance().GetTimeLeftText(), want) << left;
    }
}

TEST_F(RewardsTest, APrivilegeCoversTimesBeforeItsEnd) {
    SkipBubblePrivilege& p = SkipBubblePrivilege::Instance();
    EXPECT_FALSE(p.CoversTime(Now())); // never granted
    p.Extend(0, 1, 0, 0);
    EXPECT_TRUE(p.CoversTime(Now()));
    EXPECT_TRUE(p.CoversTime(In(Hour - 1)));
    // The end itself is excluded: an hour's privilege covers second 3599 but no longer second
    // 3600.
    EXPECT_FALSE(p.CoversTime(In(Hour)));
}

TEST_F(RewardsTest, TheTickTurnsAPrivilegeOffAtItsEndOnlyOnce) {
    SkipBubblePrivilege& p = SkipBubblePrivilege::Instance();
    p.Tick(); // off: nothing
    EXPECT_TRUE(events.empty());
    p.Extend(0, 0, 0, 10);
    events.clear();
    // Nine of the ten seconds leave the privilege on; the tenth lands exactly on the end time,
    // which already turns it off.
    Advance(9);
    p.OnSecond();
    EXPECT_TRUE(p.IsOn());
    Advance(1);
    p.OnSecond();
    EXPECT_FALSE(p.IsOn());
    EXPECT_EQ(SaveMgr::GetInt(Key::SkipBubblePrivilegeState), 0);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].first, ZEventType::OnPrivilegeWidgetRefresh);
    // The state is now 0, so another tick finds nothing to end and must not raise the event a
    // second time.
    p.OnSecond();
    EXPECT_EQ(events.size(), 1u);
    // Granted again after its end: from now on.
    Advance(100);
    p.Extend(0, 0, 1, 0);
    // The old end lies 100 seconds back. Adding the minute to it would give an end that is already
    // over, so the new one counts from now.
    EXPECT_EQ(SaveMgr::GetDateTime(Key::SkipBubblePrivilegeEndTime), In(60));
}

TEST_F(RewardsTest, TheDailyEnergyPrivilegeGivesItsItemAtOnceAndOnEachGrant) {
    DailyEnergyPrivilege& p = DailyEnergyPrivilege::Instance();
    p.Extend(3, 0, 0, 0);
    // One item per call of Extend, whatever its length: three days give a single item 1013 of
    // level 4, and the extension by one day adds the next.
    EXPECT_EQ(CacheItems(), (std::vector<std::pair<int, int>>{{1013, 4}}));
    p.Extend(1, 0, 0, 0);
    EXPECT_EQ(CacheItems().size(), 2u);
    DailyEnergyPrivilege::GrantDailyItem();
    EXPECT_EQ(CacheItems().size(), 3u);
    // Away from the main board the item waits for it.
    PlayerDataMgr::GetPendingRewards("main").clear();
    WriteBoard("massion", 2, 2);
    Mgr().SwitchBoard("massion");
    DailyEnergyPrivilege::GrantDailyItem();
    // Pending rewards are a flat list of numbers, id followed by level, so one waiting item takes
    // two entries.
    EXPECT_EQ(PlayerDataMgr::GetPendingRewards("main"), (std::vector<std::int32_t>{1013, 4}));
}

TEST_F(RewardsTest, TheInventoryPrivilegeReturnsTheExtraSlotsWhenItEnds) {
    InventoryPrivilege& p = InventoryPrivilege::Instance();
    // The app's wiring: the extra slots count while the privilege is on.
    MergeGameMgr::Hooks hooks;
    // The board asks through this hook whether the extra slots count, so the answer changes by
    // itself once the privilege is off.
    hooks.inventoryPrivilegeActive = [] { return InventoryPrivilege::Instance().IsOn(); };
    MergeGameMgr::SetHooks(hooks);

    p.Extend(0, 0, 0, 5);
    EXPECT_EQ(events.back().first, ZEventType::OnRefreshInventory);
    MergeGrid* grid = Mgr().Grid();
    std::vector<MergeEntity*> made;
    for (int i = 0; i < 2; ++i)
        grid->MutablePrivilegeInventory().push_back(made.emplace_back(HandItem(1013, i, nullptr)));
    // Calling this while the privilege runs must be harmless: it moves items only when the hook
    // reports the privilege as off.
    Mgr().ReturnPrivilegeItems(); // still on: they stay
    EXPECT_EQ(grid->PrivilegeInventory().size(), 2u);

    events.clear();
    Advance(5);
    p.Tick();
    EXPECT_FALSE(p.IsOn());
    // Ending the privilege must not lose items: both leave the extra slots and turn up in the
    // ordinary inventory.
    EXPECT_TRUE(grid->PrivilegeInventory().empty());
    EXPECT_EQ(grid->Inventory().size(), 2u);
    std::vector<ZEventType> order;
    for (const auto& [type, args] : events)
        order.push_back(type);
    EXPECT_EQ(order, (std::vector<ZEventType>{ZEventType::OnPrivilegeWidgetRefresh, ZEventType::OnRefreshCacheList,
                                              ZEventType::OnRefreshInventory}));
}

TEST_F(RewardsTest, WhatCountsAsActiveWhileTheGrowthActivityRuns) {
    struct Case {
        bool running;
        bool on;
        bool energy, inventory, skipBubble;
    };
    const Case cases[] = {{false, false, false, false, false},
                          {false, true, true, false, true},
                          {true, false, true, false, true},
                          {true, true, true, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "running " << c.running << ", on " << c.on);
        SaveMgr::SetInt(Key::GrowUpAcitivityState, c.running ? 1 : 0);
        for (Key state : {Key::DailyEnergyState, Key::InventoryPrivilegeState, Key::SkipBubblePrivilegeState})
            SaveMgr::SetInt(state, c.on ? 1 : 0);
        EXPECT_EQ(DailyEnergyPrivilege::Instance().IsActive(), c.energy);
        EXPECT_EQ(InventoryPrivilege::Instance().IsActive(), c.inventory);
        EXPECT_EQ(SkipBubblePrivilege::Instance().IsActive(), c.skipBubble);
        // The pass may be opened only while the activity runs; the state of the privileges
        // themselves plays no part.
        EXPECT_EQ(PrivilegeUtil::OpenGrowUpPass(), c.running);
    }
}

TEST_F(RewardsTest, TheListHoldsTheThreePrivilegesWithTheirKeysAndTexts) {
    // SetUp has already filled the list, so a second Init has to replace the entries or leave them
    // alone, not append to them.
    PrivilegeList::Instance().Init(); // twice: still three
    const std::vector<IPrivilege*>& all = PrivilegeList::Instance().GetAll();
    ASSERT_EQ(all.size(), 3u);
    // The addresses are compared because the list must hold the shared instances; a copy would be
    // a different object from the one the rest of the code uses.
    EXPECT_EQ(all[0], &DailyEnergyPrivilege::Instance());
    EXPECT_EQ(all[1], &InventoryPrivilege::Instance());
    EXPECT_EQ(all[2], &SkipBubblePrivilege::Instance());
    const char* desc[] = {"DailyEnergyPrivilegeDesc", "InventoryPrivilegeDesc", "SkipBubblePrivilegeDesc"};
    const char* detail[] = {"DailyEnergyPrivilegeDetail", "InventoryPrivilegeDetail", "SkipBubblePrivilegeDetail"};
    const SpriteName icon[] = {SpriteName::UI_PRIVILEGE_ENERGY, SpriteName::UI_PRIVILEGE_INVENTORY,
                               SpriteName::UI_PRIVILEGE_SKIP_BUBBLE};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(all[i]->GetDescKey(), desc[i]);
        EXPECT_EQ(all[i]->GetDetailKey(), detail[i]);
        EXPECT_EQ(all[i]->GetIconSprite(), static_cast<int>(icon[i]));
    }
    EXPECT_EQ(InventoryPrivilege::Instance().EndTimeKey(), Key::InventoryPrivilegeEndTime);
    EXPECT_EQ(InventoryPrivilege::Instance().StateKey(), Key::InventoryPrivilegeState);
}

// --- growth awards ---

TEST_F(RewardsTest, UnclaimedAwardsFollowTheGrowthLevelAndThePass) {
    SaveMgr::SetInt(Key::CurLevel, 9);
    std::vector<GrowUpAward> want;
    // Level 9 reaches the first six rows, 0 to 5. Without the pass only their free awards are
    // offered.
    for (std::size_t i = 0; i < 6; ++i)
        want.push_back(Growth().Table()[i].freeAward);
    EXPECT_EQ(Growth().GetUnclaimedAwards(), want);
    EXPECT_EQ(want[0], (GrowUpAward{GrowUpAwardKind::Prop, PropType::Diamond, 0, 0, 5}));
    // An item award carries the item id, its level and a count, and leaves the property type at
    // None; a property award such as the five diamonds leaves id and level at 0.
    EXPECT_EQ(want[2], (GrowUpAward{GrowUpAwardKind::Entity, PropType::None, 1042, 5, 1}));

    SaveMgr::SetInt(Key::HasBuyGrowUpPass, 1);
    const std::vector<GrowUpAward> withPass = Growth().GetUnclaimedAwards();
    ASSERT_EQ(withPass.size(), 12u);
    // With the pass the list alternates by row, free award first: row i takes places 2i and 2i +
    // 1, so six rows give twelve awards.
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(withPass[2 * i], Growth().Table()[i].freeAward) << i;
        EXPECT_EQ(withPass[2 * i + 1], Growth().Table()[i].passAward) << i;
    }
    EXPECT_EQ(withPass[1].kind, GrowUpAwardKind::Privilege);

    // The flag here is true for the free track, the opposite of ClaimAward and CanClaim, where
    // true means the pass track. These two calls take one award from each track, leaving 10 of 12.
    PlayerDataMgr::SetGrowUpAwardTaken(0, true);
    PlayerDataMgr::SetGrowUpAwardTaken(1, false);
    EXPECT_EQ(Growth().GetUnclaimedAwards().size(), 10u);
}

TEST_F(RewardsTest, ReachedAndFirstClaimableIndexes) {
    // Gives the last row whose level is reached, held within the table: level 3 still gives 0 and
    // level 99 stops at row 12. Rows do not follow levels one to one; level 13 gives row 8.
    const std::pair<int, int> reached[] = {{13, 8}, {3, 0}, {4, 0}, {5, 1}, {20, 12}, {99, 12}};
    for (const auto& [level, index] : reached)
        EXPECT_EQ(Growth().GetReachedIndex(level), index) << level;

    // Unlike the reached index, this returns -1 below the first row, so it can tell "nothing to
    // claim" from "row 0".
    EXPECT_EQ(Growth().GetFirstClaimableIndex(3), -1);
    EXPECT_EQ(Growth().GetFirstClaimableIndex(5), 0);
    PlayerDataMgr::SetGrowUpAwardTaken(0, true);
    EXPECT_EQ(Growth().GetFirstClaimableIndex(5), 1);
    PlayerDataMgr::SetGrowUpAwardTaken(1, true);
    EXPECT_EQ(Growth().GetFirstClaimableIndex(5), -1); // every reached free track taken, no pass
    SaveMgr::SetInt(Key::HasBuyGrowUpPass, 1);
    // Level 5 reaches rows 0 and 1. Buying the pass reopens row 0 although its free award is
    // taken, because a row counts as claimable while either track the player may use is open.
    EXPECT_EQ(Growth().GetFirstClaimableIndex(5), 0);
    PlayerDataMgr::SetGrowUpAwardTaken(0, false);
    PlayerDataMgr::SetGrowUpAwardTaken(1, false);
    EXPECT_EQ(Growth().GetFirstClaimableIndex(5), -1);
}

TEST_F(RewardsTest, TheGrowthLevelFreezesWhenTheActivityEnds) {
    SaveMgr::SetInt(Key::CurLevel, 11);
    StartActivity(10);
    Growth().Tick();
    EXPECT_TRUE(Growth().IsActivityRunning());
    EXPECT_EQ(Growth().GetSecondsLeft(), 10);
    Advance(10);
    // Reaching the end time closes the activity and raises one event; the later Tick finds it
    // already ended and stays silent.
    Growth().OnSecond();
    EXPECT_TRUE(Growth().IsActivityEnded());
    EXPECT_FALSE(Growth().IsActivityRunning());
    EXPECT_EQ(events.size(), 1u);
    SaveMgr::SetInt(Key::CurLevel, 15);
    // The level held at the end, 11, is kept under its own key, so levels gained afterwards do not
    // unlock further rows.
    EXPECT_EQ(Growth().GetGrowthLevel(), 11);
    EXPECT_FALSE(Growth().CanClaim(9, false)); // level 14 is out of reach now
    Growth().Tick();
    EXPECT_EQ(events.size(), 1u);
    // Not started: the player's level counts.
    SaveMgr::DeleteKey(Key::GrowUpActivityLevel);
    EXPECT_EQ(Growth().GetGrowthLevel(), 15);
}

TEST_F(RewardsTest, ClaimsPayByKindAndOnlyOnce) {
    SaveMgr::SetInt(Key::CurLevel, 6);
    const int diamonds = PropMgr::Instance().GetProp(PropType::Diamond);
    EXPECT_TRUE(Growth().ClaimAward(0, false)); // 5 diamonds
    EXPECT_EQ(PropMgr::Instance().GetProp(PropType::Diamond), diamonds + 5);
    // Asked with true for the free track, although the claim itself was made with false for the
    // same track.
    EXPECT_TRUE(PlayerDataMgr::IsGrowUpAwardTaken(0, true));
    EXPECT_EQ(events.back().first, ZEventType::OnPrivilegeWidgetRefresh);
    // The second claim must fail before anything is paid, which the unchanged diamond count
    // confirms.
    EXPECT_FALSE(Growth().ClaimAward(0, false));
    EXPECT_EQ(PropMgr::Instance().GetProp(PropType::Diamond), diamonds + 5);

    EXPECT_TRUE(Growth().ClaimAward(2, false)); // item 1042, level 5
    EXPECT_EQ(CacheItems(), (std::vector<std::pair<int, int>>{{1042, 5}}));

    struct Refused {
        const char* name;
        int index;
        bool pass;
    };
    // Level 6 reaches rows 0 to 2, so row 3 fails on the level and row 1 only on the missing pass.
    // The last two lie just outside the table, whose rows run from 0 to 12, and must be refused
    // before it is indexed.
    const Refused refused[] = {{"level not reached", 3, false},
                               {"pass not bought", 1, true},
                               {"below the table", -1, false},
                               {"beyond the table", 13, false}};
    for (const Refused& r : refused) {
        EXPECT_FALSE(Growth().CanClaim(r.index, r.pass)) << r.name;
        EXPECT_FALSE(Growth().ClaimAward(r.index, r.pass)) << r.name;
    }
    EXPECT_EQ(CacheItems().size(), 1u);
    EXPECT_FALSE(PlayerDataMgr::IsGrowUpAwardTaken(1, false));

    // With the pass, its track pays too.
    SaveMgr::SetInt(Key::HasBuyGrowUpPass, 1);
    EXPECT_TRUE(Growth().ClaimAward(2, true)); // item 1066, level 0
    EXPECT_EQ(CacheItems().back(), (std::pair<int, int>{1066, 0}));
    EXPECT_TRUE(PlayerDataMgr::IsGrowUpAwardTaken(2, false));
    EXPECT_TRUE(PlayerDataMgr::IsGrowUpAwardTaken(2, true));
}

TEST_F(RewardsTest, APassAwardWithoutThePassOpensThePassScreenWhileTheActivityRuns) {
    SaveMgr::SetInt(Key::CurLevel, 6);
    Logs().Clear();
    EXPECT_FALSE(Growth().ClaimAward(1, true));
    // Row 1 is within reach at level 6, so only the pass is missing. Without a running activity
    // the claim just fails, since there is no pass to offer.
    EXPECT_FALSE(AskedToOpen(UIId::GrowUpPass, "UI_GROW_UP_PASS"));
    StartActivity(Day);
    EXPECT_FALSE(Growth().ClaimAward(1, true));
    EXPECT_TRUE(AskedToOpen(UIId::GrowUpPass, "UI_GROW_UP_PASS"));
}

TEST_F(RewardsTest, BuyingThePassGrantsThePrivilegesForTheRestOfTheActivity) {
    SaveMgr::SetInt(Key::CurLevel, 4);
    // The remaining time of the activity, here 172830 seconds, becomes the length of each
    // privilege.
    StartActivity(2 * Day + 30);
    Logs().Clear();
    Growth().OnPassBought();
    EXPECT_TRUE(Growth().HasBoughtPass());
    // Level 4 reaches only row 0. Its pass award is the set of privileges, so the purchase itself
    // marks it as taken, while the free award of the row stays open to claim.
    EXPECT_TRUE(PlayerDataMgr::IsGrowUpAwardTaken(0, false));
    EXPECT_FALSE(PlayerDataMgr::IsGrowUpAwardTaken(0, true));
    for (const IPrivilege* p : PrivilegeList::Instance().GetAll()) {
        EXPECT_TRUE(p->IsOn());
        EXPECT_FLOAT_EQ(p->GetSecondsLeft(), static_cast<float>(2 * Day + 30));
    }
    EXPECT_TRUE(AskedToOpen(UIId::ShowAwards, "UI_SHOW_AWARDS"));
    EXPECT_EQ(CacheItems(), (std::vector<std::pair<int, int>>{{1013, 4}})); // the daily energy item
    EXPECT_EQ(events.back().first, ZEventType::OnPrivilegeWidgetRefresh);

    // A second purchase notice grants nothing more; the privilege track cannot be claimed again.
    Growth().OnPassBought();
    // Extending adds to a running privilege, so handling the notice twice would double the time
    // left.
    EXPECT_FLOAT_EQ(SkipBubblePrivilege::Instance().GetSecondsLeft(), static_cast<float>(2 * Day + 30));
    EXPECT_FALSE(Growth().ClaimAward(0, true));
}

TEST_F(RewardsTest, NoPassPrivilegesOnceTheActivityHasEnded) {
    // The state still says the activity runs, but its end is a second past, so there is no time
    // left to grant.
    StartActivity(-1);
    Logs().Clear();
    Growth().GrantPassPrivileges();
    for (const IPrivilege* p : PrivilegeList::Instance().GetAll())
        EXPECT_FALSE(p->IsOn());
    EXPECT_FALSE(AskedToOpen(UIId::ShowAwards, "UI_SHOW_AWARDS"));
    EXPECT_TRUE(CacheItems().empty());
}

} // namespace
} // namespace Game
