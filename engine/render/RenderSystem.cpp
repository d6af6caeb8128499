/*
 * Turns the live scenes and the registered cameras into one DrawList per frame. Build walks the
 * node trees once into items; DrawCamera then filters and sorts those items for one camera at a
 * time and stamps the commands their drawables push, so positions and layers are sampled once and
 * shared by the cameras. ConfigureFrom fills the name tables, shaders and materials, starting from
 * the defaults so that a repeated call inherits nothing. Layer ids are indices into the name
 * tables, so reconfiguring can change what an id held elsewhere means.
 */
#include "engine/render/RenderSystem.h"

#include "engine/app/Context.h"
#include "engine/base/Fail.h"
#include "engine/io/Assets.h"
#include "engine/io/Project.h"
#include "engine/platform/Clock.h"
#include "engine/render/Camera.h"
#include "engine/render/Drawable.h"
#include "engine/render/Material.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace Engine {

namespace {
// The position in this list is both id and draw order: a name inserted in the middle shifts the id
// of every later one.
std::vector<std::string> DefaultSortLayers() {
    std::vector<std::string> v = {"Default", "Cell",           "CellBorder",   "Entity",     "EntityCover",
                                  "Cover",   "EntitySelector", "ParticleBack", "Hint",       "EntityFly",
                                  "HintFly", "EntityDrag",     "Particle",     "MapParticle"};
    for (int i = 1; i <= 10; ++i)
        v.push_back("UI" + std::to_string(i));
    v.emplace_back("Overlay");
    return v;
}

// The vector has its full 32 slots from the start; slots without a name stay empty strings, which
// FindRenderLayer refuses to match.
std::vector<std::string> DefaultRenderLayers() {
    std::vector<std::string> v(RenderSystem::RenderLayerCount);
    const char* names[] = {"Default", "GameDrag", "UI", "MiddleUI", "BackUI", "Map"};
    for (std::size_t i = 0; i < std::size(names); ++i)
        v[i] = names[i];
    return v;
}

// Returns true with out untouched when the key is absent, so callers must tell "absent" from
// "read" themselves. On bad input out is untouched too, as names are collected in a local vector
// and moved over only at the end.
bool ReadNames(const nlohmann::json& project, const char* key, std::size_t maxCount, std::string_view origin,
               std::vector<std::string>& out) {
    auto it = project.find(key);
    if (it == project.end()) return true;
    bool ok = it->is_array() && !it->empty() && it->size() <= maxCount;
    if (ok) {
        for (auto& e : *it)
            ok = ok && e.is_string();
    }
    if (!ok) {
        Log::Error("{}: \"{}\" must be an array of 1 to {} names; using the defaults", origin, key, maxCount);
        return false;
    }
    std::vector<std::string> names;
    for (auto& e : *it)
        names.push_back(e.get<std::string>());
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Empty names may repeat, since they only hold a place: ["Default", "", "UI"] gives UI the
        // index 2.
        if (names[i].empty()) continue;
        for (std::size_t j = 0; j < i; ++j) {
            if (names[j] == names[i]) {
                Log::Error("{}: \"{}\" names \"{}\" twice; using the defaults", origin, key, names[i]);
                return false;
            }
        }
    }
    // The caller chooses the padding through the size of out: three names read into a 32-slot
    // vector come back as 32, while the empty vector used for sort layers adds nothing.
    if (out.size() > names.size()) names.resize(out.size()); // render layers keep all 32 slots
    out = std::move(names);
    return true;
}

// The name getters return references, so an invalid id needs a string that outlives the call.
const std::string& Empty() {
    static const std::string empty;
    return empty;
}
} // namespace

RenderSystem::RenderSystem() : sortLayers(DefaultSortLayers()), renderLayers(DefaultRenderLayers()) {}

RenderSystem::~RenderSystem() = default;

