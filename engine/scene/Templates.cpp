/*
 * Turns template and scene JSON into node trees, turns trees back into JSON, and checks the files.
 * Sources are read once into a cache; a Builder then creates nodes and components, and its Finish
 * resolves node paths, calls OnFieldsLoaded and activates, in that order. Spawn, SpawnJson,
 * Prototype, Clone, scene loads and validation share that path, so they treat the same JSON alike.
 * Clone is a round trip through SerializeNode and relies on the Builder creating components in the
 * order in which they were written. Problems are collected as text and building goes on, with
 * placeholders where an instance cannot be built.
 */
#include "engine/scene/Templates.h"

#include "engine/app/Context.h"
#include "engine/base/Fail.h"
#include "engine/io/Assets.h"
#include "engine/io/Project.h"
#include "engine/render/Drawable.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/ComponentRunner.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace Engine {

namespace {

using nlohmann::json;

// Inclusive limit for CheckEffect: 15 visuals pass, 16 are reported.
constexpr int MaxEffectVisuals = 15;

// An empty parent adds no slash, so a tree's top node shows as "Ship" and its child as
// "Ship/Hull".
std::string JoinWhere(const std::string& parent, const std::string& name) {
    return parent.empty() ? name : parent + "/" + name;
}

// A template or scene name becomes part of a file path: no folders, no way out of the folder.
bool ValidName(std::string_view name) {
    // "." and ".." hold no separator and would pass the test below, so they are refused by name.
    if (name.empty() || name == "." || name == "..") return false;
    return name.find_first_of("/\\") == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

// A manifest file path stays inside the assets folder.
bool SafeRelative(std::string_view path) {
    std::filesystem::path p{std::string(path)};
    if (path.empty() || p.is_absolute()) return false;
    // Compares whole path parts: "a..b.json" passes, while "templates/../x.json" is refused even
    // though it would end up inside the folder.
    for (auto& part : p) {
        if (part == "..") return false;
    }
    return true;
}

// Refuses paths with an empty segment: "a/b" passes, "/a", "a/" and "a//b" do not.
bool PathSyntaxOk(std::string_view p) {
    return !p.empty() && p.front() != '/' && p.back() != '/' && p.find("//") == std::string_view::npos;
}

// Climbs from target and stops before root, so root's own name is left out: for Ship/Hull/Gun seen
// from Ship the result is "Hull/Gun". When target is root the result is empty, so the caller
// handles that case first. The target must lie below root, or the climb runs on to the top of the
// scene.
std::string RelativePath(const Node* root, const Node* target) {
    std::vector<const Node*> chain;
    for (const Node* n = target; n && n != root; n = n->Parent())
        chain.push_back(n);
    std::string out;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!out.empty()) out += '/';
        out += (*it)->Name();
    }
    return out;
}

std::string Shown(const json& j) {
    return FieldReader::Shown(j);
}

// Error lines that components logged themselves while a tree was built (each text once: a clone
// usually logs what the spawn did).
void AddLoggedErrors(const LogCapture& capture, const std::string& file, std::vector<std::string>& problems) {
    std::set<std::string> seen;
    for (auto& line : capture.Lines()) {
        // The level is tested first, so only error lines enter the set of seen texts.
        if (line.level >= LogLevel::Error && seen.insert(line.text).second) {
            problems.push_back(fmt::format("{}: spawning it logged: {}", file, line.text));
        }
    }
}

// With no assets root set, the path is used as it is, relative to the working directory.
std::string AssetPath(const std::string& relative) {
    const std::string& root = Ctx().assets->Root();
    return root.empty() ? relative : (std::filesystem::path(root) / relative).string();
}

Vec2 DesignSize() {
    const json& raw = Ctx().project->Raw();
    auto it = raw.find("designSize");
    Vec2 size{720, 1280};
    if (it != raw.end()) {
        std::string error;
        if (!FieldReader::Decode(*it, size, error)) {
            Log::Error("project.json: designSize: {}", error);
            // Set again so that a failed decode cannot leave part of a value behind.
            size = {720, 1280};
        }
    }
    return size;
}

} // namespace

// Builds one tree (or a scene's top-level nodes) from JSON, collecting problems. Nodes start
// inactive; Finish resolves node paths, runs OnFieldsLoaded, then activates.
class Templates::Builder {
public:
    Builder(Templates& t, std::vector<std::string>& out) : owner(t), registry(*Ctx().components), problems(out) {}

    std::string file;                // the file being read, for messages
    // MakeInstance searches this to find cycles. It holds only the templates being expanded right
    // now, so two siblings may use the same template.
    std::vector<std::string> stack;  // templates being expanded, outermost first
    // Clone pairs this list by index with the components that SerializeNode collected. On each
    // node the rect comes first, then the listed components, then the children; both sides must
    // keep that order.
    std::vector<Component*> created; // pre-order

    // parentWhere: the path of the parent in messages; defaultName: for a node without "name"
    // (template roots). scope: the node that paths are relative to, null for "this node".
    Node* MakeNode(const json& j, Node* parent, Node* scope, const std::string& parentWhere,
                   const std::string& defaultName);
    void MakeChildren(const json& list, Node* parent, Node* scope, const std::string& where);
    // fixup runs before path resolution; paths it sets are kept.
    void Finish(const std::function<void()>& fixup = {});

private:
    // A component whose node paths wait for Finish. It keeps its own file because the Builder's
    // file changes while instances are expanded.
    struct Pending {
        Component* component;
        Node* scope;
        std::string file;
        std::string where;
    };
    // The top of a tree together with the state its JSON asked for, applied as the last step of
    // Finish.
    struct Activation {
        Node* node;
        bool active;
    };

