/*
 * Fills and runs the bag screen: a grid of stored board items, a cell that sells one more slot, a
 * panel of privilege slots, a row of material counts and a diamond bar. OnCreate measures the slot
 * template and spawns the fixed parts, while Refresh rebuilds the variable ones from the board's
 * MergeGrid, which owns the stored items. Taps change the grid first and then call Refresh,
 * because the tap handlers keep raw item pointers that hold only until the next change. Leaving
 * for another screen runs as a routine that closes this one, waits until it is gone and only then
 * goes on.
 */
#include "screens/board/UIInventoryView.h"

#include "board/MergeEntity.h"
#include "board/MergeGameMgr.h"
#include "board/MergeGrid.h"
#include "board/MergeTouchInput.h"
#include "board/rewards/Privileges.h"
#include "core/GameClock.h"
#include "core/Log.h"
#include "core/ResMgr.h"
#include "core/RoutineTask.h"
#include "core/ZEventSystem.h"
#include "engine/anim/Tween.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/ScrollView.h"
#include "engine/canvas/UiRect.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Node.h"
#include "engine/scene/Templates.h"
#include "screens/board/UIGameView.h"
#include "systems/props/PropMgr.h"
#include "systems/services/AnalyticsMgr.h"
#include "ui/GameUtil.h"
#include "ui/UIMgr.h"
#include "ui/UIText.h"
#include "ui/UITopWidget.h"
#include "ui/UIViewRoot.h"
#include "ui/ZEventListener.h"

#include <algorithm>
#include <cmath>

