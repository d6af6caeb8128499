/*
 * Builds the town map from its template, moves and scales it under touches, the wheel and scripted
 * focus, and works out which buildings can take their next step. Init makes the nodes but leaves
 * the map hidden; SetActive shows the camera and registers the per-frame Tick, and Destroy undoes
 * both. Gestures write only targetPosition and targetScale, and UpdateMove and UpdateZoom then
 * bring the map root towards them, so it is the root that moves and not the camera. A focus drives
 * the root itself and keeps those targets in step, while Tick leaves gestures alone as long as
 * focusing, buildingBusy or inputLocked is set.
 */
#include "map/MergeMapMgr.h"

#include "core/FrameTicker.h"
#include "core/Log.h"
#include "core/PlayerDataMgr.h"
#include "core/ResMgr.h"
#include "core/RoutineTask.h"
#include "core/SaveMgr.h"
#include "core/ZEventSystem.h"
#include "core/config/ConfigMgr.h"
#include "engine/anim/Routine.h"
#include "engine/anim/Tween.h"
#include "engine/app/Context.h"
#include "engine/input/Input.h"
#include "engine/platform/Clock.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "systems/props/PropMgr.h"
#include "ui/GameUtil.h"
#include "ui/UIMgr.h"
#include "ui/UIViewRoot.h"

#include <algorithm>
#include <cmath>

