#pragma once
// Runs the board while the board scene is loaded. Owns the one MergeGrid and switches it between the boards
// "main" and "massion"; receives the board's touch input (tap, drag start, drag move, drop) and turns it into
// selection, item actions, moves, pushes and merges; shows the selector frame and the merge indicator; sells
// items and undoes the last sale; shows short texts and tips over cells; hands out item rewards; fits the
// board cameras to the free part of the screen; carries the guide's input restrictions.
//
// What the board needs of the layers above it (the board screen, the map, the guide) goes through the hooks
// of MergeGameMgr::Hooks, which app/ installs; unset hooks do nothing.
#include "board/BoardSaveData.h"
#include "board/BoardTypes.h"
#include "core/PlayerDataKey.h"
#include "core/SaveRecords.h"
#include "core/Singleton.h"
#include "engine/anim/Tween.h"
#include "engine/base/Lifetime.h"
#include "engine/base/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "gen/ResName.h"
#include "proto/merge_config.pb.h"

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {
class Camera;
class Node;
class SpriteVisual;
} // namespace Engine

namespace Game {

class ParticleObject;

// The player data keys of one board's orders and pending rewards.
struct BoardDataKeys {
    PlayerDataKey dynamicOrderId = PlayerDataKey::None;
    PlayerDataKey dynamicOrders = PlayerDataKey::None;
    PlayerDataKey currentOrders = PlayerDataKey::None;
    PlayerDataKey pastOrders = PlayerDataKey::None;
    PlayerDataKey cache = PlayerDataKey::None;
};

// Holder of the merge indicator effects, on a scene object named "MergeEffectCombine".
class MergeEffectCombine : public Engine::Component {
public:
    static constexpr std::string_view kNodeName = "MergeEffectCombine";
    // Takes each effect from the particle manager far away, parents it here at zero, deactivated.
    void Init(const std::vector<PrefabName>& effects);
    // Activates the effect `effect` and deactivates the others.
    void ShowOnly(PrefabName effect);
    // Gives every effect back to the particle manager.
    void Release();

private:
    std::vector<std::pair<PrefabName, ParticleObject*>> effects;
};

class MergeGameMgr : public Singleton<MergeGameMgr> {
public:
    // What the board asks of the layers above it. app/ installs them; each may be left unset.
    struct Hooks {
        // The board screen: hand the item in for a finished order; true when it did.
        std::function<bool(MergeEntity*)> tryHandInForOrder;
        // The board screen is open (its top widget exists).
        std::function<bool()> boardScreenOpen;
        // The guide: a step is active (pop texts stay quiet).
        std::function<bool()> guideRunning;
        // The guide's reports: a guided generator was tapped (whether or not it produced), a guided item starts
        // (true) or ends (false) a drag, it went into the inventory, it was taken by the item it was dropped on.
        std::function<void()> markGeneratorTapped;
        // A generator tapped while it cools down, with diamonds able to finish it: the cool-down window for it.
        std::function<void(MergeEntity* item)> openCooldownWindow;
        std::function<void(bool)> setDraggingGuidedItem;
        std::function<void()> setStoredGuidedItem;
        std::function<void()> mergedGuidedItem;
        // The editor application runs (covers, automatic outputs and state effects behave as in the editor).
        std::function<bool()> editorActive;
        // The editor's option to hide covers.
        std::function<bool()> editorHidesCovers;
        // The first building that can be upgraded now (0 or less: none).
        std::function<int()> firstUpgradeableBuilding;
        // The next building-material output of a series, or none.
        std::function<std::optional<MergeProto::MergeSpawnInfoConfig>(int serial)> nextMaterialSpawn;
        // The out-of-energy pop-up chain.
        std::function<void()> openNoEnergyChain;
        // The inventory privilege is active (5 more inventory slots).
        std::function<bool()> inventoryPrivilegeActive;
        // A rewarded advert of that placement can be shown now.
        std::function<bool(AdPlacement)> rewardedAdReady;
        // The limited booster gift offer.
        std::function<void()> popLimitedBoosterGift;
        // The got-prop presentation of a resource gained from an item, flying from a screen point.
        std::function<void(ResourceType type, int amount, Engine::Vec2 screenPoint)> showGetProp;
        // The merge play time in seconds (unset: the stored MergeTime).
        std::function<float()> mergePlayTime;
    };
    static void SetHooks(Hooks value);
    static const Hooks& GetHooks();