    void Problem(const std::string& where, const std::string& what) {
        problems.push_back(where.empty() ? fmt::format("{}: {}", file, what)
                                         : fmt::format("{}: {}: {}", file, where, what));
    }
    Node* Create(Node* parent, const std::string& name, bool active);
    Node* MakeInstance(const json& j, Node* parent, const std::string& parentWhere);
    void ApplyLayer(const json& j, Node* n, const std::string& where);
    void ApplyTransform(const json& j, Node* n, const std::string& where);
    void AddComponent(std::string_view type, const json& fields, Node* n, Node* scope, const std::string& where);

    Templates& owner;
    ComponentRegistry& registry;
    std::vector<std::string>& problems;
    std::vector<Pending> pending;
    std::vector<Activation> activations;
};

// Only a node that would be live at once is held back. Take A with a child B that has "active":
// false, spawned under an active parent: A is switched off and recorded as {A, true}; B is then
// not active in the tree, so its own flag is set straight away. Below an inactive root nothing is
// recorded, and whoever switches that root on starts the tree.
Node* Templates::Builder::Create(Node* parent, const std::string& name, bool active) {
    Node* n = parent->CreateChild(name);
    if (n->IsActiveInTree()) {
        // The top of the tree: stays inactive until everything is built and resolved.
        n->SetActive(false);
        activations.push_back({n, active});
    } else if (!active) {
        n->SetActive(false);
    }
    return n;
}

// Returns null only when j is not an object. Other problems are recorded and the node is still
// made, so one run reports as many of them as it can.
Node* Templates::Builder::MakeNode(const json& j, Node* parent, Node* scope, const std::string& parentWhere,
                                   const std::string& defaultName) {
    if (!j.is_object()) {
        Problem(JoinWhere(parentWhere, "?"), "a node is a JSON object, got " + Shown(j));
        return nullptr;
    }
    if (j.contains("instance")) return MakeInstance(j, parent, parentWhere);

    // Children get an empty default and must name themselves; a template root falls back to the
    // template's name.
    std::string name = defaultName;
    if (auto it = j.find("name"); it != j.end()) {
        if (it->is_string() && !it->get<std::string>().empty()) {
            name = it->get<std::string>();
        } else {
            Problem(JoinWhere(parentWhere, name.empty() ? "?" : name),
                    "\"name\" must be a non-empty string, got " + Shown(*it));
        }
    }
    if (name.empty()) {
        Problem(JoinWhere(parentWhere, "?"), "a node needs a \"name\"");
        name = "Node";
    }
    std::string where = JoinWhere(parentWhere, name);
    static const std::set<std::string, std::less<>> keys = {"name",      "active",     "layer",   "rect",
                                                            "transform", "components", "children"};
    for (auto it = j.begin(); it != j.end(); ++it) {
        // An unknown key is reported and otherwise ignored.
        if (!keys.count(it.key())) Problem(where, fmt::format("unknown key \"{}\"", it.key()));
    }
    bool active = true;
    if (auto it = j.find("active"); it != j.end()) {
        if (it->is_boolean()) {
            active = it->get<bool>();
        } else {
            Problem(where, "\"active\" must be true or false, got " + Shown(*it));
        }
    }

    Node* n = Create(parent, name, active);
    // Without a given scope this node becomes the scope for itself and for what is below it, so
    // "." in any of those components means this node.
    if (!scope) scope = n;
    if (auto it = j.find("layer"); it != j.end()) ApplyLayer(*it, n, where);
    // A node with both keys is reported, yet both are applied: the transform first, then the rect.
    auto rect = j.find("rect");
    auto transform = j.find("transform");
    if (rect != j.end() && transform != j.end())
        Problem(where, "has both \"rect\" and \"transform\"; a node takes one");
    if (transform != j.end()) ApplyTransform(*transform, n, where);
    if (rect != j.end()) {
        if (!registry.Has("UiRect")) {
            Problem(where, "\"rect\" needs the UiRect component type, which is not registered");
        } else if (!rect->is_object()) {
            Problem(where, "\"rect\" must be an object of UiRect fields, got " + Shown(*rect));
        } else {
            // The rect is created before the listed components. SerializeNode puts it first among
            // the sources for the same reason: Clone matches the two lists by position.
            AddComponent("UiRect", *rect, n, scope, where);
        }
    }
    if (auto it = j.find("components"); it != j.end()) {
        if (!it->is_array()) {
            Problem(where, "\"components\" must be a list, got " + Shown(*it));
        } else {
            for (auto& c : *it) {
                auto type = c.is_object() ? c.find("type") : c.end();
                if (!c.is_object() || type == c.end() || !type->is_string()) {
                    Problem(where, "a component is an object with a \"type\" name, got " + Shown(c));
                } else if (!registry.Has(type->get<std::string>())) {
                    Problem(where, fmt::format("unknown component type \"{}\"", type->get<std::string>()));
                } else {
                    AddComponent(type->get<std::string>(), c, n, scope, where);
                }
            }
        }
    }
    if (auto it = j.find("children"); it != j.end()) MakeChildren(*it, n, scope, where);
    return n;
}

void Templates::Builder::MakeChildren(const json& list, Node* parent, Node* scope, const std::string& where) {
    if (!list.is_array()) {
        Problem(where, "\"children\" must be a list, got " + Shown(list));
        return;
    }
    // Duplicate names are reported but both nodes stay. A path lookup takes the first in sibling
    // order, so the second could not be reached by path.
    std::set<std::string, std::less<>> names;
    for (auto& child : list) {
        Node* c = MakeNode(child, parent, scope, where, "");
        if (c && !names.insert(c->Name()).second)
            Problem(where, fmt::format("two children are named \"{}\"", c->Name()));
    }
}

