#pragma once
// The game's single component that talks to the advert mediation service: initialises it with the SDK key,
// keeps one rewarded advert and one interstitial loaded (reloading after failures with a growing back-off),
// shows them on request, reports each paid impression's revenue, and turns the service's advert events into
// calls of the advert flow (AnalyticsMgr). It lives on a kept node and survives scene changes; the game
// reaches it through VornikBridge.
//
// The service itself is a platform service (IAdMediationService, installed by the platform layer: on a desktop
// the sandbox adverts of systems/services/desktop/). Without one, nothing is supported.
#include "core/Singleton.h"
#include "engine/anim/Timers.h"
#include "engine/scene/Component.h"
#include "systems/services/IAdMediationService.h"

#include <memory>
#include <string>
#include <string_view>

namespace Game {

class AdMediationSdk : public ComponentSingleton<AdMediationSdk> {
public:
    static constexpr std::string_view kNodeName = "AdMediationSdk";

    // The platform's service, shared by every instance (install before Init).
    static void SetService(std::shared_ptr<IAdMediationService> service);
    static IAdMediationService* Service();
    // A service is installed and the advert settings (SDK key, unit ids) are complete.
    static bool IsSupported();

    // Once, from the start-up: initialises the service; VornikBridge::AdvertReady becomes 1 when it reports
    // back (at once without a service).
    void Init();
    // The rewarded set-up (handlers, first load), followed by the interstitial set-up when it has not run.
    void StartRewarded();
    // Registers the interstitial handlers and loads the first interstitial.
    void StartInterstitial();
    bool IsRewardedReady(std::string_view placement = {});
    void ShowRewarded(std::string_view placement = {});
    bool IsInterstitialReady(std::string_view placement = {});
    void ShowInterstitial(std::string_view placement = {});
    void LoadInterstitial();
    void LoadRewarded();
    void ShowMediationDebugger();
    // A paid impression: native "SetRevenueForAd", then the analytics service's ad-impression report.
    void ReportRevenue(const std::string& unitId, const AdImpression& impression);

    bool IsInitialised() const { return initialised; }
    int InterstitialRetryCount() const { return interstitialRetry; }
    int RewardedRetryCount() const { return rewardedRetry; }
    bool RewardReceived() const { return rewardReceived; }

    // The delay before the next reload after failure number `failures` (2, 4, 8 ... 64 seconds).
    static float BackoffSeconds(int failures);

protected:
    void OnDestroyed() override;

    int interstitialRetry = 0;
    int rewardedRetry = 0;
    bool initialised = false;
    bool rewardReceived = false;

private:
    AdEvents RewardedEvents();
    AdEvents InterstitialEvents();
    void RetryLater(AdFormat format);

    bool initStarted = false;
    bool rewardedStarted = false;
    bool interstitialStarted = false;
    Engine::TimerHandle rewardedReload;
    Engine::TimerHandle interstitialReload;
};

} // namespace Game
