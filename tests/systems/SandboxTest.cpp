// The desktop sandboxes driven by taps: a finished advert grants its reward, a skipped one does not, the backdrop
// takes every tap while an advert shows; the sandbox store's buttons and automatic answers post the store's
// callbacks to the listener, and its order count and open confirmation outlive the game.
#include "systems/services/AdMediationSdk.h"
#include "systems/services/AdSDKListener.h"
#include "systems/services/AnalyticsMgr.h"
#include "systems/services/ServiceSettings.h"
#include "systems/services/desktop/SandboxAdverts.h"
#include "systems/services/desktop/SandboxStore.h"
#include "testkit/EngineFixture.h"
#include "tests/systems/AdFlowRecorder.h"
#include "tests/systems/SandboxPoints.h"

#include "engine/canvas/Button.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasInput.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/UiRect.h"
#include "engine/io/Files.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Game::Testing {
namespace {

using Engine::Vec2;

// Screen points of the overlays' parts (the headless screen is 720 x 1280, y up).
constexpr Vec2 Centre{360, 640};
// 60 from the left edge and 1280 - 1200 = 80 below the top, well away from the skip button at
// (360, 280), so a tap here meets the advert's backdrop.
constexpr Vec2 Corner{60, 1200};

// Drives the sandbox adverts and store with real taps and frames. What they report to the game is
// recorded as text lines in `flow`, which the tests compare in order.
class SandboxTest : public Engine::Testing::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        ServiceSettings::Reset();
        VornikBridge::Reset();
        // From here on the game-side calls end up as lines in this fixture's `flow`, so the
        // recorder must be removed before the fixture goes away.
        AdFlowCalls::Set(RecordingFlowCalls(flow));
        AnalyticsMgr::Hooks hooks;
        // gems_small is the one id that maps to a commodity; others, such as no_ads, give None.
        hooks.commodityOfStoreId = [](std::string_view id) {
            return id == "gems_small" ? CommodityID::BuyDiamond1 : CommodityID::None;
        };
        // The hook holds `this`, which is why TearDown clears the hooks while the fixture still
        // exists.
        hooks.showNotice = [this](std::string_view key) { flow.push_back("notice " + std::string(key)); };
        AnalyticsMgr::SetHooks(hooks);
        AdSDKListener::Instance();
        SandboxStore::Reset();
    }
    // The store and adverts are taken down first, then the recorders they report to, and the
    // engine last. Reversing this could leave a callback pointing at a destroyed fixture.
    void TearDown() override {
        SandboxStore::Reset();
        // The SDK lets go of the service before the fixture drops its own pointer to it.
        AdMediationSdk::SetService(nullptr);
        adverts.reset();
        AdFlowCalls::Reset();
        AnalyticsMgr::SetHooks({});
        VornikBridge::Reset();
        ServiceSettings::Reset();
        EngineFixture::TearDown();
    }

    // The sandbox adverts installed, initialised and both units loaded.
    AdMediationSdk* StartAdverts(float showSeconds = 3) {
        // The second setting is the revenue of one impression; it returns as "USD 0.0015" in the
        // recorded line.
        adverts = std::make_shared<SandboxAdverts>(SandboxAdverts::Settings{showSeconds, 0.0015});
        // The service has to be installed before Init(), which initialises it and reports
        // readiness without a frame passing.
        AdMediationSdk::SetService(adverts);
        AdMediationSdk* sdk = AdMediationSdk::Instance();
        sdk->Init();
        EXPECT_EQ(VornikBridge::AdvertReady, 1) << "initialised at once";
        sdk->StartRewarded();
        // Loads finish over frames, not inside the calls, so readiness can be checked after this
        // step.
        StepFrames(2);
        return sdk;
    }

    // Matches a whole line, not a part of one.
    bool Has(const std::string& line) const { return std::find(flow.begin(), flow.end(), line) != flow.end(); }

    std::shared_ptr<SandboxAdverts> adverts;
    // Collects calls and notices in the order they arrive. Tests clear it between steps so that
    // each comparison covers one step.
    std::vector<std::string> flow;
};

