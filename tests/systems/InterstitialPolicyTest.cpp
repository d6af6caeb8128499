// The interstitial advert policy: the refusal tests in their order, the daily maxima of placements and video
// types, the reset of the counts at 08:00:00 UTC and the saved record.
#include "systems/services/InterstitialPolicy.h"

#include "core/GameClock.h"
#include "core/OnlineParamMgr.h"
#include "core/ParamDocumentStore.h"
#include "core/PlayerDataMgr.h"
#include "core/SaveMgr.h"
#include "core/StaticHelpers.h"
#include "engine/platform/Clock.h"
#include "testkit/EngineFixture.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

namespace Game {
namespace {

using Key = PlayerDataKey;

// Limits of every layer; the free layer (a fresh player's) overrides the order placement only.
constexpr std::string_view PolicyText = R"({
  "default": {
    "interstitial": {"enable": true, "level": 3, "interstitial_cd": 60, "protect_after_video": 30,
                     "protect_after_pay": 120, "merge": {"max": 2}, "shop": {"max": -1}, "main": {"max": 0},
                     "order": {"max": 5}},
    "video": {"energy": {"max": 3}, "blast": {"max": -1}, "lesscd": {"max": 0}}
  },
  "policy": {"free": {"interstitial": {"order": {"max": 1}}}}
})";

// A fresh save store, a fake device clock at 2027-03-10 12:00:00 UTC, the policy above, a level-5 player.
class InterstitialPolicyTest : public Engine::Testing::EngineFixture {
protected:
    // The order matters: the clock is replaced before anything reads the time, the parameter
    // manager gets its store before the policy text is loaded, and Fresh comes last because it
    // rereads that policy and writes to the save store.
    void SetUp() override {
        EngineFixture::SetUp();
        auto fake = std::make_unique<Engine::FakeWallClock>();
        // The raw pointer has to be taken before the move, which leaves the unique pointer empty.
        wall = fake.get();
        Ctx().wallClock = std::move(fake);
        SetUtcNow(DateTime::Make(2027, 3, 10, 12, 0, 0));
        SaveMgr::Init();
        PlayerDataMgr::ResetCaches();
        OnlineParamMgr::Reset();
        // The manager gets the address of a fixture member, so TearDown resets it while the member
        // still exists.
        OnlineParamMgr::UseDocumentStore(&store);
        store.LoadDocument(ParamDocument::player_layer_policy, PolicyText);
        Fresh();
    }
    void TearDown() override {
        Policy().Reset();
        OnlineParamMgr::Reset();
        PlayerDataMgr::ResetCaches();
        GameClock::ResetAnchor();
        EngineFixture::TearDown();
    }

public:
    // Public for the cases' set-up functions.
    static InterstitialPolicy& Policy() { return InterstitialPolicy::Instance(); }
    // The start of each case: nothing loaded, no hook, the policy reread, none of the policy's saved values.
    void Fresh() {
        // The policy is a single shared instance, so its loaded record would otherwise reach the
        // next case.
        Policy().Reset();
        SetUtcNow(DateTime::Make(2027, 3, 10, 12, 0, 0));
        for (Key key : {Key::UserAdData, Key::UserAdDataRefreshTime, Key::PayTime})
            SaveMgr::DeleteKey(key);
        SaveMgr::SetInt(Key::CurLevel, 5);
        // Rereading also undoes what a case changed in the parameters; without it the "disabled"
        // case would leave interstitials off for the cases after it.
        OnlineParamMgr::UpdateLayer(true);
    }
    void SetUtcNow(DateTime utc) {
        wall->Set(GameClock::ToEpochMilliseconds(utc));
        // The clock has just jumped, so the game clock's anchor is dropped and its time is taken
        // afresh from the wall clock.
        GameClock::ResetAnchor();
    }
    void Advance(int seconds) {
        // The LL makes the product 64-bit, so a long wait in seconds cannot overflow an int.
        wall->AddMillis(seconds * 1000LL);
        GameClock::ResetAnchor();
    }
    // One frame of the update, a second of engine time after the last.
    void TickAt(DateTime utc) {
        // The wall time decides whether a reset is due, the engine time whether Tick looks at all.
        // Without advancing the engine clock by the check interval, a second tick would be skipped
        // and the new wall time never seen.
        SetUtcNow(utc);
        Ctx().clock->AdvanceExact(InterstitialPolicy::CheckInterval);
        Policy().Tick();
    }
    // Initialised and past the start's cool-down.
    void Ready() {
        // Init stamps the present as the last interstitial, so the 60 seconds of cool-down must
        // pass first; 61 leave one to spare. From the fixture's noon this ends at 12:01:01.
        Policy().Init();
        Advance(61);
    }

