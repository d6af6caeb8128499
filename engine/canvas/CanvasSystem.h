#pragma once
// Placeholder until this service is written.
#include "engine/app/AppConfig.h"


namespace Engine {

class CanvasSystem {
public:
    bool Configure(const AppConfig& cfg) { (void)cfg; return true; }
    void Layout() {}


};

} // namespace Engine
