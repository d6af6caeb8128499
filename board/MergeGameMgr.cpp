/*
 * Runs the merge board from scene setup to teardown. EnterBoardScene builds the cameras, grid,
 * selector and touch input; SwitchBoard then loads a named board into that grid, saving the one
 * before it. Touch callbacks arrive as taps and drags and become calls on items, and DropOnCell
 * decides what a finished drag does. The raw pointers to the selected, dragged, sold and guided
 * items are shared state, so they must be cleared before the grid gives its items back to their
 * pool. Optional hooks connect guides, privileges and other systems, while results leave mostly as
 * ZEventSystem events.
 */
#include "board/MergeGameMgr.h"

#include "board/BoardSound.h"
#include "board/BuildingMaterialSpawner.h"
#include "board/MergeCell.h"
#include "board/MergeEntity.h"
#include "board/MergeGrid.h"
#include "board/MergeTouchInput.h"
#include "board/components/MergeBoosterComponent.h"
#include "core/Log.h"
#include "core/ParticleMgr.h"
#include "core/PlayerDataMgr.h"
#include "core/ResMgr.h"
#include "core/RoutineTask.h"
#include "core/SaveMgr.h"
#include "core/UIId.h"
#include "core/ZEventSystem.h"
#include "core/config/ConfigMgr.h"
#include "engine/anim/Routine.h"
#include "engine/app/Context.h"
#include "engine/base/Fail.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteVisual.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "systems/props/PropMgr.h"
#include "ui/GameUtil.h"
#include "ui/UILayers.h"
#include "ui/UIMgr.h"
#include "ui/UIViewRoot.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace Game {

namespace {

// Shared by both cameras; SetBoardViewRect writes it again with every fit, so that just x and y
// follow the board.
constexpr float kCameraZ = -100;
constexpr float kIndicatorSpeed = 5;
// Off the board: effects being prepared start here and are moved under their own node afterwards.
constexpr Engine::Vec3 kFarAway{9999, 0, 0};

// Asks a yes/no hook. The result starts as false and changes when the hook returns, so an unset
// hook reads as "no" to the callers.
template <class F> bool RunHook(std::string_view name, const F& hook) {
    bool result = false;
    if (hook) Engine::SafeCall(name, [&] { result = hook(); });
    return result;
}

// Notifies a hook that has no answer to give; an unset hook is skipped.
template <class F, class... A> void CallHook(std::string_view name, const F& hook, A&&... args) {
    if (hook) Engine::SafeCall(name, hook, std::forward<A>(args)...);
}

// Null without an engine context or scene service as well as for an unknown name, so callers have
// to check the result.
Engine::Node* FindSceneNode(std::string_view name) {
    if (!Engine::HasContext() || !Engine::Ctx().scenes) return nullptr;
    return Engine::Ctx().scenes->FindNode(name);
}

// Like the lookup, gives null instead of failing when there is no current scene to create the node
// in.
Engine::Node* CreateSceneNode(std::string_view name) {
    if (!Engine::HasContext() || !Engine::Ctx().scenes) return nullptr;
    Engine::Scene* scene = Engine::Ctx().scenes->Current();
    return scene ? scene->CreateNode(std::string(name)) : nullptr;
}

// A camera object of the board scene; made (looking at the board from z = -100) when the scene has none.
Engine::Camera* FindOrMakeCamera(std::string_view name, Engine::Node*& node, bool dragCamera) {
    // A camera already placed in the scene keeps its own depth, clear mode and layer mask; the
    // settings below apply to a newly made one.
    node = FindSceneNode(name);
    if (!node) {
        node = CreateSceneNode(name);
        if (!node) return nullptr;
        node->SetLocalPosition({0, 0, kCameraZ});
        Engine::Camera* camera = node->Add<Engine::Camera>();
        const int dragLayer = RenderLayers::GameDrag();
        // Turns the layer index into a mask bit: layer 8 gives 1 << 8 = 256. A negative index
        // gives 0, so the drag camera then draws no layer and the game camera draws all of them.
        const std::uint32_t dragBit = dragLayer >= 0 ? (1u << (dragLayer & 31)) : 0u;
        if (dragCamera) {
            // The drag camera renders on top of the game camera's picture and does not clear it,
            // which keeps the board visible behind the dragged item.
            camera->SetDepth(1);
            camera->SetClear(Engine::CameraClear::None);
            camera->SetLayerMask(dragBit);
        } else {
            // Leaves out the drag layer, otherwise a dragged item would be drawn by both cameras.
            camera->SetLayerMask(~dragBit);
        }
        return camera;
    }
    return node->Get<Engine::Camera>();
}

std::string Describe(Engine::Rect r) {
    return fmt::format("({0}, {1}, {2}, {3})", r.x, r.y, r.w, r.h);
}
std::string Describe(Engine::Vec2 v) {
    return fmt::format("({0}, {1})", v.x, v.y);
}

void SetCameraEnabled(Engine::Camera* camera, bool on) {
    if (camera && camera->IsEnabled() != on) camera->SetEnabled(on);
}

} // namespace

// The two transitions between the map and the board, run as routines of a RoutineTask.
struct MergeGameMgrRoutines {
    // Takes the name by value because the routine's frame must own it; a view of the caller's
    // string could dangle. There is no wait inside, so enteringBoard is true just while this body
    // runs through.
    static Engine::Routine Enter(std::string name) {
        MergeGameMgr& mgr = MergeGameMgr::Instance();
        mgr.enteringBoard = true;
        UIMgr::Instance().CloseAllExcept(MergeGameMgr::KeepScreens());
        mgr.ShowBoardScreens(true, name);
        ZEventSystem::Dispatch(ZEventType::OnRefreshBackGround);
        mgr.CheckUnlockCells();
        mgr.enteringBoard = false;
        co_return;
    }

    // Swaps the board screen for the map and may then offer a building to upgrade. A buildingId
    // above 0 is opened as given, 0 means look one up, and a negative one opens nothing.
    static Engine::Routine Leave(int buildingId) {
        MergeGameMgr& mgr = MergeGameMgr::Instance();
        // An item still in the hand is dropped over no cell, which sends it home unless the
        // pointer is over the inventory.
        mgr.OnDragEnded(nullptr);
        // Refused, with the board screen left open, while the map's screen is still to be built.
        if (!UIMgr::Instance().OpenInstead(UIId::Main, MergeGameMgr::KeepScreens())) co_return;
        // With this setting off the routine ends here: the map is open, but no building window
        // follows.
        if (!SaveMgr::GetBool(PlayerDataKey::AutoCheckUpgradeBuilding)) co_return;
        if (buildingId == 0) {
            const auto& hook = MergeGameMgr::GetHooks().firstUpgradeableBuilding;
            if (hook) {
                Engine::SafeCall("MergeGameMgr.firstUpgradeableBuilding", [&] { buildingId = hook(); });
            } else {
                buildingId = GameUtil::FirstUpgradableBuilding();
            }
        }
        // Also reached when the lookup found nothing, for example when the hook is set but gave no
        // building.
        if (buildingId <= 0) co_return;
        // A local of the routine, so input stays blocked across the wait and is released once the
        // window has been opened and the routine ends.
        InputBlockScope block;
        co_await GameUtil::GetWait(100);
        UIMgr::Instance().Open(UIId::BuildingInfo, Args(buildingId));
    }
};