namespace Game {

namespace {

// GetOrAdd gives a node without a UiRect a new one, so the result is null only when the element or
// its node is missing.
Engine::UiRect* RectOf(Engine::Component* element) {
    return element && element->GetNode() ? element->GetNode()->GetOrAdd<Engine::UiRect>() : nullptr;
}

Engine::UiRect* RectOf(Engine::Node* node) {
    return node ? node->GetOrAdd<Engine::UiRect>() : nullptr;
}

// Pairs each path with the element type expected there. The paths are the same constants the
// accessors below look up, so a renamed node needs a change in one place only.
constexpr UIBinding kViewBindings[] = {
    {InventoryPaths::Backdrop, ""},
    {InventoryPaths::Main, "UiRect"},
    {InventoryPaths::Entry, "UiRect"},
    {InventoryPaths::Bag, "Button"},
    {InventoryPaths::EntryPop, "UiRect"},
    {InventoryPaths::Pos, "UiRect"},
    {InventoryPaths::Inventory, "UiRect"},
    {InventoryPaths::Title, "Label"},
    {InventoryPaths::Scroll, "ScrollView"},
    {InventoryPaths::Entities, "UiRect"},
    {InventoryPaths::Materials, "UiRect"},
    {InventoryPaths::Privilege, "UiRect"},
    {InventoryPaths::PrivilegeTitle, "Label"},
    {InventoryPaths::PrivilegeDesc, "Label"},
    {InventoryPaths::PrivilegeEntities, "UiRect"},
    {InventoryPaths::PrivilegeInfo, "Button"},
    {InventoryPaths::TimeLeft, ""},
    {InventoryPaths::TimeLeftText, "Label"},
    {InventoryPaths::Top, "UiRect"},
};
// Shared by the normal and the privilege slot template in kTemplates. Both are driven by
// UIInventoryEntityNodeWidget, so the two layouts have to keep the same paths.
constexpr UIBinding kSlotBindings[] = {
    {InventoryEntityNodePaths::Image, "Image"},      {InventoryEntityNodePaths::TimeGroup, ""},
    {InventoryEntityNodePaths::ClockPos, "UiRect"},  {InventoryEntityNodePaths::TimeText, "Label"},
    {InventoryEntityNodePaths::TimesGroup, ""},      {InventoryEntityNodePaths::TimesText, "Label"},
    {InventoryEntityNodePaths::Lock, ""},            {InventoryEntityNodePaths::Info, "Button"},
};
constexpr UIBinding kPropBindings[] = {
    {InventoryPropNodePaths::Icon, "Image"},
    {InventoryPropNodePaths::Lock, ""},
    {InventoryPropNodePaths::Count, "Label"},
};
constexpr UIBinding kBuyBindings[] = {
    {InventoryBuyPaths::Buy, "Button"},
    {InventoryBuyPaths::Price, "Label"},
    {InventoryBuyPaths::Desc, "Label"},
};
// Ties each list of bindings to the template it describes. A further template spawned by this
// screen needs its own row here to be included in what BoundTemplates returns.
constexpr UIBoundTemplate kTemplates[] = {
    {"UI_INVENTORY", kViewBindings},
    {"UI_INVENTORY_ENTITY_NODE_WIDGET", kSlotBindings},
    {"UI_INVENTORY_ENTITY_EXTRA_NODE_WIDGET", kSlotBindings},
    {"UI_INVENTORY_PROP_NODE_WIDGET", kPropBindings},
    {"UI_INVENTORY_ENTITY_BUY_WIDGET", kBuyBindings},
};

} // namespace

// --- binding ---

std::span<const UIBoundTemplate> UIInventoryViewBase::BoundTemplates() {
    return kTemplates;
}

// Only the root is stored. Elements are looked up when an accessor first asks for them, so Bind
// costs no search and has to run before any accessor.
void UIInventoryViewBase::Bind() {
    root = GetNode();
}

// Drops each cached element along with the root, so that after a new Bind the accessors search the
// new tree instead of returning elements of the old one. A new Ref member has to be reset here
// too.
void UIInventoryViewBase::Unbind() {
    root.Reset();
    bgCloseGo.Reset();
    timeLeftGo.Reset();
    for (auto* rect : {&mainRect, &entryRect, &entryPopPosRect, &inventoryPosRect, &inventoryRect, &viewportRect,
                       &entitiesRect, &buildingMaterialRect, &privilegeInventoryRect, &privilegeEntitiesRect, &topRect})
        rect->Reset();
    inventoryBtn.Reset();
    privilegeInfoBtn.Reset();
    for (auto* label : {&tittleTxt, &privilegeInventoryTittleTxt, &extraDescTxt, &timeLeftTxt})
        label->Reset();
    entitySr.Reset();
}

// Plain nodes are cached by hand here and in TimeLeftGo. A failed search leaves the Ref empty, so
// the next call searches again rather than remembering the miss.
Engine::Node* UIInventoryViewBase::BgCloseGo() {
    if (Engine::Node* cached = bgCloseGo.Get()) return cached;
    bgCloseGo = UIBindings::Find(root.Get(), InventoryPaths::Backdrop);
    return bgCloseGo.Get();
}
// The element accessors share one pattern: the root, the Ref that serves as the cache, and the
// path. The Ref and the path must belong together, or two accessors would overwrite each other's
// cached element.
Engine::UiRect* UIInventoryViewBase::MainRect() {
    return UIBindings::Element(root, mainRect, InventoryPaths::Main);
}
Engine::UiRect* UIInventoryViewBase::EntryRect() {
    return UIBindings::Element(root, entryRect, InventoryPaths::Entry);
}
Engine::Button* UIInventoryViewBase::InventoryBtn() {
    return UIBindings::Element(root, inventoryBtn, InventoryPaths::Bag);
}
Engine::UiRect* UIInventoryViewBase::EntryPopPosRect() {
    return UIBindings::Element(root, entryPopPosRect, InventoryPaths::EntryPop);
}
Engine::UiRect* UIInventoryViewBase::InventoryPosRect() {
    return UIBindings::Element(root, inventoryPosRect, InventoryPaths::Pos);
}
Engine::UiRect* UIInventoryViewBase::InventoryRect() {
    return UIBindings::Element(root, inventoryRect, InventoryPaths::Inventory);
}
Engine::Label* UIInventoryViewBase::TittleTxt() {
    return UIBindings::Element(root, tittleTxt, InventoryPaths::Title);
}
Engine::ScrollView* UIInventoryViewBase::EntitySr() {
    return UIBindings::Element(root, entitySr, InventoryPaths::Scroll);
}
Engine::UiRect* UIInventoryViewBase::ViewportRect() {
    return UIBindings::Element(root, viewportRect, InventoryPaths::Viewport);
}
Engine::UiRect* UIInventoryViewBase::EntitiesRect() {
    return UIBindings::Element(root, entitiesRect, InventoryPaths::Entities);
}
Engine::UiRect* UIInventoryViewBase::BuildingMaterialRect() {
    return UIBindings::Element(root, buildingMaterialRect, InventoryPaths::Materials);
}
Engine::UiRect* UIInventoryViewBase::PrivilegeInventoryRect() {
    return UIBindings::Element(root, privilegeInventoryRect, InventoryPaths::Privilege);
}
Engine::Label* UIInventoryViewBase::PrivilegeInventoryTittleTxt() {
    return UIBindings::Element(root, privilegeInventoryTittleTxt, InventoryPaths::PrivilegeTitle);
}
Engine::Label* UIInventoryViewBase::ExtraDescTxt() {
    return UIBindings::Element(root, extraDescTxt, InventoryPaths::PrivilegeDesc);
}
Engine::UiRect* UIInventoryViewBase::PrivilegeEntitiesRect() {
    return UIBindings::Element(root, privilegeEntitiesRect, InventoryPaths::PrivilegeEntities);
}
Engine::Button* UIInventoryViewBase::PrivilegeInfoBtn() {
    return UIBindings::Element(root, privilegeInfoBtn, InventoryPaths::PrivilegeInfo);
}
Engine::Node* UIInventoryViewBase::TimeLeftGo() {
    if (Engine::Node* cached = timeLeftGo.Get()) return cached;
    timeLeftGo = UIBindings::Find(root.Get(), InventoryPaths::TimeLeft);
    return timeLeftGo.Get();
}
Engine::Label* UIInventoryViewBase::TimeLeftTxt() {
    return UIBindings::Element(root, timeLeftTxt, InventoryPaths::TimeLeftText);
}
Engine::UiRect* UIInventoryViewBase::TopRect() {
    return UIBindings::Element(root, topRect, InventoryPaths::Top);
}

// --- sizes and prices ---

int UIInventoryView::GetSlotPrice(int slots) {
    // The price depends on the slots already owned: InitSlots + 2 of them read SlotPrices[2], and
    // counts beyond the table keep paying its last entry. The early return also protects the cast
    // below, since a negative difference would wrap to a huge index and yield the last price
    // instead of 0.
    if (slots < InitSlots) return 0;
    const std::size_t index = std::min<std::size_t>(static_cast<std::size_t>(slots - InitSlots), SlotPrices.size() - 1);
    return SlotPrices[index];
}

// n slots need n * slot + (n - 1) * GapX, so adding one gap to the free width lets it be divided
// by slot + GapX. With 500 free after the margins, slots of 90 and a gap of 10, 510 / 100 gives 5
// columns, which take 490.
int UIInventoryView::ColumnsFor(float viewport, float slot) {
    // Written as a negated comparison so that a NaN size also ends up at one column, as a zero or
    // negative one does.
    if (!(slot + GapX > 0)) return 1;
    const float fit = std::floor((viewport - MarginLeft - MarginRight + GapX) / (GapX + slot));
    // The cap is applied while the value is still a float, because converting a float beyond the
    // range of int is undefined. The result is at least 1, which Refresh relies on when it divides
    // by columns.
    return fit >= 1 ? static_cast<int>(std::min(fit, 1000.0f)) : 1;
}

// Cells run left to right and then down, with x measured from the middle of the grid. With slots
// 100 wide, a gap of 10 and 3 columns, half the grid is 160, so indexes 0, 1 and 2 lie at -110, 0
// and 110, and index 3 starts the next row at -110.
Engine::Vec2 UIInventoryView::CellPosition(int index) const {
    const int c = std::max(columns, 1);
    const float w = slotSize.x;
    const float h = slotSize.y;
    const float halfGrid = (w * static_cast<float>(c) + GapX * static_cast<float>(c - 1)) / 2;
    return {w / 2 + (w + GapX) * static_cast<float>(index % c) - halfGrid,
            -MarginTop - (h + GapY) * static_cast<float>(index / c)};
}

// Null while there is no board manager, and also when the manager has no grid. It is asked anew on
// each use instead of being stored, so a board that was replaced is not reached through an old
// pointer.
MergeGrid* UIInventoryView::Grid() {
    return MergeGameMgr::HasInstance() ? MergeGameMgr::Instance().Grid() : nullptr;
}

// --- creation ---

void UIInventoryView::OnCreate() {
    // The slot size comes from the template itself, so columns and positions are known before a
    // single slot has been spawned. Without a prototype or its rect, slotSize keeps the value it
    // had.
    Engine::Context& ctx = Engine::Ctx();
    if (Engine::Node* prototype = ctx.templates->Prototype("UI_INVENTORY_ENTITY_NODE_WIDGET")) {
        if (auto* rect = prototype->Get<Engine::UiRect>()) slotSize = rect->Size();
    }
    // The width is read once here and reused by Refresh, both for the column count and for the
    // width of the scrolled content.
    if (Engine::UiRect* viewport = ViewportRect()) viewportWidth = viewport->Size().x;
    columns = ColumnsFor(viewportWidth, slotSize.x);

    ResMgr* res = ResMgr::Instance();
    const int layer = GetNode()->Layer();
    if (Engine::UiRect* materials = BuildingMaterialRect(); materials && res) {
        // The row is split into n equal parts with a widget at the centre of each. A width of 400
        // with 4 types puts them at -150, -50, 50 and 150.
        const float width = materials->Size().x;
        const auto n = static_cast<float>(BuildingMaterialTypes.size());
        for (std::size_t j = 0; j < BuildingMaterialTypes.size(); ++j) {
            Engine::Node* node = res->Spawn(PrefabName::UI_INVENTORY_PROP_NODE_WIDGET, materials->GetNode());
            if (!node) break;
            // Spawned nodes are moved to the view's layer with their children, so that they are
            // drawn together with the rest of the screen.
            node->SetLayerRecursive(layer);
            auto* widget = node->GetOrAdd<UIInventoryPropNodeWidget>();
            widget->SetProp(BuildingMaterialTypes[j]);
            if (Engine::UiRect* rect = widget->Rect())
                rect->SetAnchorPos({width / n * (static_cast<float>(j) + 0.5f) - width / 2, 0});
            propNodes.emplace_back(widget);
        }
        // One divider fewer than there are types, each on the border between two parts: -100, 0
        // and 100 in a row 400 wide with 4 types. Writing i + 1 < size avoids the wrap that size()
        // - 1 would cause on an empty list.
        for (std::size_t i = 0; i + 1 < BuildingMaterialTypes.size(); ++i) {
            Engine::Node* line = res->Spawn(PrefabName::UI_INVENTORY_PROP_LINE, materials->GetNode());
            if (!line) break;
            line->SetLayerRecursive(layer);
            if (Engine::UiRect* rect = RectOf(line))
                rect->SetAnchorPos({width / n * (static_cast<float>(i) + 1) - width / 2, 0});
            propLines.emplace_back(line);
        }
    }
    // These slots are made once and only refilled later by RefreshPrivilege. The offset that
    // centres the row counts four gaps, the number between five slots, so it has to be kept in
    // step with PrivilegeSlots.
    if (Engine::UiRect* privilege = PrivilegeEntitiesRect(); privilege && res) {
        const float w = slotSize.x;
        for (int k = 0; k < PrivilegeSlots; ++k) {
            Engine::Node* node = res->Spawn(PrefabName::UI_INVENTORY_ENTITY_EXTRA_NODE_WIDGET, privilege->GetNode());
            if (!node) break;
            node->SetLayerRecursive(layer);
            auto* widget = node->GetOrAdd<UIInventoryEntityNodeWidget>();
            widget->Prepare();
            if (Engine::UiRect* rect = widget->Rect())
                rect->SetAnchorPos({w / 2 + (w + GapX) * static_cast<float>(k) - (PrivilegeSlots * w + 4 * GapX) / 2,
                                    -MarginTop});
            privilegeNodes.emplace_back(widget);
        }
    }
    if (Engine::UiRect* top = TopRect()) {
        if (UITopWidget* bar = UITopWidget::Spawn(top->GetNode(), GetCanvas(), layer, "UIInventoryView")) {
            bar->Init(GetCanvas(), layer, false, TopWidgetParts::Diamond);
            bar->RefreshAddFlags(); // a bar that cannot be tapped shows no plus
            topWidget = bar;
        }
    }
    // The tap subscriptions capture this, so they carry the token of the view's lifetime and end
    // with it.
    const Engine::LifetimeToken token = Life().Token();
    bagSub = UIBindings::OnTap(InventoryBtn(), token, [this] {
        UISound::PlayClick();
        Close();
    });
    if (ZEventListener* listener = ZEventListener::Get(BgCloseGo())) listener->OnClick = [this] { Close(); };
    privilegeInfoSub = UIBindings::OnTap(PrivilegeInfoBtn(), token, [this] {
        UISound::PlayClick();
        ShowPrivilegeDetail();
    });
}

// Called by RefreshBuyCell the first time the cell is needed. The Ref is set in the last step, so
// an early return leaves it empty and the next refresh tries again.
void UIInventoryView::MakeBuyWidget() {
    ResMgr* res = ResMgr::Instance();
    Engine::UiRect* parent = EntitiesRect();
    if (!res || !parent) return;
    Engine::Node* node = res->Spawn(PrefabName::UI_INVENTORY_ENTITY_BUY_WIDGET, parent->GetNode());
    if (!node) return;
    node->SetLayerRecursive(GetNode()->Layer());
    auto* widget = node->GetOrAdd<UIInventoryEntityBuyWidget>();
    widget->Rect();
    if (Engine::Button* buy = widget->BuyBtn()) {
        // The buy button lies inside the scrolled list and would otherwise keep a drag that starts
        // on it. Passing the drag on lets the list scroll from there too.
        ForwardDragToScroll(ZEventListener::Get(buy->GetNode()), EntitySr());
        // The handler reads shownPrice at the time of the tap, so one subscription serves each
        // later price, and the player is charged the amount last put on the cell.
        buySub = UIBindings::OnTap(buy, Life().Token(), [this] { BuySlot(shownPrice); });
    }
    UIText::SetText(widget->DescTmpu(), BuySlotDescKey);
    buyWidget = widget;
}

// Returns null when the resource manager, the parent or the spawned node is missing, and Refresh
// then stops adding slots. Item and position are not set here, because Refresh assigns them each
// time.
UIInventoryEntityNodeWidget* UIInventoryView::MakeSlotNode(Engine::Node* parent) {
    ResMgr* res = ResMgr::Instance();
    Engine::Node* node = res && parent ? res->Spawn(PrefabName::UI_INVENTORY_ENTITY_NODE_WIDGET, parent) : nullptr;
    if (!node) return nullptr;
    node->SetLayerRecursive(GetNode()->Layer());
    auto* widget = node->GetOrAdd<UIInventoryEntityNodeWidget>();
    widget->Prepare();
    Engine::ScrollView* scroll = EntitySr();
    ForwardDragToScroll(ZEventListener::Get(node), scroll);
    // The info button receives its own touches on top of the slot, so it needs the forwarding as
    // well, or a drag begun on it would not move the list.
    if (Engine::Button* info = widget->InfoBtn()) ForwardDragToScroll(ZEventListener::Get(info->GetNode()), scroll);
    return widget;
}

// --- opening and closing ---

void UIInventoryView::OnRefresh() {
    PlaceAtBagButton();
    Refresh();
}

void UIInventoryView::RefreshTexts() {
    UIText::SetText(TittleTxt(), TitleKey);
    UIText::SetText(ExtraDescTxt(), PrivilegeDetailKey, true);
    // The buy cell may not exist yet at this point. MakeBuyWidget sets the same text on creation,
    // so a cell made later is not left without one.
    if (UIInventoryEntityBuyWidget* buy = buyWidget.Get()) UIText::SetText(buy->DescTmpu(), BuySlotDescKey);
}

void UIInventoryView::OnShow() {
    // Holds back touches on the board under the open bag. Each Block here is matched by the
    // Unblock in OnHide, and a new exit path has to keep that pair balanced.
    MergeTouchInput::Instance().Block();
    if (UITopWidget* bar = topWidget.Get()) {
        bar->RefreshAll();
        UIBindings::SetShown(bar->GetNode(), true);
    }
    // The material counts are read again on each show, as they may have changed while the bag was
    // closed.
    for (const auto& node : propNodes)
        if (UIInventoryPropNodeWidget* widget = node.Get()) widget->RefreshCount();
}

Engine::Routine UIInventoryView::PlayOpenAnim() {
    if (Engine::UiRect* pos = InventoryPosRect()) {
        // The small scale is set before the first wait, so the panel does not appear at full size
        // for a frame before it grows. OutBack overshoots 1 slightly and then settles on it.
        pos->GetNode()->SetLocalScale(OpenFromScale);
        co_await Engine::WaitTween(
            Engine::Tweens::Scale(pos->GetNode(), 1.0f, OpenSeconds).Ease(Engine::Ease::OutBack));
    }
}

void UIInventoryView::OnHide() {
    MergeTouchInput::Instance().Unblock();
    // Items taken out while the bag was open are pointed out now that the board is in sight again.
    if (MergeGameMgr::HasInstance()) MergeGameMgr::Instance().ClearInventoryMarks();
    if (UITopWidget* bar = topWidget.Get()) UIBindings::SetShown(bar->GetNode(), false);
}

void UIInventoryView::OnTick() {
    const double now = GameClock::EngineTime();
    // The countdown text is rebuilt at most once per TimeLeftInterval, whereas the diamond bar
    // below ticks on every call because its number may be in the middle of an animation.
    if (now - lastTimeLeft >= TimeLeftInterval) {
        RefreshTimeLeft();
        lastTimeLeft = now;
    }
    if (UITopWidget* bar = topWidget.Get()) bar->Tick();
}

// Moves the panel to the bag button of the board screen, so that it seems to open out of that
// button. The button belongs to another view, so its position travels as a screen point and is
// converted into the local space of MainRect.
void UIInventoryView::PlaceAtBagButton() {
    Engine::UiRect* main = MainRect();
    if (!GetCanvas() || !main) return;
    Engine::Vec2 bag{0, 0};
    GameUtil::GetScreenPoint(
        UIId::Game,
        [](UIViewBase& view) -> Engine::UiRect* {
            auto* game = dynamic_cast<UIGameView*>(&view);
            return game ? RectOf(game->BagBtn()) : nullptr;
        },
        bag);
    Engine::Vec2 local;
    // The entry is moved before the pop point is read below, so a pop point that follows the entry
    // already gives its new place. A failed conversion leaves the element where it was.
    if (Engine::UiRect* entry = EntryRect(); entry && main->ScreenToLocal(bag, local)) entry->SetAnchorPos(local);
    Engine::UiRect* pop = EntryPopPosRect();
    Engine::UiRect* pos = InventoryPosRect();
    if (pop && pos && main->ScreenToLocal(pop->LocalToScreen({0, 0}), local)) pos->SetAnchorPos(local);
}

// --- the slots ---

void UIInventoryView::Refresh() {
    Engine::UiRect* inventory = InventoryRect();
    float height = inventory ? inventory->Size().y : 0;
    MergeGrid* grid = Grid();
    if (!grid) return;
    // The stored count is clamped first, so a value out of range neither spawns extra widgets nor
    // gives a negative number of cells.
    const int slots = std::clamp(grid->InventorySlots(), 0, MaxSlots);
    Engine::UiRect* content = EntitiesRect();
    // Slot widgets are only ever added. If the count shrinks, the surplus ones stay in the list
    // and are hidden by the loop below, ready for reuse.
    while (static_cast<int>(slotNodes.size()) < slots) {
        UIInventoryEntityNodeWidget* widget = MakeSlotNode(content ? content->GetNode() : nullptr);
        if (!widget) break;
        slotNodes.emplace_back(widget);
    }
    columns = ColumnsFor(viewportWidth, slotSize.x);
    // While more slots can be bought, one extra cell is reserved for the buy widget. With 8 slots
    // and 4 columns that makes 9 cells, and rounding up, (9 + 3) / 4, gives 3 rows. Without the
    // extra cell the buy widget would lie below the scrolled content.
    const int cells = slots < MaxSlots ? slots + 1 : slots;
    const int rows = (cells + columns - 1) / columns;
    if (content)
        content->SetSize({viewportWidth, MarginTop + MarginBottom + slotSize.y * static_cast<float>(rows) +
                                             GapY * static_cast<float>(std::max(rows - 1, 0))});

    const std::vector<MergeEntity*>& items = grid->Inventory();
    // Drops the info taps of the previous refresh, whose handlers hold old item pointers. It has
    // to come before RefreshPrivilege, which appends its own taps to this same list.
    slotTaps.clear();
    for (std::size_t i = 0; i < slotNodes.size(); ++i) {
        UIInventoryEntityNodeWidget* widget = slotNodes[i].Get();
        if (!widget) continue;
        const bool shown = static_cast<int>(i) < slots;
        if (shown) {
            // There may be fewer items than slots. The remaining slots get null, which empties the
            // widget and makes a tap on its info button do nothing.
            MergeEntity* item = i < items.size() ? items[i] : nullptr;
            widget->SetEntity(item, false);
            if (Engine::UiRect* rect = widget->Rect()) rect->SetAnchorPos(CellPosition(static_cast<int>(i)));
            // OnClick is a single handler, so assigning it replaces the one from the last refresh,
            // while the info taps are subscriptions and have to be collected in slotTaps.
            if (ZEventListener* listener = ZEventListener::Get(widget->GetNode()))
                listener->OnClick = [this, item] { FetchEntity(item); };
            slotTaps.push_back(
                UIBindings::OnTap(widget->InfoBtn(), widget->Life().Token(), [this, item] { ShowEntityInfo(item); }));
        }
        UIBindings::SetShown(widget->GetNode(), shown);
    }
    RefreshBuyCell(slots);
    // RefreshPrivilege adds the privilege panel to height through the reference, so it must run
    // before MainRect takes its size from that value below.
    RefreshPrivilege(height);
    RefreshTimeLeft();
    if (Engine::UiRect* main = MainRect()) {
        main->SetSize({inventory ? inventory->Size().x : main->Size().x, height});
        main->SetAnchorPos({0, 0});
    }
}

void UIInventoryView::RefreshBuyCell(int slots) {
    if (slots >= MaxSlots) {
        if (UIInventoryEntityBuyWidget* buy = buyWidget.Get()) UIBindings::SetShown(buy->GetNode(), false);
        return;
    }
    if (!buyWidget.Get()) MakeBuyWidget();
    UIInventoryEntityBuyWidget* buy = buyWidget.Get();
    if (!buy) return;
    // The price is stored as well as shown, since the tap handler charges shownPrice. The cell
    // takes index slots, which is the first place after the last owned slot.
    shownPrice = GetSlotPrice(slots);
    buy->SetPrice(shownPrice);
    if (Engine::UiRect* rect = buy->Rect()) rect->SetAnchorPos(CellPosition(slots));
    UIBindings::SetShown(buy->GetNode(), true);
}

// Two states are kept apart: IsActive decides whether the panel is seen at all, IsOn whether its
// slots can be used. Active but not on shows locked slots together with the button that explains
// the privilege.
void UIInventoryView::RefreshPrivilege(float& height) {
    const InventoryPrivilege& privilege = InventoryPrivilege::Instance();
    const bool on = privilege.IsOn();
    const bool active = privilege.IsActive();
    UIBindings::SetShown(PrivilegeInfoBtn(), !on);
    Engine::UiRect* panel = PrivilegeInventoryRect();
    UIBindings::SetShown(panel, active);
    if (active && panel) {
        // The panel hangs below the slot area, and height grows by the same amount. With a height
        // of 800, a gap of 20 and a panel of 300, the panel sits at -820 and the height becomes
        // 1120.
        panel->SetAnchorPos({0, -(height + PanelGap)});
        height += PanelGap + panel->Size().y;
    }
    MergeGrid* grid = Grid();
    // An empty list for the case without a grid. It is a named local so that the reference below
    // stays valid throughout the loop.
    const std::vector<MergeEntity*> none;
    const std::vector<MergeEntity*>& items = grid ? grid->PrivilegeInventory() : none;
    for (std::size_t k = 0; k < privilegeNodes.size(); ++k) {
        UIInventoryEntityNodeWidget* widget = privilegeNodes[k].Get();
        if (!widget) continue;
        MergeEntity* item = k < items.size() ? items[k] : nullptr;
        widget->SetEntity(item, !on);
        if (ZEventListener* listener = ZEventListener::Get(widget->GetNode())) {
            // A slot gives its item back only while the privilege is on; otherwise the same tap
            // opens the explanation. The info tap below is independent of this, so a stored item
            // can still be looked up when its slot is locked.
            if (on)
                listener->OnClick = [this, item] { FetchEntity(item); };
            else
                listener->OnClick = [this] { ShowPrivilegeDetail(); };
        }
        slotTaps.push_back(
            UIBindings::OnTap(widget->InfoBtn(), widget->Life().Token(), [this, item] { ShowEntityInfo(item); }));
    }
}

void UIInventoryView::RefreshTimeLeft() {
    const InventoryPrivilege& privilege = InventoryPrivilege::Instance();
    const bool on = privilege.IsOn();
    // The text is cleared as well as hidden when the privilege is not on, so no old time remains
    // in the label.
    if (Engine::Label* label = TimeLeftTxt()) label->SetText(on ? privilege.GetTimeLeftText() : std::string());
    UIBindings::SetShown(TimeLeftGo(), on);
}

void UIInventoryView::OnPropAdded(PropType type, int total) {
    if (UITopWidget* bar = topWidget.Get()) bar->AnimateTo(type, total);
}

// --- the taps ---

void UIInventoryView::FetchEntity(MergeEntity* item) {
    if (MergeGrid* grid = Grid()) {
        if (grid->TakeFromInventory(item) == InventoryTakeResult::GridFull) {
            if (UIViewRoot* viewRoot = UIViewRoot::Instance()) viewRoot->ShowNotice(GridFullKey, true);
        }
    }
    Refresh();
}

void UIInventoryView::ShowEntityInfo(MergeEntity* item) {
    if (item == nullptr) return;
    // Id and level are copied out of the entity because the routine runs on over several frames,
    // in which the entity could go away. The token ties the routine to the view, so the view
    // object has to outlive its own closing for the second screen to open.
    RoutineTask::Get()->Run(SwitchToEntityInfo(item->Id(), item->Level()), Life().Token());
}

Engine::Routine UIInventoryView::SwitchToEntityInfo(int id, int level) {
    UIMgr& ui = UIMgr::Instance();
    // The backdrop stays between the two screens only when the second one is there to take it over.
    const bool keep = UIMgr::IsAvailable(UIId::EntityInfo);
    // The flag has to be set before Close, which is when the backdrop would go, and it is taken
    // back after Open so that later closings behave normally.
    if (keep) ui.KeepBackdrop() = true;
    Close();
    co_await GameUtil::WaitWhileOpen(UIId::Inventory);
    // The manager is fetched again after the wait rather than through the earlier reference, as it
    // may have been rebuilt in the meantime. The last argument tells the item screen which screen
    // it was opened from.
    const bool opened = UIMgr::Instance().Open(UIId::EntityInfo, Args(id, level, UIId::Inventory));
    if (!keep) co_return;
    UIMgr::Instance().KeepBackdrop() = false;
    // Refused after all: the backdrop kept for it has no screen left to lie under.
    if (UIViewRoot* viewRoot = UIViewRoot::Instance(); viewRoot && !opened) viewRoot->HideMask(false);
}

void UIInventoryView::ShowPrivilegeDetail() {
    InventoryPrivilege::Instance().ShowDetail();
}

void UIInventoryView::BuySlot(int price) {
    UISound::PlayClick();
    MergeGrid* grid = Grid();
    // The limit is tested again at the tap, since the slot count may have changed after the cell
    // was last drawn.
    if (!grid || grid->InventorySlots() >= MaxSlots) return;
    // The charge and the new slot are changes of this same call: the store's next commit holds both, or (a kill
    // before it) neither.
    if (!PropMgr::Instance().AddProp(PropType::Diamond, -price, PropChangeReason::BuyInventorySlot, true, true)) {
        // A refused charge grants nothing and leaves the grid untouched; the player is led to the
        // diamond offer instead.
        RoutineTask::Get()->Run(GoForDiamonds(), Life().Token());
        return;
    }
    grid->SetInventorySlots(grid->InventorySlots() + 1);
    grid->MarkDirty();
    Refresh();
    // Set after Refresh, so that the fraction applies to the content height that already includes
    // the new slot.
    if (Engine::ScrollView* scroll = EntitySr()) scroll->SetVerticalFraction(0);
    AnalyticsMgr::ReportDiamondsChange(-price, DiamondChangeReason::UnlockInventorySlot);
}

// Input stays blocked from before the close until the diamond offer has been asked for, so no tap
// reaches the board in between.
Engine::Routine UIInventoryView::GoForDiamonds() {
    UIViewRoot* viewRoot = UIViewRoot::Instance();
    if (viewRoot) viewRoot->PushInputBlock();
    Close();
    co_await GameUtil::WaitWhileOpen(UIId::Inventory);
    GameUtil::OnNotEnoughDiamonds();
    // The block is released only on the root that received it. A root rebuilt during the wait
    // never got this push, and popping there would upset its count; with no root at the start,
    // nothing is popped either.
    if (UIViewRoot* again = UIViewRoot::Instance(); again && again == viewRoot) again->PopInputBlock();
}

void UIInventoryView::Close() {
    UIMgr::Instance().Close(UIId::Inventory);
}

// --- the controller ---

void UIInventoryViewCtrl::OnOpened() {
    // The view is looked up when the event arrives, not when the handler is registered, so an
    // event without a view is ignored.
    ZEventSystem::Regist(ZEventType::OnRefreshInventory, this, ZeventHandler::For(this, [this](const EventArgs&) {
                             if (UIInventoryView* v = GetView()) v->Refresh();
                         }));
    ZEventSystem::Regist(ZEventType::OnAddProp, this, ZeventHandler::For(this, [this](const EventArgs& args) {
                             if (UIInventoryView* v = GetView())
                                 v->OnPropAdded(ArgAt<PropType>(args, 0, PropType::None), ArgAt<int>(args, 1, 0));
                         }));
}

// Each event registered in OnOpened needs its counterpart here with the same owner, or reopening
// the screen would add to handlers left from the last time.
void UIInventoryViewCtrl::OnClosed() {
    ZEventSystem::Unregist(ZEventType::OnRefreshInventory, this);
    ZEventSystem::Unregist(ZEventType::OnAddProp, this);
}

void RegisterInventoryScreen(Engine::ComponentRegistry& registry) {
    registry.Register<UIInventoryView>("UIInventoryView");
    registry.Register<UIInventoryEntityNodeWidget>("UIInventoryEntityNodeWidget");
    registry.Register<UIInventoryPropNodeWidget>("UIInventoryPropNodeWidget");
    registry.Register<UIInventoryEntityBuyWidget>("UIInventoryEntityBuyWidget");
    UIControllers::Register<UIInventoryViewCtrl>(UIId::Inventory);
}

} // namespace Game
