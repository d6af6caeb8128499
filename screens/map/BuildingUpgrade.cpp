/*
 * Carries out one building stage as a chain of routines, from the price check to the follow-up
 * screens. UpgradeStageRoutine moves the map camera, lets PayStageRoutine take the price and calls
 * GrantStage, which adds the rewards and stores the progress without waiting in between.
 * RewardRoutine then runs on its own and shows what has already been added, so stopping it does
 * not take back the stage or its rewards. The shared MapBusy guard passes from the first routine
 * to the second. Levels and stages count from 0, and the last level has nothing left to build.
 */
#include "screens/map/BuildingUpgrade.h"

#include "board/MergeGameMgr.h"
#include "board/MergeGrid.h"
#include "core/Log.h"
#include "core/PlayerDataMgr.h"
#include "core/RoutineTask.h"
#include "core/SaveMgr.h"
#include "core/SoundMgr.h"
#include "core/ZEventSystem.h"
#include "core/config/ConfigMgr.h"
#include "engine/app/Context.h"
#include "engine/platform/Clock.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "map/MergeMapMgr.h"
#include "screens/map/UIMainView.h"
#include "systems/props/PropMgr.h"
#include "systems/services/AnalyticsMgr.h"
#include "systems/services/AttributionLogger.h"
#include "ui/GameUtil.h"
#include "ui/PropFlight.h"
#include "ui/UIMgr.h"
#include "ui/UIShowFlyCoinView.h"
#include "ui/UITopWidget.h"
#include "ui/UIViewRoot.h"

#include <array>
#include <functional>
#include <utility>

