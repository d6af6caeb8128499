#pragma once
// The desktop window: a resizable high-DPI SDL window with its renderer, and the event pump that
// turns SDL events into InputFrame (pointers in screen pixels, origin bottom-left, y up).
#include "engine/app/AppConfig.h"
#include "engine/platform/PlatformBackend.h"

#include <cstdint>
#include <functional>
#include <unordered_map>

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

namespace Engine {

class SdlPlatform : public IPlatformBackend {
public:
    SdlPlatform();
    ~SdlPlatform() override;
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    // Opens the window and its renderer (accelerated if possible, else software); false after a log line.
    bool Open(const AppConfig& cfg);
    SDL_Renderer* Renderer() const { return renderer; }
    SDL_Window* Window() const { return window; }

    void Pump(InputFrame& input, PlatformEvents& events) override;
    Vec2 ScreenSize() const override { return size; }
    double Seconds() const override;
    void SleepSeconds(double seconds) override;
    std::string PreferredLocale() const override;
    // Opens http, https and mailto links only; anything else is refused with a log line.
    bool OpenUrl(const std::string& url) override;
    void SetVsync(bool on) override;
    void StartTextInput() override;
    void StopTextInput() override;
    bool HasWindow() const override { return window != nullptr; }

    // One event, as the pump handles it (the pump calls this for each polled event).
    void HandleEvent(const SDL_Event& e, InputFrame& input, PlatformEvents& events);
    // Called when what the window shows may be lost or stale (exposed, shown, restored, resized): the next frame
    // must be drawn whole.
    void SetRedrawHook(std::function<void()> hook) { redraw = std::move(hook); }

private:
    void UpdateSize();
    Vec2 ToScreen(float windowX, float windowY) const;
    int FingerId(std::int64_t finger, bool down);

    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    bool videoStarted = false;
    Vec2 size{0, 0};
    Vec2 windowSize{0, 0};
    bool focused = true;
    bool minimised = false;
    bool paused = false;
    std::uint64_t startCounter = 0;
    double counterSeconds = 0;
    std::unordered_map<std::int64_t, int> fingers;
    std::function<void()> redraw;
};

} // namespace Engine
