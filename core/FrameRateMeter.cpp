/*
 * Counts frames and turns them into a rate once more than SamplePeriod has passed. With an engine
 * context that has scenes, Start registers the meter for ticking; otherwise it only sets a flag
 * and OnTick(now) is fed by hand. While recording, each new rate also updates the extremes and the
 * sample list that StopRecording averages.
 */
#include "core/FrameRateMeter.h"

#include "engine/app/Context.h"
#include "engine/platform/Clock.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <numeric>

namespace Game {

void FrameRateMeter::Start() {
    if (Engine::HasContext() && Engine::Ctx().scenes) {
        TickedSingleton::Start();
        ticking = true;
        return;
    }
    started = true;
}

FrameRateMeter::~FrameRateMeter() {
    if (ticking && Engine::HasContext()) Stop();
}

void FrameRateMeter::Stop() {
    if (ticking) {
        ticking = false;
        TickedSingleton::Stop();
        return;
    }
    started = false;
}

void FrameRateMeter::OnTick() {
    if (Engine::HasContext() && Engine::Ctx().clock) OnTick(Engine::Ctx().clock->GameTime());
}

void FrameRateMeter::OnTick(double now) {
    ++frames;
    // Leaving on <= also keeps the divisor below above zero. 33 frames in 0.55 seconds give a rate
    // of 60.
    if (now - lastSampleTime <= SamplePeriod) return;
    lastRate = static_cast<float>(frames / (now - lastSampleTime));
    frames = 0;
    lastSampleTime = now;
    if (!recording) return;
    const int rate = RoundHalfEven(lastRate);
    minimum = std::min(minimum, rate);
    maximum = std::max(maximum, rate);
    samples.push_back(rate);
}

int FrameRateMeter::GetFpsRounded() const {
    return RoundHalfEven(lastRate);
}

void FrameRateMeter::StartRecording() {
    recording = true;
    // INT_MAX lets the first sample become the minimum; StopRecording does not return it when
    // there are no samples.
    minimum = INT_MAX;
    maximum = 0;
    samples.clear();
    samples.reserve(1024);
}

FrameRateRecord FrameRateMeter::StopRecording() {
    recording = false;
    if (samples.empty()) return {};
    const double sum = std::accumulate(samples.begin(), samples.end(), 0.0);
    return {minimum, maximum, RoundHalfEven(sum / static_cast<double>(samples.size()))};
}

int FrameRateMeter::RoundHalfEven(double value) {
    if (!std::isfinite(value)) return 0;
    const double floor = std::floor(value);
    const double diff = value - floor;
    double rounded = floor;
    // An exact half moves up only from an odd floor: 58.5 gives 58 and 59.5 gives 60.
    if (diff > 0.5 || (diff == 0.5 && std::fmod(floor, 2.0) != 0)) rounded = floor + 1;
    return static_cast<int>(std::clamp(rounded, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

} // namespace Game