namespace Game {

using Key = PlayerDataKey;

namespace {

// The order must match that of MaterialCosts, since both arrays are walked with one index.
constexpr std::array kMaterials = {PropType::BuildingMaterial1, PropType::BuildingMaterial2,
                                   PropType::BuildingMaterial3, PropType::BuildingMaterial4};

std::array<int, 4> MaterialCosts(const MergeProto::MapBuildingStageConfig& stage) {
    return {stage.costmaterial1(), stage.costmaterial2(), stage.costmaterial3(), stage.costmaterial4()};
}

// The language whose building names the analytics report.
constexpr int AnalyticsLanguage = 3;
// A wait for the map never outlasts this (a map that never reports the end of a glide).
constexpr float MaxCameraWaitSeconds = 3;
constexpr float MaxFlightWaitSeconds = 5;

// The map takes no gestures and hides its badges for as long as one of these lives.
class MapBusy {
public:
    // The destructor lifts the mark, so it also goes when a routine returns early or is destroyed
    // while waiting. Copies are forbidden because the first one to die would clear the mark for
    // the others; routines share one through a shared_ptr.
    explicit MapBusy(int id) : buildingId(id) { MergeMapMgr::Instance().SetBusy(buildingId); }
    ~MapBusy() { MergeMapMgr::Instance().ClearBusy(buildingId); }
    MapBusy(const MapBusy&) = delete;
    MapBusy& operator=(const MapBusy&) = delete;

private:
    int buildingId;
};

// Without a context or a clock the time stays at 0, and the waits below then end by their
// condition alone.
double GameNow() {
    return Engine::HasContext() && Engine::Ctx().clock ? Engine::Ctx().clock->GameTime() : 0;
}

// Frame by frame while the condition holds, at most that long (in game time).
Engine::Routine WaitWhileAtMost(std::function<bool()> condition, float maxSeconds) {
    // The condition is tested before the first wait, so one that is already false costs no frame.
    const double start = GameNow();
    while (condition() && GameNow() - start < maxSeconds)
        co_await Engine::WaitFrame();
}

Engine::Routine WaitCamera() {
    co_await WaitWhileAtMost([] { return MergeMapMgr::Instance().IsCameraMoving(); }, MaxCameraWaitSeconds);
}

// A pooled flag handed to the building dialogue; back to its pool when the routine ends or is stopped.
class PooledFlag {
public:
    // A box from the pool may still hold its last user's value, hence the explicit false.
    PooledFlag() : box(ValueBox<bool>::Get()) { box->SetValue(false); }
    ~PooledFlag() { ValueBox<bool>::Release(box); }
    PooledFlag(const PooledFlag&) = delete;
    PooledFlag& operator=(const PooledFlag&) = delete;
    ValueBox<bool>* Get() const { return box; }

private:
    ValueBox<bool>* box;
};

Engine::Vec3 ToVec3(Engine::Vec2 point) {
    return {point.x, point.y, 0};
}

// Declared ahead because the upgrade routine starts it, while its body follows further down and
// itself uses BuildingUpgrade's methods.
Engine::Routine RewardRoutine(BuildingUpgrade::Grant grant, std::shared_ptr<MapBusy> busy);

} // namespace

// Counts the running upgrades, from the start until the follow-ups end.
class UpgradeRunning {
public:
    // As a local of a routine it is destroyed with the routine's frame, so the count also falls
    // when the routine is stopped halfway. The upgrade and the reward routine each hold one.
    UpgradeRunning() { ++BuildingUpgrade::running; }
    ~UpgradeRunning() { --BuildingUpgrade::running; }
    UpgradeRunning(const UpgradeRunning&) = delete;
    UpgradeRunning& operator=(const UpgradeRunning&) = delete;
};

// Only compares the balances and takes nothing. PayMaterials can therefore still fail later, and
// the payment steps check their own results.
bool BuildingUpgrade::CanAffordStage(const MergeProto::MapBuildingStageConfig* stage) {
    if (!stage) return false;
    const PropMgr& props = PropMgr::Instance();
    if (props.GetProp(PropType::Money) < stage->costmoney()) return false;
    const std::array<int, 4> costs = MaterialCosts(*stage);
    for (std::size_t i = 0; i < kMaterials.size(); ++i)
        if (props.GetProp(kMaterials[i]) < costs[i]) return false;
    return true;
}

BuildingUpgrade::Progress BuildingUpgrade::ReadProgress(int buildingId) {
    Progress p;
    const ConfigMgr& config = ConfigMgr::Instance();
    p.group = config.GetBuildingGroup(buildingId);
    // An unknown building returns with the other fields at their defaults; callers test the group
    // first.
    if (!p.group) return p;
    p.level = PlayerDataMgr::GetBuildingLevel(buildingId);
    p.stage = PlayerDataMgr::GetBuildingStage(buildingId);
    p.levelCount = p.group->list_size();
    p.levelConfig = config.GetBuilding(buildingId, p.level);
    p.stageConfig = config.GetBuildingStage(buildingId, p.level, p.stage);
    // True when no further stage exists on this level and a higher level does. With 3 levels and
    // stages 0 to 3 on level 0, stage 3 completes the level and stage 2 does not; on level 2, the
    // last, it is false.
    p.completesLevel = !config.GetBuildingStage(buildingId, p.level, p.stage + 1) && p.level < p.levelCount - 1;
    return p;
}

// Takes all four materials or none. With costs 3, 0, 5, 2 and a failure at the third, the first
// gets its 3 back, the second is skipped as free and the fourth was never touched.
bool BuildingUpgrade::PayMaterials(const MergeProto::MapBuildingStageConfig& stage) {
    PropMgr& props = PropMgr::Instance();
    const std::array<int, 4> costs = MaterialCosts(stage);
    for (std::size_t i = 0; i < kMaterials.size(); ++i) {
        if (costs[i] <= 0) continue;
        if (props.AddProp(kMaterials[i], -costs[i], PropChangeReason::UpgradeBuilding, true, true)) continue;
        Log::Warn("BuildingUpgrade: {0} x{1} could not be taken; the stage is not paid", EnumName(kMaterials[i]),
                  costs[i]);
        for (std::size_t k = 0; k < i; ++k)
            if (costs[k] > 0) props.AddProp(kMaterials[k], costs[k], PropChangeReason::UpgradeBuilding, true, false);
        return false;
    }
    return true;
}

// Null materials means that only the money is given back. Amounts of 0 or less are skipped.
void BuildingUpgrade::Refund(int money, const MergeProto::MapBuildingStageConfig* materials) {
    PropMgr& props = PropMgr::Instance();
    if (money > 0) props.AddProp(PropType::Money, money, PropChangeReason::UpgradeBuilding, true, false);
    if (!materials) return;
    const std::array<int, 4> costs = MaterialCosts(*materials);
    for (std::size_t i = 0; i < kMaterials.size(); ++i)
        if (costs[i] > 0) props.AddProp(kMaterials[i], costs[i], PropChangeReason::UpgradeBuilding, true, false);
}

BuildingUpgrade::Grant BuildingUpgrade::GrantStage(int buildingId) {
    Grant grant;
    // The progress is read again, because the camera glide and the coin flight have passed since
    // the caller's check. With nothing to build the grant goes back unfilled, which the caller
    // recognises by building id 0.
    const Progress p = ReadProgress(buildingId);
    if (!p.group || !p.levelConfig || !p.stageConfig || p.level >= p.levelCount - 1) {
        Log::Error("BuildingUpgrade.GrantStage: building {0} has no stage to build", buildingId);
        return grant;
    }
    PropMgr& props = PropMgr::Instance();
    grant.buildingId = buildingId;
    grant.completesLevel = p.completesLevel;

    if (const int exp = p.stageConfig->exp(); exp > 0) {
        // The experience has to be added before TryLevelUp so that the level check sees the new
        // total. Without experience the check is skipped and leveledUp keeps its default.
        props.AddProp(PropType::Exp, exp, PropChangeReason::UpgradeBuilding, false, false);
        grant.exp = exp;
        grant.leveledUp = GameUtil::TryLevelUp(false);
    }
    if (p.completesLevel && p.levelConfig->energy() > 0) {
        props.AddProp(PropType::Energy, p.levelConfig->energy(), PropChangeReason::UpgradeBuilding, false, false);
        grant.energy = p.levelConfig->energy();
    }

    // The grant carries the position after this stage: stage 1 of level 0 becomes stage 2 of level
    // 0, while a completing stage 3 of level 0 becomes stage 0 of level 1.
    grant.level = p.level;
    grant.stage = p.stage + 1;
    PlayerDataMgr::SetBuildingStage(buildingId, grant.stage);
    if (p.completesLevel) {
        grant.level = p.level + 1;
        grant.stage = 0;
        PlayerDataMgr::SetBuildingLevel(buildingId, grant.level);
        PlayerDataMgr::SetBuildingStage(buildingId, 0);
        // Levels count from 0, so with a levelCount of 3 this holds when level 2 is reached.
        if (buildingId == DialogSkipBuilding && grant.level == p.levelCount - 1)
            SaveMgr::SetBool(Key::UnlockBuildingDialogSkip, true);
        // The level's award is an item (a resource award is not given); it goes to the main board at once, so
        // that it is saved with the stage.
        if (p.levelConfig->has_award() && !p.levelConfig->award().isprop()) {
            grant.award = p.levelConfig->award();
            MergeGameMgr::Instance().GiveReward(&*grant.award, EntityCreateReason::BuildingUpgrade);
        }
        AttributionLogger::Instance().LogSingle("2_complete_building_act");
        // The reported level counts from 1 and is the one just reached: leaving level 0 reports 0
        // + 2 = 2.
        AnalyticsMgr::TrackEvent(
            "feature_upgrade",
            AnalyticsMgr::Params{{"feature_name", ConfigMgr::Instance().GetMapText(p.group->namekey(), AnalyticsLanguage)},
                                 {"feature_level", p.level + 2}});
    }
    return grant;
}

Engine::Vec3 BuildingUpgrade::BuildingScreenPoint(int buildingId) {
    MergeMapMgr& map = MergeMapMgr::Instance();
    const MergeMapBuilding* building = map.FindBuilding(buildingId);
    const Engine::Camera* camera = map.MapCamera();
    // Gives the zero point when the building, its node or the map camera is missing, so callers
    // always get a usable value.
    if (!building || !building->GetNode() || !camera) return {};
    const Engine::Vec3 screen = camera->WorldToScreen(building->GetNode()->WorldPosition());
    return {screen.x, screen.y, 0};
}

Engine::Vec3 BuildingUpgrade::CoinIconScreenPoint() {
    UITopWidget* top = GameUtil::GetTopWidget();
    Engine::Vec2 point{0, 0};
    // Without a top bar or a coin counter the flight starts from the screen origin instead of
    // being called off.
    if (top && !GameUtil::ScreenPointOf(top->GetFlyTarget(PropType::Money), point)) point = {0, 0};
    return ToVec3(point);
}

void BuildingUpgrade::Start(int buildingId) {
    // Returns at once; the caller learns nothing about the outcome, and refusals show only in the
    // log or not at all.
    RoutineTask::Get()->Run(UpgradeStageRoutine(buildingId));
}

// The result goes through the shared flag: false at the start and true only after coins and
// materials are both taken, so each early return means not paid. The stage is passed by value and
// stays valid across the waits.
Engine::Routine BuildingUpgrade::PayStageRoutine(int buildingId, MergeProto::MapBuildingStageConfig stage,
                                                 std::shared_ptr<bool> paid) {
    *paid = false;
    const int money = stage.costmoney();
    // A stage that costs no coins skips the flight and goes straight to the materials.
    if (money > 0) {
        UIMgr& ui = UIMgr::Instance();
        const Engine::Vec3 extra{CoinExtraScale, CoinExtraScale, CoinExtraScale};
        const Engine::Vec3 flying{CoinFlyScale, CoinFlyScale, CoinFlyScale};
        if (!ui.Open(UIId::ShowFlyCoin, Args(PropType::Money, CoinIconScreenPoint(), BuildingScreenPoint(buildingId),
                                             money, PropChangeReason::UpgradeBuilding, extra, flying))) {
            Log::Warn("BuildingUpgrade: the coin flight for building {0} could not start; the stage is not paid",
                      buildingId);
            co_return;
        }
        co_await GameUtil::WaitWhileOpen(UIId::ShowFlyCoin);
        // The coins are taken by the flight's screen, so once it has closed its view is asked
        // whether that worked. A missing view counts as not paid.
        const UIShowFlyCoinView* flight = UIMgr::Instance().GetView<UIShowFlyCoinView>(UIId::ShowFlyCoin);
        if (!flight || !flight->LastFlightPaid()) {
            Log::Warn("BuildingUpgrade: the coins of building {0} were not taken; the stage is not paid", buildingId);
            co_return;
        }
    }
    if (!PayMaterials(stage)) {
        // Only the coins are returned here. PayMaterials has already given back what it took, and
        // passing the stage would return materials twice.
        Refund(money, nullptr);
        co_return;
    }
    *paid = true;
}

Engine::Routine BuildingUpgrade::UpgradeStageRoutine(int buildingId) {
    UpgradeRunning runningNow;
    // Input stays blocked until this routine ends. The reward routine sets shorter blocks of its
    // own, leaving its screens open to taps.
    InputBlockScope lock;
    const Progress before = ReadProgress(buildingId);
    if (!before.group || !before.levelConfig || !before.stageConfig || before.level >= before.levelCount - 1) {
        Log::Warn("BuildingUpgrade: building {0} has no stage to build", buildingId);
        co_return;
    }
    if (!CanAffordStage(before.stageConfig)) co_return;
    // A copy, so that the price that was checked is also the price that is paid, whatever happens
    // to the configuration during the waits.
    const MergeProto::MapBuildingStageConfig stage = *before.stageConfig;

    MergeMapMgr& map = MergeMapMgr::Instance();
    // Shared, because the reward routine takes it over at the end. On an early return it dies here
    // and frees the map.
    auto busy = std::make_shared<MapBusy>(buildingId);
    // The bubble's own Build button has usually closed it already.
    map.CloseBuildingInfo();
    co_await Engine::WaitFrame();
    map.MoveCameraToBuilding(false, buildingId, {0, 0, 0}, false, false);
    co_await WaitCamera();

    auto paid = std::make_shared<bool>(false);
    co_await PayStageRoutine(buildingId, stage, paid);
    if (!*paid) co_return;

    const Grant grant = GrantStage(buildingId);
    if (grant.buildingId == 0) co_return;
    ZEventSystem::Dispatch(ZEventType::OnRefreshGameUpgradeList);
    // The stage is already stored at this point; a map that is not built merely goes without the
    // visual update.
    if (map.IsBuilt()) {
        map.RefreshDecorations();
        // Every stage changes the picture (the scaffold goes up with the first stage of a level, a level shows
        // its own picture).
        if (MergeMapBuilding* building = map.FindBuilding(buildingId)) building->RefreshVisual();
        map.PlayBuildingFinishEffect(buildingId, grant.level);
    }
    SoundMgr::Instance().PlaySound(AudioName::SFX_MAP_BUILDING_FINISH, 0.01f, 1);
    // Started as a routine of its own, so that this one can end and release its input block while
    // the celebration and the dialogue run.
    RoutineTask::Get()->Run(RewardRoutine(grant, std::move(busy)));
}

Engine::Routine BuildingUpgrade::UpgradeRewardRoutine(Grant grant) {
    // There is no guard to hand over here, so this path does not mark the map as busy.
    co_await RewardRoutine(std::move(grant), nullptr);
}

namespace {

Engine::Routine RewardRoutine(BuildingUpgrade::Grant grant, std::shared_ptr<MapBusy> busy) {
    UpgradeRunning runningNow;
    const ConfigMgr& config = ConfigMgr::Instance();
    MergeMapMgr& map = MergeMapMgr::Instance();
    UIMgr& ui = UIMgr::Instance();
    const int id = grant.buildingId;
    const MergeProto::MapBuildingConfigGroup* group = config.GetBuildingGroup(id);
    const MergeProto::MapBuildingConfig* level = config.GetBuilding(id, grant.level);
    // The grant already holds the advanced position, so this is the stage to be built next, and
    // the dialogue opened below belongs to it.
    const MergeProto::MapBuildingStageConfig* next = config.GetBuildingStage(id, grant.level, grant.stage);
    std::unique_ptr<PooledFlag> chosen;

    if (group) {
        // The building reached its last level: the celebration, over the building's frame.
        if (level && grant.level >= group->list_size() - 1) {
            {
                // Blocks input only during the delay; the scope closes before the celebration
                // opens.
                InputBlockScope wait;
                co_await GameUtil::GetWait(BuildingUpgrade::FinishDelayMs);
            }
            Engine::Vec3 lowerLeft{}, upperRight{};
            const MergeMapBuilding* building = map.FindBuilding(id);
            const Engine::Camera* camera = map.MapCamera();
            if (building && building->GetNode() && camera) {
                // The corners lie half the collider's size to each side of its offset. A size of 4
                // x 2 with offset (0, 1) gives (-2, 0) and (2, 2) in the building's space, which
                // are then converted to screen points.
                const Engine::Vec3 half{level->collidersizex() * 0.5f, level->collidersizey() * 0.5f, 0};
                const Engine::Vec3 centre{level->collideroffsetx(), level->collideroffsety(), 0};
                lowerLeft = camera->WorldToScreen(building->GetNode()->LocalToWorld(centre - half));
                upperRight = camera->WorldToScreen(building->GetNode()->LocalToWorld(centre + half));
            }
            if (ui.Open(UIId::BuildingFinish, Args(lowerLeft, upperRight)))
                co_await GameUtil::WaitWhileOpen(UIId::BuildingFinish);
            // The map screen's panels slide back as the celebration closes: the flights below go to the resource
            // bar on its top panel once it rests.
            co_await UIMainView::WaitForPanels();
        }

        // The experience and the energy fly from the building to the resource bar (already added).
        {
            InputBlockScope flights;
            const Engine::Vec3 from = BuildingUpgrade::BuildingScreenPoint(id);
            UITopWidget* top = GameUtil::GetTopWidget();
            std::vector<PropFlight*> running;
            for (const auto& [type, amount] : {std::pair{PropType::Exp, grant.exp}, std::pair{PropType::Energy, grant.energy}}) {
                if (amount <= 0) continue;
                ShowGetPropParam param;
                param.resource = type;
                param.amount = amount;
                param.reason = PropChangeReason::UpgradeBuilding;
                param.screenPos = {from.x, from.y};
                param.topWidget = top;
                // Marks the amount as already added: GrantStage did that, and with false the
                // flight would add it a second time.
                param.shown = true;
                // A null handle means that nothing flies, so only real flights are waited for. The
                // raw pointers stay valid because handles are never freed.
                if (PropFlight* flight = GameUtil::ShowGetProp(param)) running.push_back(flight);
            }
            // A named condition that refers to the list: a closure holding a copy of it as a temporary of the
            // co_await expression is destroyed twice by the compiler (its list freed twice).
            const std::function<bool()> anyInFlight = [&running] {
                for (const PropFlight* flight : running)
                    if (flight->InFlight()) return true;
                return false;
            };
            // The limit keeps the input block from lasting forever if a flight never reports its
            // last arrival.
            co_await WaitWhileAtMost(anyInFlight, MaxFlightWaitSeconds);
        }

        if (grant.leveledUp) {
            {
                InputBlockScope glow;
                UITopWidget* top = GameUtil::GetTopWidget();
                if (top) top->SetExpEffectVisible(true);
                co_await GameUtil::GetWait(BuildingUpgrade::LevelGlowMs);
                // The bar is fetched again, since the one from before the wait may be gone by now.
                if (UITopWidget* again = GameUtil::GetTopWidget()) again->SetExpEffectVisible(false);
            }
            if (ui.Open(UIId::LevelUp, Args(true))) co_await GameUtil::WaitWhileOpen(UIId::LevelUp);
            // Runs after a level-up only, because it looks for buildings unlocked at exactly the
            // player's current level.
            co_await BuildingUpgrade::UnlockTourRoutine();
        }
    }

    if (map.IsBuilt()) map.RebuildBadges();
    AnalyticsMgr::PlayInterstitial(InterstitialPlacement::building);

    if (next && next->dialogid() > 0) {
        // The flag is owned outside the dialogue, which gets only a pointer to the box, so it has
        // to live until the choice has been read below.
        chosen = std::make_unique<PooledFlag>();
        if (ui.Open(UIId::BuildingDialog, Args(id, true, chosen->Get()))) co_await GameUtil::WaitWhileOpen(UIId::BuildingDialog);
    }

    // Frees the map before the information bubble may open. The upgrade routine moved its
    // reference here, so this drops the last one.
    busy.reset();
    if (chosen) {
        // Read before the reset: afterwards the box is back in the pool and may belong to another
        // user.
        const bool upgradeChosen = chosen->Get()->Value();
        chosen.reset();
        // The dialogue reopened the bubble itself.
        if (upgradeChosen) co_return;
    }
    if (SaveMgr::GetBool(Key::AutoCheckUpgradeBuilding)) {
        // A result of 0 or less means that no building can be upgraded, and no bubble opens.
        if (const int first = GameUtil::FirstUpgradableBuilding(); first > 0) ui.Open(UIId::BuildingInfo, Args(first));
    }
}

} // namespace

Engine::Routine BuildingUpgrade::UnlockTourRoutine() {
    InputBlockScope lock;
    const auto& buildings = ConfigMgr::Instance().Buildings;
    if (!buildings) co_return;
    const int playerLevel = SaveMgr::GetInt(Key::CurLevel);
    MergeMapMgr& map = MergeMapMgr::Instance();
    for (const MergeProto::MapBuildingConfigGroup& group : buildings->groups()) {
        // Only an exact match is visited, so buildings unlocked at earlier levels are not shown
        // again. Several with the same level are visited one after another in configuration order.
        if (group.unlocklv() != playerLevel) continue;
        map.MoveCameraToBuilding(false, group.id(), {0, 0, 0}, false, false);
        // The badge effect waits for the glide to end, so that it plays with the building in view.
        // The pause after it holds the camera before the next stop.
        co_await WaitCamera();
        if (map.IsBuilt()) map.PlayBadgeUnlock(group.id());
        co_await GameUtil::GetWait(TourStepMs);
    }
}

} // namespace Game
