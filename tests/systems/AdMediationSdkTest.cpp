// The advert component against a scripted service: readiness only after the service's report, the load back-off,
// the rewarded close and reward events, the interstitial show that finds nothing loaded, and the revenue reports.
#include "systems/services/AdMediationSdk.h"

#include "systems/services/ServiceSettings.h"
#include "testkit/EngineFixture.h"
#include "tests/systems/AdFlowRecorder.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Game::Testing {
namespace {

// The two units differ because the service below drops the format argument of Load and Show: the
// unit is what tells a rewarded request from an interstitial one.
const std::string RewardedUnit = "0123456789abcdef";
const std::string InterstitialUnit = "fedcba9876543210";

// Answers nothing by itself: the test fires its events.
class ScriptedService : public IAdMediationService {
public:
    std::string key;
    // Kept until the test calls it, so the state between Init and the service's report can be
    // examined.
    std::function<void(ConsentGeography)> onInit;
    std::map<AdFormat, AdEvents> events;
    std::vector<std::string> loads; // the unit of each load request
    std::vector<std::string> shows;
    std::set<std::string> ready;

    std::string Name() const override { return "ScriptedMediation"; }
    void SetSdkKey(const std::string& k) override { key = k; }
    void Initialise(std::function<void(ConsentGeography)> cb) override { onInit = std::move(cb); }
    // A later registration for the same format replaces the earlier one.
    void SetEvents(AdFormat format, AdEvents e) override { events[format] = std::move(e); }
    void Load(AdFormat, const std::string& unit) override { loads.push_back(unit); }
    // Load does not add to ready, so a test that needs a loaded advert puts the unit there itself.
    bool IsReady(AdFormat, const std::string& unit) const override { return ready.count(unit) > 0; }
    void Show(AdFormat, const std::string& unit) override { shows.push_back(unit); }
    void ShowDebugger() override {}
    void SetHasUserConsent(bool) override {}

    int LoadsOf(const std::string& unit) const {
        return static_cast<int>(std::count(loads.begin(), loads.end(), unit));
    }
};

// Puts the component between two observers: the scripted service on the advert side, and the flow
// and native recorders on the receiving side. The tests fire service events by hand and compare
// what comes out.
class AdMediationSdkTest : public Engine::Testing::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Settings, bridge, native class, flow table and service are shared static state, so they
        // are in place before the component is fetched at the end of SetUp.
        ServiceSettings s;
        s.sdkClass = "test.Sdk";
        s.advertSdkKey = std::string(ServiceSettings::SdkKeyLength, 'k');
        s.interstitialUnit = InterstitialUnit;
        s.rewardedUnit = RewardedUnit;
        ServiceSettings::Set(s);
        VornikBridge::Reset();
        VornikBridge::SetClassName("test.Sdk");
        NativeLayer::Install("test.Sdk", native);
        AdFlowCalls::Set(RecordingFlowCalls(flow));
        AdMediationSdk::SetService(service);
        sdk = AdMediationSdk::Instance();
    }
    void TearDown() override {
        // The service and the flow table outlive a single test, and the table's callbacks point
        // into this fixture's flow vector, so both are taken out before the members are destroyed.
        AdMediationSdk::SetService(nullptr);
        AdFlowCalls::Reset();
        NativeLayer::Clear();
        VornikBridge::Reset();
        ServiceSettings::Reset();
        EngineFixture::TearDown();
    }

    void Initialised(ConsentGeography geography = ConsentGeography::Other) {
        sdk->Init();
        // Calling an empty std::function throws, so the callback is checked first. A failed ASSERT
        // leaves this helper but not the test that called it.
        ASSERT_TRUE(service->onInit);
        service->onInit(geography);
    }

    std::shared_ptr<ScriptedService> service = std::make_shared<ScriptedService>();
    std::shared_ptr<CallLineRecorder> native = std::make_shared<CallLineRecorder>();
    std::vector<std::string> flow;
    AdMediationSdk* sdk = nullptr;
};

