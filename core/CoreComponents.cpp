/*
 * Registers DataWipeKeys under its type name, then passes the same registry on to
 * RegisterVisualBehaviours.
 */
#include "core/CoreComponents.h"

#include "core/DataWipeKeys.h"
#include "core/VisualBehaviours.h"
#include "engine/scene/ComponentRegistry.h"

namespace Game {

void RegisterCoreComponents(Engine::ComponentRegistry& registry) {
    registry.Register<DataWipeKeys>("DataWipeKeys");
    RegisterVisualBehaviours(registry);
}

} // namespace Game
