/*
 * Answers configuration questions from three maps of texts: the defaults, the values last fetched,
 * and the active values, which win over the defaults. Fetch fills the fetched map, and GetValue
 * sees those values only after Activate has copied them over. The maps change during the call
 * itself; only the answers wait, going through Later. hasFetched links the two steps, so one fetch
 * can be activated once.
 */
#include "systems/services/desktop/LocalRemoteConfig.h"

#include "core/Log.h"
#include "engine/anim/Timers.h"
#include "engine/app/Context.h"
#include "engine/base/Fail.h"
#include "engine/io/Files.h"
#include "engine/io/JsonRead.h"
#include "engine/platform/Clock.h"
#include "systems/services/desktop/ServiceLog.h"

namespace Game {

namespace {

// The text "12" and the number 12 both become 12, and an object becomes compact JSON such as
// {"daily_limit":12}. The replace handler keeps dump from throwing on invalid UTF-8.
std::string ValueText(const nlohmann::ordered_json& value) {
    if (value.is_string()) return value.get<std::string>();
    return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

} // namespace

void LocalRemoteConfig::Later(std::function<void()> fn) {
    // Without timers the answer never runs, so a caller must not count on being called back.
    if (!Engine::HasContext() || !Engine::Ctx().timers) {
        Log::Error("remote config: no engine timers, answer dropped");
        return;
    }
    Engine::Timers::After(life, 0.f, std::move(fn), Engine::TimeKind::Real);
}

void LocalRemoteConfig::CheckDependencies(std::function<void(RemoteDependencyStatus)> done) {
    Later([done = std::move(done)] {
        if (done) done(RemoteDependencyStatus::Available);
    });
}

void LocalRemoteConfig::SetDefaults(const Params& given, std::function<void()> done) {
    // Each call replaces the whole set: a key missing from the new one is gone, and anything but
    // an object leaves no defaults.
    defaults.clear();
    if (given.is_object())
        for (const auto& [key, value] : given.items())
            defaults[key] = ValueText(value);
    Later([done = std::move(done)] {
        if (done) done();
    });
}

std::string LocalRemoteConfig::FilePath() const {
    if (!filePath.empty()) return filePath;
    if (Engine::HasContext() && Engine::Ctx().files && !Engine::Ctx().files->Persistent().empty())
        return Engine::Ctx().files->Persistent() + std::string(FileName);
    return std::string(FileName);
}

std::optional<std::map<std::string, std::string, std::less<>>>
LocalRemoteConfig::ParseValues(const std::string& text, const std::string& origin) {
    nlohmann::ordered_json doc;
    if (!Engine::ReadJson(text, doc) || !doc.is_object()) {
        Log::Error("remote config: {0} is not a JSON object, fetch failed", origin);
        return std::nullopt;
    }
    std::map<std::string, std::string, std::less<>> values;
    for (const auto& [key, value] : doc.items())
        values[key] = ValueText(value);
    return values;
}

void LocalRemoteConfig::Fetch(std::int64_t, std::function<void(RemoteTaskStatus)> done) {
    // The file is read now, so that the answer reflects it as it was at the call.
    const std::string path = FilePath();
    RemoteTaskStatus status = RemoteTaskStatus::Completed;
    const std::int64_t now = Engine::Ctx().wallClock ? Engine::Ctx().wallClock->UtcMillis() : 0;
    if (!Engine::Files::Exists(path)) {
        // An empty map that still counts as fetched: the next Activate drops the active overrides,
        // and GetValue falls back to the defaults.
        fetched.clear();
        hasFetched = true;
        info = {RemoteFetchStatus::Success, RemoteFetchFailure::None, 0, now};
    } else {
        // Empty optional and empty map differ: a file holding {} succeeds without values,
        // unparsable text fails.
        std::optional<std::map<std::string, std::string, std::less<>>> values;
        if (auto text = Engine::Files::ReadText(path))
            values = ParseValues(*text, path);
        else
            Log::Error("remote config: {0} cannot be read, fetch failed", path);
        if (values) {
            fetched = std::move(*values);
            hasFetched = true;
            info = {RemoteFetchStatus::Success, RemoteFetchFailure::None, 0, now};
        } else {
            // The last successful fetch stays as it was.
            info.status = RemoteFetchStatus::Failure;
            // Only the status and the failure are set, so info keeps the time of the last
            // successful fetch.
            info.failure = RemoteFetchFailure::Error;
            status = RemoteTaskStatus::Faulted;
        }
    }
    Later([done = std::move(done), status] {
        if (done) done(status);
    });
}

void LocalRemoteConfig::Activate(std::function<void(bool)> done) {
    bool changed = false;
    if (hasFetched) {
        // Compared before the copy, or it would always be equal. Fetching the same values again
        // therefore answers false, as does a second Activate without a new fetch.
        changed = active != fetched;
        active = fetched;
        hasFetched = false;
    }
    Later([done = std::move(done), changed] {
        if (done) done(changed);
    });
}

std::string LocalRemoteConfig::GetValue(std::string_view key) const {
    // An active value that is an empty text still hides the default. A key found in neither map
    // gives the same empty text.
    if (auto it = active.find(key); it != active.end()) return it->second;
    if (auto it = defaults.find(key); it != defaults.end()) return it->second;
    return {};
}

void LocalRemoteConfig::LogEvent(std::string_view name, const Params& params) {
    // Both impression names are logged under one kind; the name itself is passed on unchanged.
    const bool impression = name == "ad_impression" || name == "custom_ad_impression";
    ServiceLog::Write(impression ? "ad_impression" : "event", name, params);
}

void LocalRemoteConfig::SetUserProperty(std::string_view name, std::string_view value) {
    ServiceLog::Write("user_property", name, Params{{"value", std::string(value)}});
}

} // namespace Game
