/*
 * Opens an SDL window with its renderer and turns SDL events into the engine's input and platform
 * events. After Open, Pump drains the event queue and passes each event to HandleEvent, which
 * appends pointers, keys and text and records focus and minimised state; Pump then folds that
 * state into one paused flag. UpdateSize keeps the window's size both in window units and in
 * output pixels, and ToScreen needs the two to convert mouse positions.
 */
#include "engine/backend/sdl/SdlPlatform.h"

#include "engine/base/Fail.h"

#include <SDL.h>

#include <chrono>
#include <thread>

namespace Engine {

namespace {

// Relies on letters and digits being consecutive in SDL's keycodes and in Key alike: SDLK_c lies 2
// past SDLK_a and becomes Key::A + 2. A keycode without a case gives Key::None, which HandleEvent
// drops.
Key MapKey(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Num0) + (k - SDLK_0));
    switch (k) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return Key::Enter;
    case SDLK_ESCAPE:
        return Key::Escape;
    case SDLK_BACKSPACE:
        return Key::Backspace;
    case SDLK_DELETE:
        return Key::Delete;
    case SDLK_TAB:
        return Key::Tab;
    case SDLK_SPACE:
        return Key::Space;
    case SDLK_LEFT:
        return Key::Left;
    case SDLK_RIGHT:
        return Key::Right;
    case SDLK_UP:
        return Key::Up;
    case SDLK_DOWN:
        return Key::Down;
    case SDLK_HOME:
        return Key::Home;
    case SDLK_END:
        return Key::End;
    case SDLK_LCTRL:
        return Key::LeftControl;
    case SDLK_LALT:
        return Key::LeftAlt;
    case SDLK_LSHIFT:
        return Key::LeftShift;
    case SDLK_AC_BACK:
        return Key::Back;
    default:
        return Key::None;
    }
}

// A software renderer draws into the window's surface, which SDL may show through a streaming texture of an
// OpenGL renderer when it takes OpenGL to be accelerated. Under a software OpenGL that costs more than the frame:
// unless told otherwise (the SDL_FRAMEBUFFER_ACCELERATION variable), the surface is shown without one.
void ShowSurfaceInSoftware() {
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
}

} // namespace

SdlPlatform::SdlPlatform() : startCounter(SDL_GetPerformanceCounter()) {}

