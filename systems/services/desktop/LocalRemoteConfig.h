#pragma once
// The desktop's remote-configuration service: its dependencies are always available, the defaults are kept as
// given, and a fetch reads the optional overrides file "remote_config.json" in the data folder, a JSON object of
// key -> value (a text value is taken as it stands, any other value as its JSON text):
//
//   { "ads_video": { "daily_limit": 12 }, "misc_config": "{\"energy_max\": 120}" }
//
// A missing file is a successful fetch without values; a file that cannot be read or is not a JSON object is a
// failed fetch (logged). Activate makes the fetched values current. Events and user properties go to the
// ServiceLog. Answers run in the next frame (an engine timer bound to this object's lifetime).
#include "systems/services/IRemoteConfigService.h"

#include "engine/base/Lifetime.h"

#include <map>
#include <optional>
#include <string>

namespace Game {

class LocalRemoteConfig : public IRemoteConfigService {
public:
    static constexpr std::string_view FileName = "remote_config.json";

    void CheckDependencies(std::function<void(RemoteDependencyStatus)> done) override;
    void SetDefaults(const Params& defaults, std::function<void()> done) override;
    void Fetch(std::int64_t cacheExpirationSeconds, std::function<void(RemoteTaskStatus)> done) override;
    RemoteFetchInfo FetchInfo() const override { return info; }
    void Activate(std::function<void(bool changed)> done) override;
    std::string GetValue(std::string_view key) const override;
    void LogEvent(std::string_view name, const Params& params) override;
    void SetUserProperty(std::string_view name, std::string_view value) override;

    // The overrides file: the data folder's, unless a test set another.
    std::string FilePath() const;
    void SetFilePath(std::string path) { filePath = std::move(path); }

private:
    // Runs fn in the next frame, unless this service is gone by then.
    void Later(std::function<void()> fn);
    // The values of the file's text; nullopt (logged) when it is not a JSON object.
    static std::optional<std::map<std::string, std::string, std::less<>>> ParseValues(const std::string& text,
                                                                                      const std::string& origin);

    std::map<std::string, std::string, std::less<>> defaults;
    std::map<std::string, std::string, std::less<>> fetched;
    std::map<std::string, std::string, std::less<>> active;
    bool hasFetched = false;
    RemoteFetchInfo info;
    std::string filePath;
    Engine::Lifetime life;
};

} // namespace Game
