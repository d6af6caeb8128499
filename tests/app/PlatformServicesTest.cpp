// The desktop stand-ins end to end after the real start-up: a purchase through the sandbox store and the native
// callback listener (granted once, repeated, unknown and unreadable answers granting nothing, a cancel, the
// confirmation's Buy button, a purchase open when the game ends), the start's attribution events in the analytics
// service, rewarded videos through the sandbox adverts (finished, skipped, not ready with the "NoAds" notice and the
// reload back-off), the service log's JSON lines, and the remote overrides file merged into the parameter documents.
#include "tests/app/AppFixture.h"
#include "tests/systems/SandboxPoints.h"

#include "app/Entry.h"
#include "app/GameServices.h"
#include "app/Launcher.h"
#include "board/SceneSwitcher.h"
#include "core/GameClock.h"
#include "core/ParamDocumentStore.h"
#include "core/PlayerDataMgr.h"
#include "core/SaveMgr.h"
#include "core/ZEventSystem.h"
#include "engine/canvas/Label.h"
#include "engine/io/PrefStore.h"
#include "engine/platform/NativeMessages.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "systems/language/LanguageMgr.h"
#include "systems/props/PropMgr.h"
#include "systems/services/AdMediationSdk.h"
#include "systems/services/AnalyticsMgr.h"
#include "systems/services/AttributionTable.h"
#include "systems/services/NativeBridges.h"
#include "systems/services/RemoteConfigBridge.h"
#include "systems/services/ServiceSettings.h"
#include "systems/services/desktop/DesktopNative.h"
#include "systems/services/desktop/SandboxAdverts.h"
#include "systems/services/desktop/SandboxStore.h"
#include "systems/services/desktop/ServiceLog.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace Game::Testing {
namespace {

using Engine::Vec2;
using Key = PlayerDataKey;

// The store's identifier of BuyDiamond1.
constexpr const char* DiamondSku = "tarnwick.gem50.199";

class PlatformServicesTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        AnalyticsMgr::Reset();
        RemoteConfigBridge::Instance().Reset();
        SandboxStore::Reset();
        ServiceLog::Reset();
        for (ZEventType type : {ZEventType::OnPaySuccess, ZEventType::OnPayUnFinish, ZEventType::OnVideoAdOver,
                                ZEventType::OnVideoAdCancel})
            ZEventSystem::Regist(type, this, ZeventHandler::For(this, [this, type](const EventArgs& args) {
                                     events.push_back({type, args});
                                 }));
    }
    void TearDown() override {
        // The game stops first: its services may still report while they stop.
        StopGame();
        SandboxStore::Reset();
        AdMediationSdk::SetService(nullptr);
        RemoteConfigBridge::Instance().SetService(nullptr);
        RemoteConfigBridge::Instance().Reset();
        AnalyticsMgr::Reset();
        ServiceLog::Reset();
        ServiceSettings::Reset();
        GameFixture::TearDown();
    }

    // The real start-up from the splash to the Game scene.
    void StartToGame(const GameOptions& options = {}) {
        ASSERT_TRUE(StartGame(Ctx(), options));
        for (int i = 0; i < 600 && !InGame(); ++i)
            StepFrames(1);
        ASSERT_TRUE(InGame()) << Logs().Dump();
        events.clear();
    }
    bool InGame() const { return SceneSwitcher::GetCurrent() == SceneId::Game && !SceneSwitcher::IsSwitching(); }

    SandboxAdverts* Adverts() const { return dynamic_cast<SandboxAdverts*>(AdMediationSdk::Service()); }

    int Count(ZEventType type) const {
        return static_cast<int>(
            std::count_if(events.begin(), events.end(), [type](const Fired& f) { return f.type == type; }));
    }
    const EventArgs* Last(ZEventType type) const {
        for (auto it = events.rbegin(); it != events.rend(); ++it)
            if (it->type == type) return &it->args;
        return nullptr;
    }

    // A native message to the callback listener, delivered between the next frames.
    void Message(const std::string& method, const std::string& payload) {
        Ctx().messages->Post("AdSDKListener", method, payload);
        StepFrames(2);
    }

    // Whether an active label of the persistent or the current scene shows this text.
    bool ShowsText(const std::string& text) const {
        std::vector<Engine::Label*> labels;
        for (Engine::Scene* scene : {Engine::Ctx().scenes->Persistent(), Engine::Ctx().scenes->Current()})
            if (scene) scene->Root()->GetInChildren(labels, false);
        return std::any_of(labels.begin(), labels.end(), [&](Engine::Label* l) { return l->Text() == text; });
    }

    struct Fired {
        ZEventType type;
        EventArgs args;
    };
    std::vector<Fired> events;
};

