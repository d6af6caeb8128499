#pragma once
// Follows the device's network reachability and announces every change with UpdateOfflineState (no
// arguments), to which the offline screen listens. The reachability is read once a frame.
//
// The reading comes from the reachability hook that the native layer installs; without one, the engine
// platform's value (reachable by a local network unless the app runs offline).
#include "core/Singleton.h"
#include "engine/platform/Platform.h"

#include <functional>

namespace Game {

class ReachabilityWatcher : public TickedSingleton<ReachabilityWatcher> {
    friend class Singleton<ReachabilityWatcher>;

public:
    using Reachability = Engine::NetworkReachability;
    using ReachabilityHook = std::function<Reachability()>;
    static void SetReachabilityHook(ReachabilityHook hook) { reachabilityHook = std::move(hook); }
    static const ReachabilityHook& GetReachabilityHook() { return reachabilityHook; }

    // Registers with the frame ticker, reads the reachability and dispatches UpdateOfflineState.
    void Start() override;
    // True unless the last reading says the network is not reachable.
    bool IsReachable() const { return reachability != Reachability::None; }
    Reachability GetReachability() const { return reachability; }

    // The device's reachability now.
    static Reachability ReadDevice();

protected:
    void OnTick() override;

private:
    ReachabilityWatcher() = default;

    Reachability reachability = Reachability::Local;
    static inline ReachabilityHook reachabilityHook;
};

} // namespace Game
