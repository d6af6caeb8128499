#pragma once
// Placeholder until this service is written.


namespace Engine {

class ComponentRegistry {
public:



};

} // namespace Engine
