#include "core/RoutineTask.h"

#include <utility>

namespace Game {

// Lives in the wrapper routine's frame: however that routine ends (its end, a stop, a failure, the
// host going away), the task of that very run goes back to the pool.
class TaskEnd {
public:
    TaskEnd(RoutineTask* t, std::uint64_t r) : task(t), run(r) {}
    TaskEnd(const TaskEnd&) = delete;
    TaskEnd& operator=(const TaskEnd&) = delete;
    ~TaskEnd() { task->Finished(run); }

private:
    RoutineTask* task;
    std::uint64_t run;
};

Engine::Routine RoutineTask::Wrap(RoutineTask* task, std::uint64_t run, Engine::Routine inner) {
    TaskEnd end(task, run);
    if (!inner) co_return;
    co_await std::move(inner);
}

RoutineTask* RoutineTask::Run(Engine::Routine routine, Engine::LifetimeToken owner) {
    if (running) return this;
    running = true;
    const std::uint64_t run = ++runs;
    Engine::RoutineHandle started =
        RoutineHost::Instance()->Start(std::move(owner), Wrap(this, run, std::move(routine)));
    // The routine may already have ended (and this task gone back to the pool) inside Start.
    if (running && runs == run) handle = started;
    return this;
}

void RoutineTask::Finished(std::uint64_t run) {
    if (run != runs || !running) return; // stopped through StopTask, or a later run of the task
    running = false;
    handle = {};
    Release(this);
}

void RoutineTask::StopTask() {
    if (!running) return;
    running = false;
    Engine::RoutineHandle h = std::exchange(handle, {});
    h.Stop();
    Release(this);
}

void RoutineTask::Dispose() {
    handle = {};
    paused = false;
    running = false;
}

} // namespace Game
