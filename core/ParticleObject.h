#pragma once
// One pooled instance of a visual effect (a PrefabName whose name begins with EFFECT_): the effect's template
// is spawned once, on the object's first start, and then reused. While it plays the object ticks at level 2
// of the frame ticker and, when it was started with a lifetime above 0, goes back to its pool through
// ParticleMgr::ReleaseEffect once that much game time has passed.
//
// The parts of the instance are collected when it is built: the particle emitter on its root (may be absent),
// the trails, every visual (emitters, sprites, trails, skeletons alike, in tree order) and the skeletons.
// Their sorting is normalised then: every visual goes to the "Particle" sorting layer and the visuals are
// renumbered, in the drawing order the template gives them, into consecutive orders from a base per effect
// kind (0 for the first kind built in the process, -20 for the second, ...), so that the bands of different
// kinds do not overlap. The ranking of a kind is computed once and reused by all its instances; an effect ranks
// at most 15 visuals, further ones keep the order the template gives them. Every later start of the instance
// begins with the sorting it was built with, whatever its previous user set.
#include "core/ObjectPool.h"
#include "core/Tickable.h"
#include "engine/base/Lifetime.h"
#include "engine/scene/Ref.h"
#include "gen/ResName.h"

#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace Engine {
class Node;
class ParticleEmitter;
class SkeletonVisual;
class Trail;
class Visual;
} // namespace Engine

namespace Game {

class ParticleObject : public RecyclableBase, public Tickable {
public:
    static constexpr int MaxRankedVisuals = 15;
    static constexpr int KindBaseStep = 20;

    ParticleObject() = default;
    // Destroys the instance's scene object when it still exists.
    ~ParticleObject() override;
    ParticleObject(const ParticleObject&) = delete;
    ParticleObject& operator=(const ParticleObject&) = delete;

    // Starts the effect at local (x, y, 0) under parent (underParticleRoot: under ParticleMgr's particle root;
    // a null parent: the root of the scene the instance is in). False, with a log line, when the particle root
    // is asked for and missing, or on the first start when the template is missing or cannot be spawned.
    bool Init(PrefabName effect, float x, float y, float lifetime, bool underParticleRoot, Engine::Node* parent);
    // The pool's hook: the emitter stops and clears, the instance is deactivated and moved under the particle
    // root (when there is one), lifetime and start time become 0 and the object stops ticking.
    void OnRecycle() override;
    // The frame ticker's call.
    void Tick() override;

    // For an effect started with no lifetime that nobody holds (a burst at a board cell): it goes back to its
    // pool once no emitter of it emits or has particles left. One with a looping emitter, or with none, plays on
    // until ParticleMgr::ClearEffects. Forgotten on the next start.
    void ReleaseWhenPlayedOut() { releaseWhenPlayedOut = true; }
    bool ReleasesWhenPlayedOut() const { return releaseWhenPlayedOut; }

    // Stops emitting; live particles run out by themselves.
    void StopEmitting();
    // Removes every live particle and every trail point.
    void ClearParticles();
    // Every visual gets that sorting layer (an engine sort layer id).
    void SetSortingLayer(int layerId);
    // Every visual gets that one sorting order.
    void SetSortingOrder(int order);
    // Moves the orders so that the lowest becomes base, keeping their differences; highest is the largest order
    // after the move (base when there are no visuals).
    void ShiftSortingOrders(int base);
    void ShiftSortingOrders(int base, int& highest);

    PrefabName Effect() const { return effect; }
    // The spawned template; null before the first start (and once its scene object was destroyed).
    Engine::Node* Instance() const;
    float Lifetime() const { return lifetime; }
    double StartTime() const { return startTime; }
    bool IsTicking() const { return ticking; }
    Engine::ParticleEmitter* ParticleSystem() const;
    // The visuals in collection order (entries whose component is gone are null).
    std::vector<Engine::Visual*> Renderers() const;

    // The rank map and base of a kind, once one of its instances was built.
    static std::optional<std::uint64_t> OrderMap(PrefabName effect);
    static std::optional<int> OrderBase(PrefabName effect);
    // Forgets every kind's rank map and base (a new start of the game, tests).
    static void ResetSortingTables();

private:
    bool Build(PrefabName kind, Engine::Node* parent);
    void Collect(Engine::Node* root);
    void NormaliseSortingOrders(PrefabName kind);
    void StopTicking();
    bool PlayedOut() const;
    void RestoreBuiltSorting();

    Engine::Ref<Engine::ParticleEmitter> particleSystem;
    std::vector<Engine::Ref<Engine::Trail>> trails;
    std::vector<Engine::Ref<Engine::Visual>> renderers;
    std::vector<Engine::Ref<Engine::SkeletonVisual>> skeletons;
    float lifetime = 0;
    double startTime = 0;
    PrefabName effect = PrefabName::None;
    Engine::Ref<Engine::Node> instance;
    // Each visual's sort layer and order as built: a reused instance starts with them again, whatever its last
    // user set.
    std::vector<std::pair<int, int>> builtSorting;

    bool ticking = false;
    bool releaseWhenPlayedOut = false;
    Engine::Lifetime life; // ends the ticker registration with the object

    static std::map<PrefabName, std::uint64_t>& OrderMaps();
    static std::map<PrefabName, int>& OrderBases();
    static std::vector<std::pair<int, int>>& Scratch();
};

} // namespace Game
