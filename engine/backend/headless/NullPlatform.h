#pragma once
// The headless platform backend: a fixed screen (720x1280 or --window), no window and no input of
// its own (tests and scripted runs inject input through Input::Script()). Time comes from the
// steady clock, or from a counter once SetManualTime(true) is called; sleeping is skipped on the
// fast-forward clock (--fast) or when turned off. Window events are queued by the test and
// reported on the next pump.
#include "engine/app/AppConfig.h"
#include "engine/platform/PlatformBackend.h"

#include <chrono>
#include <string>
#include <vector>

namespace Engine {

class NullPlatform : public IPlatformBackend {
public:
    NullPlatform();
    explicit NullPlatform(const AppConfig& cfg);

    void Pump(InputFrame& input, PlatformEvents& events) override;
    Vec2 ScreenSize() const override { return size; }
    double Seconds() const override;
    void SleepSeconds(double seconds) override;
    std::string PreferredLocale() const override { return locale; }
    bool OpenUrl(const std::string& url) override;
    void SetVsync(bool on) override { vsync = on; }
    void StartTextInput() override { textInput = true; }
    void StopTextInput() override { textInput = false; }

    // --- test controls ---
    // Changes the screen; the platform reports the resize on the next pump.
    void SetScreenSize(Vec2 px);
    void QueueQuit() { pending.quit = true; }
    void QueuePause(bool paused);
    void SetPreferredLocale(std::string value) { locale = std::move(value); }
    // Seconds() from a counter that only AdvanceSeconds and SleepSeconds move.
    void SetManualTime(bool on) { manualTime = on; }
    void AdvanceSeconds(double seconds) { counter += seconds > 0 ? seconds : 0; }
    void SetSleepEnabled(bool on) { sleepEnabled = on; }
    bool SleepEnabled() const { return sleepEnabled; }

    const std::vector<std::string>& OpenedUrls() const { return opened; }
    bool Vsync() const { return vsync; }
    bool TextInputActive() const { return textInput; }

private:
    Vec2 size{720, 1280};
    PlatformEvents pending;
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    double counter = 0;
    std::string locale;
    std::vector<std::string> opened;
    bool manualTime = false;
    bool sleepEnabled = true;
    bool vsync = true;
    bool textInput = false;
};

} // namespace Engine
