#include "engine/app/Frame.h"
#include "engine/app/Context.h"

#include "engine/anim/Routine.h"
#include "engine/anim/Timers.h"
#include "engine/anim/Tween.h"
#include "engine/audio/Audio.h"
#include "engine/base/Random.h"
#include "engine/canvas/CanvasSystem.h"
#include "engine/input/Input.h"
#include "engine/input/PointerRouter.h"
#include "engine/io/Assets.h"
#include "engine/io/Files.h"
#include "engine/io/PrefStore.h"
#include "engine/io/Project.h"
#include "engine/platform/Clock.h"
#include "engine/platform/NativeMessages.h"
#include "engine/platform/Platform.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/ComponentRunner.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Templates.h"
#include "engine/text/Fonts.h"

namespace Engine {

void StepFrame(Context& ctx, double wallDelta, bool exact) {
    // 1. clock
    if (exact) {
        ctx.clock->AdvanceExact(wallDelta);
    } else {
        ctx.clock->Advance(wallDelta);
    }
    // 2. pump: input, window events, native messages
    ctx.input->BeginFrame();
    ctx.platform->Pump(*ctx.input);
    ctx.input->Process();
    ctx.messages->Deliver();
    // 3. scene loads
    ctx.scenes->AdvanceLoads();
    // 4. pointer dispatch and long presses
    ctx.pointer->Dispatch();
    // 5-6. starts and updates
    ctx.runner->RunStarts();
    ctx.runner->RunUpdates();
    // 7. routines
    ctx.routines->Resume();
    // 8. timers
    ctx.timers->Advance();
    // 9. animation: tweens, then emitters, animators and the like
    ctx.tweens->Advance();
    ctx.runner->RunAnimations();
    // 10. late updates
    ctx.runner->RunLateUpdates();
    // 11. layout
    ctx.canvases->Layout();
    // 12. draw
    ctx.render->Draw(ctx.renderer);
    // 13. audio
    ctx.audio->Refresh();
    // 14. end of frame
    ctx.runner->Flush();
    ctx.scenes->FreeUnloaded();
    ctx.fonts->EndFrame();
}

} // namespace Engine
