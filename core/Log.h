#pragma once
// The game's log facility. Every failure and trace of the game goes through here.
//
//   Log::Info("text");                       // plain
//   Log::Error("bad id {0} in {1}", id, name); // formatted; the format is checked at compile time
//
// Enabled is a compile-time switch: with it off every call compiles to nothing but the evaluation of
// its arguments. Our builds keep it on (failures must be visible) and write to the engine's log.
#include "engine/base/Log.h"

#include <fmt/format.h>

#include <string_view>
#include <utility>

#ifndef GAME_LOG_ENABLED
#define GAME_LOG_ENABLED 1
#endif

namespace Game {

class Log {
public:
    static constexpr bool Enabled = GAME_LOG_ENABLED != 0;

    static void Debug(std::string_view text) { Write(Engine::LogLevel::Debug, text); }
    static void Info(std::string_view text) { Write(Engine::LogLevel::Info, text); }
    static void Warn(std::string_view text) { Write(Engine::LogLevel::Warn, text); }
    static void Error(std::string_view text) { Write(Engine::LogLevel::Error, text); }

    template <class... A>
    requires(sizeof...(A) > 0) static void Debug(fmt::format_string<A...> f, A&&... a) {
        Format(Engine::LogLevel::Debug, f, std::forward<A>(a)...);
    }
    template <class... A>
    requires(sizeof...(A) > 0) static void Info(fmt::format_string<A...> f, A&&... a) {
        Format(Engine::LogLevel::Info, f, std::forward<A>(a)...);
    }
    template <class... A>
    requires(sizeof...(A) > 0) static void Warn(fmt::format_string<A...> f, A&&... a) {
        Format(Engine::LogLevel::Warn, f, std::forward<A>(a)...);
    }
    template <class... A>
    requires(sizeof...(A) > 0) static void Error(fmt::format_string<A...> f, A&&... a) {
        Format(Engine::LogLevel::Error, f, std::forward<A>(a)...);
    }

private:
    static void Write(Engine::LogLevel level, std::string_view text) {
        if constexpr (Enabled) Engine::Log::Write(level, text);
    }
    template <class... A> static void Format(Engine::LogLevel level, fmt::format_string<A...> f, A&&... a) {
        if constexpr (Enabled) {
            if (level < Engine::Log::Level()) return;
            try {
                Engine::Log::Write(level, fmt::format(f, std::forward<A>(a)...));
            } catch (...) {
                // A value whose formatting fails must not take the caller down with it.
                const fmt::string_view raw = f;
                Engine::Log::Write(level, std::string_view(raw.data(), raw.size()));
            }
        }
    }
};

} // namespace Game
