#pragma once
// One started routine: its stack of frames (outermost first) and what it waits for. Internal.
#include "engine/anim/Routine.h"

#include <vector>

namespace Engine::detail {

struct RoutineTask {
    std::vector<Routine::Handle> frames; // outermost first, the running one last
    RoutineWait* wait = nullptr;         // lives in the innermost frame while suspended
    LifetimeToken owner;
    LifetimeToken hostLife;
    RoutineHost* host = nullptr;
    PoolHandle handle;
    bool running = false;       // its code is on the stack
    bool stopRequested = false; // stop at the next suspension
    bool finished = false;      // the outermost frame returned
    bool failed = false;        // an exception left a frame
    bool dying = false;         // frames being destroyed

    void Reset() {
        frames.clear();
        wait = nullptr;
        owner = {};
        hostLife = {};
        host = nullptr;
        handle = {};
        running = stopRequested = finished = failed = dying = false;
    }
};

} // namespace Engine::detail
