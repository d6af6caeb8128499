/*
 * Drives the analytics and remote-configuration service through a chain of callbacks. Start asks
 * for the dependencies; a good answer registers the defaults, starts a fetch outside the editor
 * and sends the attribution events that waited, while a bad one ends in GiveUp. Analytics calls
 * depend on hasHandle and analyticsReady, string lookups on remoteConfigReady, which rises
 * separately. Callbacks carry the generation they were asked under and do nothing once SetService
 * or Reset has moved it on. The service has to be set before Start, because a second Start does
 * nothing until Reset.
 */
#include "systems/services/RemoteConfigBridge.h"

#include "core/Log.h"
#include "engine/app/Context.h"
#include "engine/io/BuiltinText.h"
#include "engine/platform/Platform.h"
#include "systems/services/AttributionTable.h"
#include "systems/services/IRemoteConfigService.h"

#include <fmt/format.h>

#include <array>
#include <ctime>
#include <string_view>
#include <vector>

namespace Game {

namespace {

// The remote keys, in the order of their registration.
constexpr std::array<std::string_view, 4> RemoteKeys{"ads_interstitial", "ads_video", "misc_config",
                                                     "player_layer_policy"};
// The one attribution event that is logged under its readable name rather than its token.
constexpr std::string_view NamedAttributionEvent = "1_star_game_act";

// Turns milliseconds since 1970 into UTC text, dropping the part below a second: 61500 gives 61
// seconds and so "1970-01-01T00:01:01Z". Zero and negative values count as no known time.
std::string TimeText(std::int64_t utcMillis) {
    if (utcMillis <= 0) return "unknown";
    const std::time_t seconds = static_cast<std::time_t>(utcMillis / 1000);
    std::tm tm{};
    gmtime_r(&seconds, &tm);
    // tm_year counts from 1900 and tm_mon from 0, hence the two additions.
    return fmt::format("{0:04}-{1:02}-{2:02}T{3:02}:{4:02}:{5:02}Z", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                       tm.tm_hour, tm.tm_min, tm.tm_sec);
}

// Either source is enough. Without a context or a platform only the flag passed in decides, so
// this can be asked before the engine is up.
bool InEditor(bool editorMode) {
    if (editorMode) return true;
    return Engine::HasContext() && Engine::Ctx().platform && Engine::Ctx().platform->IsEditorBuild();
}

} // namespace

const char* ToText(RemoteDependencyStatus status) {
    switch (status) {
    case RemoteDependencyStatus::Available:
        return "Available";
    case RemoteDependencyStatus::UnavailableDisabled:
        return "UnavailableDisabled";
    case RemoteDependencyStatus::UnavailableInvalid:
        return "UnavailableInvalid";
    case RemoteDependencyStatus::UnavailableMissing:
        return "UnavailableMissing";
    case RemoteDependencyStatus::UnavailablePermission:
        return "UnavailablePermission";
    case RemoteDependencyStatus::UnavailableUpdating:
        return "UnavailableUpdating";
    case RemoteDependencyStatus::UnavailableUpdateRequired:
        return "UnavailableUpdateRequired";
    case RemoteDependencyStatus::UnavailableOther:
        return "UnavailableOther";
    }
    // Reached by a value that has no case above. OnDependencies casts an int back to the enum, so
    // the compiler cannot rule such a value out.
    return "Unknown";
}

const char* ToText(RemoteTaskStatus status) {
    switch (status) {
    case RemoteTaskStatus::Completed:
        return "completed";
    case RemoteTaskStatus::Cancelled:
        return "cancelled";
    case RemoteTaskStatus::Faulted:
        return "faulted";
    }
    return "unknown";
}

// The state flags stay as they are: a service put in after Start is not asked for its dependencies
// until Reset and another Start.
void RemoteConfigBridge::SetService(std::shared_ptr<IRemoteConfigService> s) {
    service = std::move(s);
    // Answers of the previous service belong to it, not to the new one.
    ++generation;
}

nlohmann::ordered_json RemoteConfigBridge::BuildDefaults() {
    nlohmann::ordered_json defaults = nlohmann::ordered_json::object();
    defaults["makeup_auto"] = 1;
    // Without a context no text resource can be loaded, so the result holds the one fixed entry.
    if (!Engine::HasContext()) return defaults;
    for (std::string_view key : RemoteKeys) {
        auto bytes = Engine::BuiltinText::Load(key);
        if (!bytes) {
            Log::Warn("remote config: no default for {0} (its text resource is missing)", key);
            continue;
        }
        // The document goes in as one string, byte for byte; it is not parsed here, so a lookup
        // gets back its whole text.
        defaults[std::string(key)] = std::string(bytes->begin(), bytes->end());
    }
    return defaults;
}

std::string RemoteConfigBridge::AttributionEventName(const std::string& token) {
    const std::string named = AttributionTable::GetToken(NamedAttributionEvent);
    // The test for an empty token keeps it from matching should the table answer with an empty
    // text. A token "abc" that is not the named one becomes "e_abc"; the token of the named event
    // becomes "e_1_star_game_act".
    const bool mapped = !token.empty() && token == named;
    return fmt::format("e_{0}", mapped ? std::string(NamedAttributionEvent) : token);
}

void RemoteConfigBridge::Start() {
    if (started) return;
    // Set before the service is asked, so that a repeated call, even one made from inside the
    // answer, cannot start a second chain.
    started = true;
    if (!service) {
        Log::Warn("remote config: could not resolve all dependencies: no service installed");
        GiveUp("no service installed");
        return;
    }
    // Copied into the callback by value: if Reset raises the generation from 3 to 4 before the
    // answer comes, 3 no longer matches and the answer is ignored.
    const std::uint64_t run = generation;
    service->CheckDependencies([this, run](RemoteDependencyStatus status) {
        if (Current(run)) OnDependencies(run, static_cast<int>(status));
    });
}

void RemoteConfigBridge::OnDependencies(std::uint64_t run, int statusValue) {
    const auto status = static_cast<RemoteDependencyStatus>(statusValue);
    if (status != RemoteDependencyStatus::Available) {
        Log::Warn("remote config: could not resolve all dependencies: {0}", ToText(status));
        GiveUp(ToText(status));
        return;
    }
    Log::Info("remote config: dependencies available");
    hasHandle = true;
    RegisterDefaults(run);
    // The fetch does not wait for the answer about the defaults, and the analytics part below
    // waits for neither of them.
    if (!InEditor(editorMode)) FetchRemote(run);
    // Raised before the queue is emptied: an event logged during the sending then goes straight to
    // the service instead of into a queue that nothing would empty again.
    analyticsReady = true;
    SendQueuedAttribution();
}

void RemoteConfigBridge::RegisterDefaults(std::uint64_t run) {
    service->SetDefaults(BuildDefaults(), [this, run] {
        if (!Current(run)) return;
        Log::Info("remote config: default configuration ready");
        // Lookups open here, possibly before any remote value has arrived. In an editor run this
        // is the one place that opens them.
        remoteConfigReady = true;
    });
}

void RemoteConfigBridge::FetchRemote(std::uint64_t run) {
    service->Fetch(0, [this, run](RemoteTaskStatus status) {
        if (Current(run)) OnFetched(run, static_cast<int>(status));
    });
}

void RemoteConfigBridge::OnFetched(std::uint64_t run, int taskStatus) {
    Log::Info("remote config: fetch {0}", ToText(static_cast<RemoteTaskStatus>(taskStatus)));
    // The task's status is only logged; the branch taken depends on what the service itself
    // reports about its latest fetch.
    const RemoteFetchInfo info = service->FetchInfo();
    switch (info.status) {
    case RemoteFetchStatus::Success:
        // Success means the values have been fetched; they are activated as a further step, and
        // the flag is set in its answer rather than here.
        service->Activate([this, run](bool) {
            if (!Current(run)) return;
            Log::Info("remote config: remote data loaded and ready (last fetch {0})",
                      TimeText(service->FetchInfo().lastFetchMillis));
            remoteConfigReady = true;
        });
        break;
    case RemoteFetchStatus::Failure:
        // A failure leaves remoteConfigReady alone, so lookups go on if the defaults were reported
        // ready.
        if (info.failure == RemoteFetchFailure::Throttled)
            Log::Warn("remote config: fetch throttled until {0}", TimeText(info.throttledEndMillis));
        else if (info.failure == RemoteFetchFailure::Error)
            Log::Warn("remote config: fetch failed for an unknown reason");
        break;
    case RemoteFetchStatus::Pending:
        Log::Info("remote config: the latest fetch is still pending");
        break;
    case RemoteFetchStatus::None:
        break;
    }
}

std::string RemoteConfigBridge::GetString(std::string_view key) {
    // Does not look at analyticsReady: lookups and events become available independently of each
    // other.
    if (!remoteConfigReady || !service) {
        Log::Warn("remote config not initialised (ready: {0}), no value for {1}", remoteConfigReady, key);
        return {};
    }
    return service->GetValue(key);
}

void RemoteConfigBridge::LogAttributionEvent(const std::string& token) {
    // Three outcomes: a ready service gets the event at once, an undecided one makes it wait, and
    // an inactive one loses it. Events raised before Start also wait, since only GiveUp sets
    // inactive.
    if (hasHandle && analyticsReady && service) {
        SendAttributionEvent(token);
        return;
    }
    if (!inactive) {
        // The service answers its start a frame or more later; what is raised meanwhile goes out once it is ready.
        if (queuedAttribution.size() >= MaxQueuedAttributionEvents) {
            // The newest event is the one lost: with 64 waiting, the 65th is dropped and the
            // earlier ones keep their places.
            Log::Error("remote config: {0} attribution events wait for the service already: event {1} dropped",
                       queuedAttribution.size(), token);
            return;
        }
        queuedAttribution.push_back(token);
        return;
    }
    // The native layer has logged the token already; only this service misses it. Expected on a desktop without
    // the service, so only a warning there.
    const bool desktop = Engine::HasContext() && Engine::Ctx().platform && Engine::Ctx().platform->IsDesktop();
    if (desktop) {
        Log::Warn("remote config service not initialised: attribution event {0} dropped", token);
    } else {
        Log::Error("remote config service not initialised: attribution event {0} dropped", token);
    }
}

void RemoteConfigBridge::SendAttributionEvent(const std::string& token) {
    service->LogEvent(AttributionEventName(token), nlohmann::ordered_json::object());
}

void RemoteConfigBridge::SendQueuedAttribution() {
    std::vector<std::string> queued;
    // Taking the list out first leaves the member empty and lets the loop below run over a local
    // vector that no call made during the sending can change.
    queued.swap(queuedAttribution);
    if (!queued.empty())
        Log::Info("remote config: sent the {0} attribution events raised before it was ready", queued.size());
    for (const std::string& token : queued)
        SendAttributionEvent(token);
}

void RemoteConfigBridge::GiveUp(std::string_view why) {
    // Set even when nothing waits, because it is also what makes later events drop instead of
    // queueing for a service that will not answer.
    inactive = true;
    if (queuedAttribution.empty()) return;
    Log::Warn("remote config: {0}: the {1} attribution events raised before the start are dropped", why,
              queuedAttribution.size());
    queuedAttribution.clear();
}

void RemoteConfigBridge::LogAdImpression(const std::string& platform, const std::string& source,
                                         const std::string& format, const std::string& unitName,
                                         const std::string& currency, double value) {
    // Unlike attribution events, impressions are not queued: one that comes before the service is
    // ready is lost without a log line.
    if (!hasHandle || !analyticsReady || !service) return;
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    params["ad_platform"] = platform;
    params["ad_source"] = source;
    params["ad_format"] = format;
    // An unnamed unit is reported under its format, so a format "banner" with an empty name gives
    // "banner" in both fields.
    params["ad_unit_name"] = unitName.empty() ? format : unitName;
    params["currency"] = currency;
    params["value"] = value;
    service->LogEvent("ad_impression", params);
    service->LogEvent("custom_ad_impression", params);
}

void RemoteConfigBridge::SetUserProperty(const std::string& name, const std::string& value) {
    if (!hasHandle || !analyticsReady || !service) return;
    service->SetUserProperty(name, value);
}

void RemoteConfigBridge::Reset() {
    started = hasHandle = analyticsReady = remoteConfigReady = inactive = false;
    editorMode = false;
    queuedAttribution.clear();
    // Answers still on their way from before the reset fail the Current check and cannot set the
    // cleared flags again.
    ++generation;
}

} // namespace Game
