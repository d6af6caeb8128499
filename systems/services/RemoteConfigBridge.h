#pragma once
// The one connection to the analytics and remote-configuration service: starts it once, registers the remote
// defaults (the built-in parameter documents), fetches and activates the remote values, answers string
// lookups, and forwards attribution tokens, paid advert impressions and user properties as analytics data.
// Everything is skipped until the service has reported its dependencies available, except the attribution
// events: those raised before (the first ones come in the same frame as the start) wait, in order and at most
// MaxQueuedAttributionEvents of them, and go out once the service is ready; they are dropped (logged) when it
// turns out unavailable.
//
// The service itself is a platform service (IRemoteConfigService, installed by the platform layer: the
// desktop stand-in reads a local file of overrides). Its answers arrive later, on the main thread.
#include "core/Singleton.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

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
    // An event without parameters named "e_<name>" (the token's readable name, or the token itself). Before the
    // service is ready it waits for it (see above); once the service is known to be unavailable it is dropped.
    static constexpr std::size_t MaxQueuedAttributionEvents = 64;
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
    std::size_t QueuedAttributionEvents() const { return queuedAttribution.size(); }
    bool IsRemoteConfigReady() const { return remoteConfigReady; }
    // Back to a new process's state (tests); keeps the service, forgets the waiting events.
    void Reset();

private:
    RemoteConfigBridge() = default;
    void OnDependencies(std::uint64_t run, int status);
    void RegisterDefaults(std::uint64_t run);
    void FetchRemote(std::uint64_t run);
    void OnFetched(std::uint64_t run, int taskStatus);
    void SendAttributionEvent(const std::string& token);
    void SendQueuedAttribution();
    // The service will not start in this run: the waiting events are dropped (logged) and later ones too.
    void GiveUp(std::string_view why);
    // Whether an answer still belongs to the current run (Reset starts a new one).
    bool Current(std::uint64_t run) const { return run == generation && service; }

    std::shared_ptr<IRemoteConfigService> service;
    bool started = false;
    bool hasHandle = false;
    bool analyticsReady = false;
    bool remoteConfigReady = false;
    bool editorMode = false;
    bool inactive = false;
    std::uint64_t generation = 0;
    std::vector<std::string> queuedAttribution;
};

} // namespace Game