// Expands a template in place: copies its root JSON, lays this node's overrides over it and builds
// the result as an ordinary node. If the template's root is itself an instance, MakeNode comes
// back here with the merged overrides.
Node* Templates::Builder::MakeInstance(const json& j, Node* parent, const std::string& parentWhere) {
    const json& inst = j["instance"];
    std::string nodeName;
    if (auto it = j.find("name"); it != j.end() && it->is_string()) nodeName = it->get<std::string>();
    std::string other = inst.is_string() ? inst.get<std::string>() : std::string();
    std::string where = JoinWhere(parentWhere, !nodeName.empty() ? nodeName : (!other.empty() ? other : "?"));
    // An empty active node stands in for an instance that cannot be built, so the parent keeps its
    // child under the expected name and position.
    auto placeholder = [&] {
        return Create(parent, !nodeName.empty() ? nodeName : (!other.empty() ? other : "Node"), true);
    };
    if (other.empty()) {
        Problem(where, "\"instance\" must be a template name, got " + Shown(inst));
        return placeholder();
    }
    // "components" and "children" are not among the keys: an instance can change its root's basics
    // but cannot add parts to it.
    static const std::set<std::string, std::less<>> keys = {"instance", "name", "active", "layer", "rect", "transform"};
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (!keys.count(it.key())) {
            Problem(where,
                    fmt::format("unknown key \"{}\" on an instance (it takes name, active, layer, rect, transform)",
                                it.key()));
        }
    }
    // With A expanding B and B asking for A, stack is [A, B] and the message reads "cyclic
    // instance: A -> B -> A". Without this test the expansion would not end.
    if (std::find(stack.begin(), stack.end(), other) != stack.end()) {
        std::string chain;
        for (auto& s : stack)
            chain += s + " -> ";
        Problem(where, fmt::format("cyclic instance: {}{}", chain, other));
        return placeholder();
    }
    const Source& src = owner.LoadTemplate(other);
    if (!src.ok) {
        Problem(where, fmt::format("instance \"{}\": {}", other, src.error));
        return placeholder();
    }
    // The instanced root with the overrides of this node.
    json merged = src.json;
    // True only if the key is present and its value has the right type. A missing key is not a
    // problem, and a wrong one is reported and leaves the template's value in place.
    auto check = [&](const char* key, bool ok, const char* expected) {
        auto it = j.find(key);
        if (it == j.end()) return false;
        if (!ok) {
            Problem(where, fmt::format("override \"{}\" must be {}, got {}", key, expected, Shown(*it)));
            return false;
        }
        return true;
    };
    if (check("name", j.contains("name") && j["name"].is_string() && !nodeName.empty(), "a non-empty string")) {
        merged["name"] = nodeName;
    }
    if (check("active", j.contains("active") && j["active"].is_boolean(), "true or false"))
        merged["active"] = j["active"];
    if (check("layer", j.contains("layer") && (j["layer"].is_number_integer() || j["layer"].is_string()),
              "a layer number or name")) {
        merged["layer"] = j["layer"];
    }
    // Merged key by key, not replaced: a template with pos and euler under an override that holds
    // only pos keeps its euler. A template without the section gets an empty object first.
    for (const char* key : {"rect", "transform"}) {
        if (!check(key, j.contains(key) && j[key].is_object(), "an object")) continue;
        if (!merged[key].is_object()) merged[key] = json::object();
        for (auto it = j[key].begin(); it != j[key].end(); ++it)
            merged[key][it.key()] = it.value();
    }

    // While the template is expanded, messages name its file and the stack holds its name. Both
    // are put back afterwards so that the outer node's siblings are reported and checked
    // correctly.
    stack.push_back(other);
    std::string outerFile = file;
    file = src.file;
    // The null scope makes paths inside the template relative to the template's own root, not to
    // the tree that holds the instance. MakeNode adds the node's name to the location itself,
    // hence parentWhere and not where.
    Node* n = MakeNode(merged, parent, nullptr, parentWhere, other);
    file = outerFile;
    stack.pop_back();
    return n ? n : placeholder();
}

void Templates::Builder::ApplyLayer(const json& j, Node* n, const std::string& where) {
    if (j.is_number_integer()) {
        // Read as a wide integer and range-checked before narrowing; 4294967296 squeezed into an
        // int first could pass as layer 0.
        long long v = j.get<long long>();
        if (v < 0 || v > 31) {
            Problem(where, fmt::format("layer {} is out of range (0..31)", v));
            return;
        }
        n->SetLayer(static_cast<int>(v));
    } else if (j.is_string()) {
        int v = owner.LayerByName(j.get<std::string>());
        if (v < 0) {
            Problem(where, fmt::format("unknown render layer \"{}\"", j.get<std::string>()));
            return;
        }
        n->SetLayer(v);
    } else {
        Problem(where, "\"layer\" must be a layer number or name, got " + Shown(j));
    }
}