// --- MergeEffectCombine ---

void MergeEffectCombine::Init(const std::vector<PrefabName>& list) {
    // Prepares one hidden instance of every listed effect under this node, so that showing the
    // indicator later is a matter of switching nodes on and off.
    Engine::Node* own = GetNode();
    if (!own) return;
    for (PrefabName effect : list) {
        ParticleObject* played = ParticleMgr::Instance().Play(effect, kFarAway.x, kFarAway.y, 0, false, nullptr);
        Engine::Node* particle = played ? played->Instance() : nullptr;
        // An effect that could not be played is left out of the list; asking ShowOnly for it later
        // hides the others and shows nothing.
        if (!particle) continue;
        particle->SetParent(own, false);
        particle->SetLocalPosition({0, 0, 0});
        particle->SetLocalScale(1.0f);
        particle->SetActive(false);
        effects.emplace_back(effect, played);
    }
}

// Activates the matching effect and deactivates the rest. An effect that was not passed to Init
// leaves the node empty.
void MergeEffectCombine::ShowOnly(PrefabName effect) {
    for (auto& [name, particle] : effects) {
        // The particle's node can have been destroyed apart from this list, hence the check before
        // touching it.
        Engine::Node* node = particle ? particle->Instance() : nullptr;
        if (node && !node->IsDestroyed()) node->SetActive(name == effect);
    }
}

void MergeEffectCombine::Release() {
    for (auto& entry : effects)
        ParticleMgr::Instance().ReleaseEffect(entry.second);
    // Forgets the particles once they are given back, so a second Release cannot return them
    // twice.
    effects.clear();
}

// --- hooks and keys ---

void MergeGameMgr::SetHooks(Hooks value) {
    // Replaces the whole set: a hook missing from the new value becomes unset, even when it was
    // set before.
    hooks = std::move(value);
}

// An unset nextMaterialSpawn asks the building-material spawner.
const MergeGameMgr::Hooks& MergeGameMgr::GetHooks() {
    if (!hooks.nextMaterialSpawn) hooks.nextMaterialSpawn = &BuildingMaterialSpawner::Next;
    return hooks;
}

// The screens that entering and leaving the board both leave open. The list is a function static,
// so the returned reference stays valid.
const std::vector<UIId>& MergeGameMgr::KeepScreens() {
    static const std::vector<UIId> screens = {UIId::DebugInfo,      UIId::ShowGetProp, UIId::ShowGetEntity,
                                              UIId::ShowPropChange, UIId::Offline,     UIId::PopText,
                                              UIId::GameLoading};
    return screens;
}

// Gives both boards their own set of save keys, so the orders and cache of one do not overwrite
// those of the other.
MergeGameMgr::MergeGameMgr() {
    boardKeys.emplace(std::string(MainBoardName),
                      BoardDataKeys{PlayerDataKey::DynamicOrderIdMain, PlayerDataKey::DynamicOrderMain,
                                    PlayerDataKey::CurOrderMain, PlayerDataKey::PastOrderMain,
                                    PlayerDataKey::CacheMain});
    boardKeys.emplace(std::string(MissionBoardName),
                      BoardDataKeys{PlayerDataKey::DynamicOrderIdMassion, PlayerDataKey::DynamicOrderMassion,
                                    PlayerDataKey::CurOrderMassion, PlayerDataKey::PastOrderMassion,
                                    PlayerDataKey::CacheMassion});
}

BoardDataKeys MergeGameMgr::GetBoardKeys(std::string_view name) const {
    // An unknown board name is no error here: it yields a default-constructed key set.
    auto it = boardKeys.find(name);
    return it == boardKeys.end() ? BoardDataKeys{} : it->second;
}

// --- scene and boards ---

void MergeGameMgr::FindSceneObjects() {
    // The node must exist under exactly this name, because ShowMergeIndicator looks it up again
    // and does nothing when it is missing.
    particleRoot = FindSceneNode("ParticleRoot");
    if (!particleRoot) particleRoot = CreateSceneNode("ParticleRoot");
    Engine::Node* node = nullptr;
    // The same local receives both camera nodes, so the first has to be stored before the second
    // call overwrites it.
    gameCamera = FindOrMakeCamera("GameCamera", node, false);
    gameCameraNode = node;
    dragCamera = FindOrMakeCamera("GameDragCamera", node, true);
    dragCameraNode = node;
}

// Builds the scene side of the board. The grid stays empty until SwitchBoard loads a board into
// it, and a non-null grid is what marks the scene as entered.
void MergeGameMgr::EnterBoardScene() {
    if (grid) LeaveBoardScene(); // entered twice: the first visit ends properly
    // The Enter and Leave routines get a token of this lifetime as their owner, which ties them to
    // this visit.
    sceneLife = std::make_unique<Engine::Lifetime>();
    FindSceneObjects();

    ResMgr* res = ResMgr::Instance();
    gridNode = res ? res->Spawn(PrefabName::MERGE_GRID, nullptr) : nullptr;
    // Without the resource manager or the prefab a bare node takes its place, so the grid still
    // gets a root.
    if (!gridNode) gridNode = CreateSceneNode("MERGE_GRID");
    grid = std::make_unique<MergeGrid>(gridNode.Get());

    selector = res ? res->Spawn(PrefabName::MERGE_SELECTOR, gridNode.Get()) : nullptr;
    if (selector) {
        // Hidden until Select puts it on an item.
        selector->SetActive(false);
        Engine::Node* show = selector->Find("show");
        selectorSprite = show ? show->Get<Engine::SpriteVisual>() : nullptr;
    }

    // The callbacks capture this manager, and LeaveBoardScene stops the input again. The last one
    // lets the input code turn a world position into a cell of the current grid.
    MergeTouchInput::Instance().Start(
        gameCamera.Get(), [this](MergeCell* cell) { OnCellTapped(cell); },
        [this](MergeCell* cell) { OnDragStarted(cell); },
        [this](Engine::Vec2 position, MergeCell* cell) { OnDragMoved(position, cell); },
        [this](MergeCell* cell) { OnDragEnded(cell); }, [this](Engine::Vec2 position) { return GetCellAt(position); });

    if (!effectCombine) {
        effectCombineNode = FindSceneNode(MergeEffectCombine::kNodeName);
        if (!effectCombineNode) effectCombineNode = CreateSceneNode(MergeEffectCombine::kNodeName);
        if (effectCombineNode) {
            effectCombine = effectCombineNode->GetOrAdd<MergeEffectCombine>();
            effectCombine->Init({PrefabName::EFFECT_MERGE_NORMAL_IDLE, PrefabName::EFFECT_CLOCK_SPEEDUP,
                                 PrefabName::EFFECT_CREATOR_IDLE});
            // Scale 0 is the hidden state of the indicator; ShowMergeIndicator grows it from
            // there.
            effectCombineNode->SetLocalScale(0.0f);
        }
    }
}

