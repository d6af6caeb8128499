/*
 * Connects a platform, a software surface renderer, SDL_ttf fonts and an audio device to an engine
 * context, and takes them out again. Init builds the parts first and points the context at them
 * after the renderer has proved valid, so a failed Init hooks none of them in. The context gets
 * bare pointers while this object keeps ownership, so Shutdown has to run before the backend is
 * destroyed.
 */
#include "engine/backend/sdl/SdlHeadlessBackend.h"

#include "engine/app/Context.h"
#include "engine/audio/Audio.h"
#include "engine/backend/sdl/ArtSetup.h"
#include "engine/backend/sdl/AssetListsSource.h"
#include "engine/backend/sdl/FontsRasterizer.h"
#include "engine/backend/sdl/SurfaceRenderer.h"
#include "engine/backend/sdl/TtfFontBackend.h"
#include "engine/base/Fail.h"
#include "engine/io/Assets.h"
#include "engine/platform/Platform.h"
#include "engine/text/Fonts.h"

namespace Engine {

SdlHeadlessBackend::SdlHeadlessBackend(std::unique_ptr<IPlatformBackend> p, std::unique_ptr<IAudioDevice> s)
    : platform(std::move(p)), silent(std::move(s)) {}

SdlHeadlessBackend::~SdlHeadlessBackend() {
    // The renderer was given a bare pointer to the fonts, so it goes first.
    renderer.reset();
    fonts.reset();
}

bool SdlHeadlessBackend::Init(Context& ctx, const AppConfig& cfg) {
    ENG_FAIL_IF_V(!platform, false, "SdlHeadlessBackend: no platform given");
    assets = std::make_unique<AssetListsSource>(*ctx.assets);
    fonts = std::make_unique<TtfFontBackend>();
    renderer = std::make_unique<SurfaceRenderer>(cfg.windowWidth, cfg.windowHeight, assets.get(), fonts.get());
    renderer->SetTextRasterizer(FontsRasterizer());
    renderer->SetArtLoader(ContextArtLoader(ctx));
    renderer->SetArtLabels(cfg.artLabels);
    if (!renderer->IsValid()) {
        renderer.reset();
        fonts.reset();
        return false; // logged by the renderer
    }
    ctx.platform->SetBackend(platform.get());
    ctx.renderer = renderer.get();
    ctx.fonts->SetBackend(fonts.get());
    ctx.audio->SetDevice(silent.get());
    return true;
}

void SdlHeadlessBackend::Shutdown(Context& ctx) {
    // A slot is cleared if it still holds this backend's part; whatever was installed there since
    // stays.
    if (ctx.platform->Backend() == platform.get()) ctx.platform->SetBackend(nullptr);
    if (ctx.renderer == renderer.get()) ctx.renderer = nullptr;
    if (ctx.fonts->Backend() == fonts.get()) ctx.fonts->SetBackend(nullptr);
    if (silent && ctx.audio->Device() == silent.get()) ctx.audio->SetDevice(nullptr);
    renderer.reset();
    fonts.reset();
}

} // namespace Engine
