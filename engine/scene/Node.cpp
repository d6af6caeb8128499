/*
 * Implements the scene tree: ownership of children and components, activation, destruction and
 * cached transforms. A parent owns its children, and each node stores activeInTree, which combines
 * its own flag with its parent's. Changes to the tree first update that state and collect the
 * affected components, and only then run hooks, since hooks may change the tree again. Destroy
 * only marks and queues a subtree; the runner's Flush frees it later. Transform setters mark
 * matrices dirty down the tree, and the getters rebuild them on demand from the root down.
 */
#include "engine/scene/Node.h"

#include "engine/app/Context.h"
#include "engine/base/Fail.h"
#include "engine/scene/ComponentRunner.h"
#include "engine/scene/Scene.h"

#include <algorithm>

namespace Engine {

namespace {
std::uint64_t NextNodeSequence() {
    // One counter serves all nodes of all scenes, so numbers follow creation order and start at 1.
    static std::uint64_t next = 0;
    return ++next;
}
} // namespace

Node::Node(std::string n, Scene* s, Node* p) : name(std::move(n)), scene(s), parent(p), seq(NextNodeSequence()) {
    if (parent) {
        // The layer is copied once. Later changes on the parent reach existing children only
        // through SetLayerRecursive, and SetParent leaves the layer alone.
        layer = parent->layer;
        activeInTree = parent->activeInTree;
    }
}

std::unique_ptr<Node> Node::MakeRoot(std::string n, Scene* s) {
    return std::unique_ptr<Node>(new Node(std::move(n), s, nullptr));
}

Node::~Node() {
    // Children first, then components; no hooks run here (Flush has run them).
    children.clear();
    components.clear();
}

// The scene root's own name is left out and the root itself gives an empty string. A node Button
// under Canvas under the root gives "Canvas/Button", the form Find accepts when called on the
// root.
std::string Node::Path() const {
    if (!parent) return {};
    std::vector<const Node*> chain;
    for (const Node* n = this; n && n->parent; n = n->parent)
        chain.push_back(n);
    std::string out;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!out.empty()) out += '/';
        out += (*it)->name;
    }
    return out;
}

Node* Node::CreateChild(std::string childName) {
    ENG_FAIL_IF_V(destroyed, nullptr, "Node.CreateChild failed, {} is destroyed", name);
    auto child = std::unique_ptr<Node>(new Node(std::move(childName), scene, this));
    // Taken before the move, because the parent's list owns the node afterwards and callers get a
    // plain pointer.
    Node* raw = child.get();
    children.push_back(std::move(child));
    return raw;
}

Node* Node::Child(int index) const {
    if (index < 0 || index >= ChildCount()) return nullptr;
    return children[static_cast<std::size_t>(index)].get();
}

// Starts at other's parent, so a node is not its own ancestor and null gives false. SetParent
// therefore tests for itself separately.
bool Node::IsAncestorOf(const Node* other) const {
    for (const Node* n = other ? other->parent : nullptr; n; n = n->parent) {
        if (n == this) return true;
    }
    return false;
}