// Tears the visit down in an order that matters: item pointers are dropped first, then the grid is
// saved and cleared, then the nodes go. Clearing the grid earlier would leave the pointers aimed
// at pooled items.
void MergeGameMgr::LeaveBoardScene() {
    // SwitchBoard returns early when the requested name equals this one, so a name kept from the
    // last visit would stop the same board from loading into the next, empty grid.
    boardName.clear();
    indicatorTween.Kill();
    indicatorTween = Engine::Tween{};
    StopSelectorAnimation();
    draggedEntity = nullptr;
    hoverCell = nullptr;
    dragShowsTargets = false;
    selectedEntity = nullptr;
    // Has to come before the grid is reset, since the held sale also points at one of its cells.
    DropHeldSale();
    if (grid) {
        // A grid without a name has had no board loaded, so there is nothing to write.
        if (!grid->Name().empty()) grid->Save();
        grid->Clear();
        grid.reset();
    }
    gridConfig.reset();
    pointerOverInventory = false;
    if (selector && !selector->IsDestroyed()) selector->Destroy();
    selector = nullptr;
    selectorSprite = nullptr;
    if (gridNode && !gridNode->IsDestroyed()) gridNode->Destroy();
    gridNode = nullptr;
    particleRoot = nullptr;
    gameCamera = nullptr;
    dragCamera = nullptr;
    gameCameraNode = nullptr;
    dragCameraNode = nullptr;
    // Asks for an existing instance first, so that leaving does not create the input service just
    // to stop it.
    if (MergeTouchInput::HasInstance()) MergeTouchInput::Instance().Stop();
    // The particles are children of the node destroyed below; they go back to their manager before
    // that happens.
    if (effectCombine) effectCombine->Release();
    effectCombine = nullptr;
    if (effectCombineNode && !effectCombineNode->IsDestroyed()) effectCombineNode->Destroy();
    effectCombineNode = nullptr;
    // The board's effects and their pools go with it.
    if (ParticleMgr::HasInstance()) ParticleMgr::Instance().ClearEffects();
    // These are plain pointers to items the grid has just given back.
    guideEntities.clear();
    sceneLife.reset();
}

// Loads another board into the grid of the entered scene. An empty name picks the first configured
// board, and asking for the board already shown does nothing.
void MergeGameMgr::SwitchBoard(std::string_view name) {
    std::string target(name);
    if (target.empty()) {
        const auto& boards = ConfigMgr::Instance().Boards;
        if (boards && boards->list_size() > 0) target = boards->list(0);
    }
    if (target.empty() || target == boardName) return;
    if (!grid) {
        Log::Error("MergeGameMgr.SwitchBoard({0}): the board scene is not entered", target);
        return;
    }
    // Fetched before anything is torn down, so a missing configuration leaves the current board
    // running.
    std::optional<MergeProto::MergeGridConfig> config = ConfigMgr::Instance().GetGridConfig(target, true);
    if (!config) {
        Log::Error("MergeGameMgr.SwitchBoard: no grid configuration for {0}", target);
        return;
    }
    // The board being left keeps its last changes: it is saved before it is cleared.
    OnDragEnded(nullptr);
    // The drag has ended by now, so the held item is back in a place the save covers. Selection
    // and held sale are dropped too, because Clear below must not leave pointers to old items
    // behind.
    Select(nullptr);
    DropHeldSale();
    if (!grid->Name().empty()) grid->Save();
    grid->Clear();
    // The effects of the board left go with it.
    if (ParticleMgr::HasInstance()) ParticleMgr::Instance().ClearEffects();

    boardName = target;
    // Moved into the member before loading, so the reference handed to the grid outlives this
    // function.
    gridConfig = std::move(config);
    // Null when there is no record to read; the grid is then loaded from the configuration with a
    // null record. A record that exists is pooled and goes back right after loading.
    MergeGridData* record = ReadBoardData(boardName);
    grid->LoadForGame(boardName, *gridConfig, record);
    if (record) MergeGridData::Release(record);
    // Tells the info display that nothing is selected, now that the new board is in place.
    Select(nullptr);
    // Works on the lists the load has just filled, so it cannot run earlier.
    ReturnPrivilegeItems();
}

MergeGridData* MergeGameMgr::ReadBoardData(std::string_view name) {
    return BoardSaveData::ReadBoardFile(name);
}

// Opens or closes the two board screens and switches the cameras with them, so the board is not
// rendered behind the map.
void MergeGameMgr::ShowBoardScreens(bool show, std::string_view name) {
    if (show) {
        UIMgr::Instance().Open(UIId::GameBackground);
        UIMgr::Instance().Open(UIId::Game, Args(std::string(name)));
        ZEventSystem::Dispatch(ZEventType::OnGameCheckPopChain);
    } else {
        UIMgr::Instance().Close(UIId::GameBackground);
        UIMgr::Instance().Close(UIId::Game);
    }
    // Does nothing for a camera that is missing, which is the case when the board scene is not
    // entered.
    SetCameraEnabled(gameCamera.Get(), show);
    SetCameraEnabled(dragCamera.Get(), show);
}

void MergeGameMgr::EnterBoard(std::string_view name) {
    // An empty name counts as the main board. The play time is stored while the saved value is 0
    // or less: entering at 340 stores 340, and later entries keep it. Entering at 0 stores 0, so
    // the next entry tries again.
    if ((name.empty() || name == MainBoardName) && SaveMgr::GetFloat(PlayerDataKey::EnterMergeTimePerDay) <= 0) {
        // The saved play time is the fallback; the hook's value replaces it when a hook is set and
        // returns.
        float playTime = SaveMgr::GetFloat(PlayerDataKey::MergeTime);
        if (hooks.mergePlayTime)
            Engine::SafeCall("MergeGameMgr.mergePlayTime", [&] { playTime = hooks.mergePlayTime(); });
        SaveMgr::SetFloat(PlayerDataKey::EnterMergeTimePerDay, playTime);
    }
    // Without an entered scene there is no lifetime to tie the routine to, so it gets one that
    // does not end.
    Engine::LifetimeToken owner = sceneLife ? sceneLife->Token() : Engine::LifetimeToken::Forever();
    RoutineTask::Get()->Run(MergeGameMgrRoutines::Enter(std::string(name)), owner);
}

