/*
 * Applies the start-up settings through the engine context and answers platform and safe-area
 * queries from its platform object. InitDevice keeps one snapshot of the safe area, while the
 * fraction queries read the live one on each call.
 */
#include "core/DeviceSettings.h"

#include "core/GameClock.h"
#include "engine/app/Context.h"
#include "engine/input/Input.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Platform.h"

namespace Game {

namespace {

float ScreenHeight() {
    return Engine::Ctx().platform->ScreenSize().y;
}

} // namespace

void DeviceSettings::InitDevice() {
    Engine::Context& ctx = Engine::Ctx();
    ctx.clock->SetTargetFrameRate(TargetFrameRate);
    GameClock::AnchorClock();
    ctx.input->SetMultiTouch(false);
    safeArea = GetSafeArea();
}

bool DeviceSettings::IsMobile() {
    return Engine::Ctx().platform->IsPhone();
}

bool DeviceSettings::IsDesktopOrEditor() {
    const Engine::Platform& platform = *Engine::Ctx().platform;
    return platform.IsEditorBuild() || platform.IsDesktop();
}

float DeviceSettings::GetSafeTopFraction() {
    const float height = ScreenHeight();
    if (height <= 0) return 0;
    // YMax is measured from the bottom: on a screen 2000 high, a safe area ending at 1900 gives 1
    // - 0.95 = 0.05.
    return 1.f - GetSafeArea().YMax() / height;
}

float DeviceSettings::GetSafeBottomFraction() {
    const float height = ScreenHeight();
    if (height <= 0) return 0;
    return GetSafeArea().y / height;
}

Engine::Rect DeviceSettings::GetSafeArea() {
    return Engine::Ctx().platform->SafeArea();
}

} // namespace Game
