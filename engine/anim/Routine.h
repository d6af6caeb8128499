#pragma once
// Routines: C++20 coroutines that span frames.
//
//   Routine Board::Fly(Ref<Node> item, Vec3 to) {        // a member or free function, arguments by value
//       InputBlock block;                                 // RAII: unblocks even when the routine is stopped
//       co_await WaitTween(Tweens::Move(item.Get(), to, 0.3f));
//       if (!item) co_return;                             // recheck Refs after every suspension
//       co_await WaitGame(0.5f);
//       co_await Land(item);                              // a nested routine, run to its end
//   }
//   host->Start(Life(), Fly(item, target));               // runs at once up to the first co_await
//
// Rules
// - Start runs the routine at once up to its first suspension; after that the Routines service
//   resumes it in frame phase 7, at most once per frame.
// - WaitFrame() resumes in a later frame, never the one it suspended in. WaitGame(s) / WaitReal(s)
//   resume in the first later frame whose game / real time is at least the suspension time + s;
//   game time stands still at time scale 0. Until(pred) / While(pred) check pred once per frame
//   from the next resume on (never at once). WaitTween(t) resumes when t completes or is killed,
//   at once if it already has. WaitLoad(op) resumes when the scene load is done.
// - co_await Child(args) starts the nested routine at once and goes on when it ends.
// - Stop() destroys the frames innermost first (so locals run their destructors, deepest first).
//   A routine stopped from its own code (itself, its host's StopAll, its owner ending) stops at
//   its next suspension. The owner's lifetime ending, the host being destroyed or StopAll stop it.
// - An exception that leaves a routine ends the whole routine (nested ones included) with an
//   error log line.
//
// Pitfalls
// - Never make a capturing lambda a coroutine: the frame keeps a pointer to the lambda object, which
//   dies long before the routine. Use member or free functions.
// - Never write a lambda that captures by value inside a co_await expression
//   (co_await Wait([list] {...})): GCC 12 destroys that closure twice (a double free of what it captured).
//   Name it first: auto pred = [list] {...}; co_await Wait(std::move(pred));
// - Take parameters by value. A reference parameter dangles after the first suspension.
// - Hold Ref<T>, never raw pointers, across co_await, and recheck them after it.
// - Code after a suspension does not run when the routine is stopped. Anything that must be
//   balanced (input blocks, counters, flags) belongs in an RAII guard whose destructor undoes it.
#include "engine/anim/HandlePool.h"
#include "engine/anim/Tween.h"
#include "engine/base/Lifetime.h"
#include "engine/base/Recycled.h"

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Engine {

class RoutineHost;
class Routines;
class SceneLoad;

namespace detail {
struct RoutineTask;
class RoutineWait;
} // namespace detail

// The return type of every routine function.
class [[nodiscard]] Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        detail::RoutineTask* task = nullptr;
        // A routine's frame takes the memory of one that ended (routines started every few seconds, children
        // awaited in loops).
        static void* operator new(std::size_t size) { return Recycled::Allocate(size); }
        static void operator delete(void* p, std::size_t size) noexcept { Recycled::Free(p, size); }
        Routine get_return_object() noexcept { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() const noexcept { return {}; }
        FinalAwaiter final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception() noexcept;
    };

    // co_await on a routine runs it as a nested step of the awaiting one.
    class ChildAwaiter {
    public:
        explicit ChildAwaiter(Handle c) : child(c) {}
        ChildAwaiter(ChildAwaiter&& o) noexcept : child(std::exchange(o.child, {})), owned(o.owned) {}
        ChildAwaiter(const ChildAwaiter&) = delete;
        ChildAwaiter& operator=(const ChildAwaiter&) = delete;
        ChildAwaiter& operator=(ChildAwaiter&&) = delete;
        ~ChildAwaiter() {
            if (owned && child) child.destroy();
        }
        bool await_ready() const noexcept { return !child; }
        std::coroutine_handle<> await_suspend(Handle parent) noexcept;
        void await_resume() noexcept;

    private:
        Handle child;
        bool owned = true; // until the child's frame is handed to the running routine
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : handle(std::exchange(o.handle, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle = std::exchange(o.handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    explicit operator bool() const { return static_cast<bool>(handle); }
    ChildAwaiter operator co_await() && noexcept { return ChildAwaiter(std::exchange(handle, {})); }

private:
    friend class Routines;
    explicit Routine(Handle h) : handle(h) {}
    void Reset() {
        if (handle) handle.destroy();
        handle = {};
    }
    Handle handle;
};

// A running routine. Dead once it ends or is stopped; using a dead handle does nothing.
class RoutineHandle {
public:
    RoutineHandle() = default;
    void Stop();
    bool IsRunning() const;
    bool operator==(const RoutineHandle&) const = default;

private:
    friend class Routines;
    explicit RoutineHandle(PoolHandle h) : handle(h) {}
    PoolHandle handle;
};

namespace detail {

// Base of the things a routine can wait for. The awaiter lives in the suspended frame; the
// service asks it each frame whether the routine may go on.
class RoutineWait {
public:
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
    // Checked once per frame while suspended.
    virtual bool Ready() = 0;

protected:
    RoutineWait() = default;
    RoutineWait(const RoutineWait&) = default;
    RoutineWait& operator=(const RoutineWait&) = default;
    ~RoutineWait() = default;
    // At the suspension: false when the routine may go on at once.
    virtual bool Begin() = 0;
};

class FrameWait final : public RoutineWait {
public:
    bool Ready() override;

private:
    bool Begin() override;
    std::uint64_t frame = 0;
};

class TimeWait final : public RoutineWait {
public:
    TimeWait(double s, bool realTime) : seconds(s), real(realTime) {}
    bool Ready() override;

private:
    bool Begin() override;
    double seconds;
    bool real;
    std::uint64_t frame = 0;
    double target = 0;
};

class PredicateWait final : public RoutineWait {
public:
    PredicateWait(std::function<bool()> p, bool until) : pred(std::move(p)), wanted(until) {}
    bool Ready() override;

private:
    bool Begin() override { return true; }
    std::function<bool()> pred;
    bool wanted;
};

class TweenWait final : public RoutineWait {
public:
    explicit TweenWait(Tween t) : tween(t) {}
    bool Ready() override { return !tween.IsActive(); }

private:
    bool Begin() override { return tween.IsActive(); }
    Tween tween;
};

class LoadWait final : public RoutineWait {
public:
    explicit LoadWait(std::shared_ptr<SceneLoad> op) : load(std::move(op)) {}
    bool Ready() override;

private:
    bool Begin() override;
    std::shared_ptr<SceneLoad> load;
};

} // namespace detail

inline detail::FrameWait WaitFrame() {
    return {};
}
inline detail::TimeWait WaitGame(float seconds) {
    return {seconds, false};
}
inline detail::TimeWait WaitReal(float seconds) {
    return {seconds, true};
}
inline detail::PredicateWait Until(std::function<bool()> pred) {
    return {std::move(pred), true};
}
inline detail::PredicateWait While(std::function<bool()> pred) {
    return {std::move(pred), false};
}
inline detail::TweenWait WaitTween(Tween tween) {
    return detail::TweenWait(tween);
}
inline detail::LoadWait WaitLoad(std::shared_ptr<SceneLoad> load) {
    return detail::LoadWait(std::move(load));
}

class Routines {
public:
    Routines();
    ~Routines();
    Routines(const Routines&) = delete;
    Routines& operator=(const Routines&) = delete;

    // Frame phase 7: resumes every routine whose wait is over.
    void Resume();
    // An engine-owned host for owners that are not nodes (services, plain objects).
    RoutineHost& Global();
    // Routines running on every host.
    int RunningCount() const;
    // Stops every routine of every host.
    void StopAll();

private:
    friend class RoutineHost;
    friend class RoutineHandle;
    friend struct Routine::promise_type;
    RoutineHandle Launch(RoutineHost& host, LifetimeToken owner, Routine routine);
    void Stop(PoolHandle h);
    bool IsRunning(PoolHandle h) const;
    void StopHost(const RoutineHost* host);
    int CountHost(const RoutineHost* host) const;
    void ResumeTask(detail::RoutineTask& t);
    void Settle(detail::RoutineTask& t);
    void Destroy(detail::RoutineTask& t);

    HandlePool<detail::RoutineTask> pool;
    std::vector<std::uint32_t> order; // task slots in start order
    std::unique_ptr<RoutineHost> global;
    int walking = 0;
};

} // namespace Engine