void MergeGameMgr::LeaveBoard(int buildingId) {
    Engine::LifetimeToken owner = sceneLife ? sceneLife->Token() : Engine::LifetimeToken::Forever();
    RoutineTask::Get()->Run(MergeGameMgrRoutines::Leave(buildingId), owner);
}

// --- cameras ---

void MergeGameMgr::SetBoardViewRect(Engine::Rect rect) {
    // Fits the board into a screen rectangle. Both cameras and their nodes are needed, as is a
    // grid for the size, so a call before the scene is entered has no effect.
    if (!grid || !gameCamera || !dragCamera || !gameCameraNode || !dragCameraNode) return;
    // Reckons 0.95 units per cell: a board of 7 by 9 cells needs 6.65 by 8.55 units.
    const Engine::Vec2 needSize{static_cast<float>(grid->Width()) * 0.95f, static_cast<float>(grid->Height()) * 0.95f};
    float size = 0;
    Engine::Vec2 pos{};
    GameUtil::FitCamera(rect, needSize, size, pos, FitAnchor::T);
    Log::Info("view rect {0} needSize {1} size {2} pos {3}", Describe(rect), Describe(needSize), size, Describe(pos));
    for (Engine::Camera* camera : {gameCamera.Get(), dragCamera.Get()})
        camera->SetOrthoSize(size);
    // Both cameras get the same size and position; otherwise an item would jump on the screen when
    // it changes to the drag layer.
    for (Engine::Node* node : {gameCameraNode.Get(), dragCameraNode.Get()})
        node->SetLocalPosition({pos.x, pos.y, kCameraZ});
}

void MergeGameMgr::ShowBoardCamera(bool on) {
    // Switches the camera's node, whereas ShowBoardScreens switches the camera component, so
    // neither call overwrites the other's setting.
    if (gameCameraNode && gameCameraNode->IsActiveSelf() != on) gameCameraNode->SetActive(on);
}

float MergeGameMgr::GetCameraSize() const {
    // The fallback keeps callers working with a usable size while there is no camera.
    return gameCamera ? gameCamera->OrthoSize() : 6.4f;
}

Engine::Vec2 MergeGameMgr::ScreenToWorld(Engine::Vec2 point) const {
    // Without a camera the answer is the origin, which a caller cannot tell from a real point
    // there.
    if (!gameCamera) return {};
    const Engine::Vec3 world = gameCamera->ScreenToWorld(Engine::Vec3(point, 0));
    return {world.x, world.y};
}

Engine::Vec2 MergeGameMgr::WorldToScreen(Engine::Vec2 point) const {
    if (!gameCamera) return {};
    const Engine::Vec3 screen = gameCamera->WorldToScreen(Engine::Vec3(point, 0));
    return {screen.x, screen.y};
}

Engine::Vec2 MergeGameMgr::CellToScreen(const MergeCell* cell) const {
    if (!cell || !gameCamera) return {};
    const Engine::Vec3 world = CellWorldPosition(cell);
    return WorldToScreen({world.x, world.y});
}

void MergeGameMgr::SetInventoryButtonPosition(Engine::Vec2 screenPoint) {
    // Stored in world units as the camera stands now. After the view rectangle changes, the
    // position has to be set again to match the button.
    inventoryButtonPosition = ScreenToWorld(screenPoint);
}

Engine::Vec3 MergeGameMgr::CellWorldPosition(const MergeCell* cell) const {
    if (!cell) return {};
    // A cell's position is local to the node holding the cells. That node is preferred, the grid's
    // root comes next, and with neither the local position is returned unchanged.
    const Engine::Vec3 local(cell->Position(), 0);
    Engine::Node* root = grid ? grid->CellsRoot() : nullptr;
    if (!root && grid) root = grid->Root();
    return root && !root->IsDestroyed() ? root->LocalToWorld(local) : local;
}

// --- input ---

void MergeGameMgr::OnCellTapped(MergeCell* cell) {
    if (!cell || cell->IsBlocked()) return;
    // A closed cell answers every tap with dust, sound and a shake, but the level tip appears just
    // for a cell that has an unlock level.
    if (!cell->IsOpen()) {
        if (cell->UnlockLevel() > 0) ShowTip(cell, MergeTipReason::LockByLevel);
        ParticleMgr::Instance().PlayOnceAtCell(cell, PrefabName::EFFECT_SAND_DUST, 0);
        PlayBoardSound(AudioName::SFX_MERGE_CLOB_CLICK);
        cell->Shake();
        return;
    }
    MergeEntity* item = cell->GetEntity();
    if (!item) return;
    // Sent before the selection is looked at, so a first tap that merely selects is announced too.
    ZEventSystem::Dispatch(ZEventType::OnTouchEntity, Args(item));
    // The first tap selects and a further tap on the same item acts. While taps are locked, every
    // tap counts as a first one.
    if (item != selectedEntity || tapLocked) {
        Select(item);
        return;
    }
    // While a guide has listed items, the others can still be selected but not used.
    if (HasGuideEntities() && !IsGuideEntity(item)) return;
    if (item->OnTapped()) {
        if (grid) grid->StopHint();
        // Passes the current selection and not the tapped item: acting can remove the item, which
        // clears the selection through OnEntityRemoved.
        ZEventSystem::Dispatch(ZEventType::OnShowEntityInfo, Args(selectedEntity));
    }
}

