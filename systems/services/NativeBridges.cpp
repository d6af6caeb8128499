/*
 * Forwards the game's SDK and analytics calls to native classes that are looked up by name in a
 * registry. The lookup happens at each call, so installing, removing or renaming a class takes
 * effect with the next one; without a class a call is dropped or answers with an empty text or 0.
 * Several methods also, or only, go to the advert and remote-configuration components. The Enabled
 * switches tested here hold back the native part alone.
 */
#include "systems/services/NativeBridges.h"

#include "core/Log.h"
#include "systems/services/AdMediationSdk.h"
#include "systems/services/RemoteConfigBridge.h"

#include <map>

namespace Game {

namespace {

// The transparent std::less<> lets find take a string_view without building a string.
std::map<std::string, std::shared_ptr<NativeClass>, std::less<>>& Classes() {
    static std::map<std::string, std::shared_ptr<NativeClass>, std::less<>> classes;
    return classes;
}

std::string& SdkClassName() {
    static std::string name;
    return name;
}

std::string& AnalyticsClassName() {
    static std::string name;
    return name;
}

std::shared_ptr<NativeClass> SdkClass() {
    if (!VornikBridge::Enabled) return nullptr;
    // While no class name is set, the name is empty and Find answers null, the same result as a
    // disabled bridge.
    return NativeLayer::Find(SdkClassName());
}

std::shared_ptr<NativeClass> AnalyticsClass() {
    if (!TavrinBridge::Enabled) return nullptr;
    return NativeLayer::Find(AnalyticsClassName());
}

void SdkCall(std::string_view method, const NativeArgs& args = {}) {
    // The local shared_ptr keeps the class alive for the length of the call, even if it is
    // uninstalled meanwhile.
    if (auto cls = SdkClass()) cls->Call(method, args);
}

std::string SdkText(std::string_view method) {
    auto cls = SdkClass();
    return cls ? cls->CallText(method, {}) : std::string();
}

// Each member as a user property of the analytics service, whether or not a native class took the call.
void SetUserProperties(const TavrinBridge::Params& params) {
    // For an array, items() would give the indices "0", "1" as keys, so only objects pass.
    if (!params.is_object()) return;
    for (const auto& [key, value] : params.items())
        RemoteConfigBridge::Instance().SetUserProperty(key, TavrinBridge::PropertyText(value));
}

} // namespace

// --- NativeLayer ---

void NativeLayer::Install(std::string className, std::shared_ptr<NativeClass> cls) {
    // Find never answers for an empty name, so a class stored under one could not be reached.
    if (className.empty() || !cls) {
        Log::Error("native class without a name or an implementation is not installed");
        return;
    }
    // A class already installed under this name is replaced.
    Classes()[std::move(className)] = std::move(cls);
}

void NativeLayer::Uninstall(std::string_view className) {
    auto it = Classes().find(className);
    if (it != Classes().end()) Classes().erase(it);
}

void NativeLayer::Clear() {
    Classes().clear();
}

std::shared_ptr<NativeClass> NativeLayer::Find(std::string_view className) {
    if (className.empty()) return nullptr;
    auto it = Classes().find(className);
    return it == Classes().end() ? nullptr : it->second;
}

// --- VornikBridge ---

void VornikBridge::SetClassName(std::string name) {
    SdkClassName() = std::move(name);
}

const std::string& VornikBridge::ClassName() {
    return SdkClassName();
}

void VornikBridge::InitSDK() {
    SdkCall("InitSDK");
}

// Does more than the native call: the rewarded adverts and the remote configuration are started
// here as well, with or without a native class.
void VornikBridge::LoadAds() {
    SdkCall("LoadAds");
    AdMediationSdk::Instance()->StartRewarded();
    RemoteConfigBridge::Instance().Start();
}

std::string VornikBridge::GetCampaignInfo() {
    return SdkText("GetPlayerCampaignInformation");
}

// The method name travels as text, so the compiler notices no change in its spelling; it has to
// match what the installed class answers to.
std::string VornikBridge::GetChannelInfo() {
    return SdkText("GetPlayerChannelInfomation");
}

void VornikBridge::RateApp() {
    SdkCall("on_Rate");
}

void VornikBridge::BuyCoins(const std::string& storeProductId, const std::string& extra) {
    SdkCall("BuyCoins", {storeProductId, extra});
}

std::string VornikBridge::GetAppVersionName() {
    return SdkText("GetAppVersionName");
}

std::int32_t VornikBridge::GetDeviceMemory() {
    auto cls = SdkClass();
    // 0 also stands for no native class, so callers cannot take it as a measured size.
    return cls ? cls->CallInt("GetDeviceMemory", {}) : 0;
}

std::string VornikBridge::GetDeviceInfo() {
    return SdkText("GetDeviceInfo");
}

std::string VornikBridge::GetOaid() {
    return SdkText("getUniqueId");
}

std::string VornikBridge::GetUniqueId() {
    return SdkText("getUniqueId");
}

void VornikBridge::SetConsentRegion(std::int32_t consentRegion) {
    SdkCall("SetAttributionEEA", {consentRegion});
}

void VornikBridge::SetRevenueForAd(double revenueDollars, const std::string& network, const std::string& adUnitId,
                                   const std::string& placement) {
    SdkCall("SetRevenueForAd", {revenueDollars, network, adUnitId, placement});
}

// The token goes two ways; the remote-configuration side receives it even when the bridge is
// disabled.
void VornikBridge::SendAttributionEvent(const std::string& token) {
    SdkCall("SetAttributionEvent", {token});
    RemoteConfigBridge::Instance().LogAttributionEvent(token);
}

void VornikBridge::SendMail() {
    SdkCall("onSendMail");
}

void VornikBridge::SetAdConsent(bool consent) {
    // Service() may be null; then only the native class is told.
    if (IAdMediationService* service = AdMediationSdk::Service()) service->SetHasUserConsent(consent);
    SdkCall("SetPolicyResult", {consent ? 1 : 0});
}

// This and the advert methods below go straight to AdMediationSdk and neither look up the native
// class nor test Enabled.
bool VornikBridge::IsInterstitialReady(std::string_view placement) {
    return AdMediationSdk::Instance()->IsInterstitialReady(placement);
}

void VornikBridge::ShowInterstitial(std::string_view placement) {
    AdMediationSdk::Instance()->ShowInterstitial(placement);
}

bool VornikBridge::IsRewardedReady(std::string_view placement) {
    return AdMediationSdk::Instance()->IsRewardedReady(placement);
}

void VornikBridge::ShowRewarded(std::string_view placement) {
    AdMediationSdk::Instance()->ShowRewarded(placement);
}

void VornikBridge::ShowMediationDebugger() {
    AdMediationSdk::Instance()->ShowMediationDebugger();
}

// The second argument is ignored: true and false give the same answer.
std::string VornikBridge::GetRemoteString(std::string_view key, bool) {
    return RemoteConfigBridge::Instance().GetString(key);
}

// Restores the two switches only; the class name and the installed classes stay as they are.
void VornikBridge::Reset() {
    Enabled = true;
    AdvertReady = -1;
}

// --- TavrinBridge ---

void TavrinBridge::SetClassName(std::string name) {
    AnalyticsClassName() = std::move(name);
}

const std::string& TavrinBridge::ClassName() {
    return AnalyticsClassName();
}

// Gives one line without indentation and leaves non-ASCII characters unescaped. The default error
// handler of dump would throw at an invalid byte.
std::string TavrinBridge::ToJsonText(const Params& params) {
    // Texts that are not valid UTF-8 go out with replacement characters rather than not at all.
    return params.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::string TavrinBridge::PropertyText(const Params& value) {
    // Texts go out bare: abc, where dump would give "abc" with its quotes. Null, arrays and
    // objects fall through to their JSON text.
    if (value.is_string()) return value.get<std::string>();
    if (value.is_boolean()) return value.get<bool>() ? "true" : "false";
    if (value.is_number_integer() || value.is_number_unsigned() || value.is_number_float()) return value.dump();
    return ToJsonText(value);
}

// Events go to the native class alone, unlike the user properties below, which also reach
// RemoteConfigBridge.
void TavrinBridge::TrackEvent(std::string_view name, const Params& params) {
    if (auto cls = AnalyticsClass()) cls->Call("TrackEvent", {std::string(name), ToJsonText(params)});
}

void TavrinBridge::UserSet(const Params& params) {
    if (auto cls = AnalyticsClass()) cls->Call("UserSet", {ToJsonText(params)});
    SetUserProperties(params);
}

// Differs from UserSet only in the native method called; the user properties are sent on every
// call.
void TavrinBridge::UserSetOnce(const Params& params) {
    if (auto cls = AnalyticsClass()) cls->Call("UserSetOnce", {ToJsonText(params)});
    SetUserProperties(params);
}

} // namespace Game
