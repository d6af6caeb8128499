#pragma once
// The desktop's record of what the game reports to its platform services: one JSON object per line, appended to
// "service_log.jsonl" in the data folder, so that a designer can read the events, user properties, attribution
// tokens and advert revenues of a run:
//
//   {"time":"2026-12-30T15:00:00.123Z","kind":"event","name":"e_1_star_game_act","params":{}}
//
// Kinds: "event", "user_set", "user_set_once", "user_property", "attribution", "ad_impression", "ad_revenue",
// "native_call". A write never fails the caller: the first failure is logged, later ones are dropped quietly
// until a write succeeds again.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <string_view>

namespace Game {

class ServiceLog {
public:
    using Params = nlohmann::ordered_json;
    static constexpr std::string_view FileName = "service_log.jsonl";

    static void Write(std::string_view kind, std::string_view name, const Params& params = Params::object());
    // The file's path: the data folder's, unless a test set another.
    static std::string Path();
    static void SetPath(std::string path);
    // Off: nothing is written (the lines are still built, so faults in them show in tests).
    static void SetEnabled(bool on);
    // The UTC time as ISO text with milliseconds ("2026-12-30T15:00:00.123Z").
    static std::string UtcIsoText(std::int64_t utcMillis);
    // Back to the defaults: the data folder's file, enabled, failure not yet logged.
    static void Reset();

    ServiceLog() = delete;
};

} // namespace Game
