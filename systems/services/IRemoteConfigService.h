#pragma once
// The analytics and remote-configuration service as the platform layer offers it to RemoteConfigBridge. Every
// call that the service answers later takes a callback; the service runs it on the main thread, in a later
// frame than the call (never from inside the call). A service may drop an answer when it is destroyed first.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace Game {

// The answer of the dependency check.
enum class RemoteDependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdating,
    UnavailableUpdateRequired,
    UnavailableOther,
};

// How an asynchronous task of the service ended.
enum class RemoteTaskStatus { Completed, Cancelled, Faulted };

enum class RemoteFetchStatus { None, Success, Failure, Pending };
enum class RemoteFetchFailure { None, Invalid, Throttled, Error };

// What the service knows of its last fetch.
struct RemoteFetchInfo {
    RemoteFetchStatus status = RemoteFetchStatus::None;
    RemoteFetchFailure failure = RemoteFetchFailure::None;
    // UTC milliseconds; 0 when unknown.
    std::int64_t throttledEndMillis = 0;
    std::int64_t lastFetchMillis = 0;
};

const char* ToText(RemoteDependencyStatus status);
const char* ToText(RemoteTaskStatus status);

class IRemoteConfigService {
public:
    using Params = nlohmann::ordered_json;

    virtual ~IRemoteConfigService() = default;

    // Checks (and where it can, fixes) what the service depends on.
    virtual void CheckDependencies(std::function<void(RemoteDependencyStatus)> done) = 0;
    // Registers the default values: an object of key -> text or number. Replaces earlier defaults.
    virtual void SetDefaults(const Params& defaults, std::function<void()> done) = 0;
    // Fetches the remote values; cached ones younger than cacheExpirationSeconds are reused (0: always ask).
    virtual void Fetch(std::int64_t cacheExpirationSeconds, std::function<void(RemoteTaskStatus)> done) = 0;
    virtual RemoteFetchInfo FetchInfo() const = 0;
    // Makes the fetched values current; done(true) when that changed any value.
    virtual void Activate(std::function<void(bool changed)> done) = 0;
    // The current value as text: the activated remote value, else the default, else the empty text.
    virtual std::string GetValue(std::string_view key) const = 0;
    // An analytics event; params is an object (empty: no parameters).
    virtual void LogEvent(std::string_view name, const Params& params) = 0;
    virtual void SetUserProperty(std::string_view name, std::string_view value) = 0;
};

} // namespace Game
