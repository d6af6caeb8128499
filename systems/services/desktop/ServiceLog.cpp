/*
 * Turns each report into one JSON line and appends it to the log file, which is opened afresh for
 * every write. The path, the on/off switch and the failure flag live in one process-wide state
 * that the setters change and Reset replaces whole. A failed write is passed to the error log and
 * never to the caller.
 */
#include "systems/services/desktop/ServiceLog.h"

#include "core/Log.h"
#include "engine/app/Context.h"
#include "engine/io/Files.h"
#include "engine/platform/Clock.h"

#include <fmt/format.h>

#include <ctime>
#include <fstream>

namespace Game {

namespace {

struct State {
    std::string path;
    bool enabled = true;
    bool failureLogged = false;
};

State& GetState() {
    static State state;
    return state;
}

std::int64_t NowMillis() {
    if (Engine::HasContext() && Engine::Ctx().wallClock) return Engine::Ctx().wallClock->UtcMillis();
    return Engine::WallClock().UtcMillis();
}

// The flag is raised before logging, so a run of failures gives one message. Write clears it after
// a success and SetPath on a new path, so the next failure is reported again.
void ReportFailure(std::string_view reason) {
    auto& state = GetState();
    if (state.failureLogged) return;
    state.failureLogged = true;
    Log::Error("service log: cannot write {0}: {1}", ServiceLog::Path(), reason);
}

} // namespace

std::string ServiceLog::UtcIsoText(std::int64_t utcMillis) {
    std::int64_t seconds = utcMillis / 1000;
    std::int64_t millis = utcMillis % 1000;
    // Division truncates toward zero, so times before 1970 leave a negative remainder. For -1 ms,
    // seconds 0 and millis -1 become -1 and 999, giving 1969-12-31T23:59:59.999Z.
    if (millis < 0) {
        millis += 1000;
        seconds -= 1;
    }
    const auto t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    gmtime_r(&t, &tm);
    return fmt::format("{0:04}-{1:02}-{2:02}T{3:02}:{4:02}:{5:02}.{6:03}Z", tm.tm_year + 1900, tm.tm_mon + 1,
                       tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, millis);
}

// A path that was set wins, and setting an empty one returns to the data folder. An empty result
// means there is nowhere to write.
std::string ServiceLog::Path() {
    const auto& state = GetState();
    if (!state.path.empty()) return state.path;
    if (Engine::HasContext() && Engine::Ctx().files && !Engine::Ctx().files->Persistent().empty())
        return Engine::Ctx().files->Persistent() + std::string(FileName);
    return {};
}

void ServiceLog::SetPath(std::string path) {
    GetState().path = std::move(path);
    GetState().failureLogged = false;
}

void ServiceLog::SetEnabled(bool on) {
    GetState().enabled = on;
}

void ServiceLog::Reset() {
    GetState() = State{};
}

void ServiceLog::Write(std::string_view kind, std::string_view name, const Params& params) {
    std::string line;
    try {
        Params entry = Params::object();
        entry["time"] = UtcIsoText(NowMillis());
        entry["kind"] = std::string(kind);
        entry["name"] = std::string(name);
        entry["params"] = params.is_null() ? Params::object() : params;
        // Texts that are not valid UTF-8 are written with replacement characters rather than not at all.
        line = entry.dump(-1, ' ', false, Params::error_handler_t::replace);
    } catch (const std::exception& e) {
        ReportFailure(e.what());
        return;
    }
    if (!GetState().enabled) return;
    const std::string path = Path();
    if (path.empty()) {
        ReportFailure("no data folder");
        return;
    }
    std::ofstream out(path, std::ios::app | std::ios::binary);
    if (out) {
        out << line << '\n';
        out.flush();
    }
    // Checked after the flush, because buffered text may fail only then; a failed open ends here
    // too.
    if (!out) {
        ReportFailure("the file cannot be opened or written");
        return;
    }
    GetState().failureLogged = false;
}

} // namespace Game