bool RenderSystem::Configure(const AppConfig& cfg) {
    SetScreenSize(Vec2{static_cast<float>(cfg.windowWidth), static_cast<float>(cfg.windowHeight)});
    return ConfigureFrom(Ctx().project->Raw());
}

bool RenderSystem::ConfigureFrom(const nlohmann::json& project, std::string_view origin) {
    sortLayers = DefaultSortLayers();
    renderLayers = DefaultRenderLayers();
    shaders.ResetDefaults();
    // Materials already handed out live on with their holders, but the next SharedMaterial call
    // for the same name creates a new object.
    sharedByName.clear();
    if (!project.is_object()) return true;
    std::vector<std::string> sort;
    bool ok = ReadNames(project, "sortLayers", 32768, origin, sort);
    if (ok && !sort.empty()) sortLayers = std::move(sort);
    // Presized so that ReadNames pads to 32 slots. It is therefore never empty, which is why the
    // test below asks for the key instead of using empty() as for sort layers.
    std::vector<std::string> layers(RenderLayerCount);
    bool layersOk = ReadNames(project, "renderLayers", RenderLayerCount, origin, layers);
    if (layersOk && project.contains("renderLayers")) renderLayers = std::move(layers);
    ok = layersOk && ok;
    auto sh = project.find("shaders");
    // Load stands left of && so that the shaders are read even when a layer list was bad.
    if (sh != project.end()) ok = shaders.Load(*sh, origin) && ok;
    return ok;
}

void RenderSystem::SetScreenSize(Vec2 px) {
    // Keeps both sides at 1 px or more, so a 0 x 0 window counts as 1 x 1.
    screenSize = {px.x > 1 ? px.x : 1.f, px.y > 1 ? px.y : 1.f};
}

// --- layers ---

int RenderSystem::FindSortLayer(std::string_view name) const {
    for (std::size_t i = 0; i < sortLayers.size(); ++i) {
        if (sortLayers[i] == name) return static_cast<int>(i);
    }
    return -1;
}

int RenderSystem::SortLayerId(std::string_view name) const {
    int id = FindSortLayer(name);
    if (id < 0) Log::Error("RenderSystem: unknown sort layer \"{}\"", name);
    return id;
}

const std::string& RenderSystem::SortLayerName(int id) const {
    return id >= 0 && id < SortLayerCount() ? sortLayers[static_cast<std::size_t>(id)] : Empty();
}

int RenderSystem::FindRenderLayer(std::string_view name) const {
    // Unnamed slots hold empty strings; without this check an empty name would match the first of
    // them, slot 6 with the default layers.
    if (name.empty()) return -1;
    for (std::size_t i = 0; i < renderLayers.size(); ++i) {
        if (renderLayers[i] == name) return static_cast<int>(i);
    }
    return -1;
}

int RenderSystem::RenderLayerId(std::string_view name) const {
    int id = FindRenderLayer(name);
    if (id < 0) Log::Error("RenderSystem: unknown render layer \"{}\"", name);
    return id;
}

const std::string& RenderSystem::RenderLayerName(int id) const {
    return id >= 0 && id < static_cast<int>(renderLayers.size()) ? renderLayers[static_cast<std::size_t>(id)] : Empty();
}

std::uint32_t RenderSystem::LayerMask(std::initializer_list<std::string_view> names) const {
    std::uint32_t mask = 0;
    for (auto n : names) {
        int id = RenderLayerId(n);
        // ReadNames caps the table at 32 names, so id is at most 31 and the unsigned shift stays
        // in range. With the defaults, GameDrag and UI give 2 | 4 = 6.
        if (id >= 0) mask |= 1u << id;
    }
    return mask;
}

// --- materials ---

