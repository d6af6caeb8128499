/*
 * Holds a flag that taps flip, and switches the checkmark node before notifying, so listeners find
 * it already up to date.
 */
#include "engine/canvas/Toggle.h"

#include "engine/canvas/FadeGroup.h"
#include "engine/scene/Node.h"

namespace Engine {

void Toggle::SetOn(bool value, bool notify) {
    if (on == value) return;
    on = value;
    ShowState();
    if (notify) onChanged.Emit(on);
}

bool Toggle::IsInteractable() const {
    return interactive && FadeGroup::AllowsInteraction(GetNode());
}

void Toggle::SetCheckmark(Node* node) {
    checkmark = NodePath{};
    checkmark.node = node;
    ShowState();
}

void Toggle::ShowState() {
    // Also run on load and enable, when SetOn has not been called.
    if (Node* n = checkmark.node.Get()) n->SetActive(on);
}

void Toggle::OnTap(const PointerEvent&) {
    if (IsInteractable()) SetOn(!on, true);
}

} // namespace Engine
