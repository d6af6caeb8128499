/*
 * Builds tweens that drive UI components through their ordinary getters and setters, so layout and
 * other side effects of a setter happen on every step. Each factory validates its target first and
 * returns an empty Tween on failure. Most then hand a getter, a setter and an end value to Bound;
 * Jump instead computes its position from progress. The callbacks hold raw component pointers, so
 * every tween is bound to the component's life token as well as started on its node.
 */
#include "engine/canvas/UiTweens.h"

#include "engine/anim/Ease.h"
#include "engine/base/Fail.h"
#include "engine/canvas/FadeGroup.h"
#include "engine/canvas/Graphic.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/UiRect.h"
#include "engine/scene/Node.h"

#include <functional>
#include <memory>
#include <type_traits>

namespace Engine {

namespace {

// A component can be destroyed while its node lives on: the tween then ends with it.
bool Check(const Component* target, const char* what) {
    // Null is tested first because the next test calls through the pointer.
    ENG_FAIL_IF_V(!target, false, "UiTweens.{} failed, no target", what);
    ENG_FAIL_IF_V(!target->GetNode(), false, "UiTweens.{} failed, the target is on no node", what);
    return true;
}

// type_identity_t keeps T from being deduced from the lambdas, which are not std::function
// themselves; they simply convert once T is named.
template <class T>
Tween Bound(Component* target, std::type_identity_t<std::function<T()>> get,
            std::type_identity_t<std::function<void(T)>> set, T to, float duration) {
    return Tweens::Property<T>(target->GetNode(), std::move(get), std::move(set), to, duration)
        .BindTo(target->Life().Token());
}

} // namespace

Tween UiTweens::AnchorMove(UiRect* rect, Vec2 to, float duration) {
    if (!Check(rect, "AnchorMove")) return {};
    return Bound<Vec2>(
        rect, [rect] { return rect->AnchorPos(); }, [rect](Vec2 v) { rect->SetAnchorPos(v); }, to, duration);
}

// SetAnchorPosX rereads the current y on each step, so this can run alongside AnchorMoveY without
// either undoing the other.
Tween UiTweens::AnchorMoveX(UiRect* rect, float to, float duration) {
    if (!Check(rect, "AnchorMoveX")) return {};
    return Bound<float>(
        rect, [rect] { return rect->AnchorPos().x; }, [rect](float x) { rect->SetAnchorPosX(x); }, to, duration);
}

Tween UiTweens::AnchorMoveY(UiRect* rect, float to, float duration) {
    if (!Check(rect, "AnchorMoveY")) return {};
    return Bound<float>(
        rect, [rect] { return rect->AnchorPos().y; }, [rect](float y) { rect->SetAnchorPosY(y); }, to, duration);
}

// Animates the resulting size, not sizeOffset. SetSize subtracts the anchor span at each step: for
// a target of 300 in a parent 400 wide with full horizontal stretch, the offset ends at -100.
Tween UiTweens::Size(UiRect* rect, Vec2 to, float duration) {
    if (!Check(rect, "Size")) return {};
    return Bound<Vec2>(
        rect, [rect] { return rect->Size(); }, [rect](Vec2 s) { rect->SetSize(s); }, to, duration);
}

// Only the width is driven; the height is read back at each step, so a Height tween can run at the
// same time.
Tween UiTweens::Width(UiRect* rect, float to, float duration) {
    if (!Check(rect, "Width")) return {};
    return Bound<float>(
        rect, [rect] { return rect->Size().x; }, [rect](float w) { rect->SetWidth(w); }, to, duration);
}

Tween UiTweens::Height(UiRect* rect, float to, float duration) {
    if (!Check(rect, "Height")) return {};
    return Bound<float>(
        rect, [rect] { return rect->Size().y; }, [rect](float h) { rect->SetHeight(h); }, to, duration);
}

Tween UiTweens::Fill(Image* image, float to, float duration) {
    if (!Check(image, "Fill")) return {};
    return Bound<float>(
        image, [image] { return image->Fill(); }, [image](float f) { image->SetFill(f); }, to, duration);
}

Tween UiTweens::Fade(Graphic* graphic, float to, float duration) {
    if (!Check(graphic, "Fade")) return {};
    return Bound<float>(
        graphic, [graphic] { return graphic->Alpha(); }, [graphic](float a) { graphic->SetAlpha(a); }, to, duration);
}

Tween UiTweens::Fade(FadeGroup* group, float to, float duration) {
    if (!Check(group, "Fade")) return {};
    return Bound<float>(
        group, [group] { return group->Alpha(); }, [group](float a) { group->SetAlpha(a); }, to, duration);
}

Tween UiTweens::Tint(Graphic* graphic, Color to, float duration) {
    if (!Check(graphic, "Tint")) return {};
    return Bound<Color>(
        graphic, [graphic] { return graphic->GetColor(); }, [graphic](Color c) { graphic->SetColor(c); }, to, duration);
}

// Adds a vertical offset to a straight path between two anchored positions, so the hops also work
// when start and end differ in height.
Tween UiTweens::Jump(UiRect* rect, Vec2 to, float height, int jumps, float duration) {
    if (!Check(rect, "Jump")) return {};
    // The start is shared by the capture and apply callbacks of this one tween.
    auto from = std::make_shared<Vec2>();
    return Tweens::Progress(
               rect->GetNode(), duration, [rect, from] { *from = rect->AnchorPos(); },
               [rect, from, to, height, jumps](float p) {
                   if (p == 1.f) { // the landing, exact
                       rect->SetAnchorPos(to);
                       return;
                   }
                   // Halfway from (0, 0) to (100, 40) the base point is (50, 20), and the jump
                   // offset is added to y alone.
                   Vec2 pos = Lerp(*from, to, p);
                   pos.y += JumpOffset(p, height, jumps);
                   rect->SetAnchorPos(pos);
               })
        .BindTo(rect->Life().Token());
}

} // namespace Engine