TEST_F(PlatformServicesTest, APurchaseThroughTheSandboxStoreIsGrantedOnce) {
    GameOptions options;
    options.storeAnswer = true;
    StartToGame(options);

    AnalyticsMgr::StartPay(CommodityID::BuyDiamond1, OrderSource::Shop);
    StepFrames(3);
    ASSERT_EQ(Count(ZEventType::OnPaySuccess), 1) << Logs().Dump();
    EXPECT_EQ(ArgAt<int>(*Last(ZEventType::OnPaySuccess), 0), static_cast<int>(CommodityID::BuyDiamond1));
    EXPECT_EQ(SaveMgr::GetInt(Key::PayTimes), 1);
    EXPECT_FLOAT_EQ(SaveMgr::GetFloat(Key::TotalPay), 1.99f);
    EXPECT_EQ(AnalyticsMgr::PendingPurchase(), CommodityID::None);
    // Saved: a fresh read of the preference file after the flush has them.
    ASSERT_TRUE(SaveMgr::Flush());
    Engine::PrefStore reread;
    ASSERT_TRUE(reread.Open(Ctx().prefs->Path()));
    EXPECT_EQ(reread.ReadInt(SaveMgr::KeyName(Key::PayTimes)), 1);
    EXPECT_FLOAT_EQ(reread.ReadFloat(SaveMgr::KeyName(Key::TotalPay)), 1.99f);

    // Answers the game did not ask for, or asked for and granted already, grant nothing.
    const struct {
        const char* what;
        std::string payload;
    } strays[] = {
        {"the same order again", nlohmann::json{{"SkuName", DiamondSku}, {"OrderID", "sandbox-1"}}.dump()},
        {"an unknown product", nlohmann::json{{"SkuName", "no.such.product"}, {"OrderID", "sandbox-77"}}.dump()},
        {"a new order without a purchase", nlohmann::json{{"SkuName", DiamondSku}, {"OrderID", "sandbox-78"}}.dump()},
        {"an unreadable message", "{\"SkuName\": "},
    };
    for (const auto& s : strays) {
        Message("OnPayOver", s.payload);
        EXPECT_EQ(Count(ZEventType::OnPaySuccess), 1) << s.what;
        EXPECT_EQ(Count(ZEventType::OnPayUnFinish), 0) << s.what;
        EXPECT_EQ(SaveMgr::GetInt(Key::PayTimes), 1) << s.what;
    }

    // Cancelled by the store's automatic answer: the purchase ends unfinished, once.
    SandboxStore::SetAutoAnswer(false);
    AnalyticsMgr::StartPay(CommodityID::BuyDiamond1, OrderSource::Shop);
    StepFrames(3);
    EXPECT_EQ(Count(ZEventType::OnPayUnFinish), 1);
    EXPECT_EQ(Count(ZEventType::OnPaySuccess), 1);
    EXPECT_EQ(SaveMgr::GetInt(Key::PayTimes), 1);

    // An unreadable answer while a purchase waits counts as its failure: a later success of it grants nothing.
    SandboxStore::SetAutoAnswer(std::nullopt);
    AnalyticsMgr::StartPay(CommodityID::BuyDiamond1, OrderSource::Shop);
    ASSERT_TRUE(SandboxStore::IsShowing());
    Message("OnPayOver", "not a message");
    EXPECT_EQ(Count(ZEventType::OnPayUnFinish), 2);
    Tap(SandboxPoints::Buy);
    StepFrames(3);
    EXPECT_EQ(Count(ZEventType::OnPaySuccess), 1);
    EXPECT_EQ(SaveMgr::GetInt(Key::PayTimes), 1);

    // The confirmation shows the product with its price; while it waits, the granted order again and an unknown
    // product grant nothing and leave the purchase waiting; its Buy button buys.
    AnalyticsMgr::StartPay(CommodityID::BuyDiamond1, OrderSource::Shop);
    ASSERT_TRUE(SandboxStore::IsShowing());
    Message("OnPayOver", strays[0].payload);
    Message("OnPayOver", strays[1].payload);
    EXPECT_EQ(Count(ZEventType::OnPaySuccess), 1);
    EXPECT_EQ(AnalyticsMgr::PendingPurchase(), CommodityID::BuyDiamond1);
    Engine::Node* overlay = Ctx().scenes->Persistent()->Root()->FindDescendant("SandboxStore");
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->FindDescendant("Product")->Get<Engine::Label>()->Text(), Localise("BuyDiamond1Name"));
    EXPECT_NE(overlay->FindDescendant("Price")->Get<Engine::Label>()->Text().find("1.99"), std::string::npos);
    Tap(SandboxPoints::Buy);
    EXPECT_FALSE(SandboxStore::IsShowing());
    StepFrames(3);
    EXPECT_EQ(Count(ZEventType::OnPaySuccess), 2);
    EXPECT_EQ(SaveMgr::GetInt(Key::PayTimes), 2);
    EXPECT_FLOAT_EQ(SaveMgr::GetFloat(Key::TotalPay), 3.98f);

    // A second purchase while the confirmation waits is refused and leaves the first one to its answer.
    AnalyticsMgr::StartPay(CommodityID::BuyDiamond1, OrderSource::Shop);
    AnalyticsMgr::StartPay(CommodityID::BuyDiamond2, OrderSource::Shop);
    StepFrames(3);
    EXPECT_EQ(AnalyticsMgr::PendingPurchase(), CommodityID::BuyDiamond1);
    EXPECT_EQ(SandboxStore::ShowingProduct(), DiamondSku);
    Tap(SandboxPoints::Buy);
    StepFrames(3);
    EXPECT_EQ(Count(ZEventType::OnPaySuccess), 3);
    EXPECT_EQ(ArgAt<int>(*Last(ZEventType::OnPaySuccess), 0), static_cast<int>(CommodityID::BuyDiamond1));
    EXPECT_EQ(Count(ZEventType::OnPayUnFinish), 2);

    // The confirmation's Cancel ends the purchase unfinished.
    AnalyticsMgr::StartPay(CommodityID::BuyDiamond1, OrderSource::Shop);
    Tap(SandboxPoints::Cancel);
    StepFrames(3);
    EXPECT_EQ(Count(ZEventType::OnPayUnFinish), 3);
    EXPECT_EQ(Count(ZEventType::OnPaySuccess), 3);

    // The service log holds what was reported, one JSON object a line: six purchases started (the refused
    // one is not), three paid.
    std::ifstream log(DataDir() / ServiceLog::FileName);
    ASSERT_TRUE(log.is_open());
    int pays = 0, paidResults = 0, failedResults = 0, lines = 0;
    for (std::string line; std::getline(log, line);) {
        ++lines;
        const nlohmann::json entry = nlohmann::json::parse(line, nullptr, false);
        ASSERT_TRUE(entry.is_object()) << "line " << lines << ": " << line;
        EXPECT_TRUE(entry.contains("time") && entry.contains("kind") && entry.contains("name")) << line;
        if (entry.value("kind", "") != "event") continue;
        const std::string name = entry.value("name", "");
        if (name == "pay") ++pays;
        if (name == "pay_result") ++(entry["params"].value("is_success", false) ? paidResults : failedResults);
    }
    EXPECT_EQ(pays, 6);
    EXPECT_EQ(paidResults, 3);
    EXPECT_EQ(failedResults, 3);
}

