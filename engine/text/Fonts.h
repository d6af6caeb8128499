#pragma once
// Placeholder until this service is written.
#include "engine/app/AppConfig.h"


#include "engine/text/FontBackend.h"

namespace Engine {

class Fonts {
public:
    void SetBackend(IFontBackend* b) { backend = b; }
    IFontBackend* Backend() const { return backend; }
    bool Configure(const AppConfig& cfg) { (void)cfg; return true; }
    void EndFrame() {}


private:
    IFontBackend* backend = nullptr;
};

} // namespace Engine
