#pragma once
// Placeholder until this service is written.
#include "engine/app/AppConfig.h"


#include "engine/audio/AudioDevice.h"

#include <string>

namespace Engine {

// Stand-in until the audio service lands with its own clip type (the SDL mixer device reads name,
// file and length only).
struct SoundClip {
    std::string name;
    std::string file;
    float length = 1;
    int id = -1;
};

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
