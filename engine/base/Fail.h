#pragma once
// Failure convention: log the message and return early. No exception leaves a module.
#include "engine/base/Log.h"

#include <exception>
#include <string_view>
#include <utility>

#define ENG_FAIL_IF(cond, ...)                                                                                         \
    do {                                                                                                               \
        if (cond) {                                                                                                    \
            ::Engine::Log::Error(__VA_ARGS__);                                                                         \
            return;                                                                                                    \
        }                                                                                                              \
    } while (0)

#define ENG_FAIL_IF_V(cond, value, ...)                                                                                \
    do {                                                                                                               \
        if (cond) {                                                                                                    \
            ::Engine::Log::Error(__VA_ARGS__);                                                                         \
            return value;                                                                                              \
        }                                                                                                              \
    } while (0)

namespace Engine {

// Runs a callback that belongs to someone else (a hook, a handler, a tween or timer callback).
// An exception is logged with the owner's description and swallowed. Returns false if it threw.
template <class F, class... A> bool SafeCall(std::string_view owner, F&& fn, A&&... args) {
    try {
        std::forward<F>(fn)(std::forward<A>(args)...);
        return true;
    } catch (const std::exception& e) {
        Log::Error("{}: callback threw: {}", owner, e.what());
    } catch (...) {
        Log::Error("{}: callback threw an unknown exception", owner);
    }
    return false;
}

} // namespace Engine
