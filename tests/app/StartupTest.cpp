// The game's start from the splash: the start-up's steps in their fixed order (and the native calls they make),
// the data-age check, the wait for the advert service, the open-time statistics across days, and the switch to
// the "Game" scene with the board laid out.
#include "tests/app/AppFixture.h"

#include "app/Entry.h"
#include "app/Launcher.h"
#include "board/MergeGameMgr.h"
#include "board/MergeGrid.h"
#include "board/SceneSwitcher.h"
#include "core/GameClock.h"
#include "core/ParamDocumentStore.h"
#include "core/PlayerDataMgr.h"
#include "core/SaveMgr.h"
#include "core/StaticHelpers.h"
#include "core/ZEventSystem.h"
#include "engine/anim/RoutineHost.h"
#include "engine/scene/Scene.h"
#include "systems/props/PropMgr.h"
#include "systems/services/NativeBridges.h"
#include "systems/services/desktop/DesktopNative.h"
#include "ui/UIMgr.h"
#include "ui/UIViewRoot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Game::Testing {
namespace {

using Key = PlayerDataKey;

// True when `wanted` appear in `seen` in this order (others may stand between them).
bool InOrder(const std::vector<std::string>& seen, const std::vector<std::string>& wanted) {
    auto at = seen.begin();
    for (const std::string& w : wanted) {
        at = std::find(at, seen.end(), w);
        if (at == seen.end()) return false;
        ++at;
    }
    return true;
}

class StartupTest : public GameFixture {
protected:
    bool InGame() const { return SceneSwitcher::GetCurrent() == SceneId::Game && !SceneSwitcher::IsSwitching(); }
    // Frames until the Game scene is shown (at most maxFrames); the frames taken.
    int RunToGame(int maxFrames = 600) {
        int frames = 0;
        while (frames < maxFrames && !InGame()) {
            StepFrames(1);
            ++frames;
        }
        return frames;
    }
    bool Traced(const std::string& step) const {
        const auto& trace = Entry::Trace();
        return std::find(trace.begin(), trace.end(), step) != trace.end();
    }
};

TEST_F(StartupTest, TheStartRunsItsStepsInOrderAndShowsTheBoard) {
    ASSERT_TRUE(StartGame(Ctx()));
    // The loading panel shows from the sequence's first step until the switch has ended.
    StepFrames(30);
    ASSERT_NE(UIViewRoot::Instance(), nullptr);
    EXPECT_TRUE(UIViewRoot::Instance()->IsLoadingShown());
    const int frames = 30 + RunToGame();
    ASSERT_TRUE(InGame()) << Logs().Dump();

    const std::vector<std::string> steps{"EnsureCallbackListener",
                                         "LoadParamDocuments",
                                         "ShowLoading",
                                         "SaveMgr.Init",
                                         "OnlineParamMgr.RestoreLayer",
                                         "AdMediationSdk.Init",
                                         "InitSDK",
                                         "LoadAds",
                                         "InitDevice",
                                         "PropMgr.Start",
                                         "SaveMgr.InitPlayerData",
                                         "SecondTicker.Start",
                                         "InterstitialPolicy.Init",
                                         "AttributionLogger.Start",
                                         "ReachabilityWatcher.Start",
                                         "DailyResetMgr.Start",
                                         "PlayTimeMgr.Start",
                                         "PrivilegeList.Init",
                                         "EndlessTreasureStages.Start",
                                         "ShopMgr.Listen",
                                         "1_star_game_act",
                                         "PlayLoadingProgress",
                                         "ExternalResLoader.LoadAll",
                                         "InstallInformation",
                                         "UpdateOpenTimes",
                                         "ApplyRemoteConfig",
                                         "SwitchTo.Game"};
    EXPECT_EQ(Entry::Trace(), steps);
    // The desktop native layer sees the advert service's consent answer, the SDK and advert start, the attribution
    // event of the start, then the install information asked in its order.
    const std::vector<std::string>& calls = DesktopNative::CallLog();
    EXPECT_TRUE(InOrder(calls, {"SetAttributionEEA", "InitSDK", "LoadAds", "SetAttributionEvent",
                                "GetPlayerCampaignInformation", "GetPlayerChannelInfomation", "getUniqueId"}))
        << ::testing::PrintToString(calls);
    EXPECT_EQ(VornikBridge::AdvertReady, 1);

    // The loading bar takes its three seconds of the fast clock; the splash is gone and the board is shown.
    EXPECT_GE(frames, 180);
    EXPECT_LE(frames, 240);
    EXPECT_EQ(Ctx().scenes->Current()->Name(), "Game");
    EXPECT_EQ(Ctx().scenes->ByName("Splash"), nullptr);
    ASSERT_NE(MergeGameMgr::Instance().Grid(), nullptr);
    EXPECT_EQ(MergeGameMgr::Instance().BoardName(), "main");
    ASSERT_NE(UIViewRoot::Instance(), nullptr);
    EXPECT_FALSE(UIViewRoot::Instance()->IsLoadingShown());
    EXPECT_EQ(SaveMgr::GetInt(Key::AppOpenTimesToday), 1);
    EXPECT_EQ(SaveMgr::GetInt(Key::OpenTimesFirst24), 1);
    EXPECT_EQ(Logs().Errors(), 0) << Logs().Dump();
}

TEST_F(StartupTest, OnlyAStoredVersionOlderThan200ShowsClearData) {
    struct Case {
        const char* stored;
        bool tooOld;
    };
    for (const Case& c : {Case{"", false}, Case{"1.9.9", true}, Case{"2.00.000", false}, Case{"2.0", false},
                          Case{"2.00.001", false}, Case{"1.99.999", true}, Case{"10.0", false}})
        EXPECT_EQ(Entry::IsDataTooOld(c.stored), c.tooOld) << c.stored;

    // An old store: the sequence waits on the screen until it is closed, then goes on to the game.
    SaveMgr::SetString(Key::CurVersion, "1.9.9");
    ASSERT_TRUE(StartGame(Ctx()));
    for (int i = 0; i < 60 && !Traced("ClearData"); ++i)
        StepFrames(1);
    ASSERT_TRUE(Traced("ClearData"));
    StepFrames(30);
    EXPECT_TRUE(UIMgr::Instance().IsOpen(UIId::ClearData));
    // The loading panel, which covers every screen and takes the taps, makes way for the question.
    ASSERT_NE(UIViewRoot::Instance(), nullptr);
    EXPECT_FALSE(UIViewRoot::Instance()->IsLoadingShown());
    EXPECT_FALSE(Traced("OnlineParamMgr.RestoreLayer"));
    UIMgr::Instance().Close(UIId::ClearData);
    StepFrames(30);
    EXPECT_TRUE(UIViewRoot::Instance()->IsLoadingShown());
    RunToGame();
    EXPECT_TRUE(InGame());
}

TEST_F(StartupTest, TheReadinessWaitEndsAfterTheFrameInWhichItWasReady) {
    struct Case {
        int readyAfter; // frames before the readiness turns positive
        int frames;     // frames the wait takes: it reads the value in the frame after, and waits one more
    };
    for (const Case& c : {Case{0, 1}, Case{1, 3}, Case{3, 5}}) {
        VornikBridge::AdvertReady = c.readyAfter == 0 ? 1 : -1;
        Engine::RoutineHandle wait =
            Ctx().routines->Global().Start(Engine::LifetimeToken::Forever(), Entry::WaitAdvertReady());
        int frames = 0;
        while (wait.IsRunning() && frames < 20) {
            StepFrames(1);
            ++frames;
            if (frames == c.readyAfter) VornikBridge::AdvertReady = 1;
        }
        EXPECT_EQ(frames, c.frames) << c.readyAfter;
    }
}

TEST_F(StartupTest, OpenTimeStatisticsAcrossDays) {
    SaveMgr::Init();
    const DateTime first = DateTime::Make(2027, 1, 5, 10, 0);
    SaveMgr::SetDateTime(Key::FirstOpenTime, first);
    struct Open {
        DateTime at;
        bool newDay; // the daily reset has run since the open before
        int continuous, first7, first24;
    };
    const Open opens[] = {
        {first, false, 1, 1, 1},                              // the first open of all counts everywhere
        {DateTime::Make(2027, 1, 5, 18, 0), false, 1, 1, 2},  // the same day: the streak stays
        {DateTime::Make(2027, 1, 6, 9, 0), true, 2, 2, 3},    // the next calendar day keeps the streak
        {DateTime::Make(2027, 1, 6, 11, 0), false, 2, 2, 3},  // 25 hours after the first open
        {DateTime::Make(2027, 1, 8, 8, 0), true, 1, 3, 3},    // a day left out: the streak restarts at 1
        {DateTime::Make(2027, 1, 14, 10, 0), true, 1, 3, 3},  // beyond the first seven days
        {DateTime::Make(2027, 1, 15, 23, 59), true, 2, 3, 3}, // late on the next day still counts
    };
    for (const Open& o : opens) {
        if (o.newDay) SaveMgr::SetInt(Key::AppOpenTimesToday, 0);
        Entry::UpdateOpenTimes(o.at);
        const std::string at = StaticHelpers::FormatDateTime(o.at);
        EXPECT_EQ(SaveMgr::GetInt(Key::ContinuousActiveDays), o.continuous) << at;
        EXPECT_EQ(SaveMgr::GetInt(Key::ActiveDaysFirst7), o.first7) << at;
        EXPECT_EQ(SaveMgr::GetInt(Key::OpenTimesFirst24), o.first24) << at;
        EXPECT_EQ(SaveMgr::GetDateTime(Key::AppOpenTime), o.at) << at;
    }
}

TEST(StartupArgs, ThePlatformSwitchesAreTakenOutOfTheEngineArguments) {
    GameOptions options;
    std::string error;
    std::vector<std::string> args{"--fast", "--store-answer", "no", "--ads-fail", "--quit-after-start", "--headless"};
    ASSERT_TRUE(ParseGameArgs(args, options, error)) << error;
    EXPECT_EQ(options.storeAnswer, std::optional<bool>(false));
    EXPECT_TRUE(options.adsFail);
    EXPECT_TRUE(options.quitAfterStart);
    EXPECT_EQ(args, (std::vector<std::string>{"--fast", "--headless"}));

    GameOptions yes;
    std::vector<std::string> buy{"--store-answer", "yes"};
    ASSERT_TRUE(ParseGameArgs(buy, yes, error));
    EXPECT_EQ(yes.storeAnswer, std::optional<bool>(true));
    for (std::vector<std::string> bad : {std::vector<std::string>{"--store-answer"}, {"--store-answer", "maybe"}}) {
        GameOptions none;
        error.clear();
        EXPECT_FALSE(ParseGameArgs(bad, none, error));
        EXPECT_NE(error.find("--store-answer"), std::string::npos) << error;
    }
}

// The shipped assets without the text of one parameter document.
class MissingDocumentTest : public AppFixture {
protected:
    MissingDocumentTest() {
        folder = Engine::Testing::MakeTempDir("merge-docs");
        std::filesystem::copy(Engine::Testing::SourceAssetsDir(), folder / "assets",
                              std::filesystem::copy_options::recursive);
        std::filesystem::remove(folder / "assets/text/ads_video.json");
        config.assetsDir = (folder / "assets").string();
    }
    ~MissingDocumentTest() override {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    std::filesystem::path folder;
};

TEST_F(MissingDocumentTest, AMissingDocumentIsSkippedAndTheOthersAreLoaded) {
    ParamDocumentStore store;
    Entry::LoadParamDocuments(store);
    EXPECT_FALSE(store.HasDocument(ParamDocument::ads_video));
    for (ParamDocument kind :
         {ParamDocument::ads_interstitial, ParamDocument::misc_config, ParamDocument::player_layer_policy})
        EXPECT_TRUE(store.HasDocument(kind)) << ParamDocumentName(kind);
    EXPECT_TRUE(store.GetValue(ParamDocument::ads_interstitial, {"enable"}).AsBool());
    EXPECT_TRUE(Logs().Contains("ads_video"));
}

} // namespace
} // namespace Game::Testing
