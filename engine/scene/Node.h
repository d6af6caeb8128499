#pragma once
// Scene node: name, hierarchy, activity, render layer, transform and components.
// Nodes are owned by their parent (or their scene); callers never delete them: Destroy() marks the
// subtree at once and frees it at the end of the frame.
#include "engine/base/Lifetime.h"
#include "engine/base/Math.h"
#include "engine/scene/Component.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Engine {

class Scene;

class Node {
public:
    ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    const std::string& Name() const { return name; }
    void SetName(std::string value) { name = std::move(value); }
    // Names from the scene root down to this node, joined with '/'.
    std::string Path() const;

    // --- hierarchy ---
    Node* CreateChild(std::string childName);
    Node* Parent() const { return parent; }
    int ChildCount() const { return static_cast<int>(children.size()); }
    Node* Child(int index) const;
    // Moves under another parent (null = the scene root). keepWorld keeps the world pose.
    void SetParent(Node* newParent, bool keepWorld = true);
    int ChildIndex() const;
    void SetChildIndex(int index);
    void MoveToLast();
    void MoveToFirst() { SetChildIndex(0); }
    bool IsAncestorOf(const Node* other) const;
    // "a/b/c": level by level, the first child in sibling order with exactly that name (active or not).
    Node* Find(std::string_view path) const;
    // Depth-first, pre-order search of the whole subtree below this node.
    Node* FindDescendant(std::string_view childName) const;
    Scene* GetScene() const { return scene; }
    bool IsSceneRoot() const { return parent == nullptr; }

    // --- activity ---
    void SetActive(bool value);
    bool IsActiveSelf() const { return activeSelf; }
    bool IsActiveInTree() const { return activeInTree; }

    // --- render layer (0..31) ---
    int Layer() const { return layer; }
    void SetLayer(int value);
    void SetLayerRecursive(int value);

    // --- components ---
    template <class T> T* Get() const {
        for (auto& c : components) {
            if (c->IsDestroyed()) continue;
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        }
        return nullptr;
    }
    template <class T> T* Add() {
        static_assert(std::is_base_of_v<Component, T>);
        return static_cast<T*>(AddComponent(std::make_unique<T>()));
    }
    template <class T> T* GetOrAdd() {
        if (T* t = Get<T>()) return t;
        return Add<T>();
    }
    template <class T> T* GetInParent() const {
        for (const Node* n = this; n; n = n->parent) {
            if (T* t = n->Get<T>()) return t;
        }
        return nullptr;
    }
    template <class T> void GetInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInTree) return;
        for (auto& c : components) {
            if (c->IsDestroyed()) continue;
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        }
        for (auto& ch : children) {
            if (!ch->destroyed) ch->GetInChildren(out, includeInactive);
        }
    }
    Component* AddComponent(std::unique_ptr<Component> component);
    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }

    // --- life ---
    void Destroy();
    bool IsDestroyed() const { return destroyed; }
    Lifetime& Life() { return life; }
    const Lifetime& Life() const { return life; }
    // Serialises this subtree and spawns the copy under parent (null = this node's parent).
    Node* Clone(Node* newParent) const;

    // --- transform ---
    Vec3 LocalPosition() const { return localPos; }
    void SetLocalPosition(Vec3 p);
    void SetLocalPositionX(float x) { SetLocalPosition({x, localPos.y, localPos.z}); }
    void SetLocalPositionY(float y) { SetLocalPosition({localPos.x, y, localPos.z}); }
    void SetLocalPositionZ(float z) { SetLocalPosition({localPos.x, localPos.y, z}); }
    Vec3 LocalEuler() const { return localEuler; }
    void SetLocalEuler(Vec3 degrees);
    void SetLocalRotationZ(float degrees) { SetLocalEuler({localEuler.x, localEuler.y, degrees}); }
    Vec3 LocalScale() const { return localScale; }
    void SetLocalScale(Vec3 s);
    void SetLocalScale(float s) { SetLocalScale(Vec3{s, s, s}); }
    Quat LocalRotation() const { return Quat::FromEuler(localEuler); }
    Quat WorldRotation() const;

    const Mat4& LocalMatrix() const;
    const Mat4& WorldMatrix() const;
    const Mat4& WorldToLocalMatrix() const;
    Vec3 WorldPosition() const { return WorldMatrix().Translation(); }
    void SetWorldPosition(Vec3 p);
    Vec3 WorldScale() const;
    Vec3 LocalToWorld(Vec3 p) const { return WorldMatrix().TransformPoint(p); }
    Vec3 WorldToLocal(Vec3 p) const { return WorldToLocalMatrix().TransformPoint(p); }
    // Bumps whenever this node's world matrix may have changed (cheap cache key).
    std::uint64_t TransformVersion() const;

    // Creation order across all nodes (stable tiebreak for sorting).
    std::uint64_t Sequence() const { return seq; }

private:
    friend class Scene;
    friend class Scenes;
    friend class ComponentRunner;
    Node(std::string name, Scene* scene, Node* parent);
    static std::unique_ptr<Node> MakeRoot(std::string name, Scene* scene);
    void MarkTransformDirty();
    void RefreshActiveInTree(std::vector<Component*>& changed);
    void MarkDestroyed();
    void SetSceneRecursive(Scene* s);

    std::string name;
    Scene* scene = nullptr;
    Node* parent = nullptr;
    std::vector<std::unique_ptr<Node>> children;
    std::vector<std::unique_ptr<Component>> components;
    Lifetime life;
    std::uint64_t seq = 0;
    int layer = 0;
    bool activeSelf = true;
    bool activeInTree = true;
    bool destroyed = false;

    Vec3 localPos{0, 0, 0};
    Vec3 localEuler{0, 0, 0};
    Vec3 localScale{1, 1, 1};
    mutable Mat4 localMatrix;
    mutable Mat4 worldMatrix;
    mutable Mat4 worldInverse;
    mutable bool localDirty = true;
    mutable bool worldDirty = true;
    mutable bool inverseDirty = true;
    mutable std::uint64_t transformVersion = 1;
};

} // namespace Engine