// Keys stand alone: a bad one is reported and skipped, and the others still apply.
void Templates::Builder::ApplyTransform(const json& j, Node* n, const std::string& where) {
    if (!j.is_object()) {
        Problem(where, "\"transform\" must be an object, got " + Shown(j));
        return;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        if (key != "pos" && key != "euler" && key != "scale") {
            Problem(where, fmt::format("unknown key \"transform.{}\" (it takes pos, euler, scale)", key));
            continue;
        }
        // Decoded into a local, so a value that fails to decode does not reach the node.
        Vec3 v;
        std::string error;
        if (!FieldReader::Decode(it.value(), v, error)) {
            Problem(where, fmt::format("transform.{}: {}", key, error));
            continue;
        }
        if (key == "pos") n->SetLocalPosition(v);
        if (key == "euler") n->SetLocalEuler(v);
        if (key == "scale") n->SetLocalScale(v);
    }
}

// Loads the plain fields now and leaves node paths for Finish, since a path may name a node that
// comes later in the file. Problems go to a local list first so that each gets the node's location
// in front.
void Templates::Builder::AddComponent(std::string_view type, const json& fields, Node* n, Node* scope,
                                      const std::string& where) {
    Component* c = registry.Create(type, n);
    if (!c) return;
    std::vector<std::string> local;
    registry.Load(c, fields, local, false);
    for (auto& p : local)
        Problem(where, p);
    created.push_back(c);
    pending.push_back({c, scope, file, where});
}

// The order matters. Paths are resolved once every node exists, OnFieldsLoaded then finds the
// references set, and activation comes last so that nothing is enabled half built. Call it once,
// after the last MakeNode or MakeChildren.
void Templates::Builder::Finish(const std::function<void()>& fixup) {
    if (fixup) fixup();
    for (auto& p : pending) {
        if (p.component->IsDestroyed()) continue;
        std::string_view type = registry.TypeName(p.component);
        for (auto& f : registry.NodePaths(p.component)) {
            NodePath& np = *f.path;
            // A reference that is already set, by Clone's fixup for instance, is kept; an empty
            // path means no target and is no problem.
            if (np.node || np.path.empty()) continue;
            if (np.path == ".") {
                np.node = p.scope;
                continue;
            }
            // Malformed paths are not looked up, so the message can tell a badly written path from
            // a missing node.
            Node* target = PathSyntaxOk(np.path) ? p.scope->Find(np.path) : nullptr;
            if (target) {
                np.node = target;
            } else {
                problems.push_back(fmt::format("{}: {}: {}.{}: {} \"{}\"", p.file, p.where, type, f.field,
                                               PathSyntaxOk(np.path) ? "no node at path" : "malformed path", np.path));
            }
        }
    }
    for (Component* c : created) {
        // The hook of one component may destroy another in this list. The object still exists
        // until the end of the frame, so its flag can be read here.
        if (!c->IsDestroyed()) ComponentRunner::Call(c, &Component::OnFieldsLoaded);
    }
    for (auto& a : activations) {
        // Nodes whose JSON said inactive stay off. The flag is checked again because
        // OnFieldsLoaded or an earlier activation may have destroyed the node.
        if (a.active && !a.node->IsDestroyed()) a.node->SetActive(true);
    }
}

// --- Templates ---

Templates::Templates() = default;
Templates::~Templates() = default;

// Needs the scenes and project services in place. The builder captures this object, so it must
// outlive any scene load. A build list that was set before wins over the one in project.json.
bool Templates::Configure(const AppConfig& cfg) {
    (void)cfg;
    Scenes& s = *Ctx().scenes;
    s.SetBuilder([this](Scene& scene) { return BuildScene(scene); });
    const json& raw = Ctx().project->Raw();
    auto list = raw.find("scenes");
    if (s.BuildList().empty() && list != raw.end()) {
        ENG_FAIL_IF_V(!list->is_array(), false, "project.json: \"scenes\" must be a list of scene names");
        std::vector<std::string> names;
        for (auto& n : *list) {
            if (n.is_string()) {
                names.push_back(n.get<std::string>());
            } else {
                Log::Error("project.json: \"scenes\" holds {}, not a scene name", Shown(n));
                // An empty name holds the slot so that later scenes keep their build index: in
                // ["A", 5, "C"], C stays at 2.
                names.emplace_back();
            }
        }
        s.SetBuildList(std::move(names));
    }
    return true;
}

void Templates::SetLayerNames(std::vector<std::string> names) {
    layerNames = std::move(names);
    // A separate flag, so that an empty list set by hand still replaces the names from the
    // project.
    layerNamesSet = true;
}

// The position in the list is the layer number, so an entry that is not a string becomes an empty
// name instead of being dropped.
std::vector<std::string> Templates::LayerNames() const {
    if (layerNamesSet) return layerNames;
    std::vector<std::string> out;
    const json& raw = Ctx().project->Raw();
    auto it = raw.find("renderLayers");
    if (it != raw.end() && it->is_array()) {
        for (auto& n : *it)
            out.push_back(n.is_string() ? n.get<std::string>() : std::string());
    }
    return out;
}

// Returns -1 for an unknown name. With ["Default", null, "Ui"], "Ui" gives 2; the empty name is
// refused up front because it would match the unnamed slot 1. Entries past the 32nd are ignored,
// as layers end at 31.
int Templates::LayerByName(std::string_view layerName) const {
    if (layerName.empty()) return -1;
    auto names = LayerNames();
    for (std::size_t i = 0; i < names.size() && i < 32; ++i) {
        if (names[i] == layerName) return static_cast<int>(i);
    }
    return -1;
}

// A file given in the asset list wins; otherwise the name maps to its default place under
// templates/.
std::string Templates::TemplateFile(std::string_view name) const {
    const AssetLists& assets = *Ctx().assets;
    int id = assets.FindTemplate(name);
    if (const TemplateAsset* t = assets.Template(id); t && !t->file.empty()) return t->file;
    return "templates/" + std::string(name) + ".json";
}

