#include "engine/scene/ComponentRunner.h"

#include "engine/base/Fail.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"

#include <algorithm>
#include <exception>

namespace Engine {

ComponentRunner::~ComponentRunner() = default;

void ComponentRunner::Call(Component* c, void (Component::*hook)()) {
    try {
        (c->*hook)();
    } catch (const std::exception& e) {
        Log::Error("Component hook threw in {}: {}", c->Describe(), e.what());
    } catch (...) {
        Log::Error("Component hook threw in {}: unknown exception", c->Describe());
    }
}

void ComponentRunner::Track(Component* c) {
    if (c->updates) updates.Add(c, c->updateOrder, c->seq);
    if (c->animates) animations.Add(c, c->updateOrder, c->seq);
}

void ComponentRunner::Untrack(Component* c) {
    updates.Remove(c);
    animations.Remove(c);
}

void ComponentRunner::Forget(Component* c) {
    Untrack(c);
    std::erase(starts, c);
}

void ComponentRunner::QueueStart(Component* c) {
    if (std::find(starts.begin(), starts.end(), c) == starts.end()) starts.push_back(c);
}

void ComponentRunner::QueueDestroy(Node* n) {
    destroyedNodes.push_back(n);
}
void ComponentRunner::QueueDestroy(Component* c) {
    destroyedComponents.push_back(c);
}

void ComponentRunner::RunStarts() {
    // Components enabled during this walk start next frame.
    auto batch = std::move(starts);
    starts.clear();
    for (std::size_t i = 0; i < batch.size(); ++i) {
        Component* c = batch[i];
        if (!c) continue;
        if (c->destroyed || !c->live || c->started) continue;
        c->started = true;
        Call(c, &Component::OnStarted);
    }
}

void ComponentRunner::RunUpdates() {
    updates.ForEach([](Component* c) {
        if (!c->destroyed && c->live && c->started) Call(c, &Component::OnUpdate);
    });
}

void ComponentRunner::RunAnimations() {
    animations.ForEach([](Component* c) {
        if (!c->destroyed && c->live) Call(c, &Component::OnAnimate);
    });
}

void ComponentRunner::RunLateUpdates() {
    updates.ForEach([](Component* c) {
        if (!c->destroyed && c->live && c->started) Call(c, &Component::OnLateUpdate);
    });
}

void ComponentRunner::FreeNode(Node* n) {
    // Children first.
    for (int i = 0; i < n->ChildCount(); ++i)
        FreeNode(n->Child(i));
    for (auto& c : n->components) {
        Component* comp = c.get();
        if (comp->live) {
            comp->live = false;
            Call(comp, &Component::OnDisabled);
        }
        if (comp->created) Call(comp, &Component::OnDestroyed);
        comp->created = false; // hooks ran once
    }
}

void ComponentRunner::Flush() {
    if (flushing) return;
    flushing = true;
    // Components removed on their own (their node lives on).
    for (std::size_t i = 0; i < destroyedComponents.size(); ++i) {
        Component* c = destroyedComponents[i];
        Node* n = c->node;
        if (n && n->destroyed) continue; // freed with its node below
        if (c->live) {
            c->live = false;
            Call(c, &Component::OnDisabled);
        }
        if (c->created) Call(c, &Component::OnDestroyed);
        if (n) {
            auto& v = n->components;
            v.erase(std::remove_if(v.begin(), v.end(), [&](auto& p) { return p.get() == c; }), v.end());
        }
    }
    destroyedComponents.clear();
    // Nodes, in the order they were destroyed: a child destroyed on its own always comes before
    // its ancestor, so freeing the ancestor never leaves a dangling entry behind.
    for (std::size_t i = 0; i < destroyedNodes.size(); ++i) {
        Node* n = destroyedNodes[i];
        FreeNode(n);
        if (n->parent) {
            auto& s = n->parent->children;
            s.erase(std::remove_if(s.begin(), s.end(), [&](auto& p) { return p.get() == n; }), s.end());
        }
        // A scene root stays with its scene, which Scenes frees after the flush.
    }
    destroyedNodes.clear();
    flushing = false;
}

} // namespace Engine
