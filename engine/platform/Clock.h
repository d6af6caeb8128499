#pragma once
// Frame time. Scaled delta = min(real delta, max delta) x time scale. The fast-forward clock adds
// exactly one target frame (1/60 s by default) per step and ignores the wall clock.
#include <cstdint>

namespace Engine {

enum class ClockKind { Real, FastForward };

class Clock {
public:
    void SetKind(ClockKind k) { kind = k; }
    ClockKind Kind() const { return kind; }
    bool IsFastForward() const { return kind == ClockKind::FastForward; }

    // Starts the next frame; wallDelta is the measured real time since the last one.
    void Advance(double wallDelta);
    // Advances by an exact delta (tests): real and unscaled both get dt.
    void AdvanceExact(double dt);

    float Delta() const { return delta; }
    float RealDelta() const { return realDelta; }
    double GameTime() const { return gameTime; }
    double RealTime() const { return realTime; }
    float TimeScale() const { return timeScale; }
    void SetTimeScale(float s) { timeScale = s < 0 ? 0 : s; }
    std::uint64_t Frame() const { return frame; }
    int TargetFrameRate() const { return targetFps; }
    void SetTargetFrameRate(int fps) { targetFps = fps > 0 ? fps : 60; }
    float MaxDelta() const { return maxDelta; }
    void SetMaxDelta(float s) { maxDelta = s > 0 ? s : maxDelta; }

private:
    ClockKind kind = ClockKind::Real;
    std::uint64_t frame = 0;
    float delta = 0;
    float realDelta = 0;
    double gameTime = 0;
    double realTime = 0;
    float timeScale = 1;
    float maxDelta = 1.f / 3.f;
    int targetFps = 60;
};

// Calendar time: UTC milliseconds and the local offset. A fake one is settable (tests, --fast runs).
class WallClock {
public:
    virtual ~WallClock() = default;
    virtual std::int64_t UtcMillis() const;
    virtual int LocalOffsetMinutes() const;
};

class FakeWallClock : public WallClock {
public:
    std::int64_t UtcMillis() const override { return millis; }
    int LocalOffsetMinutes() const override { return offset; }
    void Set(std::int64_t utcMillis, int offsetMinutes = 0) {
        millis = utcMillis;
        offset = offsetMinutes;
    }
    void AddMillis(std::int64_t ms) { millis += ms; }

private:
    std::int64_t millis = 0;
    int offset = 0;
};

} // namespace Engine