    ParamDocumentStore store;
    // Not owned: the context holds the clock, and this pointer only serves to move it.
    Engine::FakeWallClock* wall = nullptr;
};

// Each case starts from a fresh level-5 player, brings about one state and names a piece of the
// log text its refusal must leave. Several checks could refuse at once, so a case must get past
// the earlier ones to reach its own. The case with the no-adverts hook never calls Init, which
// shows that the hook is asked before "no data".
TEST_F(InterstitialPolicyTest, RefusalsInOrder) {
    struct Case {
        const char* name;
        std::function<void(InterstitialPolicyTest&)> arrange;
        InterstitialPlace placement;
        // Empty: allowed.
        std::string reason;
    };
    const Case cases[] = {
        {"all tests pass", [](auto& t) { t.Ready(); }, InterstitialPlace::merge, ""},
        {"no adverts wins over everything", [](auto&) { InterstitialPolicy::SetHasNoAdsHook([] { return true; }); },
         InterstitialPlace::merge, "has remove ads"},
        {"not initialised", [](auto&) {}, InterstitialPlace::merge, "no data"},
        {"disabled",
         [](auto& t) {
             t.Ready();
             OnlineParamMgr::SetInterstitialEnabled(false);
         },
         InterstitialPlace::merge, "can't play interstitial, not enable"},
        {"level below the needed one",
         [](auto& t) {
             t.Ready();
             SaveMgr::SetInt(Key::CurLevel, 2);
         },
         InterstitialPlace::merge, "can't play interstitial, curLv 2 needLv 3"},
        {"level test off lets a level-1 player pass",
         [](auto& t) {
             t.Ready();
             SaveMgr::SetInt(Key::CurLevel, 1);
             OnlineParamMgr::SetInterstitialLevel(0);
         },
         InterstitialPlace::merge, ""},
        {"a start begins with a full cool-down, whatever was saved",
         [](auto& t) {
             // A saved time of 0 lies decades back, so if Init kept it the cool-down would be long
             // over. Init puts the start's time in its place, and 59 seconds later one of the 60
             // is still missing.
             SaveMgr::SetString(Key::UserAdData, R"({"Datas":[],"LastInterstitialTime":0,"LastVideoTime":0})");
             t.Policy().Init();
             t.Advance(59);
         },
         InterstitialPlace::merge, "lasttime"},
        {"cool-down after an interstitial",
         [](auto& t) {
             // The cool-down is shared by the placements: an interstitial at main holds back
             // merge, here 30 seconds into 60.
             t.Ready();
             t.Policy().RecordInterstitial(InterstitialPlace::main);
             t.Advance(30);
         },
         InterstitialPlace::merge, "cd:60"},
        {"protection after a video",
         [](auto& t) {
             // 29 seconds are one short of the 30; the next case waits exactly 30 and passes, so
             // the limit itself is allowed.
             t.Ready();
             t.Policy().RecordVideo(AdPlacement::energy);
             t.Advance(29);
         },
         InterstitialPlace::merge, "protect:30"},
        {"protection after a video has passed",
         [](auto& t) {
             t.Ready();
             t.Policy().RecordVideo(AdPlacement::energy);
             t.Advance(30);
         },
         InterstitialPlace::merge, ""},
        {"protection after a payment",
         [](auto& t) {
             // Ready ends at 12:01:01, and 119 seconds earlier is 11:59:02, the two times in the
             // expected text. With 120 seconds, as in the next case, the protection is over.
             t.Ready();
             SaveMgr::SetDateTime(Key::PayTime, GameClock::UtcNow().AddSeconds(-119));
         },
         InterstitialPlace::merge, "now 2027-03-10 12:01:01 lastPayTime 2027-03-10 11:59:02 protect:120"},
        {"payment protection has passed",
         [](auto& t) {
             t.Ready();
             SaveMgr::SetDateTime(Key::PayTime, GameClock::UtcNow().AddSeconds(-120));
         },
         InterstitialPlace::merge, ""},
        {"placement never shows", [](auto& t) { t.Ready(); }, InterstitialPlace::shop,
         "can't play interstitial, useMax -1"},
        {"placement used up",
         [](auto& t) {
             // Two uses meet the maximum of 2, so the third is refused. The wait after them is
             // needed: within 60 seconds the cool-down would refuse first and the log would show
             // its text instead.
             t.Ready();
             t.Policy().RecordInterstitial(InterstitialPlace::merge);
             t.Policy().RecordInterstitial(InterstitialPlace::merge);
             t.Advance(61);
         },
         InterstitialPlace::merge, "can't play interstitial cur use:2 useMax 2"},
        {"the layer's own maximum holds over the default",
         [](auto& t) {
             // The default allows 5 at this placement, but the free layer says 1, so a single use
             // is enough.
             t.Ready();
             t.Policy().RecordInterstitial(InterstitialPlace::order);
             t.Advance(61);
         },
         InterstitialPlace::order, "cur use:1 useMax 1"},
        {"a placement without a maximum is unlimited",
         [](auto& t) {
             // The policy has no entry for this placement, so no count is ever too high.
             t.Ready();
             for (int i = 0; i < 4; ++i)
                 t.Policy().RecordInterstitial(InterstitialPlace::building);
             t.Advance(61);
         },
         InterstitialPlace::building, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        // A reason logged by an earlier case must not pass for this one's.
        Logs().Clear();
        c.arrange(*this);
        const bool allowed = Policy().CanPlayInterstitial(c.placement);
        // An empty reason stands for "allowed", so the same field gives both the expected answer
        // and the expected text.
        EXPECT_EQ(allowed, c.reason.empty());
        if (!c.reason.empty()) {
            EXPECT_TRUE(Logs().Contains(c.reason)) << Logs().Dump();
        }
    }
}

// The tenth use is above every positive maximum in the policy, so 0 cannot have been taken as a
// limit. The waits add up to about ten minutes after noon and no tick runs, so no daily reset
// clears the count on the way.
TEST_F(InterstitialPolicyTest, MainPlacementWithZeroMaximumIsUnlimited) {
    Ready();
    for (int i = 0; i < 10; ++i) {
        ASSERT_TRUE(Policy().CanPlayInterstitial(InterstitialPlace::main)) << i;
        Policy().RecordInterstitial(InterstitialPlace::main);
        // Without this the next round would be refused by the cool-down, not by the maximum.
        Advance(61);
    }
    EXPECT_EQ(Policy().GetUseCount("main"), 10);
}

TEST_F(InterstitialPolicyTest, VideoMaximaPerDay) {
    EXPECT_FALSE(Policy().IsVideoAllowed(AdPlacement::energy)) << "not loaded";
    Policy().Init();
    // The first tick gives the reset its starting time, noon on the 10th, so the next boundary is
    // 08:00:00 on the 11th.
    TickAt(DateTime::Make(2027, 3, 10, 12, 0, 0));
    // The videos follow each other with no time between them: the 30 seconds after a video hold
    // back interstitials, not further videos.
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(Policy().IsVideoAllowed(AdPlacement::energy)) << i;
        Policy().RecordVideo(AdPlacement::energy);
    }
    EXPECT_FALSE(Policy().IsVideoAllowed(AdPlacement::energy));
    EXPECT_FALSE(Policy().IsVideoAllowed(AdPlacement::blast)) << "negative: never";
    EXPECT_TRUE(Policy().IsVideoAllowed(AdPlacement::lesscd)) << "0: unlimited";
    EXPECT_TRUE(Policy().IsVideoAllowed(AdPlacement::energygift)) << "nothing configured: unlimited";

    TickAt(DateTime::Make(2027, 3, 11, 7, 59, 59));
    EXPECT_FALSE(Policy().IsVideoAllowed(AdPlacement::energy));
    // The boundary itself belongs to the new day: one second earlier the maximum still held.
    TickAt(DateTime::Make(2027, 3, 11, 8, 0, 0));
    EXPECT_TRUE(Policy().IsVideoAllowed(AdPlacement::energy));
    EXPECT_EQ(Policy().GetUseCount("energy"), 0);
}

