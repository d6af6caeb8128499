#pragma once
// The backend with no SDL at all: the null platform (scripted input), the recording renderer (tests
// read its draw lists), fixed font metrics (no font files) and the silent audio device.
#include "engine/app/Backend.h"

#include <memory>

namespace Engine {

class NullPlatform;
class RecordingRenderer;
class FixedMetrics;
class SilentAudioDevice;

class HeadlessBackend : public IBackend {
public:
    HeadlessBackend();
    ~HeadlessBackend() override;

    bool Init(Context& ctx, const AppConfig& cfg) override;
    void Shutdown(Context& ctx) override;
    const char* Name() const override { return "headless"; }

    NullPlatform& Platform() const { return *platform; }
    RecordingRenderer& Renderer() const { return *renderer; }
    FixedMetrics& Fonts() const { return *fonts; }
    SilentAudioDevice& Audio() const { return *audio; }

private:
    std::unique_ptr<NullPlatform> platform;
    std::unique_ptr<RecordingRenderer> renderer;
    std::unique_ptr<FixedMetrics> fonts;
    std::unique_ptr<SilentAudioDevice> audio;
};

} // namespace Engine