// An advert that runs to its end reports start, impression and reward, with no "videoClosed" line,
// and its unit is then loaded again.
TEST_F(SandboxTest, AFinishedAdvertCountsDownPaysGrantsTheRewardAndLoadsTheNext) {
    AdMediationSdk* sdk = StartAdverts(3);
    ASSERT_TRUE(sdk->IsRewardedReady());
    ASSERT_TRUE(sdk->IsInterstitialReady());
    sdk->ShowRewarded();
    EXPECT_TRUE(adverts->IsShowing());
    EXPECT_FALSE(sdk->IsRewardedReady()) << "the shown advert is used up";
    EXPECT_EQ(adverts->CountdownText(), "3");
    RunFor(1.5);
    // After 1.5 s of 3, 1.5 s are left and the text shows 2, so a started second is still counted.
    EXPECT_EQ(adverts->CountdownText(), "2");
    // 1.5 + 1.6 = 3.1 s, just past the 3 s length, so the advert closes by itself.
    RunFor(1.6);
    EXPECT_FALSE(adverts->IsShowing());
    EXPECT_EQ(flow, (std::vector<std::string>{"videoStarted Sandbox",
                                              "adImpression SandboxMediation Sandbox 3756f77ff6beca2c "
                                              "3756f77ff6beca2c USD 0.0015",
                                              "videoRewarded"}));
    StepFrames(2);
    EXPECT_TRUE(sdk->IsRewardedReady()) << "reloaded after the close";
}

// A tap on the backdrop is reported as a click and leaves the advert open. Skipping ends it with
// "videoClosed", and neither an impression nor a reward is recorded.
TEST_F(SandboxTest, SkipClosesWithoutTheRewardAndTheBackdropCountsAsAClick) {
    AdMediationSdk* sdk = StartAdverts(5);
    sdk->ShowRewarded();
    Tap(Corner);
    EXPECT_TRUE(adverts->IsShowing());
    Tap(SandboxPoints::Skip);
    EXPECT_FALSE(adverts->IsShowing());
    EXPECT_EQ(flow, (std::vector<std::string>{"videoStarted Sandbox", "videoClicked", "videoClosed"}));
    // Runs past the full 5 s, so a countdown that went on after the skip would show up as a late
    // reward.
    RunFor(6);
    EXPECT_FALSE(Has("videoRewarded"));
}

TEST_F(SandboxTest, AnInterstitialPaysButGrantsNoReward) {
    AdMediationSdk* sdk = StartAdverts(2);
    sdk->ShowInterstitial();
    ASSERT_TRUE(adverts->IsShowing());
    // 2.2 s is past the 2 s length, so the interstitial has closed by itself.
    RunFor(2.2);
    EXPECT_FALSE(adverts->IsShowing());
    EXPECT_EQ(flow.front(), "interstitialShown");
    EXPECT_EQ(flow.back(), "interstitialHidden");
    EXPECT_FALSE(Has("videoRewarded"));
}

// The same point is tapped before, during and after an advert; the tap during it must go to the
// overlay and not to the game's button.
TEST_F(SandboxTest, NothingReachesTheGameWhileAnAdvertShows) {
    Engine::Node* canvas = Ctx().scenes->Persistent()->CreateNode("GameCanvas");
    // Anchors from (0, 0) to (1, 1) stretch the canvas over the whole screen.
    canvas->Add<Engine::UiRect>()->SetAnchors({0, 0}, {1, 1});
    canvas->Add<Engine::Canvas>();
    canvas->Add<Engine::CanvasInput>();
    Engine::Node* square = canvas->CreateChild("Square");
    square->Add<Engine::UiRect>()->SetSizeOffset({400, 400});
    square->Add<Engine::Image>();
    int gameTaps = 0;
    Engine::Subscription sub =
        square->Add<Engine::Button>()->onTap.Connect(Engine::LifetimeToken::Forever(), [&gameTaps] { ++gameTaps; });
    AdMediationSdk* sdk = StartAdverts(5);
    // A tap with the advert loaded but not shown proves that the button works, so an unchanged
    // count later is due to the overlay.
    Tap(Centre);
    ASSERT_EQ(gameTaps, 1);
    sdk->ShowRewarded();
    Tap(Centre);
    EXPECT_EQ(gameTaps, 1);
    EXPECT_TRUE(Has("videoClicked"));
    Tap(SandboxPoints::Skip);
    // With the overlay gone the same tap reaches the button again, taking the count from 1 to 2.
    Tap(Centre);
    EXPECT_EQ(gameTaps, 2);
}

