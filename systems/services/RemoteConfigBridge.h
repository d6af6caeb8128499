#pragma once
// The one connection to the analytics and remote-configuration service: starts it once, registers the remote
// defaults (the built-in parameter documents), fetches and activates the remote values, answers string
// lookups, and forwards attribution tokens, paid advert impressions and user properties as analytics data.
// Everything is skipped until the service has reported its dependencies available.
//
// The service itself is a platform service (IRemoteConfigService, installed by the platform layer: the
// desktop stand-in reads a local file of overrides). Its answers arrive later, on the main thread.
#include "core/Singleton.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace Game {

class IRemoteConfigService;

class RemoteConfigBridge : public Singleton<RemoteConfigBridge> {
    friend class Singleton<RemoteConfigBridge>;

public:
    // The platform's service; without one Start logs that the dependencies cannot be resolved.
    void SetService(std::shared_ptr<IRemoteConfigService> service);
    IRemoteConfigService* Service() const { return service.get(); }

    // Once, from VornikBridge::LoadAds.
    void Start();
    // The current value of key when the remote configuration is ready; otherwise the empty text (logged).
    std::string GetString(std::string_view key);
    // An event without parameters named "e_<name>" (the token's readable name, or the token itself).
    void LogAttributionEvent(const std::string& token);
    void LogAdImpression(const std::string& platform, const std::string& source, const std::string& format,
                         const std::string& unitName, const std::string& currency, double value);
    void SetUserProperty(const std::string& name, const std::string& value);
    void OnShutdown() {}

    // Editor runs register the defaults but make no fetch. Off unless set; the platform's editor build also counts.
    void SetEditorMode(bool on) { editorMode = on; }

    // The remote defaults: "makeup_auto" = 1, then each built-in parameter document's text under its name (a
    // missing document leaves its key out).
    static nlohmann::ordered_json BuildDefaults();
    // The event name of an attribution token: "e_" and the token's readable name, or the token itself.
    static std::string AttributionEventName(const std::string& token);

    bool IsAnalyticsReady() const { return analyticsReady; }
    bool IsRemoteConfigReady() const { return remoteConfigReady; }
    // Back to a new process's state (tests); keeps the service.
    void Reset();

private:
    RemoteConfigBridge() = default;
    void OnDependencies(std::uint64_t run, int status);
    void RegisterDefaults(std::uint64_t run);
    void FetchRemote(std::uint64_t run);
    void OnFetched(std::uint64_t run, int taskStatus);
    // Whether an answer still belongs to the current run (Reset starts a new one).
    bool Current(std::uint64_t run) const { return run == generation && service; }

    std::shared_ptr<IRemoteConfigService> service;
    bool started = false;
    bool hasHandle = false;
    bool analyticsReady = false;
    bool remoteConfigReady = false;
    bool editorMode = false;
    std::uint64_t generation = 0;
};

} // namespace Game
