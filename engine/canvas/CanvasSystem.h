#pragma once
// Placeholder until this service is written.


namespace Engine {

class CanvasSystem {
public:
    void Layout() {}


};

} // namespace Engine
