#pragma once
// Pooled routine runners on the game's persistent routine host.
//
//   RoutineTask::Get()->Run(FadeIn(Ref<Node>(panel)), Life());   // runs until FadeIn ends
//
// A task goes back to the pool by itself when its routine ends, is stopped (StopTask, the owner's
// lifetime ending, StopAllTasks, the host going away) or fails. A holder that keeps the task pointer
// must drop it when the routine ends: the pool may hand the same task to another caller.
#include "core/ObjectPool.h"
#include "core/Singleton.h"
#include "engine/anim/Routine.h"
#include "engine/anim/RoutineHost.h"
#include "engine/base/Lifetime.h"

#include <cstdint>

namespace Game {

// The routine host that outlives scene changes.
class RoutineHost : public ComponentSingleton<RoutineHost, Engine::RoutineHost> {
public:
    static constexpr const char* kNodeName = "Game.RoutineHost";
    // Stops every routine on the host (their tasks return to the pool).
    void StopAllTasks() { StopAll(); }
};

class RoutineTask : public PooledObject<RoutineTask> {
public:
    // Starts routine on the host unless this task is already running; runs at once up to the
    // routine's first suspension. The routine also stops when owner ends. Returns this task.
    RoutineTask* Run(Engine::Routine routine, Engine::LifetimeToken owner = Engine::LifetimeToken::Forever());
    // Stops the routine and returns the task to the pool; nothing when it is not running.
    void StopTask();

    bool IsRunning() const { return running; }
    // Nothing pauses a task; the flag is kept for callers that read it.
    bool IsPaused() const { return paused; }

    void Dispose();

private:
    friend class TaskEnd;
    static Engine::Routine Wrap(RoutineTask* task, std::uint64_t run, Engine::Routine inner);
    void Finished(std::uint64_t run);

    Engine::RoutineHandle handle;
    bool paused = false;
    bool running = false;
    std::uint64_t runs = 0; // counts Run calls over the task's pooled life, to tell its runs apart
};

} // namespace Game
