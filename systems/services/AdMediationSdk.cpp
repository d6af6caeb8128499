#include "systems/services/AdMediationSdk.h"

namespace Game {

namespace {
std::shared_ptr<IAdMediationService>& ServiceSlot() {
    static std::shared_ptr<IAdMediationService> slot;
    return slot;
}
} // namespace

// Not built yet: nothing is supported.
void AdMediationSdk::SetService(std::shared_ptr<IAdMediationService> service) {
    ServiceSlot() = std::move(service);
}
IAdMediationService* AdMediationSdk::Service() {
    return ServiceSlot().get();
}
bool AdMediationSdk::IsSupported() {
    return false;
}
void AdMediationSdk::Init() {}
void AdMediationSdk::StartRewarded() {}
void AdMediationSdk::StartInterstitial() {}
bool AdMediationSdk::IsRewardedReady(std::string_view) {
    return false;
}
void AdMediationSdk::ShowRewarded(std::string_view) {}
bool AdMediationSdk::IsInterstitialReady(std::string_view) {
    return false;
}
void AdMediationSdk::ShowInterstitial(std::string_view) {}
void AdMediationSdk::LoadInterstitial() {}
void AdMediationSdk::LoadRewarded() {}
void AdMediationSdk::ShowMediationDebugger() {}

} // namespace Game
