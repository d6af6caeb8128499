/*
 * Drives the advert service from set-up to revenue report. Init hands over the SDK key and waits
 * for the answer that sets initialised; the Start methods register event handlers and ask for the
 * first load. Those handlers then keep the cycle going: a closed or failed display loads the next
 * advert, and a failed load is retried after a delay. The service sits in a static slot and may
 * outlive the component, so the handlers are tied to the component's lifetime token. Nothing is
 * shown before Init's answer has arrived.
 */
#include "systems/services/AdMediationSdk.h"

#include "core/Log.h"
#include "engine/base/Fail.h"
#include "systems/services/AdFlowCalls.h"
#include "systems/services/NativeBridges.h"
#include "systems/services/ServiceSettings.h"

#include <algorithm>
#include <utility>

namespace Game {

namespace {

std::shared_ptr<IAdMediationService>& ServiceSlot() {
    static std::shared_ptr<IAdMediationService> slot;
    return slot;
}

// A handler that runs only while the component lives (the service outlives scenes and apps).
template <class F> auto Bound(Engine::LifetimeToken life, F fn) {
    // The token is tested at each call, not when the handler is made, because the component
    // captured by fn may be gone by then. The generic argument list lets one wrapper fit the
    // different event signatures.
    return [life = std::move(life), fn = std::move(fn)](const auto&... args) {
        if (!life.Alive()) return;
        Engine::SafeCall("AdMediationSdk", fn, args...);
    };
}

template <class F, class... A> void Send(const F& call, A&&... args) {
    if (call) Engine::SafeCall("AdMediationSdk", call, std::forward<A>(args)...);
}

const std::string& UnitOf(AdFormat format) {
    const ServiceSettings& s = ServiceSettings::Get();
    return format == AdFormat::Rewarded ? s.rewardedUnit : s.interstitialUnit;
}

} // namespace

void AdMediationSdk::SetService(std::shared_ptr<IAdMediationService> service) {
    ServiceSlot() = std::move(service);
}

IAdMediationService* AdMediationSdk::Service() {
    return ServiceSlot().get();
}

bool AdMediationSdk::IsSupported() {
    if (!Service()) return false;
    const ServiceSettings& s = ServiceSettings::Get();
    return !s.advertSdkKey.empty() && !s.interstitialUnit.empty() && !s.rewardedUnit.empty();
}

// Doubles per failure: 1 gives 2 s, 3 gives 8 s, 6 gives 64 s, and 7 or more stays at 64. The
// clamp also keeps the shift count valid for negative or large input.
float AdMediationSdk::BackoffSeconds(int failures) {
    return static_cast<float>(1 << std::clamp(failures, 0, 6));
}

void AdMediationSdk::Init() {
    if (!IsSupported()) {
        if (Service()) Log::Warn("advert settings are incomplete: adverts stay off");
        // Set even though adverts stay off, so that code waiting for this flag is not held up.
        // initStarted is left false, so a later Init can still run once service and settings are
        // there.
        VornikBridge::AdvertReady = 1;
        return;
    }
    if (initStarted) return;
    initStarted = true;
    IAdMediationService* service = Service();
    service->SetSdkKey(ServiceSettings::Get().advertSdkKey);
    service->Initialise(Bound(Life().Token(), [this](ConsentGeography geography) {
        VornikBridge::SetConsentRegion(geography == ConsentGeography::Gdpr ? 1 : 0);
        // Set before AdvertReady, so whoever reacts to that flag already finds initialised true.
        // The consent region goes out before both.
        initialised = true;
        VornikBridge::AdvertReady = 1;
    }));
}

void AdMediationSdk::StartRewarded() {
    if (!IsSupported()) return;
    if (!rewardedStarted) {
        rewardedStarted = true;
        // The handlers go in before the load; otherwise the result of the first load could be
        // missed and no retry would follow.
        Service()->SetEvents(AdFormat::Rewarded, RewardedEvents());
        LoadRewarded();
    }
    // The advert flow expects interstitials too; nothing else starts them.
    StartInterstitial();
}

void AdMediationSdk::StartInterstitial() {
    if (!IsSupported() || interstitialStarted) return;
    interstitialStarted = true;
    Service()->SetEvents(AdFormat::Interstitial, InterstitialEvents());
    LoadInterstitial();
}

AdEvents AdMediationSdk::RewardedEvents() {
    const Engine::LifetimeToken life = Life().Token();
    AdEvents e;
    // A successful load ends the failure series, so the next failure waits 2 s again.
    e.loaded = Bound(life, [this](const std::string&) { rewardedRetry = 0; });
    e.loadFailed = Bound(life, [this](const std::string&, int) { RetryLater(AdFormat::Rewarded); });
    e.displayed = Bound(
        life, [](const std::string&, const std::string& network) { Send(AdFlowCalls::Get().videoStarted, network); });
    e.displayFailed = Bound(life, [this](const std::string&) { LoadRewarded(); });
    e.clicked = Bound(life, [](const std::string&) { Send(AdFlowCalls::Get().videoClicked); });
    e.hidden = Bound(life, [this](const std::string&) {
        // Read before LoadRewarded, which clears the flag for the next advert. Once a reward has
        // been reported, closing the advert sends no videoClosed.
        if (!rewardReceived) Send(AdFlowCalls::Get().videoClosed);
        LoadRewarded();
    });
    e.rewardReceived = Bound(life, [this](const std::string&) {
        Send(AdFlowCalls::Get().videoRewarded);
        rewardReceived = true;
    });
    e.revenuePaid = Bound(
        life, [this](const std::string& unitId, const AdImpression& impression) { ReportRevenue(unitId, impression); });
    return e;
}

AdEvents AdMediationSdk::InterstitialEvents() {
    const Engine::LifetimeToken life = Life().Token();
    AdEvents e;
    e.loaded = Bound(life, [this](const std::string&) { interstitialRetry = 0; });
    e.loadFailed = Bound(life, [this](const std::string&, int) { RetryLater(AdFormat::Interstitial); });
    e.displayed =
        Bound(life, [](const std::string&, const std::string&) { Send(AdFlowCalls::Get().interstitialShown); });
    e.displayFailed = Bound(life, [this](const std::string&) {
        LoadInterstitial();
        Send(AdFlowCalls::Get().interstitialShowFailed);
    });
    e.clicked = Bound(life, [](const std::string&) { Send(AdFlowCalls::Get().interstitialClicked); });
    e.hidden = Bound(life, [this](const std::string&) {
        LoadInterstitial();
        Send(AdFlowCalls::Get().interstitialHidden);
    });
    e.revenuePaid = Bound(
        life, [this](const std::string& unitId, const AdImpression& impression) { ReportRevenue(unitId, impression); });
    return e;
}

void AdMediationSdk::RetryLater(AdFormat format) {
    const bool rewarded = format == AdFormat::Rewarded;
    int& count = rewarded ? rewardedRetry : interstitialRetry;
    // Counted before the delay is worked out, so the first failure gives BackoffSeconds(1), which
    // is 2 s, and not 1 s.
    ++count;
    const float delay = BackoffSeconds(count);
    Log::Info("{0} advert load failed ({1} in a row): retry in {2} s", rewarded ? "rewarded" : "interstitial", count,
              delay);
    Engine::TimerHandle& pending = rewarded ? rewardedReload : interstitialReload;
    // Replaces a reload that is still waiting, so each format has at most one retry timer.
    pending.Cancel();
    pending = Engine::Timers::After(Life(), delay, [this, rewarded] {
        if (rewarded)
            LoadRewarded();
        else
            LoadInterstitial();
    });
}

bool AdMediationSdk::IsRewardedReady(std::string_view) {
    return IsSupported() && initialised && Service()->IsReady(AdFormat::Rewarded, UnitOf(AdFormat::Rewarded));
}

void AdMediationSdk::ShowRewarded(std::string_view) {
    if (!IsRewardedReady()) return;
    Service()->Show(AdFormat::Rewarded, UnitOf(AdFormat::Rewarded));
}

bool AdMediationSdk::IsInterstitialReady(std::string_view) {
    return IsSupported() && initialised && Service()->IsReady(AdFormat::Interstitial, UnitOf(AdFormat::Interstitial));
}

void AdMediationSdk::ShowInterstitial(std::string_view) {
    if (!IsSupported() || !initialised) return;
    if (Service()->IsReady(AdFormat::Interstitial, UnitOf(AdFormat::Interstitial))) {
        Service()->Show(AdFormat::Interstitial, UnitOf(AdFormat::Interstitial));
        return;
    }
    // Nothing loaded: load now instead of waiting for a pending back-off.
    interstitialReload.Cancel();
    LoadInterstitial();
}

void AdMediationSdk::LoadInterstitial() {
    if (!IsSupported()) return;
    // A direct load makes a waiting retry pointless; left alone, its timer would ask for a second
    // load.
    interstitialReload.Cancel();
    Service()->Load(AdFormat::Interstitial, UnitOf(AdFormat::Interstitial));
}

void AdMediationSdk::LoadRewarded() {
    rewardReceived = false;
    if (!IsSupported()) return;
    rewardedReload.Cancel();
    Service()->Load(AdFormat::Rewarded, UnitOf(AdFormat::Rewarded));
}

void AdMediationSdk::ShowMediationDebugger() {
    if (IsSupported()) Service()->ShowDebugger();
}

void AdMediationSdk::ReportRevenue(const std::string& unitId, const AdImpression& impression) {
    VornikBridge::SetRevenueForAd(impression.revenueDollars, impression.network, impression.adUnitId,
                                  impression.placement);
    const std::string platform = Service() ? Service()->Name() : std::string();
    // An impression without a placement is reported under its unit id here, while the native call
    // above receives the empty placement unchanged.
    Send(AdFlowCalls::Get().adImpression, platform, impression.network, unitId,
         impression.placement.empty() ? unitId : impression.placement, std::string("USD"), impression.revenueDollars);
}

void AdMediationSdk::OnDestroyed() {
    // The reload timers are dropped with the component because their callbacks use it.
    rewardedReload.Cancel();
    interstitialReload.Cancel();
}

} // namespace Game
