#pragma once
// Draws the frame: cameras by ascending depth (ties: creation), each drawing the drawables whose
// node layer is in its mask, sorted stably by (sort layer, sort order, farther z first, canvas
// items before visuals, pre-order), into one DrawList handed to the renderer.
//
// Also holds the project's sort layers and render layers, the shader table and the shared
// materials. Defaults (used when project.json has no such key):
//   sort layers (id = index, larger draws later): Default 0, Cell 1, CellBorder 2, Entity 3,
//     EntityCover 4, Cover 5, EntitySelector 6, ParticleBack 7, Hint 8, EntityFly 9, HintFly 10,
//     EntityDrag 11, Particle 12, MapParticle 13, UI1..UI10 14..23, Overlay 24
//   render layers (node layers 0..31): Default 0, GameDrag 1, UI 2, MiddleUI 3, BackUI 4, Map 5
#include "engine/app/AppConfig.h"
#include "engine/base/Math.h"
#include "engine/render/DrawList.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderTable.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Camera;
class IDrawable;
class Material;
class Node;

class RenderSystem {
public:
    static constexpr int RenderLayerCount = 32;

    RenderSystem();
    ~RenderSystem();
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    // Reads "sortLayers", "renderLayers" and "shaders" from Ctx().project->Raw(); the screen size
    // starts at the configured window size.
    bool Configure(const AppConfig& cfg);
    // The same from a project object (tests, tools). Bad entries are logged and the defaults kept.
    bool ConfigureFrom(const nlohmann::json& project, std::string_view origin = "project.json");

    // Frame phase 12. A null renderer builds nothing.
    void Draw(IRenderer* renderer);
    // Builds the frame's list without submitting it (benchmarks, tools).
    const DrawList& Build();
    const DrawList& LastList() const { return list; }

    // Screen size in px; the platform sets it every frame.
    void SetScreenSize(Vec2 px);
    Vec2 ScreenSize() const { return screenSize; }

    // --- sort layers ---
    int SortLayerCount() const { return static_cast<int>(sortLayers.size()); }
    // -1 and an error line when unknown.
    int SortLayerId(std::string_view name) const;
    // -1 when unknown, silently.
    int FindSortLayer(std::string_view name) const;
    const std::string& SortLayerName(int id) const;

    // --- render layers ---
    // -1 and an error line when unknown.
    int RenderLayerId(std::string_view name) const;
    int FindRenderLayer(std::string_view name) const;
    const std::string& RenderLayerName(int id) const;
    // Mask with the named layers set; unknown names are logged and left out.
    std::uint32_t LayerMask(std::initializer_list<std::string_view> names) const;

    // --- materials ---
    const ShaderTable& Shaders() const { return shaders; }
    ShaderTable& MutableShaders() { return shaders; }
    // The shared material for a manifest material name (or, without such an entry, a material on
    // the shader of that name when the shader table knows it). Null and a log line otherwise.
    std::shared_ptr<Material> SharedMaterial(std::string_view name);
    std::shared_ptr<Material> SharedMaterial(int materialAssetId);

    // --- cameras ---
    void AddCamera(Camera* camera);
    void RemoveCamera(Camera* camera);
    // Enabled cameras by ascending depth, then creation.
    const std::vector<Camera*>& Cameras();

private:
    struct Item {
        IDrawable* drawable;
        const Node* node;
        Vec3 worldPos;
        int layer;
        int sortLayer;
        int sortOrder;
        std::uint32_t preorder;
        bool canvas;
    };
    struct Key {
        int sortLayer;
        int sortOrder;
        float z;
        std::uint32_t preorder;
        std::uint32_t item;
        bool canvas;
    };
    void Collect(Node* node);
    void DrawCamera(const Camera& camera);

    Vec2 screenSize{720, 1280};
    std::vector<std::string> sortLayers;
    std::vector<std::string> renderLayers;
    ShaderTable shaders;
    std::map<std::string, std::shared_ptr<Material>, std::less<>> sharedByName;

    std::vector<Camera*> cameras;
    std::vector<Camera*> sorted;
    std::vector<Camera*> drawCameras;
    DrawList list;
    std::vector<Item> items;
    std::vector<Key> keys;
    std::uint32_t preorder = 0;
};

} // namespace Engine
