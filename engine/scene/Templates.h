#pragma once
// Templates: node trees described in JSON, spawned by name.
//
// A template is <assets>/templates/<NAME>.json (or the file of the manifest's template entry NAME,
// relative to the assets folder). Its root is one node:
//
//   { "name": "Root", "active": true, "layer": 5 | "UI",
//     "rect": { <fields of the UiRect component> }            (or)
//     "transform": { "pos": [x, y, z], "euler": [x, y, z], "scale": [x, y, z] },
//     "components": [ { "type": "Image", "enabled": false, <field>: <value>, ... } ],
//     "children": [ <node>, ... ] }
//
// or, in place of any node, an instance of another template with overrides of its root:
//
//   { "instance": "OTHER", "name": "...", "active": false, "layer": ..., "rect": {...}, "transform": {...} }
//
// (rect and transform overrides replace the listed keys only). A missing root name is the template's
// name; other nodes need one, unique among their siblings. Layer names come from the project's
// "renderLayers". Node paths in fields are relative to the root of the template that declares them
// ("." is that root) and are resolved when the tree is built.
//
// A scene, <assets>/scenes/<name>.scene.json, is a JSON array of nodes in the same format: they
// become the scene's top-level nodes, and node paths in a scene file are relative to the scene
// (their first segment is a top-level node's name).
//
// Failures never stop the game. Every problem is logged as an error naming the file and the node.
// A template that cannot be read at all (missing file, bad JSON, a root that is not a node) spawns
// an empty placeholder node named after the template, so Spawn, Prototype and Clone of a live node
// never return null. Smaller problems (an unknown component type or field, a value of the wrong type,
// an unknown sprite or layer name, a path that finds no node, a missing or cyclic instance) leave out
// just that piece: the component, the field's value (references keep their name with id -1), or an
// empty node in place of the instance.
#include "engine/app/AppConfig.h"
#include "engine/scene/Ref.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Component;
class Node;
class Scene;

class Templates {
public:
    Templates();
    ~Templates();
    Templates(const Templates&) = delete;
    Templates& operator=(const Templates&) = delete;

    // Installs the scene builder into Ctx().scenes and, when the scenes have none yet, the build
    // list from the project's "scenes".
    bool Configure(const AppConfig& cfg);

    // Builds the template under parent (null: the current scene, made if none is loaded). The tree is
    // built inactive, then activated: every OnCreated runs, in pre-order, before any OnEnabled.
    // Never null: a template that cannot be read gives an empty placeholder named after it.
    Node* Spawn(std::string_view name, Node* parent = nullptr);
    // The template built once, lazily, in the hidden prototype scene below an invisible parent of the
    // design size: no hook runs on it (OnFieldsLoaded aside) and it is never updated, drawn or hit.
    // Bind it, read its sizes, clone it. Never null; rebuilt if someone destroyed it.
    Node* Prototype(std::string_view name);
    // Copies a live subtree under parent (null: next to the original) by serialising it and building
    // the copy like a spawn. Node paths that pointed inside the subtree point at the matching nodes
    // of the copy; those pointing outside keep their target. Null only for a destroyed node or a
    // scene root (logged).
    Node* Clone(const Node* node, Node* parent);
    // The live subtree in template format (no instances: everything is written out). Resolved node
    // paths into the subtree are written relative to node; components of unregistered types are left
    // out with a warning.
    nlohmann::json Serialize(const Node* node) const;
    // Builds a node from template-format JSON (as Serialize writes it); origin names it in messages.
    Node* SpawnJson(const nlohmann::json& node, Node* parent, std::string_view origin);

    // The scene builder: fills an empty (inactive) scene from its scene file.
    bool BuildScene(Scene& scene);

    // Checks a template and returns the problems instead of logging them (lines that components log
    // themselves still reach the log, and count as problems): it parses; component types are registered and their
    // fields known and typed; sibling names are unique; node paths, layer and asset names resolve; instances exist and
    // are acyclic; EFFECT_* templates have at most 15 visuals and, once a "ParticleEmitter" type is registered, a root
    // emitter whose playOnEnable is true; it spawns with no error logged; and a clone serialises the same as the
    // spawned tree. Each problem names the file.
    std::vector<std::string> Validate(std::string_view name);
    // The same checks for a scene file.
    std::vector<std::string> ValidateScene(std::string_view name);
    // Every template (manifest entries and templates/*.json) and every scene (build list and
    // scenes/*.scene.json).
    std::vector<std::string> ValidateAll();
    std::vector<std::string> TemplateNames() const;
    std::vector<std::string> SceneNames() const;

    // The file of a template, relative to the assets folder ("templates/UI_BAG.json").
    std::string TemplateFile(std::string_view name) const;
    // Forget parsed files (after files changed on disk). Prototypes already built stay.
    void ClearCache();

    // Render layer names by index; the project's "renderLayers" unless set here.
    void SetLayerNames(std::vector<std::string> names);
    std::vector<std::string> LayerNames() const;
    // -1 when there is no layer of that name.
    int LayerByName(std::string_view layerName) const;

private:
    struct Source {
        bool ok = false;
        std::string file; // relative to the assets folder, for messages
        nlohmann::json json;
        std::string error; // "<file>: <what is wrong>" when not ok
    };
    class Builder;

    const Source& LoadTemplate(std::string_view name);
    const Source& LoadScene(std::string_view name);
    Source ReadSource(std::string_view name, const std::string& relative, bool scene) const;
    Node* Instantiate(std::string_view name, Node* parent, std::vector<std::string>& problems);
    Node* DefaultParent();
    Node* PrototypeHolder();
    Node* ScratchHolder();
    nlohmann::json SerializeNode(const Node* n, const Node* root, bool isRoot,
                                 std::vector<const Component*>* sources) const;
    void CheckEffect(std::string_view name, const std::string& file, Node* root, std::vector<std::string>& problems);
    void LiveCheck(const std::string& file, const std::function<std::vector<Node*>(Node*)>& spawn,
                   std::vector<std::string>& problems);

    std::map<std::string, Source, std::less<>> templates;
    std::map<std::string, Source, std::less<>> scenes;
    std::map<std::string, Ref<Node>, std::less<>> prototypes;
    Ref<Node> prototypeHolder;
    Ref<Node> scratchHolder;
    std::vector<std::string> layerNames;
    bool layerNamesSet = false;
};

} // namespace Engine
