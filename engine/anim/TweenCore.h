#pragma once
// The state of one tween or sequence, owned by Tweens. Internal to the tween code.
#include "engine/anim/Tween.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Engine::detail {

struct TweenCore {
    enum class Kind : std::uint8_t { Leaf, Sequence };

    // The scratch lists get room for a usual sequence when the pooled core is made: a core passes between tweens
    // of every kind, and one that first becomes a sequence in a later frame would allocate then.
    TweenCore() {
        steps.reserve(16);
        order.reserve(16);
    }

    struct Item {
        double time = 0;
        TweenCore* child = nullptr; // a child tween, or
        std::function<void()> call; // a callback
        bool fired = false;         // callback ran in the current pass
    };

    Kind kind = Kind::Leaf;
    PoolHandle handle;
    TweenCore* parent = nullptr; // the sequence that owns this child
    std::uint64_t createdFrame = 0;
    LifetimeToken life;
    std::vector<LifetimeToken> binds;
    std::unique_ptr<TweenTrack> track; // leaves only

    Engine::Ease ease = DefaultEase;
    float overshoot = DefaultOvershoot;
    double delay = 0;
    double duration = 0; // one pass (a sequence: the end of its last item)
    double speed = 0;    // the duration argument, used as a speed by AsSpeed
    int loops = 1;       // -1: forever
    LoopMode loopMode = LoopMode::Wrap;
    bool byOffset = false;
    bool asSpeed = false;
    bool realTime = false;
    bool paused = false;

    double pos = 0;        // local time, delay included
    std::int64_t pass = 0; // current loop pass
    bool started = false;  // delay over (children: in the current pass of their parent)
    bool captured = false; // start values read
    bool finished = false; // reached its end (children: in the current pass of their parent)
    bool swept = false;    // a sequence that has run a whole pass: every child has its start values
    bool ended = false;    // gone: handles are dead
    bool completeRequested = false;
    bool completing = false; // inside Complete
    int busy = 0;            // inside Advance or Complete

    std::function<void()> atStart, everyUpdate, atLoop, atComplete, atKill;

    std::vector<Item> items;          // sequences: sorted by time, insertion order on ties
    double lastStart = 0;             // where With() joins
    std::vector<double> steps;        // scratch: event times of one advance
    std::vector<std::uint32_t> order; // scratch: placement order

    void Reset() {
        kind = Kind::Leaf;
        parent = nullptr;
        createdFrame = 0;
        life = {};
        binds.clear();
        track.reset();
        ease = DefaultEase;
        overshoot = DefaultOvershoot;
        delay = duration = speed = 0;
        loops = 1;
        loopMode = LoopMode::Wrap;
        byOffset = asSpeed = realTime = paused = false;
        pos = 0;
        pass = 0;
        started = captured = finished = swept = ended = completeRequested = completing = false;
        busy = 0;
        atStart = everyUpdate = atLoop = atComplete = atKill = nullptr;
        items.clear();
        lastStart = 0;
        steps.clear();
        order.clear();
    }

    bool Infinite() const { return loops < 0 && duration > 0; }
    std::int64_t PassCount() const { return duration > 0 && loops > 1 ? loops : 1; }
    // Play time of every pass; infinite when looping forever.
    double PlayLength() const;
    // Delay plus every pass.
    double Total() const { return delay + PlayLength(); }
    bool Backward(std::int64_t p) const { return loopMode == LoopMode::PingPong && (p % 2) != 0; }
};

} // namespace Engine::detail
