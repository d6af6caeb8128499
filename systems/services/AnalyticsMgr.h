#pragma once
// The analytics facade: the one place through which the game reports events and user properties. Sends
// are fire-and-forget. Until the native analytics bridge is in, they are written to the debug log only.
// Main thread only; all members are static.
#include <nlohmann/json.hpp>

#include <string_view>

namespace Game {

class AnalyticsMgr {
public:
    // Parameters and properties: an object of names to integers, booleans or texts, sent in insertion order.
    using Params = nlohmann::ordered_json;

    // One analytics event.
    static void TrackEvent(std::string_view name, const Params& params);
    // User properties that may change.
    static void UserSet(const Params& params);
    static void UserSet(std::string_view name, const Params& value);
    // User properties that keep their first value.
    static void UserSetOnce(const Params& params);
    static void UserSetOnce(std::string_view name, const Params& value);

    AnalyticsMgr() = delete;
};

} // namespace Game
