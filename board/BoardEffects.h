#pragma once
// The board's one way to play its particles and sounds. The sounds go to the sound manager with the board's
// fixed minimum interval (0.01 s) and volume (1); the particles are spawned from their templates under the
// board's particle root (or the given parent) and, with a lifetime above 0, destroyed after it; a cell effect
// without a lifetime goes once its particles have played out (unless it loops). Once the
// particle manager of the core lands, PlayAtCell, Spawn and Release forward to it; callers stay as they are.
#include "engine/base/Math.h"
#include "gen/ResName.h"

namespace Engine {
class Node;
}

namespace Game {

class MergeCell;

class BoardEffects {
public:
    static constexpr float SoundMinInterval = 0.01f;
    static constexpr float SoundVolume = 1;

    // The effect at the cell's position under its grid's particle root; gone after `lifetime` seconds when
    // that is above 0, else once none of its particle emitters emits or has particles left (an effect with a
    // looping emitter stays). The node is the caller's for this frame only. Null without a cell, a grid or a
    // resource manager.
    static Engine::Node* PlayAtCell(const MergeCell* cell, PrefabName effect, float lifetime);
    // The effect as a child of `parent` at local position zero and scale 1 (idle particles, the drag mark);
    // it stays until Release.
    static Engine::Node* Spawn(PrefabName effect, Engine::Node* parent);
    // Gives an effect back (destroys it); nothing for null.
    static void Release(Engine::Node* effect);
    // A board sound with the fixed interval and volume.
    static void PlaySound(AudioName sound);
};

} // namespace Game
