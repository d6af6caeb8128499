/*
 * Builds the SDL window, renderer, fonts and mixer in Init and lends them to the Context as raw
 * pointers, while this object keeps ownership. Shutdown takes the pointers back out of the Context
 * and then frees the parts through Release, so the Context must still be alive at that point. The
 * destructor frees the parts but does not touch the Context. The silent audio device outlasts
 * Release and can serve a later Init.
 */
#include "engine/backend/sdl/SdlWindowBackend.h"

#include "engine/app/Context.h"
#include "engine/audio/Audio.h"
#include "engine/backend/sdl/ArtSetup.h"
#include "engine/backend/sdl/AssetListsSource.h"
#include "engine/backend/sdl/FontsRasterizer.h"
#include "engine/backend/sdl/MixerAudioDevice.h"
#include "engine/backend/sdl/SdlPlatform.h"
#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/backend/sdl/TtfFontBackend.h"
#include "engine/base/Log.h"
#include "engine/io/Assets.h"
#include "engine/platform/Platform.h"
#include "engine/text/Fonts.h"

namespace Engine {

SdlWindowBackend::SdlWindowBackend(std::unique_ptr<IAudioDevice> silentAudio) : silent(std::move(silentAudio)) {}

SdlWindowBackend::~SdlWindowBackend() {
    Release();
}

bool SdlWindowBackend::Init(Context& ctx, const AppConfig& cfg) {
    Release();
    platform = std::make_unique<SdlPlatform>();
    // Nothing has been put into the Context yet, so a window that fails to open leaves it as it
    // was.
    if (!platform->Open(cfg)) {
        Release();
        return false;
    }
    assets = std::make_unique<AssetListsSource>(*ctx.assets);
    fonts = std::make_unique<TtfFontBackend>();
    renderer = std::make_unique<SdlRenderer>(platform->Renderer(), assets.get(), fonts.get());
    renderer->SetKeepLastFrame(!cfg.screenshot.empty());
    renderer->SetTextRasterizer(FontsRasterizer());
    renderer->SetArtLoader(ContextArtLoader(ctx));
    renderer->SetArtLabels(cfg.artLabels);
    // A frame like the last one is not drawn again; what the window loses is drawn again whole.
    renderer->SetDrawChangesOnly(true);
    // The hook holds a bare renderer pointer, which is why Release clears it before the renderer
    // goes.
    platform->SetRedrawHook([r = renderer.get()] { r->RedrawAll(); });
    mixer = std::make_unique<MixerAudioDevice>(assets.get());
    if (!mixer->Open()) mixer.reset();

    ctx.platform->SetBackend(platform.get());
    ctx.renderer = renderer.get();
    ctx.fonts->SetBackend(fonts.get());
    ctx.audio->SetDevice(mixer ? static_cast<IAudioDevice*>(mixer.get()) : silent.get());
    return true;
}

void SdlWindowBackend::Shutdown(Context& ctx) {
    if (renderer) {
        const SdlRenderer::Stats& s = renderer->GetStats();
        Log::Info("SdlWindowBackend: frames drawn whole {}, only where they changed {}, not drawn {}", s.framesWhole,
                  s.framesRegions, s.framesSkipped);
    }
    // Each slot is emptied only while it still holds this backend's own object, so a replacement
    // installed since Init stays.
    if (ctx.platform->Backend() == platform.get()) ctx.platform->SetBackend(nullptr);
    if (ctx.renderer == renderer.get()) ctx.renderer = nullptr;
    if (ctx.fonts->Backend() == fonts.get()) ctx.fonts->SetBackend(nullptr);
    IAudioDevice* device = ctx.audio->Device();
    // Without the null test, an absent device would compare equal to an absent mixer.
    if (device && (device == mixer.get() || device == silent.get())) ctx.audio->SetDevice(nullptr);
    Release();
}

void SdlWindowBackend::Release() {
    // Textures go before the SDL renderer that made them, the renderer before the window.
    if (platform) platform->SetRedrawHook(nullptr);
    renderer.reset();
    mixer.reset();
    fonts.reset();
    platform.reset();
    // The renderer and the mixer were given this pointer, so it is freed after both.
    assets.reset();
}

} // namespace Engine