void Node::SetParent(Node* newParent, bool keepWorld) {
    ENG_FAIL_IF(destroyed, "Node.SetParent failed, {} is destroyed", name);
    ENG_FAIL_IF(!parent, "Node.SetParent failed, {} is a scene root", name);
    // Null means "move to the top level of the current scene".
    if (!newParent) newParent = scene->Root();
    ENG_FAIL_IF(newParent == this || IsAncestorOf(newParent), "Node.SetParent failed, {} would contain itself", name);
    ENG_FAIL_IF(newParent->destroyed, "Node.SetParent failed, new parent of {} is destroyed", name);
    if (newParent == parent) return;

    // World values must be read while the old parent is still linked; after the move they would be
    // computed from the new one.
    Mat4 world = WorldMatrix();
    Vec3 worldScale = WorldScale();
    Quat worldRot = WorldRotation();

    auto& siblings = parent->children;
    auto it = std::find_if(siblings.begin(), siblings.end(), [&](auto& c) { return c.get() == this; });
    // Ownership is taken out before the erase, which would otherwise delete this node in the
    // middle of the call.
    std::unique_ptr<Node> self = std::move(*it);
    siblings.erase(it);
    parent = newParent;
    newParent->children.push_back(std::move(self));
    if (scene != newParent->scene) SetSceneRecursive(newParent->scene);

    if (keepWorld) {
        Vec3 parentScale = newParent->WorldScale();
        Quat parentRot = newParent->WorldRotation();
        localPos = newParent->WorldToLocal(world.Translation());
        Quat local = parentRot.Inverse() * worldRot;
        localEuler = local.ToEuler();
        // Each axis is divided by the new parent's world scale: world 2 under a parent of 4 gives
        // local 0.5. A parent scale of 0 gives 0 and avoids a division by zero.
        auto div = [](float a, float b) { return b != 0 ? a / b : 0.f; };
        localScale = {div(worldScale.x, parentScale.x), div(worldScale.y, parentScale.y),
                      div(worldScale.z, parentScale.z)};
        // The local fields were written without their setters, and MarkTransformDirty does not
        // touch this flag.
        localDirty = true;
    }
    // Needed without keepWorld as well: the local values stay, but they now apply to a different
    // parent.
    MarkTransformDirty();

    std::vector<Component*> changed;
    RefreshActiveInTree(changed);
    for (Component* c : changed) {
        // An earlier hook in this loop may have destroyed the component or switched its node off,
        // so the state is read again for each one.
        if (c->IsDestroyed()) continue;
        bool shouldLive = c->node->activeInTree && c->enabled;
        if (shouldLive && !c->created) {
            c->created = true;
            ComponentRunner::Call(c, &Component::OnCreated);
        }
    }
    // A second pass, so that every component due for OnCreated has had it before any is made live.
    for (Component* c : changed) {
        if (c->IsDestroyed()) continue;
        c->Live(c->node->activeInTree && c->enabled);
    }
    // Collected again because the hooks above may have added or moved components. The list is
    // complete before OnParentChanged runs, so those hooks do not disturb the walk.
    std::vector<Component*> all;
    GetInChildren(all, true);
    for (Component* c : all) {
        if (!c->IsDestroyed()) ComponentRunner::Call(c, &Component::OnParentChanged);
    }
}

void Node::SetSceneRecursive(Scene* s) {
    scene = s;
    for (auto& c : children)
        c->SetSceneRecursive(s);
}

int Node::ChildIndex() const {
    if (!parent) return 0;
    auto& s = parent->children;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i].get() == this) return static_cast<int>(i);
    }
    return -1;
}

void Node::SetChildIndex(int index) {
    if (!parent) return;
    auto& s = parent->children;
    int from = ChildIndex();
    // The target is the index after removal. Moving A to 2 in A, B, C, D leaves B, C, D after the
    // erase, and the insert gives B, C, A, D.
    int to = Clamp(index, 0, static_cast<int>(s.size()) - 1);
    if (from == to || from < 0) return;
    auto self = std::move(s[static_cast<std::size_t>(from)]);
    s.erase(s.begin() + from);
    s.insert(s.begin() + to, std::move(self));
}

void Node::MoveToLast() {
    if (parent) SetChildIndex(parent->ChildCount() - 1);
}

