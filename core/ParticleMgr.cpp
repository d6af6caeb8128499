/*
 * Plays effects through ParticleObjects that pass between owning containers. Play takes one from
 * its kind's pool, or makes it, and puts it in live; ReleaseEffect moves it back to the pool, or
 * to retired when it cannot be reused. Play, ReleaseEffect and ClearEffects first call Attach,
 * which starts over when the app's ticker has changed. The inPool mark is what turns a repeated
 * release into a no-op.
 */
#include "core/ParticleMgr.h"

#include "core/Log.h"
#include "core/TypeName.h"
#include "engine/app/Context.h"
#include "engine/base/Fail.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Node.h"

#include <algorithm>
#include <exception>
#include <string>

namespace Game {

namespace {

// Text for log lines; a value outside the name table is shown as its number.
std::string ResNameText(PrefabName name) {
    const int index = static_cast<int>(name);
    if (name == PrefabName::None) return "None";
    if (index >= 0 && index < PrefabNameCount) return std::string(PrefabNameNames[static_cast<std::size_t>(index)]);
    return std::to_string(index);
}

} // namespace

ParticleMgr::ParticleMgr() {
    scratch.reserve(10);
}

// Asks the hook at each call instead of caching the node, so a root replaced along with its scene
// is picked up. If the hook fails, root stays null.
Engine::Node* ParticleMgr::ParticleRoot() {
    if (!particleRootHook || !Engine::HasContext()) return nullptr;
    Engine::Node* root = nullptr;
    Engine::SafeCall("ParticleMgr.particleRoot", [&] { root = particleRootHook(); });
    return root != nullptr && !root->IsDestroyed() ? root : nullptr;
}

int ParticleMgr::SortingLayerId(std::string_view layerName) {
    int id = -1;
    // An installed hook has the last word: when it fails the answer is -1, and the engine's own
    // layers are not consulted.
    if (sortingLayerHook) {
        Engine::SafeCall("ParticleMgr.sortingLayer", [&] { id = sortingLayerHook(layerName); });
        return id;
    }
    if (!Engine::HasContext() || !Engine::Ctx().render) return -1;
    return Engine::Ctx().render->FindSortLayer(layerName);
}

bool ParticleMgr::Attach() {
    if (!Engine::HasContext()) return false;
    FrameTicker* ticker = FrameTicker::Instance();
    if (appTicker.Get() == ticker) return true;
    for (auto& entry : live) {
        // Old holders may still release these objects. The mark makes ReleaseEffect return at
        // once, and keeping the object in stale keeps the mark readable.
        entry.second->inPool = true;
        stale.push_back(std::move(entry.second));
    }
    live.clear();
    placed.clear();
    pools.clear();
    retired.clear();
    appTicker = ticker;
    return true;
}

ParticleObject* ParticleMgr::Play(PrefabName effect, float x, float y, float lifetime, bool underParticleRoot,
                                  Engine::Node* parent) {
    if (!Attach()) return nullptr;
    // Creates the pool on first use, even if Init then fails.
    auto& pool = pools[effect];
    std::unique_ptr<ParticleObject> obj(pool.Empty() ? new ParticleObject() : pool.Pop());
    obj->inPool = false;
    if (!obj->Init(effect, x, y, lifetime, underParticleRoot, parent)) return nullptr;
    // Read before the move below, which leaves obj empty.
    ParticleObject* raw = obj.get();
    live.emplace(raw, std::move(obj));
    return raw;
}

ParticleObject* ParticleMgr::PlayAtPos(float x, float y, float z, PrefabName effect, float lifetime) {
    ParticleObject* obj = Play(effect, x, y, lifetime, true, nullptr);
    if (obj == nullptr) {
        Log::Error("ParticleMgr.PlayAtPos, invalid resName {0}", ResNameText(effect));
        return nullptr;
    }
    // Init has already placed the node at (x, y, 0); this adds the z.
    if (Engine::Node* node = obj->Instance()) node->SetLocalPosition({x, y, z});
    placed.push_back(obj);
    return obj;
}

ParticleObject* ParticleMgr::PlayAtCell(const MergeCell* cell, PrefabName effect, float lifetime) {
    if (cell == nullptr) {
        Log::Error("ParticleMgr.PlayAtCell, cell is null");
        return nullptr;
    }
    if (!cellPositionHook) {
        Log::Error("ParticleMgr.PlayAtCell failed, no cell position hook");
        return nullptr;
    }
    Engine::Vec2 pos;
    if (!Engine::SafeCall("ParticleMgr.cellPosition", [&] { pos = cellPositionHook(*cell); })) return nullptr;
    return PlayAtPos(pos.x, pos.y, 0, effect, lifetime);
}

ParticleObject* ParticleMgr::PlayOnceAtCell(const MergeCell* cell, PrefabName effect, float lifetime) {
    ParticleObject* obj = PlayAtCell(cell, effect, lifetime);
    // Has to follow the start, because Init clears the mark. With a positive lifetime the object's
    // Tick ends the effect instead.
    if (obj != nullptr && lifetime <= 0) obj->ReleaseWhenPlayedOut();
    return obj;
}

// Looks up by address alone. The caller becomes the owner and must store the result, or the object
// is destroyed.
std::unique_ptr<ParticleObject> ParticleMgr::TakeLive(ParticleObject* obj) {
    auto it = live.find(obj);
    if (it == live.end()) return nullptr;
    std::unique_ptr<ParticleObject> owned = std::move(it->second);
    live.erase(it);
    return owned;
}

// Keeps the object instead of destroying it, because a release can come from the object's own
// Tick, which is then still running.
void ParticleMgr::Retire(std::unique_ptr<ParticleObject> obj) {
    obj->inPool = true;
    try {
        obj->OnRecycle();
    } catch (const std::exception& e) {
        Log::Error("对象池回收异常,Msg:{0}\n{1}", e.what(), TypeName<ParticleObject>());
    }
    retired.push_back(std::move(obj));
}

void ParticleMgr::ReleaseEffect(ParticleObject* obj) {
    // Attach has to come before the inPool test: under a new app it is Attach that marks the old
    // objects.
    if (obj == nullptr || !Attach() || obj->inPool) return;
    std::unique_ptr<ParticleObject> owned = TakeLive(obj);
    if (!owned) return;
    auto poolIt = pools.find(owned->Effect());
    if (poolIt == pools.end()) {
        // Its pool was dropped (ClearEffects) while it played.
        Retire(std::move(owned));
        return;
    }
    owned->inPool = true;
    try {
        owned->OnRecycle();
    } catch (const std::exception& e) {
        // Never reused half-cleared.
        Log::Error("对象池回收异常,Msg:{0}\n{1}", e.what(), TypeName<ParticleObject>());
        retired.push_back(std::move(owned));
        return;
    }
    // Back in its pool it needs no recycling at the next clear: the list keeps only what may still play, so that
    // it does not grow with every effect a long session plays.
    placed.erase(std::remove(placed.begin(), placed.end(), owned.get()), placed.end());
    poolIt->second.Push(owned.release());
}

// Takes all instances before releasing the first; releasing inside the first loop would hand the
// same instance out again. With 2 idle, a count of 3 reuses both, builds one and leaves 3 pooled,
// not 5.
void ParticleMgr::Preload(PrefabName effect, int count) {
    scratch.clear();
    for (int i = 0; i < count; ++i)
        if (ParticleObject* obj = Play(effect, 0, 0, 0, true, nullptr)) scratch.push_back(obj);
    for (ParticleObject* obj : scratch)
        ReleaseEffect(obj);
    scratch.clear();
}

void ParticleMgr::ClearEffects() {
    if (!Attach()) return;
    // Retired objects of the previous clear have been let go by their users long since.
    retired.clear();
    for (ParticleObject* obj : placed) {
        if (obj->inPool) {
            obj->OnRecycle();
            continue;
        }
        // An effect with a lifetime, or one nobody holds, ends here; any other stays its user's until released.
        const bool unheld = obj->Lifetime() > 0 || obj->ReleasesWhenPlayedOut();
        if (unheld) {
            if (auto owned = TakeLive(obj)) Retire(std::move(owned));
        } else {
            // Hidden and no longer ticking, but still in live. A later release puts it in a new
            // pool if its kind has been played again since, and otherwise retires it.
            obj->OnRecycle();
        }
    }
    placed.clear();
    pools.clear();
}

// Gives 0 both for an empty pool and for a kind without one; HasPool tells them apart.
int ParticleMgr::PooledCount(PrefabName effect) const {
    auto it = pools.find(effect);
    return it == pools.end() ? 0 : it->second.Count();
}

} // namespace Game
