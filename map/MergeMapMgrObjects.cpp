// The map's objects: laying them out from the tables, pooling them and refreshing them.
#include "map/MergeMapMgr.h"

#include "core/Log.h"
#include "core/ParticleMgr.h"
#include "core/PlayerDataMgr.h"
#include "core/ResMgr.h"
#include "core/SaveMgr.h"
#include "core/config/ConfigMgr.h"
#include "engine/input/HitBox.h"
#include "engine/render/SpriteVisual.h"
#include "engine/render/Visual.h"
#include "engine/scene/Node.h"
#include "ui/UILayers.h"
#include "ui/UIMgr.h"
#include "ui/ZEventListener.h"

#include <algorithm>

namespace Game {

namespace {

// A listener on the node that runs onClick for taps that were not drags.
void ListenForTaps(Engine::Node* node, std::function<void()> onClick) {
    ZEventListener* listener = ZEventListener::Get(node);
    if (!listener) return;
    listener->IngoreClickIfDragged = true;
    // The handler is assigned, not added to the old one, so binding the same listener again
    // replaces its action. RefreshHuds relies on this when a pooled hud passes from one building
    // to another.
    listener->OnClick = std::move(onClick);
}

// Makes objects from the template under parent until the pool holds count; false when one cannot be made.
template <class Entry, class Make> void Grow(std::vector<Entry>& pool, std::size_t count, Make make) {
    // The pool grows but never shrinks: with 10 entries and a count of 12 two are made, with a
    // count of 8 none. The first failed make ends the loop, since retrying could go on forever, so
    // the pool may stay shorter than count.
    while (pool.size() < count) {
        Entry entry{};
        if (!make(entry)) return;
        pool.push_back(std::move(entry));
    }
}

// Logs and returns null both when the spawn fails and when the parent or the resource manager is
// absent, so callers have to test the result.
Engine::Node* SpawnUnder(PrefabName prefab, Engine::Node* parent) {
    ResMgr* res = ResMgr::Instance();
    Engine::Node* node = res && parent ? res->Spawn(prefab, parent) : nullptr;
    if (!node) Log::Error("MergeMapMgr: could not make a {0}", static_cast<int>(prefab));
    return node;
}

} // namespace

// Each table is optional and its part is skipped when absent. The map's size must be set before
// the minimum scale, the ground's hit box and the tiles, because all three are worked out from it.
void MergeMapMgr::BuildMap() {
    const ConfigMgr& config = ConfigMgr::Instance();
    if (config.Map) {
        // Table sizes are divided by 100 to get map units: a block size of 500 gives 5 units, and
        // 8 blocks across then make a map 40 units wide.
        const float unit = static_cast<float>(config.Map->blocksize()) / 100.f;
        mapWidth = static_cast<float>(config.Map->w()) * unit;
        mapHeight = static_cast<float>(config.Map->h()) * unit;
        ComputeMinScale();
        if (blockRoot) {
            // One hit box on the block root covers the whole ground, so the tiles need no
            // listeners of their own.
            Engine::HitBox* ground = blockRoot->GetOrAdd<Engine::HitBox>();
            ground->SetSize({mapWidth, mapHeight});
            // Below every building and hud.
            ground->SetSortKey(0, Engine::Visual::MinSortOrder);
            ListenForTaps(blockRoot.Get(), [this] { CloseBuildingInfo(); });
        }
        std::vector<const MergeProto::MapBlockConfig*> blocks;
        for (const auto& block : config.Map->blocks())
            blocks.push_back(&block);
        LayTiles(blocks, unit);
    }
    if (config.Buildings) {
        std::vector<const MergeProto::MapBuildingConfigGroup*> groups;
        for (const auto& group : config.Buildings->groups())
            groups.push_back(&group);
        PlaceBuildings(groups);
    }
    if (config.Decorations) {
        std::vector<const MergeProto::MapDecorateConfig*> list;
        for (const auto& decoration : config.Decorations->list())
            list.push_back(&decoration);
        PlaceDecorates(list);
        // PlaceDecorates switches on every configured decoration; this pass then hides those that
        // the building levels rule out.
        RefreshDecorates();
    }
    // An area that still exists is kept, so building again does not add a second one.
    if (!unknownArea && config.UnknownArea && hudRoot) {
        if (Engine::Node* node = SpawnUnder(PrefabName::MERGE_MAP_UNKNOWN_AREA, hudRoot.Get())) {
            unknownArea = node->GetOrAdd<MergeMapUnknownArea>();
            node->SetLocalPosition({config.UnknownArea->x(), config.UnknownArea->y(), 0});
            unknownArea->SetOrder(config.UnknownArea->order());
            unknownArea->RefreshText();
        }
    }
}

// Tiles are matched to blocks by index and reused on a later call; tiles beyond the end of the
// list are switched off, not destroyed.
void MergeMapMgr::LayTiles(const std::vector<const MergeProto::MapBlockConfig*>& blocks, float unit) {
    Grow(tiles, blocks.size(), [this](MapTile& tile) {
        Engine::Node* node = SpawnUnder(PrefabName::MERGE_MAP_TILE, blockRoot.Get());
        if (!node) return false;
        tile.node = node;
        tile.sprite = node->GetOrAdd<Engine::SpriteVisual>();
        tile.sprite->SetSortOrder(Engine::Visual::MinSortOrder);
        return true;
    });
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        MapTile& tile = tiles[i];
        if (!tile.node) continue;
        const MergeProto::MapBlockConfig* block = i < blocks.size() ? blocks[i] : nullptr;
        tile.node->SetActive(block != nullptr);
        if (!block) continue;
        // Gives the tile's centre, with the map centred on the root's origin. With unit 5 and
        // width 40, column 0 lands at -17.5 and column 7 at 17.5.
        const float x = unit / 2 + static_cast<float>(block->x()) * unit - mapWidth / 2;
        // Rows run downward from the top edge: with unit 5 and height 30, row 0 lands at 12.5 and
        // row 5 at -12.5.
        const float y = -static_cast<float>(block->y()) * unit + mapHeight / 2 - unit / 2;
        tile.node->SetLocalPosition({x, y, 0});
        if (tile.sprite) tile.sprite->SetSpriteId(MapBlockSprite(block->resname()));
    }
}

