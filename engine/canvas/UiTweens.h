#pragma once
// Tweens of canvas elements, built on the generic tweens of Tween.h. Each returns the Tween handle
// for the usual chaining (Ease, After, callbacks, sequences):
//
//   UiTweens::AnchorMove(rect, {0, 120}, 0.3f).Ease(Ease::OutBack).AtComplete([this] { Shown(); });
//   UiTweens::Fade(group, 0, 0.2f).After(1);
//
// Every tween is bound to its target's node and to the target component itself: destroying
// either ends the tween as a kill (no callback runs, the target is not written again). Start
// values are read when the tween starts; the last frame writes the exact end value. A null
// target logs and gives an empty handle (every call on it does nothing).
#include "engine/anim/Tween.h"
#include "engine/base/Math.h"

namespace Engine {

class FadeGroup;
class Graphic;
class Image;
class UiRect;

struct UiTweens {
    // The pivot's offset from the anchor point (UiRect::AnchorPos).
    static Tween AnchorMove(UiRect* rect, Vec2 to, float duration);
    static Tween AnchorMoveX(UiRect* rect, float to, float duration);
    static Tween AnchorMoveY(UiRect* rect, float to, float duration);
    // The rect's size (UiRect::Size), anchors and anchored position kept.
    static Tween Size(UiRect* rect, Vec2 to, float duration);
    static Tween Width(UiRect* rect, float to, float duration);
    static Tween Height(UiRect* rect, float to, float duration);
    // Image::Fill, 0..1.
    static Tween Fill(Image* image, float to, float duration);
    // Alpha of a graphic (image, texture image, label, skeleton image) or of a fade group. Unlike
    // Tweens::Fade these take no separate node: they bind to the element's own node and lifetime.
    static Tween Fade(Graphic* graphic, float to, float duration);
    static Tween Fade(FadeGroup* group, float to, float duration);
    // The designer colour of a graphic (Graphic::GetColor), alpha included.
    static Tween Tint(Graphic* graphic, Color to, float duration);
    // Moves the anchor position to `to` in `jumps` equal hops (fewer than 1 counts as 1), each
    // adding height * 4q(1 - q) upwards, q being the progress within the hop. The ease shapes the
    // whole run; ByOffset and StartAt do not apply.
    static Tween Jump(UiRect* rect, Vec2 to, float height, int jumps, float duration);
};

} // namespace Engine
