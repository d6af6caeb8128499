/*
 * Runs a board item from saved data to its return to the pool. Init reads the data, builds the
 * components its configuration asks for and takes the view; Tick then advances their clocks and
 * brings badges and effects in line with the current state. Taps and drops are offered to the
 * components in a fixed order, and the first one that accepts ends the search. Animations share
 * the busy count and the moving flag, and most are bound to a lifetime that Dispose renews.
 * Removal goes through Destroy, which frees the cell at once and may release the item only after a
 * shrink animation.
 */
#include "board/MergeEntity.h"
#include "core/GameClock.h"

#include "board/BadgeBehaviours.h"
#include "board/BoardSound.h"
#include "board/ItemMaterial.h"
#include "board/MergeCell.h"
#include "board/MergeGameMgr.h"
#include "board/MergeGrid.h"
#include "board/TemplatePool.h"
#include "board/components/MergeBoosterComponent.h"
#include "board/components/MergeBoxComponent.h"
#include "board/components/MergeBubbleComponent.h"
#include "board/components/MergeCreatorComponent.h"
#include "board/components/MergeDefaultComponent.h"
#include "board/components/MergeDeformComponent.h"
#include "board/components/MergeDivideComponent.h"
#include "board/components/MergeEtowerComponent.h"
#include "board/components/MergeResourceComponent.h"
#include "board/components/MergeTimerComponent.h"
#include "board/components/MergeUpgradeComponent.h"
#include "core/ParticleMgr.h"
#include "core/PlayerDataKey.h"
#include "core/PlayerDataMgr.h"
#include "core/ResMgr.h"
#include "core/SaveMgr.h"
#include "core/SpawnHelpers.h"
#include "core/StaticHelpers.h"
#include "core/UIId.h"
#include "core/Variant.h"
#include "core/VisualBehaviours.h"
#include "core/config/ConfigMgr.h"
#include "engine/app/Context.h"
#include "engine/base/Fail.h"
#include "engine/platform/Clock.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteVisual.h"
#include "engine/render/StateAnimator.h"
#include "engine/scene/Node.h"
#include "systems/rewards/DailyTaskMgr.h"
#include "ui/UIMgr.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace Game {

