#pragma once
// The game's calls into the device's native layer. Two static classes name a native class each and call its
// static methods by name with a list of arguments: VornikBridge reaches the native SDK class (adverts start,
// purchases, device and install information, attribution, rating and mail), TavrinBridge the native analytics
// class (events and user properties). VornikBridge also forwards the advert requests to the advert component
// (AdMediationSdk) and the remote-value lookups to RemoteConfigBridge, so that the game has one door to every
// platform service.
//
// A native class is whatever the platform layer installs under its name (NativeLayer::Install): the phone's
// own classes on a phone, the desktop stand-ins (systems/services/desktop/) on a desktop, a recorder in a test.
// A call is made only when the bridge is enabled and its class is installed; otherwise getters answer the
// empty text or 0. The native side answers long work (purchases, adverts) later, through AdSDKListener.
// Main thread only.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Game {

// One argument of a native call: a 32-bit integer, a double or a text.
using NativeArg = std::variant<std::int32_t, double, std::string>;
using NativeArgs = std::vector<NativeArg>;

// A native class as the platform layer offers it: static methods called by name.
class NativeClass {
public:
    virtual ~NativeClass() = default;
    // A method without a result.
    virtual void Call(std::string_view method, const NativeArgs& args) = 0;
    // A method with a text result.
    virtual std::string CallText(std::string_view method, const NativeArgs& args) = 0;
    // A method with an integer result.
    virtual std::int32_t CallInt(std::string_view method, const NativeArgs& args) = 0;
};

// The native classes the platform layer has installed, by their fully qualified names.
class NativeLayer {
public:
    // Replaces a class of the same name.
    static void Install(std::string className, std::shared_ptr<NativeClass> cls);
    static void Uninstall(std::string_view className);
    static void Clear();
    static std::shared_ptr<NativeClass> Find(std::string_view className);
};

// The native SDK bridge.
class VornikBridge {
public:
    static inline bool Enabled = true;
    // 1 once the advert service reports that it is initialised (or at once where there is none); -1 at start.
    static inline int AdvertReady = -1;

    // The native class's fully qualified name (a setting, ServiceSettings).
    static void SetClassName(std::string name);
    static const std::string& ClassName();

    static void InitSDK();
    // Native "LoadAds", then the rewarded set-up of the advert component and the analytics service's start.
    static void LoadAds();
    static std::string GetCampaignInfo();
    static std::string GetChannelInfo();
    static void RateApp();
    static void BuyCoins(const std::string& storeProductId, const std::string& extra = {});
    static std::string GetAppVersionName();
    static std::int32_t GetDeviceMemory();
    static std::string GetDeviceInfo();
    static std::string GetOaid();
    static std::string GetUniqueId();
    // 1: the user is in a region where consent rules apply.
    static void SetConsentRegion(std::int32_t consentRegion);
    static void SetRevenueForAd(double revenueDollars, const std::string& network, const std::string& adUnitId,
                                const std::string& placement);
    // Native "SetAttributionEvent", then the same token as an analytics event (RemoteConfigBridge).
    static void SendAttributionEvent(const std::string& token);
    static void SendMail();
    // The user accepted (or refused) the privacy policy: the advert service is told, and the native layer gets
    // "SetPolicyResult" with 1 or 0.
    static void SetAdConsent(bool consent);

    // Forwarded to the advert component (no native call).
    static bool IsInterstitialReady(std::string_view placement);
    static void ShowInterstitial(std::string_view placement);
    static bool IsRewardedReady(std::string_view placement);
    static void ShowRewarded(std::string_view placement);
    static void ShowMediationDebugger();
    // RemoteConfigBridge::GetString; the flag is not used.
    static std::string GetRemoteString(std::string_view key, bool flag = false);

    // Back to the state of a new process (tests).
    static void Reset();

    VornikBridge() = delete;
};

// The native analytics bridge. Params are JSON objects sent in their members' order.
class TavrinBridge {
public:
    using Params = nlohmann::ordered_json;
    static inline bool Enabled = true;

    static void SetClassName(std::string name);
    static const std::string& ClassName();

    static void TrackEvent(std::string_view name, const Params& params);
    // Native "UserSet", then each member as a user property of the analytics service.
    static void UserSet(const Params& params);
    static void UserSetOnce(const Params& params);

    // The JSON text of params: members in order, integers as numbers, booleans and texts as themselves.
    static std::string ToJsonText(const Params& params);
    // A value's text form for a user property: the decimal form of a number, the text itself for a text.
    static std::string PropertyText(const Params& value);

    TavrinBridge() = delete;
};

} // namespace Game