// The next load reads the files again. References returned by LoadTemplate and LoadScene end here,
// so none may be held across this call. Prototypes already built are kept.
void Templates::ClearCache() {
    templates.clear();
    scenes.clear();
}

// Reports failure through the returned Source: ok stays false and error holds a full message that
// starts with the file. The name and the path are checked before the disk is touched.
Templates::Source Templates::ReadSource(std::string_view name, const std::string& relative, bool scene) const {
    Source s;
    s.file = relative;
    const char* kind = scene ? "scene" : "template";
    if (!ValidName(name)) {
        s.file = scene ? "scenes" : "templates";
        s.error = fmt::format("{}: \"{}\" is not a valid {} name", s.file, name, kind);
        return s;
    }
    if (!SafeRelative(relative)) {
        s.error = fmt::format("{}: the file of {} \"{}\" must be inside the assets folder", relative, kind, name);
        return s;
    }
    std::string path = AssetPath(relative);
    std::error_code ec;
    // The error_code form does not throw; a folder or an unreadable path counts as not found.
    if (!std::filesystem::is_regular_file(path, ec)) {
        s.error = fmt::format("{}: {} \"{}\" not found (no such file)", relative, kind, name);
        return s;
    }
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    if (!in.good() && !in.eof()) {
        s.error = fmt::format("{}: cannot read the file", relative);
        return s;
    }
    try {
        s.json = json::parse(text.str());
    } catch (const json::exception& e) {
        std::string what = e.what();
        // Cuts the library's own prefix: "[json.exception.parse_error.101] parse error at ..." is
        // shown from "parse error" on.
        if (auto cut = what.find("] "); what.starts_with("[json.exception") && cut != std::string::npos) {
            what = what.substr(cut + 2);
        }
        s.error = fmt::format("{}: bad JSON: {}", relative, what);
        return s;
    }
    // The top-level shape is settled here, because scenes enter the Builder through MakeChildren
    // with a list and templates through MakeNode with an object.
    if (scene && !s.json.is_array()) {
        s.error = fmt::format("{}: a scene file is a JSON list of nodes, got {}", relative, s.json.type_name());
        return s;
    }
    if (!scene && !s.json.is_object()) {
        s.error =
            fmt::format("{}: the root of a template is a node (a JSON object), got {}", relative, s.json.type_name());
        return s;
    }
    s.ok = true;
    return s;
}

// Failed reads are cached too, so a file that was missing or broken keeps giving the same error
// until ClearCache. An invalid name skips the file lookup and gets its error from ReadSource.
const Templates::Source& Templates::LoadTemplate(std::string_view name) {
    if (auto it = templates.find(name); it != templates.end()) return it->second;
    Source s = ReadSource(name, ValidName(name) ? TemplateFile(name) : std::string(), false);
    return templates.emplace(std::string(name), std::move(s)).first->second;
}

// The name goes into the path unchecked, but ReadSource refuses an invalid one before it opens
// anything. Failures are cached as for templates.
const Templates::Source& Templates::LoadScene(std::string_view name) {
    if (auto it = scenes.find(name); it != scenes.end()) return it->second;
    Source s = ReadSource(name, "scenes/" + std::string(name) + ".scene.json", true);
    return scenes.emplace(std::string(name), std::move(s)).first->second;
}

// Makes a scene when there is no loaded current one, so that a spawn without a parent has
// somewhere to go.
Node* Templates::DefaultParent() {
    Scenes& s = *Ctx().scenes;
    Scene* current = s.Current();
    if (!current || !current->IsLoaded()) current = s.CreateEmpty("Untitled");
    return current->Root();
}

// Shared by Spawn and Prototype. The parent must not be null. The caller gets a node even when the
// source failed: an empty one named after the template, with the reason added to problems.
Node* Templates::Instantiate(std::string_view name, Node* parent, std::vector<std::string>& problems) {
    const Source& src = LoadTemplate(name);
    if (!src.ok) {
        problems.push_back(src.error + "; spawned an empty placeholder");
        return parent->CreateChild(std::string(name));
    }
    Builder b(*this, problems);
    b.file = src.file;
    // The template's own name starts the stack, so a template that instances itself is caught at
    // the first level.
    b.stack = {std::string(name)};
    Node* n = b.MakeNode(src.json, parent, nullptr, "", std::string(name));
    b.Finish();
    return n ? n : parent->CreateChild(std::string(name));
}

// A failed spawn is logged and still returns a placeholder, so callers get a node and not an
// error.
Node* Templates::Spawn(std::string_view name, Node* parent) {
    if (parent && parent->IsDestroyed()) {
        Log::Error("Templates.Spawn: the parent for \"{}\" is destroyed; spawning into the current scene", name);
        parent = nullptr;
    }
    if (!parent) parent = DefaultParent();
    std::vector<std::string> problems;
    Node* n = Instantiate(name, parent, problems);
    for (auto& p : problems)
        Log::Error("Templates: {}", p);
    return n;
}

// The origin takes the place of a file name in messages. The stack starts empty because no
// template is being expanded yet. A destroyed parent is treated like a missing one.
Node* Templates::SpawnJson(const json& node, Node* parent, std::string_view origin) {
    if (parent && parent->IsDestroyed()) parent = nullptr;
    if (!parent) parent = DefaultParent();
    std::vector<std::string> problems;
    Builder b(*this, problems);
    b.file = std::string(origin);
    Node* n = b.MakeNode(node, parent, nullptr, "", "Node");
    b.Finish();
    for (auto& p : problems)
        Log::Error("Templates: {}", p);
    return n ? n : parent->CreateChild("Node");
}

