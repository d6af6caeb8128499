#pragma once
// The desktop's native layer: the two native classes that the bridges call (VornikBridge's SDK class and
// TavrinBridge's analytics class), installed under the names of the services' settings by Install. They answer
// what a desktop knows (version, device, memory), answer the phone-only information with the empty text, and
// write what the game reports to the ServiceLog. A purchase ("BuyCoins") goes to the purchase handler that the
// platform layer installs (the sandbox store); without one it fails at once with "OnPayError", fail code
// "no_store", delivered to "AdSDKListener" in a later frame. "InitSDK" runs the resume handler, through which the
// store takes up a purchase it left open in the last run.
//
// Every call is also recorded, in order, by method name (CallLog), so that tests can check the start-up order.
#include "engine/platform/Platform.h"

#include <functional>
#include <string>
#include <vector>

namespace Game {

struct ServiceSettings;

class DesktopNative {
public:
    using PurchaseHandler = std::function<void(const std::string& storeProductId)>;
    using ResumeHandler = std::function<void()>;

    // Installs both classes under settings.sdkClass and settings.analyticsClass, and names the bridges' classes
    // after them. A setting left empty installs nothing under it (logged).
    static void Install(const ServiceSettings& settings);
    static void SetPurchaseHandler(PurchaseHandler handler);
    static const PurchaseHandler& GetPurchaseHandler();
    static void SetResumeHandler(ResumeHandler handler);
    static const ResumeHandler& GetResumeHandler();

    // The method names of every call so far, in order.
    static const std::vector<std::string>& CallLog();
    static void ClearCallLog();

    // The system's network reachability: Local when a network interface other than the loopback is up (its
    // operstate under netRoot is "up"), else None.
    static Engine::NetworkReachability SystemReachability(const std::string& netRoot = "/sys/class/net");
    // "<system> <release> <machine>" from uname; "unknown" when it fails.
    static std::string DeviceInfo();
    // The physical memory in MB; 0 when unknown.
    static int DeviceMemoryMb();

    // Forgets the call log and the purchase and resume handlers (tests).
    static void Reset();

    DesktopNative() = delete;
};

} // namespace Game
