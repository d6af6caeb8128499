#pragma once
// The bag: a pop-up panel over the board screen that grows out of the board screen's bag button. It shows the
// items stored in the board's inventory, one per slot (a tap takes an item back onto a free cell of the board,
// its "i" button opens the item information), the cell that buys one more slot for diamonds, the counts of the
// four building materials and, while the inventory privilege is active, its five extra slots. Items enter the
// inventory on the board's side (dropped onto the bag button); the screen never puts one in.
//
//   UIMgr::Instance().Open(UIId::Inventory);
//
// A bought slot is charged and granted in one step: the diamonds and the board's new slot count are changes of
// the same frame, so the store commits them together (the board stages its file before every commit). Too few
// diamonds spend nothing: the bag closes and the not-enough-diamonds offers follow. Items taken out while the bag
// is open sparkle once it closes.
#include "engine/anim/Routine.h"
#include "engine/base/Math.h"
#include "engine/base/Signal.h"
#include "engine/scene/Ref.h"
#include "screens/board/UIInventoryWidgets.h"
#include "ui/UIController.h"
#include "ui/UIViewBase.h"

#include <array>
#include <span>
#include <vector>

namespace Engine {
class Button;
class ComponentRegistry;
class Label;
class Node;
class ScrollView;
class UiRect;
} // namespace Engine

namespace Game {

class MergeEntity;
class MergeGrid;
class UITopWidget;

struct InventoryPaths {
    static constexpr std::string_view Backdrop = "bg_close_go";
    static constexpr std::string_view Main = "main_rect";
    static constexpr std::string_view Entry = "main_rect/entry_rect";
    static constexpr std::string_view Bag = "main_rect/entry_rect/inventory_btn";
    static constexpr std::string_view EntryPop = "main_rect/entry_rect/entry_pop_pos_rect";
    static constexpr std::string_view Pos = "main_rect/inventory_pos_rect";
    static constexpr std::string_view Inventory = "main_rect/inventory_pos_rect/inventory_rect";
    static constexpr std::string_view Title = "main_rect/inventory_pos_rect/inventory_rect/tittle_txt";
    static constexpr std::string_view Scroll = "main_rect/inventory_pos_rect/inventory_rect/entities/entity_sr";
    static constexpr std::string_view Viewport =
        "main_rect/inventory_pos_rect/inventory_rect/entities/entity_sr/viewport";
    static constexpr std::string_view Entities =
        "main_rect/inventory_pos_rect/inventory_rect/entities/entity_sr/viewport/entities_rect";
    static constexpr std::string_view Materials = "main_rect/inventory_pos_rect/inventory_rect/building_material_rect";
    static constexpr std::string_view Privilege = "main_rect/privilege_inventory_rect";
    static constexpr std::string_view PrivilegeTitle = "main_rect/privilege_inventory_rect/privilege_inventory_tittle_txt";
    static constexpr std::string_view PrivilegeDesc = "main_rect/privilege_inventory_rect/extra_desc_txt";
    static constexpr std::string_view PrivilegeEntities =
        "main_rect/privilege_inventory_rect/entities/privilege_entities_rect";
    static constexpr std::string_view PrivilegeInfo = "main_rect/privilege_inventory_rect/privilege_info_btn";
    static constexpr std::string_view TimeLeft = "main_rect/privilege_inventory_rect/time_left_go";
    static constexpr std::string_view TimeLeftText = "main_rect/privilege_inventory_rect/time_left_go/time_left_txt";
    static constexpr std::string_view Top = "top_rect";
};

class UIInventoryViewBase : public UIViewBase {
public:
    Engine::Node* BgCloseGo();
    Engine::UiRect* MainRect();
    Engine::UiRect* EntryRect();
    Engine::Button* InventoryBtn();
    Engine::UiRect* EntryPopPosRect();
    Engine::UiRect* InventoryPosRect();
    Engine::UiRect* InventoryRect();
    Engine::Label* TittleTxt();
    Engine::ScrollView* EntitySr();
    Engine::UiRect* ViewportRect();
    Engine::UiRect* EntitiesRect();
    Engine::UiRect* BuildingMaterialRect();
    Engine::UiRect* PrivilegeInventoryRect();
    Engine::Label* PrivilegeInventoryTittleTxt();
    Engine::Label* ExtraDescTxt();
    Engine::UiRect* PrivilegeEntitiesRect();
    Engine::Button* PrivilegeInfoBtn();
    Engine::Node* TimeLeftGo();
    Engine::Label* TimeLeftTxt();
    Engine::UiRect* TopRect();

    void Bind() override;
    void Unbind() override;

