#include "app/Registration.h"

#include "app/DemoController.h"
#include "engine/app/EngineComponents.h"
#include "engine/scene/ComponentRegistry.h"

namespace Game {

void RegisterComponents(Engine::ComponentRegistry& registry) {
    Engine::RegisterEngineComponents(registry);
    registry.Register<DemoController>("DemoController");
}

} // namespace Game