// The parent of prototypes and of trees under validation. It lives in the inactive prototype
// scene, so what is built below it is not activated. It is held by a weak handle and made again if
// it was destroyed.
Node* Templates::PrototypeHolder() {
    if (Node* h = prototypeHolder.Get()) return h;
    Node* h = Ctx().scenes->Prototypes()->Root()->CreateChild("DesignSize");
    ComponentRegistry& registry = *Ctx().components;
    if (registry.Has("UiRect")) {
        Vec2 size = DesignSize();
        // With no designSize in project.json this gives a sizeOffset of 720 by 1280.
        json fields = {{"anchorMin", {0.5, 0.5}}, {"anchorMax", {0.5, 0.5}}, {"sizeOffset", {size.x, size.y}}};
        std::vector<std::string> problems;
        registry.Load(registry.Create("UiRect", h), fields, problems);
        for (auto& p : problems)
            Log::Error("Templates: the design-size parent of prototypes: {}", p);
    }
    prototypeHolder = h;
    return h;
}

// Builds a template once and hands out the same node afterwards. The cache is weak: when the node
// has been destroyed, the next call builds a new one. Callers share this node, so a change to it
// shows for all of them.
Node* Templates::Prototype(std::string_view name) {
    if (auto it = prototypes.find(name); it != prototypes.end()) {
        if (Node* n = it->second.Get()) return n;
    }
    std::vector<std::string> problems;
    Node* n = Instantiate(name, PrototypeHolder(), problems);
    for (auto& p : problems)
        Log::Error("Templates: {}", p);
    prototypes[std::string(name)] = n;
    return n;
}

// Paths are written relative to node, so the JSON can be spawned elsewhere. Without a live node
// the result is a null JSON value.
json Templates::Serialize(const Node* node) const {
    ENG_FAIL_IF_V(!node || node->IsDestroyed(), json(), "Templates.Serialize failed, no live node");
    return SerializeNode(node, node, true, nullptr);
}

// Writes the format that MakeNode reads and leaves out defaults. When sources is given, it
// receives the written components in the order in which the Builder will create them; a change to
// the order on one side must be made on the other.
json Templates::SerializeNode(const Node* n, const Node* root, bool isRoot,
                              std::vector<const Component*>* sources) const {
    const ComponentRegistry& registry = *Ctx().components;
    json j = json::object();
    j["name"] = n->Name();
    if (!n->IsActiveSelf()) j["active"] = false;
    // The root writes its layer in any case, since the copy may land under a parent on another
    // layer. Below it, only a difference from the parent is written.
    if (isRoot || !n->Parent() || n->Layer() != n->Parent()->Layer()) j["layer"] = n->Layer();

    // A live target wins over the stored text, which may be out of date after a rename or a move.
    // Seen from Ship, Ship itself becomes "." and its grandchild Gun "Hull/Gun"; a dead or outside
    // target keeps the stored text.
    FieldWriter::PathMapper mapper = [root](const NodePath& p) -> std::string {
        const Node* target = p.node.Get();
        if (!target) return p.path;
        if (target == root) return ".";
        if (root->IsAncestorOf(target)) return RelativePath(root, target);
        return p.path; // outside the subtree: Clone keeps the target itself
    };
    const Component* rect = nullptr;
    json components = json::array();
    std::vector<const Component*> others;
    for (auto& c : n->Components()) {
        if (c->IsDestroyed()) continue;
        const ComponentType* type = registry.TypeOf(c.get());
        // Left out of the JSON and of sources alike, so the positions that Clone relies on still
        // match.
        if (!type) {
            Log::Warn("Templates.Serialize: {} is not a registered component type; it is left out", c->Describe());
            continue;
        }
        json saved = registry.Save(c.get(), &mapper);
        // The first UiRect goes under "rect", which holds bare fields and therefore no "type". Any
        // further one is written as an ordinary component.
        if (!rect && type->Name() == "UiRect") {
            rect = c.get();
            saved.erase("type");
            j["rect"] = std::move(saved);
        } else {
            components.push_back(std::move(saved));
            others.push_back(c.get());
        }
    }
    if (sources) {
        if (rect) sources->push_back(rect);
        sources->insert(sources->end(), others.begin(), others.end());
    }
    // A node with a rect writes no transform, because MakeNode reports a node that has both.
    if (!rect) {
        json t = json::object();
        if (n->LocalPosition() != Vec3{0, 0, 0}) t["pos"] = FieldWriter::Encode(n->LocalPosition());
        if (n->LocalEuler() != Vec3{0, 0, 0}) t["euler"] = FieldWriter::Encode(n->LocalEuler());
        if (n->LocalScale() != Vec3::One()) t["scale"] = FieldWriter::Encode(n->LocalScale());
        if (!t.empty()) j["transform"] = std::move(t);
    }
    if (!components.empty()) j["components"] = std::move(components);
    json children = json::array();
    for (int i = 0; i < n->ChildCount(); ++i) {
        const Node* c = n->Child(i);
        if (!c->IsDestroyed()) children.push_back(SerializeNode(c, root, false, sources));
    }
    if (!children.empty()) j["children"] = std::move(children);
    return j;
}

