#include "engine/scene/Component.h"

#include "engine/app/Context.h"
#include "engine/canvas/CanvasElement.h"
#include "engine/render/Drawable.h"
#include "engine/scene/ComponentRunner.h"
#include "engine/scene/Node.h"

#include <typeinfo>

namespace Engine {

IDrawable* Component::AsDrawable() const {
    if (!drawableKnown) {
        drawable = dynamic_cast<IDrawable*>(const_cast<Component*>(this));
        drawableKnown = true;
    }
    return drawable;
}

CanvasElement* Component::AsCanvasElement() const {
    if (!elementKnown) {
        element = dynamic_cast<CanvasElement*>(const_cast<Component*>(this));
        elementKnown = true;
    }
    return element;
}

void Component::SetEnabled(bool value) {
    if (enabled == value || destroyed) return;
    enabled = value;
    if (!node || !node->IsActiveInTree()) return;
    if (value && !created) {
        created = true;
        ComponentRunner::Call(this, &Component::OnCreated);
        if (destroyed) return;
    }
    Live(enabled && node->IsActiveInTree());
}

void Component::Live(bool on) {
    if (on == live || (on && destroyed)) return;
    live = on;
    auto& runner = *Ctx().runner;
    if (on) {
        if (updates || animates) runner.Track(this);
        if (!started) runner.QueueStart(this);
        ComponentRunner::Call(this, &Component::OnEnabled);
    } else {
        runner.Untrack(this);
        ComponentRunner::Call(this, &Component::OnDisabled);
    }
}

void Component::SetUpdates(bool value) {
    if (updates == value) return;
    updates = value;
    if (!live) return;
    Ctx().runner->Untrack(this);
    if (updates || animates) Ctx().runner->Track(this);
}

void Component::SetAnimates(bool value) {
    if (animates == value) return;
    animates = value;
    if (!live) return;
    Ctx().runner->Untrack(this);
    if (updates || animates) Ctx().runner->Track(this);
}

void Component::SetUpdateOrder(int order) {
    if (updateOrder == order) return;
    updateOrder = order;
    if (live && (updates || animates)) {
        Ctx().runner->Untrack(this);
        Ctx().runner->Track(this);
    }
}

void Component::Destroy() {
    if (destroyed) return;
    destroyed = true;
    life.End();
    Ctx().runner->Forget(this);
    Ctx().runner->QueueDestroy(this);
}

std::string Component::Describe() const {
    std::string type = typeid(*this).name();
    return (node ? node->Path() : std::string("<detached>")) + " (" + type + ")";
}

} // namespace Engine
