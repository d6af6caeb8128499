#include "systems/services/AnalyticsMgr.h"

#include "core/Log.h"

#include <string>

namespace Game {

namespace {

// Texts that are not valid UTF-8 are sent with replacement characters rather than not at all.
std::string Text(const AnalyticsMgr::Params& params) {
    return params.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

AnalyticsMgr::Params One(std::string_view name, const AnalyticsMgr::Params& value) {
    AnalyticsMgr::Params params = AnalyticsMgr::Params::object();
    params[std::string(name)] = value;
    return params;
}

} // namespace

void AnalyticsMgr::TrackEvent(std::string_view name, const Params& params) {
    Log::Debug("AnalyticsMgr.TrackEvent {0} {1}", name, Text(params));
}

void AnalyticsMgr::UserSet(const Params& params) {
    Log::Debug("AnalyticsMgr.UserSet {0}", Text(params));
}

void AnalyticsMgr::UserSet(std::string_view name, const Params& value) {
    UserSet(One(name, value));
}

void AnalyticsMgr::UserSetOnce(const Params& params) {
    Log::Debug("AnalyticsMgr.UserSetOnce {0}", Text(params));
}

void AnalyticsMgr::UserSetOnce(std::string_view name, const Params& value) {
    UserSetOnce(One(name, value));
}

} // namespace Game
