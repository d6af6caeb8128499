#include "systems/services/RemoteConfigBridge.h"

namespace Game {

// Not built yet: the bridge answers as before the service's start.
void RemoteConfigBridge::SetService(std::shared_ptr<IRemoteConfigService> s) {
    service = std::move(s);
}
void RemoteConfigBridge::Start() {}
std::string RemoteConfigBridge::GetString(std::string_view) {
    return {};
}
void RemoteConfigBridge::LogAttributionEvent(const std::string&) {}
void RemoteConfigBridge::LogAdImpression(const std::string&, const std::string&, const std::string&, const std::string&,
                                         const std::string&, double) {}
void RemoteConfigBridge::SetUserProperty(const std::string&, const std::string&) {}
void RemoteConfigBridge::Reset() {
    started = hasHandle = analyticsReady = remoteConfigReady = false;
}

} // namespace Game