std::shared_ptr<Material> RenderSystem::SharedMaterial(std::string_view name) {
    // Callers asking for the same name share one object, so a change made through one pointer
    // shows for all. Failed lookups are not cached: each one searches and logs again.
    auto it = sharedByName.find(name);
    if (it != sharedByName.end()) return it->second;
    std::shared_ptr<Material> m;
    int assetId = Ctx().assets->FindMaterial(name);
    // A material asset takes precedence over a shader of the same name.
    if (const MaterialAsset* a = Ctx().assets->Material(assetId)) {
        m = Material::FromAsset(*a);
    } else if (shaders.Find(name)) {
        m = std::make_shared<Material>(name);
        m->SetName(std::string(name));
    } else {
        Log::Error("RenderSystem: no material \"{}\" (neither in the manifest nor a known shader)", name);
        return nullptr;
    }
    sharedByName.emplace(std::string(name), m);
    return m;
}

std::shared_ptr<Material> RenderSystem::SharedMaterial(int materialAssetId) {
    const MaterialAsset* a = Ctx().assets->Material(materialAssetId);
    ENG_FAIL_IF_V(!a, nullptr, "RenderSystem: no material with id {}", materialAssetId);
    // Goes through the name so that both overloads return the same cached object.
    return SharedMaterial(a->name);
}

// --- cameras ---

void RenderSystem::AddCamera(Camera* camera) {
    if (camera && std::find(cameras.begin(), cameras.end(), camera) == cameras.end()) cameras.push_back(camera);
}

void RenderSystem::RemoveCamera(Camera* camera) {
    std::erase(cameras, camera);
    // sorted is cleaned as well, so the list last returned by Cameras() keeps no pointer to the
    // removed camera.
    std::erase(sorted, camera);
}

// Refills one member vector and returns a reference to it, so the next call changes a list the
// caller still holds; Build copies it for that reason.
const std::vector<Camera*>& RenderSystem::Cameras() {
    sorted.clear();
    for (Camera* c : cameras) {
        if (c->IsActiveAndEnabled() && !c->IsDestroyed()) sorted.push_back(c);
    }
    std::sort(sorted.begin(), sorted.end(), [](const Camera* a, const Camera* b) {
        if (a->Depth() != b->Depth()) return a->Depth() < b->Depth();
        return a->Sequence() < b->Sequence();
    });
    return sorted;
}

// --- drawing ---

void RenderSystem::Draw(IRenderer* renderer) {
    if (!renderer) return;
    Build();
    renderer->Submit(list);
}

// Visits nodes in pre-order, parent before children. An inactive or destroyed node ends the walk
// for its whole subtree.
void RenderSystem::Collect(Node* node) {
    if (node->IsDestroyed() || !node->IsActiveInTree()) return;
    bool owns = false;
    for (auto& comp : node->Components()) {
        Component* c = comp.get();
        if (c->IsDestroyed() || !c->IsActiveAndEnabled()) continue;
        IDrawable* d = c->AsDrawable();
        if (!d) continue;
        // Noted before the WantsDraw test: a drawable that owns its subtree stops the descent even
        // when it has nothing to draw itself.
        owns = owns || d->OwnsSubtree();
        if (!d->WantsDraw()) continue;
        // Position and layer come from the node the drawable names, if any, while preorder still
        // follows the node that holds the component.
        const Node* dn = d->DrawNode();
        if (!dn) dn = node;
        items.push_back(Item{d, dn, dn->WorldPosition(), dn->Layer(), d->DrawSortLayer(), d->DrawSortOrder(),
                             preorder++, d->IsCanvasItem()});
    }
    if (owns) return;
    for (int i = 0; i < node->ChildCount(); ++i)
        Collect(node->Child(i));
}