void MergeMapMgr::PlaceBuildings(const std::vector<const MergeProto::MapBuildingConfigGroup*>& groups) {
    while (buildings.size() < groups.size()) {
        Engine::Node* node = SpawnUnder(PrefabName::MERGE_MAP_BUILDING, buildingRoot.Get());
        // After a failed spawn the buildings made so far are still set up; groups past that point
        // get no object, and FindBuilding returns null for them.
        if (!node) break;
        buildings.emplace_back(node->GetOrAdd<MergeMapBuilding>());
    }
    for (std::size_t i = 0; i < buildings.size(); ++i) {
        MergeMapBuilding* building = buildings[i].Get();
        if (!building) continue;
        const MergeProto::MapBuildingConfigGroup* group = i < groups.size() ? groups[i] : nullptr;
        building->GetNode()->SetActive(group != nullptr);
        if (!group) continue;
        building->Setup(group);
        // The handler captures the id and not the group pointer, so a tap looks the building up
        // afresh.
        const int id = group->id();
        ListenForTaps(building->GetNode(), [this, id] { OpenBuildingInfo(id); });
    }
}

void MergeMapMgr::PlaceDecorates(const std::vector<const MergeProto::MapDecorateConfig*>& list) {
    Grow(decorates, list.size(), [this](DecorateEntry& entry) {
        Engine::Node* node = SpawnUnder(PrefabName::MERGE_MAP_DECORATE, decorateRoot.Get());
        if (!node) return false;
        entry.node = node;
        entry.sprite = node->GetOrAdd<Engine::SpriteVisual>();
        return true;
    });
    for (std::size_t i = 0; i < decorates.size(); ++i) {
        DecorateEntry& entry = decorates[i];
        if (!entry.node) continue;
        const MergeProto::MapDecorateConfig* config = i < list.size() ? list[i] : nullptr;
        // The entry keeps a pointer into the configuration table, which RefreshDecorates reads
        // later, so the table has to outlive the entry's use. Surplus entries get null and are
        // skipped there.
        entry.config = config;
        entry.node->SetActive(config != nullptr);
        if (!config) continue;
        entry.node->SetLocalPosition({config->x(), config->y(), config->z()});
        entry.node->SetLocalEuler({config->rotx(), config->roty(), config->rotz()});
        entry.node->SetLocalScale(Engine::Vec3{config->scalex(), config->scaley(), config->scalez()});
        if (entry.sprite) {
            entry.sprite->SetSpriteId(MapDecorateSprite(config->res()));
            entry.sprite->SetSortOrder(config->order());
        }
    }
}