// The renderer draws into the window, so it is destroyed first. SDL counts subsystem starts, so
// video is quit here only if Open started it.
SdlPlatform::~SdlPlatform() {
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool SdlPlatform::Open(const AppConfig& cfg) {
    // A second call keeps the open window and still reports success.
    ENG_FAIL_IF_V(window, true, "SdlPlatform: the window is already open");
    ENG_FAIL_IF_V(SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0, false,
                  "SdlPlatform: cannot start video: {}", SDL_GetError());
    // Set before the steps that can fail, so the destructor balances the start even if no window
    // opens.
    videoStarted = true;
    // Each side falls back on its own: a configured 0 x 600 opens as 720 x 600.
    int w = cfg.windowWidth > 0 ? cfg.windowWidth : 720;
    int h = cfg.windowHeight > 0 ? cfg.windowHeight : 1280;
    window = SDL_CreateWindow(cfg.windowTitle.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                              SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    ENG_FAIL_IF_V(!window, false, "SdlPlatform: cannot open a {}x{} window: {}", w, h, SDL_GetError());
    Uint32 vsync = cfg.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    // With this hint SDL picks the software driver in the first attempt, despite the accelerated
    // flag, so the fallback below would not run to set it.
    if (driver && SDL_strcasecmp(driver, "software") == 0) ShowSurfaceInSoftware();
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | vsync);
    if (!renderer) {
        Log::Warn("SdlPlatform: no accelerated renderer ({}), drawing in software", SDL_GetError());
        ShowSurfaceInSoftware();
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    ENG_FAIL_IF_V(!renderer, false, "SdlPlatform: cannot make a renderer: {}", SDL_GetError());
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) == 0) {
        Log::Info("SdlPlatform: renderer {}, vsync {}", info.name ? info.name : "?",
                  (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0 ? "on" : "off");
    }
    // Text input is off until a text field asks for it (SDL starts with it on).
    SDL_StopTextInput();
    UpdateSize();
    return true;
}

void SdlPlatform::UpdateSize() {
    if (!window) return;
    int ww = 0, wh = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(window, &ww, &wh);
    // Without a renderer, or when it cannot tell its output size, one window unit counts as one
    // pixel.
    if (!renderer || SDL_GetRendererOutputSize(renderer, &pw, &ph) != 0) {
        pw = ww;
        ph = wh;
    }
    windowSize = {static_cast<float>(ww), static_cast<float>(wh)};
    size = {static_cast<float>(pw), static_cast<float>(ph)};
}

// On a high-DPI display the two sizes differ. With a 400 x 300 window and 800 x 600 pixels, a
// mouse at (100, 50) scales by 2 to (200, 100) and flips to (200, 500).
Vec2 SdlPlatform::ToScreen(float x, float y) const {
    float sx = windowSize.x > 0 ? size.x / windowSize.x : 1.f;
    float sy = windowSize.y > 0 ? size.y / windowSize.y : 1.f;
    return {x * sx, size.y - y * sy};
}

// Gives SDL's 64-bit finger ids small numbers that hold until the finger lifts. With fingers 0 and
// 1 down, lifting 0 lets the next finger take 0 while the other stays 1. A move or lift of an
// unknown finger gives -1 and is dropped by HandleEvent.
int SdlPlatform::FingerId(std::int64_t finger, bool down) {
    auto it = fingers.find(finger);
    if (it != fingers.end()) return it->second;
    if (!down) return -1;
    // The smallest id not in use, so the first finger down is 0.
    auto used = [&](int v) {
        for (const auto& [f, u] : fingers) {
            if (u == v) return true;
        }
        return false;
    };
    int id = 0;
    while (used(id))
        ++id;
    fingers[finger] = id;
    return id;
}

void SdlPlatform::HandleEvent(const SDL_Event& e, InputFrame& input, PlatformEvents& events) {
    switch (e.type) {
    case SDL_QUIT:
        events.quit = true;
        break;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
            focused = false;
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            focused = true;
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            minimised = true;
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN:
            minimised = false;
            if (redraw) redraw();
            break;
        case SDL_WINDOWEVENT_EXPOSED:
            if (redraw) redraw();
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED: {
            Vec2 before = size;
            // SDL can send both events for one resize, so the sizes are compared and resized is
            // raised when the output pixels really changed.
            UpdateSize();
            if (size != before) events.resized = true;
            if (redraw) redraw();
            break;
        }
        default:
            break;
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // SDL also makes mouse events out of touches; taking those as well would report one touch
        // twice.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        input.mouse = true;
        input.pointers.push_back({e.type == SDL_MOUSEBUTTONDOWN ? RawPointer::Kind::Down : RawPointer::Kind::Up, 0,
                                  ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y))});
        break;
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        input.mouse = true;
        input.pointers.push_back(
            {RawPointer::Kind::Move, 0, ToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y))});
        break;
    case SDL_MOUSEWHEEL: {
        float dy = e.wheel.preciseY;
        // A flipped wheel reports the opposite sign, so it is turned back to keep one meaning for
        // input.wheel.
        if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) dy = -dy;
        input.wheel += dy;
        break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        int id = FingerId(static_cast<std::int64_t>(e.tfinger.fingerId), e.type == SDL_FINGERDOWN);
        if (id < 0) break;
        RawPointer::Kind kind = e.type == SDL_FINGERDOWN ? RawPointer::Kind::Down
                                : e.type == SDL_FINGERUP ? RawPointer::Kind::Up
                                                         : RawPointer::Kind::Move;
        // Finger positions are 0..1 of the window.
        input.mouse = false;
        // On 800 x 600 pixels a finger at (0.25, 0.25) lands at (200, 450).
        input.pointers.push_back({kind, id, {e.tfinger.x * size.x, size.y - e.tfinger.y * size.y}});
        if (kind == RawPointer::Kind::Up) fingers.erase(static_cast<std::int64_t>(e.tfinger.fingerId));
        break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        // A held key counts as one press; repeated characters still arrive through SDL_TEXTINPUT.
        if (e.key.repeat) break;
        Key k = MapKey(e.key.keysym.sym);
        if (k == Key::None) break;
        (e.type == SDL_KEYDOWN ? input.keysDown : input.keysUp).push_back(k);
        break;
    }
    case SDL_TEXTINPUT:
        input.text += e.text.text;
        break;
    default:
        break;
    }
}

void SdlPlatform::Pump(InputFrame& input, PlatformEvents& events) {
    SDL_Event e;
    while (SDL_PollEvent(&e))
        HandleEvent(e, input, events);
    // Judged after the whole queue is drained, so focus lost and regained within one pump raises
    // no pauseChanged.
    bool nowPaused = !focused || minimised;
    if (nowPaused != paused) {
        paused = nowPaused;
        events.pauseChanged = true;
    }
    events.paused = paused;
}

double SdlPlatform::Seconds() const {
    // The counters are subtracted as integers before the conversion, which keeps small steps exact
    // however large the counter is.
    return static_cast<double>(SDL_GetPerformanceCounter() - startCounter) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

void SdlPlatform::SleepSeconds(double seconds) {
    if (seconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

std::string SdlPlatform::PreferredLocale() const {
    SDL_Locale* locales = SDL_GetPreferredLocales();
    if (!locales) return {};
    std::string out;
    // SDL lists locales by preference, so the first is taken: "en" with country "US" gives
    // "en-US", without a country just "en".
    if (locales[0].language) {
        out = locales[0].language;
        if (locales[0].country) out += std::string("-") + locales[0].country;
    }
    SDL_free(locales);
    return out;
}

bool SdlPlatform::OpenUrl(const std::string& url) {
    bool allowed = url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0 || url.rfind("mailto:", 0) == 0;
    ENG_FAIL_IF_V(!allowed, false, "SdlPlatform: refusing to open \"{}\" (only http, https and mailto links)", url);
    ENG_FAIL_IF_V(SDL_OpenURL(url.c_str()) != 0, false, "SdlPlatform: cannot open {}: {}", url, SDL_GetError());
    return true;
}

void SdlPlatform::SetVsync(bool on) {
    if (renderer && SDL_RenderSetVSync(renderer, on ? 1 : 0) != 0) {
        Log::Warn("SdlPlatform: cannot turn vsync {}: {}", on ? "on" : "off", SDL_GetError());
    }
}

void SdlPlatform::StartTextInput() {
    SDL_StartTextInput();
}
void SdlPlatform::StopTextInput() {
    SDL_StopTextInput();
}

} // namespace Engine