namespace {

// About 0.235 on the material's 0 to 1 scale; a dragged item holds this value and a hint peaks at
// it.
constexpr float DragFlash = 60.0f / 255.0f;
constexpr float BubblePictureScale = 0.7f;
constexpr float BreathPeak = 1.06f;
constexpr float BreathLength = 2.5f;

// Badge places are relative to the item's root, so badges travel with the item without further
// updates.
const Engine::Vec3 CountdownBadgePos{0.3f, 0.3f, -0.1f};
const Engine::Vec3 TimerBadgePos{-0.3f, -0.3f, -0.1f};
const Engine::Vec3 FormulaBadgePos{0, -0.35f, -0.1f};
const Engine::Vec3 EnergyBadgePos{0.3f, -0.3f, -0.1f};
const Engine::Vec3 OrderTickPos{0, 0, 0.1f};
const Engine::Vec3 HighestBadgePos{-0.35f, -0.35f, -0.1f};

int SortLayer(std::string_view name) {
    Engine::RenderSystem* render = Engine::Ctx().render.get();
    if (render == nullptr) return 0;
    // A negative result from the lookup becomes layer 0, the same answer as without a render
    // system.
    return std::max(0, render->FindSortLayer(name));
}

int RenderLayer(std::string_view name) {
    Engine::RenderSystem* render = Engine::Ctx().render.get();
    if (render == nullptr) return 0;
    return std::max(0, render->FindRenderLayer(name));
}

// The play time stamped on new items; the game's play-time counter reads the same clock.
float PlayTime() {
    return static_cast<float>(GameClock::EngineTime());
}

bool HookTrue(const std::function<bool()>& hook) {
    // An unset hook, or one that does not finish, counts as false.
    if (!hook) return false;
    bool result = false;
    Engine::SafeCall("MergeEntity hook", [&] { result = hook(); });
    return result;
}

bool EditorRunning() {
    return HookTrue(MergeGameMgr::GetHooks().editorActive);
}

// Unlike the helper of the same name for cells, this adds nothing: a node without a sprite
// component gives null, and callers check for it.
Engine::SpriteVisual* SpriteOf(Engine::Node* node) {
    return node ? node->Get<Engine::SpriteVisual>() : nullptr;
}

void SetShown(Engine::Node* node, bool on) {
    // Skips nodes already in the wanted state, because RefreshBadges comes through here for many
    // nodes on each tick.
    if (node && node->IsActiveSelf() != on) node->SetActive(on);
}

template <class T> void ReleaseComponent(T*& comp) {
    if (comp == nullptr) return;
    T* c = comp;
    // The slot is emptied before the release, so code reached from the component's clean-up
    // already finds it gone from the item.
    comp = nullptr;
    ObjectPool::Release(c);
}

template <class T, class Config, class Record> T* MakeComponent(const Config* config, const Record* record) {
    // The record is null when the data holds no saved state of this kind, for example on a new
    // item; the configuration is what decides that the component exists.
    T* comp = ObjectPool::Get<T>();
    comp->Init(config, record);
    return comp;
}

void ReleaseBadge(PrefabName name, Engine::Node*& slot) {
    if (slot == nullptr) return;
    if (TemplatePool* pool = TemplatePool::Instance()) {
        pool->Release(name, slot);
    } else if (!slot->IsDestroyed()) {
        // Without a pool the node is destroyed instead, unless the scene has done so already; the
        // slot ends empty either way.
        slot->Destroy();
    }
    slot = nullptr;
}

// The drawing component of a badge object; added when its template lacks it.
void AttachBadgeBehaviour(PrefabName name, Engine::Node* badge) {
    // The badge code later looks these components up without adding them, so a template lacking
    // one would show a badge that does not update. The order tick needs no entry because it is
    // just a sprite.
    switch (name) {
    case PrefabName::MERGE_ENTITY_CD:
        badge->GetOrAdd<SpriteProgress>();
        break;
    case PrefabName::MERGE_ENTITY_FORMULA_PRO:
        if (Engine::Node* bar = badge->Find("bg")) bar->GetOrAdd<SpriteProgressHor>();
        badge->GetOrAdd<MergeEntityFormulaPro>();
        break;
    case PrefabName::MERGE_ENTITY_ENERGY:
        badge->GetOrAdd<MergeEntityEnergy>();
        break;
    case PrefabName::MERGE_ENTITY_AD:
        badge->GetOrAdd<MergeEntityAd>();
        break;
    case PrefabName::MERGE_ENTITY_RESOURCE_HIGHEST:
        badge->GetOrAdd<MergeEntityResourceHighest>();
        break;
    case PrefabName::MERGE_ENTITY_MATERIAL:
        badge->GetOrAdd<MergeEntityMaterial>();
        break;
    default:
        break;
    }
}

Engine::Node* EffectNode(const ParticleObject* effect) {
    return effect ? effect->Instance() : nullptr;
}

void ReleaseParticle(ParticleObject*& slot) {
    if (slot) ParticleMgr::Instance().ReleaseEffect(slot);
    slot = nullptr;
}

// An idle effect of the item, under its root at zero and scale 1; it stays until released.
ParticleObject* PlayUnder(Engine::Node* root, PrefabName effect) {
    ParticleObject* played = ParticleMgr::Instance().Play(effect, 0, 0, 0, false, root);
    if (Engine::Node* node = EffectNode(played)) node->SetLocalScale(1.0f);
    return played;
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// life cycle and saving

void MergeEntity::Init(MergeGrid* grid_, const MergeEntityData& data) {
    grid = grid_;
    // Comes first because the level check and the view below depend on the id, level and
    // components read here.
    ReadData(data);
    createdAt = PlayTime();
    isMaxLevel = false;
    // Levels count from 0, so in a group of 5 the highest is 4; an item whose group is unknown
    // never counts as highest.
    if (const auto* group = ConfigMgr::Instance().GetItemGroup(entityId)) isMaxLevel = level == group->group_size() - 1;
    // The view is taken once. Calling Init again without Dispose changes the data and redraws on
    // the same nodes.
    if (root == nullptr) {
        Engine::Node* parent = nullptr;
        if (grid) parent = grid->EntitiesRoot() ? grid->EntitiesRoot() : grid->Root();
        if (TemplatePool* pool = TemplatePool::Instance()) root = pool->Get(PrefabName::MERGE_ENTITY, parent);
        if (root) {
            showNode = root->Find("PosTrans/ShowTransform");
            if (showNode == nullptr) showNode = root;
            sprite = SpriteOf(showNode->Find("EntitySprite"));
            // The copy stays with this object through the pool, since Dispose resets its values
            // but keeps it. It must be assigned on each new view, because a pooled node may still
            // carry the material of the item that had it before.
            if (!material) material = SharedEntityMaterial::MakeCopy();
            if (sprite) sprite->SetSharedMaterial(material);
            cover = SpriteOf(root->Find("PosTrans/EntityCover"));
        }
    }
    RefreshView();
}

void MergeEntity::ReadData(const MergeEntityData& data) {
    entityId = data.EntityId;
    level = data.EntityLv;
    disabled = data.Disable;
    lockTime = data.LockTime;
    lockMax = data.LockMax;
    guid = data.Guid;
    spawnTime = data.SpawnTime;
    // Components of the earlier item go back first, so reading new data into a live item leaves
    // none behind. If the new id and level have no configuration, the item keeps its basic values
    // and has no components.
    ReleaseComponents();
    const MergeProto::MergeEntityConfig* config = Config();
    if (config == nullptr) return;
    if (config->has_mergedefaultcomp())
        defaultComp = MakeComponent<MergeDefaultComponent>(&config->mergedefaultcomp(), data.MergeDefault.get());
    if (config->has_creatorcomp())
        creatorComp = MakeComponent<MergeCreatorComponent>(&config->creatorcomp(), data.MergeCreator.get());
    if (config->has_boxcomponentcomp())
        boxComp = MakeComponent<MergeBoxComponent>(&config->boxcomponentcomp(), data.MergeBox.get());
    if (config->has_deformcomp())
        deformComp = MakeComponent<MergeDeformComponent>(&config->deformcomp(), data.MergeDeform.get());
    if (config->has_resourcecomp())
        resourceComp = MakeComponent<MergeResourceComponent>(&config->resourcecomp(), data.MergeResource.get());
    if (config->has_boostercomp())
        boosterComp = MakeComponent<MergeBoosterComponent>(&config->boostercomp(), data.MergeBooster.get());
    // The bubble is the one component created because of the saved data instead of the
    // configuration: any item can be in a bubble, and its bubble configuration may be null.
    if (data.MergeBubble) {
        bubbleComp = ObjectPool::Get<MergeBubbleComponent>();
        bubbleComp->Init(config->has_bubblecomp() ? &config->bubblecomp() : nullptr, *data.MergeBubble);
    }
    if (config->has_mergedividecomp())
        divideComp = MakeComponent<MergeDivideComponent>(&config->mergedividecomp(), data.MergeDivide.get());
    if (config->has_mergeetowercomp())
        towerComp = MakeComponent<MergeEtowerComponent>(&config->mergeetowercomp(), data.MergeEtower.get());
    if (config->has_mergetimercomp())
        timerComp = MakeComponent<MergeTimerComponent>(&config->mergetimercomp(), data.MergeTimer.get());
    if (config->has_mergeupgradecomp())
        upgradeComp = MakeComponent<MergeUpgradeComponent>(&config->mergeupgradecomp(), data.MergeUpgrade.get());
}

MergeEntityData* MergeEntity::ToData() const {
    // The counterpart of ReadData: the same basic values go out and each component writes its own
    // part. Running states such as dragging, the order mark and animations are left out, so a
    // loaded item starts without them. The caller receives the data object.
    MergeEntityData* data = MergeEntityData::Get();
    data->EntityId = entityId;
    data->EntityLv = level;
    data->Disable = disabled;
    data->LockTime = lockTime;
    data->LockMax = lockMax;
    data->Guid = guid;
    data->SpawnTime = spawnTime;
    if (defaultComp) defaultComp->Save(*data);
    if (creatorComp) creatorComp->Save(*data);
    if (boxComp) boxComp->Save(*data);
    if (deformComp) deformComp->Save(*data);
    if (resourceComp) resourceComp->Save(*data);
    if (boosterComp) boosterComp->Save(*data);
    if (bubbleComp) bubbleComp->Save(*data);
    if (divideComp) divideComp->Save(*data);
    if (towerComp) towerComp->Save(*data);
    if (timerComp) timerComp->Save(*data);
    if (upgradeComp) upgradeComp->Save(*data);
    return data;
}

void MergeEntity::Dispose() {
    glowTimer.Kill();
    lockTime = 0;
    lockMax = 0;
    disabled = false;
    entityId = 0;
    level = 0;
    guid.clear();
    spawnTime = 0;
    // Clearing the flag before sorting takes the picture off the drag layer and removes the drag
    // flash while the nodes are still held.
    if (dragging) {
        dragging = false;
        ApplySorting();
    }
    busyCount = 0;
    orderMark = OrderState::UnFinish;
    placedFromInventory = false;
    ReleaseComponents();
    // The cell lets go of the item here, so it does not keep a pointer to an object that is about
    // to be reused.
    SetCell(nullptr);
    if (grid) grid->RemoveLeaving(this);
    grid = nullptr;
    // Ending tweens can run their callbacks, which change the busy count and re-sort the nodes.
    // This therefore comes before the view is released, and the count is cleared again afterwards.
    StopAnimations();
    // StopAnimations leaves a running destroy alone, so it has to be ended separately here.
    destroyScale.Kill();
    breathing.Kill();
    moving = false;
    busyCount = 0;
    createdAt = 0;
    isMaxLevel = false;
    displayState = DisplayState::Normal;
    bouncing = false;
    nearTower = false;
    breathScale = 1;
    // The nodes go back to a shared pool, so whatever an animation left behind in scale, position,
    // angle or colour would show up on the next item using them.
    if (root) root->SetLocalScale(1.0f);
    if (showNode) {
        showNode->SetLocalPosition({0, 0, 0});
        showNode->SetLocalScale(1.0f);
        showNode->SetLocalEuler({0, 0, 0});
    }
    if (sprite) sprite->SetColor(Engine::Color::White());
    if (bubbleSprite) bubbleSprite->SetColor(Engine::Color::White());
    // These two values live in the item's own material, which outlasts the view and would
    // otherwise start the next item flashing or grey.
    SetFlash(0);
    SetGrey(false);
    ReleaseView();
    // Tweens bound to the old lifetime lose their hold on the object before it serves as another
    // item.
    RenewLife();
    // A pooled item may outlive the tween service its handles came from (the pool is static); an old handle
    // must never name a later tween, or Destroy would take the item for one already on its way to the pool.
    for (Engine::Tween* handle : {&popIn, &returnMove, &flySequence, &hintLoop, &selectPulse, &breathing, &shake,
                                  &bounce, &destroyScale, &glowTimer})
        *handle = Engine::Tween{};
}

void MergeEntity::ReleaseComponents() {
    ReleaseComponent(defaultComp);
    ReleaseComponent(creatorComp);
    ReleaseComponent(boxComp);
    ReleaseComponent(deformComp);
    ReleaseComponent(resourceComp);
    ReleaseComponent(boosterComp);
    ReleaseComponent(bubbleComp);
    ReleaseComponent(divideComp);
    ReleaseComponent(towerComp);
    ReleaseComponent(timerComp);
    ReleaseComponent(upgradeComp);
}

void MergeEntity::ReleaseView() {
    // Effects, badges and the bubble hang below the root, so they are given back before it;
    // otherwise they would enter the pool as children of the item node and come out again with the
    // next item.
    for (ParticleObject** particle : {&boxReadyParticle, &creatorReadyParticle, &towerParticle, &chargedParticle,
                                      &highestParticle, &stockParticle, &placedGlowParticle, &markParticle})
        ReleaseParticle(*particle);
    ReleaseBadge(PrefabName::MERGE_ENTITY_CD, countdownBadge);
    ReleaseBadge(PrefabName::MERGE_ENTITY_CD, timerBadge);
    ReleaseBadge(PrefabName::MERGE_ENTITY_FORMULA_PRO, formulaBadge);
    ReleaseBadge(PrefabName::MERGE_ENTITY_ENERGY, energyBadge);
    ReleaseBadge(PrefabName::MERGE_ENTITY_AD, advertBadge);
    ReleaseBadge(PrefabName::MERGE_ENTITY_COMPLETE, orderTick);
    ReleaseBadge(PrefabName::MERGE_ENTITY_RESOURCE_HIGHEST, highestBadge);
    if (bubbleView) {
        // The bubble scale is put back first because the bubble node has its own pool entry and is
        // reused apart from the item.
        bubbleView->SetLocalScale(1.0f);
        ReleaseBadge(PrefabName::MERGE_BUBBLE, bubbleView);
    }
    bubbleAnimator = nullptr;
    bubbleSprite = nullptr;
    ReleaseBadge(PrefabName::MERGE_ENTITY, root);
    showNode = nullptr;
    sprite = nullptr;
    cover = nullptr;
}

void MergeEntity::RenewLife() {
    // Rebuilding the member in place ends the tokens already handed out and gives later animations
    // a fresh lifetime, without replacing the pooled item itself.
    std::destroy_at(&life);
    std::construct_at(&life);
}

// ---------------------------------------------------------------------------------------------------------------
// placement and view

void MergeEntity::SetCell(MergeCell* newCell) {
    if (newCell == cell) return;
    MergeCell* old = cell;
    // Stored before either cell is told, so the calls back from MergeCell::SetEntity find it done
    // and stop. Putting an item on a cell that holds another leaves that other item without a
    // cell, but does not destroy it; the caller has to deal with it.
    cell = newCell;
    if (old && old->GetEntity() == this) old->SetEntity(nullptr);
    if (newCell && newCell->GetEntity() != this) newCell->SetEntity(this);
}

void MergeEntity::SnapToCell() {
    if (cell == nullptr || root == nullptr) return;
    const Engine::Vec2 p = cell->Position();
    // Puts z back to 0 as well, while SetLocalPosition keeps the current z.
    root->SetLocalPosition({p.x, p.y, 0});
}

Engine::Vec2 MergeEntity::GetLocalPosition() const {
    if (root == nullptr) return {};
    const Engine::Vec3 p = root->LocalPosition();
    return {p.x, p.y};
}

void MergeEntity::SetLocalPosition(float x, float y) {
    if (root) root->SetLocalPosition({x, y, root->LocalPosition().z});
}

void MergeEntity::MoveTo(float x, float y) {
    SetLocalPosition(x, y);
}

void MergeEntity::RefreshView() {
    ResMgr* res = ResMgr::Instance();
    if (sprite && res) {
        const MergeProto::MergeEntityConfig* config = Config();
        // Without a configuration an empty sprite name is looked up, so a reused node does not go
        // on showing the previous item's picture.
        sprite->SetSpriteId(res->GetEntitySprite(config ? std::string_view(config->sprite()) : std::string_view()));
    }
    if (cover) {
        if (res) cover->SetSpriteId(res->GetCellSprite("entity_cover", grid ? std::string_view(grid->Name()) : ""));
        SetShown(cover->GetNode(), disabled);
    }
    if (bubbleComp) {
        // The item picture shrinks to 0.7 to fit inside the bubble; the other branch restores full
        // size once the bubble is gone.
        if (sprite) sprite->GetNode()->SetLocalScale(BubblePictureScale);
        // The bubble node is fetched once and afterwards just hidden or shown, until ReleaseView
        // gives it back.
        if (bubbleView == nullptr && showNode) {
            if (TemplatePool* pool = TemplatePool::Instance())
                bubbleView = pool->Get(PrefabName::MERGE_BUBBLE, showNode);
            if (bubbleView) {
                bubbleView->SetLocalPosition({0, 0, -1});
                bubbleView->SetLocalScale(1.0f);
                bubbleAnimator = bubbleView->Get<Engine::StateAnimator>();
                Engine::Node* rainbow = bubbleView->Find("caihong1");
                // The named child carries the bubble picture when it exists; otherwise the
                // bubble's own node does. Colour and sorting changes go to whichever was found.
                bubbleSprite = rainbow ? SpriteOf(rainbow) : SpriteOf(bubbleView);
            }
        }
        SetShown(bubbleView, true);
    } else {
        if (sprite) sprite->GetNode()->SetLocalScale(1.0f);
        SetShown(bubbleView, false);
    }
    // Runs last, because a bubble fetched above has no sort order or layer yet.
    ApplySorting();
}

void MergeEntity::ApplySorting() {
    // A resting item is ordered by its cell's index, so a later cell draws over an earlier one. A
    // moving item uses its runtime id within the fly layers, since its cell no longer says where
    // it is. Dragging alone changes just the render layer and the flash.
    const int order = moving ? runtimeId : (cell ? cell->Index() : 0);
    const int entityLayer = SortLayer(moving ? "EntityFly" : "Entity");
    const int hintLayer = SortLayer(moving ? "HintFly" : "Hint");
    const int cellLayer = SortLayer("Cell");
    const int renderLayer = RenderLayer((dragging || moving) ? "GameDrag" : "Default");

    StaticHelpers::SetSorting(sprite, entityLayer, order);
    StaticHelpers::SetSorting(bubbleSprite, entityLayer, order);
    if (sprite) StaticHelpers::SetLayer(sprite->GetNode(), renderLayer);
    if (bubbleSprite) StaticHelpers::SetLayer(bubbleSprite->GetNode(), renderLayer);

    for (Engine::Node* badge : {countdownBadge, timerBadge}) {
        if (badge == nullptr) continue;
        if (auto* progress = badge->Get<SpriteProgress>()) {
            progress->SetSorting(hintLayer, order);
            progress->SetLayer(renderLayer);
        }
        StaticHelpers::SetLayer(badge, renderLayer);
    }
    if (formulaBadge) {
        if (auto* formula = formulaBadge->Get<MergeEntityFormulaPro>()) {
            formula->SetSorting(hintLayer, order);
            formula->SetLayer(renderLayer);
        }
        StaticHelpers::SetLayer(formulaBadge, renderLayer);
    }
    if (energyBadge) {
        if (auto* energy = energyBadge->Get<MergeEntityEnergy>()) energy->SetSorting(hintLayer, order);
        StaticHelpers::SetLayerRecursive(energyBadge, renderLayer);
    }
    if (advertBadge) {
        if (auto* advert = advertBadge->Get<MergeEntityAd>()) advert->SetSorting(hintLayer, order);
        StaticHelpers::SetLayerRecursive(advertBadge, renderLayer);
    }
    if (highestBadge) {
        if (auto* highest = highestBadge->Get<MergeEntityResourceHighest>()) highest->SetSorting(hintLayer, order);
        StaticHelpers::SetLayerRecursive(highestBadge, renderLayer);
    }
    if (orderTick) {
        // The order tick is sorted with the cells instead of the hints, unlike the other badges,
        // which puts it in the layer group of the board squares.
        StaticHelpers::SetSorting(SpriteOf(orderTick), cellLayer, order);
        StaticHelpers::SetLayerRecursive(orderTick, renderLayer);
    }
    for (const ParticleObject* particle : {boxReadyParticle, creatorReadyParticle, towerParticle, chargedParticle,
                                           highestParticle, stockParticle, placedGlowParticle, markParticle})
        StaticHelpers::SetLayerRecursive(EffectNode(particle), renderLayer);

    // Flash and grey are worked out from the flags on each pass, so code that changes dragging or
    // disabled only has to call this method afterwards.
    SetFlash(dragging ? DragFlash : 0);
    SetGrey(disabled);
}

void MergeEntity::SetFlash(float value) {
    if (!material) return;
    // The clamp below would let a NaN through, because comparisons with NaN are false.
    if (std::isnan(value)) value = 0;
    // The property id is looked up once and then shared by the items, as it depends on the name
    // alone.
    static const int additive = Engine::Material::Property("_Additive");
    material->SetScalar(additive, std::clamp(value, 0.0f, 1.0f));
}

void MergeEntity::SetGrey(bool on) {
    static const int decolor = Engine::Material::Property("_Decolor");
    if (material) material->SetScalar(decolor, on ? 1.0f : 0.0f);
}

void MergeEntity::SetDisplayState(DisplayState state) {
    if (state == displayState) return;
    // Changes the colours at once; the badges follow on the next RefreshBadges, which hides them
    // while the state is not Normal.
    displayState = state;
    const Engine::Color colour = state == DisplayState::Hide ? Engine::Color{1, 1, 1, 0.5f} : Engine::Color::White();
    if (sprite) sprite->SetColor(colour);
    if (bubbleSprite) bubbleSprite->SetColor(colour);
}

void MergeEntity::ShowMarkEffect(bool on, PrefabName effect) {
    if (!on) {
        ReleaseParticle(markParticle);
        return;
    }
    if (root == nullptr) return;
    // While an effect is held, the requested kind is not looked at. To switch to another kind,
    // turn the mark off first, which releases it.
    if (markParticle == nullptr) {
        markParticle = PlayUnder(root, effect);
        if (markParticle) ApplySorting();
    }
    SetShown(EffectNode(markParticle), true);
}

void MergeEntity::SetOrderMark(OrderState state) {
    // Just stored: RefreshBadges draws the tick from it, and OnTapped uses it to decide on handing
    // the item in.
    orderMark = state;
}

// ---------------------------------------------------------------------------------------------------------------
// actions

void MergeEntity::Tick(float dt) {
    // Worked out anew each tick, so an item loses the bonus as soon as it leaves the tower's
    // surroundings. Without a grid or cell the speed factor stays 1.
    nearTower = false;
    float factor = 1;
    if (grid && cell) {
        const auto [near, speed] = grid->GetSpeedFactorAround(cell);
        nearTower = near;
        factor = speed;
    }
    // Comes before the early returns below, so disabled items and those waiting while drag targets
    // show still have their badges brought up to date.
    RefreshBadges();
    // In both cases the clocks stand still: no lock, box, generator or timer advances.
    if (disabled || MergeGameMgr::Instance().DragShowsTargets()) return;
    // A bubble holds back everything inside it. It runs on plain time without the tower's factor,
    // and the item is not touched after its tick.
    if (bubbleComp) {
        bubbleComp->Tick(this, dt);
        return;
    }
    if (lockTime > 0) {
        // With a factor of 2 and a step of 0.5 seconds, a lock of 3 drops to 2. The components
        // wait until the lock has run out, starting with the tick after that.
        lockTime = std::max(0.0f, lockTime - factor * dt);
        return;
    }
    // A component may end the item (a timer running out); each is asked only while it still exists.
    if (boxComp) boxComp->Tick(factor * dt);
    if (creatorComp) creatorComp->Tick(this, factor * dt);
    // The timer runs on plain time, so a tower near the item does not shorten it, unlike the box
    // and the generator.
    if (timerComp) timerComp->Tick(this, dt);
}

Engine::Node* MergeEntity::EnsureBadge(Engine::Node*& slot, PrefabName name, Engine::Vec3 position) {
    // Fetched the first time it is needed and kept in the slot. Position and scale are set just
    // then, and the new node is sorted at once because its layers are still those of the template.
    // Without a root or pool the slot may stay null, so callers check the result.
    if (slot == nullptr && root) {
        if (TemplatePool* pool = TemplatePool::Instance()) slot = pool->Get(name, root);
        if (slot) {
            AttachBadgeBehaviour(name, slot);
            slot->SetLocalPosition(position);
            slot->SetLocalScale(1.0f);
            ApplySorting();
        }
    }
    return slot;
}

Engine::Node* MergeEntity::EnsureParticle(ParticleObject*& slot, PrefabName effect) {
    if (slot == nullptr && root) {
        slot = PlayUnder(root, effect);
        if (slot) ApplySorting();
    }
    return EffectNode(slot);
}

void MergeEntity::ShowParticle(ParticleObject*& slot, PrefabName effect, bool on) {
    if (on)
        SetShown(EnsureParticle(slot, effect), true);
    else
        SetShown(EffectNode(slot), false);
}

void MergeEntity::RefreshBadges() {
    // Brings everything shown around the item in line with its state; Tick calls this on each
    // pass, so no other code has to switch a badge. A display state other than Normal turns the
    // badges off but leaves their nodes in place.
    const bool normal = displayState == DisplayState::Normal;

    // 1. countdown
    float remaining = 0, full = 0;
    const CountdownKind kind = GetCountdown(remaining, full);
    if (normal && remaining > 0 && full > 0) {
        if (Engine::Node* badge = EnsureBadge(countdownBadge, PrefabName::MERGE_ENTITY_CD, CountdownBadgePos)) {
            SetShown(badge, true);
            // The progress is the elapsed share: 30 of 120 seconds left gives 1 - 30/120 = 0.75.
            // The first argument tells waits of 300 seconds or more from shorter ones.
            if (auto* progress = badge->Get<SpriteProgress>()) progress->SetProgress(full >= 300, 1 - remaining / full);
        }
    } else {
        SetShown(countdownBadge, false);
    }

    // 2. timer
    const auto [timerLeft, timerFull] = GetTimerProgress();
    // An item without a timer reports 0 left of 1, which fails this test and keeps the badge
    // hidden.
    if (normal && timerLeft > 0 && timerFull > 0) {
        if (Engine::Node* badge = EnsureBadge(timerBadge, PrefabName::MERGE_ENTITY_CD, TimerBadgePos)) {
            SetShown(badge, true);
            if (auto* progress = badge->Get<SpriteProgress>())
                progress->SetProgress(timerFull >= 300, 1 - timerLeft / timerFull);
        }
    } else {
        SetShown(timerBadge, false);
    }

    // 3. formula
    const FormulaNeedList* need = nullptr;
    const FormulaList* have = nullptr;
    GetFormulas(need, have);
    const float formulaProgress = GetFormulaProgress();
    // Both ends are left out: nothing fed yet and a complete formula show no badge, so it appears
    // just while feeding is under way.
    if (normal && formulaProgress > 0 && formulaProgress < 1) {
        if (Engine::Node* badge = EnsureBadge(formulaBadge, PrefabName::MERGE_ENTITY_FORMULA_PRO, FormulaBadgePos)) {
            SetShown(badge, true);
            int matched = 0, total = 0;
            SpawnHelpers::CountFormula(need, have, matched, total);
            if (auto* formula = badge->Get<MergeEntityFormulaPro>()) formula->ShowFormula(matched, total);
        }
    } else {
        SetShown(formulaBadge, false);
    }

    // 4. energy
    MergeTipReason status = MergeTipReason::None;
    const bool canProduce = GetProduceStatus(status);
    // The cost test matters for items that make nothing: GetProduceStatus answers true for them
    // too, but their cost is 0.
    if (normal && !disabled && !InBubble() && canProduce && GetEnergyCost() > 0) {
        if (Engine::Node* badge = EnsureBadge(energyBadge, PrefabName::MERGE_ENTITY_ENERGY, EnergyBadgePos)) {
            SetShown(badge, true);
            if (auto* energy = badge->Get<MergeEntityEnergy>()) energy->SetStill(status == MergeTipReason::Charging);
        }
    } else {
        SetShown(energyBadge, false);
    }

    // 5. advert
    SetShown(advertBadge, false);

    // 6. idle particles
    const bool effects = normal && !EditorRunning();
    const bool boxReady = boxComp && boxComp->State() == BoxState::Ready;
    ShowParticle(boxReadyParticle, PrefabName::EFFECT_BOX_READY_IDLE, effects && boxReady);
    bool creatorReady = false;
    // A generator inside a box leaves the ready effect to the box, and one with stocked boosts
    // shows the stock effect below instead.
    if (effects && creatorComp && creatorComp->BoosterCount() == 0 && boxComp == nullptr)
        creatorReady = creatorComp->GetStatus(this) != MergeTipReason::Charging;
    ShowParticle(creatorReadyParticle, PrefabName::EFFECT_CREATOR_IDLE, creatorReady);
    ShowParticle(towerParticle, PrefabName::EFFECT_JIASU, effects && towerComp != nullptr);
    // Marks a nearby item whose countdown is running and which the tower can therefore speed up; a
    // tower does not mark itself.
    ShowParticle(chargedParticle, PrefabName::EFFECT_ELECT,
                 effects && nearTower && towerComp == nullptr && kind != CountdownKind::None);
    const bool highest = effects && resourceComp != nullptr && isMaxLevel;
    // Uses the same effect as a ready box but has its own slot, so switching one off does not hide
    // the other.
    ShowParticle(highestParticle, PrefabName::EFFECT_BOX_READY_IDLE, highest);
    if (highest)
        SetShown(EnsureBadge(highestBadge, PrefabName::MERGE_ENTITY_RESOURCE_HIGHEST, HighestBadgePos), true);
    else
        SetShown(highestBadge, false);
    ShowParticle(stockParticle, PrefabName::EFFECT_STOCK, effects && creatorComp && creatorComp->BoosterCount() > 0);

    // 7. breathing
    if (!bouncing) {
        // Starts from 1 on each pass; unless the seek below writes another value, an item that
        // stopped qualifying returns to normal size.
        breathScale = 1;
        const bool boxOpen = boxComp == nullptr || boxReady;
        if (normal && !disabled && !InBubble() && boxOpen && creatorComp &&
            (status == MergeTipReason::Success || status == MergeTipReason::NoEnergy)) {
            // The sequence serves as a curve, not as a running animation: it is built once,
            // paused, and read at a chosen time below.
            if (!breathing.IsActive()) {
                auto set = [this](float v) { breathScale = v; };
                const Engine::LifetimeToken token = life.Token();
                breathing = Engine::Tweens::Sequence(token);
                breathing.Then(Engine::Tweens::Value(token, 1, BreathPeak, 0.3f, set).Ease(Engine::Ease::InOutSine))
                    .Then(Engine::Tweens::Value(token, BreathPeak, 1, 0.3f, set).Ease(Engine::Ease::InSine))
                    .Then(Engine::Tweens::Value(token, 1, BreathPeak, 0.3f, set).Ease(Engine::Ease::InOutSine))
                    .Then(Engine::Tweens::Value(token, BreathPeak, 1, 0.3f, set).Ease(Engine::Ease::InOutSine))
                    .Then(Engine::Tweens::Value(token, 1, BreathPeak, 0.3f, set).Ease(Engine::Ease::InOutSine))
                    .Then(Engine::Tweens::Value(token, BreathPeak, 1, 0.5f, set).Ease(Engine::Ease::InOutSine))
                    .Wait(0.5f)
                    .Repeat(-1);
                breathing.Pause();
            }
            // The position comes from the shared clock, so breathing items move in step whenever
            // they began. At 11 seconds the remainder is 1.0, inside the fourth step, where the
            // scale sinks from 1.06 back to 1.
            breathing.Seek(static_cast<float>(std::fmod(GameClock::EngineTime(), static_cast<double>(BreathLength))));
        }
        if (showNode) {
            const Engine::Vec3 s = showNode->LocalScale();
            if (s.x != breathScale || s.y != breathScale || s.z != breathScale) showNode->SetLocalScale(breathScale);
        }
    }

    // 8. order tick
    const bool done = orderMark == OrderState::Finish || orderMark == OrderState::PartFinish;
    // An item being dragged, flying or shrinking has a busy count above 0 and shows no tick until
    // it settles.
    if (normal && done && busyCount == 0) {
        if (Engine::Node* tick = EnsureBadge(orderTick, PrefabName::MERGE_ENTITY_COMPLETE, OrderTickPos)) {
            SetShown(tick, true);
            if (Engine::SpriteVisual* picture = SpriteOf(tick); picture && ResMgr::Instance()) {
                const int id = ResMgr::Instance()->GetSprite(orderMark == OrderState::Finish
                                                                 ? SpriteName::MERGE_ENTITY_ORDER_COMPLETE
                                                                 : SpriteName::MERGE_ENTITY_ORDER_PART_COMPLETE);
                if (picture->SpriteId() != id) picture->SetSpriteId(id);
            }
        }
    } else {
        SetShown(orderTick, false);
    }
}

void MergeEntity::OfferCooldownSkip() {
    int used = 0;
    // A price of 0 covers guide items, a free first clearing and generators with nothing to buy,
    // so the window opens only when there is something to pay for and something to shorten.
    if (GetSpeedUpPrice() <= 0 || !CanSpeedUp(std::numeric_limits<int>::max(), used)) return;
    const auto& hooks = MergeGameMgr::GetHooks();
    bool guiding = false;
    if (hooks.guideRunning) Engine::SafeCall("MergeEntity.guideRunning", [&] { guiding = hooks.guideRunning(); });
    if (guiding || !hooks.openCooldownWindow) return;
    Engine::SafeCall("MergeEntity.openCooldownWindow", [&] { hooks.openCooldownWindow(this); });
}

bool MergeEntity::OnTapped() {
    MergeGameMgr& mgr = MergeGameMgr::Instance();
    // The order of these checks decides who gets the tap. A bubble takes it first, then the
    // disabled state, then a running lock; the components are asked only when none of these holds.
    if (bubbleComp) {
        PlayBoardSound(AudioName::SFX_MERGE_BUBBLE_CLICK);
        if (bubbleAnimator && bubbleAnimator->FindState("Click")) bubbleAnimator->Play("Click");
        return false;
    }
    if (disabled) {
        ParticleMgr::Instance().PlayOnceAtCell(cell, PrefabName::EFFECT_SAND_DUST, 0);
        mgr.ShowTip(cell, MergeTipReason::Disable);
        PlayShake();
        return false;
    }
    if (lockTime > 0) {
        mgr.ShowTip(cell, MergeTipReason::Charging);
        // The tip is shown for a guide item as well, but no purchase is offered for it.
        if (!mgr.IsGuideEntity(this)) OfferCooldownSkip();
        return false;
    }
    const auto& hooks = MergeGameMgr::GetHooks();
    // A finished order item tries to be handed in, and that answer is final: even when it is
    // refused or no hook is set, the tap does not go on to the components.
    if (orderMark == OrderState::Finish && HookTrue(hooks.boardScreenOpen)) {
        bool handedIn = false;
        if (hooks.tryHandInForOrder)
            Engine::SafeCall("MergeEntity.tryHandInForOrder", [&] { handedIn = hooks.tryHandInForOrder(this); });
        return handedIn;
    }
    // A box comes before the generator in it. The first component that accepts ends the chain, so
    // one tap does not set off two actions.
    if (boxComp && boxComp->OnTap(this)) return true;
    if (creatorComp && creatorComp->OnTap(this)) return true;
    if (boosterComp && boosterComp->OnTap(this)) return true;
    if (deformComp && deformComp->OnTap(this)) return true;
    if (resourceComp && resourceComp->OnTap(this)) return true;
    return false;
}

bool MergeEntity::CanAccept(MergeEntity* dragged, bool& isCombine) {
    // Tells whether a drop would be taken, without carrying it out. The flag separates joining two
    // items, by merging or stacking, from using the dragged one on this one; it is cleared first
    // so that a refusal leaves no old value.
    isCombine = false;
    if (dragged == nullptr || dragged == this || dragged->InBubble() || InBubble()) return false;
    if (cell && !cell->IsOpen()) return false;
    if (dragged->defaultComp) {
        MergeProto::MergeSpawnInfoConfig output;
        int newLevel = 0;
        // Asked before the disabled check, since a disabled item may still be merged into; the
        // other uses below need an enabled one.
        if (MergeDefaultComponent::FindOutput(dragged, this, output, newLevel)) {
            isCombine = true;
            return true;
        }
    }
    if (disabled) return false;
    const bool sameItem = dragged->entityId == entityId && dragged->level == level;
    if (dragged->divideComp) {
        const auto* config = dragged->divideComp->Config();
        // Two equal dividers stack their uses, which needs a configured number of uses; on other
        // items a divider works only if they can be split.
        if (sameItem && config && config->usetimes() > 0) {
            isCombine = true;
            return true;
        }
        if (CanBeSplit()) return true;
    }
    if (dragged->upgradeComp) {
        if (sameItem && dragged->upgradeComp->UseTimes() > 0) {
            isCombine = true;
            return true;
        }
        if (CanTakeUpgradeCard()) return true;
    }
    if (dragged->boosterComp == nullptr || dragged->boosterComp->Config() == nullptr) return false;
    const auto* booster = dragged->boosterComp->Config();
    // Equal boosters join only when they neither add charges nor work on the whole board; the
    // others are judged as boosters used on this item.
    if (sameItem && !booster->addcount() && !booster->globaluse()) {
        isCombine = true;
        return true;
    }
    return CanTakeBooster(dragged);
}

bool MergeEntity::AcceptDrop(MergeEntity* dragged) {
    if (dragged == nullptr || dragged == this || dragged->InBubble() || InBubble()) return false;
    // Tried before the lock check, because a running lock is one of the things a booster can
    // shorten.
    if (dragged->boosterComp && dragged->boosterComp->ApplyTo(dragged, this)) return true;
    if (lockTime > 0) return false;
    if (defaultComp) {
        // The merge gives this item back to the pool: keep what the answer needs.
        const bool wasDisabled = disabled;
        MergeCell* target = cell;
        int newLevel = 0;
        if (defaultComp->Merge(this, dragged, newLevel)) {
            if (wasDisabled) ParticleMgr::Instance().PlayOnceAtCell(target, PrefabName::EFFECT_SAND_DUST, 2);
            // The ten sounds are indexed from 0: new level 1 plays the first, level 10 the last,
            // and higher levels repeat the last.
            PlayBoardSound(MergeSounds[static_cast<std::size_t>(std::clamp(newLevel - 1, 0, 9))]);
            DailyTaskMgr::Instance().AddProgress(DailyTaskType::Merge, 1);
            return true;
        }
    }
    // A disabled item can be merged into above but takes nothing else, so feeding, splitting and
    // upgrading stop here.
    if (disabled) return false;
    if (creatorComp && creatorComp->Feed(this, dragged)) return true;
    if (deformComp && deformComp->Feed(this, dragged)) return true;
    if (dragged->divideComp) {
        // Stacking equal items comes before using them, so a divider dropped on its own kind adds
        // up instead of opening the split window.
        if (MergeDivideComponent::Stack(dragged, this)) return true;
        if (CanBeSplit()) {
            // Returns true although nothing has been split yet: the drop counts as handled once
            // the window has both items.
            UIMgr::Instance().Open(UIId::SplitConfirm, Args(dragged, this));
            return true;
        }
    }
    if (dragged->upgradeComp) {
        if (MergeUpgradeComponent::Stack(dragged, this)) return true;
        // The upgrade's own result is returned, so a failed upgrade counts as a refused drop.
        if (CanTakeUpgradeCard()) return dragged->upgradeComp->Upgrade(dragged, this);
    }
    return false;
}

bool MergeEntity::CanSpeedUp(int max, int& used) {
    used = 0;
    if (max <= 0) return false;
    if (lockTime > 0) {
        // Part of a second costs a whole one: with 12.3 seconds left and a limit of 60, 13 are
        // used and the lock ends; with a limit of 10, 10 are used and 2.3 remain.
        used = std::min(max, static_cast<int>(std::ceil(lockTime)));
        return used > 0;
    }
    // A box is asked before the generator, and SpeedUp keeps the same order, so the seconds
    // reported here belong to the part that is then shortened.
    if (boxComp && boxComp->CanSpeedUp(max, used) && used > 0) return true;
    used = 0;
    // A generator whose charges are unlimited has nothing to wait for but its long cooldown.
    if (creatorComp) {
        const auto* config = creatorComp->Config();
        const bool unlimited = config && config->count() <= 0 && creatorComp->CycleCd() <= 0;
        if (!unlimited && creatorComp->CanSpeedUp(max, used) && used > 0) return true;
    }
    used = 0;
    return false;
}

bool MergeEntity::SpeedUp(int max, int& used) {
    // Also fills the used seconds, which the lock branch subtracts; a refusal ends here without
    // marking the save or playing the effect.
    if (!CanSpeedUp(max, used)) return false;
    if (lockTime > 0) {
        // Held at 0 because the used seconds were rounded up: 12.3 minus 13 would be negative.
        lockTime = std::max(0.0f, lockTime - static_cast<float>(used));
    } else {
        // The question is repeated with a separate variable so that the reported seconds are not
        // overwritten before the chosen part does its own speed-up.
        int dummy = 0;
        if (boxComp && boxComp->CanSpeedUp(max, dummy) && dummy > 0) {
            if (!boxComp->SpeedUp(max, used)) return false;
        } else if (creatorComp) {
            if (!creatorComp->SpeedUp(this, max, used)) return false;
        } else {
            return false;
        }
    }
    MergeGameMgr::Instance().MarkDirty();
    ParticleMgr::Instance().PlayOnceAtCell(cell, PrefabName::EFFECT_CLOCK_SPEEDUP, 1);
    return true;
}

bool MergeEntity::CanAddSpawns() const {
    return creatorComp != nullptr && ConfigMgr::Instance().HasTag(entityId, "AddTimes");
}

bool MergeEntity::AddSpawns(int n) {
    return CanAddSpawns() && creatorComp->AddSpawns(n);
}

bool MergeEntity::CanTakeBooster(MergeEntity* booster) {
    if (booster == nullptr || booster->boosterComp == nullptr) return false;
    const auto* config = booster->boosterComp->Config();
    if (config == nullptr) return false;
    if (config->addcount()) return CanAddSpawns();
    int used = 0;
    // One second is enough to learn whether anything is waiting; the real amount is worked out
    // when the booster is used.
    return CanSpeedUp(1, used);
}

void MergeEntity::BreakBubble(bool pay) {
    if (bubbleComp == nullptr) return;
    // The hold ends whether or not the player pays; without payment the bubble stays on the item.
    bubbleComp->SetHeld(false);
    if (pay) bubbleComp->BuyOpen(this);
}

void MergeEntity::PopBubble() {
    if (bubbleComp) bubbleComp->Expire();
}

void MergeEntity::TapBox() {
    if (boxComp) boxComp->OnTap(this);
}

void MergeEntity::Unlock() {
    if (!disabled) return;
    disabled = false;
    // Hides the cover and, through ApplySorting, takes away the grey, so the flag has to change
    // first.
    RefreshView();
    MergeGameMgr::Instance().MarkDirty();
    ParticleMgr::Instance().PlayOnceAtCell(cell, PrefabName::EFFECT_SAND_DUST, 2);
}

// ---------------------------------------------------------------------------------------------------------------
// queries

CountdownKind MergeEntity::GetCountdown(float& remaining, float& full) const {
    // The lock outranks the box, and the box outranks the generator. With None as the answer, the
    // outputs keep what was asked last, so callers must go by the kind or a remaining time above
    // 0.
    remaining = lockTime;
    full = static_cast<float>(lockMax);
    if (lockTime > 0) return CountdownKind::Locked;
    if (boxComp) {
        std::tie(remaining, full) = boxComp->GetCountdown();
        if (remaining > 0) return CountdownKind::BoxOpening;
    }
    if (creatorComp) {
        std::tie(remaining, full) = creatorComp->GetCountdown();
        if (remaining > 0) return CountdownKind::Creator;
    }
    return CountdownKind::None;
}

std::pair<float, float> MergeEntity::GetTimerProgress() const {
    if (timerComp) return timerComp->GetCountdown();
    // A full time of 1 keeps a division by it valid, while 0 left says that nothing is running.
    return {0.0f, 1.0f};
}

void MergeEntity::GetFormulas(const FormulaNeedList*& need, const FormulaList*& have) const {
    // Cleared first, so an item with neither component leaves both null. The generator's formula
    // is preferred when both components exist.
    need = nullptr;
    have = nullptr;
    if (creatorComp)
        creatorComp->GetFormulas(need, have);
    else if (deformComp)
        deformComp->GetFormulas(need, have);
}

float MergeEntity::GetFormulaProgress() const {
    const FormulaNeedList* need = nullptr;
    const FormulaList* have = nullptr;
    GetFormulas(need, have);
    if (need == nullptr) return 0;
    return SpawnHelpers::FormulaProgress(need, have);
}

int MergeEntity::GetEnergyCost() const {
    if (creatorComp) return creatorComp->GetCost();
    if (deformComp) return deformComp->GetCost();
    return 0;
}

bool MergeEntity::GetProduceStatus(MergeTipReason& reason) const {
    reason = MergeTipReason::None;
    // A box that is not ready blocks what is inside; the reason then stays None, so callers must
    // look at the result too.
    if (boxComp && boxComp->State() != BoxState::Ready) return false;
    // The components take a non-const item for their status question, hence the cast in this const
    // query.
    auto* self = const_cast<MergeEntity*>(this);
    if (creatorComp)
        reason = creatorComp->GetStatus(self);
    else if (deformComp)
        reason = deformComp->GetStatus(self);
    // Only charging counts as unable. Lack of energy still gives true, with the reason telling it
    // apart, which lets the energy badge and breathing stay on.
    return reason != MergeTipReason::Charging;
}

int MergeEntity::GetUsesLeft() const {
    if (divideComp) return divideComp->UseTimes();
    if (upgradeComp) return upgradeComp->UseTimes();
    return 0;
}

int MergeEntity::GetBoosterTime() const {
    return boosterComp ? boosterComp->UseTime() : 0;
}

float MergeEntity::GetRemainingSeconds() const {
    MergeGameMgr& mgr = MergeGameMgr::Instance();
    // This is the time to be paid for, not the time left: guide items and a generator whose first
    // clearing is free and unused report 0 while their countdown still runs. GetCountdown gives
    // the real time.
    if (mgr.HasGuideEntities() && mgr.IsGuideEntity(this)) return 0;
    if (creatorComp && creatorComp->Config() && creatorComp->Config()->firstfreeclearcd() &&
        !PlayerDataMgr::HasUsedFreeClearCd(entityId, level))
        return 0;
    float remaining = 0, full = 0;
    const CountdownKind kind = GetCountdown(remaining, full);
    if (kind == CountdownKind::None) return 0;
    // Nothing to buy on a generator whose charges never run out (only its long cooldown counts).
    if (kind == CountdownKind::Creator) {
        const auto* config = creatorComp->Config();
        // CanSpeedUp makes the same exception, so the price and the ability to shorten the wait
        // agree.
        if (config && config->count() <= 0 && creatorComp->CycleCd() <= 0) return 0;
    }
    return remaining;
}

int MergeEntity::GetSpeedUpPrice() const {
    return SpeedUpPriceFor(GetRemainingSeconds());
}

int MergeEntity::GetBubblePrice() const {
    if (bubbleComp == nullptr) return 0;
    // Both conditions are needed: a use count of 2 at level 6 is free, while a count of 3, or
    // level 7, pays the normal price.
    if (SaveMgr::GetInt(PlayerDataKey::FreeBreakBubbleUseTimes) <= 2 && SaveMgr::GetInt(PlayerDataKey::CurLevel) < 7)
        return 0;
    if (const auto* config = bubbleComp->Config()) return config->cost();
    // The fallback price grows with the item's level: level 0 costs 2 and level 3 costs 8.
    return 2 * level + 2;
}

int MergeEntity::GetUnlockPrice() const {
    if (!disabled) return 0;
    if (const auto* config = Config()) return config->unlockcost();
    return 2 * level + 2;
}

bool MergeEntity::CanSell() const {
    if (disabled || InBubble()) return false;
    const auto* config = Config();
    if (config == nullptr || config->price() <= 0) return false;
    // A generator that can also be merged is the guarded case: it may go only while another of the
    // same id with a higher level is on the board. Other items with a price above 0 can be sold
    // freely.
    if (!config->has_creatorcomp() || !config->has_mergedefaultcomp()) return true;
    if (grid == nullptr) return false;
    bool higher = false;
    grid->ForEachUsableEntity(
        [&](MergeEntity* other) {
            if (other != this && other->Id() == entityId && other->Level() > level) higher = true;
        },
        true, false);
    return higher;
}

bool MergeEntity::AppliesToOthers() const {
    if (InBubble()) return false;
    const auto* config = Config();
    if (config == nullptr) return false;
    // True for items used by dropping them on another one. A universal merge item qualifies before
    // its other components are looked at, and a booster that works on the whole board does not.
    if (config->has_mergedefaultcomp() && config->mergedefaultcomp().universal()) return true;
    if (divideComp || upgradeComp) return true;
    return boosterComp && !(boosterComp->Config() && boosterComp->Config()->globaluse());
}

bool MergeEntity::CanBeSplit() const {
    if (creatorComp || bubbleComp || defaultComp == nullptr) return false;
    // Splitting goes one level down, so level 0 has nowhere to go; the lower level must exist and
    // be mergeable itself.
    if (level <= 0) return false;
    const auto* lower = ConfigMgr::Instance().GetItemConfig(entityId, level - 1);
    return lower && lower->has_mergedefaultcomp();
}

bool MergeEntity::CanTakeUpgradeCard() const {
    if (defaultComp == nullptr || bubbleComp) return false;
    // The next level must exist, so an item at the top of its group refuses the card whatever its
    // tags say.
    return ConfigMgr::Instance().GetItemConfig(entityId, level + 1) != nullptr &&
           ConfigMgr::Instance().HasTag(entityId, "Card");
}

bool MergeEntity::HasNoGenerator() const {
    return creatorComp == nullptr;
}

bool MergeEntity::IsPlainItem(bool excludeDisabled, bool excludeGenerators, bool requireUnfinished) const {
    // Each flag that is set adds one more condition; with none set, a mergeable item outside a
    // bubble is enough.
    if (excludeDisabled && disabled) return false;
    if (requireUnfinished && orderMark != OrderState::UnFinish) return false;
    if (defaultComp == nullptr || bubbleComp) return false;
    return !(excludeGenerators && creatorComp);
}

bool MergeEntity::CanStore() const {
    if (bubbleComp || towerComp) return false;
    // A box may be stored before or after opening but not while its countdown runs.
    return !(boxComp && boxComp->State() == BoxState::Opening);
}

int MergeEntity::SpeedUpPriceFor(float seconds) {
    // NaN fails both comparisons and would reach the last formula, so it is caught by name and
    // costs nothing, like a wait that is over.
    if (std::isnan(seconds) || seconds <= 0) return 0;
    const double a = std::ceil(static_cast<double>(seconds));
    // Base 60 makes the growth gentle: 60 seconds into a step count as 1. Each logarithmic step
    // subtracts its lower bound, so the argument is at least 1 and the term starts at 0.
    const auto log60 = [](double x) { return std::log(x) / std::log(60.0); };
    double price = 0;
    // One second costs 1, and 30 seconds give 0.831 * 1.3 + 1 = 2.08, so 2. At 31 the next step
    // starts at 3, and 45 seconds give 0.661 * 2.08 + 3 = 4.38, so 4. Beyond an hour the price is
    // linear: 5400 seconds give 1800 * 0.04 + 129 = 201. The linear steps join without a jump, at
    // 273 for 7200 and 777 for 10800.
    if (a <= 30)
        price = log60(a) * 1.3 + 1;
    else if (a <= 120)
        price = log60(a - 30) * 2.08 + 3;
    else if (a <= 300)
        price = log60(a - 120) * 3.74 + 6;
    else if (a <= 600)
        price = log60(a - 300) * 7.22 + 11;
    else if (a <= 1800)
        price = log60(a - 600) * 16.99 + 22;
    else if (a <= 3600)
        price = log60(a - 1800) * 41.89 + 52;
    else if (a <= 7200)
        price = (a - 3600) * 0.04 + 129;
    else if (a <= 10800)
        price = (a - 7200) * 0.14 + 273;
    else
        price = (a - 10800) * 0.6 + 777;
    // Halves go to the even neighbour (the default rounding mode).
    return static_cast<int>(std::nearbyint(price));
}

// ---------------------------------------------------------------------------------------------------------------
// animations

void MergeEntity::SetMoving(bool value) {
    if (moving == value) return;
    moving = value;
    // Sorting reads the flag, so the item changes to the fly layers, or back, just when the value
    // really changes.
    ApplySorting();
}

void MergeEntity::Show(bool visible, float delay) {
    if (root == nullptr) return;
    SnapToCell();
    ApplySorting();
    root->SetActive(visible);
    // Set to 0 for both cases: a hidden item stays at size 0, and a shown one is active but
    // invisible until its delay has passed and it pops in.
    root->SetLocalScale(0.0f);
    if (!visible) return;
    // Ends an earlier pop-in, which would otherwise go on changing the same scale.
    popIn.Kill();
    popIn = Engine::Tweens::Scale(root, 1.0f, 0.3f).Ease(Engine::Ease::OutBack).After(std::max(0.0f, delay));
    popIn.BindTo(life.Token());
}

void MergeEntity::BeginDrag() {
    if (!dragging) {
        dragging = true;
        ApplySorting();
    }
    ++busyCount;
}

void MergeEntity::EndDrag() {
    // Only a drag that began ends: a second end must not take away another animation's busy count.
    if (!dragging) return;
    // Cleared before sorting, which takes the layer and the flash from this flag.
    dragging = false;
    ApplySorting();
    if (busyCount > 0) --busyCount;
}

void MergeEntity::ReturnToCell() {
    // The old move is ended before the count is raised, so its callback lowers its own share and
    // not that of the new move.
    returnMove.Kill();
    if (root == nullptr) return;
    ++busyCount;
    SetMoving(true);
    const Engine::Vec2 target = cell ? cell->Position() : Engine::Vec2{};
    returnMove = Engine::Tweens::Move(root, Engine::Vec3{target.x, target.y, 0}, 0.4f).Ease(Engine::Ease::OutQuart);
    // Hung on the kill, not on completion, so an interrupted move also gives back its busy count
    // and leaves the fly layers.
    returnMove.BindTo(life.Token()).AtKill([this] {
        if (busyCount > 0) --busyCount;
        SetMoving(false);
    });
}

void MergeEntity::FlyFromSource() {
    flySequence.Kill();
    if (root == nullptr) return;
    ++busyCount;
    SetMoving(true);
    // The flight starts wherever the root is now, so the caller must put the item at its source
    // before calling this.
    const Engine::Vec3 p = root->LocalPosition();
    const Engine::Vec2 t = cell ? cell->Position() : Engine::Vec2{};
    const float dx = t.x - p.x, dy = t.y - p.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    // A unit vector towards the cell, or zero when the item is already there, which avoids
    // dividing by zero.
    const Engine::Vec2 u = length > 0 ? Engine::Vec2{dx / length, dy / length} : Engine::Vec2{};
    root->SetLocalScale(0.0f);
    // Starts a quarter of a cell pitch higher and at size 0, so the item seems to come out of the
    // top of its source.
    root->SetLocalPosition({p.x, p.y + CellPitch * 0.25f, p.z});
    // The first landing is 0.19 short of the cell on the line of flight: from (0, 0) to (2, 0) it
    // touches down at x = 1.81 and slides the rest later.
    const float landX = t.x - 0.19f * u.x;
    const float landY = t.y - 0.19f * u.y;
    using Engine::Ease;
    using Engine::Tweens;
    flySequence = Tweens::Sequence(life.Token());
    flySequence.At(0, Tweens::MoveX(root, landX, 0.5f).Ease(Ease::OutSine));
    // A target level with the source or above it gets an arc: 0.33 seconds up to 0.475 over the
    // landing point, then 0.17 down. A lower one is reached by falling for the same 0.5 seconds,
    // so both match the sideways move.
    if (t.y - p.y >= -0.1f) {
        flySequence.At(0, Tweens::MoveY(root, landY + 0.475f, 0.33f).Ease(Ease::OutSine));
        flySequence.At(0.33f, Tweens::MoveY(root, landY, 0.17f).Ease(Ease::InSine));
    } else {
        flySequence.At(0, Tweens::MoveY(root, landY, 0.5f).Ease(Ease::OutSine));
    }
    flySequence.At(0, Tweens::Scale(root, 1.35f, 0.33f).Ease(Ease::OutSine));
    // The squash ends at 0.5 seconds, exactly at touchdown, when the effect plays; the slide and
    // the return to full size take 0.25 more.
    flySequence.At(0.33f, Tweens::Scale(root, Engine::Vec3{1, 0.8f, 1}, 0.17f).Ease(Ease::InSine));
    flySequence.CallAt(0.5f, [this] {
        ParticleObject* effect = ParticleMgr::Instance().PlayOnceAtCell(cell, PrefabName::EFFECT_MERGE_NORMAL, 0);
        if (effect) effect->SetSortingLayer(SortLayer("ParticleBack"));
    });
    flySequence.At(0.5f, Tweens::Move(root, Engine::Vec3{t.x, t.y, 0}, 0.25f).Ease(Ease::OutSine));
    flySequence.At(0.5f, Tweens::Scale(root, 1.0f, 0.25f).Ease(Ease::Linear));
    // Gives back the busy count and the fly layers even when StopAnimations cuts the flight short.
    flySequence.AtKill([this] {
        if (busyCount > 0) --busyCount;
        SetMoving(false);
    });
}

void MergeEntity::PlayHint(MergeEntity* partner) {
    if (bouncing || root == nullptr || showNode == nullptr) return;
    // Puts the node back to rest first, so a new hint does not start from the middle of an old
    // one.
    StopHintAnim();
    const Engine::Vec2 from = GetLocalPosition();
    // Without a partner the item leans towards the inventory button, hinting that it can be put
    // there.
    const Engine::Vec2 to = partner ? partner->GetLocalPosition() : MergeGameMgr::Instance().InventoryButtonPosition();
    const float dx = to.x - from.x, dy = to.y - from.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    hintDir = length > 0 ? Engine::Vec2{dx / length, dy / length} : Engine::Vec2{};
    // One value drives the three changes together: at 1 the item is 0.1 nearer its goal, a fifth
    // larger and at full hint flash; at 0 it is at rest.
    auto set = [this](float k) {
        if (showNode == nullptr) return;
        showNode->SetLocalPosition({k * 0.1f * hintDir.x, k * 0.1f * hintDir.y, 0});
        showNode->SetLocalScale(1 + 0.2f * k);
        SetFlash(k * DragFlash);
    };
    using Engine::Ease;
    using Engine::Tweens;
    const Engine::LifetimeToken token = life.Token();
    hintLoop = Tweens::Sequence(token);
    // Two pulses take 0.6 seconds and the rest 2, so the hint repeats every 2.6 seconds until it
    // is stopped.
    hintLoop.Then(Tweens::Value(token, 0, 1, 0.15f, set).Ease(Ease::OutSine))
        .Then(Tweens::Value(token, 1, 0, 0.15f, set).Ease(Ease::InSine))
        .Then(Tweens::Value(token, 0, 1, 0.15f, set).Ease(Ease::OutSine))
        .Then(Tweens::Value(token, 1, 0, 0.15f, set).Ease(Ease::InSine))
        .Wait(2)
        .Repeat(-1);
}

void MergeEntity::StopHintAnim() {
    // Without a running hint nothing is reset, so calling this does not disturb a drag's flash or
    // another animation of the same node.
    if (!hintLoop.IsActive()) return;
    hintLoop.Kill();
    SetFlash(0);
    if (showNode) {
        showNode->SetLocalPosition({0, 0, 0});
        showNode->SetLocalScale(1.0f);
    }
}

void MergeEntity::PlaySelectPulse() {
    if (bouncing || hintLoop.IsActive() || showNode == nullptr) return;
    // Completing the old pulse brings the scale to 1 first, so quick repeated taps do not build up
    // size.
    selectPulse.Complete();
    using Engine::Ease;
    using Engine::Tweens;
    selectPulse = Tweens::Sequence(life.Token());
    selectPulse.Then(Tweens::Scale(showNode, 1.08f, 0.29f).Ease(Ease::OutSine))
        .Then(Tweens::Scale(showNode, 1.0f, 0.72f).Ease(Ease::InSine));
}

void MergeEntity::PlayBounce(float delay) {
    // Must come before the flag is set: ending an earlier bounce clears the flag in its callback.
    StopAnimations();
    if (grid) grid->StopHint();
    if (showNode == nullptr) return;
    // While this is set, hints and select pulses are refused and breathing pauses; the callback on
    // kill clears it however the bounce ends.
    bouncing = true;
    using Engine::Ease;
    using Engine::Tweens;
    bounce = Tweens::Sequence(life.Token());
    bounce.Wait(std::max(0.0f, delay))
        .Call([this] { ParticleMgr::Instance().PlayOnceAtCell(cell, PrefabName::EFFECT_MERGE_NORMAL, 1); })
        .Then(Tweens::MoveY(showNode, 0.1f, 0.15f).Ease(Ease::OutCubic))
        .Wait(0.1f)
        .Then(Tweens::MoveY(showNode, 0, 0.15f).Ease(Ease::InCubic))
        .AtKill([this] { bouncing = false; });
}

void MergeEntity::PlayShake() {
    StopAnimations();
    if (showNode == nullptr) return;
    // The swing is meant to start upright; it takes 0.3 seconds and ends at angle 0 again.
    showNode->SetLocalEuler({0, 0, 0});
    using Engine::Ease;
    using Engine::Tweens;
    shake = Tweens::Sequence(life.Token());
    shake.Then(Tweens::Rotate(showNode, 10, 0.05f).Ease(Ease::OutSine))
        .Then(Tweens::Rotate(showNode, -10, 0.1f).Ease(Ease::InOutSine))
        .Then(Tweens::Rotate(showNode, 10, 0.1f).Ease(Ease::InOutSine))
        .Then(Tweens::Rotate(showNode, 0, 0.05f).Ease(Ease::InSine));
}

void MergeEntity::PlayPlacedGlow() {
    // A second placement restarts the two seconds instead of letting the first timer hide the glow
    // early.
    glowTimer.Kill();
    Engine::Node* glow = EnsureParticle(placedGlowParticle, PrefabName::EFFECT_MERGE_SPECIAL_IDLE);
    if (glow == nullptr) return;
    SetShown(glow, true);
    glowTimer = Engine::Tweens::Sequence(life.Token());
    // The effect is hidden but stays in its slot, so the next glow does not have to fetch it
    // again.
    glowTimer.Wait(2).Call([this] { SetShown(EffectNode(placedGlowParticle), false); });
}

void MergeEntity::StopAnimations() {
    StopHintAnim();
    // These have a resting end, so completing them leaves the item where the animation was
    // heading. Breathing and the hint repeat without end and can just be killed, the hint with a
    // reset of its own.
    returnMove.Complete();
    flySequence.Complete();
    popIn.Complete();
    selectPulse.Complete();
    bounce.Complete();
    shake.Complete();
    breathing.Kill();
    // A running destroy is left to finish: it is what gives the item back to the pool.
}

void MergeEntity::Destroy(bool animated) {
    if (destroyScale.IsActive()) return; // already on its way back to the pool
    // The cell is free at once, so the board can use it while the picture is still shrinking.
    SetCell(nullptr);
    if (grid) grid->OnEntityRemoved(this);
    MergeGameMgr& mgr = MergeGameMgr::Instance();
    mgr.OnEntityRemoved(this);
    mgr.OnDraggedEntityRemoved(this);
    mgr.RequestOrderCheck();
    // The grid and the manager have been told by now, so both ways out leave them without this
    // item. After the release the object must not be used.
    if (!animated || root == nullptr) {
        ObjectPool::Release(this);
        return;
    }
    // Ends moves and pop-ins first, so no other scale animation works against the shrinking.
    StopAnimations();
    ++busyCount;
    destroyScale = Engine::Tweens::Scale(root, 0.0f, 0.2f).Ease(Engine::Ease::InBack);
    // Tied to completion and not to the kill: Dispose kills this tween, and releasing from there
    // would give the item back a second time.
    destroyScale.BindTo(life.Token()).AtComplete([this] {
        if (busyCount > 0) --busyCount;
        if (grid) grid->RemoveLeaving(this);
        ObjectPool::Release(this);
    });
    // Without a cell the grid could not find the item any more; this list keeps it reachable until
    // the shrinking ends.
    if (grid) grid->AddLeaving(this);
}

void MergeEntity::FinishDestroy() {
    if (destroyScale.IsActive()) {
        // Completing runs the callback from Destroy, which takes the item off the list and
        // releases it, so nothing more may be done here.
        destroyScale.Complete();
        return;
    }
    // The tween is gone without its end (its service ended first): the item still goes back.
    if (grid) grid->RemoveLeaving(this);
    // Meant for an item Destroy has already started on: this path releases it without telling the
    // grid's removal handler or the manager.
    ObjectPool::Release(this);
}

const MergeProto::MergeEntityConfig* MergeEntity::Config() const {
    // Looked up by the current id and level each time, so it follows a change of either; the
    // result can be null, and callers check for it.
    return ConfigMgr::Instance().GetItemConfig(entityId, level);
}

} // namespace Game
