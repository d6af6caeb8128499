#pragma once
// The device facade: screen, safe area, language, network, lifecycle events and the pump.
//
// - Pump (frame phase 2) lets the backend fill the input frame and its window events, appends the
//   input script's next frame, then handles the events: onPause(true/false) when focus is lost or
//   regained (pausing also cancels every pointer and key), onResize(size) when the screen size
//   changes, onQuit once when the window is closed or RequestQuit is called.
// - RequestQuit takes effect after the current frame (the app stops before the next one).
// - DeviceLanguage is a normalised code: "zh-Hans" or "zh-Hant" for Chinese (Traditional for the
//   Hant script or the regions TW, HK and MO; a given Hans script wins over the region), otherwise
//   the lower-case primary language ("en", "ja", "ko", "ru", ...). It comes from --lang, else the
//   backend's preferred locale, else "en".
#include "engine/app/AppConfig.h"
#include "engine/base/Math.h"
#include "engine/base/Signal.h"
#include "engine/platform/PlatformBackend.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Engine {

class Input;

enum class NetworkReachability { None, Carrier, Local };

class Platform {
public:
    static constexpr const char* DefaultLanguage = "en";

    // Reads --pretend-phone, --offline, --lang, --safe-area, --window and vsync.
    bool Configure(const AppConfig& cfg);
    void Pump(Input& input);
    void SetBackend(IPlatformBackend* b) { backend = b; }
    IPlatformBackend* Backend() const { return backend; }

    // --- device ---
    bool IsPhone() const { return pretendPhone; }
    bool IsDesktop() const { return !pretendPhone; }
    bool IsEditorBuild() const { return false; }
    // Screen in px: the backend's, or the configured window size without one.
    Vec2 ScreenSize() const;
    // The screen minus the safe-area insets, in px (bottom-left origin, y up).
    Rect SafeArea() const;
    void SetSafeAreaInsets(float top, float bottom);
    std::string DeviceLanguage() const;
    // Normalises a locale ("zh_TW.UTF-8", "en-US", "zh-Hant") as DeviceLanguage describes;
    // empty or malformed gives an empty string.
    static std::string NormaliseLanguage(std::string_view locale);
    NetworkReachability Reachability() const { return reachability; }
    void SetReachability(NetworkReachability r) { reachability = r; }
    const std::string& AppVersion() const { return appVersion; }
    void SetAppVersion(std::string v) { appVersion = std::move(v); }

    // --- actions ---
    // Opens an http, https or mailto address in the system's handler; anything else is refused.
    bool OpenUrl(const std::string& url);
    void RequestQuit();
    bool QuitRequested() const { return quitRequested; }
    bool IsPaused() const { return paused; }
    void SetVsync(bool on);
    bool Vsync() const { return vsync; }
    // Stubs on this platform.
    void Vibrate(int milliseconds = 50) { (void)milliseconds; }
    std::int64_t MemoryUsedBytes() const { return 0; }

    Signal<bool> onPause;
    Signal<Vec2> onResize;
    Signal<> onQuit;

private:
    void Quit();
    IPlatformBackend* backend = nullptr;
    std::string langOverride;
    std::string appVersion = "1.0.0";
    Vec2 windowSize{720, 1280};
    Vec2 lastSize{0, 0};
    float safeTop = 0;
    float safeBottom = 0;
    NetworkReachability reachability = NetworkReachability::Local;
    bool pretendPhone = false;
    bool quitRequested = false;
    bool quitSignalled = false;
    bool paused = false;
    bool vsync = true;
    bool sizeKnown = false;
    bool textInputOn = false;
};

} // namespace Engine
