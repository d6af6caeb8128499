#pragma once
// Placeholder until this service is written.
#include "engine/app/AppConfig.h"


#include "engine/audio/AudioDevice.h"

namespace Engine {

class Audio {
public:
    void SetDevice(IAudioDevice* d) { device = d; }
    IAudioDevice* Device() const { return device; }
    bool Configure(const AppConfig& cfg) { (void)cfg; return true; }
    void Refresh() {}


private:
    IAudioDevice* device = nullptr;
};

} // namespace Engine
