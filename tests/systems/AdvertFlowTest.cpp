// The advert play flow: rewarded videos asked for, paid out or abandoned, the "NoAds" notice, the video counters
// and cool-downs, the interstitial request and the routine that waits for its close.
#include "AnalyticsFixture.h"

#include "core/ParamDocumentStore.h"
#include "engine/anim/Routine.h"
#include "engine/anim/RoutineHost.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "systems/services/AttributionTable.h"
#include "systems/services/InterstitialPolicy.h"

#include <string>
#include <vector>

namespace Game {
namespace {

using Key = PlayerDataKey;
using Testing::AnalyticsFixture;

// Interstitials on from level 1 without cool-downs; three energy videos a day.
constexpr std::string_view PolicyText = R"({
  "default": {
    "interstitial": {"enable": true, "level": 1, "interstitial_cd": 0, "protect_after_video": 0,
                     "protect_after_pay": 0, "merge": {"max": 0}, "shop": {"max": -1}, "main": {"max": 0}},
    "video": {"energy": {"max": 3}, "blast": {"max": 0}}
  }
})";

// Replaces the advert component with counters and flags, so the analytics side can be driven
// through a whole video or interstitial without a service. Tests call the On... methods in the
// order in which a service would report.
class AdvertFlowTest : public AnalyticsFixture {
protected:
    void SetUp() override {
        AnalyticsFixture::SetUp();
        OnlineParamMgr::Reset();
        OnlineParamMgr::UseDocumentStore(&store);
        store.LoadDocument(ParamDocument::player_layer_policy, PolicyText);
        // Level 5 is above the policy's starting level of 1. The document and the level are set
        // before UpdateLayer, and the policy is initialised last, so that it reads the finished
        // layer.
        SaveMgr::SetInt(Key::CurLevel, 5);
        OnlineParamMgr::UpdateLayer(true);
        Policy().Reset();
        Policy().Init();

        AnalyticsMgr::AdvertHooks adverts;
        // The hooks read the flags when they are called, so a test can switch an advert between
        // loaded and not loaded halfway through.
        adverts.rewardedReady = [this] { return rewardedLoaded; };
        adverts.showRewarded = [this] { ++rewardedShows; };
        adverts.interstitialReady = [this] { return interstitialLoaded; };
        adverts.showInterstitial = [this] { ++interstitialShows; };
        AnalyticsMgr::SetAdvertHooks(std::move(adverts));
        AnalyticsMgr::Hooks hooks;
        hooks.showNotice = [this](std::string_view key) { notices.emplace_back(key); };
        AnalyticsMgr::SetHooks(std::move(hooks));

        ZEventSystem::Regist(ZEventType::OnVideoAdOver, this, ZeventHandler::For(this, [this](const EventArgs& args) {
                                 over.push_back({ArgAt<VideoAdType>(args, 0), ArgAt<VideoAdSource>(args, 1)});
                                 // Copied inside the event because the target is cleared by the
                                 // time OnVideoRewarded returns.
                                 targetAtOver = AnalyticsMgr::VideoTargetEntityId;
                             }));
        ZEventSystem::Regist(ZEventType::OnVideoAdCancel, this, ZeventHandler::For(this, [this](const EventArgs& args) {
                                 cancelled.push_back(ArgAt<VideoAdType>(args, 0));
                             }));
    }
    void TearDown() override {
        // The handlers write into this fixture, so they must be removed before it is destroyed.
        ZEventSystem::Unregist(ZEventType::OnVideoAdOver, this);
        ZEventSystem::Unregist(ZEventType::OnVideoAdCancel, this);
        Policy().Reset();
        AnalyticsFixture::TearDown();
    }

    static InterstitialPolicy& Policy() { return InterstitialPolicy::Instance(); }

    // A video asked for, shown and paid out.
    void WatchVideo(VideoAdType type) {
        // Needs rewardedLoaded to be true and the type to be under its daily cap. Energy, for
        // example, is refused after three videos.
        AnalyticsMgr::ShowVideo(type, VideoAdSource::Game);
        AnalyticsMgr::OnVideoStarted("Sandbox");
        AnalyticsMgr::OnVideoRewarded();
    }

    ParamDocumentStore store;
    bool rewardedLoaded = true;
    bool interstitialLoaded = true;
    int rewardedShows = 0;
    int interstitialShows = 0;
    std::vector<std::string> notices;
    std::vector<std::pair<VideoAdType, VideoAdSource>> over;
    std::vector<VideoAdType> cancelled;
    std::string targetAtOver;
};

