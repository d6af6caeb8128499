#pragma once
// The calls the advert component (AdMediationSdk) and the native callback listener (AdSDKListener) make into
// the analytics side: the advert flow and purchase handlers of AnalyticsMgr and the ad-impression report of
// RemoteConfigBridge. By default each forwards to them; a test replaces the set to see what reaches them.
#include "core/Types.h"

#include <functional>
#include <string>
#include <string_view>

namespace Game {

struct AdFlowCalls {
    std::function<void(PurchaseProductId commodity, std::string_view orderId)> paySuccess;
    std::function<void(PurchaseProductId commodity, std::string_view orderId)> restoreSuccess;
    std::function<void(std::string_view failCode)> payCancel;
    std::function<void(std::string_view failCode)> payError;
    std::function<void(std::string_view failCode)> payFailed;
    std::function<void(const std::string& json)> iapJson;
    std::function<void(std::string_view networkName)> videoStarted;
    std::function<void()> videoRewarded;
    std::function<void()> videoClosed;
    std::function<void()> videoClicked;
    std::function<void()> interstitialShown;
    std::function<void()> interstitialShowFailed;
    std::function<void()> interstitialHidden;
    std::function<void()> interstitialClicked;
    std::function<void(const std::string& platform, const std::string& source, const std::string& format,
                       const std::string& unitName, const std::string& currency, double value)>
        adImpression;

    // The forwards to AnalyticsMgr and RemoteConfigBridge.
    static AdFlowCalls Analytics();
    static const AdFlowCalls& Get();
    // Replaces the set (unset members are skipped).
    static void Set(AdFlowCalls calls);
    // Back to Analytics().
    static void Reset();
};

} // namespace Game