    // The screen's template and those of its cells, with the paths bound below each (for the template checks).
    static std::span<const UIBoundTemplate> BoundTemplates();

protected:
    Engine::Ref<Engine::Node> root;

private:
    Engine::Ref<Engine::Node> bgCloseGo, timeLeftGo;
    Engine::Ref<Engine::UiRect> mainRect, entryRect, entryPopPosRect, inventoryPosRect, inventoryRect, viewportRect,
        entitiesRect, buildingMaterialRect, privilegeInventoryRect, privilegeEntitiesRect, topRect;
    Engine::Ref<Engine::Button> inventoryBtn, privilegeInfoBtn;
    Engine::Ref<Engine::Label> tittleTxt, privilegeInventoryTittleTxt, extraDescTxt, timeLeftTxt;
    Engine::Ref<Engine::ScrollView> entitySr;
};

class UIInventoryView : public UIInventoryViewBase {
public:
    static constexpr int InitSlots = 5;
    static constexpr int MaxSlots = 25;
    static constexpr int PrivilegeSlots = 5;
    static constexpr std::array<int, 20> SlotPrices = {10,  15,  22,  30,  39,  48,  58,  68,  78,  89,
                                                       100, 111, 123, 135, 147, 159, 171, 184, 196, 209};
    static constexpr std::array<PropType, 4> BuildingMaterialTypes = {
        PropType::BuildingMaterial1, PropType::BuildingMaterial2, PropType::BuildingMaterial3,
        PropType::BuildingMaterial4};
    static constexpr float MarginTop = 40;
    static constexpr float MarginBottom = 40;
    static constexpr float MarginLeft = 0;
    static constexpr float MarginRight = 0;
    static constexpr float GapX = 14;
    static constexpr float GapY = 14;
    static constexpr float PanelGap = 20;
    static constexpr double TimeLeftInterval = 1.0;
    static constexpr float OpenFromScale = 0.4f;
    static constexpr float OpenSeconds = 0.25f;
    static constexpr const char* TitleKey = "GameBagBtn";
    static constexpr const char* BuySlotDescKey = "BuySlotDesc";
    static constexpr const char* PrivilegeDetailKey = "InventoryPrivilegeDetail";
    static constexpr const char* GridFullKey = "FetchEntityGridFull";

    // The diamonds the next slot costs with `slots` owned: 0 below 5, else the table entry at slots - 5, the last
    // entry past its end.
    static int GetSlotPrice(int slots);
    // How many slots of width `slot` fit side by side into `viewport` with the margins and the gap; at least 1, so
    // that a viewport narrower than a slot still lays the slots out in one column.
    static int ColumnsFor(float viewport, float slot);

    // Rebuilds the slots, the buy cell and the privilege slots from the board's grid and sizes the panel.
    void Refresh();
    // Moves the panel onto the board screen's bag button.
    void PlaceAtBagButton();
    void RefreshTimeLeft();
    void OnPropAdded(PropType type, int total);
    // Takes the item out of the inventory onto a free cell; "FetchEntityGridFull" when the board has none.
    void FetchEntity(MergeEntity* item);
    // Closes the bag and opens the item information of the item (which brings the bag back when it closes).
    void ShowEntityInfo(MergeEntity* item);
    void ShowPrivilegeDetail();
    // Buys one more slot for `price` diamonds (the price the buy cell showed).
    void BuySlot(int price);
    void Close();

    // --- what the screen shows (the tests read it) ---
    int Columns() const { return columns; }
    Engine::Vec2 SlotSize() const { return slotSize; }
    const std::vector<Engine::Ref<UIInventoryEntityNodeWidget>>& SlotNodes() const { return slotNodes; }
    const std::vector<Engine::Ref<UIInventoryEntityNodeWidget>>& PrivilegeNodes() const { return privilegeNodes; }
    const std::vector<Engine::Ref<UIInventoryPropNodeWidget>>& PropNodes() const { return propNodes; }
    UIInventoryEntityBuyWidget* BuyWidget() const { return buyWidget.Get(); }
    UITopWidget* TopWidget() const { return topWidget.Get(); }
    // The anchored position of cell `index` of the grid (slot i, or the buy cell after the last slot).
    Engine::Vec2 CellPosition(int index) const;

    void OnCreate() override;
    void OnRefresh() override;
    void RefreshTexts() override;
    void OnShow() override;
    void OnHide() override;
    void OnTick() override;
    Engine::Routine PlayOpenAnim() override;

private:
    static MergeGrid* Grid();
    UIInventoryEntityNodeWidget* MakeSlotNode(Engine::Node* parent);
    void MakeBuyWidget();
    void RefreshBuyCell(int slots);
    void RefreshPrivilege(float& height);
    Engine::Routine GoForDiamonds();
    Engine::Routine SwitchToEntityInfo(int id, int level);

    std::vector<Engine::Ref<UIInventoryEntityNodeWidget>> slotNodes;
    std::vector<Engine::Ref<UIInventoryEntityNodeWidget>> privilegeNodes;
    std::vector<Engine::Ref<UIInventoryPropNodeWidget>> propNodes;
    std::vector<Engine::Ref<Engine::Node>> propLines;
    std::vector<Engine::Subscription> slotTaps;
    Engine::Ref<UIInventoryEntityBuyWidget> buyWidget;
    Engine::Ref<UITopWidget> topWidget;
    Engine::Subscription bagSub, privilegeInfoSub, buySub;
    Engine::Vec2 slotSize{120, 120};
    float viewportWidth = 0;
    int columns = 1;
    int shownPrice = 0;
    double lastTimeLeft = 0;
};

// Listens to OnRefreshInventory and OnAddProp while the bag is open.
class UIInventoryViewCtrl : public UIController<UIInventoryView> {
public:
    void OnOpened() override;
    void OnClosed() override;
};

// Registers the bag's view, its cells and its controller.
void RegisterInventoryScreen(Engine::ComponentRegistry& registry);

} // namespace Game
