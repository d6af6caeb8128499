/*
 * Runs coroutines as tasks that span frames, each task holding a stack of nested frames.
 * RoutineHost::Start hands a coroutine to Routines::Launch, which runs it to its first suspension;
 * there an awaiter registers itself as the task's wait, and Routines::Resume asks that wait in
 * later frames whether to go on. A nested routine pushes its frame on the same task and passes
 * control back to its parent when it ends. Every task ends through Destroy, and its slot stays in
 * order until the outermost Resume releases it.
 */
#include "engine/anim/Routine.h"

#include "engine/anim/RoutineHost.h"
#include "engine/anim/RoutineTask.h"
#include "engine/app/Context.h"
#include "engine/base/Fail.h"
#include "engine/platform/Clock.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

#include <exception>
#include <string>

namespace Engine {

using detail::RoutineTask;

namespace {

// Game and real times are sums of float deltas; this absorbs their rounding.
constexpr double TimeEpsilon = 1e-5;

// The lifetime token is asked before the host pointer is used, since a task can briefly outlast
// its host.
std::string HostName(const RoutineTask* t) {
    if (!t || !t->host) return "a routine";
    if (!t->hostLife.Alive()) return "a destroyed host";
    if (!t->host->GetNode()) return "the engine host";
    return t->host->Describe();
}

Routines* Service() {
    return HasContext() ? Ctx().routines.get() : nullptr;
}

} // namespace

// --- coroutine plumbing ---

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    // Reached when a frame has run to its end. The no-op handle gives control back to ResumeTask,
    // which destroys the frames that are left; a parent's handle goes on at once inside the same
    // ResumeTask call.
    RoutineTask* t = h.promise().task;
    if (!t || t->failed || t->stopRequested) return std::noop_coroutine();
    if (t->frames.size() > 1) return t->frames[t->frames.size() - 2]; // the parent's ChildAwaiter frees h
    t->finished = true;
    return std::noop_coroutine();
}

// Called from within the coroutine's catch handler, so the bare throw finds the exception again.
// The frame then still reaches its final suspension, where failed keeps the parent from going on.
void Routine::promise_type::unhandled_exception() noexcept {
    std::string what = "unknown exception";
    try {
        throw;
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    Log::Error("Routine on {} threw and was stopped: {}", HostName(task), what);
    if (task) task->failed = true;
}

std::coroutine_handle<> Routine::ChildAwaiter::await_suspend(Handle parent) noexcept {
    RoutineTask* t = parent.promise().task;
    if (!t || t->stopRequested) return std::noop_coroutine(); // the child never runs; freed with us
    child.promise().task = t;
    // On top, because ResumeTask resumes frames.back() and the parent has to wait for the child.
    t->frames.push_back(child);
    // The task now destroys this frame; the awaiter's destructor must not free it a second time.
    owned = false;
    return child;
}

void Routine::ChildAwaiter::await_resume() noexcept {
    if (owned || !child) return;
    RoutineTask* t = child.promise().task;
    if (t && !t->frames.empty() && t->frames.back() == child) t->frames.pop_back();
    child.destroy();
    child = {};
}

bool detail::RoutineWait::await_suspend(Routine::Handle h) {
    RoutineTask* t = h.promise().task;
    bool suspend = Begin();
    if (!t) return suspend;
    // A wait that is already over goes on without suspending. With a stop pending it suspends all
    // the same, because the frames can be destroyed only once their code is off the stack.
    if (!suspend && !t->stopRequested) return false;
    t->wait = this;
    return true;
}

bool detail::FrameWait::Begin() {
    frame = Ctx().clock->Frame();
    return true;
}
bool detail::FrameWait::Ready() {
    return Ctx().clock->Frame() > frame;
}

bool detail::TimeWait::Begin() {
    const Clock& c = *Ctx().clock;
    frame = c.Frame();
    // WaitGame(0.5f) at game time 2.0 gives target 2.5. For 0 seconds the time test passes at
    // once, and the frame test in Ready still holds the routine until a later frame.
    target = (real ? c.RealTime() : c.GameTime()) + seconds;
    return true;
}
bool detail::TimeWait::Ready() {
    const Clock& c = *Ctx().clock;
    return c.Frame() > frame && (real ? c.RealTime() : c.GameTime()) >= target - TimeEpsilon;
}

bool detail::PredicateWait::Ready() {
    // An empty predicate counts as met, so it cannot hold a routine forever. Until waits for true,
    // While for false.
    return !pred || pred() == wanted;
}

bool detail::LoadWait::Begin() {
    if (!load) {
        Log::Error("WaitLoad: no scene load to wait for, going on at once");
        return false;
    }
    return !load->IsDone();
}
bool detail::LoadWait::Ready() {
    return !load || load->IsDone();
}

// --- handle ---

void RoutineHandle::Stop() {
    if (Routines* r = Service()) r->Stop(handle);
}

bool RoutineHandle::IsRunning() const {
    Routines* r = Service();
    return r && r->IsRunning(handle);
}

// --- host ---

RoutineHost::~RoutineHost() {
    StopAll();
}

RoutineHandle RoutineHost::Start(LifetimeToken owner, Routine routine) {
    ENG_FAIL_IF_V(!routine, RoutineHandle{}, "RoutineHost.Start failed, no routine");
    ENG_FAIL_IF_V(IsDestroyed() || !Life().Alive(), RoutineHandle{}, "RoutineHost.Start failed, {} is destroyed",
                  Describe());
    return Ctx().routines->Launch(*this, std::move(owner), std::move(routine));
}

void RoutineHost::StopAll() {
    if (Routines* r = Service()) r->StopHost(this);
}

int RoutineHost::RunningCount() const {
    Routines* r = Service();
    return r ? r->CountHost(this) : 0;
}

void RoutineHost::OnDestroyed() {
    StopAll();
}

// --- service ---

Routines::Routines() = default;

Routines::~Routines() {
    for (std::uint32_t slot : order) {
        if (pool.IsLive(slot)) Destroy(*pool.At(slot));
    }
    global.reset();
}

RoutineHost& Routines::Global() {
    if (!global) global = std::make_unique<RoutineHost>();
    return *global;
}

int Routines::RunningCount() const {
    int n = 0;
    for (std::uint32_t slot : order)
        n += pool.IsLive(slot) ? 1 : 0;
    return n;
}

int Routines::CountHost(const RoutineHost* host) const {
    int n = 0;
    for (std::uint32_t slot : order) {
        if (pool.IsLive(slot) && pool.At(slot)->host == host) ++n;
    }
    return n;
}

void Routines::StopAll() {
    // Fixed count and access by index: destructors run by Stop may launch routines, which makes
    // order grow and reallocate. Those newcomers are left running.
    const std::size_t n = order.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (pool.IsLive(order[i])) Stop(pool.At(order[i])->handle);
    }
}

