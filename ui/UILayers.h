#pragma once
// The engine's numbers of the render layers and sort layers that screens, board items and effects use,
// looked up by name on first request and kept. The drawing order of the layers is the project's
// (assets/project.json), not this table's.
#include <array>
#include <string>
#include <string_view>

namespace Game {

class RenderLayers {
public:
    // -1 (logged once per name) for a name the project does not know.
    static int LayerOf(std::string_view name);
    static int Default() { return LayerOf("Default"); }
    static int GameDrag() { return LayerOf("GameDrag"); }
    static int UI() { return LayerOf("UI"); }
    static int MiddleUI() { return LayerOf("MiddleUI"); }
    static int BackUI() { return LayerOf("BackUI"); }
    static int Map() { return LayerOf("Map"); }
};

class SortingLayers {
public:
    static constexpr int UILayerCount = 11;
    // -1 (logged once per name) for a name the project does not know.
    static int IdOf(std::string_view name);
    // Interface layer L (1 to 11) uses index L - 1: "UI1".."UI10", then "Overlay".
    static const std::array<int, UILayerCount>& UILayers();
    static const std::array<int, UILayerCount>& GetIds() { return UILayers(); }
    // "UI{0}" for 1 to 10, "Overlay" for 11 (the layer clamped to 1..11).
    static std::string UILayerName(int layer);

    static int Cell() { return IdOf("Cell"); }
    static int CellBorder() { return IdOf("CellBorder"); }
    static int Entity() { return IdOf("Entity"); }
    static int EntityCover() { return IdOf("EntityCover"); }
    static int Cover() { return IdOf("Cover"); }
    static int EntitySelector() { return IdOf("EntitySelector"); }
    static int ParticleBack() { return IdOf("ParticleBack"); }
    static int Hint() { return IdOf("Hint"); }
    static int EntityFly() { return IdOf("EntityFly"); }
    static int HintFly() { return IdOf("HintFly"); }
    static int EntityDrag() { return IdOf("EntityDrag"); }
    static int Particle() { return IdOf("Particle"); }
    static int MapParticle() { return IdOf("MapParticle"); }
};

} // namespace Game