// Copies by serialising and building again, so the copy goes through the same steps as a spawned
// tree. A null parent means a sibling of the original; scene roots are refused, so that parent
// exists.
Node* Templates::Clone(const Node* node, Node* parent) {
    ENG_FAIL_IF_V(!node || node->IsDestroyed(), nullptr, "Templates.Clone failed, the node is destroyed");
    ENG_FAIL_IF_V(node->IsSceneRoot(), nullptr, "Templates.Clone failed, {} is a scene root", node->Name());
    if (!parent) parent = node->Parent();
    ENG_FAIL_IF_V(parent->IsDestroyed(), nullptr, "Templates.Clone failed, the new parent of {} is destroyed",
                  node->Path());
    ComponentRegistry& registry = *Ctx().components;
    std::vector<const Component*> sources;
    json j = SerializeNode(node, node, true, &sources);
    std::vector<std::string> problems;
    Builder b(*this, problems);
    b.file = "clone of " + node->Path();
    Node* copy = b.MakeNode(j, parent, nullptr, "", node->Name());
    // Runs before paths are resolved. An outside target has no node below the copy, so its stored
    // path would fail there or find a wrong node; setting the reference first makes Finish skip
    // it.
    b.Finish([&] {
        // Paths to nodes outside the copied subtree keep pointing at the same nodes.
        if (b.created.size() != sources.size()) return;
        for (std::size_t i = 0; i < sources.size(); ++i) {
            auto* from = const_cast<Component*>(sources[i]);
            // A type mismatch means the two lists are out of step, so the pairing stops there.
            if (registry.TypeOf(from) != registry.TypeOf(b.created[i])) return;
            auto src = registry.NodePaths(from);
            auto dst = registry.NodePaths(b.created[i]);
            if (src.size() != dst.size()) continue;
            for (std::size_t k = 0; k < src.size(); ++k) {
                Node* target = src[k].path->node.Get();
                // If a component of Ship points at Ship/Hull, the reference is left alone and
                // resolves to the copy's own Hull. If it points at a node outside Ship, the copy
                // gets that very node.
                if (target && target != node && !node->IsAncestorOf(target)) dst[k].path->node = target;
            }
        }
    });
    for (auto& p : problems)
        Log::Error("Templates: {}", p);
    return copy;
}

Node* Node::Clone(Node* newParent) const {
    return Ctx().templates->Clone(this, newParent);
}

// --- scenes ---

bool Templates::BuildScene(Scene& scene) {
    // Reached through the builder that Configure installs. The root is inactive at this point, so
    // Finish activates nothing and Scenes::Activate switches the scene on afterwards.
    const Source& src = LoadScene(scene.Name());
    if (!src.ok) {
        Log::Error("Templates: {}", src.error);
        return false;
    }
    std::vector<std::string> problems;
    Builder b(*this, problems);
    b.file = src.file;
    // The scene root is the scope, so paths in a scene file start at its top-level nodes.
    b.MakeChildren(src.json, scene.Root(), scene.Root(), "");
    b.Finish();
    for (auto& p : problems)
        Log::Error("Templates: {}", p);
    // False when anything was reported; the nodes that could be built stay in the scene.
    return problems.empty();
}

// --- validation ---

void Templates::CheckEffect(std::string_view name, const std::string& file, Node* root,
                            std::vector<std::string>& problems) {
    // The rules hold only for templates whose name starts with this prefix.
    if (!name.starts_with("EFFECT_")) return;
    const ComponentRegistry& registry = *Ctx().components;
    std::vector<Component*> all;
    // Inactive nodes count too, so a visual that is switched off still uses up the limit.
    root->GetInChildren(all, true);
    int visuals = 0;
    for (Component* c : all) {
        const IDrawable* d = c->AsDrawable();
        if (d && !d->IsCanvasItem()) ++visuals;
    }
    if (visuals > MaxEffectVisuals) {
        problems.push_back(
            fmt::format("{}: an effect has at most {} visuals, this one has {}", file, MaxEffectVisuals, visuals));
    }
    // Checked once the emitter type exists.
    const ComponentType* emitter = registry.Find("ParticleEmitter");
    if (!emitter) return;
    const Component* found = nullptr;
    for (auto& c : root->Components()) {
        if (!c->IsDestroyed() && registry.TypeOf(c.get()) == emitter) {
            found = c.get();
            break;
        }
    }
    // Three outcomes in order: no emitter on the root node itself, an emitter type without a
    // single bool playOnEnable, or that field saved as something other than true. The field is
    // checked first so that the saved value means something.
    if (!found) {
        problems.push_back(fmt::format("{}: an effect needs a ParticleEmitter on its root node", file));
    } else if (const FieldInfo* f = emitter->Field("playOnEnable"); !f || f->kind != FieldKind::Bool || f->list) {
        problems.push_back(fmt::format("{}: the ParticleEmitter type has no bool playOnEnable field to check", file));
    } else if (registry.Save(found)["playOnEnable"] != true) {
        problems.push_back(fmt::format("{}: the root ParticleEmitter of an effect must play on enable", file));
    }
}

// Spawns into an active scene of its own, then compares the JSON of each spawned node with that of
// its clone. A difference means that some state does not survive a save and load. Errors logged on
// the way are captured and reported as problems.
void Templates::LiveCheck(const std::string& file, const std::function<std::vector<Node*>(Node*)>& spawn,
                          std::vector<std::string>& problems) {
    Scenes& s = *Ctx().scenes;
    Scene* previous = s.Current();
    Scene* scene = s.CreateEmpty("Validation");
    {
        LogCapture capture;
        for (Node* n : spawn(scene->Root())) {
            json spawned = Serialize(n);
            Node* copy = Clone(n, scene->Root());
            json cloned = copy ? Serialize(copy) : json();
            if (spawned != cloned) {
                // The diff is a list of patch steps. The path of the first, such as
                // "/components/0/speed", tells where the two trees part.
                json diff = json::diff(spawned, cloned);
                std::string at = diff.empty() ? std::string("/") : diff[0].value("path", std::string("/"));
                problems.push_back(
                    fmt::format("{}: a clone of {} serialises differently from the spawned tree (first at {})", file,
                                n->Name(), at));
            }
        }
        AddLoggedErrors(capture, file, problems);
    }
    // Unload can change the current scene, and CreateEmpty may have made this one current, so the
    // old value is put back last.
    s.Unload(scene);
    s.SetCurrent(previous);
}

