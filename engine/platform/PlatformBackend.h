#pragma once
// What a backend (SDL window or headless) provides to Platform.
#include "engine/base/Math.h"
#include "engine/input/InputFrame.h"

#include <string>

namespace Engine {

struct PlatformEvents {
    bool quit = false;
    bool pauseChanged = false;
    bool paused = false;
    bool resized = false;
};

class IPlatformBackend {
public:
    virtual ~IPlatformBackend() = default;
    // Fills this frame's input and window events.
    virtual void Pump(InputFrame& input, PlatformEvents& events) = 0;
    // Drawable size in pixels.
    virtual Vec2 ScreenSize() const = 0;
    // Monotonic seconds.
    virtual double Seconds() const = 0;
    virtual void SleepSeconds(double seconds) = 0;
    // Preferred locale, for example "zh-Hant-TW" or "en-US"; empty if unknown.
    virtual std::string PreferredLocale() const { return {}; }
    virtual bool OpenUrl(const std::string& url) {
        (void)url;
        return false;
    }
    virtual void SetVsync(bool on) { (void)on; }
    virtual void StartTextInput() {}
    virtual void StopTextInput() {}
    virtual bool HasWindow() const { return false; }
};

} // namespace Engine