const DrawList& RenderSystem::Build() {
    // Last frame's commands become the pool this frame's pushes take from.
    list.Recycle();
    list.frame = Ctx().clock->Frame();
    list.screenSize = screenSize;
    list.clear = false;
    list.clearColor = Color::Black();

    items.clear();
    preorder = 0;
    Ctx().scenes->ForEachLive([this](Scene& scene) {
        if (!scene.IsLoaded()) return;
        Node* root = scene.Root();
        // Starts at the root's children; components on the root itself are not collected.
        for (int i = 0; i < root->ChildCount(); ++i)
            Collect(root->Child(i));
    });

    // Walk a copy: a drawable may enable or disable a camera while it draws (a disabled or
    // destroyed camera stays in memory until the end of the frame).
    drawCameras = Cameras();
    for (Camera* camera : drawCameras) {
        const Camera& cam = *camera;
        if (cam.Clear() == CameraClear::Color) {
            Rect px = cam.PixelRect();
            bool whole = px.x <= 0 && px.y <= 0 && px.XMax() >= screenSize.x && px.YMax() >= screenSize.y;
            // The list has a single clear colour, and the first camera that clears with a colour
            // sets it.
            if (!list.clear) {
                list.clear = true;
                list.clearColor = cam.ClearColor();
            }
            // One clear for the whole frame can neither cover commands already in the list nor
            // stop at a camera's edges, so those cases get a filled quad. It is pushed before
            // DrawCamera and so comes ahead of this camera's drawables.
            if (!list.cmds.empty() || !whole) {
                DrawEmitter em(cam, list);
                DrawCmd& c = em.Push(DrawKind::Sprite);
                c.quad[0] = {px.x, px.y};
                c.quad[1] = {px.XMax(), px.y};
                c.quad[2] = {px.XMax(), px.YMax()};
                c.quad[3] = {px.x, px.YMax()};
                c.color = cam.ClearColor();
                c.node = cam.GetNode();
            }
        }
        DrawCamera(cam);
    }
    return list;
}

void RenderSystem::DrawCamera(const Camera& cam) {
    keys.clear();
    const Mat4& view = cam.WorldToView();
    // Depth in front of the camera: the third row of the view matrix.
    float zx = view.At(2, 0), zy = view.At(2, 1), zz = view.At(2, 2), zw = view.At(2, 3);
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Item& it = items[i];
        if (!cam.Sees(it.layer)) continue;
        float z = zx * it.worldPos.x + zy * it.worldPos.y + zz * it.worldPos.z + zw;
        // Sorting works on small keys that refer to items by index; items keeps its order for the
        // next camera.
        keys.push_back(Key{it.sortLayer, it.sortOrder, z, it.preorder, static_cast<std::uint32_t>(i), it.canvas});
    }
    std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
        if (a.sortLayer != b.sortLayer) return a.sortLayer < b.sortLayer;
        if (a.sortOrder != b.sortOrder) return a.sortOrder < b.sortOrder;
        // Larger z goes first: with a third row of (0, 0, 1, 10), items at world z 5 and 2 get 15
        // and 12, and the one at 15 is drawn first.
        if (a.z != b.z) return a.z > b.z;
        if (a.canvas != b.canvas) return a.canvas;
        // preorder is unique per item, so no two keys tie and std::sort gives a repeatable order
        // without being stable.
        return a.preorder < b.preorder;
    });

    Rect px = cam.PixelRect();
    bool partial = px.x > 0 || px.y > 0 || px.XMax() < screenSize.x || px.YMax() < screenSize.y;
    DrawEmitter em(cam, list);
    for (const Key& k : keys) {
        const Item& it = items[k.item];
        // A drawable may push no command, one or many; this mark finds those it added.
        std::size_t first = list.cmds.size();
        SafeCall("RenderSystem.Draw", [&] { it.drawable->Draw(em); });
        for (std::size_t j = first; j < list.cmds.size(); ++j) {
            DrawCmd& c = list.cmds[j];
            // A node set by the drawable itself is kept; the others get the item's node.
            if (!c.node) c.node = it.node;
            c.sortLayer = it.sortLayer;
            c.sortOrder = it.sortOrder;
            if (partial) {
                // Intersecting lets the camera narrow a command's own clip but not widen it: a
                // clip of x 0..500 under a camera of x 0..360 becomes 0..360.
                c.clip = c.clipped ? c.clip.Intersect(px) : px;
                c.clipped = true;
            }
        }
    }
}

} // namespace Engine
