#pragma once
// Timers: delayed and repeating callbacks bound to an owner's lifetime, fired in frame phase 8.
//
//   Timers::After(Life(), 2.f, [this] { Reload(); });
//   IntervalTimer refresh;   // a member: cancelled when its owner is destroyed
//   refresh.Start(1.f, [this] { RefreshLabel(); });
//
// - A timer made in frame N fires in frame N+1 at the earliest, then in the first frame whose
//   time (game or real) has reached its due time.
// - An interval fires at most once per frame. After a frame that overshot its due time by a whole
//   interval or more, the next due time counts from that frame (no burst of catch-up calls);
//   otherwise it keeps its phase.
// - When the owner's lifetime ends the timer is dropped without firing. Callbacks run through
//   SafeCall and may cancel their own or other timers, or start new ones (first checked next frame).
#include "engine/anim/HandlePool.h"
#include "engine/base/Lifetime.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace Engine {

enum class TimeKind { Game, Real };

class TimerHandle {
public:
    TimerHandle() = default;
    void Cancel();
    // Not fired yet (After) or not cancelled (Every).
    bool IsActive() const;
    bool operator==(const TimerHandle&) const = default;

private:
    friend class Timers;
    friend class IntervalTimer;
    explicit TimerHandle(PoolHandle h) : handle(h) {}
    PoolHandle handle;
};

class Timers {
public:
    Timers();
    ~Timers();
    Timers(const Timers&) = delete;
    Timers& operator=(const Timers&) = delete;

    // Calls fn once, seconds from now.
    static TimerHandle After(LifetimeToken owner, float seconds, std::function<void()> fn,
                             TimeKind kind = TimeKind::Game);
    // Calls fn every interval seconds (0: every frame) until cancelled or the owner ends.
    static TimerHandle Every(LifetimeToken owner, float interval, std::function<void()> fn,
                             TimeKind kind = TimeKind::Game);

    // Frame phase 8.
    void Advance();
    int ActiveCount() const;

private:
    friend class TimerHandle;
    friend class IntervalTimer;
    struct Entry {
        LifetimeToken owner;
        LifetimeToken second; // IntervalTimer's owner, when it gave one
        bool hasSecond = false;
        bool Alive() const { return owner.Alive() && (!hasSecond || second.Alive()); }
        std::function<void()> fn;
        PoolHandle handle;
        double due = 0;
        double interval = 0;
        std::uint64_t createdFrame = 0;
        bool repeat = false;
        bool real = false;
        bool cancelled = false;
    };
    TimerHandle Add(LifetimeToken owner, float seconds, std::function<void()> fn, TimeKind kind, bool repeat);
    void Cancel(PoolHandle h);

    HandlePool<Entry> pool;
    std::vector<std::uint32_t> order;
    int walking = 0;
};

// An interval timer owned by value: stops when destroyed (it carries its own lifetime, so the
// callback never outlives the object holding it). Start again to replace the running one.
class IntervalTimer {
public:
    IntervalTimer() = default;
    IntervalTimer(const IntervalTimer&) = delete;
    IntervalTimer& operator=(const IntervalTimer&) = delete;
    ~IntervalTimer() = default; // ending `life` stops the timer

    void Start(float interval, std::function<void()> fn, TimeKind kind = TimeKind::Game);
    // Also stops when owner ends (a component's lifetime ends at Destroy, before the member goes).
    void Start(LifetimeToken owner, float interval, std::function<void()> fn, TimeKind kind = TimeKind::Game);
    void Stop();
    bool IsActive() const { return handle.IsActive(); }

private:
    Lifetime life;
    TimerHandle handle;
};

} // namespace Engine
