/*
 * Stands in for the phone's native classes on a desktop. Install registers one class for the SDK
 * and one for analytics and gives the bridges the same names, so that their calls arrive here.
 * Each call is noted by method name, then written to the service log, answered from the system or
 * passed to a store handler. The call list and the handlers are process-wide and shared; Reset
 * empties them but leaves the classes installed.
 */
#include "systems/services/desktop/DesktopNative.h"

#include "core/Log.h"
#include "engine/app/Context.h"
#include "engine/base/Fail.h"
#include "engine/io/Files.h"
#include "engine/platform/NativeMessages.h"
#include "systems/services/AttributionTable.h"
#include "systems/services/NativeBridges.h"
#include "systems/services/ServiceSettings.h"
#include "systems/services/desktop/ServiceLog.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <limits>
#include <sys/utsname.h>
#include <unistd.h>

namespace Game {

namespace {

using Params = nlohmann::ordered_json;

constexpr const char* ListenerNode = "AdSDKListener";

std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

// An empty handler means that this device has no store. The function-local static is created at
// first use, so it can be set from anywhere without regard to initialisation order.
DesktopNative::PurchaseHandler& Purchases() {
    static DesktopNative::PurchaseHandler handler;
    return handler;
}

DesktopNative::ResumeHandler& Resumes() {
    static DesktopNative::ResumeHandler handler;
    return handler;
}

// Gives any argument as text; a missing one is empty. A double takes its JSON form, so 1.5 becomes
// "1.5" where std::to_string would give "1.500000".
std::string TextArg(const NativeArgs& args, std::size_t i) {
    if (i >= args.size()) return {};
    if (const auto* s = std::get_if<std::string>(&args[i])) return *s;
    if (const auto* n = std::get_if<std::int32_t>(&args[i])) return std::to_string(*n);
    return Params(std::get<double>(args[i])).dump();
}

// A missing argument and a text both count as 0; text is not parsed, so "12" gives 0 too.
double NumberArg(const NativeArgs& args, std::size_t i) {
    if (i >= args.size()) return 0;
    if (const auto* d = std::get_if<double>(&args[i])) return *d;
    if (const auto* n = std::get_if<std::int32_t>(&args[i])) return *n;
    return 0;
}

Params ArgsJson(const NativeArgs& args) {
    Params list = Params::array();
    // Each value is added under its own type, so in the log numbers stay numbers and texts stay
    // quoted.
    for (const auto& arg : args)
        std::visit([&list](const auto& v) { list.push_back(v); }, arg);
    return list;
}

// The parameters of an analytics call, sent as JSON text; text that is not a JSON object is kept as it came.
Params ParamsFromText(const std::string& text) {
    auto doc = Params::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        Log::Warn("desktop native: analytics parameters are not a JSON object: {0}", text);
        return Params{{"text", text}};
    }
    return doc;
}

// Reports a failed purchase the way the native side does, as a message to the listener with a JSON
// payload. Without a message queue nothing is posted.
void PostPayError(const std::string& failCode, const std::string& msg) {
    if (!Engine::HasContext() || !Engine::Ctx().messages) return;
    Params payload{{"Msg", msg}, {"FailCode", failCode}};
    Engine::Ctx().messages->Post(ListenerNode, "OnPayError", payload.dump());
}

void BuyCoins(const std::string& productId) {
    // A copy, so that a handler which replaces or clears itself while it runs does not destroy the
    // function being executed.
    auto handler = Purchases();
    if (!handler) {
        Log::Warn("desktop native: no store for the purchase of {0}", productId);
        PostPayError("no_store", "no store on this device");
        return;
    }
    // Only a handler that fails to run is answered here; the outcome of a purchase that did start
    // is left to the handler.
    if (!Engine::SafeCall("desktop purchase handler", handler, productId))
        PostPayError("store_error", "the store failed to start the purchase");
}

class DesktopSdkClass : public NativeClass {
public:
    void Call(std::string_view method, const NativeArgs& args) override {
        // Noted before the name is looked at, so unknown methods show up in the call list as well.
        Calls().emplace_back(method);
        if (method == "SetAttributionEvent") {
            // The token, and for the reader the event name it stands for.
            const std::string token = TextArg(args, 0);
            ServiceLog::Write("attribution", token, Params{{"event", AttributionTable::GetName(token)}});
        } else if (method == "SetRevenueForAd") {
            // The argument order is that of VornikBridge::SetRevenueForAd: revenue, network, unit,
            // placement. The network also serves as the entry's name.
            ServiceLog::Write("ad_revenue", TextArg(args, 1),
                              Params{{"revenue", NumberArg(args, 0)},
                                     {"network", TextArg(args, 1)},
                                     {"ad_unit_id", TextArg(args, 2)},
                                     {"placement", TextArg(args, 3)}});
        } else if (method == "BuyCoins") {
            // Written before the handler runs, so the request is on record even if the purchase
            // fails to start.
            ServiceLog::Write("native_call", method, Params{{"args", ArgsJson(args)}});
            BuyCoins(TextArg(args, 0));
        } else if (method == "InitSDK") {
            ServiceLog::Write("native_call", method, Params{{"args", ArgsJson(args)}});
            // The store comes up with the SDK and takes up what it left open.
            if (auto resume = Resumes()) Engine::SafeCall("desktop store resume", resume);
        } else if (method == "LoadAds" || method == "on_Rate" || method == "onSendMail" ||
                   method == "SetAttributionEEA" || method == "SetPolicyResult") {
            ServiceLog::Write("native_call", method, Params{{"args", ArgsJson(args)}});
        } else {
            Log::Warn("desktop native: unknown method {0}", method);
        }
    }

