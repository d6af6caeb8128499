#include "app/NetworkPoller.h"

#include "core/GameClock.h"
#include "core/Log.h"
#include "engine/app/Context.h"
#include "systems/services/desktop/DesktopNative.h"

namespace Game {

void NetworkPoller::StartFrom(Engine::NetworkReachability first) {
    last = first;
    nextPoll = GameClock::EngineTime() + PollSeconds;
    Start();
}

void NetworkPoller::OnTick() {
    const double now = GameClock::EngineTime();
    if (now < nextPoll) return;
    nextPoll = now + PollSeconds;
    const Engine::NetworkReachability read = DesktopNative::SystemReachability(netRoot);
    if (read == last) return;
    last = read;
    if (!Engine::HasContext() || !Engine::Ctx().platform) return;
    Log::Info("NetworkPoller: the system's network is {0}", read == Engine::NetworkReachability::None ? "gone" : "back");
    Engine::Ctx().platform->SetReachability(read);
}

} // namespace Game
