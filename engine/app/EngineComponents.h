#pragma once
// Registers every engine component type that templates and scene files may name.
namespace Engine {

class ComponentRegistry;

void RegisterEngineComponents(ComponentRegistry& registry);

} // namespace Engine
