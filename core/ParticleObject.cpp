/*
 * Carries one effect instance through building, playing, recycling and replaying. Init builds the
 * node tree on a first start, or restores its sorting on a later one, then places it and registers
 * for ticks; Tick hands the object back to ParticleMgr, whose release calls OnRecycle. Two static
 * tables, shared by all objects, hold a rank map and a base order per kind: the first instance
 * built fills them and later ones reuse them. Nodes and components can vanish with their scene, so
 * each reference is checked before use.
 */
#include "core/ParticleObject.h"

#include "core/FrameTicker.h"
#include "core/Log.h"
#include "core/ParticleMgr.h"
#include "core/ResMgr.h"
#include "engine/app/Context.h"
#include "engine/platform/Clock.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/SkeletonVisual.h"
#include "engine/render/Trail.h"
#include "engine/render/Visual.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <limits>
#include <string>

namespace Game {

namespace {

std::string ResNameText(PrefabName name) {
    const int index = static_cast<int>(name);
    if (name == PrefabName::None) return "None";
    if (index >= 0 && index < PrefabNameCount) return std::string(PrefabNameNames[static_cast<std::size_t>(index)]);
    return std::to_string(index);
}

} // namespace

// A function-local static is created at the first call, so its use does not depend on the
// initialisation order of other statics.
std::map<PrefabName, std::uint64_t>& ParticleObject::OrderMaps() {
    static std::map<PrefabName, std::uint64_t> maps;
    return maps;
}

std::map<PrefabName, int>& ParticleObject::OrderBases() {
    static std::map<PrefabName, int> bases;
    return bases;
}

std::vector<std::pair<int, int>>& ParticleObject::Scratch() {
    static std::vector<std::pair<int, int>> scratch;
    return scratch;
}

// Looks up without inserting: nullopt until an instance of the kind with at least one visual has
// been built.
std::optional<std::uint64_t> ParticleObject::OrderMap(PrefabName kind) {
    auto it = OrderMaps().find(kind);
    if (it == OrderMaps().end()) return std::nullopt;
    return it->second;
}

std::optional<int> ParticleObject::OrderBase(PrefabName kind) {
    auto it = OrderBases().find(kind);
    if (it == OrderBases().end()) return std::nullopt;
    return it->second;
}

// Instances already built keep their sort orders; the next kind built gets base 0 again.
void ParticleObject::ResetSortingTables() {
    OrderMaps().clear();
    OrderBases().clear();
}

ParticleObject::~ParticleObject() {
    if (Engine::Node* node = instance.Get()) node->Destroy();
}

Engine::Node* ParticleObject::Instance() const {
    return instance.Get();
}

Engine::ParticleEmitter* ParticleObject::ParticleSystem() const {
    return particleSystem.Get();
}

// A visual that has gone stays in the result as null, so positions match those in renderers.
std::vector<Engine::Visual*> ParticleObject::Renderers() const {
    std::vector<Engine::Visual*> out;
    out.reserve(renderers.size());
    for (const auto& r : renderers)
        out.push_back(r.Get());
    return out;
}

// Every failure returns before the object is registered for ticks. With underParticleRoot set, the
// parent argument is ignored.
bool ParticleObject::Init(PrefabName kind, float x, float y, float lifetimeSeconds, bool underParticleRoot,
                          Engine::Node* parent) {
    if (underParticleRoot) {
        parent = ParticleMgr::ParticleRoot();
        if (parent == nullptr) {
            Log::Error("ParticleObject.Init failed resName {0}, particle_root is null", ResNameText(kind));
            return false;
        }
    }
    if (parent != nullptr && parent->IsDestroyed()) parent = nullptr;
    // A first start, or the instance went with the scene that held it.
    if (instance.Get() == nullptr) {
        if (!Build(kind, parent)) return false;
    } else {
        // A previous user may have changed layers or orders through the setters; a reused instance
        // must start as it was built.
        RestoreBuiltSorting();
    }

    effect = kind;
    lifetime = lifetimeSeconds;
    // Drops the previous use's mark; a caller that wants it sets it after Init.
    releaseWhenPlayedOut = false;
    startTime = Engine::Ctx().clock->GameTime();

    Engine::Node* node = instance.Get();
    node->SetParent(parent, true);
    node->SetLocalPosition({x, y, 0});
    node->SetActive(true);
    // Repeated so that the position holds even if something run by the activation moved the node.
    node->SetLocalPosition({x, y, 0});
    // Cleared only once the node is in place; otherwise a reused trail could stretch from its
    // former position to the new one.
    for (auto& t : trails)
        if (Engine::Trail* trail = t.Get()) trail->Clear();
    for (auto& s : skeletons)
        if (Engine::SkeletonVisual* skeleton = s.Get()) skeleton->Restart();

    if (FrameTicker* ticker = FrameTicker::Instance()) {
        ticker->Register(this, 2, life.Token());
        ticking = true;
    }
    return true;
}

// The order matters: Collect fills the lists that the sorting steps work on, and builtSorting is
// recorded after both steps so that it holds the adjusted values. The instance reference is set
// last, so a failed build leaves it empty and the next Init tries again.
bool ParticleObject::Build(PrefabName kind, Engine::Node* parent) {
    const ResMgr* res = ResMgr::Instance();
    if (res == nullptr || res->GetPrefab(kind) == nullptr) {
        Log::Error("ParticleObject.Init failed , resName {0}", ResNameText(kind));
        return false;
    }
    Engine::Node* node = res->Spawn(kind, parent);
    if (node == nullptr) {
        Log::Error("ParticleObject.Init failed resName {0}, inst failed", ResNameText(kind));
        return false;
    }
    Collect(node);
    const int layer = ParticleMgr::SortingLayerId("Particle");
    // When the layer is unknown, the visuals keep the layers of their template.
    if (layer >= 0) SetSortingLayer(layer);
    NormaliseSortingOrders(kind);
    builtSorting.clear();
    for (const auto& r : renderers) {
        const Engine::Visual* v = r.Get();
        // A missing visual still gets an entry, because RestoreBuiltSorting pairs the two lists by
        // index.
        builtSorting.emplace_back(v ? v->SortLayer() : 0, v ? v->SortOrder() : 0);
    }
    instance = node;
    return true;
}

void ParticleObject::RestoreBuiltSorting() {
    for (std::size_t i = 0; i < renderers.size() && i < builtSorting.size(); ++i) {
        if (Engine::Visual* v = renderers[i].Get()) {
            v->SetSortLayer(builtSorting[i].first);
            v->SetSortOrder(builtSorting[i].second);
        }
    }
}

void ParticleObject::Collect(Engine::Node* root) {
    // Taken from the root node alone, so stopping and clearing act on that emitter; PlayedOut
    // looks at those among all the visuals.
    particleSystem = root->Get<Engine::ParticleEmitter>();
    trails.clear();
    renderers.clear();
    skeletons.clear();
    std::vector<Engine::Trail*> foundTrails;
    root->GetInChildren(foundTrails, true);
    for (auto* t : foundTrails)
        trails.emplace_back(t);
    std::vector<Engine::Visual*> foundVisuals;
    root->GetInChildren(foundVisuals, true);
    for (auto* v : foundVisuals)
        renderers.emplace_back(v);
    std::vector<Engine::SkeletonVisual*> foundSkeletons;
    root->GetInChildren(foundSkeletons, true);
    for (auto* s : foundSkeletons)
        skeletons.emplace_back(s);
}

// Entry k of a kind's rank map (bits 4k..4k+3) is the index of the visual that is k-th in the template's drawing
// order; visual i then draws at base + (the first k whose entry is i).
void ParticleObject::NormaliseSortingOrders(PrefabName kind) {
    if (renderers.empty()) return;
    auto& maps = OrderMaps();
    auto mapIt = maps.find(kind);
    if (mapIt == maps.end()) {
        auto& pairs = Scratch();
        pairs.clear();
        // Each index takes 4 bits, so the 64-bit map has room for sixteen.
        const int ranked = std::min(static_cast<int>(renderers.size()), MaxRankedVisuals);
        for (int i = 0; i < ranked; ++i) {
            const Engine::Visual* v = renderers[static_cast<std::size_t>(i)].Get();
            pairs.emplace_back(i, v != nullptr ? v->SortOrder() : 0);
        }
        // Stable, so visuals with equal orders keep the sequence in which they were collected.
        // Orders 5, 1, 5 sort to the indexes 1, 0, 2 and give the map 0x201; visual 1 then draws
        // at base, visual 0 at base + 1 and visual 2 at base + 2.
        std::stable_sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
        std::uint64_t map = 0;
        for (std::size_t k = 0; k < pairs.size(); ++k)
            map |= (static_cast<std::uint64_t>(pairs[k].first) & 0xFu) << (4 * k);
        mapIt = maps.emplace(kind, map).first;
    }
    auto& bases = OrderBases();
    auto baseIt = bases.find(kind);
    // The size is read before the insertion: the first kind gets 0, the second -KindBaseStep, the
    // third twice that. The base depends on the order in which kinds are first built.
    if (baseIt == bases.end()) baseIt = bases.emplace(kind, -KindBaseStep * static_cast<int>(bases.size())).first;

    const std::uint64_t map = mapIt->second;
    const int base = baseIt->second;
    for (std::size_t i = 0; i < renderers.size(); ++i) {
        Engine::Visual* v = renderers[i].Get();
        if (v == nullptr) continue;
        // The first match must win, since unused high entries are 0 as well and would also match
        // visual 0. A visual beyond the ranked ones matches no entry and keeps its order.
        for (int k = 0; k < MaxRankedVisuals; ++k) {
            if (((map >> (4 * k)) & 0xFu) == i) {
                v->SetSortOrder(base + k);
                break;
            }
        }
    }
}

// Ends the play but keeps the built tree for reuse. May run twice for one use, first from
// ClearEffects and again when the holder releases the object.
void ParticleObject::OnRecycle() {
    if (Engine::ParticleEmitter* emitter = particleSystem.Get()) emitter->Stop(Engine::StopMode::ClearParticles);
    if (Engine::Node* node = instance.Get()) {
        node->SetActive(false);
        // Moves the idle instance away from its user's parent, so that it is not destroyed
        // together with that parent. Without a particle root it stays where it is.
        if (Engine::Node* root = ParticleMgr::ParticleRoot(); root != nullptr && root != node->Parent())
            node->SetParent(root, true);
    }
    lifetime = 0;
    startTime = 0;
    releaseWhenPlayedOut = false;
    StopTicking();
}

void ParticleObject::StopTicking() {
    // Makes a second recycle harmless: only a registration made by Init is undone, and only once.
    if (!ticking) return;
    ticking = false;
    if (Engine::HasContext())
        if (FrameTicker* ticker = FrameTicker::Existing()) ticker->Unregister(this);
}

// True only if there is at least one emitter and none of them loops or is still alive. An effect
// without emitters therefore never counts as played out. A visual that has gone casts to null and
// is skipped.
bool ParticleObject::PlayedOut() const {
    bool anyEmitter = false;
    for (const auto& r : renderers) {
        const auto* emitter = dynamic_cast<const Engine::ParticleEmitter*>(r.Get());
        if (emitter == nullptr) continue;
        if (emitter->looping || emitter->IsAlive()) return false;
        anyEmitter = true;
    }
    return anyEmitter;
}

// The release recycles this object and may pool it, so nothing may touch its state afterwards.
void ParticleObject::Tick() {
    if (lifetime <= 0) {
        if (releaseWhenPlayedOut && PlayedOut()) ParticleMgr::Instance().ReleaseEffect(this);
        return;
    }
    // Started at game time 10 with a lifetime of 2, the effect is released by the first tick at 12
    // or later.
    if (lifetime <= Engine::Ctx().clock->GameTime() - startTime) ParticleMgr::Instance().ReleaseEffect(this);
}

// Particles already emitted live on, and the object keeps ticking and stays with its holder,
// unlike in OnRecycle.
void ParticleObject::StopEmitting() {
    if (Engine::ParticleEmitter* emitter = particleSystem.Get()) emitter->Stop(Engine::StopMode::KeepParticles);
}

void ParticleObject::ClearParticles() {
    if (Engine::ParticleEmitter* emitter = particleSystem.Get()) emitter->Clear();
    for (auto& t : trails)
        if (Engine::Trail* trail = t.Get()) trail->Clear();
}

void ParticleObject::SetSortingLayer(int layerId) {
    for (auto& r : renderers)
        if (Engine::Visual* v = r.Get()) v->SetSortLayer(layerId);
}

// Gives all visuals the same order and so loses their ranking; ShiftSortingOrders keeps it. Either
// change lasts until the next Init restores the built values.
void ParticleObject::SetSortingOrder(int order) {
    for (auto& r : renderers)
        if (Engine::Visual* v = r.Get()) v->SetSortOrder(order);
}

void ParticleObject::ShiftSortingOrders(int base) {
    int highest = 0;
    ShiftSortingOrders(base, highest);
}

// Moves the whole group so that its lowest visual lands on base, keeping the gaps: orders -20,
// -19, -17 with base 100 become 100, 101, 103, and highest is 103. The lowest order has to be
// found before any visual is changed.
void ParticleObject::ShiftSortingOrders(int base, int& highest) {
    highest = base;
    int lowest = std::numeric_limits<int>::max();
    for (auto& r : renderers)
        if (const Engine::Visual* v = r.Get()) lowest = std::min(lowest, v->SortOrder());
    // No visual is left, so highest stays at base.
    if (lowest == std::numeric_limits<int>::max()) return;
    for (auto& r : renderers) {
        if (Engine::Visual* v = r.Get()) {
            v->SetSortOrder(base + v->SortOrder() - lowest);
            highest = std::max(highest, v->SortOrder());
        }
    }
}

} // namespace Game
