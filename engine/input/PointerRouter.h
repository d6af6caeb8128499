#pragma once
// Placeholder until this service is written.


namespace Engine {

class PointerRouter {
public:
    void Dispatch() {}


};

} // namespace Engine