TEST_F(PlatformServicesTest, APurchaseOpenWhenTheGameEndsIsAskedAgainInTheNextRunAndGrantedOnce) {
    StartToGame();
    AnalyticsMgr::StartPay(CommodityID::BuyDiamond1, OrderSource::Shop);
    ASSERT_TRUE(SandboxStore::IsShowing());

    // The next run, as far as the purchase goes: the preferences as the device has them, the facade and the
    // store without their memory, the services installed again, then the start-up's native SDK start.
    ASSERT_TRUE(Ctx().prefs->Open(Ctx().prefs->Path()));
    SandboxStore::Reset();
    AnalyticsMgr::Reset();
    InstallGameServices();
    InstallPlatformServices(GameOptions{});
    EXPECT_FALSE(SandboxStore::IsShowing());
    EXPECT_EQ(AnalyticsMgr::PendingPurchase(), CommodityID::BuyDiamond1);
    VornikBridge::InitSDK();
    ASSERT_TRUE(SandboxStore::IsShowing());
    EXPECT_EQ(SandboxStore::ShowingProduct(), DiamondSku);

    Tap(SandboxPoints::Buy);
    StepFrames(3);
    EXPECT_EQ(Count(ZEventType::OnPaySuccess), 1) << Logs().Dump();
    EXPECT_EQ(SaveMgr::GetInt(Key::PayTimes), 1);
    EXPECT_EQ(AnalyticsMgr::PendingPurchase(), CommodityID::None);
    // The store repeats the success: nothing more.
    Message("OnPayOver", nlohmann::json{{"SkuName", DiamondSku}, {"OrderID", "sandbox-1"}}.dump());
    EXPECT_EQ(Count(ZEventType::OnPaySuccess), 1);
}