TEST_F(SandboxTest, FailingLoadsBackOff) {
    // Set up by hand instead of through StartAdverts, because failing has to be switched on before
    // the first loads are requested.
    adverts = std::make_shared<SandboxAdverts>();
    adverts->SetFailLoads(true);
    AdMediationSdk::SetService(adverts);
    AdMediationSdk* sdk = AdMediationSdk::Instance();
    sdk->Init();
    sdk->StartRewarded();
    StepFrames(2);
    EXPECT_EQ(sdk->RewardedRetryCount(), 1);
    EXPECT_FALSE(sdk->IsRewardedReady());
    // The request count so far is the baseline, so the check below counts just the retries: one
    // for the rewarded unit and one for the interstitial.
    const int asked = adverts->LoadRequests();
    RunFor(2.2);
    EXPECT_EQ(adverts->LoadRequests(), asked + 2) << "both units retried after 2 s";
    EXPECT_EQ(sdk->RewardedRetryCount(), 2);
    // Loads succeed again before the next retry, which comes within the following 4.2 s and sets
    // the retry count back to 0.
    adverts->SetFailLoads(false);
    RunFor(4.2);
    EXPECT_EQ(sdk->RewardedRetryCount(), 0);
    EXPECT_TRUE(sdk->IsRewardedReady());
}

TEST_F(SandboxTest, TheStoreConfirmationShowsTheProductAndItsButtonsAnswer) {
    // The first function gives the product's name and the second its price; the confirmation shows
    // both.
    SandboxStore::SetProductText([](const std::string& id) { return id == "gems_small" ? "100 gems" : "?"; },
                                 [](const std::string&) { return "$ 0.99"; });
    SandboxStore::StartPurchase("gems_small");
    ASSERT_TRUE(SandboxStore::IsShowing());
    // The overlay lives under the persistent scene's root and is found by node names, so renaming
    // its nodes breaks these lookups.
    Engine::Node* overlay = Ctx().scenes->Persistent()->Root()->FindDescendant("SandboxStore");
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->FindDescendant("Title")->Get<Engine::Label>()->Text(), "test purchase");
    EXPECT_EQ(overlay->FindDescendant("Product")->Get<Engine::Label>()->Text(), "100 gems");
    EXPECT_EQ(overlay->FindDescendant("Price")->Get<Engine::Label>()->Text(), "$ 0.99");

    Tap(Centre); // the panel: nothing
    EXPECT_TRUE(SandboxStore::IsShowing());
    Tap(SandboxPoints::Buy);
    EXPECT_FALSE(SandboxStore::IsShowing());
    // The store's answer reaches the listener in a later frame, so `flow` is read after stepping.
    StepFrames(2);
    EXPECT_EQ(flow, std::vector<std::string>{"paySuccess 1 sandbox-1"});

    flow.clear();
    SandboxStore::StartPurchase("gems_small");
    Tap(SandboxPoints::Cancel);
    StepFrames(2);
    // A cancelled purchase uses up no order number: the next success is sandbox-2, not sandbox-3.
    EXPECT_EQ(flow, std::vector<std::string>{"payCancel user_cancel"});

    flow.clear();
    SandboxStore::StartPurchase("gems_small");
    StepFrames(2);
    Tap(SandboxPoints::Buy);
    StepFrames(2);
    EXPECT_EQ(flow, std::vector<std::string>{"paySuccess 1 sandbox-2"}) << "order numbers count on";
}

// Restoring a product without an order gives it the next number, sandbox-1 for no_ads, so the
// purchase that follows gets sandbox-2. Later restores repeat these numbers instead of taking new
// ones.
TEST_F(SandboxTest, ARestoreReportsTheEarlierOrderOfTheProductAcrossRuns) {
    // Never bought here: the store still reports it owned, under an order of its own.
    SandboxStore::StartPurchase("no_ads");
    Tap(SandboxPoints::Restore);
    EXPECT_FALSE(SandboxStore::IsShowing());
    StepFrames(2);
    EXPECT_EQ(flow, std::vector<std::string>{"restoreSuccess 15 sandbox-1"});

    flow.clear();
    SandboxStore::StartPurchase("gems_small");
    Tap(SandboxPoints::Buy);
    StepFrames(2);
    SandboxStore::Reset(); // a new run reads the owned products back
    SandboxStore::StartPurchase("gems_small");
    Tap(SandboxPoints::Restore);
    StepFrames(2);
    // Restores directly, without a confirmation or a tap, and still finds the order given before
    // the Reset().
    SandboxStore::Restore("no_ads");
    StepFrames(2);
    EXPECT_EQ(flow, (std::vector<std::string>{"paySuccess 1 sandbox-2", "restoreSuccess 15 sandbox-2",
                                              "restoreSuccess 15 sandbox-1"}));
}

