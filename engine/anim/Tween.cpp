/*
 * Animates values over time through pooled TweenCore objects, which are either leaves with a track
 * that writes a value or sequences of children and calls. Handles look up their core on each use,
 * so a setter on an ended tween does nothing. Each frame Advance moves the top-level tweens: Run
 * handles delay, start and end, PlayRange splits the step into loop passes, and PassRange places a
 * leaf or steps a sequence, which calls Run on its children. Seeking and completing use the Place
 * methods, which write values without callbacks. Callbacks may kill or complete tweens in
 * mid-walk, so the walk checks ended and Halted after them, and memory is freed only at the end of
 * Advance.
 */
#include "engine/anim/Tween.h"

#include "engine/anim/TweenCore.h"
#include "engine/app/Context.h"
#include "engine/base/Fail.h"
#include "engine/platform/Clock.h"
#include "engine/render/Drawable.h"
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Engine {

using detail::TweenCore;

namespace {

// A single advance never walks more loop passes than this; a longer step jumps ahead.
constexpr std::int64_t MaxPassesPerStep = 64;
constexpr double Infinity = std::numeric_limits<double>::infinity();

// Turns a node about z. The end angle is kept in two forms: to is what the interpolation runs
// towards, end is what is written when the tween arrives.
class RotateTrack final : public detail::TweenTrack {
public:
    RotateTrack(Node* n, float deg, RotateMode m) : node(n), target(deg), mode(m) {}
    void Capture(bool byOffset) override {
        // Read when the tween starts, not when it is made, so earlier tweens in a sequence have
        // already had their effect.
        float current = node->LocalEuler().z;
        from = current;
        if (start.kind != detail::StartValue::Kind::None) detail::ConvertStart(start, current, from);
        if (byOffset) {
            // An offset is taken as it stands, whatever the mode: 720 makes two full turns.
            to = end = from + target;
        } else if (mode == RotateMode::Full) {
            to = end = target;
        } else {
            // The shorter way round, with delta brought into (-180, 180]. From 350 to 10, fmod
            // gives -340, which becomes 20, so the turn runs from 350 to 370 and finally writes
            // 10. An exact half turn always goes in the positive direction.
            float delta = std::fmod(target - from, 360.f);
            if (delta > 180.f) delta -= 360.f;
            if (delta <= -180.f) delta += 360.f;
            to = from + delta;
            end = target; // the angle asked for, not an unwrapped equivalent
        }
    }
    // The exact ends bypass Lerp, so no rounding is left in the final angle. An overshooting ease
    // can give k outside 0 to 1, which goes through Lerp.
    void Apply(float k) override { node->SetLocalRotationZ(k == 0.f ? from : (k == 1.f ? end : Lerp(from, to, k))); }
    // Used for speed-based tweens: 90 degrees at speed 45 take 2 seconds.
    float Distance() const override { return std::fabs(to - from); }
    bool SetStart(const detail::StartValue& s) override {
        if (s.kind != detail::StartValue::Kind::Float) return false;
        // Read by Capture, which runs once per tween, so a value set after that has no effect.
        start = s;
        return true;
    }

private:
    // Held as a bare pointer. Rotate binds the tween to this node's lifetime, and the service asks
    // Alive before it calls Capture or Apply.
    Node* node;
    float target;
    RotateMode mode;
    float from = 0, to = 0, end = 0;
    detail::StartValue start;
};

Tweens* Service() {
    return HasContext() ? Ctx().tweens.get() : nullptr;
}

} // namespace

// Playing time of all passes without the delay: 3 passes of 2 seconds give 6.
double TweenCore::PlayLength() const {
    if (Infinite()) return Infinity;
    return duration * static_cast<double>(PassCount());
}

// Which callbacks a step may run. Advance allows all of them, DoComplete only completions and
// sequence calls, DoSeek none. AtKill is not covered here; End decides on it.
struct Tweens::Fire {
    bool starts, updates, loops, completes, calls;
};

// ---------------------------------------------------------------------------------------------
// Handle

TweenCore* Tween::Core() const {
    Tweens* t = Service();
    return t ? t->Find(handle) : nullptr;
}

Tween& Tween::Ease(Engine::Ease ease, float overshoot) {
    if (auto* c = Core()) {
        c->ease = ease;
        c->overshoot = overshoot;
    }
    return *this;
}

Tween& Tween::After(float seconds) {
    // The delay is spent once, before the first pass; loops do not repeat it.
    if (auto* c = Core()) c->delay = std::max(0.f, seconds);
    return *this;
}

Tween& Tween::Repeat(int loops, LoopMode mode) {
    if (auto* c = Core()) {
        // Any negative count means endless and is stored as -1. The count is of passes in all, so
        // 0 and 1 both play once.
        c->loops = loops < 0 ? -1 : std::max(1, loops);
        c->loopMode = mode;
    }
    return *this;
}

Tween& Tween::ByOffset() {
    if (auto* c = Core()) c->byOffset = true;
    return *this;
}

Tween& Tween::AsSpeed() {
    if (auto* c = Core()) {
        ENG_FAIL_IF_V(c->kind != TweenCore::Kind::Leaf, *this, "Tween.AsSpeed failed, a sequence has no speed");
        // The number given as the duration is from now on read as units per second. The real
        // duration is worked out in Start, once the distance is known.
        c->asSpeed = true;
    }
    return *this;
}

namespace {
void SetStartValue(TweenCore* c, const detail::StartValue& v) {
    if (!c) return;
    ENG_FAIL_IF(!c->track, "Tween.StartAt failed, a sequence has no value of its own");
    if (!c->track->SetStart(v)) Log::Error("Tween.StartAt failed, the value does not fit the tweened property");
}
} // namespace

Tween& Tween::StartAt(float value) {
    SetStartValue(Core(), {detail::StartValue::Kind::Float, {value, 0, 0, 0}});
    return *this;
}
Tween& Tween::StartAt(Vec2 value) {
    SetStartValue(Core(), {detail::StartValue::Kind::Vec2, {value.x, value.y, 0, 0}});
    return *this;
}
Tween& Tween::StartAt(Vec3 value) {
    SetStartValue(Core(), {detail::StartValue::Kind::Vec3, {value.x, value.y, value.z, 0}});
    return *this;
}
Tween& Tween::StartAt(Color value) {
    SetStartValue(Core(), {detail::StartValue::Kind::Color, {value.r, value.g, value.b, value.a}});
    return *this;
}

Tween& Tween::RealTime() {
    if (auto* c = Core()) c->realTime = true;
    return *this;
}

Tween& Tween::BindTo(LifetimeToken lifetime) {
    // Adds to the earlier lifetimes: the tween is dropped, without callbacks, as soon as one of
    // them has ended.
    if (auto* c = Core()) c->binds.push_back(std::move(lifetime));
    return *this;
}

Tween& Tween::AtStart(std::function<void()> fn) {
    // Each callback slot holds one function, so setting it again replaces the earlier one. The
    // same goes for the four setters below.
    if (auto* c = Core()) c->atStart = std::move(fn);
    return *this;
}
Tween& Tween::EveryUpdate(std::function<void()> fn) {
    if (auto* c = Core()) c->everyUpdate = std::move(fn);
    return *this;
}
Tween& Tween::AtLoop(std::function<void()> fn) {
    if (auto* c = Core()) c->atLoop = std::move(fn);
    return *this;
}
Tween& Tween::AtComplete(std::function<void()> fn) {
    if (auto* c = Core()) c->atComplete = std::move(fn);
    return *this;
}
Tween& Tween::AtKill(std::function<void()> fn) {
    if (auto* c = Core()) c->atKill = std::move(fn);
    return *this;
}

Tween& Tween::Then(Tween child) {
    // duration is the present end of the sequence. Then(a) of 1 second followed by Then(b) puts a
    // at 0 and b at 1.
    if (auto* c = Core()) Service()->Insert(*c, c->duration, child, "Then");
    return *this;
}
Tween& Tween::With(Tween child) {
    // lastStart is where the latest item was put, so the child runs beside it. After a at 0 and b
    // at 1, With(c) starts c at 1.
    if (auto* c = Core()) Service()->Insert(*c, c->lastStart, child, "With");
    return *this;
}
Tween& Tween::At(float time, Tween child) {
    if (auto* c = Core()) Service()->Insert(*c, std::max(0.f, time), child, "At");
    return *this;
}

namespace {
bool CheckEditable(const TweenCore& c, const char* what) {
    ENG_FAIL_IF_V(c.kind != TweenCore::Kind::Sequence, false, "Tween.{} failed, the tween is not a sequence", what);
    // pos is tested too, because a sequence still in its delay has moved without being started.
    ENG_FAIL_IF_V(c.started || c.pos > 0, false, "Tween.{} failed, the sequence has started", what);
    // The parent counted this sequence's length when it was inserted, so it has to be complete by
    // then.
    ENG_FAIL_IF_V(c.parent, false, "Tween.{} failed, the sequence is inside another one (build it first)", what);
    return true;
}
void InsertCall(TweenCore& c, double time, std::function<void()> fn) {
    TweenCore::Item item;
    item.time = time;
    item.call = std::move(fn);
    // Items stay sorted by time, which SequenceForward relies on to stop early. upper_bound places
    // a new item after those with the same time, so they run in the order they were added.
    auto it = std::upper_bound(c.items.begin(), c.items.end(), time,
                               [](double t, const TweenCore::Item& i) { return t < i.time; });
    c.items.insert(it, std::move(item));
    c.lastStart = time;
    c.duration = std::max(c.duration, time);
}
} // namespace

Tween& Tween::Wait(float seconds) {
    auto* c = Core();
    if (!c || !CheckEditable(*c, "Wait")) return *this;
    // The gap counts as an item for With: at duration 1, Wait(0.5f) makes a following With start
    // at 1 and a following Then at 1.5.
    c->lastStart = c->duration;
    c->duration += std::max(0.f, seconds);
    return *this;
}

Tween& Tween::Lead(float seconds) {
    auto* c = Core();
    if (!c || !CheckEditable(*c, "Lead")) return *this;
    double s = std::max(0.f, seconds);
    // All items move by the same amount, so their order holds: times 0 and 1 with a lead of 0.5
    // become 0.5 and 1.5.
    for (auto& item : c->items)
        item.time += s;
    c->duration += s;
    c->lastStart += s;
    return *this;
}

Tween& Tween::Call(std::function<void()> fn) {
    auto* c = Core();
    if (!c || !CheckEditable(*c, "Call")) return *this;
    InsertCall(*c, c->duration, std::move(fn));
    return *this;
}

Tween& Tween::CallAt(float time, std::function<void()> fn) {
    auto* c = Core();
    if (!c || !CheckEditable(*c, "CallAt")) return *this;
    // A time past the end makes the sequence longer, up to that call.
    InsertCall(*c, std::max(0.f, time), std::move(fn));
    return *this;
}

void Tween::Kill(bool complete) {
    auto* c = Core();
    if (!c) return;
    if (complete) {
        Service()->DoComplete(*c);
    } else {
        Service()->DoKill(*c);
    }
}

void Tween::Complete() {
    if (auto* c = Core()) Service()->DoComplete(*c);
}

void Tween::Pause() {
    auto* c = Core();
    if (!c) return;
    // The walk looks at the paused flag of top-level tweens only, so a child's own flag would do
    // nothing.
    ENG_FAIL_IF(c->parent, "Tween.Pause failed, the tween is inside a sequence (pause the sequence)");
    c->paused = true;
}

void Tween::Resume() {
    auto* c = Core();
    if (!c) return;
    ENG_FAIL_IF(c->parent, "Tween.Resume failed, the tween is inside a sequence (resume the sequence)");
    c->paused = false;
}

void Tween::Seek(float time) {
    if (auto* c = Core()) Service()->DoSeek(*c, time);
}

bool Tween::IsActive() const {
    return Core() != nullptr;
}

bool Tween::IsPlaying() const {
    auto* c = Core();
    if (!c) return false;
    // A child plays when its outermost sequence does. A tween still in its delay counts as
    // playing.
    while (c->parent)
        c = c->parent;
    return !c->paused;
}

float Tween::Elapsed() const {
    auto* c = Core();
    // Time over all passes so far. pos includes the delay, hence the subtraction, and the result
    // is 0 until the delay is over.
    return c ? static_cast<float>(std::max(0.0, c->pos - c->delay)) : 0.f;
}

float Tween::Duration() const {
    auto* c = Core();
    if (!c) return 0;
    return c->Infinite() ? -1.f : static_cast<float>(c->Total());
}

// ---------------------------------------------------------------------------------------------
// Service

Tweens::Tweens() = default;
Tweens::~Tweens() = default;

TweenCore* Tweens::Find(PoolHandle h) const {
    TweenCore* c = pool.Find(h);
    return c && !c->ended ? c : nullptr;
}

TweenCore* Tweens::Root(TweenCore* c) const {
    while (c->parent)
        c = c->parent;
    return c;
}

bool Tweens::Alive(const TweenCore& c) const {
    if (!c.life.Alive()) return false;
    for (auto& b : c.binds) {
        if (!b.Alive()) return false;
    }
    return true;
}

bool Tweens::Halted(const TweenCore& c) const {
    // A callback deep in a nested sequence may end the outermost tween or ask for its completion.
    // Every level of the walk asks the root, so that all of them unwind.
    const TweenCore* r = &c;
    while (r->parent)
        r = r->parent;
    return r->ended || r->completeRequested;
}

TweenCore* Tweens::New(LifetimeToken bound, PoolHandle& handle) {
    TweenCore* c = pool.Acquire(handle);
    c->Reset();
    c->handle = handle;
    c->life = std::move(bound);
    // Advance skips a tween in the frame it was made, which leaves the caller time to finish
    // setting it up.
    c->createdFrame = HasContext() ? Ctx().clock->Frame() : 0;
    running.push_back(handle.slot);
    return c;
}

int Tweens::ActiveCount() const {
    int n = 0;
    for (auto slot : running) {
        // Safe to look up without a handle check: a slot is released only in the sweep that also
        // takes it out of running.
        const TweenCore* c = pool.At(slot);
        if (!c->ended && !c->parent) ++n;
    }
    return n;
}

void Tweens::KillAll(const LifetimeToken& owner, bool complete) {
    const std::size_t n = running.size();
    for (std::size_t i = 0; i < n; ++i) {
        TweenCore* c = pool.At(running[i]);
        // Compares the main lifetime only, not those added by BindTo. Children are passed over and
        // go with their sequence.
        if (c->ended || c->parent || !(c->life == owner)) continue;
        if (complete) {
            DoComplete(*c);
        } else {
            DoKill(*c);
        }
    }
}

void Tweens::Advance() {
    const Clock& clock = *Ctx().clock;
    const std::uint64_t frame = clock.Frame();
    const double gameDt = clock.Delta();
    const double realDt = clock.RealDelta();
    static constexpr Fire All{true, true, true, true, true};
    // Tweens made by callbacks are appended past n and wait for the next frame.
    const std::size_t n = running.size();
    for (std::size_t i = 0; i < n; ++i) {
        TweenCore* c = pool.At(running[i]);
        if (c->ended || c->parent || c->paused || c->createdFrame == frame) continue;
        if (!Alive(*c)) {
            End(*c, false, false);
            continue;
        }
        double dt = c->realTime ? realDt : gameDt;
        // A tween that has not started still runs on a zero step, so one without a delay captures
        // and shows its start value even while game time stands still.
        if (dt <= 0 && c->started) continue;
        // While busy is above zero, DoComplete only leaves a request and DoSeek refuses, because
        // the walk below still uses this tween's clock and items.
        ++c->busy;
        Run(*c, c->pos + dt, All);
        --c->busy;
        // The completion a callback asked for, carried out now that the walk has unwound.
        if (!c->ended && c->completeRequested) {
            c->completeRequested = false;
            DoComplete(*c);
        }
    }
    // Drop the tweens that joined a sequence and free the ended ones (with their children, whose
    // own entries go in the same sweep).
    std::size_t w = 0;
    toFree.clear();
    for (std::size_t r = 0; r < running.size(); ++r) {
        std::uint32_t slot = running[r];
        TweenCore* c = pool.At(slot);
        // A child is reached through its sequence from now on, so it needs no entry of its own.
        if (c->parent) continue;
        if (c->ended) {
            toFree.push_back(slot);
            continue;
        }
        running[w++] = slot;
    }
    running.resize(w);
    // Freeing waits until the loop above is done, because Free resets children too and the loop
    // still needs their parent pointers to tell them from top-level tweens.
    for (std::uint32_t slot : toFree)
        Free(*pool.At(slot));
}

void Tweens::Free(TweenCore& c) {
    for (auto& item : c.items) {
        if (item.child) Free(*item.child);
    }
    // Taken before Reset, which wipes the object the handle is stored in.
    std::uint32_t slot = c.handle.slot;
    c.Reset();
    pool.Release(slot);
}

void Tweens::Call(TweenCore& c, std::function<void()>& fn, const char* what) {
    // With a bound lifetime over, the closure may refer to things that are gone, so it is not
    // called.
    if (!fn || !Alive(c)) return;
    SafeCall(what, fn);
}

// --- timeline ---

void Tweens::Start(TweenCore& c, const Fire& fire) {
    c.started = true;
    // captured survives Rewind. Later passes of a sequence replay a child from the same start
    // values, and its AtStart is called at most once.
    if (c.captured) return;
    c.captured = true;
    if (c.kind == TweenCore::Kind::Leaf) {
        if (c.track && Alive(c)) c.track->Capture(c.byOffset);
        if (c.asSpeed) {
            if (c.speed <= 0) {
                Log::Error("Tween.AsSpeed: speed {} is not positive, the tween ends at once", c.speed);
                c.duration = 0;
            } else {
                c.duration = c.track ? c.track->Distance() / c.speed : 0;
            }
        }
    } else {
        double length = c.duration;
        // A child's delay or loop count can still change through its handle after it was inserted,
        // so the length is taken again from the children as they are now.
        for (auto& item : c.items) {
            length = std::max(length, item.child ? item.time + item.child->Total() : item.time);
        }
        c.duration = length;
    }
    if (fire.starts) Call(c, c.atStart, "Tween AtStart");
}

// Moves a tween's clock to newPos, counted from before the delay, and plays what lies between. For
// a child newPos is the sequence's time minus the item's start.
void Tweens::Run(TweenCore& c, double newPos, const Fire& fire) {
    if (c.ended || c.finished) return;
    if (!Alive(c)) {
        // A child whose own lifetime ended drops out quietly; the rest of its sequence goes on.
        End(c, false, false);
        return;
    }
    if (!c.started) {
        if (newPos < c.delay) {
            c.pos = newPos;
            return;
        }
        Start(c, fire);
        if (c.ended || Halted(c)) return;
    }
    const double total = c.Total();
    // Landing exactly on total makes the end test below hold without a tolerance.
    if (newPos > total) newPos = total;
    // The played stretch without the delay. With delay 1, going from 0.9 to 1.2 plays 0 to 0.2.
    double a = std::max(0.0, c.pos - c.delay);
    double b = std::max(a, newPos - c.delay);
    // Set before playing, so callbacks already read the new Elapsed. The clock never runs
    // backwards here.
    c.pos = std::max(c.pos, newPos);
    PlayRange(c, a, b, fire);
    if (c.ended || Halted(c)) return;
    if (fire.updates) {
        Call(c, c.everyUpdate, "Tween EveryUpdate");
        if (c.ended || Halted(c)) return;
    }
    if (c.pos >= total) {
        // A finished child is kept, since a later pass of its sequence may rewind and replay it.
        // Only a top-level tween really ends here.
        c.finished = true;
        if (!c.parent) {
            End(c, true, true);
        } else if (fire.completes) {
            Call(c, c.atComplete, "Tween AtComplete");
        }
    }
}

// Splits a stretch of play time into loop passes. With duration 1 and 3 passes, 0.8 to 2.3 becomes
// 0.8 to 1 in pass 0, 0 to 1 in pass 1 and 0 to 0.3 in pass 2, with AtLoop called after the first
// two.
void Tweens::PlayRange(TweenCore& c, double a, double b, const Fire& fire) {
    const double p = c.duration;
    // Without length all passes fall on one moment, so a single step at 0 stands for them, and
    // nothing is divided by p.
    if (p <= 0) {
        PassRange(c, 0, 0, fire);
        return;
    }
    const bool infinite = c.Infinite();
    const std::int64_t passes = c.PassCount();
    std::int64_t target = static_cast<std::int64_t>(std::floor(b / p));
    if (!infinite) target = std::min(target, passes - 1);
    // Goes straight to the pass before the target; the loop callbacks and sequence calls of the
    // passes between are left out. With duration 0.5, a first step of 100 seconds has target 200
    // and resumes at pass 199.
    if (target - c.pass > MaxPassesPerStep) {
        c.pass = target - 1;
        BeginPass(c);
        a = static_cast<double>(c.pass) * p;
    }
    while (true) {
        const double passStart = static_cast<double>(c.pass) * p;
        const double passEnd = passStart + p;
        // The last pass does not roll over at its end, so the tween rests on its end value and
        // completes instead of calling AtLoop.
        const bool last = !infinite && c.pass >= passes - 1;
        if (b < passEnd || last) {
            PassRange(c, std::max(0.0, a - passStart), std::min(b, passEnd) - passStart, fire);
            return;
        }
        PassRange(c, std::max(0.0, a - passStart), p, fire);
        if (c.ended || Halted(c)) return;
        if (fire.loops) {
            Call(c, c.atLoop, "Tween AtLoop");
            if (c.ended || Halted(c)) return;
        }
        ++c.pass;
        BeginPass(c);
        a = static_cast<double>(c.pass) * p;
    }
}

void Tweens::PassRange(TweenCore& c, double la, double lb, const Fire& fire) {
    if (c.kind == TweenCore::Kind::Leaf) {
        // A leaf's value depends only on where the step ends, so la does not matter.
        PlacePass(c, c.pass, lb);
        return;
    }
    // A backward pass only shows values: sequence calls and the children's callbacks belong to
    // forward passes.
    if (c.Backward(c.pass)) {
        PlaceSequence(c, c.duration - lb);
        return;
    }
    SequenceForward(c, la, lb, fire);
    // One whole forward pass has started every child, so DoSeek no longer needs its silent run.
    if (lb >= c.duration && !c.ended && !Halted(c)) c.swept = true;
}

void Tweens::SequenceForward(TweenCore& c, double la, double lb, const Fire& fire) {
    // Every moment in (la, lb) where an item starts, ends or calls back, then lb: the items are
    // stepped from one to the next so that what a long frame crosses happens in time order.
    auto& steps = c.steps;
    steps.clear();
    auto add = [&](double t) {
        // la itself was the end of the previous step. What lies at 0 in a new pass is picked up by
        // the first step, since each step takes all items up to its time.
        if (t > la && t < lb) steps.push_back(t);
    };
    for (auto& item : c.items) {
        add(item.time);
        if (item.child && !item.child->ended) {
            add(item.time + item.child->delay);
            add(item.time + item.child->Total());
        }
    }
    steps.push_back(lb);
    std::sort(steps.begin(), steps.end());
    // Moments shared by several items are stepped once. With a from 0 to 1 and b from 1, going
    // from 0.9 to 1.1 steps to 1, where a ends and b starts, then to 1.1.
    steps.erase(std::unique(steps.begin(), steps.end()), steps.end());

    for (std::size_t s = 0; s < steps.size(); ++s) {
        const double tau = steps[s];
        for (std::size_t i = 0; i < c.items.size(); ++i) {
            auto& item = c.items[i];
            if (item.time > tau) break;
            if (item.child) {
                TweenCore& child = *item.child;
                if (child.ended || child.finished) continue;
                Run(child, tau - item.time, fire);
            } else if (!item.fired) {
                // Marked even when calls are silenced. DoSeek sets these marks afresh afterwards
                // through SetClock.
                item.fired = true;
                if (fire.calls) Call(c, item.call, "Tween Call");
            }
            if (c.ended || Halted(c)) return;
        }
    }
}

// Takes clocks and marks back to the beginning, through all levels. No value is written, and
// captured start values are kept.
void Tweens::Rewind(TweenCore& c) {
    c.pos = 0;
    c.pass = 0;
    c.started = false;
    c.finished = false;
    for (auto& item : c.items) {
        item.fired = false;
        if (item.child) Rewind(*item.child);
    }
}

void Tweens::BeginPass(TweenCore& c) {
    if (c.kind != TweenCore::Kind::Sequence) return;
    for (auto& item : c.items) {
        item.fired = false;
        if (item.child) Rewind(*item.child);
    }
    // A forward pass begins with everything back at its start values. A backward pass begins at
    // the end, where the values already stand.
    if (!c.Backward(c.pass)) PlaceSequence(c, 0);
}

void Tweens::PlacePass(TweenCore& c, std::int64_t pass, double local) {
    const double p = c.duration;
    if (c.kind == TweenCore::Kind::Sequence) {
        PlaceSequence(c, c.Backward(pass) ? p - local : local);
        return;
    }
    if (!c.track || !Alive(c)) return;
    // A tween without length shows its end value.
    double f = p > 0 ? local / p : 1.0;
    f = std::clamp(f, 0.0, 1.0);
    // Mirrored before easing, so a backward pass retraces the same curve instead of easing afresh
    // from the other side.
    if (c.Backward(pass)) f = 1.0 - f;
    // Exactly 0 and 1 at the ends, whatever the ease gives there, because tracks such as
    // RotateTrack compare with these values.
    float k = f <= 0 ? 0.f : (f >= 1 ? 1.f : Evaluate(c.ease, static_cast<float>(f), c.overshoot));
    c.track->Apply(k);
}

// Writes the value for a play time, delay not included, and leaves the tween's clock alone.
void Tweens::PlaceAt(TweenCore& c, double play) {
    const double p = c.duration;
    if (p <= 0) {
        PlacePass(c, 0, 0);
        return;
    }
    play = std::max(0.0, play);
    auto k = static_cast<std::int64_t>(std::floor(play / p));
    double local = play - static_cast<double>(k) * p;
    // The very end belongs to the last pass: with duration 2 and 3 passes, play 6 gives pass 3,
    // which turns into pass 2 at local time 2.
    if (!c.Infinite() && k >= c.PassCount()) {
        k = c.PassCount() - 1;
        local = p;
    }
    PlacePass(c, k, local);
}

void Tweens::PlaceSequence(TweenCore& c, double s) {
    // Where every child stands at sequence time s, as if played from the start: children that
    // have not started show their start values (the earliest written last), then the started
    // ones in the order they last wrote, so the most recent write wins.
    const std::size_t n = c.items.size();
    for (std::size_t i = n; i-- > 0;) {
        TweenCore* child = c.items[i].child;
        // A child that never captured has no start value to show and is left out.
        if (!child || child->ended || !child->captured) continue;
        if (s - c.items[i].time - child->delay < 0) PlaceAt(*child, 0);
    }
    auto& order = c.order;
    order.clear();
    for (std::size_t i = 0; i < n; ++i) {
        TweenCore* child = c.items[i].child;
        if (!child || child->ended || !child->captured) continue;
        if (s - c.items[i].time - child->delay >= 0) order.push_back(static_cast<std::uint32_t>(i));
    }
    // When a child last wrote by time s. For a from 0 to 1 and b from 0.5 to 2 on the same
    // property, at s 1.5 this gives 1 and 1.5, so b is placed last and its value stays.
    auto lastWrite = [&](std::uint32_t i) { return std::min(s, c.items[i].time + c.items[i].child->Total()); };
    // Ties keep the children's order (their index); a plain sort on (last write, index) gives the stable
    // order without the temporary buffer a stable sort takes on every call.
    std::sort(order.begin(), order.end(), [&](std::uint32_t x, std::uint32_t y) {
        const double wx = lastWrite(x);
        const double wy = lastWrite(y);
        return wx < wy || (wx == wy && x < y);
    });
    for (std::uint32_t i : order) {
        TweenCore& child = *c.items[i].child;
        double play = s - c.items[i].time - child.delay;
        PlaceAt(child, std::min(play, child.PlayLength()));
    }
}

// Sets clocks, passes and marks as if the tween had played up to pos. It writes no values and runs
// no callbacks; DoSeek calls PlaceAt for the values.
void Tweens::SetClock(TweenCore& c, double pos) {
    c.pos = pos;
    const double play = pos - c.delay;
    if (play < 0) {
        Rewind(c);
        // Rewind set pos to 0, but the part of the delay already spent has to count.
        c.pos = pos;
        return;
    }
    c.started = true;
    const double p = c.duration;
    std::int64_t k = 0;
    double local = 0;
    if (p > 0) {
        k = static_cast<std::int64_t>(std::floor(play / p));
        local = play - static_cast<double>(k) * p;
        if (!c.Infinite() && k >= c.PassCount()) {
            k = c.PassCount() - 1;
            local = p;
        }
    }
    c.pass = k;
    // A top-level tween placed at its end completes on its next advance.
    c.finished = c.parent && !c.Infinite() && pos >= c.Total();
    if (c.kind != TweenCore::Kind::Sequence) return;
    const bool backward = c.Backward(k);
    for (auto& item : c.items) {
        if (!item.child) {
            // A call exactly at local has not run yet and fires on the next step; earlier ones
            // count as done.
            item.fired = !backward && item.time < local;
            continue;
        }
        double childPos = local - item.time;
        // Backward passes do not use the children's clocks, and the next forward pass starts them
        // from the beginning.
        if (backward || childPos < 0) {
            Rewind(*item.child);
        } else {
            SetClock(*item.child, std::min(childPos, item.child->Total()));
        }
    }
}

void Tweens::KillChildren(TweenCore& c, bool callbacks) {
    for (auto& item : c.items) {
        TweenCore* child = item.child;
        if (!child || child->ended) continue;
        // Ended and invalidated before any callback, so an AtKill that looks at this child finds
        // it gone. Grandchildren are told before the child.
        child->ended = true;
        pool.Invalidate(child->handle.slot);
        KillChildren(*child, callbacks);
        if (callbacks) Call(*child, child->atKill, "Tween AtKill");
    }
}

void Tweens::End(TweenCore& c, bool completed, bool callbacks) {
    if (c.ended) return;
    // Set first, so a callback that kills or completes this tween again has no effect. The order
    // is AtComplete, the children's AtKill, then this tween's own AtKill, which follows a
    // completion too.
    c.ended = true;
    c.completeRequested = false;
    pool.Invalidate(c.handle.slot);
    if (callbacks && completed) Call(c, c.atComplete, "Tween AtComplete");
    KillChildren(c, callbacks);
    if (callbacks) Call(c, c.atKill, "Tween AtKill");
}

// --- control ---

void Tweens::DoKill(TweenCore& c) {
    if (c.ended) return;
    ENG_FAIL_IF(c.parent, "Tween.Kill failed, the tween is inside a sequence (kill the sequence)");
    End(c, false, Alive(c));
}

void Tweens::DoComplete(TweenCore& c) {
    static constexpr Fire Completing{false, false, false, true, true};
    static constexpr Fire None{false, false, false, false, false};
    if (c.ended || c.completing) return;
    ENG_FAIL_IF(c.parent, "Tween.Complete failed, the tween is inside a sequence (complete the sequence)");
    // Called from a callback of this tween or its children: the request makes Halted true, the
    // walk unwinds, and Advance completes the tween afterwards.
    if (c.busy > 0) {
        c.completeRequested = true;
        return;
    }
    if (!Alive(c)) {
        End(c, false, false);
        return;
    }
    ++c.busy;
    c.completing = true;
    // Start values are captured without calling AtStart.
    if (!c.started) Start(c, None);
    const double p = c.duration;
    if (p > 0) {
        const double play = std::max(0.0, c.pos - c.delay);
        const double local = std::clamp(play - static_cast<double>(c.pass) * p, 0.0, p);
        // Plays the rest of the current forward pass, so calls and child completions still ahead
        // in it are not lost. Passes after it are not played through.
        if (!c.Backward(c.pass)) PassRange(c, local, p, Completing);
        if (!c.ended) {
            if (c.Infinite()) {
                // An endless tween has no last pass, so it takes the end of its first one.
                PlacePass(c, 0, p);
            } else {
                // If the last pass runs backward, this is the start value.
                PlaceAt(c, c.PlayLength());
            }
        }
    } else {
        PassRange(c, 0, 0, Completing);
    }
    --c.busy;
    c.completing = false;
    // A callback during the remaining pass may have killed the tween already.
    if (!c.ended) {
        c.pos = c.Infinite() ? c.pos : c.Total();
        c.finished = true;
        End(c, true, true);
    }
}

void Tweens::DoSeek(TweenCore& c, double t) {
    static constexpr Fire None{false, false, false, false, false};
    if (c.ended) return;
    ENG_FAIL_IF(c.parent, "Tween.Seek failed, the tween is inside a sequence (seek the sequence)");
    ENG_FAIL_IF(c.busy > 0, "Tween.Seek failed, called from inside the tween's own callback");
    if (!Alive(c)) {
        End(c, false, false);
        return;
    }
    ++c.busy;
    // captured is set here without AtStart, so a tween sought before its start never calls it.
    if (!c.started) Start(c, None);
    if (c.kind == TweenCore::Kind::Sequence && !c.swept && c.pass == 0) {
        // Run the first pass silently once so that every child has read its start values.
        const double play = std::max(0.0, c.pos - c.delay);
        SequenceForward(c, std::min(play, c.duration), c.duration, None);
        c.swept = true;
    }
    t = std::max(0.0, t);
    // Unlike pos, t does not count the delay; SetClock gets it added back.
    if (!c.Infinite()) t = std::min(t, c.PlayLength());
    SetClock(c, c.delay + t);
    PlaceAt(c, t);
    --c.busy;
}

bool Tweens::Insert(TweenCore& seq, double time, Tween child, const char* what) {
    // Refusing a sequence that already has a parent also rules out cycles: once a is inside b, b
    // cannot be put into a.
    if (!CheckEditable(seq, what)) return false;
    TweenCore* ch = Find(child.handle);
    ENG_FAIL_IF_V(!ch, false, "Tween.{} failed, the child tween is not active", what);
    ENG_FAIL_IF_V(ch == &seq, false, "Tween.{} failed, a sequence cannot contain itself", what);
    ENG_FAIL_IF_V(ch->parent, false, "Tween.{} failed, the child tween is already in a sequence", what);
    ENG_FAIL_IF_V(ch->started || ch->pos > 0, false, "Tween.{} failed, the child tween has started", what);
    // An endless child would leave the sequence without an end to place later items at.
    if (ch->loops < 0) {
        Log::Error("Tween.{}: a child tween cannot loop forever in a sequence, it plays once", what);
        ch->loops = 1;
    }
    if (ch->asSpeed) {
        Log::Error("Tween.{}: a speed-based child has no known duration, its speed is used as seconds", what);
        ch->asSpeed = false;
        ch->duration = ch->speed;
    }
    // Advance now passes over the child and drops its running entry; the sequence drives it and
    // frees it.
    ch->parent = &seq;
    ch->paused = false;
    TweenCore::Item item;
    item.time = time;
    item.child = ch;
    auto it = std::upper_bound(seq.items.begin(), seq.items.end(), time,
                               [](double t, const TweenCore::Item& i) { return t < i.time; });
    seq.items.insert(it, std::move(item));
    seq.lastStart = time;
    // A child of 1 second with a delay of 0.5, placed at 2, makes the sequence at least 3.5 long.
    seq.duration = std::max(seq.duration, time + ch->Total());
    return true;
}

// --- factories ---

bool Tweens::CheckNode(const Node* node, const char* what) {
    ENG_FAIL_IF_V(!node, false, "Tweens.{} failed, no node", what);
    return true;
}

LifetimeToken Tweens::NodeLife(Node* node) {
    return node->Life().Token();
}

Tween Tweens::Make(LifetimeToken bound, std::unique_ptr<detail::TweenTrack> track, float duration) {
    Tweens& t = *Ctx().tweens;
    PoolHandle h;
    TweenCore* c = t.New(std::move(bound), h);
    c->track = std::move(track);
    c->duration = std::max(0.f, duration);
    // Kept as given, without the lower bound of 0, for AsSpeed to use.
    c->speed = duration;
    return Tween(h);
}

Tween Tweens::Move(Node* node, Vec3 to, float duration) {
    if (!CheckNode(node, "Move")) return {};
    return Property<Vec3>(
        node, [node] { return node->LocalPosition(); }, [node](Vec3 v) { node->SetLocalPosition(v); }, to, duration);
}

Tween Tweens::Move(Node* node, Vec2 to, float duration) {
    if (!CheckNode(node, "Move")) return {};
    return Property<Vec2>(
        node, [node] { return node->LocalPosition().XY(); },
        [node](Vec2 v) {
            // z is read at each write, so something else may move the node in z while this tween
            // runs.
            node->SetLocalPosition({v.x, v.y, node->LocalPosition().z});
        },
        to, duration);
}

Tween Tweens::MoveX(Node* node, float to, float duration) {
    if (!CheckNode(node, "MoveX")) return {};
    return Property<float>(
        node, [node] { return node->LocalPosition().x; }, [node](float v) { node->SetLocalPositionX(v); }, to,
        duration);
}

Tween Tweens::MoveY(Node* node, float to, float duration) {
    if (!CheckNode(node, "MoveY")) return {};
    return Property<float>(
        node, [node] { return node->LocalPosition().y; }, [node](float v) { node->SetLocalPositionY(v); }, to,
        duration);
}

Tween Tweens::Scale(Node* node, float to, float duration) {
    return Scale(node, Vec3{to, to, to}, duration);
}

Tween Tweens::Scale(Node* node, Vec3 to, float duration) {
    if (!CheckNode(node, "Scale")) return {};
    return Property<Vec3>(
        node, [node] { return node->LocalScale(); }, [node](Vec3 v) { node->SetLocalScale(v); }, to, duration);
}

Tween Tweens::ScaleX(Node* node, float to, float duration) {
    if (!CheckNode(node, "ScaleX")) return {};
    return Property<float>(
        node, [node] { return node->LocalScale().x; },
        [node](float v) {
            Vec3 s = node->LocalScale();
            // Only x changes and the rest is read anew, so ScaleX and ScaleY can run on one node
            // together.
            node->SetLocalScale(Vec3{v, s.y, s.z});
        },
        to, duration);
}

Tween Tweens::ScaleY(Node* node, float to, float duration) {
    if (!CheckNode(node, "ScaleY")) return {};
    return Property<float>(
        node, [node] { return node->LocalScale().y; },
        [node](float v) {
            Vec3 s = node->LocalScale();
            node->SetLocalScale(Vec3{s.x, v, s.z});
        },
        to, duration);
}

Tween Tweens::Rotate(Node* node, float degrees, float duration, RotateMode mode) {
    if (!CheckNode(node, "Rotate")) return {};
    return Make(NodeLife(node), std::make_unique<RotateTrack>(node, degrees, mode), duration);
}

Tween Tweens::Fade(IAlphaTarget* target, Node* bound, float to, float duration) {
    ENG_FAIL_IF_V(!target, Tween{}, "Tweens.Fade failed, no alpha target");
    if (!CheckNode(bound, "Fade")) return {};
    // target is captured as a bare pointer and only bound is passed on to tie the tween to, so
    // target must live at least as long as bound.
    return Property<float>(
        bound, [target] { return target->Alpha(); }, [target](float a) { target->SetAlpha(a); }, to, duration);
}

Tween Tweens::Tint(Node* bound, std::function<Color()> get, std::function<void(Color)> set, Color to, float duration) {
    ENG_FAIL_IF_V(!get || !set, Tween{}, "Tweens.Tint failed, no colour accessors");
    if (!CheckNode(bound, "Tint")) return {};
    return Property<Color>(bound, std::move(get), std::move(set), to, duration);
}

Tween Tweens::Value(LifetimeToken lifetime, float from, float to, float duration, std::function<void(float)> set) {
    // The start value is given, so there is no getter to read one from.
    return Make(std::move(lifetime), std::make_unique<detail::PropertyTrack<float>>(nullptr, std::move(set), from, to),
                duration);
}
Tween Tweens::Value(LifetimeToken lifetime, Vec2 from, Vec2 to, float duration, std::function<void(Vec2)> set) {
    return Make(std::move(lifetime), std::make_unique<detail::PropertyTrack<Vec2>>(nullptr, std::move(set), from, to),
                duration);
}
Tween Tweens::Value(LifetimeToken lifetime, Vec3 from, Vec3 to, float duration, std::function<void(Vec3)> set) {
    return Make(std::move(lifetime), std::make_unique<detail::PropertyTrack<Vec3>>(nullptr, std::move(set), from, to),
                duration);
}
Tween Tweens::Value(LifetimeToken lifetime, Color from, Color to, float duration, std::function<void(Color)> set) {
    return Make(std::move(lifetime), std::make_unique<detail::PropertyTrack<Color>>(nullptr, std::move(set), from, to),
                duration);
}

Tween Tweens::Progress(LifetimeToken bound, float duration, std::function<void()> capture,
                       std::function<void(float)> apply) {
    return Make(std::move(bound), std::make_unique<detail::ProgressTrack>(std::move(capture), std::move(apply)),
                duration);
}

Tween Tweens::Progress(Node* bound, float duration, std::function<void()> capture, std::function<void(float)> apply) {
    if (!CheckNode(bound, "Progress")) return {};
    return Progress(NodeLife(bound), duration, std::move(capture), std::move(apply));
}

Tween Tweens::Sequence(LifetimeToken lifetime) {
    Tweens& t = *Ctx().tweens;
    PoolHandle h;
    TweenCore* c = t.New(std::move(lifetime), h);
    // A sequence has no track; its duration grows with the items put into it.
    c->kind = TweenCore::Kind::Sequence;
    return Tween(h);
}

Tween Tweens::Sequence(Node* node) {
    if (!CheckNode(node, "Sequence")) return {};
    return Sequence(NodeLife(node));
}

} // namespace Engine