void MergeMapMgr::RefreshDecorates() {
    for (DecorateEntry& entry : decorates) {
        // A decoration without a building id above zero is tied to no building and stays as
        // PlaceDecorates left it.
        if (!entry.node || !entry.config || entry.config->buildingid() <= 0) continue;
        const int level = PlayerDataMgr::GetBuildingLevel(entry.config->buildingid());
        // Counting starts from the configured state, not the current one, so repeated calls give
        // the same result. With InitShow false and switch levels 2 and 4, the decoration is hidden
        // at level 0, shown at levels 1 and 2, and hidden again from level 3.
        bool shown = entry.config->initshow();
        for (int v : entry.config->switchbuildinglvlist())
            if (level >= v - 1) shown = !shown;
        entry.node->SetActive(shown);
    }
}

void MergeMapMgr::RefreshHuds() {
    const auto& table = ConfigMgr::Instance().Buildings;
    if (!table) return;
    const int playerLevel = SaveMgr::GetInt(PlayerDataKey::CurLevel);
    // Levels index the group's list, and the last entry is the finished state: with 4 entries,
    // levels 0 to 2 get a progress hud and level 3 gets none. The lock test comes first, so a
    // locked building shows its lock whatever its level.
    for (const auto& group : table->groups()) {
        const int id = group.id();
        const int level = PlayerDataMgr::GetBuildingLevel(id);
        const int stage = PlayerDataMgr::GetBuildingStage(id);
        MergeMapHud* hud = nullptr;
        if (playerLevel < group.unlocklv()) {
            hud = GetHud(id, true);
            if (hud) hud->SetState(HudState::Lock);
        } else if (level < group.list_size() - 1) {
            hud = GetHud(id, true);
            if (hud) hud->SetState(HudState::Upgrade);
        } else {
            // Asks without taking, so that a finished building with no hud does not pull one from
            // the pool just to return it.
            if (MergeMapHud* old = GetHud(id, false)) RecycleHud(old);
            continue;
        }
        if (!hud) continue;
        hud->Setup(id, level, stage);
        ListenForTaps(hud->GetNode(), [this, id] { OpenBuildingInfo(id); });
        // The offset belongs to the level, so the hud has to be placed again after each upgrade.
        const Engine::Vec2 at = GetHudPosition(id, level);
        hud->GetNode()->SetLocalPosition({at.x, at.y, 0});
    }
}

void MergeMapMgr::RefreshBuildings() {
    for (const auto& building : buildings)
        if (building && building->GetGroup()) building->Refresh();
    RefreshHuds();
    RefreshDecorates();
}

// Searches only the huds in use. A newly taken hud is not given the id here; RefreshHuds hands it
// over through Setup.
MergeMapHud* MergeMapMgr::GetHud(int buildingId, bool take) {
    for (const auto& hud : huds)
        if (hud && hud->BuildingId == buildingId) return hud.Get();
    return take ? TakeHud() : nullptr;
}

MergeMapHud* MergeMapMgr::TakeHud() {
    MergeMapHud* hud = nullptr;
    // A pooled reference may have lost its hud; such entries are dropped until a live one turns up
    // or the pool is empty.
    while (!hud && !hudPool.empty()) {
        hud = hudPool.front().Get();
        hudPool.pop_front();
    }
    if (hud) {
        hud->GetNode()->SetActive(true);
    } else {
        Engine::Node* node = SpawnUnder(PrefabName::MERGE_MAP_HUD, hudRoot.Get());
        if (!node) return nullptr;
        hud = node->GetOrAdd<MergeMapHud>();
    }
    // A hud taken while the huds are hidden must start hidden as well, because SetHudsShown only
    // reached those in use at the time.
    hud->SetShown(hudsShown, false);
    huds.emplace_back(hud);
    return hud;
}

// Expects a hud that is in use and moves it to the pool, so that it is in one list at a time. This
// erases from huds, so it must not be called from a loop over that list; RefreshHuds walks the
// table instead.
void MergeMapMgr::RecycleHud(MergeMapHud* hud) {
    if (!hud) return;
    hud->GetNode()->SetActive(false);
    hudPool.emplace_back(hud);
    std::erase_if(huds, [hud](const Engine::Ref<MergeMapHud>& h) { return h.Get() == hud; });
}

