#pragma once
// One engine frame run phase by phase, in the order of Engine::StepFrame (engine/app/Frame.cpp) with an exact
// 1/60 s step, so that a benchmark or a test can see what each phase does (its allocations, say). Keep it in step
// with Engine::StepFrame.
#include "engine/anim/Routine.h"
#include "engine/anim/Timers.h"
#include "engine/anim/Tween.h"
#include "engine/app/Context.h"
#include "engine/audio/Audio.h"
#include "engine/canvas/CanvasSystem.h"
#include "engine/input/Input.h"
#include "engine/input/PointerRouter.h"
#include "engine/platform/Clock.h"
#include "engine/platform/NativeMessages.h"
#include "engine/platform/Platform.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/ComponentRunner.h"
#include "engine/scene/Scene.h"
#include "engine/text/Fonts.h"

#include <cstddef>
#include <iterator>

namespace Bench {

constexpr const char* FramePhaseNames[] = {"clock",   "input",    "scene loads", "pointer", "starts",
                                           "updates", "routines", "timers",      "tweens",  "animations",
                                           "late",    "layout",   "draw",        "audio",   "end of frame"};
constexpr std::size_t FramePhaseCount = std::size(FramePhaseNames);
constexpr std::size_t UpdatesPhase = 5;

// Runs one frame; ended(phase) is called as each phase ends, with its index into FramePhaseNames.
template <class Ended> void PhasedFrame(Engine::Context& ctx, Ended&& ended) {
    std::size_t phase = 0;
    auto next = [&] { ended(phase++); };
    ctx.clock->AdvanceExact(1.0 / 60);
    next();
    ctx.input->BeginFrame();
    ctx.platform->Pump(*ctx.input);
    ctx.input->Process();
    ctx.messages->Deliver();
    next();
    ctx.scenes->AdvanceLoads();
    next();
    ctx.pointer->Dispatch();
    next();
    ctx.runner->RunStarts();
    next();
    ctx.runner->RunUpdates();
    next();
    ctx.routines->Resume();
    next();
    ctx.timers->Advance();
    next();
    ctx.tweens->Advance();
    next();
    ctx.runner->RunAnimations();
    next();
    ctx.runner->RunLateUpdates();
    next();
    ctx.canvases->Layout();
    next();
    ctx.render->Draw(ctx.renderer);
    next();
    ctx.audio->Refresh();
    next();
    ctx.runner->Flush();
    ctx.scenes->FreeUnloaded();
    ctx.fonts->EndFrame();
    next();
}

} // namespace Bench