TEST_F(AdvertFlowTest, RewardedVideoPaysOut) {
    // The target is set before the request and has to survive until the payout, 30 seconds later
    // in this test.
    AnalyticsMgr::VideoTargetEntityId = "entity-7";
    AnalyticsMgr::ShowVideo(VideoAdType::energy, VideoAdSource::BuyEnergy);
    EXPECT_EQ(rewardedShows, 1);
    EXPECT_EQ(AnalyticsMgr::CurVideoType, VideoAdType::energy);
    EXPECT_EQ(AnalyticsMgr::CurVideoSource, VideoAdSource::BuyEnergy);
    // The button click is reported at the request, before the video has started.
    ASSERT_EQ(Events("ad_click_button").size(), 1u);
    EXPECT_EQ(Events("ad_click_button")[0].dump(), R"({"ad_position":"体力+25","ad_type":"激励"})");

    AnalyticsMgr::OnVideoStarted("Sandbox");
    EXPECT_EQ(Events("ad_start").size(), 1u);
    // The energy video sends its attribution token at the start, so a video that is later
    // abandoned has sent it too.
    EXPECT_EQ(tokens, (std::vector<std::string>{AttributionTable::GetToken("2_add_energy_video_imp")}));

    Advance(30);
    AnalyticsMgr::OnVideoRewarded();
    EXPECT_EQ(over,
              (std::vector<std::pair<VideoAdType, VideoAdSource>>{{VideoAdType::energy, VideoAdSource::BuyEnergy}}));
    EXPECT_EQ(targetAtOver, "entity-7") << "the screen reads the target when the video pays out";
    EXPECT_EQ(AnalyticsMgr::VideoTargetEntityId, "");
    EXPECT_TRUE(cancelled.empty());
    EXPECT_EQ(Events("ad_end").size(), 1u);
    // The payout feeds three counters: the policy's daily use of the type, the lifetime total and
    // the saved daily total.
    EXPECT_EQ(Policy().GetUseCount("energy"), 1);
    EXPECT_EQ(SaveMgr::GetInt(Key::TotalWatchVideo), 1);
    EXPECT_EQ(SaveMgr::GetInt(Key::DailyWatchVideo), 1);
    // The video count has its own property; the payment count is left alone.
    EXPECT_EQ(LastProperty("total_watch_video"), 1);
    EXPECT_TRUE(LastProperty("total_pay_times").is_null());
}

TEST_F(AdvertFlowTest, SkippedVideoOnlyCancels) {
    // Blast has a maximum of 0 in the policy and is still shown, so 0 means no daily cap rather
    // than none allowed.
    AnalyticsMgr::ShowVideo(VideoAdType::blast, VideoAdSource::Game);
    AnalyticsMgr::OnVideoStarted();
    AnalyticsMgr::OnVideoClosed();
    // A close without a reward raises only the cancel event and leaves both the saved total and
    // the policy's count at 0.
    EXPECT_EQ(cancelled, (std::vector<VideoAdType>{VideoAdType::blast}));
    EXPECT_TRUE(over.empty());
    EXPECT_EQ(SaveMgr::GetInt(Key::TotalWatchVideo), 0);
    EXPECT_EQ(Policy().GetUseCount("blast"), 0);
    EXPECT_TRUE(Events("ad_end").empty()) << "only the energy video has a position text";
    EXPECT_EQ(tokens, (std::vector<std::string>{AttributionTable::GetToken("2_blast_bubble_video_imp")}));
}

