#pragma once
// The game's visual effects, named by PrefabName (the EFFECT_ templates), each kind with its own pool of
// ParticleObjects that are built from the template once and then reused.
//
//   ParticleMgr::Instance().PlayAtCell(cell, PrefabName::EFFECT_ITEM_DISAPPEAR, 2);  // board effect, 2 s
//   auto* glow = ParticleMgr::Instance().Play(PrefabName::EFFECT_BTN_IDLE, 0, 0, 0, false, button);
//   ...
//   ParticleMgr::Instance().ReleaseEffect(glow);  // an effect without a lifetime plays until released
//
// Ownership: the manager owns every ParticleObject. One handed out by Play belongs to its caller until it is
// released (by the caller, or by the object's own tick when its lifetime ends); never use it after that. Under a
// new app (a new engine context) the manager starts with empty pools.
//
// What the manager needs of the board and of the view root is installed by the app:
// - the particle root (the board's "ParticleRoot" object), under which board effects play and idle instances
//   wait; without one, effects asked to play under it fail;
// - the position of a board cell, for PlayAtCell;
// - the id of a sorting layer by name ("Particle"); without a hook, the engine's sort layer of that name.
#include "core/FrameTicker.h"
#include "core/ParticleObject.h"
#include "core/Singleton.h"
#include "engine/base/Math.h"
#include "gen/ResName.h"

#include <functional>
#include <map>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Engine {
class Node;
}

namespace Game {

class MergeCell;

class ParticleMgr : public Singleton<ParticleMgr> {
    friend class Singleton<ParticleMgr>;

public:
    using ParticleRootHook = std::function<Engine::Node*()>;
    using CellPositionHook = std::function<Engine::Vec2(const MergeCell& cell)>;
    using SortingLayerHook = std::function<int(std::string_view layerName)>;
    static void SetParticleRootHook(ParticleRootHook hook) { particleRootHook = std::move(hook); }
    static void SetCellPositionHook(CellPositionHook hook) { cellPositionHook = std::move(hook); }
    static void SetSortingLayerHook(SortingLayerHook hook) { sortingLayerHook = std::move(hook); }
    static const ParticleRootHook& GetParticleRootHook() { return particleRootHook; }
    static const CellPositionHook& GetCellPositionHook() { return cellPositionHook; }
    static const SortingLayerHook& GetSortingLayerHook() { return sortingLayerHook; }
    // The board's particle root; null when there is none (or no hook).
    static Engine::Node* ParticleRoot();
    // -1 when the layer is unknown.
    static int SortingLayerId(std::string_view layerName);

    // Takes an instance from the effect's pool (made on first use) and starts it (ParticleObject::Init); null
    // when that fails (the instance is dropped).
    ParticleObject* Play(PrefabName effect, float x, float y, float lifetime, bool underParticleRoot,
                         Engine::Node* parent);
    // Play under the particle root, then local position (x, y, z); listed until ClearEffects or until it is back in
    // its pool. Null on failure, with "ParticleMgr.PlayAtPos, invalid resName {0}".
    ParticleObject* PlayAtPos(float x, float y, float z, PrefabName effect, float lifetime);
    // PlayAtPos at the cell's position, z 0. A null cell logs "ParticleMgr.PlayAtCell, cell is null".
    ParticleObject* PlayAtCell(const MergeCell* cell, PrefabName effect, float lifetime);
    // PlayAtCell of an effect nobody holds: without a lifetime it goes back to its pool once it has played out
    // (ParticleObject::ReleaseWhenPlayedOut). The object is the caller's for this frame only.
    ParticleObject* PlayOnceAtCell(const MergeCell* cell, PrefabName effect, float lifetime);
    // Back into its effect's pool; null, a pooled instance and one the manager does not own are ignored.
    void ReleaseEffect(ParticleObject* obj);
    // Builds count instances of the effect under the particle root and pools them.
    void Preload(PrefabName effect, int count);
    // Recycles every instance PlayAtPos listed, empties the list and drops all pools (the idle instances are
    // destroyed). Instances still held by their users (no lifetime, not released when played out) stay theirs;
    // released later, they are retired.
    void ClearEffects();

    bool HasPool(PrefabName effect) const { return pools.count(effect) != 0; }
    // Idle instances in the effect's pool.
    int PooledCount(PrefabName effect) const;
    // Instances handed out and not yet released.
    int LiveCount() const { return static_cast<int>(live.size()); }
    int PlacedCount() const { return static_cast<int>(placed.size()); }

private:
    ParticleMgr();
    // Starts afresh under a new app (engine context): what the old one built went with it. False without one.
    bool Attach();

    // Moves a live object out of `live`: null when it is not one.
    std::unique_ptr<ParticleObject> TakeLive(ParticleObject* obj);
    // Recycles and keeps an object that can no longer go into a pool; freed by the next ClearEffects.
    void Retire(std::unique_ptr<ParticleObject> obj);

    std::vector<ParticleObject*> placed;
    std::map<PrefabName, RecyclablePool<ParticleObject>> pools;
    std::unordered_map<ParticleObject*, std::unique_ptr<ParticleObject>> live;
    std::vector<std::unique_ptr<ParticleObject>> retired;
    std::vector<ParticleObject*> scratch;
    // Objects of an app that has gone, perhaps still named by someone: kept, never used again.
    std::vector<std::unique_ptr<ParticleObject>> stale;
    Engine::Ref<FrameTicker> appTicker;

    static inline ParticleRootHook particleRootHook;
    static inline CellPositionHook cellPositionHook;
    static inline SortingLayerHook sortingLayerHook;
};

} // namespace Game
