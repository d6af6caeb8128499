/*
 * Wires four headless services into a Context and takes them out again. The parts are created with
 * the object, so the accessors can be used before Init, which replaces only the platform.
 */
#include "engine/backend/headless/HeadlessBackend.h"

#include "engine/app/Context.h"
#include "engine/audio/Audio.h"
#include "engine/audio/SilentAudio.h"
#include "engine/backend/headless/NullPlatform.h"
#include "engine/backend/headless/RecordingRenderer.h"
#include "engine/platform/Platform.h"
#include "engine/text/FixedMetrics.h"
#include "engine/text/Fonts.h"

namespace Engine {

HeadlessBackend::HeadlessBackend()
    : platform(std::make_unique<NullPlatform>()), renderer(std::make_unique<RecordingRenderer>()),
      fonts(std::make_unique<FixedMetrics>()), audio(std::make_unique<SilentAudioDevice>()) {}

// Defined here because the header only forward-declares the parts, and unique_ptr needs their full
// types to delete them.
HeadlessBackend::~HeadlessBackend() = default;

bool HeadlessBackend::Init(Context& ctx, const AppConfig& cfg) {
    // Replaces the platform made by the constructor, so a reference taken from Platform() before
    // Init dangles afterwards.
    platform = std::make_unique<NullPlatform>(cfg);
    ctx.platform->SetBackend(platform.get());
    ctx.renderer = renderer.get();
    ctx.fonts->SetBackend(fonts.get());
    ctx.audio->SetDevice(audio.get());
    return true;
}

void HeadlessBackend::Shutdown(Context& ctx) {
    // Each service is cleared only if it still points at this backend's part, so one installed by
    // someone else since Init stays.
    if (ctx.platform->Backend() == platform.get()) ctx.platform->SetBackend(nullptr);
    if (ctx.renderer == renderer.get()) ctx.renderer = nullptr;
    if (ctx.fonts->Backend() == fonts.get()) ctx.fonts->SetBackend(nullptr);
    if (ctx.audio->Device() == audio.get()) ctx.audio->SetDevice(nullptr);
}

} // namespace Engine
