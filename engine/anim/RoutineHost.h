#pragma once
// A component that runs routines for its node (the game's persistent host sits on a kept node).
// Its routines keep running while the node is inactive; they stop when the host is destroyed.
#include "engine/anim/Routine.h"
#include "engine/scene/Component.h"

namespace Engine {

class RoutineHost : public Component {
public:
    RoutineHost() = default;
    ~RoutineHost() override;

    // Runs routine at once up to its first suspension. It stops when owner ends, when this host
    // is destroyed, on StopAll, or through the returned handle.
    RoutineHandle Start(LifetimeToken owner, Routine routine);
    // Stops every routine started on this host.
    void StopAll();
    int RunningCount() const;

protected:
    void OnDestroyed() override;
};

} // namespace Engine
