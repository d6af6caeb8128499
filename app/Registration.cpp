#include "app/Registration.h"

#include "app/DemoController.h"
#include "board/BadgeBehaviours.h"
#include "core/CoreComponents.h"
#include "engine/app/EngineComponents.h"
#include "engine/scene/ComponentRegistry.h"
#include "ui/UiComponents.h"

namespace Game {

void RegisterComponents(Engine::ComponentRegistry& registry) {
    Engine::RegisterEngineComponents(registry);
    RegisterCoreComponents(registry);
    RegisterUiComponents(registry);
    RegisterBadgeBehaviours(registry);
    registry.Register<DemoController>("DemoController");
}

} // namespace Game