// Works in two stages: a build below the inactive prototype holder, then a live spawn. The second
// runs only if the first found nothing, so the same problem is not reported twice.
std::vector<std::string> Templates::Validate(std::string_view name) {
    const Source& src = LoadTemplate(name);
    if (!src.ok) return {src.error};
    std::vector<std::string> problems;
    {
        // Built where no hook runs, to collect the problems without logging them.
        LogCapture capture;
        Builder b(*this, problems);
        b.file = src.file;
        b.stack = {std::string(name)};
        Node* n = b.MakeNode(src.json, PrototypeHolder(), nullptr, "", std::string(name));
        b.Finish();
        if (n) {
            CheckEffect(name, src.file, n, problems);
            // The tree was only needed for the checks; nothing else refers to it.
            n->Destroy();
        }
        AddLoggedErrors(capture, src.file, problems);
    }
    if (!problems.empty()) return problems;
    LiveCheck(
        src.file, [&](Node* parent) { return std::vector<Node*>{Spawn(name, parent)}; }, problems);
    return problems;
}

// The same two stages as Validate, for a list of nodes instead of a single root.
std::vector<std::string> Templates::ValidateScene(std::string_view name) {
    const Source& src = LoadScene(name);
    if (!src.ok) return {src.error};
    std::vector<std::string> problems;
    {
        LogCapture capture;
        // Plays the part of the scene root: it is both the parent and the scope, so paths resolve
        // as in a real load.
        Node* holder = PrototypeHolder()->CreateChild("Scene");
        Builder b(*this, problems);
        b.file = src.file;
        b.MakeChildren(src.json, holder, holder, "");
        b.Finish();
        holder->Destroy();
        AddLoggedErrors(capture, src.file, problems);
    }
    if (!problems.empty()) return problems;
    LiveCheck(
        src.file,
        [&](Node* root) {
            // As a scene load does: built below an inactive root, then activated.
            root->SetActive(false);
            // Logged instead of returned, because LiveCheck reads problems of the live build from
            // its log capture.
            std::vector<std::string> found;
            Builder b(*this, found);
            b.file = src.file;
            b.MakeChildren(src.json, root, root, "");
            b.Finish();
            for (auto& p : found)
                Log::Error("Templates: {}", p);
            root->SetActive(true);
            // A copy of the top-level nodes, taken before LiveCheck adds its clones under the same
            // root; walking the root itself would clone the clones.
            std::vector<Node*> top;
            for (int i = 0; i < root->ChildCount(); ++i)
                top.push_back(root->Child(i));
            return top;
        },
        problems);
    return problems;
}

std::vector<std::string> Templates::TemplateNames() const {
    const AssetLists& assets = *Ctx().assets;
    std::set<std::string> names;
    std::set<std::string> entryFiles;
    for (int id = 0; const TemplateAsset* t = assets.Template(id); ++id) {
        names.insert(t->name);
        // Normalised on both sides, so that "templates/./a.json" and "templates/a.json" compare
        // equal.
        if (!t->file.empty()) entryFiles.insert(std::filesystem::path(t->file).lexically_normal().string());
    }
    std::error_code ec;
    // With the error_code form, a missing folder gives an empty walk and does not throw.
    for (auto& e : std::filesystem::directory_iterator(AssetPath("templates"), ec)) {
        if (!e.is_regular_file() || e.path().extension() != ".json") continue;
        auto rel = (std::filesystem::path("templates") / e.path().filename()).lexically_normal().string();
        if (!entryFiles.count(rel)) names.insert(e.path().stem().string());
    }
    return {names.begin(), names.end()};
}

// Scenes from the build list plus scene files on disk, so a file not yet in the list is checked
// too. A listed scene without a file stays in and fails validation.
std::vector<std::string> Templates::SceneNames() const {
    std::set<std::string> names;
    for (auto& n : Ctx().scenes->BuildList()) {
        if (!n.empty()) names.insert(n);
    }
    constexpr std::string_view Suffix = ".scene.json";
    std::error_code ec;
    for (auto& e : std::filesystem::directory_iterator(AssetPath("scenes"), ec)) {
        std::string file = e.path().filename().string();
        // The suffix is cut by length because stem() would take off only ".json" and leave
        // "Menu.scene". The size test drops a file named just ".scene.json", which would give an
        // empty name.
        if (e.is_regular_file() && file.size() > Suffix.size() && file.ends_with(Suffix)) {
            names.insert(file.substr(0, file.size() - Suffix.size()));
        }
    }
    return {names.begin(), names.end()};
}

// Templates come first, then scenes. An empty result means that no check reported a problem.
std::vector<std::string> Templates::ValidateAll() {
    std::vector<std::string> problems;
    for (auto& n : TemplateNames()) {
        auto p = Validate(n);
        problems.insert(problems.end(), p.begin(), p.end());
    }
    for (auto& n : SceneNames()) {
        auto p = ValidateScene(n);
        problems.insert(problems.end(), p.begin(), p.end());
    }
    return problems;
}

} // namespace Engine
