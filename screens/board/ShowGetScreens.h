#pragma once
// The three overlays of got props, got items and prop changes: their component types and controllers, and the
// calls through which the game utilities reach them (the app installs these as GameUtil's presentGetProp and
// presentPropChange hooks).
#include "core/Types.h"
#include "engine/base/Math.h"
#include "ui/GameUtil.h"

namespace Engine {
class ComponentRegistry;
}

namespace Game {

class PropFlight;

void RegisterShowGetScreens(Engine::ComponentRegistry& registry);

// The got-prop overlay's flight of the gift, or null. Without the overlay's view the gift still reaches the
// player: a reward left to the screen (shown false) is granted at once.
PropFlight* PresentGetProp(const ShowGetPropParam& param);
// The prop-change overlay's label of the change at a screen point; nothing without the overlay's view.
void PresentPropChange(Engine::Vec2 screenPos, ResourceType resource, int amount);

} // namespace Game
