#pragma once
// Registers the shop's group widgets, product nodes, gift nodes and the gift carousel.
namespace Engine {
class ComponentRegistry;
}

namespace Game {

void RegisterShopWidgets(Engine::ComponentRegistry& registry);

} // namespace Game