void Routines::StopHost(const RoutineHost* host) {
    const std::size_t n = order.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (!pool.IsLive(order[i])) continue;
        RoutineTask* t = pool.At(order[i]);
        if (t->host == host) Stop(t->handle);
    }
}

RoutineHandle Routines::Launch(RoutineHost& host, LifetimeToken owner, Routine routine) {
    // Taken out of routine, whose destructor would otherwise free the frame as well.
    Routine::Handle h = std::exchange(routine.handle, {});
    if (!owner.Alive()) {
        h.destroy();
        return {};
    }
    PoolHandle ph;
    RoutineTask* t = pool.Acquire(ph);
    t->Reset();
    t->handle = ph;
    t->owner = std::move(owner);
    t->host = &host;
    t->hostLife = host.Life().Token();
    h.promise().task = t;
    t->frames.push_back(h);
    // Listed before the first run, so the routine's own code can already stop it through its host.
    order.push_back(ph.slot);
    ResumeTask(*t);
    return RoutineHandle(ph);
}

void Routines::Stop(PoolHandle h) {
    RoutineTask* t = pool.Find(h);
    if (!t || t->dying) return;
    // A frame cannot be destroyed while its code is on the stack.
    if (t->running) {
        t->stopRequested = true; // acts at its next suspension
        return;
    }
    Destroy(*t);
}

bool Routines::IsRunning(PoolHandle h) const {
    return pool.Find(h) != nullptr;
}

void Routines::ResumeTask(RoutineTask& t) {
    if (t.frames.empty()) return;
    // Cleared first, so a task that suspends without registering a new wait is dropped by the next
    // Resume.
    t.wait = nullptr;
    t.running = true;
    t.frames.back().resume();
    t.running = false;
    Settle(t);
}

void Routines::Settle(RoutineTask& t) {
    if (t.finished || t.failed || t.stopRequested || !t.owner.Alive() || !t.hostLife.Alive()) Destroy(t);
}

void Routines::Destroy(RoutineTask& t) {
    if (t.dying || !pool.IsLive(t.handle.slot)) return;
    // Marked and invalidated before any frame goes: destructors of locals that ask for this
    // routine find it ended, and a routine they launch cannot take this slot, which is not free
    // yet.
    t.dying = true;
    t.wait = nullptr;
    pool.Invalidate(t.handle.slot);
    // Innermost first: a nested routine's locals go before those of the routine awaiting it.
    while (!t.frames.empty()) {
        Routine::Handle h = t.frames.back();
        t.frames.pop_back();
        h.destroy();
    }
}

void Routines::Resume() {
    ++walking;
    // Routines launched during the walk lie past n. They had their first run in Launch and are
    // first asked next frame.
    const std::size_t n = order.size();
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint32_t slot = order[i];
        if (!pool.IsLive(slot)) continue;
        RoutineTask& t = *pool.At(slot);
        if (t.running || t.dying) continue;
        if (t.stopRequested || !t.owner.Alive() || !t.hostLife.Alive() || !t.wait) {
            Destroy(t);
            continue;
        }
        bool ready = false;
        try {
            ready = t.wait->Ready();
        } catch (const std::exception& e) {
            Log::Error("Routine on {} stopped, its wait condition threw: {}", HostName(&t), e.what());
            Destroy(t);
            continue;
        } catch (...) {
            Log::Error("Routine on {} stopped, its wait condition threw an unknown exception", HostName(&t));
            Destroy(t);
            continue;
        }
        if (ready) ResumeTask(t);
    }
    --walking;
    // An inner walk must not compact order while an outer one still indexes it.
    if (walking > 0) return;
    // Free the slots of ended routines.
    pool.ReleaseEnded(order, [](auto& task) { task.Reset(); });
}

} // namespace Engine
