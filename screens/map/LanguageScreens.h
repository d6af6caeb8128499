#pragma once
// Registers the language screen with its list widget, the offline notice and the get coins dialog.
#include "ui/UIBindings.h"

#include <vector>

namespace Engine {
class ComponentRegistry;
}

namespace Game {

void RegisterLanguageScreens(Engine::ComponentRegistry& registry);

// Every template these screens bind, with the paths each binds.
std::vector<UIBoundTemplate> LanguageScreenTemplates();

} // namespace Game
