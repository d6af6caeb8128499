/*
 * Finds the node's rect once and keeps the reference, looking it up again whenever it has become
 * empty.
 */
#include "engine/canvas/Graphic.h"

#include "engine/canvas/UiRect.h"

namespace Engine {

UiRect* Graphic::GetRect() const {
    if (UiRect* r = rect.Get()) return r;
    Node* n = GetNode();
    rect = n ? n->Get<UiRect>() : nullptr;
    return rect.Get();
}

void Graphic::OnCreated() {
    if (Node* n = GetNode()) rect = n->GetOrAdd<UiRect>();
}

} // namespace Engine