TEST_F(AdvertFlowTest, NotReadyShowsNoAdsAndStoresNothing) {
    struct Case {
        const char* name;
        bool loaded;
        int energyWatchedToday;
    };
    const Case cases[] = {
        {"nothing loaded", false, 0},
        {"the day's cap of the type is used up", true, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the counts of the previous case. Three recordings then bring energy to its maximum
        // of 3, so the fourth request is refused although a video is loaded.
        Policy().ResetDaily();
        for (int i = 0; i < c.energyWatchedToday; ++i)
            Policy().RecordVideo(VideoAdType::energy);
        rewardedLoaded = c.loaded;
        notices.clear();
        rewardedShows = 0;
        // Starts from None, so that a refused request which stored its type would be noticed
        // below.
        AnalyticsMgr::CurVideoType = VideoAdType::None;

        EXPECT_FALSE(AnalyticsMgr::IsVideoReady(VideoAdType::energy));
        AnalyticsMgr::ShowVideo(VideoAdType::energy, VideoAdSource::Shop);
        // Both causes, nothing loaded and the cap reached, give the same single notice.
        EXPECT_EQ(notices, (std::vector<std::string>{"NoAds"}));
        EXPECT_EQ(rewardedShows, 0);
        EXPECT_EQ(AnalyticsMgr::CurVideoType, VideoAdType::None);
        // None ignores the caps and asks only whether a video is loaded.
        EXPECT_EQ(AnalyticsMgr::IsVideoReady(VideoAdType::None), c.loaded);
    }
    EXPECT_TRUE(over.empty());
}

TEST_F(AdvertFlowTest, TenthVideoOfTheDayExtendsTheRun) {
    // Starting from 8, the three videos bring the count to 9, 10 and 11. The run goes up only at
    // 10, from 2 to 3, so further videos on the same day do not extend it again.
    SaveMgr::SetInt(Key::DailyWatchVideo, 8);
    SaveMgr::SetInt(Key::DailyWatchVideoMoreThanThreashold, 2);
    SaveMgr::SetInt(Key::DailyWatchVideoMoreThanThreasholdMax, 2);
    WatchVideo(VideoAdType::lesscd); // 9th
    EXPECT_EQ(SaveMgr::GetInt(Key::DailyWatchVideoMoreThanThreashold), 2);
    WatchVideo(VideoAdType::lesscd); // 10th
    EXPECT_EQ(SaveMgr::GetInt(Key::DailyWatchVideoMoreThanThreashold), 3);
    // The maximum was equal to the run, so it rises with it from 2 to 3.
    EXPECT_EQ(SaveMgr::GetInt(Key::DailyWatchVideoMoreThanThreasholdMax), 3);
    WatchVideo(VideoAdType::lesscd); // 11th
    EXPECT_EQ(SaveMgr::GetInt(Key::DailyWatchVideoMoreThanThreashold), 3);
    EXPECT_EQ(SaveMgr::GetInt(Key::DailyWatchVideo), 11);

    // A longer earlier run keeps its maximum.
    SaveMgr::SetInt(Key::DailyWatchVideo, 9);
    SaveMgr::SetInt(Key::DailyWatchVideoMoreThanThreashold, 0);
    WatchVideo(VideoAdType::lesscd);
    EXPECT_EQ(SaveMgr::GetInt(Key::DailyWatchVideoMoreThanThreashold), 1);
    EXPECT_EQ(SaveMgr::GetInt(Key::DailyWatchVideoMoreThanThreasholdMax), 3);
}

TEST_F(AdvertFlowTest, VideoCooldownEnd) {
    // MinValue is the answer when no cool-down is running, so callers can compare it with the
    // current time without a special case.
    EXPECT_EQ(AnalyticsMgr::GetVideoCooldownEnd(VideoAdType::energy), DateTime::MinValue());
    WatchVideo(VideoAdType::energy);
    EXPECT_EQ(AnalyticsMgr::GetVideoCooldownEnd(VideoAdType::energy), DateTime::Make(2027, 3, 10, 12, 1, 0));
    // Cool-downs are kept per type: the energy video above leaves blast without one.
    EXPECT_EQ(AnalyticsMgr::GetVideoCooldownEnd(VideoAdType::blast), DateTime::MinValue());
}

TEST_F(AdvertFlowTest, NoAdsFromTotalPayOrTheRemoveAdsPurchase) {
    struct Case {
        float totalPay;
        int removeAds;
        bool noAds;
    };
    // The limit is inclusive: 4.98 still shows adverts and 4.99 does not. The purchase flag is
    // enough by itself, even with nothing paid.
    for (const Case& c :
         {Case{0, 0, false}, Case{4.98f, 0, false}, Case{4.99f, 0, true}, Case{20, 0, true}, Case{0, 1, true}}) {
        SCOPED_TRACE(testing::Message() << c.totalPay << " / " << c.removeAds);
        SaveMgr::SetFloat(Key::TotalPay, c.totalPay);
        SaveMgr::SetInt(Key::HasRemoveAds, c.removeAds);
        EXPECT_EQ(AnalyticsMgr::HasNoAds(), c.noAds);
    }
}

TEST_F(AdvertFlowTest, PlayInterstitial) {
    interstitialLoaded = false;
    EXPECT_FALSE(AnalyticsMgr::PlayInterstitial(InterstitialPlacement::merge)) << "nothing loaded";
    interstitialLoaded = true;
    // The shop has a maximum of -1, which refuses the placement. Merge has 0 and is allowed
    // further down.
    EXPECT_FALSE(AnalyticsMgr::PlayInterstitial(InterstitialPlacement::shop)) << "the policy refuses the shop";
    EXPECT_EQ(interstitialShows, 0);
    EXPECT_FALSE(AnalyticsMgr::IsInterstitialPlaying);
    // A refused request uses up nothing: no show, no playing flag and no policy count.
    EXPECT_EQ(Policy().GetUseCount("shop"), 0);

    // Past the start's cool-down.
    Advance(1);
    ASSERT_TRUE(AnalyticsMgr::PlayInterstitial(InterstitialPlacement::merge));
    EXPECT_EQ(interstitialShows, 1);
    // The flag is set by the request itself, before the advert reports that it is on screen.
    EXPECT_TRUE(AnalyticsMgr::IsInterstitialPlaying);
    EXPECT_EQ(AnalyticsMgr::CurInterstitialPlacement, InterstitialPlacement::merge);
    // The policy counts the use at the request as well, whereas the saved interstitial count is
    // checked after the shown report below.
    EXPECT_EQ(Policy().GetUseCount("merge"), 1);

    AnalyticsMgr::OnInterstitialShown();
    EXPECT_EQ(SaveMgr::GetInt(Key::PlayInterstitialCount), 1);
    AnalyticsMgr::OnInterstitialHidden();
    EXPECT_FALSE(AnalyticsMgr::IsInterstitialPlaying);
    EXPECT_TRUE(Events("ad_start").empty()) << "interstitial stages are not sent";
}

// The waiting routine on a host of its own, stepped by the app's frames.
class InterstitialWaitTest : public AdvertFlowTest {
protected:
    void SetUp() override {
        AdvertFlowTest::SetUp();
        Engine::Node* node = Ctx().scenes->CreateEmpty("Main")->CreateNode("waiter");
        host = node->Add<Engine::RoutineHost>();
        // Moves past the cool-down that follows the start. Without it the policy could refuse the
        // request and the routine would finish at once.
        Advance(1);
    }
    // Starts the routine and notes how often and when the callback runs. The time is relative to
    // startTime, so a test that reads doneAt sets startTime first.
    void Start(InterstitialPlacement placement) {
        host->Start(Engine::LifetimeToken::Forever(), AnalyticsMgr::PlayInterstitialAndWait(placement, [this] {
                        ++done;
                        doneAt = Ctx().clock->GameTime() - startTime;
                    }));
    }

    Engine::RoutineHost* host = nullptr;
    int done = 0;
    double doneAt = -1;
    double startTime = 0;
};

TEST_F(InterstitialWaitTest, NotShownRunsDoneAtOnce) {
    interstitialLoaded = false;
    Start(InterstitialPlacement::main);
    // No frame has been stepped since Start, so the callback ran within the call itself. The three
    // frames after it check that it does not run again.
    EXPECT_EQ(done, 1);
    StepFrames(3);
    EXPECT_EQ(done, 1);
}

TEST_F(InterstitialWaitTest, DoneOnTheFirstFrameAfterTheClose) {
    startTime = Ctx().clock->GameTime();
    Start(InterstitialPlacement::main);
    EXPECT_EQ(done, 0);
    RunFor(2.0);
    EXPECT_EQ(done, 0);
    // Clears the playing flag that the routine watches. The routine notices it on the next frame,
    // so the callback runs just after 2.0 seconds.
    AnalyticsMgr::OnInterstitialHidden();
    StepFrames(1);
    EXPECT_EQ(done, 1);
    EXPECT_LT(doneAt, 2.2);
    // Runs to about 9 seconds in all, past the 6 second limit, so a timeout still pending after
    // the close would have raised the count to 2.
    RunFor(7.0);
    EXPECT_EQ(done, 1) << "exactly once";
}

TEST_F(InterstitialWaitTest, DoneAfterSixSecondsWithoutAClose) {
    startTime = Ctx().clock->GameTime();
    Start(InterstitialPlacement::main);
    // Checks at 5.9 and then at about 6.2 seconds, on either side of the limit. No close is
    // reported, so time alone ends the wait.
    RunFor(5.9);
    EXPECT_EQ(done, 0);
    RunFor(0.3);
    EXPECT_EQ(done, 1);
    EXPECT_GE(doneAt, AnalyticsMgr::InterstitialWaitSeconds);
    EXPECT_TRUE(AnalyticsMgr::IsInterstitialPlaying) << "the flag stays until the next request";
    RunFor(2.0);
    EXPECT_EQ(done, 1);
}

} // namespace
} // namespace Game