// The refusal shows a notice first and then reports the error; the first purchase stays open and
// unanswered.
TEST_F(SandboxTest, ASecondPurchaseWhileOneIsOpenIsRefused) {
    SandboxStore::StartPurchase("gems_small");
    SandboxStore::StartPurchase("other");
    StepFrames(2);
    EXPECT_EQ(flow, (std::vector<std::string>{"notice PayErrorDesc", "payError purchase_pending"}));
    EXPECT_EQ(SandboxStore::ShowingProduct(), "gems_small");
}

TEST_F(SandboxTest, TheAutomaticAnswerSkipsTheConfirmation) {
    const struct {
        bool buy;
        const char* line;
    } cases[] = {{true, "paySuccess 1 sandbox-1"}, {false, "payCancel user_cancel"}};
    for (const auto& c : cases) {
        flow.clear();
        // With an automatic answer set, no overlay opens, but the result still arrives through the
        // following frames like a tapped one.
        SandboxStore::SetAutoAnswer(c.buy);
        SandboxStore::StartPurchase("gems_small");
        EXPECT_FALSE(SandboxStore::IsShowing());
        StepFrames(2);
        EXPECT_EQ(flow, std::vector<std::string>{c.line});
    }
}

TEST_F(SandboxTest, TheStoreOutlivesTheGame) {
    SandboxStore::StartPurchase("gems_small");
    Tap(SandboxPoints::Buy);
    StepFrames(2);
    EXPECT_EQ(flow, std::vector<std::string>{"paySuccess 1 sandbox-1"});

    // The game ends while the confirmation is open: the next run's store asks again, and its order numbers go on.
    flow.clear();
    SandboxStore::StartPurchase("gems_small");
    ASSERT_TRUE(SandboxStore::IsShowing());
    // Reset() stands for the end of a run: the overlay closes, but the purchase stays recorded as
    // open, so ResumeOpenPurchase() can show it again.
    SandboxStore::Reset();
    EXPECT_FALSE(SandboxStore::IsShowing());
    SandboxStore::ResumeOpenPurchase();
    ASSERT_TRUE(SandboxStore::IsShowing());
    EXPECT_EQ(SandboxStore::ShowingProduct(), "gems_small");
    Tap(SandboxPoints::Buy);
    StepFrames(2);
    EXPECT_EQ(flow, std::vector<std::string>{"paySuccess 1 sandbox-2"});

    // Answered: the run after has nothing to ask again.
    SandboxStore::Reset();
    SandboxStore::ResumeOpenPurchase();
    EXPECT_FALSE(SandboxStore::IsShowing());

    // A purchase started before the open one was asked again waits behind it, refused.
    flow.clear();
    SandboxStore::StartPurchase("gems_small");
    SandboxStore::Reset();
    // ResumeOpenPurchase() is not called here: this start brings gems_small back by itself and
    // then refuses "other", because one purchase is already open.
    SandboxStore::StartPurchase("other");
    StepFrames(2);
    EXPECT_EQ(SandboxStore::ShowingProduct(), "gems_small");
    EXPECT_EQ(flow, (std::vector<std::string>{"notice PayErrorDesc", "payError purchase_pending"}));
}

TEST_F(SandboxTest, AnUnreadableStoreFileStartsTheOrdersAgainAndIsKept) {
    const std::filesystem::path file = DataDir() / SandboxStore::StateFileName;
    // The first text is not valid JSON. The second is, but its order count is a string; the whole
    // file is then rejected, so its "open" product is not shown either.
    for (const char* text : {"{orders", R"({"orders":"seven","open":"gems_small"})"}) {
        SCOPED_TRACE(text);
        flow.clear();
        // Written before Reset(), after which the store reads its state from the file again.
        ASSERT_TRUE(Engine::Files::WriteText(file.string(), text));
        SandboxStore::Reset();
        SandboxStore::ResumeOpenPurchase();
        EXPECT_FALSE(SandboxStore::IsShowing());
        EXPECT_TRUE(Logs().Contains("cannot be read; order numbers start again at 1")) << Logs().Dump();
        // The rejected content is kept beside the original under the added ".bad" ending. A
        // missing copy reads as "" and fails the comparison.
        EXPECT_EQ(Engine::Files::ReadText(file.string() + ".bad").value_or(""), text);
        SandboxStore::SetAutoAnswer(true);
        SandboxStore::StartPurchase("gems_small");
        StepFrames(2);
        // Numbering begins again at 1 in both rounds, since the second text overwrites whatever
        // the first round's purchase saved.
        EXPECT_EQ(flow, std::vector<std::string>{"paySuccess 1 sandbox-1"});
    }
}

} // namespace
} // namespace Game::Testing
