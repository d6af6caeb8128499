#pragma once
// Headless with real pictures: a platform without a window (the null platform, given at
// construction), the software SurfaceRenderer for --screenshot, SDL_ttf fonts and silent audio.
// Needs no video driver and no SDL_Init.
#include "engine/app/Backend.h"
#include "engine/audio/AudioDevice.h"
#include "engine/platform/PlatformBackend.h"

#include <memory>

namespace Engine {

class AssetListsSource;
class SurfaceRenderer;
class TtfFontBackend;

class SdlHeadlessBackend : public IBackend {
public:
    SdlHeadlessBackend(std::unique_ptr<IPlatformBackend> platform, std::unique_ptr<IAudioDevice> silentAudio);
    ~SdlHeadlessBackend() override;

    // The surface is cfg.windowWidth x cfg.windowHeight; it follows the draw list's screen size after.
    bool Init(Context& ctx, const AppConfig& cfg) override;
    void Shutdown(Context& ctx) override;
    const char* Name() const override { return "sdl-headless"; }

    IPlatformBackend* Platform() const { return platform.get(); }
    SurfaceRenderer* Renderer() const { return renderer.get(); }
    TtfFontBackend* FontBackend() const { return fonts.get(); }

private:
    std::unique_ptr<IPlatformBackend> platform;
    std::unique_ptr<IAudioDevice> silent;
    std::unique_ptr<AssetListsSource> assets;
    std::unique_ptr<TtfFontBackend> fonts;
    std::unique_ptr<SurfaceRenderer> renderer;
};

} // namespace Engine
