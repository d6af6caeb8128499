#include "app/Registration.h"

#include "app/DemoController.h"
#include "core/CoreComponents.h"
#include "engine/app/EngineComponents.h"
#include "engine/scene/ComponentRegistry.h"

namespace Game {

void RegisterComponents(Engine::ComponentRegistry& registry) {
    Engine::RegisterEngineComponents(registry);
    RegisterCoreComponents(registry);
    registry.Register<DemoController>("DemoController");
}

} // namespace Game