TEST_F(AdMediationSdkTest, NothingIsReadyBeforeTheServiceReportsItsInitialisation) {
    sdk->Init();
    EXPECT_EQ(service->key, std::string(ServiceSettings::SdkKeyLength, 'k'));
    // The service already holds both units as ready, so the refusals below can come only from the
    // missing initialisation report.
    service->ready = {RewardedUnit, InterstitialUnit};
    EXPECT_EQ(VornikBridge::AdvertReady, -1);
    EXPECT_FALSE(sdk->IsRewardedReady());
    EXPECT_FALSE(sdk->IsInterstitialReady());
    sdk->ShowRewarded();
    sdk->ShowInterstitial();
    EXPECT_TRUE(service->shows.empty());

    service->onInit(ConsentGeography::Other);
    // AdvertReady moves from -1 to 1 with the report, and the same ready units now count without
    // any further load.
    EXPECT_EQ(VornikBridge::AdvertReady, 1);
    EXPECT_TRUE(sdk->IsRewardedReady());
    EXPECT_TRUE(sdk->IsInterstitialReady());
    sdk->ShowRewarded();
    EXPECT_EQ(service->shows, std::vector<std::string>{RewardedUnit});
}

// Only the Gdpr region sends 1. Unknown is sent as 0, the same as Other.
TEST_F(AdMediationSdkTest, TheConsentRegionGoesToTheNativeLayer) {
    const struct {
        ConsentGeography geography;
        const char* call;
    } cases[] = {{ConsentGeography::Gdpr, "SetAttributionEEA 1"},
                 {ConsentGeography::Other, "SetAttributionEEA 0"},
                 {ConsentGeography::Unknown, "SetAttributionEEA 0"}};
    for (const auto& c : cases) {
        native->calls.clear();
        // Each case gets its own component, whose Init hands the shared service a new callback.
        // The callback is fired while that component is still in scope.
        AdMediationSdk fresh;
        fresh.Init();
        service->onInit(c.geography);
        EXPECT_EQ(native->calls, std::vector<std::string>{c.call});
    }
}

TEST_F(AdMediationSdkTest, WithoutAServiceTheStartUpWaitEndsAtOnceAndNothingIsSupported) {
    AdMediationSdk::SetService(nullptr);
    EXPECT_FALSE(AdMediationSdk::IsSupported());
    sdk->Init();
    // With no service there is no report to wait for, so Init itself sets AdvertReady to 1. Code
    // that waits for the value to leave -1 would otherwise never go on.
    EXPECT_EQ(VornikBridge::AdvertReady, 1);
    sdk->StartRewarded();
    EXPECT_FALSE(sdk->IsRewardedReady());
    sdk->ShowInterstitial();
    EXPECT_TRUE(flow.empty());
}

TEST_F(AdMediationSdkTest, IncompleteSettingsLeaveAdvertsOff) {
    ServiceSettings s = ServiceSettings::Get();
    // One missing unit is enough to turn both formats off, although the interstitial unit and the
    // key are still set. The empty onInit below shows that the service was not even initialised.
    s.rewardedUnit.clear();
    ServiceSettings::Set(s);
    EXPECT_FALSE(AdMediationSdk::IsSupported());
    sdk->Init();
    EXPECT_EQ(VornikBridge::AdvertReady, 1);
    EXPECT_FALSE(service->onInit);
}

TEST_F(AdMediationSdkTest, BackoffDoublesUpToSixtyFourSeconds) {
    // The delay is two to the power of the failure count, held at 64: 5 failures give 32 seconds,
    // 6 give 64, and 7 stays at 64. The 40 checks that a long run of failures neither overflows
    // nor grows.
    const std::pair<int, float> cases[] = {{1, 2}, {2, 4}, {3, 8}, {5, 32}, {6, 64}, {7, 64}, {40, 64}};
    for (auto [failures, seconds] : cases)
        EXPECT_EQ(AdMediationSdk::BackoffSeconds(failures), seconds) << failures;
}