void MergeGameMgr::OnDragStarted(MergeCell* cell) {
    // A drag already running blocks a second one, so draggedEntity stands for one item at a time
    // until EndDrag clears it.
    if (!cell || cell->IsBlocked() || !cell->IsOpen() || dragLocked || draggedEntity) return;
    MergeEntity* item = cell->GetEntity();
    if (!item || item->IsDisabled()) return;
    const MergeProto::MergeEntityConfig* config = item->Config();
    if (!config || config->nomove()) return;
    if (HasGuideEntities()) {
        // A guide with listed items lets no other item be dragged; this is checked before any
        // state changes, so a refusal leaves nothing to undo.
        if (!IsGuideEntity(item)) return;
        CallHook("MergeGameMgr.setDraggingGuidedItem", hooks.setDraggingGuidedItem, true);
    }
    if (grid) grid->StopHint();
    item->BeginDrag();
    draggedEntity = item;
    hoverCell = nullptr;

    // An item that acts on others turns the board into a map of its targets. EndDrag takes all of
    // this back.
    if (item->AppliesToOthers() && grid) {
        dragShowsTargets = true;
        PrefabName mark = PrefabName::None;
        // An upgrade card wins over a booster and a booster over a splitter. A booster with global
        // use does not match the second case, as it is not aimed at one target.
        if (item->UpgradeComp()) {
            mark = PrefabName::EFFECT_ITEM_LEVELUP;
        } else if (const MergeBoosterComponent* booster = item->BoosterComp();
                   booster && booster->Config() && !booster->Config()->globaluse()) {
            mark = booster->Config()->addcount() ? PrefabName::EFFECT_STOCK_ADD_IDLE : PrefabName::EFFECT_ITEM_LEVELUP;
        } else if (item->DivideComp()) {
            mark = PrefabName::EFFECT_SCISSOR;
        }
        grid->ForEachCell([item, mark](MergeCell* each) {
            if (MergeEntity* target = each->GetEntity(); target && target != item) {
                bool isCombine = false;
                const bool takes = target->CanAccept(item, isCombine);
                target->SetDisplayState(takes ? DisplayState::Normal : DisplayState::Hide);
                // The mark is for targets the item would act on; those it would just stack or
                // merge with stay plain.
                if (takes && !isCombine && mark != PrefabName::None) target->ShowMarkEffect(true, mark);
            }
            each->SetDimState(DisplayState::Hide);
        });
    }

    // Clearing the selection sends an info event with no item, so the event for the dragged item
    // must follow it or the display would stay empty.
    Select(nullptr);
    ZEventSystem::Dispatch(ZEventType::OnShowEntityInfo, Args(item));
    ZEventSystem::Dispatch(ZEventType::OnStartDragEntity, Args(item));
}

void MergeGameMgr::OnDragMoved(Engine::Vec2 position, MergeCell* cell) {
    MergeEntity* item = draggedEntity;
    if (!item) return;
    item->MoveTo(position.x, position.y);
    // With the board editor active the item just follows the pointer, with no indicator.
    if (RunHook("MergeGameMgr.editorActive", hooks.editorActive)) return;
    // The rest runs when the pointer enters another cell, so CanAccept is not asked again for
    // every small movement.
    if (cell == hoverCell) return;
    hoverCell = cell;

    // None stands for the plain merge effect, which ShowMergeIndicator fills in.
    PrefabName effect = PrefabName::None;
    if (const MergeBoosterComponent* booster = item->BoosterComp();
        booster && booster->Config() && !booster->Config()->addcount() && !booster->Config()->globaluse()) {
        effect = PrefabName::EFFECT_CLOCK_SPEEDUP;
    } else if (item->DivideComp()) {
        effect = PrefabName::EFFECT_CREATOR_IDLE;
    }
    bool show = false;
    // A covered cell never takes a drop, so it shows no indicator either.
    if (hoverCell && hoverCell != item->Cell() && hoverCell->IsOpen() && !dropLocked) {
        if (MergeEntity* target = hoverCell->GetEntity(); target && target != item) {
            bool isCombine = false;
            show = target->CanAccept(item, isCombine);
        }
    }
    ShowMergeIndicator(show ? hoverCell : nullptr, effect);
}

void MergeGameMgr::OnDragEnded(MergeCell* cell) {
    EndDrag(cell, true);
}

MergeCell* MergeGameMgr::GetCellAt(Engine::Vec2 worldPos) const {
    return grid ? grid->GetCellAt(worldPos) : nullptr;
}

// The one place a drag ends. The dragged item is forgotten first, so that a merge which destroys it during the
// drop (and so reaches OnDraggedEntityRemoved) finds no drag to end: the drag ends once, with one
// OnStopDragEntity.
void MergeGameMgr::EndDrag(MergeCell* cell, bool dropped) {
    MergeEntity* item = draggedEntity;
    if (!item) return;
    draggedEntity = nullptr;
    hoverCell = nullptr;

    if (dropped) item->EndDrag(); // a removed item is already on its way back to the pool
    dragShowsTargets = false;
    if (grid) {
        // Undoes the dimming and marks on every cell, whether or not this drag set them. It runs
        // ahead of the drop, while the items are still where OnDragStarted found them.
        grid->ForEachCell([](MergeCell* each) {
            if (MergeEntity* other = each->GetEntity()) {
                other->SetDisplayState(DisplayState::Normal);
                other->ShowMarkEffect(false, PrefabName::None);
            }
            each->SetDimState(DisplayState::Normal);
        });
    }
    if (dropped && !DropOnCell(item, cell)) return; // stored in the inventory: the drop ends there

    // Also reached with dropped false, when the item was removed during the drag: the indicator
    // still shrinks and listeners still hear that the drag is over.
    ShowMergeIndicator(nullptr, PrefabName::None);
    ZEventSystem::Dispatch(ZEventType::OnStopDragEntity);
}

// Tries the inventory first, then a return home, then the item on the cell, then the empty cell.
// False means the item went into the inventory; every other outcome returns true, including a drop
// that was refused.
bool MergeGameMgr::DropOnCell(MergeEntity* item, MergeCell* cell) {
    // Read before the drop: a merge gives the item back to its pool, and the merge result may be that object.
    const bool guided = IsGuideEntity(item);
    bool taken = false;
    // When the inventory does not take the item, the drop carries on below as an ordinary one.
    if (pointerOverInventory && grid && grid->PutIntoInventory(item)) {
        if (guided) CallHook("MergeGameMgr.setStoredGuidedItem", hooks.setStoredGuidedItem);
        Select(nullptr);
        return false;
    }
    MergeCell* source = item->Cell();
    // None of these cells can receive the item, so it goes back and is selected, which makes a
    // short drag on its own cell act like a first tap.
    if (!cell || dropLocked || cell->IsBlocked() || cell == source || !cell->IsOpen()) {
        item->ReturnToCell();
        Select(item);
    } else if (MergeEntity* target = cell->GetEntity(); target && target != item) {
        // From here on the dragged item must not be used, as the drop may have put it back into
        // the pool. The selection therefore goes to whatever now stands on the cell.
        if (target->AcceptDrop(item)) {
            taken = true;
            Select(cell->GetEntity());
            if (grid)
                grid->ForEachNeighbour(
                    cell, [](MergeCell* next) { next->TryOpen(false); }, false);
        } else {
            const MergeProto::MergeEntityConfig* targetConfig = target->Config();
            // A target that is in motion, disabled or fixed cannot make room, so the dragged item
            // goes home instead.
            if (target->IsMoving() || target->IsDisabled() || !targetConfig || targetConfig->nomove()) {
                item->ReturnToCell();
            } else {
                // Pushed aside: the target makes room and goes to the free cell nearest to the drop (the cell
                // the dragged item left is free by then).
                target->SetCell(nullptr);
                // Taking the new cell frees the old one, and that is why the search comes after
                // it. An item dragged from (0, 0) onto one at (2, 3) takes (2, 3), and the other
                // can at worst land on (0, 0).
                item->SetCell(cell);
                item->ReturnToCell();
                MergeCell* free = grid ? grid->FindFreeCellNear(cell) : nullptr;
                if (free) {
                    target->SetCell(free);
                    target->ReturnToCell();
                } else if (grid) {
                    // Without a free cell the pushed item waits in the cache, so it is not lost.
                    grid->PushToCache(target);
                    ZEventSystem::Dispatch(ZEventType::OnRefreshCacheList);
                }
            }
            PlayBoardSound(AudioName::SFX_MERGE_FAILED);
            Select(item);
        }
    } else {
        item->SetCell(cell);
        item->ReturnToCell();
        Select(item);
    }
    MarkDirty();
    if (guided) {
        CallHook("MergeGameMgr.setDraggingGuidedItem", hooks.setDraggingGuidedItem, false);
        // Only an accepted drop counts as the guided merge; moving or returning the item just ends
        // the guided drag.
        if (taken) CallHook("MergeGameMgr.mergedGuidedItem", hooks.mergedGuidedItem);
    }
    return true;
}