// Walks one name per step, from direct child to direct child. The first child with the name that
// is not destroyed wins, without backtracking: if the first "a" has no "b", "a/b" gives null even
// when a second "a" has one.
Node* Node::Find(std::string_view path) const {
    ENG_FAIL_IF_V(path.empty(), nullptr, "Node.Find failed, empty path under {}", name);
    ENG_FAIL_IF_V(path.front() == '/', nullptr, "Node.Find failed, path \"{}\" starts with /", path);
    const Node* cur = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view seg = path.substr(0, slash);
        ENG_FAIL_IF_V(seg.empty(), nullptr, "Node.Find failed, empty segment in path under {}", name);
        const Node* next = nullptr;
        for (auto& c : cur->children) {
            if (!c->destroyed && c->name == seg) {
                next = c.get();
                break;
            }
        }
        if (!next) return nullptr;
        cur = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
        // A trailing slash leaves an empty rest, which would end the loop and return the node
        // before the slash.
        ENG_FAIL_IF_V(path.empty(), nullptr, "Node.Find failed, path under {} ends with /", name);
    }
    return const_cast<Node*>(cur);
}

// Searches depth first, so a match deep inside the first child is found before a direct child that
// comes later.
Node* Node::FindDescendant(std::string_view childName) const {
    for (auto& c : children) {
        if (c->destroyed) continue;
        if (c->name == childName) return c.get();
        if (Node* n = c->FindDescendant(childName)) return n;
    }
    return nullptr;
}

void Node::RefreshActiveInTree(std::vector<Component*>& changed) {
    bool now = activeSelf && (!parent || parent->activeInTree);
    // Descendants depend on this node only through activeInTree, so an unchanged value means the
    // whole subtree is unchanged. This needs every stored flag to be up to date.
    if (now == activeInTree) return;
    activeInTree = now;
    for (auto& c : components) {
        if (!c->destroyed) changed.push_back(c.get());
    }
    for (auto& ch : children) {
        if (!ch->destroyed) ch->RefreshActiveInTree(changed);
    }
}

void Node::SetActive(bool value) {
    if (destroyed || activeSelf == value) return;
    activeSelf = value;
    std::vector<Component*> changed;
    // Recompute this subtree; RefreshActiveInTree returns early when nothing changed in the tree.
    bool now = activeSelf && (!parent || parent->activeInTree);
    // Switching on a node under an inactive parent changes only activeSelf; the list stays empty
    // and no hooks run.
    if (now != activeInTree) RefreshActiveInTree(changed);
    if (now) {
        // A tree that becomes active runs every OnCreated (pre-order) before any OnEnabled.
        for (Component* c : changed) {
            if (c->destroyed || c->created || !c->node->activeInTree) continue;
            // Set before the call, so a hook that switches the node off and on again does not run
            // OnCreated a second time.
            c->created = true;
            ComponentRunner::Call(c, &Component::OnCreated);
        }
    }
    for (Component* c : changed) {
        // Destroyed components can still be read here because they are freed in Flush, not when
        // they are marked.
        if (c->destroyed) continue;
        c->Live(c->node->activeInTree && c->enabled);
    }
}

void Node::SetLayer(int value) {
    // The range is 0 to 31, and other values move to the nearest end, so 40 becomes 31.
    layer = Clamp(value, 0, 31);
}
void Node::SetLayerRecursive(int value) {
    SetLayer(value);
    for (auto& c : children)
        c->SetLayerRecursive(value);
}

Component* Node::AddComponent(std::unique_ptr<Component> component) {
    ENG_FAIL_IF_V(destroyed, nullptr, "Node.AddComponent failed, {} is destroyed", name);
    ENG_FAIL_IF_V(!component, nullptr, "Node.AddComponent failed, no component for {}", name);
    Component* c = component.get();
    // The node and sequence number must be set before OnCreated, which may already use them.
    c->node = this;
    c->seq = Ctx().runner->NextSequence();
    components.push_back(std::move(component));
    // In an inactive tree no hook runs now; SetActive or SetParent calls OnCreated when the tree
    // becomes active.
    if (activeInTree) {
        c->created = true;
        ComponentRunner::Call(c, &Component::OnCreated);
        // OnCreated may have destroyed the component or deactivated its node, so both are checked
        // again. The returned pointer can therefore be to a component already marked destroyed.
        if (!c->destroyed && c->node->activeInTree) c->Live(c->enabled);
    }
    return c;
}