TEST_F(AdMediationSdkTest, RewardedLoadFailuresRetryAfterTwoFourAndEightSecondsAndASuccessResets) {
    Initialised();
    sdk->StartRewarded();
    ASSERT_EQ(service->LoadsOf(RewardedUnit), 1);
    // A reference into the map, which stays valid when other formats are added, so the lambda
    // below can go on firing the registered events.
    const AdEvents& e = service->events[AdFormat::Rewarded];

    // The reload comes no sooner than the delay and no later than a frame after it.
    auto failAndExpectReloadAfter = [&](double seconds) {
        const int before = service->LoadsOf(RewardedUnit);
        e.loadFailed(RewardedUnit, 3);
        // For a delay of 4 seconds this checks at 3.9, where the load count must be unchanged, and
        // again at 4.1, where it must have grown by exactly one.
        RunFor(seconds - 0.1);
        EXPECT_EQ(service->LoadsOf(RewardedUnit), before) << seconds;
        RunFor(0.2);
        EXPECT_EQ(service->LoadsOf(RewardedUnit), before + 1) << seconds;
    };
    failAndExpectReloadAfter(2);
    failAndExpectReloadAfter(4);
    failAndExpectReloadAfter(8);
    // The three reloads have not cleared the count. It falls to 0 only when the service reports a
    // loaded advert, and the next failure then waits 2 seconds again instead of 16.
    EXPECT_EQ(sdk->RewardedRetryCount(), 3);

    e.loaded(RewardedUnit);
    EXPECT_EQ(sdk->RewardedRetryCount(), 0);
    failAndExpectReloadAfter(2);
    // The formats count their failures separately, so rewarded failures do not delay interstitial
    // loads.
    EXPECT_EQ(sdk->InterstitialRetryCount(), 0);
}

TEST_F(AdMediationSdkTest, ARewardBeforeTheCloseSendsOnlyTheRewardAndACloseWithoutOneOnlyTheClose) {
    Initialised();
    sdk->StartRewarded();
    const AdEvents& e = service->events[AdFormat::Rewarded];

    e.displayed(RewardedUnit, "NetA");
    e.rewardReceived(RewardedUnit);
    EXPECT_TRUE(sdk->RewardReceived());
    // The close after a reward adds no line to the flow but still asks for the next advert, which
    // takes the load count from 1 to 2 and clears the reward flag.
    e.hidden(RewardedUnit);
    EXPECT_EQ(flow, (std::vector<std::string>{"videoStarted NetA", "videoRewarded"}));
    EXPECT_FALSE(sdk->RewardReceived()) << "the reload asks for a new advert";
    EXPECT_EQ(service->LoadsOf(RewardedUnit), 2);

    flow.clear();
    e.displayed(RewardedUnit, "NetB");
    e.clicked(RewardedUnit);
    // No reward came this time, so the close is reported as videoClosed. It also reloads, which
    // makes the third load.
    e.hidden(RewardedUnit);
    EXPECT_EQ(flow, (std::vector<std::string>{"videoStarted NetB", "videoClicked", "videoClosed"}));

    flow.clear();
    // A failed display tells the flow nothing, yet the used-up advert must be replaced, hence the
    // fourth load.
    e.displayFailed(RewardedUnit);
    EXPECT_TRUE(flow.empty());
    EXPECT_EQ(service->LoadsOf(RewardedUnit), 4);
}