TEST_F(InterstitialPolicyTest, DailyResetAtEightUtc) {
    struct Case {
        DateTime first, second;
        bool reset;
    };
    // A reset is due when an 08:00:00 lies after the first time and not after the second. From
    // 23:00 to 07:59:59 only midnight passes, so the counts stay. From the 10th at 09:00 to the
    // 14th at 06:00 they are cleared although 06:00 is before eight, because the boundaries of
    // three days have passed.
    const Case cases[] = {
        {DateTime::Make(2027, 3, 10, 7, 59, 59), DateTime::Make(2027, 3, 10, 8, 0, 1), true},
        {DateTime::Make(2027, 3, 10, 8, 0, 1), DateTime::Make(2027, 3, 10, 9, 0, 0), false},
        {DateTime::Make(2027, 3, 10, 23, 0, 0), DateTime::Make(2027, 3, 11, 7, 59, 59), false},
        {DateTime::Make(2027, 3, 10, 9, 0, 0), DateTime::Make(2027, 3, 11, 8, 0, 0), true},
        {DateTime::Make(2027, 3, 10, 9, 0, 0), DateTime::Make(2027, 3, 14, 6, 0, 0), true},
        // A clock set back: no reset.
        {DateTime::Make(2027, 3, 10, 9, 0, 0), DateTime::Make(2027, 3, 9, 9, 0, 0), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(StaticHelpers::FormatDateTime(c.first) + " -> " + StaticHelpers::FormatDateTime(c.second));
        Fresh();
        Policy().Init();
        // The first tick runs before anything is recorded, so only the second one can clear the
        // counts.
        TickAt(c.first);
        Policy().RecordVideo(AdPlacement::energy);
        Policy().RecordInterstitial(InterstitialPlace::merge);
        // A copy, because the second tick works on the object that Data points to.
        const AdData before = *Policy().Data();
        TickAt(c.second);
        EXPECT_EQ(Policy().GetUseCount("energy"), c.reset ? 0 : 1);
        EXPECT_EQ(Policy().GetUseCount("merge"), c.reset ? 0 : 1);
        EXPECT_EQ(Policy().Data()->LastVideoTime, before.LastVideoTime) << "the times stay";
        EXPECT_EQ(Policy().Data()->LastInterstitialTime, before.LastInterstitialTime);
        // The time is saved at each check, also without a reset and when the clock went back, so
        // the next comparison starts from the last check, not from the last reset.
        EXPECT_EQ(SaveMgr::GetDateTime(Key::UserAdDataRefreshTime), c.second);
    }
}

TEST_F(InterstitialPolicyTest, ChecksAtMostOncePerSecond) {
    Policy().Init();
    TickAt(DateTime::Make(2027, 3, 10, 7, 59, 59));
    Policy().RecordVideo(AdPlacement::energy);
    // The wall time is already past eight, so the reset is due and only the interval holds it
    // back. The first half second is too short; the second makes a full one, measured in engine
    // time.
    SetUtcNow(DateTime::Make(2027, 3, 10, 8, 0, 1));
    Ctx().clock->AdvanceExact(0.5);
    Policy().Tick();
    EXPECT_EQ(Policy().GetUseCount("energy"), 1);
    Ctx().clock->AdvanceExact(0.5);
    Policy().Tick();
    EXPECT_EQ(Policy().GetUseCount("energy"), 0);
}

TEST_F(InterstitialPolicyTest, RecordIsSavedAndReloaded) {
    Policy().Init();
    Policy().RecordVideo(AdPlacement::energy);
    Policy().RecordInterstitial(InterstitialPlace::merge);
    Policy().RecordVideo(AdPlacement::energy);
    const double videoTime = Policy().Data()->LastVideoTime;
    // The entries stand in order of first use, and the second video raises the count of the
    // existing one. The clock has not moved, so both times are the same value. It is printed by
    // the JSON library so that the double has the same form in both texts, and the doubled braces
    // are fmt's escape for single ones.
    EXPECT_EQ(SaveMgr::GetString(Key::UserAdData),
              fmt::format(R"({{"Datas":[{{"Type":"energy","UseCount":2}},{{"Type":"merge","UseCount":1}}],)"
                          R"("LastInterstitialTime":{0},"LastVideoTime":{0}}})",
                          nlohmann::json(videoTime).dump()));

    // Dropping the record from memory means the counts below can only come from the save. The 500
    // seconds then set the new start's time apart from the saved one.
    Policy().Reset();
    Advance(500);
    Policy().Init();
    EXPECT_EQ(Policy().GetUseCount("energy"), 2);
    EXPECT_EQ(Policy().GetUseCount("merge"), 1);
    EXPECT_EQ(Policy().GetUseCount("shop"), 0);
    EXPECT_EQ(Policy().Data()->LastVideoTime, videoTime);
    EXPECT_EQ(Policy().Data()->LastInterstitialTime, GameClock::UtcEpochSeconds()) << "a new start's cool-down";

    // A second Init keeps the loaded record.
    Advance(100);
    Policy().Init();
    // Had the second Init loaded again, it would have stamped the present and the difference would
    // be 0, not 100.
    EXPECT_EQ(Policy().Data()->LastInterstitialTime, GameClock::UtcEpochSeconds() - 100);
}

TEST_F(InterstitialPolicyTest, UnreadableRecordGivesAFreshOne) {
    // The texts go from broken syntax over a wrong outermost type to a wrong type in a single
    // field. One bad field discards the whole record; nothing is kept in part.
    for (const char* text : {"{broken", "[1,2]", R"({"Datas":5})", R"({"Datas":[{"Type":3,"UseCount":1}]})",
                             R"({"Datas":[{"Type":"energy","UseCount":"x"}]})", R"({"LastVideoTime":"soon"})"}) {
        SCOPED_TRACE(text);
        // Needed for each text: Init keeps a record that is already loaded, so without the reset
        // only the first text would be read.
        Policy().Reset();
        SaveMgr::SetString(Key::UserAdData, text);
        Policy().Init();
        ASSERT_TRUE(Policy().IsLoaded());
        EXPECT_TRUE(Policy().Data()->Datas.empty());
        EXPECT_EQ(Policy().Data()->LastVideoTime, 0);
        EXPECT_TRUE(Policy().IsVideoAllowed(AdPlacement::energy));
    }
}

// Init is never called here. A write at this point would replace a saved record that has not been
// read yet, so the counts of the day would be lost.
TEST_F(InterstitialPolicyTest, NotLoadedRecordsNothing) {
    Policy().RecordInterstitial(InterstitialPlace::merge);
    Policy().RecordVideo(AdPlacement::energy);
    Policy().ResetDaily();
    EXPECT_FALSE(SaveMgr::HasKey(Key::UserAdData));
    EXPECT_EQ(Policy().GetUseCount("merge"), 0);
}

TEST_F(InterstitialPolicyTest, ThrowingHookCountsAsAdverts) {
    // The return type is spelled out because a body that only throws would be deduced as void. The
    // exception is logged and taken as "no removal of adverts", so the interstitial is still
    // allowed.
    InterstitialPolicy::SetHasNoAdsHook([]() -> bool { throw std::runtime_error("facade down"); });
    Ready();
    EXPECT_TRUE(Policy().CanPlayInterstitial(InterstitialPlace::merge));
    EXPECT_TRUE(Logs().Contains("facade down"));
}

} // namespace
} // namespace Game