TEST_F(PlatformServicesTest, TheAttributionEventsOfTheStartReachTheAnalyticsService) {
    StartToGame();
    // Raised in the frame that starts the service, they wait for it instead of being dropped.
    EXPECT_FALSE(Logs().Contains("attribution event", Engine::LogLevel::Warn)) << Logs().Dump();
    std::ifstream log(DataDir() / ServiceLog::FileName);
    ASSERT_TRUE(log.is_open());
    std::vector<std::string> events;
    for (std::string line; std::getline(log, line);) {
        const nlohmann::json entry = nlohmann::json::parse(line, nullptr, false);
        if (entry.is_object() && entry.value("kind", "") == "event") events.push_back(entry.value("name", ""));
    }
    const std::string level1 = "e_" + AttributionTable::GetToken("1_reach_level1_act");
    ASSERT_NE(level1, "e_");
    const auto first = std::find(events.begin(), events.end(), level1);
    EXPECT_NE(first, events.end()) << ::testing::PrintToString(events);
    EXPECT_NE(std::find(first, events.end(), "e_1_star_game_act"), events.end()) << ::testing::PrintToString(events);
}

TEST_F(PlatformServicesTest, ARewardedVideoPaysWhenFinishedAndNotWhenSkipped) {
    StartToGame();
    SandboxAdverts* adverts = Adverts();
    ASSERT_NE(adverts, nullptr);
    ASSERT_TRUE(AnalyticsMgr::IsVideoReady(VideoAdType::energy));

    AnalyticsMgr::ShowVideo(VideoAdType::energy, VideoAdSource::Game);
    ASSERT_TRUE(adverts->IsShowing());
    RunFor(adverts->GetSettings().showSeconds + 0.5);
    EXPECT_FALSE(adverts->IsShowing());
    ASSERT_EQ(Count(ZEventType::OnVideoAdOver), 1);
    const EventArgs& over = *Last(ZEventType::OnVideoAdOver);
    EXPECT_EQ(ArgAt<int>(over, 0), static_cast<int>(VideoAdType::energy));
    EXPECT_EQ(ArgAt<int>(over, 1), static_cast<int>(VideoAdSource::Game));
    EXPECT_EQ(SaveMgr::GetInt(Key::TotalWatchVideo), 1);
    EXPECT_EQ(SaveMgr::GetInt(Key::DailyWatchVideo), 1);

    // The next advert is loaded after the close; skipped, it pays nothing.
    StepFrames(3);
    ASSERT_TRUE(AnalyticsMgr::IsVideoReady(VideoAdType::energy));
    AnalyticsMgr::ShowVideo(VideoAdType::energy, VideoAdSource::Game);
    ASSERT_TRUE(adverts->IsShowing());
    Tap(SandboxPoints::Skip);
    EXPECT_FALSE(adverts->IsShowing());
    RunFor(1);
    EXPECT_EQ(Count(ZEventType::OnVideoAdCancel), 1);
    EXPECT_EQ(Count(ZEventType::OnVideoAdOver), 1);
    EXPECT_EQ(SaveMgr::GetInt(Key::TotalWatchVideo), 1);
}