    std::string CallText(std::string_view method, const NativeArgs&) override {
        Calls().emplace_back(method);
        if (method == "GetAppVersionName")
            return Engine::HasContext() && Engine::Ctx().platform ? Engine::Ctx().platform->AppVersion() : "";
        if (method == "GetDeviceInfo") return DesktopNative::DeviceInfo();
        // These three are known but have no value on a desktop: they answer the empty text without
        // the warning.
        if (method != "GetPlayerCampaignInformation" && method != "GetPlayerChannelInfomation" &&
            method != "getUniqueId")
            Log::Warn("desktop native: unknown method {0}", method);
        return {};
    }

    std::int32_t CallInt(std::string_view method, const NativeArgs&) override {
        Calls().emplace_back(method);
        if (method == "GetDeviceMemory") return DesktopNative::DeviceMemoryMb();
        Log::Warn("desktop native: unknown method {0}", method);
        return 0;
    }
};

// Takes the analytics calls, whose parameters arrive as JSON text: in the second argument for
// TrackEvent, after the event name, and in the first for the two user calls. No method here has a
// result, so the text and integer forms only warn and answer empty or 0.
class DesktopAnalyticsClass : public NativeClass {
public:
    void Call(std::string_view method, const NativeArgs& args) override {
        Calls().emplace_back(method);
        if (method == "TrackEvent")
            ServiceLog::Write("event", TextArg(args, 0), ParamsFromText(TextArg(args, 1)));
        else if (method == "UserSet")
            ServiceLog::Write("user_set", "", ParamsFromText(TextArg(args, 0)));
        else if (method == "UserSetOnce")
            ServiceLog::Write("user_set_once", "", ParamsFromText(TextArg(args, 0)));
        else
            Log::Warn("desktop native: unknown analytics method {0}", method);
    }
    std::string CallText(std::string_view method, const NativeArgs&) override {
        Calls().emplace_back(method);
        Log::Warn("desktop native: unknown analytics method {0}", method);
        return {};
    }
    std::int32_t CallInt(std::string_view method, const NativeArgs&) override {
        Calls().emplace_back(method);
        Log::Warn("desktop native: unknown analytics method {0}", method);
        return 0;
    }
};

} // namespace

// The two classes are handled separately, so a missing name leaves out just that one and its
// bridge keeps the name it had.
void DesktopNative::Install(const ServiceSettings& settings) {
    if (settings.sdkClass.empty()) {
        Log::Error("desktop native: the SDK class has no name in the settings, not installed");
    } else {
        NativeLayer::Install(settings.sdkClass, std::make_shared<DesktopSdkClass>());
        VornikBridge::SetClassName(settings.sdkClass);
    }
    if (settings.analyticsClass.empty()) {
        Log::Error("desktop native: the analytics class has no name in the settings, not installed");
    } else {
        NativeLayer::Install(settings.analyticsClass, std::make_shared<DesktopAnalyticsClass>());
        TavrinBridge::SetClassName(settings.analyticsClass);
    }
}

void DesktopNative::SetPurchaseHandler(PurchaseHandler handler) {
    Purchases() = std::move(handler);
}

const DesktopNative::PurchaseHandler& DesktopNative::GetPurchaseHandler() {
    return Purchases();
}

void DesktopNative::SetResumeHandler(ResumeHandler handler) {
    Resumes() = std::move(handler);
}

const DesktopNative::ResumeHandler& DesktopNative::GetResumeHandler() {
    return Resumes();
}

// The live list, not a copy: it grows with later calls and is emptied by ClearCallLog and Reset.
const std::vector<std::string>& DesktopNative::CallLog() {
    return Calls();
}

void DesktopNative::ClearCallLog() {
    Calls().clear();
}

void DesktopNative::Reset() {
    Calls().clear();
    Purchases() = {};
    Resumes() = {};
}

// Expects a directory laid out like Linux's /sys/class/net, with one entry per network interface
// and its state in "operstate". One interface that is up is enough for Local; this shows a link,
// not that the internet can be reached.
Engine::NetworkReachability DesktopNative::SystemReachability(const std::string& netRoot) {
    std::error_code ec;
    // The error code replaces exceptions: a root that is missing or cannot be read counts as no
    // network.
    std::filesystem::directory_iterator it(netRoot, ec), end;
    if (ec) return Engine::NetworkReachability::None;
    for (; it != end; it.increment(ec)) {
        if (ec) break;
        const std::string name = it->path().filename().string();
        // The loopback interface reaches only this machine, so it does not count as a connection.
        if (name == "lo") continue;
        auto state = Engine::Files::ReadText((it->path() / "operstate").string());
        if (!state) continue;
        std::string text = *state;
        // The state file ends in a line break, so "up\n" has to be cut to "up" before the
        // comparison. Other states, such as "down" or "unknown", do not count.
        while (!text.empty() && (text.back() == '\n' || text.back() == ' ' || text.back() == '\r'))
            text.pop_back();
        if (text == "up") return Engine::NetworkReachability::Local;
    }
    return Engine::NetworkReachability::None;
}

std::string DesktopNative::DeviceInfo() {
    utsname info{};
    if (uname(&info) != 0) return "unknown";
    return std::string(info.sysname) + " " + info.release + " " + info.machine;
}

int DesktopNative::DeviceMemoryMb() {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    // sysconf answers -1 for a value it cannot determine; that becomes 0, meaning unknown.
    if (pages <= 0 || pageSize <= 0) return 0;
    // Widened before the multiplication, since the byte count may not fit a 32-bit long. With
    // 4096-byte pages, 4194304 pages are 17179869184 bytes, which gives 16384 MB.
    const long long mb = static_cast<long long>(pages) * pageSize / (1024 * 1024);
    return mb > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : static_cast<int>(mb);
}

} // namespace Game