// --- selection and display ---

void MergeGameMgr::Select(MergeEntity* item) {
    // Moves the selection, or clears it for null. The info event at the end is sent in both cases,
    // even for the item already selected, so it also serves as a refresh.
    if (item) {
        selectedEntity = item;
        if (selector && !selector->IsDestroyed()) {
            // An item without a cell puts the frame at the origin of the cells.
            const Engine::Vec2 p = item->Cell() ? item->Cell()->Position() : Engine::Vec2{};
            Engine::Node* parent = grid && grid->CellsRoot() ? grid->CellsRoot() : gridNode.Get();
            // The grid's cell node can differ from the parent the frame was spawned under; cell
            // positions fit only under the former.
            if (parent && selector->Parent() != parent) selector->SetParent(parent, false);
            selector->SetLocalPosition({p.x, p.y, 0});
            selector->SetActive(true);
            PlaySelectorAnimation();
        }
        item->PlaySelectPulse();
        PlayBoardSound(AudioName::SFX_MERGE_ITEM_CLICK);
    } else {
        selectedEntity = nullptr;
        if (selector && !selector->IsDestroyed()) selector->SetActive(false);
        StopSelectorAnimation();
    }
    ZEventSystem::Dispatch(ZEventType::OnShowEntityInfo, Args(selectedEntity));
}

void MergeGameMgr::StopSelectorAnimation() {
    // Ended handles are dropped: the manager outlives the tween service they came from, and an old handle must
    // never stop a later tween.
    selectorIntro.Kill();
    selectorIntro = Engine::Tween{};
    selectorLoop.Kill();
    selectorLoop = Engine::Tween{};
}

void MergeGameMgr::PlaySelectorAnimation() {
    StopSelectorAnimation();
    if (!selector || selector->IsDestroyed()) return;
    using Engine::Ease;
    using Engine::Tweens;
    // The start values of the intro, set directly because a stopped animation may have left the
    // frame at any scale or alpha.
    selector->SetLocalScale(0.75f);
    if (selectorSprite) selectorSprite->SetAlpha(0.75f);
    Engine::Node* node = selector.Get();
    Engine::SpriteVisual* sprite = selectorSprite.Get();
    selectorIntro = Tweens::Sequence(node);
    // Overshoots and settles: 0.75 to 1.05, to 0.97, to 1, taking 0.13 + 0.07 + 0.1 = 0.3 seconds.
    selectorIntro.Then(Tweens::Scale(node, 1.05f, 0.13f).Ease(Ease::OutSine))
        .Then(Tweens::Scale(node, 0.97f, 0.07f).Ease(Ease::InSine))
        .Then(Tweens::Scale(node, 1.0f, 0.1f).Ease(Ease::OutSine));
    if (sprite) selectorIntro.With(Tweens::Fade(sprite, node, 1.0f, 0.2f));
    selectorIntro.AtComplete([this, node, sprite] {
        // The frame may have been replaced or dropped since the intro began; the loop must not
        // start on the old node.
        if (node != selector.Get()) return;
        selectorLoop = Tweens::Sequence(node);
        if (sprite) {
            selectorLoop.Then(Tweens::Fade(sprite, node, 0.75f, 0.6f).Ease(Ease::OutSine));
            selectorLoop.With(Tweens::Scale(node, 0.97f, 0.6f).Ease(Ease::OutSine));
        } else {
            selectorLoop.Then(Tweens::Scale(node, 0.97f, 0.6f).Ease(Ease::OutSine));
        }
        // One round of the breathing loop is 0.6 seconds down, this pause and 0.6 seconds up, 1.3
        // seconds in all.
        selectorLoop.Wait(0.1f);
        if (sprite) {
            selectorLoop.Then(Tweens::Fade(sprite, node, 1.0f, 0.6f).Ease(Ease::InSine));
            selectorLoop.With(Tweens::Scale(node, 1.0f, 0.6f).Ease(Ease::InSine));
        } else {
            selectorLoop.Then(Tweens::Scale(node, 1.0f, 0.6f).Ease(Ease::InSine));
        }
        // Repeats without end, so StopSelectorAnimation is what stops it.
        selectorLoop.Repeat(-1);
    });
}

void MergeGameMgr::ShowMergeIndicator(MergeCell* cell, PrefabName effect) {
    // Also covers a drag event that comes when the scene's nodes are already gone.
    if (!FindSceneNode("ParticleRoot") || !effectCombine || !effectCombineNode || effectCombineNode->IsDestroyed())
        return;
    // The running tween is stopped where it is, and the new one starts from the scale reached so
    // far.
    indicatorTween.Kill();
    Engine::Node* node = effectCombineNode.Get();
    float to = 0;
    if (cell) {
        const Engine::Vec3 p = CellWorldPosition(cell);
        // Keeps the node's own depth. With no cell the node stays where it is, so the effect
        // shrinks in place.
        node->SetLocalPosition({p.x, p.y, node->LocalPosition().z});
        effectCombine->ShowOnly(effect == PrefabName::None ? PrefabName::EFFECT_MERGE_NORMAL_IDLE : effect);
        to = 1;
    }
    // 5 units of scale a second (0 -> 1 in 0.2 s), measured on one axis of the uniform scale.
    const float duration = std::abs(to - node->LocalScale().x) / kIndicatorSpeed;
    // Because the time depends on the remaining distance, turning round halfway stays even: from
    // 0.4 it takes 0.12 seconds up to 1 but 0.08 down to 0.
    indicatorTween = Engine::Tweens::Scale(node, to, duration).Ease(Engine::Ease::OutCubic);
    indicatorTween.AtComplete([this] { indicatorTween = {}; });
}

