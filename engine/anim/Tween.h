#pragma once
// Tweens: time-driven changes of a value, advanced once per frame in the animation phase.
//
//   Tweens::Move(node, {0, 2, 0}, 0.3f).Ease(Ease::OutBack).After(0.1f).AtComplete([this] { Land(); });
//   Tween seq = Tweens::Sequence(Life());
//   seq.Then(Tweens::Scale(node, 1.2f, 0.1f)).Then(Tweens::Scale(node, 1.f, 0.1f)).Call([this] { Done(); });
//
// Timing
// - A tween made in frame N is first advanced in frame N+1 (also when made inside a tween callback).
// - Start values are read when the tween starts, that is after its delay (After).
// - The frame that reaches the end writes the exact end value.
// - One long frame applies everything it crosses (delay end, loop ends, sequence children and
//   callbacks) in time order.
// - Game time (Clock::Delta) unless RealTime() is asked for (Clock::RealDelta).
//
// Lifetimes
// - Node factories are bound to the node, Value/Property/Sequence to the lifetime they are given;
//   BindTo adds more. When a bound lifetime ends the tween ends as a kill, but no callback runs:
//   its owner is gone. A destroyed target is never written again.
// - A new tween on a property already being tweened kills nothing: both run, the later write wins.
//
// Control
// - Kill(): stops where it stands; only AtKill runs.
// - Complete() (same as Kill(true)): writes the end values, runs the sequence callbacks (Call, CallAt)
//   and child AtComplete callbacks not yet run in the current pass, in time order, then AtComplete,
//   then AtKill. A finite loop lands on its final state; an infinite one ends as one forward pass.
//   Called from inside one of its own callbacks, it takes effect when that callback returns.
// - Pause(), Resume(); Seek(t) places the targets at play time t (delay excluded, loops wrapped)
//   without running callbacks.
// - Callbacks run through SafeCall; they may kill their own tween or start new ones on the node.
//
// Handles are generation-checked: every call on a finished or empty handle does nothing.
#include "engine/anim/Ease.h"
#include "engine/anim/HandlePool.h"
#include "engine/anim/TweenTrack.h"
#include "engine/base/Lifetime.h"
#include "engine/base/Math.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

namespace Engine {

class Node;
class IAlphaTarget;

enum class LoopMode {
    Wrap,     // every pass runs start -> end
    PingPong, // passes alternate start -> end and end -> start
};

enum class RotateMode {
    Shortest, // turns the short way to the angle (mod 360)
    Full,     // turns through every degree from the current angle to the given one (720 = two turns)
};

namespace detail {
struct TweenCore;
}

class Tween {
public:
    Tween() = default;
    bool operator==(const Tween&) const = default;

    // --- options (set them before the tween starts; a child's before it joins a sequence) ---
    Tween& Ease(Engine::Ease ease, float overshoot = DefaultOvershoot);
    // Waits this long before starting (start values are read after the wait).
    Tween& After(float seconds);
    // loops passes in all (-1: forever); Repeat(2, PingPong) goes there and back.
    Tween& Repeat(int loops, LoopMode mode = LoopMode::Wrap);
    // The target is relative to the start value.
    Tween& ByOffset();
    // The duration argument is a speed in units per second; duration = distance / speed.
    Tween& AsSpeed();
    // Starts from this value instead of the current one. A float fills every axis of a vector
    // property; a Vec2 on a Vec3 property keeps the current z.
    Tween& StartAt(float value);
    Tween& StartAt(Vec2 value);
    Tween& StartAt(Vec3 value);
    Tween& StartAt(Color value);
    // Advances by real time, ignoring the time scale.
    Tween& RealTime();
    // Ends (as a kill, without callbacks) when this lifetime ends too.
    Tween& BindTo(LifetimeToken lifetime);

    // --- callbacks (one of each; a later call replaces the earlier one) ---
    Tween& AtStart(std::function<void()> fn);     // once, when the delay is over
    Tween& EveryUpdate(std::function<void()> fn); // every advancing frame after the values are written
    Tween& AtLoop(std::function<void()> fn);      // at the end of each pass but the last
    Tween& AtComplete(std::function<void()> fn);  // at the end (natural or Complete)
    Tween& AtKill(std::function<void()> fn);      // whenever the tween ends, last

    // --- sequences (only on a tween made by Tweens::Sequence, before it starts) ---
    // A child must be fresh (not started, in no other sequence); the sequence then owns it and
    // the child's handle only answers queries.
    Tween& Then(Tween child);                            // appended at the end
    Tween& With(Tween child);                            // at the start time of the item added last
    Tween& At(float time, Tween child);                  // at a fixed time
    Tween& Wait(float seconds);                          // an empty stretch at the end
    Tween& Lead(float seconds);                          // an empty stretch at the front: everything moves later
    Tween& Call(std::function<void()> fn);               // a callback at the end
    Tween& CallAt(float time, std::function<void()> fn); // a callback at a fixed time

    // --- control ---
    void Kill(bool complete = false);
    void Complete();
    void Pause();
    void Resume();
    void Seek(float time);

    // Not ended yet (also while waiting or paused).
    bool IsActive() const;
    // Active and not paused.
    bool IsPlaying() const;
    // Play time since the start, delay excluded.
    float Elapsed() const;
    // Delay plus every pass; -1 when it loops forever.
    float Duration() const;

private:
    friend class Tweens;
    explicit Tween(PoolHandle h) : handle(h) {}
    detail::TweenCore* Core() const;
    PoolHandle handle;
};

class Tweens {
public:
    Tweens();
    ~Tweens();
    Tweens(const Tweens&) = delete;
    Tweens& operator=(const Tweens&) = delete;

