// TODO(board): forward PlayAtCell, Spawn and Release to the core particle manager once it is on main.
#include "board/BoardEffects.h"

#include "board/MergeCell.h"
#include "board/MergeGrid.h"
#include "core/ResMgr.h"
#include "core/SoundMgr.h"
#include "engine/anim/Timers.h"
#include "engine/scene/Node.h"

namespace Game {

Engine::Node* BoardEffects::PlayAtCell(const MergeCell* cell, PrefabName effect, float lifetime) {
    if (cell == nullptr || cell->Grid() == nullptr) return nullptr;
    Engine::Node* parent = cell->Grid()->ParticleRoot();
    Engine::Node* node = Spawn(effect, parent);
    if (node == nullptr) return nullptr;
    const Engine::Vec2 p = cell->Position();
    node->SetLocalPosition({p.x, p.y, 0});
    if (lifetime > 0) Engine::Timers::After(node->Life(), lifetime, [node] { node->Destroy(); });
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
