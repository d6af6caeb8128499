// TODO(board): forward PlayAtCell, Spawn and Release to the core particle manager once it is on main.
#include "board/BoardEffects.h"

#include "board/MergeCell.h"
#include "board/MergeGrid.h"
#include "core/ResMgr.h"
#include "core/SoundMgr.h"
#include "engine/anim/Timers.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/scene/Node.h"
#include "engine/scene/Ref.h"

#include <algorithm>
#include <vector>

namespace Game {

namespace {
// Nobody holds a cell effect to release it, so one without a lifetime goes once its particles have played out:
// no emitter emitting, no particle left. An effect with a looping emitter, or with none, plays on.
void DestroyWhenPlayedOut(Engine::Node* node) {
    std::vector<Engine::ParticleEmitter*> found;
    node->GetInChildren(found, true);
    if (found.empty() || std::any_of(found.begin(), found.end(), [](auto* e) { return e->looping; })) return;
    std::vector<Engine::Ref<Engine::ParticleEmitter>> emitters(found.begin(), found.end());
    Engine::Timers::Every(node->Life(), 0, [node, emitters] {
        for (const auto& e : emitters)
            if (e && e->IsAlive()) return;
        node->Destroy();
    });
}
} // namespace

Engine::Node* BoardEffects::PlayAtCell(const MergeCell* cell, PrefabName effect, float lifetime) {
    if (cell == nullptr || cell->Grid() == nullptr) return nullptr;
    Engine::Node* parent = cell->Grid()->ParticleRoot();
    Engine::Node* node = Spawn(effect, parent);
    if (node == nullptr) return nullptr;
    const Engine::Vec2 p = cell->Position();
    node->SetLocalPosition({p.x, p.y, 0});
    if (lifetime > 0) {
        Engine::Timers::After(node->Life(), lifetime, [node] { node->Destroy(); });
    } else {
        DestroyWhenPlayedOut(node);
    }
    return node;
}

Engine::Node* BoardEffects::Spawn(PrefabName effect, Engine::Node* parent) {
    ResMgr* res = ResMgr::Instance();
    if (res == nullptr) return nullptr;
    Engine::Node* node = res->Spawn(effect, parent);
    if (node == nullptr) return nullptr;
    node->SetLocalPosition({0, 0, 0});
    node->SetLocalScale(1.0f);
    return node;
}

void BoardEffects::Release(Engine::Node* effect) {
    if (effect != nullptr && !effect->IsDestroyed()) effect->Destroy();
}

void BoardEffects::PlaySound(AudioName sound) {
    SoundMgr::Instance().PlaySound(sound, SoundMinInterval, SoundVolume);
}

} // namespace Game