    // The screens that stay open when the board is entered or left.
    static const std::vector<UIId>& KeepScreens();
    // The player data keys of a board; all None for another name.
    BoardDataKeys GetBoardKeys(std::string_view name) const;

    // --- scene and boards ---

    // The board scene starts: finds "ParticleRoot", the cameras, builds the grid on MERGE_GRID (not loaded
    // yet), the selector, registers the touch input, makes the merge indicator holder.
    void EnterBoardScene();
    // The board scene is left: saves and clears the grid, drops the scene objects, the drag, the selection and
    // the held sale, stops the touch input.
    void LeaveBoardScene();
    // Loads the board `name` (the configuration's first board when empty) unless it is shown already; the
    // board being left is saved first.
    void SwitchBoard(std::string_view name);
    // The board's save record from its file; null for a new board. An unreadable file is logged, kept aside
    // and reads as none.
    MergeGridData* ReadBoardData(std::string_view name);
    // Opens (true) or closes the screens GameBackground and Game, and enables or disables the cameras.
    void ShowBoardScreens(bool show, std::string_view name);
    // From the map to the board (a routine); from the board to the map (a routine with a 100 ms wait).
    void EnterBoard(std::string_view name);
    void LeaveBoard(int buildingId);

    // --- cameras ---

    // Fits both cameras to the screen fraction the board screen leaves free.
    void SetBoardViewRect(Engine::Rect rect);
    void ShowBoardCamera(bool on);
    // The game camera's orthographic size; 6.4 without a camera.
    float GetCameraSize() const;
    Engine::Vec2 ScreenToWorld(Engine::Vec2 point) const;
    Engine::Vec2 WorldToScreen(Engine::Vec2 point) const;
    // The screen point of a cell's centre through the board camera; the zero point without a camera or cell.
    Engine::Vec2 CellToScreen(const MergeCell* cell) const;
    // The scene position of a cell of the grid (its cells root may be moved).
    Engine::Vec3 CellWorldPosition(const MergeCell* cell) const;
    void SetInventoryButtonPosition(Engine::Vec2 screenPoint);

    // --- input callbacks (registered with the touch input) ---

    void OnCellTapped(MergeCell* cell);
    void OnDragStarted(MergeCell* cell);
    void OnDragMoved(Engine::Vec2 position, MergeCell* cell);
    // Ends a drag exactly once, even when a merge during the drop removes the dragged item.
    void OnDragEnded(MergeCell* cell);
    // The grid's GetCellAt; null without a grid.
    MergeCell* GetCellAt(Engine::Vec2 worldPos) const;

    // --- selection and display ---

    void Select(MergeEntity* item);
    void ShowMergeIndicator(MergeCell* cell, PrefabName effect);
    // Dispatches OnGameShowText over the cell, with a side hint at the board's left and right columns.
    void ShowTextAtCell(MergeCell* cell, BoardTextColour colour, std::string_view key);
    // The text and sound of a tip reason.
    void ShowTip(MergeCell* cell, MergeTipReason reason);
    void ShowSpawnPopText(MergeEntity* item, bool isNew, bool popOnSpawn);
    void CheckNewGenerator(MergeEntity* item);
    void CheckUnlockCells();

    // --- items and rewards ---

    bool Sell(MergeEntity* item);
    void UndoSell();
    // An item reward of a prop configuration: max(1, Count) items into the main board's cache, or kept for the
    // main board while the mission board is shown. Props are not items and are ignored.
    void GiveReward(const MergeProto::MergePropConfig* config, EntityCreateReason reason);
    void GiveReward(const MergeProto::MergeOrderEntity* entity, EntityCreateReason reason);
    void PushToCache(MergeEntity* item);
    void TakeFromCache(Engine::Vec2 screenPoint);
    const std::vector<MergeEntity*>* GetCache() const;
    // Moves the privilege inventory back into the inventory and the cache once the privilege has ended.
    void ReturnPrivilegeItems();
    void ClearInventoryMarks();
    void RequestOrderCheck();
    void MarkDirty();
    void OnEntityRemoved(MergeEntity* item);
    void OnDraggedEntityRemoved(MergeEntity* item);
    void OnEntityFormulaChanged(MergeEntity* item);

