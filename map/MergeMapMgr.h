#pragma once
// The town map: the ground tiles, buildings, decorations, building huds and the fog of the unknown area under one
// root that the player pans with one finger (or the mouse) and zooms with two (the mouse wheel, or Left Alt and
// the mouse), seen through its own camera "MapCamera". It is built from the configuration tables when the board
// scene is entered and destroyed when it is left; the main map screen switches it on and off.
//
//   MergeMapMgr& map = MergeMapMgr::Instance();
//   map.Init();                                   // the board scene's set-up (SceneSwitcher hook)
//   map.SetActive(true);                          // the main map screen shows the town
//   map.FocusBuilding(false, 99, {0, 0, 0}, false, false);   // glide the bakery to the screen's centre
//   if (MergeMapBuilding* b = map.FindBuilding(99)) b->Refresh();
//   map.Destroy();                                // the board scene is left
//
// Coordinates: the camera never moves; the map moves under it through the position and uniform scale of
// "map_root". A building's spot (its group's X, Y in the map's units) is at world position + scale x spot. The
// scale stays within [minimum, 1.1]; the minimum (at least 0.6) is the smallest scale at which the map still
// covers the whole screen, and is worked out again whenever the screen's size changes. The position is clamped
// so that no edge of the map comes inside the screen.
//
// Gestures (every frame while active, unless focusing, busy or input-locked): a press that does not start over
// an interface element begins a move; the map glides toward the finger (speed 10 x distance per second, at
// least 10 units per second) and coasts when the finger lifts (x 0.9 per frame until below 1). Two fingers
// pinch (0.001 scale per pixel); the mouse wheel zooms about the pointer unless the pointer is over an
// interface element. The zoom steps half way toward its target each frame, at most 0.05.
//
// Taps: a building or its hud opens the building information screen (nothing for a locked building; an open
// screen for another building is closed first); the ground closes it. Drags never tap.
#include "board/UpgradeInfo.h"
#include "core/Singleton.h"
#include "core/Tickable.h"
#include "core/Variant.h"
#include "engine/anim/Routine.h"
#include "engine/anim/Tween.h"
#include "engine/base/Lifetime.h"
#include "engine/base/Math.h"
#include "engine/scene/Ref.h"
#include "gen/ResName.h"
#include "map/MergeMapObjects.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace Engine {
class Camera;
class Node;
} // namespace Engine

namespace MergeProto {
class MapBlockConfig;
class MapBuildingConfigGroup;
class MapDecorateConfig;
} // namespace MergeProto

namespace Game {

enum class MapGestureMode : std::int32_t { None = 0, Move = 1, Scale = 2 };

class MergeMapMgr : public Singleton<MergeMapMgr>, public Tickable {
    friend class Singleton<MergeMapMgr>;

public:
    static constexpr float MaxScale = 1.1f;
    static constexpr float MinScaleFloor = 0.6f;
    static constexpr float InitScale = 0.9f;
    static constexpr float GlideFactor = 10;
    static constexpr float MinGlideSpeed = 10;
    static constexpr float CoastDecay = 0.9f;
    static constexpr float CoastStop = 1;
    static constexpr float PinchPerPixel = 0.001f;
    static constexpr float ZoomStepMax = 0.05f;
    static constexpr float ZoomSnap = 0.01f;
    static constexpr float FocusSeconds = 0.5f;
    // Target scale change of one notch of the mouse wheel.
    static constexpr float WheelStep = 0.05f;
    // Ticks at this level of the frame ticker while active.
    static constexpr int TickPriority = 1;
    static constexpr const char* CameraName = "MapCamera";
    // The effects of a finished building step: 3 seconds, scaled by the larger tap-area side / 5.
    static constexpr float BuildingEffectSeconds = 3;
    static constexpr float BuildingEffectDivisor = 5;

    // What the map needs of the screens above it; app/ installs them.
    struct Hooks {
        // The building group id that the open building information screen shows (0 for none). Unset: the id
        // the map last opened it with.
        std::function<int()> shownBuildingInfo;
    };
    static void SetHooks(Hooks value);
    static const Hooks& GetHooks();

    // ---- creation and life
    // Builds the map from the MERGE_MAP template and the tables (a second call rebuilds it, also after the last
    // map went with its scene); the camera stays off until SetActive.
    void Init();
    // Destroys the map object and forgets every object, pool and handler. Init may run again after it.
    void Destroy();
    bool IsBuilt() const { return mapRoot.Get() != nullptr; }
    // On: multi-touch on, the camera on, ticking at level 1. Off: multi-touch off, the camera off, no ticks, no
    // gesture.
    void SetActive(bool active);
    bool IsActive() const { return active; }

