/*
 * Turns launch settings and backend events into the state and signals the game sees. Pump gathers
 * input first, then compares pause, size and text editing with what it saw last time and acts only
 * on a difference. The backend is optional: without one, the configured window size and the
 * default language stand in. A closed window and RequestQuit both end in Quit, which signals once.
 */
#include "engine/platform/Platform.h"

#include "engine/app/Context.h"
#include "engine/base/Fail.h"
#include "engine/canvas/CanvasSystem.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace Engine {

namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    // The cast to unsigned char matters: std::tolower is undefined for the negative values that
    // non-ASCII bytes can have as plain char.
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool AllAlpha(std::string_view s) {
    return !s.empty() &&
           std::all_of(s.begin(), s.end(), [](char c) { return std::isalpha(static_cast<unsigned char>(c)); });
}

} // namespace

bool Platform::Configure(const AppConfig& cfg) {
    pretendPhone = cfg.pretendPhone;
    reachability = cfg.offline ? NetworkReachability::None : NetworkReachability::Local;
    langOverride = cfg.lang;
    // The override is kept as typed, so DeviceLanguage normalises it again. Clearing a malformed
    // one here means that later call cannot come back empty.
    if (!langOverride.empty() && NormaliseLanguage(langOverride).empty()) {
        Log::Warn("Platform: --lang \"{}\" is not a language code, using the device language", langOverride);
        langOverride.clear();
    }
    windowSize = {static_cast<float>(std::max(cfg.windowWidth, 1)), static_cast<float>(std::max(cfg.windowHeight, 1))};
    SetSafeAreaInsets(cfg.safeTop, cfg.safeBottom);
    SetVsync(cfg.vsync);
    return true;
}

void Platform::Pump(Input& input) {
    PlatformEvents events;
    if (backend) backend->Pump(input.Raw(), events);
    input.Script().ApplyNext(input.Raw());

    const Vec2 size = ScreenSize();
    input.SetScreenSize(size);
    // A repeated report of the same state emits nothing. The new state is stored before the
    // signal, so handlers already see it in IsPaused().
    if (events.pauseChanged && events.paused != paused) {
        paused = events.paused;
        if (paused) input.Raw().cancel = true; // fingers and keys held now will not be released to us
        onPause.Emit(paused);
    }
    // The first pump only records the size, so onResize is not emitted for the initial one.
    if (!sizeKnown) {
        sizeKnown = true;
        lastSize = size;
    } else if (size != lastSize) {
        lastSize = size;
        onResize.Emit(size);
    }
    if (HasContext()) {
        Context& ctx = Ctx();
        if (ctx.render) ctx.render->SetScreenSize(size);
        if (ctx.canvases) {
            ctx.canvases->SetScreenSize(size);
            // While a text field edits, typed text (and the IME) is on and Escape is no back key.
            bool editing = ctx.canvases->KeyboardCaptured();
            // Text input starts and stops only on the change, not on each frame of editing.
            if (editing != textInputOn) {
                input.SetTextEditing(editing);
                if (backend && editing) backend->StartTextInput();
                if (backend && !editing) backend->StopTextInput();
                textInputOn = editing;
            }
        }
    }
    if (events.quit) Quit();
}

Vec2 Platform::ScreenSize() const {
    return backend ? backend->ScreenSize() : windowSize;
}

void Platform::SetSafeAreaInsets(float top, float bottom) {
    safeTop = std::max(top, 0.f);
    safeBottom = std::max(bottom, 0.f);
}

// The top inset wins when both do not fit: on a screen 100 high with insets 80 and 50, bottom is
// cut to 20 and the height becomes 0, never negative.
Rect Platform::SafeArea() const {
    const Vec2 s = ScreenSize();
    const float top = std::min(safeTop, s.y);
    const float bottom = std::min(safeBottom, s.y - top);
    return Rect{0, bottom, s.x, s.y - top - bottom};
}

// For example, "zh_TW.UTF-8" is cut to "zh_TW", split into "zh" and "tw", and gives "zh-Hant";
// "en-US" gives "en".
std::string Platform::NormaliseLanguage(std::string_view locale) {
    // POSIX forms carry an encoding and a modifier: "zh_TW.UTF-8@euro".
    locale = locale.substr(0, std::min(locale.find('.'), locale.find('@')));
    std::vector<std::string> parts;
    std::size_t start = 0;
    // The <= lets even an empty locale add one empty part, so parts.front() below is valid and the
    // length check rejects it.
    while (start <= locale.size()) {
        std::size_t end = locale.find_first_of("-_", start);
        if (end == std::string_view::npos) end = locale.size();
        parts.push_back(Lower(locale.substr(start, end - start)));
        start = end + 1;
    }
    const std::string& primary = parts.front();
    if (primary == "c" || primary == "posix") return DefaultLanguage;
    if (primary.size() < 2 || primary.size() > 3 || !AllAlpha(primary)) return {};
    if (primary != "zh") return primary;
    bool traditional = false;
    for (std::size_t i = 1; i < parts.size(); ++i) {
        const std::string& p = parts[i];
        if (p == "hant") return "zh-Hant";
        if (p == "hans") return "zh-Hans";
        // A region is only remembered, because a script may still follow it and decides by
        // returning at once.
        if (p == "tw" || p == "hk" || p == "mo") traditional = true;
    }
    return traditional ? "zh-Hant" : "zh-Hans";
}

std::string Platform::DeviceLanguage() const {
    if (!langOverride.empty()) return NormaliseLanguage(langOverride);
    if (backend) {
        std::string fromDevice = NormaliseLanguage(backend->PreferredLocale());
        if (!fromDevice.empty()) return fromDevice;
    }
    return DefaultLanguage;
}

bool Platform::OpenUrl(const std::string& url) {
    const std::string lower = Lower(url.substr(0, std::min<std::size_t>(url.size(), 8)));
    const bool allowed = lower.starts_with("http://") || lower.starts_with("https://") || lower.starts_with("mailto:");
    ENG_FAIL_IF_V(!allowed, false, "Platform.OpenUrl refused \"{}\": only http, https and mailto addresses open", url);
    ENG_FAIL_IF_V(url.find_first_of("\r\n") != std::string::npos, false,
                  "Platform.OpenUrl refused an address with a line break");
    if (!backend || !backend->OpenUrl(url)) {
        Log::Warn("Platform.OpenUrl: could not open {}", url);
        return false;
    }
    return true;
}

void Platform::RequestQuit() {
    Quit();
}

void Platform::Quit() {
    quitRequested = true;
    if (quitSignalled) return;
    // Set before the signal, so a handler that calls RequestQuit does not emit onQuit again.
    quitSignalled = true;
    onQuit.Emit();
}

void Platform::SetVsync(bool on) {
    // Stored even without a backend, so Vsync() still reports the choice.
    vsync = on;
    if (backend) backend->SetVsync(on);
}

} // namespace Engine
