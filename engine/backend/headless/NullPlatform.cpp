/*
 * Stands in for a window and a clock: events queued by setters wait in pending until Pump hands
 * them over, and time is real or counted by hand.
 */
#include "engine/backend/headless/NullPlatform.h"

#include <thread>

namespace Engine {

NullPlatform::NullPlatform() = default;

NullPlatform::NullPlatform(const AppConfig& cfg)
    : size{static_cast<float>(cfg.windowWidth), static_cast<float>(cfg.windowHeight)}, sleepEnabled(!cfg.fast),
      vsync(cfg.vsync) {}

void NullPlatform::Pump(InputFrame& input, PlatformEvents& events) {
    (void)input; // no device input: the input script supplies it
    // Handing over and then resetting means each queued event is reported once; two resizes before
    // a pump arrive as one.
    events = pending;
    pending = PlatformEvents{};
}

double NullPlatform::Seconds() const {
    if (manualTime) return counter;
    // The counter is added to real time too, so AdvanceSeconds(2) moves this clock 2 seconds ahead
    // without waiting.
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() + counter;
}

void NullPlatform::SleepSeconds(double seconds) {
    if (seconds <= 0) return;
    // Manual time passes at once, whatever sleepEnabled says.
    if (manualTime) {
        counter += seconds;
        return;
    }
    if (sleepEnabled) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

bool NullPlatform::OpenUrl(const std::string& url) {
    opened.push_back(url);
    return true;
}

void NullPlatform::SetScreenSize(Vec2 px) {
    size = px;
    pending.resized = true;
}

void NullPlatform::QueuePause(bool paused) {
    pending.pauseChanged = true;
    pending.paused = paused;
}

} // namespace Engine
