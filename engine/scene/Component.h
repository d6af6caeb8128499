#pragma once
// Base of everything attached to a node. Hooks run in this order over a component's life:
// OnCreated (once, when its node is first active in the tree), OnEnabled, OnStarted (before its first
// update), OnUpdate / OnLateUpdate / OnAnimate (when opted in), OnDisabled, OnDestroyed.
#include "engine/base/Lifetime.h"

#include <cstdint>
#include <string>

namespace Engine {

class Node;
class FieldVisitor;
class IDrawable;
class CanvasElement;

class Component {
public:
    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    Node* GetNode() const { return node; }
    bool IsEnabled() const { return enabled; }
    void SetEnabled(bool value);
    // Enabled, on a node active in the tree, and not destroyed.
    bool IsActiveAndEnabled() const { return live; }
    bool IsDestroyed() const { return destroyed; }
    // Removes the component; it stops at once and is freed at the end of the frame.
    void Destroy();

    // Opt in to OnUpdate and OnLateUpdate, ordered by (update order, creation).
    void SetUpdates(bool value);
    void SetUpdateOrder(int order);
    int UpdateOrder() const { return updateOrder; }
    // Opt in to OnAnimate, run in the animation phase after tweens.
    void SetAnimates(bool value);

    Lifetime& Life() { return life; }
    const Lifetime& Life() const { return life; }
    // A readable name for logs: "<node path> (<type>)".
    std::string Describe() const;

    // What the frame's walks look for on every component, every frame: this component as a drawable or as a
    // canvas element (null: it is not one). Found once, since a component's type never changes after it is made.
    IDrawable* AsDrawable() const;
    CanvasElement* AsCanvasElement() const;

protected:
    virtual void OnCreated() {}
    virtual void OnEnabled() {}
    virtual void OnStarted() {}
    virtual void OnUpdate() {}
    virtual void OnLateUpdate() {}
    virtual void OnAnimate() {}
    virtual void OnDisabled() {}
    virtual void OnDestroyed() {}
    // The node moved to another parent.
    virtual void OnParentChanged() {}

public:
    // Runs after the template system has written this component's fields (and on clones).
    virtual void OnFieldsLoaded() {}

protected:
private:
    friend class Node;
    friend class ComponentRunner;
    void Live(bool on);
    Node* node = nullptr;
    mutable IDrawable* drawable = nullptr;
    mutable CanvasElement* element = nullptr;
    Lifetime life;
    std::uint64_t seq = 0;
    int updateOrder = 0;
    bool enabled = true;
    bool created = false;
    bool started = false;
    bool live = false;
    bool updates = false;
    bool animates = false;
    bool destroyed = false;
    mutable bool drawableKnown = false;
    mutable bool elementKnown = false;
};

} // namespace Engine
