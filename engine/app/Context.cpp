/*
 * Builds and tears down the set of engine services and keeps the one pointer through which Ctx()
 * reaches them. Building a context does not install it; a ContextScope does, and scopes nest like
 * a stack because each remembers the pointer it replaced.
 */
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
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/ComponentRunner.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Templates.h"
#include "engine/text/Fonts.h"

#include <cstdio>
#include <cstdlib>

namespace Engine {

namespace {
Context* installed = nullptr;
}

// The renderer pointer stays null here, since a backend supplies it later.
Context::Context()
    : clock(std::make_unique<Clock>()), wallClock(std::make_unique<WallClock>()), input(std::make_unique<Input>()),
      platform(std::make_unique<Platform>()), messages(std::make_unique<NativeMessages>()),
      files(std::make_unique<Files>()), prefs(std::make_unique<PrefStore>()),
      project(std::make_unique<ProjectSettings>()), assets(std::make_unique<AssetLists>()),
      components(std::make_unique<ComponentRegistry>()), templates(std::make_unique<Templates>()),
      runner(std::make_unique<ComponentRunner>()), scenes(std::make_unique<Scenes>()),
      pointer(std::make_unique<PointerRouter>()), canvases(std::make_unique<CanvasSystem>()),
      render(std::make_unique<RenderSystem>()), fonts(std::make_unique<Fonts>()), audio(std::make_unique<Audio>()),
      routines(std::make_unique<Routines>()), tweens(std::make_unique<Tweens>()), timers(std::make_unique<Timers>()),
      random(std::make_unique<Random>(1)) {}

// The scope covers this body alone: the services left over are destroyed after it ends, with the
// earlier pointer back in place.
Context::~Context() {
    // Scenes (and with them every node and component) go first, while the services they may
    // touch in their destructors still exist.
    ContextScope scope(*this);
    // Routines first: their frames may hold guards that reach services when they unwind.
    routines->StopAll();
    // Reset by hand, because members die in reverse order of declaration, which would take timers,
    // tweens, audio and fonts away before the scenes.
    scenes.reset();
    runner.reset();
}

Context& Ctx() {
    if (!installed) {
        std::fputs("Engine::Ctx() used with no context installed\n", stderr);
        std::abort();
    }
    return *installed;
}

bool HasContext() {
    return installed != nullptr;
}

ContextScope::ContextScope(Context& ctx) : previous(installed) {
    installed = &ctx;
}
// Scopes must end in reverse order of creation, or a stale pointer is put back.
ContextScope::~ContextScope() {
    installed = previous;
}

} // namespace Engine