    // --- orders ---

    // The fixed order list of the board shown (its order table), or null.
    const google::protobuf::RepeatedPtrField<MergeProto::MergeOrderConfig>* GetOrderConfigs() const;
    // Writes the board's order table back (the editor).
    void SaveOrderConfigs();
    // The first configuration with that id in the fixed list, else in the board's dynamic list; null when none.
    const MergeProto::MergeOrderConfig* FindOrderConfig(int id) const;
    // Whether an unlock or activation condition holds (whenNone answers the type None).
    bool CheckOrderCondition(OrderConditionType type, int param, int param2,
                             const google::protobuf::RepeatedPtrField<MergeProto::MergeOrderEntity>& demands,
                             bool whenNone);
    // Activates due fixed orders and adds the generator's dynamic ones; the new ids go to newIds when given.
    // Returns the number of orders added.
    int RefreshOrders(std::vector<int>* newIds = nullptr);
    // Appends a new active order record (the caller saves).
    MergeOrderData& CreateOrderRecord(int id, OrderDifficulty difficulty);
    void ActivateOrder(const MergeProto::MergeOrderConfig& config, OrderDifficulty difficulty);
    int PickPortrait(std::string_view board);
    // How many items of each non-empty demand of the order lie on the board.
    void GetOrderProgress(int id, std::vector<int>* counts);
    // Completes an active order: takes its items off the board (none with force), pays and records it. The fly
    // records of the items handed in when it completed, nullopt otherwise.
    std::optional<std::vector<OrderFlyRecord>> CompleteOrder(int id, MergeEntity* preferredItem = nullptr,
                                                             bool force = false);
    // The board screen's order states: (order id, demands, state) for each shown order.
    struct OrderMarkRecord {
        int orderId = 0;
        const google::protobuf::RepeatedPtrField<MergeProto::MergeOrderEntity>* demands = nullptr;
        OrderState state = OrderState::InActive;
    };
    void RefreshOrderMarks(const std::vector<OrderMarkRecord>& states);
    // Where RefreshOrders takes the dynamic orders to add from: appends (kind, configuration) pairs. Unset: the
    // dynamic order generator.
    using DynamicOrderSource =
        std::function<void(std::vector<std::pair<OrderDifficulty, MergeProto::MergeOrderConfig>>& out)>;
    static void SetDynamicOrderSource(DynamicOrderSource source) { dynamicOrderSource = std::move(source); }

    // --- queries ---

    int CountFreeCells() const;
    bool IsBoardStuck();
    bool HasUsableEntity(int id, int level) const;
    // An order completion is being processed.
    bool IsCompletingOrder() const { return completingOrder; }

    // --- guide list ---

    void AddGuideEntity(MergeEntity* item);
    void ClearGuideEntities();
    bool HasGuideEntities() const { return !guideEntities.empty(); }
    bool IsGuideEntity(const MergeEntity* item) const;

    // --- state ---

    MergeGrid* Grid() const { return grid.get(); }
    const std::string& BoardName() const { return boardName; }
    MergeEntity* SelectedEntity() const { return selectedEntity; }
    MergeEntity* DraggedEntity() const { return draggedEntity; }
    MergeCell* HoverCell() const { return hoverCell; }
    bool DragShowsTargets() const { return dragShowsTargets; }
    bool IsEnteringBoard() const { return enteringBoard; }
    Engine::Vec2 InventoryButtonPosition() const { return inventoryButtonPosition; }
    MergeEntity* SoldEntity() const { return soldEntity; }
    MergeCell* SoldCell() const { return soldCell; }