// Marks the whole subtree at once and takes its components off the runner's lists, so none is
// updated or started while waiting for Flush. Parts that were destroyed earlier are skipped.
void Node::MarkDestroyed() {
    destroyed = true;
    life.End();
    for (auto& c : components) {
        if (c->destroyed) continue;
        c->destroyed = true;
        c->life.End();
        Ctx().runner->Forget(c.get());
    }
    for (auto& ch : children) {
        if (!ch->destroyed) ch->MarkDestroyed();
    }
}

void Node::Destroy() {
    if (destroyed) return;
    ENG_FAIL_IF(!parent, "Node.Destroy failed, {} is a scene root (unload the scene instead)", name);
    MarkDestroyed();
    // Only the top node is queued, since it owns the nodes below it.
    Ctx().runner->QueueDestroy(this);
}

// --- transform ---

void Node::MarkTransformDirty() {
    ++transformVersion;
    worldDirty = true;
    inverseDirty = true;
    for (auto& c : children) {
        // A clean world matrix implies clean ancestors, because WorldMatrix updates the parent
        // first. A dirty child therefore has only dirty descendants, and the walk can stop there.
        if (!c->worldDirty) c->MarkTransformDirty();
    }
}

void Node::SetLocalPosition(Vec3 p) {
    // An equal value leaves the version number alone, so code comparing versions sees no false
    // change.
    if (p == localPos) return;
    localPos = p;
    localDirty = true;
    MarkTransformDirty();
}

void Node::SetLocalEuler(Vec3 degrees) {
    if (degrees == localEuler) return;
    localEuler = degrees;
    localDirty = true;
    MarkTransformDirty();
}

void Node::SetLocalScale(Vec3 s) {
    if (s == localScale) return;
    localScale = s;
    localDirty = true;
    MarkTransformDirty();
}

const Mat4& Node::LocalMatrix() const {
    if (localDirty) {
        localMatrix = Mat4::Trs(localPos, Quat::FromEuler(localEuler), localScale);
        localDirty = false;
    }
    return localMatrix;
}

const Mat4& Node::WorldMatrix() const {
    if (worldDirty) {
        // The parent goes on the left, so a point passes through the local transform first and
        // then the parent's.
        worldMatrix = parent ? parent->WorldMatrix() * LocalMatrix() : LocalMatrix();
        worldDirty = false;
    }
    return worldMatrix;
}

const Mat4& Node::WorldToLocalMatrix() const {
    // Two flags are needed: reading WorldMatrix clears worldDirty but leaves the inverse stale
    // until it is asked for here.
    if (inverseDirty || worldDirty) {
        worldInverse = WorldMatrix().Inverse();
        inverseDirty = false;
    }
    return worldInverse;
}

std::uint64_t Node::TransformVersion() const {
    // Clears the dirty flag so the next change of an ancestor reaches this node. Otherwise
    // MarkTransformDirty would skip it as already dirty and the version would stand still.
    WorldMatrix();
    return transformVersion;
}

Quat Node::WorldRotation() const {
    Quat q = LocalRotation();
    // Ancestor rotations are applied on the left up to the root. Using the rotations and not the
    // matrix keeps scale out of the result.
    for (const Node* n = parent; n; n = n->parent)
        q = n->LocalRotation() * q;
    return q;
}

// Multiplies the local scales up to the root and ignores rotation: 2 under a parent of 3 gives 6.
Vec3 Node::WorldScale() const {
    Vec3 s = localScale;
    for (const Node* n = parent; n; n = n->parent)
        s = s * n->localScale;
    return s;
}

void Node::SetWorldPosition(Vec3 p) {
    // The point is converted into the parent's space, because the local position is relative to
    // the parent; a root uses it unchanged.
    SetLocalPosition(parent ? parent->WorldToLocal(p) : p);
}

} // namespace Engine