    // ---- queries
    Engine::Camera* GetCamera() const { return mapCamera.Get(); }
    float GetScale() const { return scale; }
    float GetTargetScale() const { return targetScale; }
    float GetMinScale() const { return minScale; }
    // 1.1, or the smallest scale when a window far wider than the map needs more to be covered.
    float GetMaxScale() const { return std::max(MaxScale, minScale); }
    // The local position of map_root; zero without a map.
    Engine::Vec2 GetMapPosition() const;
    Engine::Vec2 GetTargetPosition() const { return targetPosition; }
    Engine::Vec2 GetMapSize() const { return {mapWidth, mapHeight}; }
    MapGestureMode GetGestureMode() const { return gestureMode; }
    float GetMoveSpeed() const { return moveSpeed; }
    Engine::Node* MapInstance() const { return mapInstance.Get(); }
    Engine::Node* MapRoot() const { return mapRoot.Get(); }
    Engine::Node* BlockRoot() const { return blockRoot.Get(); }
    Engine::Node* BuildingRoot() const { return buildingRoot.Get(); }
    Engine::Node* DecorateRoot() const { return decorateRoot.Get(); }
    Engine::Node* HudRoot() const { return hudRoot.Get(); }
    bool HudsShown() const { return hudsShown; }
    void SetHudsShownFlag(bool value) { hudsShown = value; }
    bool IsBuildingBusy() const { return buildingBusy; }
    void SetBuildingBusyFlag(bool value) { buildingBusy = value; }
    // A focus glide is running.
    bool IsFocusing() const { return focusing; }
    bool IsInputLocked() const { return inputLocked; }
    // The guide's building step locks the map's gestures until the building is tapped.
    void SetInputLocked(bool value) { inputLocked = value; }

    // ---- gestures
    void Tick() override;
    void BeginMove();
    void HandleTouches();
    // The mouse wheel: the target scale moves by WheelStep a notch, about the pointer.
    void HandleWheel();
    void UpdateMove();
    void UpdateZoom();
    // One zoom step: to scale (clamped) keeping the map point under the screen point where it is.
    void ZoomAt(Engine::Vec2 screen, float newScale);
    // Jumps to the scale (clamped) about the screen point and stays there: the target scale is set too.
    void ZoomTo(Engine::Vec2 screen, float newScale);
    void SetMapPosition(Engine::Vec2 position);
    void ClampPosition();
    Engine::Vec2 GetPositionLimits() const;
    void ComputeMinScale();

    // ---- focus
    // Glides (0.5 s, linear) or jumps the map so that the building's spot (its group's X, Y, plus the level's
    // UIPosX, UIPosY withUIOffset) ends at the world point (z ignored; the origin is the screen's centre) at
    // scale 1, the spot moving in a straight line on the screen meanwhile. blockInput raises the view root's input
    // blocker while it runs. Nothing when the group or its level entry is missing.
    void FocusBuilding(bool blockInput, int buildingId, Engine::Vec3 point, bool withUIOffset, bool instant);

    // ---- the building information screen
    // A tap on a building or its hud: nothing for an absent or locked group, nothing when the screen already
    // shows this group; else closes the screen when open and opens it with the group's id.
    void OpenBuildingInfo(const MergeProto::MapBuildingConfigGroup* group);
    void OpenBuildingInfo(int buildingId);
    // Closes the building bubble when it is open (a tap on the ground, its close button, the upgrade).
    void CloseBuildingInfo();
    // The building screen's step animation: the map takes no gestures and hides its huds meanwhile.
    void SetBuildingBusy(int buildingId);
    void ClearBuildingBusy(int buildingId);

    // ---- building steps
    // Appends the steps the player can pay now (coins and the four materials), sorted by kind (Upgrade: the
    // level's last stage, before Upstage) then by id. The caller owns the list.
    void CollectUpgradeInfos(std::vector<UpgradeInfo>& list) const;
    // The ids of CollectUpgradeInfos, in its order.
    std::vector<int> UpgradableBuildingIds() const;
    // Sums of CostMaterial1..4 over the current stage of every unlocked, unfinished building.
    std::array<int, 4> SumMaterialNeeds() const;
    // The player's level is at least the group's UnlockLv; false for an unknown id.
    static bool IsBuildingUnlocked(int buildingId);