namespace Game {

namespace {

// A function-local static is made on first use, so hooks can be set before any map exists. They
// outlive Destroy; Reset is what clears them.
MergeMapMgr::Hooks& HookSlot() {
    static MergeMapMgr::Hooks hooks;
    return hooks;
}

// A camera inside the map's own instance wins over one of the same name elsewhere in the loaded
// scenes. Null when neither exists.
Engine::Node* FindCamera(Engine::Node* instance) {
    if (instance)
        if (Engine::Node* own = instance->FindDescendant(MergeMapMgr::CameraName)) return own;
    if (!Engine::HasContext() || !Engine::Ctx().scenes) return nullptr;
    return Engine::Ctx().scenes->FindNode(MergeMapMgr::CameraName);
}

float Length(Engine::Vec2 v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}

int PlayerLevel() {
    return SaveMgr::GetInt(PlayerDataKey::CurLevel);
}

// All five costs must be covered, and an exact match is enough: 100 money pays a cost of 100.
// Nothing is spent here.
bool Affordable(const MergeProto::MapBuildingStageConfig& stage) {
    const PropMgr& props = PropMgr::Instance();
    return props.GetProp(PropType::Money) >= stage.costmoney() &&
           props.GetProp(PropType::BuildingMaterial1) >= stage.costmaterial1() &&
           props.GetProp(PropType::BuildingMaterial2) >= stage.costmaterial2() &&
           props.GetProp(PropType::BuildingMaterial3) >= stage.costmaterial3() &&
           props.GetProp(PropType::BuildingMaterial4) >= stage.costmaterial4();
}

// An unlocked building with levels left to build.
bool OpenForSteps(const MergeProto::MapBuildingConfigGroup& group, int playerLevel) {
    if (playerLevel < group.unlocklv() || group.list_size() == 0) return false;
    // The last entry of the list is the finished level: with 5 entries level 3 still has steps (3
    // < 4), level 4 has none.
    return PlayerDataMgr::GetBuildingLevel(group.id()) < group.list_size() - 1;
}

} // namespace

void MergeMapMgr::SetHooks(Hooks value) {
    HookSlot() = std::move(value);
}

const MergeMapMgr::Hooks& MergeMapMgr::GetHooks() {
    return HookSlot();
}

// ---- creation and life

void MergeMapMgr::Init() {
    // A second Init starts over. Without this the old nodes would stay in the scene beside the new
    // ones.
    if (IsBuilt() || mapInstance) Destroy();
    ResMgr* res = ResMgr::Instance();
    Engine::Node* instance = res ? res->Spawn(PrefabName::MERGE_MAP, nullptr) : nullptr;
    if (!instance) {
        Log::Error("MergeMapMgr.Init failed, the map template could not be made");
        return;
    }
    // The lifetime and mapInstance are set before the map_root check, so that the Destroy in its
    // failure branch has the spawned node to remove.
    mapLife = std::make_unique<Engine::Lifetime>();
    mapInstance = instance;
    mapRoot = instance->Find("map_root");
    if (!mapRoot) {
        Log::Error("MergeMapMgr.Init failed, the map template has no map_root");
        Destroy();
        return;
    }
    blockRoot = mapRoot->Find("block_root");
    buildingRoot = mapRoot->Find("building_root");
    decorateRoot = mapRoot->Find("decorate_root");
    hudRoot = mapRoot->Find("hud_root");
    Engine::Node* cameraNode = FindCamera(instance);
    mapCamera = cameraNode ? cameraNode->Get<Engine::Camera>() : nullptr;
    // Unlike a missing map_root this does not end Init: the size queries fall back, with
    // ViewHeight giving 0 and ScreenToWorld the origin.
    if (!mapCamera) Log::Error("MergeMapMgr.Init: no camera named {0}; the map cannot be seen", CameraName);

    // Both scales start equal, so UpdateZoom has no difference to work off on the first tick.
    scale = targetScale = InitScale;
    mapRoot->SetLocalScale(scale);
    if (cameraNode) cameraNode->SetActive(false);
    active = false;

    BuildMap();
    RefreshHuds();
    ZEventSystem::Regist(ZEventType::OnPropChange, this,
                         ZeventHandler::For(this, [this](const EventArgs& args) { OnPropChange(args); }));
}

// Works on a map that was never built or only half built. The order matters: SetActive needs
// mapCamera to switch it off, and the lifetime ends before the nodes go because the focus glide
// bound to it moves mapRoot. inputLocked, the scales and minScale survive; Reset restores those.
void MergeMapMgr::Destroy() {
    if (active) SetActive(false);
    ZEventSystem::Unregist(ZEventType::OnPropChange, this);
    mapLife.reset();
    if (Engine::Node* instance = mapInstance.Get()) instance->Destroy();
    mapInstance = mapRoot = blockRoot = buildingRoot = decorateRoot = hudRoot = nullptr;
    mapCamera = nullptr;
    tiles.clear();
    buildings.clear();
    decorates.clear();
    hudPool.clear();
    huds.clear();
    unknownArea = nullptr;
    focusing = false;
    buildingBusy = false;
    gestureMode = MapGestureMode::None;
    moveSpeed = 0;
    openedBuildingInfo = 0;
}

void MergeMapMgr::Reset() {
    Destroy();
    SetHooks({});
    inputLocked = false;
    hudsShown = false;
    scale = InitScale;
    targetScale = 1;
    minScale = MinScaleFloor;
    minScaleScreen = {};
}

// Multi-touch is on only while the map is, since the pinch needs two touches. Switching off also
// drops the gesture, so a finger still down does not go on dragging when the map returns.
void MergeMapMgr::SetActive(bool on) {
    if (Engine::HasContext() && Engine::Ctx().input) Engine::Ctx().input->SetMultiTouch(on);
    if (mapCamera) {
        Engine::Node* node = mapCamera->GetNode();
        if (node->IsActiveSelf() != on) node->SetActive(on);
    }
    active = on;
    if (on) {
        tickerLife = detail::RegisterTicked(this, TickPriority);
    } else {
        detail::UnregisterTicked(this);
        tickerLife = {};
        gestureMode = MapGestureMode::None;
    }
}

// ---- queries

Engine::Vec2 MergeMapMgr::GetMapPosition() const {
    if (!mapRoot) return {};
    const Engine::Vec3 p = mapRoot->LocalPosition();
    return {p.x, p.y};
}

// Takes the camera's own pixel area first, then the whole render surface. The fixed size at the
// end keeps the aspect usable when neither is there.
Engine::Vec2 MergeMapMgr::ScreenSize() const {
    if (mapCamera) {
        const Engine::Rect r = mapCamera->PixelRect();
        if (r.w > 0 && r.h > 0) return {r.w, r.h};
    }
    if (Engine::HasContext() && Engine::Ctx().render) return Engine::Ctx().render->ScreenSize();
    return {720, 1280};
}

float MergeMapMgr::ViewHeight() const {
    // The orthographic size is half the visible height: a size of 6 shows 12 units.
    return mapCamera ? 2 * mapCamera->OrthoSize() : 0;
}

Engine::Vec2 MergeMapMgr::ScreenToWorld(Engine::Vec2 screen) const {
    if (!mapCamera) return {};
    const Engine::Vec3 w = mapCamera->ScreenToWorld({screen.x, screen.y, 0});
    return {w.x, w.y};
}

// ---- gestures

void MergeMapMgr::Tick() {
    if (!IsBuilt()) return;
    // Stands before the early return below, so a resized screen gets new limits even during a
    // focus. The clamp follows because a new minimum may have changed the scale.
    if (ScreenSize() != minScaleScreen) {
        ComputeMinScale();
        ClampPosition();
    }
    if (focusing || buildingBusy || inputLocked) return;
    const Engine::Input& input = *Engine::Ctx().input;
    // A press on the UI never starts a drag. The inputs are read before the two updates, so a
    // target set in this tick already moves the map in the same tick.
    if (input.PointerPressed() && !GameUtil::IsPointerOverUI()) BeginMove();
    HandleTouches();
    HandleWheel();
    UpdateMove();
    UpdateZoom();
}

void MergeMapMgr::BeginMove() {
    // Only an idle map starts a move: a second finger pressed during a drag or pinch does not
    // reset the anchor.
    if (gestureMode != MapGestureMode::None || !Engine::HasContext()) return;
    gestureMode = MapGestureMode::Move;
    moveSpeed = 0;
    // The target starts where the map stands, which together with the zeroed speed stops a coast
    // still running.
    targetPosition = GetMapPosition();
    lastTouchWorld = ScreenToWorld(Engine::Ctx().input->PointerPos());
    Log::Debug("移动模式");
}

// Two or more touches pinch, one drags, none ends the gesture. When one finger of a pinch lifts,
// the mode stays Scale, so the remaining finger does nothing until it lifts too; otherwise the map
// would jump to it.
void MergeMapMgr::HandleTouches() {
    const Engine::Input& input = *Engine::Ctx().input;
    const int count = input.TouchCount();
    auto moved = [](const Engine::Touch& t) {
        return t.phase == Engine::TouchPhase::Move || t.delta.x != 0 || t.delta.y != 0;
    };
    if (count >= 2) {
        const Engine::Touch a = input.TouchAt(0);
        const Engine::Touch b = input.TouchAt(1);
        const float distance = Length(b.pos - a.pos);
        // The tick that enters Scale mode only records the distance, since lastPinchDistance is
        // still that of an earlier pinch. If it records 200 pixels and the next tick measures 250,
        // the target grows by 50 * PinchPerPixel.
        if (gestureMode == MapGestureMode::Scale && (moved(a) || moved(b))) {
            targetScale = std::clamp(targetScale + (distance - lastPinchDistance) * PinchPerPixel, minScale, GetMaxScale());
            // The midpoint of the fingers is the point UpdateZoom holds still.
            zoomPivot = (a.pos + b.pos) * 0.5f;
            Log::Debug("手势缩放, deltaDis {0} _destScale {1}", distance - lastPinchDistance, targetScale);
        } else if (gestureMode != MapGestureMode::Scale) {
            gestureMode = MapGestureMode::Scale;
            Log::Debug("缩放模式");
        }
        lastPinchDistance = distance;
    } else if (count == 0) {
        gestureMode = MapGestureMode::None;
    } else if (gestureMode == MapGestureMode::Move) {
        const Engine::Touch t = input.TouchAt(0);
        if (!moved(t)) return;
        const Engine::Vec2 w = ScreenToWorld(t.pos);
        // The target is kept inside the limits: a finger that pushed past an edge moves the map again as soon as
        // it turns back.
        const Engine::Vec2 limits = GetPositionLimits();
        const Engine::Vec2 next = targetPosition + (w - lastTouchWorld);
        targetPosition = {std::clamp(next.x, -limits.x, limits.x), std::clamp(next.y, -limits.y, limits.y)};
        // The anchor follows the finger, so each tick adds only the newest part of the movement to
        // the target.
        lastTouchWorld = w;
        Log::Debug("手势移动, _destPos ({0}, {1})", targetPosition.x, targetPosition.y);
    }
}

void MergeMapMgr::HandleWheel() {
    const Engine::Input& input = *Engine::Ctx().input;
    const float wheel = input.WheelDelta();
    if (wheel == 0 || GameUtil::IsPointerOverUI()) return;
    // Clamping the target itself means that turning the wheel past a limit stores nothing up: the
    // first turn back takes effect at once.
    targetScale = std::clamp(targetScale + wheel * WheelStep, minScale, GetMaxScale());
    zoomPivot = input.PointerPos();
}

void MergeMapMgr::UpdateMove() {
    const float dt = Engine::Ctx().clock->Delta();
    if (gestureMode == MapGestureMode::Move) {
        const Engine::Vec2 p = GetMapPosition();
        const Engine::Vec2 toTarget = targetPosition - p;
        const float squared = toTarget.x * toTarget.x + toTarget.y * toTarget.y;
        // Within 0.00001 units the map counts as arrived. This also keeps the division below away
        // from zero.
        if (squared < 1e-10f) return;
        const float distance = std::sqrt(squared);
        moveDirection = toTarget * (1 / distance);
        // The speed falls with the remaining distance, so the map slows as it nears the finger;
        // the minimum lets it finish instead of creeping.
        moveSpeed = std::max(distance * GlideFactor, MinGlideSpeed);
        // This step would pass the target, so the map lands on it. The zero speed means that
        // letting go now causes no coasting.
        if (distance < moveSpeed * dt) {
            SetMapPosition(targetPosition);
            moveSpeed = 0;
        } else {
            SetMapPosition(p + moveDirection * (moveSpeed * dt));
        }
    } else if (gestureMode == MapGestureMode::None && moveSpeed > 0) {
        // After release the map runs on in its last direction. The decay applies once per tick,
        // while the step is scaled by dt; below CoastStop the speed becomes 0 and the branch is no
        // longer entered.
        moveSpeed *= CoastDecay;
        if (moveSpeed < CoastStop) moveSpeed = 0;
        SetMapPosition(GetMapPosition() + moveDirection * (dt * moveSpeed));
    }
}

void MergeMapMgr::UpdateZoom() {
    const float difference = targetScale - scale;
    if (difference == 0) return;
    const float size = std::abs(difference);
    // Closes half of the gap per tick, at most ZoomStepMax: from 1.0 towards 1.2 the step is 0.1
    // unless the cap is smaller. Halving alone would never arrive, hence the snap; copysign gives
    // the direction.
    const float next =
        size <= ZoomSnap ? targetScale : scale + std::copysign(std::min(size * 0.5f, ZoomStepMax), difference);
    ZoomAt(zoomPivot, next);
}

void MergeMapMgr::ZoomAt(Engine::Vec2 screen, float newScale) {
    if (!mapRoot) return;
    newScale = std::clamp(newScale, minScale, GetMaxScale());
    if (newScale == scale) return;
    scale = newScale;
    // Keeps the map point under the given screen position in place. Its local position must be
    // read before the scale changes. With the root at 0 and the scale going from 1 to 2, a point
    // at x = 3 would land at 6, so the root shifts by 3 - 6 = -3 and the point is at 3 again. Near
    // an edge the final clamp may still move it.
    const Engine::Vec2 p = ScreenToWorld(screen);
    const Engine::Vec3 local = mapRoot->WorldToLocal({p.x, p.y, 0});
    mapRoot->SetLocalScale(scale);
    const Engine::Vec3 moved = mapRoot->LocalToWorld(local);
    const Engine::Vec3 position = mapRoot->LocalPosition();
    mapRoot->SetLocalPosition({position.x + p.x - moved.x, position.y + p.y - moved.y, 0});
    ClampPosition();
}

void MergeMapMgr::ZoomTo(Engine::Vec2 screen, float newScale) {
    // The target is set as well, or UpdateZoom would ease the map back to the old one.
    targetScale = std::clamp(newScale, minScale, GetMaxScale());
    ZoomAt(screen, targetScale);
}

void MergeMapMgr::SetMapPosition(Engine::Vec2 position) {
    if (!mapRoot) return;
    mapRoot->SetLocalPosition({position.x, position.y, 0});
    ClampPosition();
}

void MergeMapMgr::ClampPosition() {
    if (!mapRoot) return;
    const Engine::Vec2 limits = GetPositionLimits();
    const Engine::Vec3 p = mapRoot->LocalPosition();
    mapRoot->SetLocalPosition({std::clamp(p.x, -limits.x, limits.x), std::clamp(p.y, -limits.y, limits.y), 0});
}

// How far the root may lie from 0 each way before the view passes the map's edge, which takes the
// map as centred on its root. With a width of 30, scale 1, aspect 0.5 and a view height of 20, the
// view is 10 wide and x may run from -10 to 10.
Engine::Vec2 MergeMapMgr::GetPositionLimits() const {
    const Engine::Vec2 screen = ScreenSize();
    const float aspect = screen.y > 0 ? screen.x / screen.y : 1;
    const float view = ViewHeight();
    // A map smaller than the view (never at a scale within the limits) stays centred.
    return {std::max(0.f, (mapWidth * scale - aspect * view) / 2), std::max(0.f, (mapHeight * scale - view) / 2)};
}

// The smallest scale at which the map still fills the view both ways. For a 30 by 20 map, a view
// height of 20 and an aspect of 0.5, the width needs 10 / 30 and the height 20 / 20, so the result
// is 1 or the floor if that is larger. Recording the screen size lets Tick run this once per size.
void MergeMapMgr::ComputeMinScale() {
    const Engine::Vec2 screen = ScreenSize();
    minScaleScreen = screen;
    const float aspect = screen.y > 0 ? screen.x / screen.y : 1;
    const float view = ViewHeight();
    minScale = MinScaleFloor;
    if (mapWidth > 0) minScale = std::max(minScale, aspect * view / mapWidth);
    if (mapHeight > 0) minScale = std::max(minScale, view / mapHeight);
    targetScale = std::clamp(targetScale, minScale, GetMaxScale());
    // Raised at once and not eased, since a smaller map would show what lies beyond its edge. The
    // position is left to the caller to clamp.
    if (mapRoot && scale < minScale) {
        scale = minScale;
        mapRoot->SetLocalScale(scale);
    }
}

// ---- focus

namespace {

// Lowers what a focus raised, also when the routine is stopped half way.
struct FocusGuard {
    MergeMapMgr* mgr;
    bool blockInput;
    std::uint64_t run;
    // Points at the manager's own counter, so the guard sees at its end whether a newer focus has
    // started.
    std::uint64_t* current;
    bool* focusing;
    ~FocusGuard() {
        // Only the newest run may lower the flag. If run 2 has replaced run 1, the counter reads 2
        // and the guard of run 1 leaves focusing raised. The input block is undone by each run
        // that asked for it.
        if (*current == run) *focusing = false;
        if (blockInput)
            if (UIViewRoot* root = UIViewRoot::Instance()) root->UnblockInput();
    }
};

} // namespace

void MergeMapMgr::FocusBuilding(bool blockInput, int buildingId, Engine::Vec3 point, bool withUIOffset, bool instant) {
    const ConfigMgr& config = ConfigMgr::Instance();
    const MergeProto::MapBuildingConfigGroup* group = config.GetBuildingGroup(buildingId);
    const MergeProto::MapBuildingConfig* level =
        group ? config.GetBuilding(buildingId, PlayerDataMgr::GetBuildingLevel(buildingId)) : nullptr;
    // An unknown building or level starts no focus at all. A set mapRoot also vouches for mapLife
    // used below: Init makes both and Destroy clears both.
    if (!group || !level || !mapRoot) return;
    Engine::Vec2 spot{group->x(), group->y()};
    if (withUIOffset) spot = spot + Engine::Vec2{level->uiposx(), level->uiposy()};
    RoutineTask::Get()->Run(FocusRoutine(blockInput, spot, {point.x, point.y}, instant), mapLife->Token());
}

Engine::Routine MergeMapMgr::FocusRoutine(bool blockInput, Engine::Vec2 spot, Engine::Vec2 point, bool instant) {
    // A newer focus takes over: the older one's glide stops where it is.
    focusTween.Kill();
    // A replaced run recognises itself by this number after its wait.
    const std::uint64_t run = ++focusRuns;
    focusing = true;
    if (blockInput)
        if (UIViewRoot* root = UIViewRoot::Instance()) root->BlockInput();
    FocusGuard guard{this, blockInput, run, &focusRuns, &focusing};
    const Engine::Vec2 startPosition = GetMapPosition();
    const float startScale = scale;
    // Where the spot is now, in the coordinates of the root's position: with the root at 2, the
    // spot at 3 and scale 0.5 this is 3.5.
    const Engine::Vec2 startSpot = startPosition + spot * startScale;
    moveSpeed = 0;
    moveDirection = {};
    gestureMode = MapGestureMode::None;
    // At progress t the spot is t of the way from where it was to the point, and the scale t of the way to 1.
    auto apply = [this, spot, point, startSpot, startScale](float t) {
        t = std::clamp(t, 0.f, 1.f);
        const float s = std::clamp(startScale + (1 - startScale) * t, minScale, GetMaxScale());
        targetScale = s;
        scale = s;
        // The scale goes first, because SetMapPosition clamps with limits taken from it.
        mapRoot->SetLocalScale(s);
        // Solves position + spot * s = wanted place. With spot 3, startSpot 3.5, point 0 and a
        // start scale of 0.5, t = 0.5 gives s = 0.75 and a position of 1.75 - 2.25 = -0.5, which
        // puts the spot at 1.75, half way. Near the map's edge the clamp may keep it short of the
        // point.
        SetMapPosition(startSpot + (point - startSpot) * t - spot * s);
        // Read back after the clamp, so that the target is where the map really stands.
        targetPosition = GetMapPosition();
    };
    if (instant) {
        apply(1);
    } else {
        focusTween = Engine::Tweens::Value(mapLife->Token(), 0.f, 1.f, FocusSeconds, apply).Ease(Engine::Ease::Linear);
        co_await Engine::WaitTween(focusTween);
        // A newer focus killed this run's tween; applying the end state now would throw the map to
        // the old building.
        if (run != focusRuns) co_return;
        apply(1);
    }
    gestureMode = MapGestureMode::None;
}

// ---- the building information screen

void MergeMapMgr::OpenBuildingInfo(const MergeProto::MapBuildingConfigGroup* group) {
    if (!group || PlayerLevel() < group->unlocklv()) return;
    UIMgr& ui = UIMgr::Instance();
    if (ui.IsOpen(UIId::BuildingInfo)) {
        // The remembered id stands unless the hook supplies the building the screen really shows.
        // The same building leaves the screen alone; another one closes it first.
        int shown = openedBuildingInfo;
        if (const auto& hook = GetHooks().shownBuildingInfo)
            Engine::SafeCall("MergeMapMgr.shownBuildingInfo", [&] { shown = hook(); });
        if (shown == group->id()) return;
        ui.Close(UIId::BuildingInfo);
    }
    // Remembered only when the screen did open, so a failed Open leaves the previous id.
    if (ui.Open(UIId::BuildingInfo, Args(group->id()))) openedBuildingInfo = group->id();
}

void MergeMapMgr::OpenBuildingInfo(int buildingId) {
    OpenBuildingInfo(ConfigMgr::Instance().GetBuildingGroup(buildingId));
}

void MergeMapMgr::CloseBuildingInfo() {
    if (UIMgr::Instance().IsOpen(UIId::BuildingInfo)) UIMgr::Instance().Close(UIId::BuildingInfo);
}

// The building id is ignored: there is one flag for the whole map, so a single ClearBuildingBusy
// ends it whichever building set it.
void MergeMapMgr::SetBuildingBusy(int) {
    buildingBusy = true;
}

void MergeMapMgr::ClearBuildingBusy(int) {
    buildingBusy = false;
}

void MergeMapMgr::OnPropChange(const EventArgs& args) {
    // An event without a prop type is dropped; any real type refreshes every HUD, not only those
    // that need that prop.
    if (args.empty() || ArgAt<PropType>(args, 0, PropType::None) == PropType::None) return;
    for (const auto& hud : huds)
        if (hud) hud->RefreshProgress();
}

// ---- building steps

void MergeMapMgr::CollectUpgradeInfos(std::vector<UpgradeInfo>& list) const {
    const auto& table = ConfigMgr::Instance().Buildings;
    if (!table) return;
    const int playerLevel = PlayerLevel();
    const ConfigMgr& config = ConfigMgr::Instance();
    for (const auto& group : table->groups()) {
        if (!OpenForSteps(group, playerLevel)) continue;
        const int id = group.id();
        const int level = PlayerDataMgr::GetBuildingLevel(id);
        const int stage = PlayerDataMgr::GetBuildingStage(id);
        const MergeProto::MapBuildingConfig* levelConfig = config.GetBuilding(id, level);
        const MergeProto::MapBuildingStageConfig* stageConfig = config.GetBuildingStage(id, level, stage);
        // Each building is checked against the full stock on its own. With 100 money, two stages
        // costing 60 are both listed, although only one can be paid.
        if (!levelConfig || !stageConfig || !Affordable(*stageConfig)) continue;
        // The last stage of a level completes it: of 3 stages, 0 and 1 give Upstage and 2 gives
        // Upgrade.
        const bool last = stage >= levelConfig->stages_size() - 1;
        list.push_back({last ? UpgradeKind::Upgrade : UpgradeKind::Upstage, id});
    }
    // Entries are appended without clearing the list, but the sort covers everything in it, by
    // kind first and then by id.
    std::sort(list.begin(), list.end(), [](const UpgradeInfo& a, const UpgradeInfo& b) {
        return a.kind != b.kind ? a.kind < b.kind : a.buildingId < b.buildingId;
    });
}

std::vector<int> MergeMapMgr::UpgradableBuildingIds() const {
    std::vector<UpgradeInfo> infos;
    CollectUpgradeInfos(infos);
    std::vector<int> ids;
    ids.reserve(infos.size());
    for (const UpgradeInfo& info : infos)
        ids.push_back(info.buildingId);
    return ids;
}

// Adds up the current stage of each open building, affordable or not: needs of 3 and 5 give 8.
// Later stages, money and the player's stock do not enter into it.
std::array<int, 4> MergeMapMgr::SumMaterialNeeds() const {
    std::array<int, 4> sums{};
    const auto& table = ConfigMgr::Instance().Buildings;
    if (!table) return sums;
    const int playerLevel = PlayerLevel();
    for (const auto& group : table->groups()) {
        if (!OpenForSteps(group, playerLevel)) continue;
        const int id = group.id();
        const auto* stage = ConfigMgr::Instance().GetBuildingStage(id, PlayerDataMgr::GetBuildingLevel(id),
                                                                    PlayerDataMgr::GetBuildingStage(id));
        if (!stage) continue;
        sums[0] += stage->costmaterial1();
        sums[1] += stage->costmaterial2();
        sums[2] += stage->costmaterial3();
        sums[3] += stage->costmaterial4();
    }
    return sums;
}

bool MergeMapMgr::IsBuildingUnlocked(int buildingId) {
    const MergeProto::MapBuildingConfigGroup* group = ConfigMgr::Instance().GetBuildingGroup(buildingId);
    // An unknown id counts as locked; reaching exactly the unlock level is enough.
    return group && PlayerLevel() >= group->unlocklv();
}

} // namespace Game
