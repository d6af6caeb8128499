/*
 * Keeps a number inside a range and mirrors it in the anchors of two optional rects. Pointer input
 * becomes a fraction along the slider's own rect, then a value through SetFraction and SetValue,
 * which constrains, stores, redraws and only then notifies. Fill and handle are reached through
 * node references looked up on each redraw, so either may be absent.
 */
#include "engine/canvas/Slider.h"

#include "engine/canvas/FadeGroup.h"
#include "engine/canvas/UiRect.h"

#include <cmath>

namespace Engine {

// Accepts a reversed range, since the limits are sorted first. Rounding comes before clamping, so
// it cannot push the result past a limit.
float Slider::Constrain(float v) const {
    float lo = std::fmin(min, max), hi = std::fmax(min, max);
    if (wholeNumbers) v = std::round(v);
    return Clamp(v, lo, hi);
}

void Slider::SetRange(float minValue, float maxValue) {
    min = minValue;
    max = maxValue;
    SetValue(value, true);
    // Needed even when the value survives: 5 in 0..10 sits at 0.5, but in 0..20 at 0.25, and
    // SetValue returns early on an equal value.
    ShowValue();
}

void Slider::SetValue(float v, bool notify) {
    v = Constrain(v);
    if (v == value) return;
    value = v;
    ShowValue();
    if (notify) onChanged.Emit(value);
}

// Works for reversed ranges too: min 10, max 0, value 7 gives -3 / -10 = 0.3. An empty range gives
// 0 instead of dividing by zero.
float Slider::Fraction() const {
    return max != min ? Clamp01((value - min) / (max - min)) : 0.f;
}

void Slider::SetWholeNumbers(bool on) {
    wholeNumbers = on;
    SetValue(value, true);
}

void Slider::SetDirection(SliderDirection d) {
    direction = d;
    ShowValue();
}

void Slider::SetFill(UiRect* rect) {
    fill = NodePath{};
    if (rect) fill.node = rect->GetNode();
    ShowValue();
}

void Slider::SetHandle(UiRect* rect) {
    handle = NodePath{};
    if (rect) handle.node = rect->GetNode();
    ShowValue();
}

// Writes the value directly, so loading never fires onChanged.
void Slider::OnFieldsLoaded() {
    value = Constrain(value);
    ShowValue();
}

// At fraction 0.25, RightToLeft spans the fill over x 0.75..1 and puts both handle anchors at x
// 0.75.
void Slider::ShowValue() {
    const float f = Fraction();
    if (Node* n = fill.node.Get()) {
        if (UiRect* r = n->Get<UiRect>()) {
            switch (direction) {
            case SliderDirection::LeftToRight:
                r->SetAnchors({0, 0}, {f, 1});
                break;
            case SliderDirection::RightToLeft:
                r->SetAnchors({1 - f, 0}, {1, 1});
                break;
            case SliderDirection::BottomToTop:
                r->SetAnchors({0, 0}, {1, f});
                break;
            case SliderDirection::TopToBottom:
                r->SetAnchors({0, 1 - f}, {1, 1});
                break;
            }
        }
    }
    if (Node* n = handle.node.Get()) {
        if (UiRect* r = n->Get<UiRect>()) {
            switch (direction) {
            case SliderDirection::LeftToRight:
                r->SetAnchors({f, 0}, {f, 1});
                break;
            case SliderDirection::RightToLeft:
                r->SetAnchors({1 - f, 0}, {1 - f, 1});
                break;
            case SliderDirection::BottomToTop:
                r->SetAnchors({0, f}, {1, f});
                break;
            case SliderDirection::TopToBottom:
                r->SetAnchors({0, 1 - f}, {1, 1 - f});
                break;
            }
        }
    }
}

void Slider::FromPointer(const PointerEvent& e) {
    if (!interactive || !FadeGroup::AllowsInteraction(GetNode())) return;
    const UiRect* r = GetNode()->Get<UiRect>();
    Vec2 local;
    if (!r || !r->ScreenToLocal(e.pos, local)) return;
    // The local origin is the pivot, so the rect's own corner is subtracted: width 200 and pivot
    // 0.5 give lr.x -100, and a press at -50 yields 50 / 200 = 0.25. A drag beyond the ends is
    // clamped in SetFraction.
    Rect lr = r->LocalRect();
    float f = 0;
    switch (direction) {
    case SliderDirection::LeftToRight:
        f = lr.w > 0 ? (local.x - lr.x) / lr.w : 0;
        break;
    case SliderDirection::RightToLeft:
        f = lr.w > 0 ? 1 - (local.x - lr.x) / lr.w : 0;
        break;
    case SliderDirection::BottomToTop:
        f = lr.h > 0 ? (local.y - lr.y) / lr.h : 0;
        break;
    case SliderDirection::TopToBottom:
        f = lr.h > 0 ? 1 - (local.y - lr.y) / lr.h : 0;
        break;
    }
    SetFraction(f, true);
}

} // namespace Engine
