/*
 * Tracks the pressed state from pointer events and shows it as a tint on a graphic. State changes
 * end in ApplyTint, which works the colour out afresh from the current flags; only disabling puts
 * white back directly.
 */
#include "engine/canvas/Button.h"

#include "engine/canvas/FadeGroup.h"
#include "engine/canvas/Graphic.h"
#include "engine/scene/Node.h"

namespace Engine {

void Button::SetInteractive(bool on) {
    if (interactive == on) return;
    interactive = on;
    if (!on) pressed = false;
    ApplyTint();
}

bool Button::IsInteractable() const {
    return interactive && FadeGroup::AllowsInteraction(GetNode());
}

void Button::SetTarget(Graphic* g) {
    // The old graphic is reset first: once target changes, nothing here reaches it to clear its
    // tint.
    if (Graphic* old = TargetGraphic(); old && old != g) old->SetTint(Color::White());
    target = NodePath{};
    if (g) target.node = g->GetNode();
    ApplyTint();
}

Graphic* Button::TargetGraphic() const {
    Node* n = target.node.Get();
    if (!n) n = GetNode();
    return n ? n->Get<Graphic>() : nullptr;
}

void Button::ApplyTint() {
    if (!tint) return;
    Graphic* g = TargetGraphic();
    if (!g) return;
    if (!IsInteractable()) {
        g->SetTint(disabledColor);
    } else {
        g->SetTint(pressed ? pressedColor : Color::White());
    }
}

void Button::OnPress(const PointerEvent&) {
    if (!IsInteractable()) return;
    pressed = true;
    ApplyTint();
}

void Button::OnRelease(const PointerEvent&) {
    // Not guarded by IsInteractable, so a button turned off in mid-press still drops its pressed
    // state.
    pressed = false;
    ApplyTint();
}

void Button::OnTap(const PointerEvent&) {
    if (!IsInteractable()) return;
    onTap.Emit();
}

void Button::OnDisabled() {
    pressed = false;
    if (Graphic* g = TargetGraphic(); g && tint) g->SetTint(Color::White());
}

} // namespace Engine