TEST_F(PlatformServicesTest, WithFailingLoadsNoVideoIsReadyAndTheReloadBacksOff) {
    GameOptions options;
    options.adsFail = true;
    StartToGame(options);
    SandboxAdverts* adverts = Adverts();
    ASSERT_NE(adverts, nullptr);
    ASSERT_TRUE(adverts->FailLoads());
    EXPECT_FALSE(AnalyticsMgr::IsVideoReady(VideoAdType::energy));

    AnalyticsMgr::ShowVideo(VideoAdType::energy, VideoAdSource::Game);
    EXPECT_FALSE(adverts->IsShowing());
    StepFrames(2);
    EXPECT_TRUE(ShowsText(Localise("NoAds"))) << "the notice of no advert";

    AdMediationSdk* sdk = AdMediationSdk::Instance();
    const int retries = sdk->RewardedRetryCount();
    const int asked = adverts->LoadRequests();
    EXPECT_GE(retries, 1);
    RunFor(AdMediationSdk::BackoffSeconds(retries) + 0.5f);
    EXPECT_GT(sdk->RewardedRetryCount(), retries);
    EXPECT_GT(adverts->LoadRequests(), asked);
    EXPECT_EQ(Count(ZEventType::OnVideoAdOver), 0);
}

// The overrides file in the data folder, and what the parameter documents hold after the start-up.
struct RemoteCase {
    const char* what;
    const char* file; // nullptr: no file
    int interstitialCd;
    bool interstitialsOn;
};

class RemoteOverridesTest : public PlatformServicesTest, public ::testing::WithParamInterface<RemoteCase> {};

TEST_P(RemoteOverridesTest, AreMergedIntoTheParameterDocuments) {
    const RemoteCase& c = GetParam();
    if (c.file) std::ofstream(DataDir() / "remote_config.json") << c.file;
    StartToGame();
    const ParamDocumentStore& store = ParamDocumentStore::Instance();
    EXPECT_EQ(
        store.GetValue(ParamDocument::player_layer_policy, {"default", "interstitial", "interstitial_cd"}).AsInt(),
        c.interstitialCd);
    EXPECT_EQ(store.GetValue(ParamDocument::player_layer_policy, {"default", "interstitial", "level"}).AsInt(), 5)
        << "the values the file leaves out stay";
    EXPECT_EQ(
        store.GetValue(ParamDocument::player_layer_policy, {"policy", "pre_pay", "interstitial", "interstitial_cd"})
            .AsInt(),
        300);
    EXPECT_EQ(store.GetValue(ParamDocument::ads_interstitial, {"enable"}).AsBool(), c.interstitialsOn);
    EXPECT_TRUE(InGame());
}

INSTANTIATE_TEST_SUITE_P(
    Files, RemoteOverridesTest,
    ::testing::Values(
        RemoteCase{"override", R"({"player_layer_policy": {"default": {"interstitial": {"interstitial_cd": 240}}},
                                   "ads_interstitial": "{\"enable\": false}"})",
                   240, false},
        RemoteCase{"none", nullptr, 180, true}, RemoteCase{"unreadable", "{\"player_layer_policy\": ", 180, true},
        RemoteCase{"not an object", "[1, 2]", 180, true},
        RemoteCase{"unreadable document", R"({"player_layer_policy": "{oops", "ads_interstitial": 7})", 180, true}),
    [](const ::testing::TestParamInfo<RemoteCase>& info) {
        std::string name = info.param.what;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

} // namespace
} // namespace Game::Testing