    // ---- map objects
    void LayTiles(const std::vector<const MergeProto::MapBlockConfig*>& blocks, float unit);
    void PlaceBuildings(const std::vector<const MergeProto::MapBuildingConfigGroup*>& groups);
    void PlaceDecorates(const std::vector<const MergeProto::MapDecorateConfig*>& decorations);
    // Shows each decoration tied to a building by that building's level (InitShow flipped at every switch
    // level v with level >= v - 1).
    void RefreshDecorates();
    // A lock hud for every locked building, a progress hud for every unlocked unfinished one, none for a
    // finished one (its hud goes back to the pool).
    void RefreshHuds();
    // After the player's level or a building changed: every building's picture, the huds, the decorations.
    void RefreshBuildings();
    MergeMapHud* GetHud(int buildingId, bool take);
    MergeMapHud* TakeHud();
    void RecycleHud(MergeMapHud* hud);
    // The group's (X, Y) plus the level's (UIPosX, UIPosY) when the level is in the list; zero without a group.
    Engine::Vec2 GetHudPosition(int buildingId, int level) const;
    MergeMapHud* FindShownHud(int buildingId) const;
    MergeMapBuilding* FindBuilding(int buildingId) const;
    // Huds are shown when the building information screen is not open and no building step plays.
    void UpdateHudVisibility(bool force);
    void SetHudsShown(bool show, bool force);
    void RefreshHudTexts();
    void PlayHudUnlock(int buildingId);
    void PlayBuildingEffect(int buildingId, int level, PrefabName effect, float seconds, float divisor);
    void PlayFinishEffect(int buildingId, int level);
    void PlayCloudEffect(int buildingId, int level);

    // The objects (tests, the benchmark).
    const std::vector<MapTile>& Tiles() const { return tiles; }
    const std::vector<Engine::Ref<MergeMapBuilding>>& Buildings() const { return buildings; }
    const std::vector<DecorateEntry>& Decorates() const { return decorates; }
    const std::vector<Engine::Ref<MergeMapHud>>& Huds() const { return huds; }
    int HudPoolCount() const { return static_cast<int>(hudPool.size()); }
    MergeMapUnknownArea* UnknownArea() const { return unknownArea.Get(); }

    // ---- the names the screens use for the operations above
    void SetMapActive(bool on) { SetActive(on); }
    void UpdateBadgeVisibility(bool force) { UpdateHudVisibility(force); }
    void RefreshBadgeTexts() { RefreshHudTexts(); }
    void RebuildBadges() { RefreshHuds(); }
    void PlayBadgeUnlock(int buildingId) { PlayHudUnlock(buildingId); }
    void MoveCameraToBuilding(bool lockInput, int buildingId, Engine::Vec3 point, bool withUiOffset, bool immediate) {
        FocusBuilding(lockInput, buildingId, point, withUiOffset, immediate);
    }
    void SetBusy(int buildingId) { SetBuildingBusy(buildingId); }
    void ClearBusy(int buildingId) { ClearBuildingBusy(buildingId); }
    void RefreshDecorations() { RefreshDecorates(); }
    void PlayBuildingFinishEffect(int buildingId, int level) { PlayFinishEffect(buildingId, level); }
    void BeginMapDrag() { BeginMove(); }
    Engine::Camera* MapCamera() const { return GetCamera(); }
    float Zoom() const { return GetScale(); }
    bool IsCameraMoving() const { return IsFocusing(); }

    // Back to the state of a new process (tests): destroys the map and clears the hooks.
    void Reset();

private:
    MergeMapMgr() = default;

    void BuildMap();
    Engine::Routine FocusRoutine(bool blockInput, Engine::Vec2 spot, Engine::Vec2 point, bool instant);
    void OnPropChange(const EventArgs& args);
    Engine::Vec2 ScreenToWorld(Engine::Vec2 screen) const;
    Engine::Vec2 ScreenSize() const;
    float ViewHeight() const;

    Engine::Ref<Engine::Node> mapInstance, mapRoot, blockRoot, buildingRoot, decorateRoot, hudRoot;
    Engine::Ref<Engine::Camera> mapCamera;
    bool hudsShown = false;
    bool buildingBusy = false;
    bool active = false;
    float minScale = MinScaleFloor;
    float mapWidth = 0, mapHeight = 0;
    float scale = InitScale;
    bool focusing = false;
    bool inputLocked = false;
    std::vector<MapTile> tiles;
    std::vector<Engine::Ref<MergeMapBuilding>> buildings;
    std::vector<DecorateEntry> decorates;
    std::deque<Engine::Ref<MergeMapHud>> hudPool;
    std::vector<Engine::Ref<MergeMapHud>> huds;
    Engine::Ref<MergeMapUnknownArea> unknownArea;
    MapGestureMode gestureMode = MapGestureMode::None;
    Engine::Vec2 lastTouchWorld{};
    Engine::Vec2 targetPosition{};
    float moveSpeed = 0;
    Engine::Vec2 moveDirection{};
    float lastPinchDistance = 0;
    float targetScale = 1;
    Engine::Vec2 zoomPivot{};
    Engine::Vec2 minScaleScreen{};
    int openedBuildingInfo = 0;
    Engine::Tween focusTween;
    std::uint64_t focusRuns = 0;
    // Ends with the map (handlers, focus routines).
    std::unique_ptr<Engine::Lifetime> mapLife;
    Engine::LifetimeToken tickerLife;
};

} // namespace Game
