/*
 * Ties the type names used in templates and scene files to C++ component types by filling the
 * registry it is given.
 */
#include "engine/app/EngineComponents.h"

#include "engine/audio/AudioPlayer.h"
#include "engine/canvas/CanvasComponents.h"
#include "engine/input/HitBox.h"
#include "engine/input/WorldPicker.h"
#include "engine/render/Camera.h"
#include "engine/render/FramePlayer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/SkeletonVisual.h"
#include "engine/render/SpriteVisual.h"
#include "engine/render/StateAnimator.h"
#include "engine/render/Trail.h"
#include "engine/scene/ComponentRegistry.h"

namespace Engine {

// The strings are what the data refers to, so renaming one breaks files that use it even if the
// class keeps its name.
void RegisterEngineComponents(ComponentRegistry& registry) {
    registry.Register<Camera>("Camera");
    registry.Register<SpriteVisual>("SpriteVisual");
    registry.Register<FramePlayer>("FramePlayer");
    registry.Register<StateAnimator>("StateAnimator");
    registry.Register<SkeletonVisual>("SkeletonVisual");
    registry.Register<ParticleEmitter>("ParticleEmitter");
    registry.Register<Trail>("Trail");
    registry.Register<HitBox>("HitBox");
    registry.Register<WorldPicker>("WorldPicker");
    registry.Register<AudioPlayer>("AudioPlayer");
    // The type cannot be deduced from the name argument, so the lambda takes it as an explicit
    // template parameter.
    ForEachCanvasComponent([&]<class T>(const char* name) { registry.Register<T>(name); });
}

} // namespace Engine
