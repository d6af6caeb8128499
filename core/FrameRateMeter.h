#pragma once
// Frames per second for the debug information screen, sampled every half second of game time, with an
// optional recording of every sample's rounded rate. A ticked singleton made on first use: its constructor
// starts it, so it ticks at level 2 of the frame ticker. Without an engine context (plain unit tests) Start
// only marks it started and the caller feeds OnTick(now).
#include "core/Singleton.h"

#include <cstdint>
#include <vector>

namespace Game {

struct FrameRateRecord {
    int minimum = 0;
    int maximum = 0;
    int average = 0;
    bool operator==(const FrameRateRecord&) const = default;
};

class FrameRateMeter : public TickedSingleton<FrameRateMeter> {
public:
    static constexpr double SamplePeriod = 0.5;
    static constexpr int TickPriority = 2;

    FrameRateMeter() { Start(); }
    // A meter of its own (tests) leaves the ticker of a live context when it goes.
    ~FrameRateMeter() override;
    FrameRateMeter(const FrameRateMeter&) = delete;
    FrameRateMeter& operator=(const FrameRateMeter&) = delete;

    void Start() override;
    void Stop() override;
    // Once per frame; `now` is the engine's game time (the overload without it reads Ctx().clock).
    void OnTick() override;
    void OnTick(double now);

    float GetFps() const { return lastRate; }
    // Rounded to the nearest integer, halves to even.
    int GetFpsRounded() const;

    void StartRecording();
    bool IsRecording() const { return recording; }
    // Recording off; the minimum, maximum and rounded average of the samples taken since StartRecording,
    // all 0 when none was taken.
    FrameRateRecord StopRecording();

    // Rounded to the nearest integer, halves to even.
    static int RoundHalfEven(double value);

private:
    double lastSampleTime = 0;
    int frames = 0;
    float lastRate = 0;
    bool recording = false;
    int minimum = 0;
    int maximum = 0;
    std::vector<int> samples;
    bool ticking = false;
};

} // namespace Game
