#pragma once
// The one drawing material shared by all item pictures; every item takes its own copy of it so that its
// flash ("_Additive") and grey ("_Decolor") values stay its own.
#include <memory>

namespace Engine {
class Material;
}

namespace Game {

class SharedEntityMaterial {
public:
    // Shader of the item pictures.
    static constexpr const char* ShaderName = "Custom/Sprite-MergeEntity";
    // On first use creates a material with that shader; afterwards the same one.
    static const std::shared_ptr<Engine::Material>& Get();
    // A new material with the shared one's shader and values, for one item.
    static std::shared_ptr<Engine::Material> MakeCopy();

private:
    static inline std::shared_ptr<Engine::Material> material;
};

} // namespace Game
