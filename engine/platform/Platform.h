#pragma once
// Placeholder until this service is written.
#include "engine/app/AppConfig.h"
#include "engine/platform/PlatformBackend.h"
namespace Engine { class Input; }

namespace Engine {

class Platform {
public:
    bool Configure(const AppConfig& cfg) { (void)cfg; return true; }
    void Pump(Input& input) { (void)input; }
    void SetBackend(IPlatformBackend* b) { backend = b; }
    IPlatformBackend* Backend() const { return backend; }
    bool QuitRequested() const { return false; }
private:
    IPlatformBackend* backend = nullptr;
};

} // namespace Engine
