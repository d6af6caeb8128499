/*
 * Keeps the list of loaded scenes and takes each one from request to release. Direct and queued
 * loads both end in Activate, which lists a fresh scene, fills it through the installed builder
 * below an inactive root, then switches the root on and emits onLoaded. Unload only marks the tree
 * and parks the scene in a second list; FreeUnloaded drops it later and must run after the runner
 * has flushed the queued root. The persistent and prototype scenes are made on first use and live
 * outside the list, so counting, lookup by name or index and Replace pass them by.
 */
#include "engine/scene/Scene.h"

#include "engine/app/Context.h"
#include "engine/base/Fail.h"
#include "engine/platform/Clock.h"
#include "engine/scene/ComponentRunner.h"

#include <algorithm>

namespace Engine {

// The root is given a pointer to this scene, so a Scene must stay at one address; the lists hold
// it by unique_ptr. The member name is declared before root, so it is ready when MakeRoot reads
// it.
Scene::Scene(std::string n, int index, bool persist)
    : name(std::move(n)), buildIndex(index), persistent(persist), root(Node::MakeRoot(name, this)) {}

Scene::~Scene() = default;

Scenes::Scenes() = default;
Scenes::~Scenes() = default;

// The first scene listed becomes current. Unlike Activate, this runs no builder and emits no
// onLoaded.
Scene* Scenes::CreateEmpty(std::string sceneName, int buildIndex) {
    scenes.push_back(std::make_unique<Scene>(std::move(sceneName), buildIndex, false));
    Scene* s = scenes.back().get();
    if (!current) current = s;
    return s;
}

Scene* Scenes::Persistent() {
    if (!persistent) persistent = std::make_unique<Scene>("DontDestroyOnLoad", -1, true);
    return persistent.get();
}

Scene* Scenes::Prototypes() {
    if (!prototypes) {
        prototypes = std::make_unique<Scene>("Prototypes", -1, true);
        // Everything below an inactive root: no hooks, updates, draws or hits.
        prototypes->Root()->activeSelf = false;
        // The root is new and has nothing below it yet, so both flags can be written directly
        // without a refresh of the subtree.
        prototypes->Root()->activeInTree = false;
    }
    return prototypes.get();
}

void Scenes::KeepAcrossLoads(Node* node) {
    ENG_FAIL_IF(!node || node->IsDestroyed(), "Scenes.KeepAcrossLoads failed, no live node");
    ENG_FAIL_IF(node->IsSceneRoot(), "Scenes.KeepAcrossLoads failed, {} is a scene root", node->Name());
    // Only top-level nodes move; a nested node takes its top-level ancestor along.
    Node* top = node;
    while (top->Parent() && !top->Parent()->IsSceneRoot())
        top = top->Parent();
    if (top->GetScene() == Persistent()) return;
    top->SetParent(Persistent()->Root(), true);
}

// A non-empty name wins over the index, and the first entry with that name is taken. An empty name
// selects by index, so Load("") reaches the range check with -1 and fails.
bool Scenes::ResolveName(std::string_view wanted, int index, std::string& outName, int& outIndex) const {
    if (!wanted.empty()) {
        for (std::size_t i = 0; i < buildList.size(); ++i) {
            if (buildList[i] == wanted) {
                outName = buildList[i];
                outIndex = static_cast<int>(i);
                return true;
            }
        }
        Log::Error("Scenes.Load failed, scene \"{}\" is not in the build list", wanted);
        return false;
    }
    if (index < 0 || index >= static_cast<int>(buildList.size())) {
        Log::Error("Scenes.Load failed, build index {} is out of range (0..{})", index,
                   static_cast<int>(buildList.size()) - 1);
        return false;
    }
    outName = buildList[static_cast<std::size_t>(index)];
    outIndex = index;
    return true;
}

// A build that reports errors still gives an active, listed scene; callers get null only when
// ResolveName fails.
Scene* Scenes::Activate(const std::string& sceneName, int index, LoadMode mode) {
    auto fresh = std::make_unique<Scene>(sceneName, index, false);
    Scene* s = fresh.get();
    // Listed before it is built, so that lookups by name during the build find its nodes.
    scenes.push_back(std::move(fresh));
    // Build under an inactive root so that every OnCreated runs before any OnEnabled, once
    // the whole scene exists.
    s->Root()->activeSelf = false;
    s->Root()->activeInTree = false;
    bool ok = true;
    if (build) {
        ok = build(*s);
    } else {
        Log::Warn("Scenes: no scene builder installed, scene \"{}\" is empty", sceneName);
    }
    if (!ok) Log::Error("Scenes.Load: scene \"{}\" loaded with errors", sceneName);
    // Old scenes go after the build but before the new root is switched on, so the new scene is
    // enabled when they are already marked destroyed.
    if (mode == LoadMode::Replace) {
        // Unload moves scenes out of the list: walk a snapshot.
        std::vector<Scene*> others;
        for (auto& other : scenes) {
            if (other.get() != s) others.push_back(other.get());
        }
        for (Scene* other : others) {
            if (other->loaded) Unload(other);
        }
    }
    s->Root()->SetActive(true);
    if (mode == LoadMode::Replace || !current) current = s;
    onLoaded.Emit(s);
    return s;
}

Scene* Scenes::Load(int buildIndex, LoadMode mode) {
    std::string n;
    int idx = -1;
    if (!ResolveName({}, buildIndex, n, idx)) return nullptr;
    return Activate(n, idx, mode);
}

Scene* Scenes::Load(std::string_view sceneName, LoadMode mode) {
    std::string n;
    int idx = -1;
    if (!ResolveName(sceneName, -1, n, idx)) return nullptr;
    return Activate(n, idx, mode);
}

std::shared_ptr<SceneLoad> Scenes::QueueLoad(std::string_view sceneName, int buildIndex, LoadMode mode) {
    auto op = std::make_shared<SceneLoad>();
    if (!ResolveName(sceneName, buildIndex, op->name, op->buildIndex)) {
        op->failed = true;
        op->done = true;
        op->progress = 1;
        return op;
    }
    op->mode = mode;
    op->framesLeft = op->framesTotal = slowLoads;
    op->askedFrame = Ctx().clock->Frame();
    loads.push_back(op);
    return op;
}

std::shared_ptr<SceneLoad> Scenes::LoadAsync(int buildIndex, LoadMode mode) {
    return QueueLoad({}, buildIndex, mode);
}

std::shared_ptr<SceneLoad> Scenes::LoadAsync(std::string_view sceneName, LoadMode mode) {
    return QueueLoad(sceneName, -1, mode);
}

void Scenes::AdvanceLoads() {
    // Loads asked for during this phase wait for the next frame.
    auto batch = loads;
    std::uint64_t frame = Ctx().clock->Frame();
    for (auto& op : batch) {
        // Asked for earlier in this same frame (before this phase): starts counting next frame.
        if (op->askedFrame >= frame) continue;
        // With slowLoads 3 and a request in frame 10, frames 11 and 12 report 0.3 and 0.6, and
        // frame 13 activates the scene and reports 1. With the default of 1, frame 11 activates
        // it.
        if (--op->framesLeft > 0) {
            op->progress = 0.9f * static_cast<float>(op->framesTotal - op->framesLeft) / op->framesTotal;
            continue;
        }
        op->scene = Activate(op->name, op->buildIndex, op->mode);
        op->progress = 1;
        op->done = true;
    }
    // Removes by the done flag instead of clearing the list, because a request queued during
    // Activate is in loads but not in batch.
    std::erase_if(loads, [](auto& op) { return op->done; });
}

void Scenes::Unload(Scene* scene) {
    ENG_FAIL_IF(!scene, "Scenes.Unload failed, no scene");
    ENG_FAIL_IF(scene->persistent, "Scenes.Unload failed, {} is persistent", scene->name);
    if (!scene->loaded) return;
    scene->loaded = false;
    Node* root = scene->Root();
    if (!root->destroyed) {
        root->MarkDestroyed();
        Ctx().runner->QueueDestroy(root);
    }
    // The scene still owns the root that was just queued for destruction, so ownership moves to
    // unloaded instead of ending here.
    auto it = std::find_if(scenes.begin(), scenes.end(), [&](auto& p) { return p.get() == scene; });
    if (it != scenes.end()) {
        unloaded.push_back(std::move(*it));
        scenes.erase(it);
    }
    // Falls back to the scene listed last, or to null when none is left.
    if (current == scene) current = scenes.empty() ? nullptr : scenes.back().get();
}

void Scenes::FreeUnloaded() {
    unloaded.clear();
}

int Scenes::SceneCount() const {
    return static_cast<int>(scenes.size());
}

Scene* Scenes::SceneAt(int i) const {
    if (i < 0 || i >= SceneCount()) return nullptr;
    return scenes[static_cast<std::size_t>(i)].get();
}

Scene* Scenes::ByName(std::string_view sceneName) const {
    for (auto& s : scenes) {
        if (s->name == sceneName) return s.get();
    }
    return nullptr;
}

// Scenes from CreateEmpty have index -1 by default, so asking for -1 finds the first of those.
Scene* Scenes::ByIndex(int buildIndex) const {
    for (auto& s : scenes) {
        if (s->buildIndex == buildIndex) return s.get();
    }
    return nullptr;
}

namespace {
// Goes on after the first match so that count covers duplicates. A destroyed node hides its whole
// subtree, and the node passed in is not compared itself.
Node* FindPreOrder(Node* n, std::string_view name, Node*& first, int& count) {
    for (int i = 0; i < n->ChildCount(); ++i) {
        Node* c = n->Child(i);
        if (c->IsDestroyed()) continue;
        if (c->Name() == name) {
            if (!first) first = c;
            ++count;
        }
        FindPreOrder(c, name, first, count);
    }
    return first;
}
} // namespace

Node* Scenes::FindNode(std::string_view nodeName) const {
    Node* first = nullptr;
    int count = 0;
    for (auto& s : scenes)
        FindPreOrder(s->Root(), nodeName, first, count);
    if (persistent) FindPreOrder(persistent->Root(), nodeName, first, count);
#ifndef NDEBUG
    if (count > 1) Log::Debug("Scenes.FindNode: {} nodes are named \"{}\"", count, nodeName);
#endif
    return first;
}

// Walks the live list, so fn must not load or unload scenes: that would change the vector under
// the loop.
void Scenes::ForEachLive(const std::function<void(Scene&)>& fn) const {
    for (auto& s : scenes)
        fn(*s);
    if (persistent) fn(*persistent);
}

} // namespace Engine
