#pragma once
// Engine-wide log: a spdlog logger with an optional capture sink for tests.
#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class LogLevel { Trace = 0, Debug, Info, Warn, Error, Off };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    static void Write(LogLevel level, std::string_view text);
    template <class... A> static void Trace(fmt::format_string<A...> f, A&&... a) { Fmt(LogLevel::Trace, f, a...); }
    template <class... A> static void Debug(fmt::format_string<A...> f, A&&... a) { Fmt(LogLevel::Debug, f, a...); }
    template <class... A> static void Info(fmt::format_string<A...> f, A&&... a) { Fmt(LogLevel::Info, f, a...); }
    template <class... A> static void Warn(fmt::format_string<A...> f, A&&... a) { Fmt(LogLevel::Warn, f, a...); }
    template <class... A> static void Error(fmt::format_string<A...> f, A&&... a) { Fmt(LogLevel::Error, f, a...); }

    // Messages below this level are dropped (stderr and captures alike).
    static void SetLevel(LogLevel level);
    static LogLevel Level();
    static bool ParseLevel(std::string_view name, LogLevel& out);
    // Number of error lines written since start (for --strict).
    static int ErrorCount();
    // Mute the stderr sink (captures still receive lines); tests use this to keep output short.
    static void SetConsoleEnabled(bool enabled);

private:
    template <class... A> static void Fmt(LogLevel level, fmt::string_view f, A&... a) {
        if (level < Level()) return;
        Write(level, fmt::vformat(f, fmt::make_format_args(a...)));
    }
    friend class LogCapture;
};

// Collects every log line written while it lives (nested captures all receive lines).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& Lines() const { return lines; }
    bool Contains(std::string_view fragment, LogLevel atLeast = LogLevel::Trace) const;
    int Count(LogLevel atLeast) const;
    int Errors() const { return Count(LogLevel::Error); }
    void Clear() { lines.clear(); }
    std::string Dump() const;

private:
    std::vector<LogLine> lines;
    friend class Log;
};

} // namespace Engine
