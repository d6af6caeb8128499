#pragma once
// What the guide screen shows for one step: the record the guide (and the idle prompts) open the screen
// `Guide` with, as the one argument of UIMgr::Open.
//
//   GuideParam p;
//   p.kind = GuideKind::EntityMerge;
//   p.handFrom = from; p.handTo = to;                 // screen points, y up
//   p.areaTopLeft = min; p.areaBottomRight = max;     // the hole of the veil
//   p.text = "guide_100002"; p.textPosY = 420;
//   UIMgr::Instance().Open(UIId::Guide, Args(p));
#include "engine/base/Math.h"
#include "engine/scene/Ref.h"

#include <cstdint>
#include <string>

namespace Engine {
class UiRect;
}

namespace Game {

enum class GuideKind : int32_t { None = 0, UI = 1, EntityMerge = 2, EntityTouch = 3, Building = 4, Dialog = 5 };

// The side of the pointed area on which the arrow stands.
enum class GuideArrowDir : int32_t { B = 0, LT = 1, T = 2, RT = 3, L = 4, R = 5, LB = 6, RB = 7 };

// A value of the configuration as the enumeration; values it does not define give None / B.
constexpr GuideKind ToGuideKind(int v) { return v >= 0 && v <= 5 ? static_cast<GuideKind>(v) : GuideKind::None; }
constexpr GuideArrowDir ToGuideArrowDir(int v) {
    return v >= 0 && v <= 7 ? static_cast<GuideArrowDir>(v) : GuideArrowDir::B;
}

struct GuideParam {
    GuideKind kind = GuideKind::None;
    // Screen points (pixels, y up, z as the camera gives it).
    Engine::Vec3 handFrom;        // EntityTouch: where the hand taps; EntityMerge: where its drag starts
    Engine::Vec3 handTo;          // EntityMerge: where the drag ends
    GuideArrowDir arrowDir = GuideArrowDir::B;
    Engine::Vec3 areaTopLeft;     // the veil's hole (EntityMerge, EntityTouch, Building)
    Engine::Vec3 areaBottomRight;
    Engine::Ref<Engine::UiRect> target;      // UI: the element to press
    Engine::Ref<Engine::UiRect> liftTarget;  // UI: the element lifted above the veil; none: target
    int32_t buildingId = 0;       // Building: the building whose information a tap opens
    std::string text;             // key of the guide text; empty: no text box
    int32_t textPosY = 0;         // anchored vertical position of the text box
    bool soft = false;            // no veil, nothing blocked; any press closes the screen
    int32_t dialogId = 0;         // dialogue group to play; 0 or less: none
    bool okButton = false;        // the text box has an OK button, and only it ends the step (and presses target)
};

} // namespace Game
