#pragma once
// Runs component hooks: start queue, update lists, deferred destruction.
#include "engine/base/UpdateList.h"

#include <cstdint>
#include <vector>

namespace Engine {

class Component;
class Node;

class ComponentRunner {
public:
    ComponentRunner() = default;
    ~ComponentRunner();

    void RunStarts();
    void RunUpdates();
    void RunAnimations();
    void RunLateUpdates();
    // Frees nodes and components destroyed this frame (OnDisabled, OnDestroyed, children first).
    void Flush();
    // True while Flush is freeing nodes.
    bool Flushing() const { return flushing; }

    std::uint64_t NextSequence() { return ++sequence; }
    int PendingDestroyCount() const { return static_cast<int>(destroyedNodes.size() + destroyedComponents.size()); }

    // Internal bookkeeping used by Node and Component.
    void Track(Component* c);
    void Untrack(Component* c);
    // Untrack, and drop from the start queue (the component is being destroyed).
    void Forget(Component* c);
    void QueueStart(Component* c);
    void QueueDestroy(Node* n);
    void QueueDestroy(Component* c);
    // Runs a hook, logging an exception with the component's description.
    static void Call(Component* c, void (Component::*hook)());

private:
    void FreeNode(Node* n);
    UpdateList<Component*> updates;
    UpdateList<Component*> animations;
    std::vector<Component*> starts;
    std::vector<Node*> destroyedNodes;
    std::vector<Component*> destroyedComponents;
    std::uint64_t sequence = 0;
    bool flushing = false;
};

} // namespace Engine