    // Frame phase 9.
    void Advance();
    // Top-level tweens alive (sequence children not counted).
    int ActiveCount() const;
    // Kills (or completes) every top-level tween bound to this lifetime.
    void KillAll(const LifetimeToken& owner, bool complete = false);

    // --- node factories (local transform; bound to the node) ---
    static Tween Move(Node* node, Vec3 to, float duration);
    static Tween Move(Node* node, Vec2 to, float duration); // keeps z
    static Tween MoveX(Node* node, float to, float duration);
    static Tween MoveY(Node* node, float to, float duration);
    static Tween Scale(Node* node, float to, float duration); // uniform
    static Tween Scale(Node* node, Vec3 to, float duration);
    static Tween ScaleX(Node* node, float to, float duration);
    static Tween ScaleY(Node* node, float to, float duration);
    // Rotation about z in degrees.
    static Tween Rotate(Node* node, float degrees, float duration, RotateMode mode = RotateMode::Shortest);
    // Alpha of a visual; target must live as long as bound (normally its own node).
    static Tween Fade(IAlphaTarget* target, Node* bound, float to, float duration);
    // Colour through accessors (the colour of an image, a label...), bound to a node.
    static Tween Tint(Node* bound, std::function<Color()> get, std::function<void(Color)> set, Color to,
                      float duration);

    // --- generic values: from -> to, handed to set each frame ---
    static Tween Value(LifetimeToken lifetime, float from, float to, float duration, std::function<void(float)> set);
    static Tween Value(LifetimeToken lifetime, Vec2 from, Vec2 to, float duration, std::function<void(Vec2)> set);
    static Tween Value(LifetimeToken lifetime, Vec3 from, Vec3 to, float duration, std::function<void(Vec3)> set);
    static Tween Value(LifetimeToken lifetime, Color from, Color to, float duration, std::function<void(Color)> set);

    // --- building blocks for factories elsewhere (one line each) ---
    // A property read through get when the tween starts and written through set; T is float,
    // Vec2, Vec3 or Color.
    template <class T>
    static Tween Property(LifetimeToken bound, std::type_identity_t<std::function<T()>> get,
                          std::type_identity_t<std::function<void(T)>> set, T to, float duration) {
        return Make(std::move(bound),
                    std::make_unique<detail::PropertyTrack<T>>(std::move(get), std::move(set), T{}, to), duration);
    }
    template <class T>
    static Tween Property(Node* bound, std::type_identity_t<std::function<T()>> get,
                          std::type_identity_t<std::function<void(T)>> set, T to, float duration) {
        if (!CheckNode(bound, "Property")) return {};
        return Property<T>(NodeLife(bound), std::move(get), std::move(set), to, duration);
    }
    // The eased progress (0..1, exact at both ends) for effects that compute their own value
    // (a jump: lerp plus JumpOffset). capture runs once when the tween starts. ByOffset and
    // StartAt do not apply; AsSpeed treats the distance as 1.
    static Tween Progress(LifetimeToken bound, float duration, std::function<void()> capture,
                          std::function<void(float)> apply);
    static Tween Progress(Node* bound, float duration, std::function<void()> capture, std::function<void(float)> apply);

    // An empty sequence; its Call callbacks belong to lifetime.
    static Tween Sequence(LifetimeToken lifetime);
    static Tween Sequence(Node* node);

private:
    friend class Tween;
    struct Fire;
    static Tween Make(LifetimeToken bound, std::unique_ptr<detail::TweenTrack> track, float duration);
    static bool CheckNode(const Node* node, const char* what);
    static LifetimeToken NodeLife(Node* node);

    detail::TweenCore* New(LifetimeToken bound, PoolHandle& handle);
    detail::TweenCore* Find(PoolHandle h) const;
    detail::TweenCore* Root(detail::TweenCore* c) const;
    bool Alive(const detail::TweenCore& c) const;
    bool Halted(const detail::TweenCore& c) const;

    // Timeline.
    void Start(detail::TweenCore& c, const Fire& fire);
    void Run(detail::TweenCore& c, double newPos, const Fire& fire);
    void PlayRange(detail::TweenCore& c, double a, double b, const Fire& fire);
    void PassRange(detail::TweenCore& c, double la, double lb, const Fire& fire);
    void SequenceForward(detail::TweenCore& c, double la, double lb, const Fire& fire);
    void BeginPass(detail::TweenCore& c);
    void Rewind(detail::TweenCore& c);
    void PlaceAt(detail::TweenCore& c, double play);
    void PlacePass(detail::TweenCore& c, std::int64_t pass, double local);
    void PlaceSequence(detail::TweenCore& c, double s);
    void SetClock(detail::TweenCore& c, double pos);
    void End(detail::TweenCore& c, bool completed, bool callbacks);
    void KillChildren(detail::TweenCore& c, bool callbacks);
    void Call(detail::TweenCore& c, std::function<void()>& fn, const char* what);
    void Free(detail::TweenCore& c);

    // Control.
    void DoKill(detail::TweenCore& c);
    void DoComplete(detail::TweenCore& c);
    void DoSeek(detail::TweenCore& c, double t);
    bool Insert(detail::TweenCore& seq, double time, Tween child, const char* what);

    HandlePool<detail::TweenCore> pool;
    std::vector<std::uint32_t> running; // top-level slots, creation order
    std::vector<std::uint32_t> toFree;  // scratch of Advance
};

} // namespace Engine