TEST_F(AdMediationSdkTest, InterstitialEventsReloadBeforeTheyReachTheFlow) {
    Initialised();
    sdk->StartRewarded(); // runs the interstitial set-up as well
    ASSERT_EQ(service->LoadsOf(InterstitialUnit), 1);
    const AdEvents& e = service->events[AdFormat::Interstitial];
    e.displayed(InterstitialUnit, "NetA");
    e.clicked(InterstitialUnit);
    e.hidden(InterstitialUnit);
    e.displayFailed(InterstitialUnit);
    EXPECT_EQ(flow, (std::vector<std::string>{"interstitialShown", "interstitialClicked", "interstitialHidden",
                                              "interstitialShowFailed"}));
    // Four events give four flow lines but only two more loads, from 1 to 3.
    EXPECT_EQ(service->LoadsOf(InterstitialUnit), 3);
}

TEST_F(AdMediationSdkTest, AnInterstitialShowWithNothingLoadedLoadsAtOnceAndCancelsThePendingReload) {
    Initialised();
    sdk->StartInterstitial();
    // A first failure puts the reload 2 seconds ahead, so the load count is still 1 on the next
    // line.
    service->events[AdFormat::Interstitial].loadFailed(InterstitialUnit, 1);
    ASSERT_EQ(service->LoadsOf(InterstitialUnit), 1);

    // The unit is not in ready, so the request becomes a load instead of a show: the count goes to
    // 2 and shows stays empty.
    sdk->ShowInterstitial();
    EXPECT_TRUE(service->shows.empty());
    EXPECT_EQ(service->LoadsOf(InterstitialUnit), 2);
    // Three seconds pass the 2 second back-off, so a timer still running would have raised the
    // count to 3.
    RunFor(3);
    EXPECT_EQ(service->LoadsOf(InterstitialUnit), 2) << "the delayed reload was cancelled";

    service->ready.insert(InterstitialUnit);
    sdk->ShowInterstitial();
    EXPECT_EQ(service->shows, std::vector<std::string>{InterstitialUnit});
}

TEST_F(AdMediationSdkTest, RevenueReachesTheNativeLayerAndTheAnalyticsService) {
    Initialised();
    sdk->StartRewarded();
    native->calls.clear();
    // With an empty placement the flow line falls back to the unit id as its last name, while the
    // native call passes the empty placement on unchanged. With "shop" both carry the placement.
    const struct {
        AdFormat format;
        const std::string& unit;
        const char* placement;
        const char* impression;
    } cases[] = {
        {AdFormat::Rewarded, RewardedUnit, "",
         "adImpression ScriptedMediation NetA 0123456789abcdef 0123456789abcdef USD 0.25"},
        {AdFormat::Interstitial, InterstitialUnit, "shop",
         "adImpression ScriptedMediation NetA fedcba9876543210 shop USD 0.25"},
    };
    for (const auto& c : cases) {
        native->calls.clear();
        flow.clear();
        // The unit-x of the impression shows up in the native call only. The flow line takes its
        // unit from the first event argument instead.
        service->events[c.format].revenuePaid(c.unit, AdImpression{0.25, "NetA", "unit-x", c.placement});
        EXPECT_EQ(native->calls,
                  std::vector<std::string>{fmt::format("SetRevenueForAd 0.25|NetA|unit-x|{0}", c.placement)});
        EXPECT_EQ(flow, std::vector<std::string>{c.impression});
    }
}

TEST_F(AdMediationSdkTest, EventsAfterTheComponentIsGoneReachNothing) {
    Initialised();
    sdk->StartRewarded();
    // A copy, so that the callbacks can still be fired after the node is gone, as a service that
    // answers late would do.
    AdEvents e = service->events[AdFormat::Rewarded];
    sdk->GetNode()->Destroy();
    StepFrames(1);
    e.hidden(RewardedUnit);
    e.rewardReceived(RewardedUnit);
    EXPECT_TRUE(flow.empty());
    // The one load is from StartRewarded. A close would normally ask for another, so the unchanged
    // count shows that the late event was dropped.
    EXPECT_EQ(service->LoadsOf(RewardedUnit), 1);
}

} // namespace
} // namespace Game::Testing