void MergeGameMgr::ShowTextAtCell(MergeCell* cell, BoardTextColour colour, std::string_view key) {
    if (!cell || !grid) return;
    const Engine::Vec3 world = CellWorldPosition(cell);
    const Engine::Vec2 screen = WorldToScreen({world.x, world.y});
    // Set only at the side columns: on a board 7 wide, column 0 gives false, column 6 gives true
    // and columns 1 to 5 leave it empty. On a board one column wide the first test wins.
    std::optional<bool> sideHint;
    if (cell->X() == 0) {
        sideHint = false;
    } else if (cell->X() == grid->Width() - 1) {
        sideHint = true;
    }
    ZEventSystem::Dispatch(ZEventType::OnGameShowText, Args(screen, std::string(key), colour, sideHint));
}

void MergeGameMgr::ShowTip(MergeCell* cell, MergeTipReason reason) {
    // Maps a reason to a text, a sound, both or neither, and plays them at the end in one place.
    if (!cell) return;
    std::string_view key;
    AudioName sound = AudioName::None;
    switch (reason) {
    case MergeTipReason::NotEnough:
        key = "EntityNotEnough";
        break;
    case MergeTipReason::Charging:
        key = "CreatorCharging";
        sound = AudioName::SFX_MERGE_BAN;
        break;
    case MergeTipReason::GridFull:
        key = "CreateorGridFull";
        sound = AudioName::SFX_MERGE_BOARD_FULL;
        break;
    case MergeTipReason::NoEnergy:
        // Running out of energy is answered by a hook in place of a text, so without that hook
        // nothing is shown.
        CallHook("MergeGameMgr.openNoEnergyChain", hooks.openNoEnergyChain);
        break;
    case MergeTipReason::BoxLocked:
        key = "BoxLocked";
        break;
    case MergeTipReason::AnotherBoxUnlocking:
        key = "AnotherBoxUnlocking";
        break;
    case MergeTipReason::InventoryFull:
        key = "InventoryFull";
        break;
    // A disabled item answers with the sound alone.
    case MergeTipReason::Disable:
        sound = AudioName::SFX_MERGE_BAN;
        break;
    case MergeTipReason::LockByLevel:
        key = "CellLockedByLevel";
        break;
    case MergeTipReason::NoFormula:
    case MergeTipReason::None:
    case MergeTipReason::Success:
        break;
    }
    if (!key.empty()) ShowTextAtCell(cell, BoardTextColour::Normal, key);
    if (sound != AudioName::None) PlayBoardSound(sound);
}

void MergeGameMgr::ShowSpawnPopText(MergeEntity* item, bool isNew, bool popOnSpawn) {
    // Says nothing while a guide runs. Otherwise a new item's message takes precedence over the
    // one for its level, so at most one text appears.
    if (!item || RunHook("MergeGameMgr.guideRunning", hooks.guideRunning)) return;
    if (isNew) {
        ShowTextAtCell(item->Cell(), BoardTextColour::Blue, "NewItem");
        return;
    }
    if (!popOnSpawn) return;
    // The number in each key is one above the stored level: level 2 uses the key ending in Lv3.
    // Levels outside 2 to 4 show nothing.
    switch (item->Level()) {
    case 2:
        ShowTextAtCell(item->Cell(), BoardTextColour::Purple, "PopOnSpawnAtLv3");
        break;
    case 3:
        ShowTextAtCell(item->Cell(), BoardTextColour::Blue, "PopOnSpawnAtLv4");
        break;
    case 4:
        ShowTextAtCell(item->Cell(), BoardTextColour::Yellow, "PopOnSpawnAtLv5");
        break;
    default:
        break;
    }
}

void MergeGameMgr::CheckNewGenerator(MergeEntity* item) {
    if (!item || !item->CreatorComp()) return;
    if (PlayerDataMgr::IsCreatorSeen(item->Id(), item->Level())) return;
    // Up to player level 2 the window is skipped, yet the generator is still marked as seen below,
    // so this method will not announce it later either.
    if (SaveMgr::GetInt(PlayerDataKey::CurLevel) > 2)
        UIMgr::Instance().Open(UIId::NewCreator, Args(item->Id(), item->Level()));
    PlayerDataMgr::SetCreatorSeen(item->Id(), item->Level());
}

void MergeGameMgr::CheckUnlockCells() {
    // Held back while the main view is shown.
    if (!mainViewShown) ZEventSystem::Dispatch(ZEventType::OnCheckUnlockCell);
}

// --- items and rewards ---

void MergeGameMgr::DropHeldSale() {
    // A sold item stays out of the pool so that the sale can be undone. Releasing it here makes
    // the sale final.
    if (soldEntity) MergeEntity::Release(soldEntity);
    soldEntity = nullptr;
    soldCell = nullptr;
}

// Takes the item off the board but keeps the object, with its state, for UndoSell. An item without
// a price above 0 cannot be sold.
bool MergeGameMgr::Sell(MergeEntity* item) {
    if (!item || !grid) return false;
    const MergeProto::MergeEntityConfig* config = item->Config();
    if (!config || config->price() <= 0) return false;
    DropHeldSale(); // only the last sale can be undone
    // Read before SetCell(nullptr) below, as the item no longer knows its cell after that.
    soldCell = item->Cell();
    soldEntity = item;
    item->Show(false, 0);
    item->SetCell(nullptr);
    grid->OnEntityRemoved(item);
    // Clears the selection when it was this item, so the frame does not stay on an empty cell.
    OnEntityRemoved(item);
    grid->MarkDirty();
    PropMgr::Instance().AddProp(ResourceType::Money, config->price(), PropChangeReason::SellEntity, true, false);
    ParticleMgr::Instance().PlayOnceAtCell(soldCell, PrefabName::EFFECT_ITEM_DISAPPEAR, 2);
    RequestOrderCheck();
    return true;
}

void MergeGameMgr::UndoSell() {
    if (!soldEntity || !soldCell || !grid) return;
    const MergeProto::MergeEntityConfig* config = soldEntity->Config();
    if (!config || config->price() <= 0) return;
    // The cell is chosen before paying but kept only once the payment went through, so that a refused payment
    // leaves the sale as it was (still undoable later).
    MergeCell* target = soldCell->GetEntity() ? grid->FindFreeCellNear(soldCell) : soldCell;
    // The price goes back as a negative amount. After a sale for 50, a player left with 30 is
    // refused, and nothing has been changed by then.
    if (!PropMgr::Instance().AddProp(ResourceType::Money, -config->price(), PropChangeReason::UndoSellEntity, true,
                                     false))
        return;
    MergeEntity* item = soldEntity;
    // The item is in play again, so the held sale must forget it; a later DropHeldSale would
    // otherwise release an item that is on the board.
    soldEntity = nullptr;
    soldCell = nullptr;
    if (!target) {
        // A board without a free cell sends the item to the cache.
        grid->PushToCache(item);
        ZEventSystem::Dispatch(ZEventType::OnRefreshCacheList);
    } else {
        ParticleMgr::Instance().PlayOnceAtCell(target, PrefabName::EFFECT_MERGE_NORMAL, 0);
        item->SetCell(target);
        item->SnapToCell();
        item->Show(true, 0);
    }
    grid->MarkDirty();
    RequestOrderCheck();
}

