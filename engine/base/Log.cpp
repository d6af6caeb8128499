/*
 * Filters log lines by level and sends those that pass to the live captures and, unless muted, to
 * stderr through spdlog. All settings, the error count and the list of captures sit in one
 * LogState, made on first use. Captures add themselves to that list when built and leave it when
 * destroyed, both under the mutex that Write holds while it delivers a line.
 */
#include "engine/base/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <atomic>
#include <mutex>

namespace Engine {
namespace {

// Lines may come from more than one thread (the save store's writer logs too): a line is written whole under the
// mutex, and the settings are atomic.
struct LogState {
    LogState() {
        logger = std::make_shared<spdlog::logger>("merge", std::make_shared<spdlog::sinks::stderr_color_sink_mt>());
        logger->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
        // spdlog lets everything through; the level check in Write is the one that decides.
        logger->set_level(spdlog::level::trace);
    }
    std::atomic<LogLevel> level = LogLevel::Info;
    std::atomic<int> errors = 0;
    std::atomic<bool> console = true;
    // Recursive, because a sink that logs enters Write again on the same thread, where a plain
    // mutex would deadlock.
    std::recursive_mutex mutex;
    std::vector<LogCapture*> captures;
    std::shared_ptr<spdlog::logger> logger;
    // Depth of nested Write calls on the thread that holds the mutex; other threads wait, so they
    // never add to it.
    int writing = 0;
};

LogState& State() {
    static LogState state;
    return state;
}

spdlog::level::level_enum ToSpd(LogLevel level) {
    switch (level) {
    case LogLevel::Trace:
        return spdlog::level::trace;
    case LogLevel::Debug:
        return spdlog::level::debug;
    case LogLevel::Info:
        return spdlog::level::info;
    case LogLevel::Warn:
        return spdlog::level::warn;
    case LogLevel::Error:
        return spdlog::level::err;
    case LogLevel::Off:
        return spdlog::level::off;
    }
    return spdlog::level::info;
}

} // namespace

void Log::Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    if (level < s.level || level == LogLevel::Off) return;
    // Counted after the level check: with the level at Off, errors do not raise the count. A muted
    // console does not matter.
    if (level == LogLevel::Error) ++s.errors;
    std::lock_guard lock(s.mutex);
    if (s.writing > 4) return; // a sink that logs while logging: refuse to recurse
    ++s.writing;
    for (LogCapture* c : s.captures)
        c->lines.push_back({level, std::string(text)});
    // The text goes in as an argument, so braces in it are not read as a format.
    if (s.console) s.logger->log(ToSpd(level), "{}", text);
    --s.writing;
}

void Log::SetLevel(LogLevel level) {
    State().level = level;
}
LogLevel Log::Level() {
    return State().level;
}
int Log::ErrorCount() {
    return State().errors;
}
void Log::SetConsoleEnabled(bool enabled) {
    State().console = enabled;
}

// Names match exactly, in lower case; on false, out is left as it was.
bool Log::ParseLevel(std::string_view name, LogLevel& out) {
    static const std::pair<std::string_view, LogLevel> names[] = {
        {"trace", LogLevel::Trace}, {"debug", LogLevel::Debug}, {"info", LogLevel::Info},
        {"warn", LogLevel::Warn},   {"error", LogLevel::Error}, {"off", LogLevel::Off}};
    for (auto& [n, l] : names) {
        if (n == name) {
            out = l;
            return true;
        }
    }
    return false;
}

LogCapture::LogCapture() {
    std::lock_guard lock(State().mutex);
    State().captures.push_back(this);
}
LogCapture::~LogCapture() {
    std::lock_guard lock(State().mutex);
    auto& c = State().captures;
    c.erase(std::remove(c.begin(), c.end(), this), c.end());
}

bool LogCapture::Contains(std::string_view fragment, LogLevel atLeast) const {
    return std::any_of(lines.begin(), lines.end(), [&](const LogLine& l) {
        return l.level >= atLeast && l.text.find(fragment) != std::string::npos;
    });
}

// Counts the given level and those above it: Warn counts warnings and errors.
int LogCapture::Count(LogLevel atLeast) const {
    return static_cast<int>(
        std::count_if(lines.begin(), lines.end(), [&](const LogLine& l) { return l.level >= atLeast; }));
}

// Levels appear as numbers, so a warning reads "[3] text".
std::string LogCapture::Dump() const {
    std::string out;
    for (auto& l : lines) {
        out += fmt::format("[{}] {}\n", static_cast<int>(l.level), l.text);
    }
    return out;
}

} // namespace Engine