Engine::Vec2 MergeMapMgr::GetHudPosition(int buildingId, int level) const {
    const MergeProto::MapBuildingConfigGroup* group = ConfigMgr::Instance().GetBuildingGroup(buildingId);
    if (!group) return {};
    Engine::Vec2 at{group->x(), group->y()};
    // A level outside the list adds no offset and leaves the group's own spot. Otherwise a group
    // at (10, 4) with an offset of (0, 1.5) gives (10, 5.5).
    if (level >= 0 && level < group->list_size()) {
        const auto& entry = group->list(level);
        at = at + Engine::Vec2{entry.uiposx(), entry.uiposy()};
    }
    return at;
}

// Unlike GetHud, this also requires the hud's node to be switched on, and it never takes one from
// the pool.
MergeMapHud* MergeMapMgr::FindShownHud(int buildingId) const {
    for (const auto& hud : huds)
        if (hud && hud->GetNode()->IsActiveSelf() && hud->BuildingId == buildingId) return hud.Get();
    return nullptr;
}

MergeMapBuilding* MergeMapMgr::FindBuilding(int buildingId) const {
    for (const auto& building : buildings)
        if (building && building->GetGroup() && building->BuildingId() == buildingId) return building.Get();
    return nullptr;
}

void MergeMapMgr::UpdateHudVisibility(bool force) {
    SetHudsShown(!UIMgr::Instance().IsOpen(UIId::BuildingInfo) && !buildingBusy, force);
}

void MergeMapMgr::SetHudsShown(bool show, bool force) {
    if (!force) {
        if (hudsShown == show) return;
        hudsShown = show;
    }
    for (const auto& hud : huds)
        if (hud) hud->SetShown(show, true);
}

void MergeMapMgr::RefreshHudTexts() {
    if (unknownArea) unknownArea->RefreshText();
    for (const auto& hud : huds)
        if (hud) hud->RefreshUnlockText();
}

void MergeMapMgr::PlayHudUnlock(int buildingId) {
    for (const auto& hud : huds)
        if (hud && hud->BuildingId == buildingId) hud->PlayUnlock();
}

// Plays nothing unless the building is on the map and the level has a table entry. The effect is
// centred on the level's tap area, not on the building's origin.
void MergeMapMgr::PlayBuildingEffect(int buildingId, int level, PrefabName effect, float seconds, float divisor) {
    MergeMapBuilding* building = FindBuilding(buildingId);
    const MergeProto::MapBuildingConfig* config = ConfigMgr::Instance().GetBuilding(buildingId, level);
    if (!building || !config || !buildingRoot) return;
    const Engine::Vec3 p = building->GetNode()->LocalPosition();
    const Engine::Vec2 offset{config->collideroffsetx(), config->collideroffsety()};
    // The larger side sets the scale: a 6 by 3 tap area with divisor 5 gives 1.2. A divisor of 0
    // leaves the scale at 1.
    const float size = std::max(config->collidersizex(), config->collidersizey());
    ParticleObject* played = ParticleMgr::Instance().Play(effect, p.x + offset.x, p.y + offset.y, seconds, false,
                                                         buildingRoot.Get());
    Engine::Node* node = played ? played->Instance() : nullptr;
    if (!node) return;
    const int layer = SortingLayers::MapParticle();
    if (layer >= 0) played->SetSortingLayer(layer);
    // The map has its own camera, so the effect and all its children are put on the map's render
    // layer.
    node->SetLayerRecursive(RenderLayers::Map());
    node->SetParent(buildingRoot.Get(), false);
    // Play was given only x and y; the building's depth is added here, after the parent is set,
    // because the position is local to it.
    node->SetLocalPosition({p.x + offset.x, p.y + offset.y, p.z});
    node->SetLocalScale(divisor != 0 ? size / divisor : 1.f);
}

void MergeMapMgr::PlayFinishEffect(int buildingId, int level) {
    PlayBuildingEffect(buildingId, level, PrefabName::EFFECT_BUILDING_FIN, BuildingEffectSeconds,
                       BuildingEffectDivisor);
}

void MergeMapMgr::PlayCloudEffect(int buildingId, int level) {
    PlayBuildingEffect(buildingId, level, PrefabName::EFFECT_BUILDING_CLOUD_IDLE, BuildingEffectSeconds,
                       BuildingEffectDivisor);
}

} // namespace Game
