/*
 * Gives a screen's view its defaults: a canvas fetched or added on demand and then cached, open
 * and close routines that end at once, and an Unbind run through SafeCall when the node is
 * destroyed.
 */
#include "ui/UIViewBase.h"

#include "engine/base/Fail.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasInput.h"
#include "engine/scene/Node.h"

namespace Game {

Engine::Canvas* UIViewBase::GetCanvas() {
    if (Engine::Canvas* c = canvas.Get()) return c;
    Engine::Node* node = GetNode();
    if (!node || node->IsDestroyed()) return nullptr;
    canvas = node->GetOrAdd<Engine::Canvas>();
    return canvas.Get();
}

Engine::Routine UIViewBase::PlayOpenAnim() {
    co_return;
}

Engine::Routine UIViewBase::PlayCloseAnim() {
    co_return;
}

void UIViewBase::OnDestroyed() {
    Engine::SafeCall(Describe(), [this] { Unbind(); });
}

} // namespace Game
