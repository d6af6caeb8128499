/*
 * Builds the shared picture material on first request and copy-constructs later ones from it;
 * asking for a copy first also creates the shared one.
 */
#include "board/ItemMaterial.h"

#include "engine/render/Material.h"

namespace Game {

const std::shared_ptr<Engine::Material>& SharedEntityMaterial::Get() {
    if (!material) material = std::make_shared<Engine::Material>(ShaderName);
    return material;
}

std::shared_ptr<Engine::Material> SharedEntityMaterial::MakeCopy() {
    return std::make_shared<Engine::Material>(*Get());
}

} // namespace Game
