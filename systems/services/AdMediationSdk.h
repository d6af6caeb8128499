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
#include "engine/scene/Component.h"

#include <memory>
#include <string>
#include <string_view>

namespace Game {

class IAdMediationService;

class AdMediationSdk : public ComponentSingleton<AdMediationSdk> {
public:
    static constexpr std::string_view kNodeName = "AdMediationSdk";

    // The platform's service, shared by every instance (install before Init).
    static void SetService(std::shared_ptr<IAdMediationService> service);
    static IAdMediationService* Service();
    // A service is installed (the phone and editor test of the original design).
    static bool IsSupported();

    void Init();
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

    bool IsInitialised() const { return initialised; }
    int InterstitialRetryCount() const { return interstitialRetry; }
    int RewardedRetryCount() const { return rewardedRetry; }
    bool RewardReceived() const { return rewardReceived; }

protected:
    int interstitialRetry = 0;
    int rewardedRetry = 0;
    bool initialised = false;
    bool rewardReceived = false;
};

} // namespace Game
