#include "systems/services/AnalyticsMgr.h"

#include "core/Log.h"

#include <string>

namespace Game {

namespace {

AnalyticsMgr::Hooks hooks;

// Texts that are not valid UTF-8 are sent with replacement characters rather than not at all.
std::string Text(const AnalyticsMgr::Params& params) {
    return params.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

AnalyticsMgr::Params One(std::string_view name, const AnalyticsMgr::Params& value) {
    AnalyticsMgr::Params params = AnalyticsMgr::Params::object();
    params[std::string(name)] = value;
    return params;
}

} // namespace

void AnalyticsMgr::SetHooks(Hooks h) {
    hooks = std::move(h);
}

const AnalyticsMgr::Hooks& AnalyticsMgr::GetHooks() {
    return hooks;
}

void AnalyticsMgr::TrackEvent(std::string_view name, const Params& params) {
    Log::Debug("AnalyticsMgr.TrackEvent {0} {1}", name, Text(params));
}

void AnalyticsMgr::UserSet(const Params& params) {
    Log::Debug("AnalyticsMgr.UserSet {0}", Text(params));
}

void AnalyticsMgr::UserSet(std::string_view name, const Params& value) {
    UserSet(One(name, value));
}

void AnalyticsMgr::UserSetOnce(const Params& params) {
    Log::Debug("AnalyticsMgr.UserSetOnce {0}", Text(params));
}

void AnalyticsMgr::UserSetOnce(std::string_view name, const Params& value) {
    UserSetOnce(One(name, value));
}

void AnalyticsMgr::ReportDiamondsChange(int amount, DiamondChangeReason reason) {
    if (amount == 0) return;
    Params params = Params::object();
    params["change_type"] = amount > 0 ? "获得" : "消耗";
    params["change_num"] = amount > 0 ? static_cast<std::int64_t>(amount) : -static_cast<std::int64_t>(amount);
    params["change_reason"] = std::string(GetDiamondChangeReasonText(reason));
    TrackEvent("diamonds_change", params);
}

// --- not built yet: the rest of the facade and the advert flow ---
std::string_view AnalyticsMgr::GetDiamondChangeReasonText(DiamondChangeReason) {
    return {};
}
void AnalyticsMgr::SendAdStageEvent(AdStage, std::string_view, bool, bool, double) {}
void AnalyticsMgr::ReportVideoStage(AdStage, VideoAdType, bool, double) {}
void AnalyticsMgr::ReportDiamondPurchase(bool, OrderSource, PayEnterway, int, std::string_view, std::string_view) {}
void AnalyticsMgr::ReportGiftShown(CommodityID) {}
void AnalyticsMgr::StartPay(CommodityID, OrderSource) {}
bool AnalyticsMgr::OnPaySuccess(CommodityID, std::string_view) {
    return false;
}
void AnalyticsMgr::OnPayError(std::string_view) {}
void AnalyticsMgr::OnPayCancel(std::string_view) {}
void AnalyticsMgr::OnPayFailed(std::string_view) {}
void AnalyticsMgr::OnIapJson(const std::string&) {}
void AnalyticsMgr::ReportPayResult(CommodityID, bool, std::string_view, std::string_view, bool) {}
CommodityID AnalyticsMgr::PendingPurchase() {
    return CommodityID::None;
}
std::string_view AnalyticsMgr::GetOrderSourceText(OrderSource) {
    return {};
}
std::string_view AnalyticsMgr::GetEnterwayText(PayEnterway) {
    return {};
}
std::string_view AnalyticsMgr::GetCommodityEventId(CommodityID) {
    return {};
}
std::string_view AnalyticsMgr::GetCommodityEventName(CommodityID) {
    return {};
}
int AnalyticsMgr::GetPriceCents(CommodityID) {
    return 0;
}
void AnalyticsMgr::ApplyRemoteConfig(bool) {}
std::string AnalyticsMgr::GetRemoteValue(std::string_view, bool) {
    return {};
}
std::string AnalyticsMgr::GetAppVersionName() {
    return {};
}
std::string AnalyticsMgr::GetDeviceInfo() {
    return {};
}
int AnalyticsMgr::GetSystemMemory() {
    return 0;
}
std::string AnalyticsMgr::GetOaid() {
    return {};
}
std::string AnalyticsMgr::GetCampaignInfo() {
    return {};
}
std::string AnalyticsMgr::GetChannelInfo() {
    return {};
}
std::string AnalyticsMgr::GetUniqueId() {
    return {};
}
void AnalyticsMgr::LoadAds() {}
void AnalyticsMgr::ShowMediationDebugger() {}
bool AnalyticsMgr::IsVideoReady(VideoAdType) {
    return false;
}
void AnalyticsMgr::ShowVideo(VideoAdType, VideoAdSource) {}
DateTime AnalyticsMgr::GetVideoCooldownEnd(VideoAdType) {
    return DateTime::MinValue();
}
void AnalyticsMgr::OnVideoStarted(std::string_view) {}
void AnalyticsMgr::OnVideoRewarded() {}
void AnalyticsMgr::OnVideoClosed() {}
void AnalyticsMgr::OnVideoClicked() {}
bool AnalyticsMgr::HasNoAds() {
    return false;
}
bool AnalyticsMgr::PlayInterstitial(InterstitialPlacement) {
    return false;
}
Engine::Routine AnalyticsMgr::PlayInterstitialAndWait(InterstitialPlacement, std::function<void()> onDone) {
    if (onDone) onDone();
    co_return;
}
void AnalyticsMgr::OnInterstitialShown() {}
void AnalyticsMgr::OnInterstitialShowFailed() {}
void AnalyticsMgr::OnInterstitialHidden() {}
void AnalyticsMgr::OnInterstitialClicked() {}
void AnalyticsMgr::Reset() {}

} // namespace Game
