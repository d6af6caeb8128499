/*
 * Compares a fresh reading with the last known one each frame and dispatches an event only when
 * they differ; Start dispatches once regardless, so listeners get an initial state.
 */
#include "board/timed/ReachabilityWatcher.h"

#include "core/ZEventSystem.h"
#include "engine/app/Context.h"
#include "engine/base/Fail.h"

namespace Game {

ReachabilityWatcher::Reachability ReachabilityWatcher::ReadDevice() {
    if (reachabilityHook) {
        Reachability read = Reachability::Local;
        // A hook that throws tells nothing new: keep the last known value.
        if (Engine::SafeCall("ReachabilityWatcher.reachabilityHook", [&read] { read = reachabilityHook(); }))
            return read;
        return ReachabilityWatcher::Instance().reachability;
    }
    if (Engine::HasContext() && Engine::Ctx().platform) return Engine::Ctx().platform->Reachability();
    return Reachability::Local;
}

void ReachabilityWatcher::Start() {
    TickedSingleton::Start();
    reachability = ReadDevice();
    ZEventSystem::Dispatch(ZEventType::UpdateOfflineState);
}

void ReachabilityWatcher::OnTick() {
    const Reachability now = ReadDevice();
    if (now == reachability) return;
    // Stored before the dispatch, so a listener that calls IsReachable gets the new value, and the
    // next frame finds no difference to announce.
    reachability = now;
    ZEventSystem::Dispatch(ZEventType::UpdateOfflineState);
}

} // namespace Game