void MergeGameMgr::GiveReward(const MergeProto::MergePropConfig* config, EntityCreateReason reason) {
    // Handles items only: a prop reward is ignored here.
    if (!config || config->isprop()) return;
    MergeProto::MergeOrderEntity entity;
    entity.set_id(config->entityid());
    entity.set_lv(config->entitylv());
    entity.set_count(config->count());
    GiveReward(&entity, reason);
}

void MergeGameMgr::GiveReward(const MergeProto::MergeOrderEntity* entity, EntityCreateReason reason) {
    if (!entity) return;
    // A count of 0 or less still gives one item.
    const int count = std::max(1, entity->count());
    // The live cache is used just when the main board is the one loaded, because the items belong
    // to that board.
    if (grid && boardName == MainBoardName) {
        for (int i = 0; i < count; ++i)
            grid->AddToCache(entity->id(), entity->lv(), reason);
        // Sent once after the loop, so the list is redrawn once however many items were added.
        ZEventSystem::Dispatch(ZEventType::OnRefreshCacheList);
        RequestOrderCheck();
        return;
    }
    // The mission board, or no board loaded at all: the items wait for the main board's next load (never lost).
    PlayerDataMgr::AddPendingReward(entity->id(), entity->lv(), count, MainBoardName);
}

void MergeGameMgr::PushToCache(MergeEntity* item) {
    if (!grid || !item) return;
    grid->PushToCache(item);
    RequestOrderCheck();
}

void MergeGameMgr::TakeFromCache(Engine::Vec2 screenPoint) {
    if (!grid) return;
    // The grid works in world units, so the screen point is converted with the current camera
    // first.
    grid->TakeFromCache(ScreenToWorld(screenPoint));
    RequestOrderCheck();
}

const std::vector<MergeEntity*>* MergeGameMgr::GetCache() const {
    // Hands out the grid's own list, not a copy: it changes with the grid and ends with it. Null
    // means no board scene, while an empty list means an empty cache.
    return grid ? &grid->Cache() : nullptr;
}

void MergeGameMgr::ReturnPrivilegeItems() {
    // An unset hook counts as no privilege, so the items are then moved out.
    if (!grid || RunHook("MergeGameMgr.inventoryPrivilegeActive", hooks.inventoryPrivilegeActive)) return;
    std::vector<MergeEntity*>& privilege = grid->MutablePrivilegeInventory();
    if (privilege.empty()) return;
    std::vector<MergeEntity*>& inventory = grid->MutableInventory();
    std::vector<MergeEntity*>& cache = grid->MutableCache();
    for (MergeEntity* item : privilege) {
        // The size is read again for every item as the list grows. With 5 of 6 slots used and
        // three items to return, the first goes into the inventory and the other two into the
        // cache.
        if (static_cast<int>(inventory.size()) < grid->InventorySlots()) {
            inventory.push_back(item);
        } else {
            cache.push_back(item);
        }
    }
    // Each pointer now stands in another list; leaving it here as well would list the item twice.
    privilege.clear();
    grid->MarkDirty();
    ZEventSystem::Dispatch(ZEventType::OnRefreshCacheList);
}

void MergeGameMgr::ClearInventoryMarks() {
    if (!grid) return;
    grid->ForEachUsableEntity(
        [](MergeEntity* item) {
            // The flag is cleared right after the glow starts, so an item glows once for each time
            // it was placed.
            if (!item->PlacedFromInventory()) return;
            item->PlayPlacedGlow();
            item->SetPlacedFromInventory(false);
        },
        false, false);
}

void MergeGameMgr::RequestOrderCheck() {
    ZEventSystem::Dispatch(ZEventType::RequestCheckOrdersState);
}

void MergeGameMgr::MarkDirty() {
    if (grid) grid->MarkDirty();
}

void MergeGameMgr::OnEntityRemoved(MergeEntity* item) {
    // To be called while the item is being taken away, so the selection does not keep pointing at
    // an object the pool may hand out again.
    if (item && item == selectedEntity) Select(nullptr);
}

void MergeGameMgr::OnDraggedEntityRemoved(MergeEntity* item) {
    // Ends the drag without a drop: the item is already leaving, so it must not be put on a cell.
    if (item && item == draggedEntity) EndDrag(nullptr, false);
}

void MergeGameMgr::OnEntityFormulaChanged(MergeEntity* item) {
    // The info display shows the selected item, so changes to other items are not announced.
    if (item && item == selectedEntity) ZEventSystem::Dispatch(ZEventType::OnSelectEntityFormulaChange, Args(item));
}

// --- queries ---

int MergeGameMgr::CountFreeCells() const {
    return grid ? grid->CountFreeCells() : 0;
}

bool MergeGameMgr::IsBoardStuck() {
    // Stuck means no free cell and no pair to merge. The cheaper count comes first, and the pair
    // search runs just on a full board.
    if (!grid || grid->CountFreeCells() > 0) return false;
    return grid->FindMergePair(false, 0).first == nullptr;
}

bool MergeGameMgr::HasUsableEntity(int id, int level) const {
    if (!grid) return false;
    bool found = false;
    // The visit cannot be stopped early, so the flag is set on a match and never set back.
    grid->ForEachUsableEntity(
        [&](MergeEntity* item) {
            if (item->Id() == id && item->Level() == level) found = true;
        },
        false, false);
    return found;
}

// --- guide list ---

void MergeGameMgr::AddGuideEntity(MergeEntity* item) {
    // The list holds each item once and does not own it.
    if (item && !IsGuideEntity(item)) guideEntities.push_back(item);
}

void MergeGameMgr::ClearGuideEntities() {
    guideEntities.clear();
}

bool MergeGameMgr::IsGuideEntity(const MergeEntity* item) const {
    // Compares addresses, not ids. A pooled object can come back as another item, so the list has
    // to be cleared before its items are reused.
    return item && std::find(guideEntities.begin(), guideEntities.end(), item) != guideEntities.end();
}

bool MergeGameMgr::HasGuideSpawnOverride() const {
    // One value other than 0 is enough; three zeros mean there is no override.
    return guideSpawnOverride[0] != 0 || guideSpawnOverride[1] != 0 || guideSpawnOverride[2] != 0;
}

} // namespace Game
