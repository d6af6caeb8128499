#pragma once
// A backend installs the platform, renderer, audio device and font backend into the context.
#include "engine/app/AppConfig.h"

namespace Engine {

struct Context;

class IBackend {
public:
    virtual ~IBackend() = default;
    // False (after a log line) when the backend cannot start; the app then stops.
    virtual bool Init(Context& ctx, const AppConfig& cfg) = 0;
    // Runs before the context is torn down.
    virtual void Shutdown(Context& ctx) { (void)ctx; }
    virtual const char* Name() const = 0;
};

} // namespace Engine
