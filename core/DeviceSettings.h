#pragma once
// Device set-up at start-up and queries on the platform and the screen's safe area.
#include "engine/base/Math.h"

namespace Game {

class DeviceSettings {
public:
    // Run once by the start-up sequence: target frame rate 60, the game clock's anchor, multi-touch off,
    // and the safe area recorded.
    static void InitDevice();

    static bool IsMobile();
    static bool IsDesktopOrEditor();
    // The share of the screen height above the safe area: 1 - safe y max / screen height.
    static float GetSafeTopFraction();
    // The share below it: safe y min / screen height. Both are 0 while the screen has no height.
    static float GetSafeBottomFraction();
    // The live safe area in pixels (bottom-left origin, y up).
    static Engine::Rect GetSafeArea();
    // The safe area as InitDevice recorded it.
    static Engine::Rect RecordedSafeArea() { return safeArea; }

    static constexpr int TargetFrameRate = 60;

private:
    static inline Engine::Rect safeArea{};
};

} // namespace Game
