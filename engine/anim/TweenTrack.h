#pragma once
// What a tween writes: a track captures its start (and end) at the tween's start and applies an
// eased fraction after. Property tracks cover float, Vec2, Vec3 and Color values.
#include "engine/base/Fail.h"
#include "engine/base/Math.h"
#include "engine/base/Recycled.h"

#include <cmath>
#include <cstddef>
#include <functional>
#include <utility>

namespace Engine::detail {

inline float TweenAdd(float a, float b) {
    return a + b;
}
inline Vec2 TweenAdd(Vec2 a, Vec2 b) {
    return a + b;
}
inline Vec3 TweenAdd(Vec3 a, Vec3 b) {
    return a + b;
}
inline Color TweenAdd(Color a, Color b) {
    return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
}

inline float TweenDistance(float a, float b) {
    return std::fabs(b - a);
}
inline float TweenDistance(Vec2 a, Vec2 b) {
    return (b - a).Length();
}
inline float TweenDistance(Vec3 a, Vec3 b) {
    return (b - a).Length();
}
inline float TweenDistance(Color a, Color b) {
    float r = b.r - a.r, g = b.g - a.g, bl = b.b - a.b, al = b.a - a.a;
    return std::sqrt(r * r + g * g + bl * bl + al * al);
}

// A start value given with Tween::StartAt, kept until the tween starts.
struct StartValue {
    enum class Kind { None, Float, Vec2, Vec3, Color } kind = Kind::None;
    float v[4] = {0, 0, 0, 0};
};

// Converts a StartAt value to the track's type; a single float fills every axis of a vector, a Vec2
// keeps the current z. False when the kinds do not fit.
inline bool ConvertStart(const StartValue& s, float, float& out) {
    if (s.kind != StartValue::Kind::Float) return false;
    out = s.v[0];
    return true;
}
inline bool ConvertStart(const StartValue& s, Vec2, Vec2& out) {
    if (s.kind == StartValue::Kind::Float)
        out = {s.v[0], s.v[0]};
    else if (s.kind == StartValue::Kind::Vec2)
        out = {s.v[0], s.v[1]};
    else
        return false;
    return true;
}
inline bool ConvertStart(const StartValue& s, Vec3 current, Vec3& out) {
    if (s.kind == StartValue::Kind::Float)
        out = {s.v[0], s.v[0], s.v[0]};
    else if (s.kind == StartValue::Kind::Vec2)
        out = {s.v[0], s.v[1], current.z};
    else if (s.kind == StartValue::Kind::Vec3)
        out = {s.v[0], s.v[1], s.v[2]};
    else
        return false;
    return true;
}
inline bool ConvertStart(const StartValue& s, Color, Color& out) {
    if (s.kind != StartValue::Kind::Color) return false;
    out = {s.v[0], s.v[1], s.v[2], s.v[3]};
    return true;
}

class TweenTrack {
public:
    virtual ~TweenTrack() = default;
    // Every tween makes a track and drops it when it ends: the memory of a dropped track waits for the next one
    // of its size, so that a game that keeps starting tweens stops allocating once it has made the most it runs
    // at once.
    static void* operator new(std::size_t size) { return Recycled::Allocate(size); }
    static void operator delete(void* p, std::size_t size) noexcept { Recycled::Free(p, size); }
    // Reads the start value (unless one was given); byOffset: the target is relative to it.
    virtual void Capture(bool byOffset) = 0;
    // Writes the value at eased fraction k; exactly 0 writes the start, exactly 1 the end.
    virtual void Apply(float k) = 0;
    // Distance from start to end (for speed-based tweens), valid after Capture.
    virtual float Distance() const { return 0; }
    // Remembers a StartAt value; false when its kind does not fit this track.
    virtual bool SetStart(const StartValue&) { return false; }
};

template <class T> class PropertyTrack final : public TweenTrack {
public:
    // get may be empty: the start is then `from` (value tweens).
    PropertyTrack(std::function<T()> g, std::function<void(T)> s, T fromValue, T target)
        : get(std::move(g)), set(std::move(s)), from(fromValue), to(target), target(target) {}

    void Capture(bool byOffset) override {
        T current = from;
        if (get) SafeCall("Tween getter", [&] { current = get(); });
        from = current;
        if (start.kind != StartValue::Kind::None) ConvertStart(start, current, from);
        to = byOffset ? TweenAdd(from, target) : target;
    }
    void Apply(float k) override {
        if (!set) return;
        T v = k == 0.f ? from : (k == 1.f ? to : Lerp(from, to, k));
        SafeCall("Tween setter", set, v);
    }
    float Distance() const override { return TweenDistance(from, to); }
    bool SetStart(const StartValue& s) override {
        T probe{};
        if (!ConvertStart(s, probe, probe)) return false;
        start = s;
        return true;
    }

private:
    std::function<T()> get;
    std::function<void(T)> set;
    T from, to, target;
    StartValue start;
};

// Hands the eased fraction to a function; capture runs once at the start.
class ProgressTrack final : public TweenTrack {
public:
    ProgressTrack(std::function<void()> c, std::function<void(float)> a) : capture(std::move(c)), apply(std::move(a)) {}
    void Capture(bool) override {
        if (capture) SafeCall("Tween capture", capture);
    }
    void Apply(float k) override {
        if (apply) SafeCall("Tween setter", apply, k);
    }
    float Distance() const override { return 1; }

private:
    std::function<void()> capture;
    std::function<void(float)> apply;
};

} // namespace Engine::detail
