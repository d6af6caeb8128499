/*
 * Keeps delayed and repeating callbacks in pooled entries and fires them by comparing due times
 * with the game or real clock. After and Every add an entry to the context's service, and Advance
 * walks the entries in creation order once per frame. Cancelling or firing only invalidates a
 * slot; the closure and the slot are released after the outermost walk. IntervalTimer wraps one
 * repeating entry and ties it to a lifetime of its own.
 */
#include "engine/anim/Timers.h"

#include "engine/app/Context.h"
#include "engine/base/Fail.h"
#include "engine/platform/Clock.h"

#include <algorithm>

namespace Engine {

namespace {

// Game and real times are sums of float deltas; this absorbs their rounding.
constexpr double TimeEpsilon = 1e-5;

Timers* Service() {
    return HasContext() ? Ctx().timers.get() : nullptr;
}

} // namespace

void TimerHandle::Cancel() {
    if (Timers* t = Service()) t->Cancel(handle);
}

bool TimerHandle::IsActive() const {
    Timers* t = Service();
    if (!t) return false;
    const Timers::Entry* e = t->pool.Find(handle);
    // An entry whose owner has ended reads as inactive even before Advance drops it.
    return e && !e->cancelled && e->Alive();
}

Timers::Timers() = default;
Timers::~Timers() = default;

TimerHandle Timers::After(LifetimeToken owner, float seconds, std::function<void()> fn, TimeKind kind) {
    return Ctx().timers->Add(std::move(owner), seconds, std::move(fn), kind, false);
}

TimerHandle Timers::Every(LifetimeToken owner, float interval, std::function<void()> fn, TimeKind kind) {
    return Ctx().timers->Add(std::move(owner), interval, std::move(fn), kind, true);
}

TimerHandle Timers::Add(LifetimeToken owner, float seconds, std::function<void()> fn, TimeKind kind, bool repeat) {
    ENG_FAIL_IF_V(!fn, TimerHandle{}, "Timers.{} failed, no callback", repeat ? "Every" : "After");
    if (seconds < 0) {
        Log::Error("Timers.{}: negative time {}, using 0", repeat ? "Every" : "After", seconds);
        seconds = 0;
    }
    const Clock& clock = *Ctx().clock;
    PoolHandle h;
    Entry* e = pool.Acquire(h);
    e->owner = std::move(owner);
    e->second = {};
    // Slots are reused, so a second owner left by an earlier IntervalTimer has to be cleared, or
    // its end would stop this timer too.
    e->hasSecond = false;
    e->fn = std::move(fn);
    e->handle = h;
    e->real = kind == TimeKind::Real;
    e->interval = seconds;
    e->due = (e->real ? clock.RealTime() : clock.GameTime()) + seconds;
    e->createdFrame = clock.Frame();
    e->repeat = repeat;
    e->cancelled = false;
    order.push_back(h.slot);
    return TimerHandle(h);
}

void Timers::Cancel(PoolHandle h) {
    Entry* e = pool.Find(h);
    if (!e || e->cancelled) return;
    // The closure is kept until the sweep in Advance, so a callback may cancel its own timer while
    // it runs.
    e->cancelled = true;
    pool.Invalidate(h.slot);
}

int Timers::ActiveCount() const {
    int n = 0;
    for (std::uint32_t slot : order) {
        const Entry* e = pool.IsLive(slot) ? pool.At(slot) : nullptr;
        n += e && !e->cancelled && e->Alive() ? 1 : 0;
    }
    return n;
}

void Timers::Advance() {
    const Clock& clock = *Ctx().clock;
    const std::uint64_t frame = clock.Frame();
    const double game = clock.GameTime();
    const double real = clock.RealTime();
    ++walking;
    // Timers added by callbacks lie past n and wait for the next frame.
    const std::size_t n = order.size();
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint32_t slot = order[i];
        if (!pool.IsLive(slot)) continue;
        Entry& e = *pool.At(slot);
        if (e.cancelled) continue;
        if (!e.Alive()) {
            Cancel(e.handle);
            continue;
        }
        if (e.createdFrame == frame) continue;
        const double now = e.real ? real : game;
        if (now < e.due - TimeEpsilon) continue;
        if (e.repeat) {
            // Keep the phase unless this frame overshot by a whole interval: then count from now.
            e.due += e.interval;
            // With interval 1 and due 5.0, firing at 5.2 makes the next due time 6.0; firing at
            // 6.3 passes 6.0 as well, so it becomes 7.3. Interval 0 always lands on now and fires
            // again next frame.
            if (e.due <= now) e.due = now + e.interval;
        } else {
            // Ended before the call, so the handle already reads as inactive inside the callback.
            e.cancelled = true;
            pool.Invalidate(slot);
        }
        // The entry stays in place during the call: slots are only reused after the walk.
        SafeCall("Timer callback", e.fn);
    }
    --walking;
    if (walking > 0) return;
    pool.ReleaseEnded(order, [](Entry& e) {
        e.fn = nullptr;
        e.owner = {};
        e.second = {};
    });
}

void IntervalTimer::Start(float interval, std::function<void()> fn, TimeKind kind) {
    handle.Cancel();
    handle = Timers::Every(life, interval, std::move(fn), kind);
}

void IntervalTimer::Start(LifetimeToken owner, float interval, std::function<void()> fn, TimeKind kind) {
    Start(interval, std::move(fn), kind);
    if (Timers* t = Service()) {
        // Finds nothing when Every refused an empty callback. Otherwise the second owner is in
        // place before Advance can see the entry.
        if (Timers::Entry* e = t->pool.Find(handle.handle)) {
            e->second = std::move(owner);
            e->hasSecond = true;
        }
    }
}

void IntervalTimer::Stop() {
    handle.Cancel();
}

} // namespace Engine
