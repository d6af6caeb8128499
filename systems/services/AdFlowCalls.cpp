/*
 * Keeps one process-wide set of callbacks through which advert and purchase events reach
 * analytics. The set starts as the one Analytics builds, and Get, Set and Reset all work on the
 * same static object, so a replacement is seen by the next event without anything being registered
 * again.
 */
#include "systems/services/AdFlowCalls.h"

#include "systems/services/AnalyticsMgr.h"
#include "systems/services/RemoteConfigBridge.h"

namespace Game {

namespace {
// Built on first access, which avoids depending on the order in which static objects of different
// source files are initialised.
AdFlowCalls& Current() {
    static AdFlowCalls calls = AdFlowCalls::Analytics();
    return calls;
}
} // namespace

AdFlowCalls AdFlowCalls::Analytics() {
    AdFlowCalls c;
    c.paySuccess = [](PurchaseProductId commodity, std::string_view orderId) {
        AnalyticsMgr::OnPaySuccess(commodity, orderId);
    };
    c.restoreSuccess = [](PurchaseProductId commodity, std::string_view orderId) {
        AnalyticsMgr::OnRestoreSuccess(commodity, orderId);
    };
    c.payCancel = [](std::string_view failCode) { AnalyticsMgr::OnPayCancel(failCode); };
    c.payError = [](std::string_view failCode) { AnalyticsMgr::OnPayError(failCode); };
    c.payFailed = [](std::string_view failCode) { AnalyticsMgr::OnPayFailed(failCode); };
    c.iapJson = [](const std::string& json) { AnalyticsMgr::OnIapJson(json); };
    c.videoStarted = [](std::string_view network) { AnalyticsMgr::OnVideoStarted(network); };
    c.videoRewarded = [] { AnalyticsMgr::OnVideoRewarded(); };
    c.videoClosed = [] { AnalyticsMgr::OnVideoClosed(); };
    c.videoClicked = [] { AnalyticsMgr::OnVideoClicked(); };
    c.interstitialShown = [] { AnalyticsMgr::OnInterstitialShown(); };
    c.interstitialShowFailed = [] { AnalyticsMgr::OnInterstitialShowFailed(); };
    c.interstitialHidden = [] { AnalyticsMgr::OnInterstitialHidden(); };
    c.interstitialClicked = [] { AnalyticsMgr::OnInterstitialClicked(); };
    c.adImpression = [](const std::string& platform, const std::string& source, const std::string& format,
                        const std::string& unitName, const std::string& currency, double value) {
        RemoteConfigBridge::Instance().LogAdImpression(platform, source, format, unitName, currency, value);
    };
    return c;
}

const AdFlowCalls& AdFlowCalls::Get() {
    return Current();
}

// Assigns the whole set in place: members left unset in the new one do not fall back to the
// analytics forwards. A reference obtained earlier from Get stays valid and shows the new calls.
void AdFlowCalls::Set(AdFlowCalls calls) {
    Current() = std::move(calls);
}

void AdFlowCalls::Reset() {
    Current() = Analytics();
}

} // namespace Game