    // Set by the board screen every frame while the pointer rests over its inventory button.
    bool pointerOverInventory = false;
    // Set by the main map screen while it is open; suppresses CheckUnlockCells.
    bool mainViewShown = false;
    // See the board orders.
    bool ordersStale = false;
    // Guide locks: every drop returns; a tap only selects; no drag starts.
    bool dropLocked = false;
    bool tapLocked = false;
    bool dragLocked = false;
    // The item the guide wants the next generator output or merge extra to be: (id, level, bubble flag);
    // all 0 = none.
    std::array<int, 3> guideSpawnOverride{0, 0, 0};
    bool HasGuideSpawnOverride() const;

private:
    friend class Singleton<MergeGameMgr>;
    friend struct MergeGameMgrRoutines;
    MergeGameMgr();

    void EndDrag(MergeCell* cell, bool selectAfter);
    // The drop itself (steps after the drag state has ended); false when the item went into the inventory.
    bool DropOnCell(MergeEntity* item, MergeCell* cell);
    void PlaySelectorAnimation();
    void StopSelectorAnimation();
    // Gives a held sold item back to its pool and forgets the sale.
    void DropHeldSale();
    void FindSceneObjects();

    std::string boardName;
    std::unique_ptr<MergeGrid> grid;
    Engine::Vec2 inventoryButtonPosition{};
    bool enteringBoard = false;
    Engine::Ref<Engine::Node> particleRoot;
    bool dragShowsTargets = false;
    // Scene objects are held weakly: the scene may go before LeaveBoardScene runs.
    Engine::Ref<Engine::Camera> gameCamera;
    Engine::Ref<Engine::Camera> dragCamera;
    Engine::Ref<Engine::Node> gameCameraNode;
    Engine::Ref<Engine::Node> dragCameraNode;
    Engine::Ref<Engine::Node> selector;
    Engine::Ref<Engine::SpriteVisual> selectorSprite;
    MergeEntity* draggedEntity = nullptr;
    MergeCell* hoverCell = nullptr;
    MergeEntity* selectedEntity = nullptr;
    Engine::Tween selectorIntro;
    Engine::Tween selectorLoop;
    Engine::Tween indicatorTween;
    std::map<std::string, BoardDataKeys, std::less<>> boardKeys;
    MergeEntity* soldEntity = nullptr;
    MergeCell* soldCell = nullptr;
    Engine::Ref<MergeEffectCombine> effectCombine;
    std::vector<MergeEntity*> guideEntities;
    // The instance of MERGE_GRID the grid is built on, and the configuration of the board shown (its cells
    // point into it, so it lives as long as the layout).
    Engine::Ref<Engine::Node> gridNode;
    Engine::Ref<Engine::Node> effectCombineNode;
    std::optional<MergeProto::MergeGridConfig> gridConfig;
    // Ends the routines with the board scene (a new one for every visit of the scene).
    std::unique_ptr<Engine::Lifetime> sceneLife;

    static inline Hooks hooks;

    // --- orders ---
    // The demands of one order with the counts still open, taken down by the usable items of the board (and
    // its inventories when asked); the items that took a count off when `chosen` is given.
    struct OpenDemand {
        int id = 0;
        int level = 0;
        int count = 0;
    };
    static std::vector<OpenDemand>
    CopyDemands(const google::protobuf::RepeatedPtrField<MergeProto::MergeOrderEntity>& demands);
    // The same into a kept list (the order nodes ask for their progress every second).
    static void CopyDemands(const google::protobuf::RepeatedPtrField<MergeProto::MergeOrderEntity>& demands,
                            std::vector<OpenDemand>& open);
    std::vector<OpenDemand> progressDemands;
    void MatchUsableItems(std::vector<OpenDemand>& open, bool withInventories, std::vector<MergeEntity*>* chosen) const;
    static bool AllMet(const std::vector<OpenDemand>& open);
    void SendOrderFinishEvent(int orderId);
    static inline DynamicOrderSource dynamicOrderSource;
    // Set while CompleteOrder runs: the events it raises may reach handlers that ask again.
    bool completingOrder = false;
};

} // namespace Game
