/*
 * Turns messages from the native side, each a method name with a text payload, into calls of
 * AdFlowCalls. OnCreated ties a handler to each name; video and interstitial events pass straight
 * through, while purchase and restore messages are decoded from JSON first. A success message that
 * cannot be read is reported as a failed payment, so the purchase flow still gets an outcome.
 */
#include "systems/services/AdSDKListener.h"

#include "core/Log.h"
#include "engine/base/Fail.h"
#include "systems/services/AdFlowCalls.h"
#include "systems/services/AnalyticsMgr.h"

#include <nlohmann/json.hpp>

#include <utility>

namespace Game {

namespace {

// Parses with exceptions switched off and hands back an empty object for broken text or other JSON
// such as an array, so callers can look up members without checks. Empty text gives the same
// result without the warning.
nlohmann::json ParseObject(std::string_view text) {
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        if (!text.empty()) Log::Warn("native purchase message is not a JSON object: {0}", text);
        return nlohmann::json::object();
    }
    return doc;
}

// A missing member and one of another type both come out as an empty string; the type test keeps
// get from throwing.
std::string Member(const nlohmann::json& doc, const char* name) {
    auto it = doc.find(name);
    return it != doc.end() && it->is_string() ? it->get<std::string>() : std::string();
}

template <class F, class... A> void Send(const F& call, A&&... args) {
    if (call) Engine::SafeCall("AdSDKListener", call, std::forward<A>(args)...);
}

} // namespace

PayOverMsg PayOverMsg::Decode(std::string_view text) {
    const nlohmann::json doc = ParseObject(text);
    auto sku = doc.find("SkuName");
    // SkuName alone decides whether the message is readable: {"SkuName":"a"} is, with an empty
    // order id, while {"SkuName":5} is not. An empty SkuName string still counts as readable.
    return {Member(doc, "SkuName"), Member(doc, "OrderID"), sku != doc.end() && sku->is_string()};
}

PayFailMsg PayFailMsg::Decode(std::string_view text) {
    const nlohmann::json doc = ParseObject(text);
    return {Member(doc, "Msg"), Member(doc, "FailCode")};
}

// These names match the ones OnCreated registers, so a change to one list belongs in the other
// too.
const std::vector<std::string>& AdSDKListener::Methods() {
    static const std::vector<std::string> methods = {
        "OnPayOver",      "OnPayCancel", "OnPayError",      "OnRestoreOver",   "OnRestoreCancel",
        "OnRestoreError", "OnPlayVideo", "OnVideoAdCancel", "OnPlayVideoOver", "OnPlayInsertAd",
        "OnGetIapJson",   "OnGamePause", "OnGameResume",    "OnSocialResult",  "OnSocialLogin"};
    return methods;
}

void AdSDKListener::OnCreated() {
    const Engine::LifetimeToken life = Life().Token();
    On("OnPayOver", life, [this](const std::string& p) { OnPayOver(p); });
    On("OnPayCancel", life, [this](const std::string& p) { OnPayFailure(p, false); });
    On("OnPayError", life, [this](const std::string& p) { OnPayFailure(p, true); });
    On("OnRestoreOver", life, [this](const std::string& p) { OnRestoreOver(p); });
    On("OnRestoreCancel", life, [this](const std::string& p) { OnPayFailure(p, false); });
    On("OnRestoreError", life, [this](const std::string& p) { OnPayFailure(p, true); });
    On("OnPlayVideo", life, [](const std::string& network) { Send(AdFlowCalls::Get().videoStarted, network); });
    On("OnVideoAdCancel", life, [](const std::string&) { Send(AdFlowCalls::Get().videoClosed); });
    On("OnPlayVideoOver", life, [](const std::string&) { Send(AdFlowCalls::Get().videoRewarded); });
    On("OnPlayInsertAd", life, [](const std::string&) { Send(AdFlowCalls::Get().interstitialShown); });
    On("OnGetIapJson", life, [](const std::string& json) { Send(AdFlowCalls::Get().iapJson, json); });
    // Empty handlers give these names a receiver although nothing is done with them.
    for (const char* quiet : {"OnGamePause", "OnGameResume", "OnSocialResult", "OnSocialLogin"})
        On(quiet, life, [](const std::string&) {});
}

void AdSDKListener::OnPayOver(const std::string& payload) {
    const PayOverMsg msg = PayOverMsg::Decode(payload);
    if (!CheckReadable(msg, "OnPayOver", payload)) return;
    CommodityID commodity = CommodityID::None;
    // The commodity stays None when no lookup is installed or skuName is empty; the success is
    // still sent on with its order id.
    if (const auto& find = AnalyticsMgr::GetHooks().commodityOfStoreId; find && !msg.skuName.empty())
        Engine::SafeCall("AdSDKListener", [&] { commodity = find(msg.skuName); });
    Send(AdFlowCalls::Get().paySuccess, commodity, std::string_view(msg.orderId));
}

void AdSDKListener::OnRestoreOver(const std::string& payload) {
    // A restore always stands for the remove-ads purchase.
    const PayOverMsg msg = PayOverMsg::Decode(payload);
    if (!CheckReadable(msg, "OnRestoreOver", payload)) return;
    Send(AdFlowCalls::Get().restoreSuccess, CommodityID::RemoveAds, std::string_view(msg.orderId));
}

bool AdSDKListener::CheckReadable(const PayOverMsg& msg, std::string_view method, const std::string& payload) {
    if (msg.readable) return true;
    Log::Error("{0}: unreadable purchase message, counted as a failure: {1}", method, payload);
    Send(AdFlowCalls::Get().payFailed, UnreadableFailCode);
    return false;
}

// Serves purchases and restores alike. A cancel is passed on without a notice; an error shows or
// logs the notice first. An unreadable payload stops neither, it just leaves failCode empty.
void AdSDKListener::OnPayFailure(const std::string& payload, bool error) {
    const PayFailMsg msg = PayFailMsg::Decode(payload);
    if (!error) {
        Send(AdFlowCalls::Get().payCancel, std::string_view(msg.failCode));
        return;
    }
    if (const auto& notice = AnalyticsMgr::GetHooks().showNotice)
        Engine::SafeCall("AdSDKListener", notice, PayErrorNotice);
    else
        Log::Info("notice {0}", PayErrorNotice);
    Send(AdFlowCalls::Get().payError, std::string_view(msg.failCode));
}

} // namespace Game
