/*
 * Keeps a list of named handlers and runs the one that matches an incoming message while its owner
 * is alive.
 */
#include "engine/platform/NativeReceiver.h"

#include "engine/base/Fail.h"
#include "engine/scene/Node.h"

#include <algorithm>

namespace Engine {

void NativeReceiver::On(std::string method, LifetimeToken owner, Handler fn) {
    ENG_FAIL_IF(!fn, "NativeReceiver.On: no handler for {}", method);
    // Dropping the old entry first keeps one entry per method, so OnMessage can stop at its first
    // live match.
    Off(method);
    handlers.push_back({std::move(method), std::move(owner), std::move(fn)});
}

void NativeReceiver::Off(const std::string& method) {
    std::erase_if(handlers, [&](const Entry& e) { return e.method == method; });
}

bool NativeReceiver::Handles(const std::string& method) const {
    return std::any_of(handlers.begin(), handlers.end(),
                       [&](const Entry& e) { return e.method == method && e.owner.Alive(); });
}

void NativeReceiver::OnMessage(const std::string& method, const std::string& payload) {
    for (const auto& e : handlers) {
        // An entry whose owner died stays listed until On or Off removes it, but counts as no
        // handler.
        if (e.method != method || !e.owner.Alive()) continue;
        Handler fn = e.fn; // the handler may replace itself
        SafeCall("NativeReceiver handler", fn, payload);
        // Leave the loop at once: the handler may have called On or Off, which invalidates its
        // iterators.
        return;
    }
    Log::Warn("NativeReceiver on {}: no handler for {}", GetNode() ? GetNode()->Name() : std::string("?"), method);
}

} // namespace Engine
