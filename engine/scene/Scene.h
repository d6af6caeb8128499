#pragma once
// Scenes: each scene owns a hidden root node whose children are its top-level nodes.
// Scenes keeps the loaded scenes, the persistent scene (nodes kept across loads) and the hidden
// prototype scene (never updated, drawn or hit).
#include "engine/base/Signal.h"
#include "engine/scene/Node.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Scene {
public:
    Scene(std::string name, int buildIndex, bool persistent);
    ~Scene();
    const std::string& Name() const { return name; }
    int BuildIndex() const { return buildIndex; }
    Node* Root() const { return root.get(); }
    bool IsLoaded() const { return loaded; }
    bool IsPersistent() const { return persistent; }
    // Top-level node (child of the root).
    Node* CreateNode(std::string nodeName) { return root->CreateChild(std::move(nodeName)); }

private:
    friend class Scenes;
    std::string name;
    int buildIndex;
    bool persistent;
    bool loaded = true;
    std::unique_ptr<Node> root;
};

enum class LoadMode { Replace, Add };

// An asynchronous scene load. Done no sooner than the frame after it was asked for.
class SceneLoad {
public:
    float Progress() const { return progress; }
    bool IsDone() const { return done; }
    bool Failed() const { return failed; }
    Scene* Result() const { return scene; }

private:
    friend class Scenes;
    std::string name;
    int buildIndex = -1;
    LoadMode mode = LoadMode::Add;
    int framesLeft = 1;
    int framesTotal = 1;
    std::uint64_t askedFrame = 0; // clock frame of the request: the load finishes in a later frame
    float progress = 0;
    bool done = false;
    bool failed = false;
    Scene* scene = nullptr;
};

class Scenes {
public:
    Scenes();
    ~Scenes();

    // An empty scene, added to the loaded list (used by the loader and by tests).
    Scene* CreateEmpty(std::string name, int buildIndex = -1);
    Scene* Persistent();
    Scene* Prototypes();
    void KeepAcrossLoads(Node* root);

    // Loads from the build list (project settings) by index or name; the scene's template file is
    // assets/scenes/<name>.scene.json. Synchronous: the nodes exist when it returns.
    Scene* Load(int buildIndex, LoadMode mode = LoadMode::Add);
    Scene* Load(std::string_view sceneName, LoadMode mode = LoadMode::Add);
    std::shared_ptr<SceneLoad> LoadAsync(int buildIndex, LoadMode mode = LoadMode::Add);
    std::shared_ptr<SceneLoad> LoadAsync(std::string_view sceneName, LoadMode mode = LoadMode::Add);
    // Returns at once: IsLoaded() turns false and the nodes are freed at the end of the frame.
    void Unload(Scene* scene);
    // Scene names by build index (from the project settings).
    void SetBuildList(std::vector<std::string> names) { buildList = std::move(names); }
    const std::vector<std::string>& BuildList() const { return buildList; }
    // Spread every asynchronous load over at least this many frames (--slow-loads).
    void SetSlowLoads(int frames) { slowLoads = frames < 1 ? 1 : frames; }

    // Loaded scenes not counting the persistent and prototype scenes.
    int SceneCount() const;
    Scene* SceneAt(int i) const;
    Scene* Current() const { return current; }
    void SetCurrent(Scene* scene) { current = scene; }
    Scene* ByName(std::string_view sceneName) const;
    Scene* ByIndex(int buildIndex) const;
    // Every loaded scene (persistent included), load order, then pre-order; active or not.
    Node* FindNode(std::string_view nodeName) const;
    // Calls fn for every loaded scene that takes part in the frame (not the prototype scene).
    void ForEachLive(const std::function<void(Scene&)>& fn) const;

    // Frame phase: advance asynchronous loads.
    void AdvanceLoads();
    // End of frame: free unloaded scenes whose nodes have been flushed.
    void FreeUnloaded();

    // Instantiates a scene's content into an empty scene. Installed by the template system.
    using SceneBuilder = std::function<bool(Scene& scene)>;
    void SetBuilder(SceneBuilder builder) { build = std::move(builder); }

    Signal<Scene*> onLoaded;

private:
    Scene* Activate(const std::string& name, int index, LoadMode mode);
    std::shared_ptr<SceneLoad> QueueLoad(std::string_view sceneName, int buildIndex, LoadMode mode);
    bool ResolveName(std::string_view nameOrEmpty, int index, std::string& name, int& outIndex) const;
    std::vector<std::unique_ptr<Scene>> scenes;
    std::vector<std::unique_ptr<Scene>> unloaded;
    std::vector<std::shared_ptr<SceneLoad>> loads;
    std::unique_ptr<Scene> persistent;
    std::unique_ptr<Scene> prototypes;
    Scene* current = nullptr;
    SceneBuilder build;
    std::vector<std::string> buildList;
    int slowLoads = 1;
};

} // namespace Engine
