#pragma once
// The desktop backend: an SDL window and renderer, SDL_ttf fonts and SDL_mixer audio (or the silent
// device given at construction when no audio device opens).
#include "engine/app/Backend.h"
#include "engine/audio/AudioDevice.h"

#include <memory>

namespace Engine {

class AssetListsSource;
class SdlPlatform;
class SdlRenderer;
class TtfFontBackend;
class MixerAudioDevice;

class SdlWindowBackend : public IBackend {
public:
    // silentAudio: installed when the mixer cannot open (may be null: then no audio device).
    explicit SdlWindowBackend(std::unique_ptr<IAudioDevice> silentAudio = nullptr);
    ~SdlWindowBackend() override;

    // Installs ctx.platform's backend, ctx.renderer, ctx.fonts' backend and ctx.audio's device.
    bool Init(Context& ctx, const AppConfig& cfg) override;
    // Takes them out of the context again and closes the window.
    void Shutdown(Context& ctx) override;
    const char* Name() const override { return "sdl-window"; }

    SdlPlatform* Platform() const { return platform.get(); }
    SdlRenderer* Renderer() const { return renderer.get(); }
    TtfFontBackend* FontBackend() const { return fonts.get(); }
    // Null when playing silently.
    MixerAudioDevice* Mixer() const { return mixer.get(); }

private:
    void Release();
    std::unique_ptr<IAudioDevice> silent;
    std::unique_ptr<AssetListsSource> assets;
    std::unique_ptr<SdlPlatform> platform;
    std::unique_ptr<TtfFontBackend> fonts;
    std::unique_ptr<SdlRenderer> renderer;
    std::unique_ptr<MixerAudioDevice> mixer;
};

} // namespace Engine
