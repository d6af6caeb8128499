/*
 * Steps the frame clock, keeping unscaled and scaled time side by side, and reads calendar time
 * from the system.
 */
#include "engine/platform/Clock.h"

#include <algorithm>
#include <chrono>
#include <ctime>

namespace Engine {

void Clock::Advance(double wallDelta) {
    double dt = kind == ClockKind::FastForward ? 1.0 / targetFps : std::max(0.0, wallDelta);
    ++frame;
    realDelta = static_cast<float>(dt);
    realTime += dt;
    // The cap applies before the scale: a 0.5 s frame adds 0.5 to realTime but, by default, only
    // 1/3 to gameTime.
    delta = std::min(realDelta, maxDelta) * timeScale;
    gameTime += delta;
}

void Clock::AdvanceExact(double dt) {
    ++frame;
    realDelta = static_cast<float>(dt);
    realTime += dt;
    delta = std::min(realDelta, maxDelta) * timeScale;
    gameTime += delta;
}

std::int64_t WallClock::UtcMillis() const {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

int WallClock::LocalOffsetMinutes() const {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_gmtoff is in seconds east of UTC, so 19800 gives 330.
    return static_cast<int>(local.tm_gmtoff / 60);
}

} // namespace Engine
