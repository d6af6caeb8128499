/*
 * Fills the cells of the bag: a slot with its item and counters, a building material with its
 * count, and the buy cell with its price. The accessors look a child up by its path when first
 * needed and keep it in a ref, which OnDestroyed empties again. The setters tolerate a missing
 * image or label by skipping it. A slot's Prepare should run before its first SetEntity, because
 * SetEntity ends in RefreshCounters, which compares the wanted visibility with the state Prepare
 * read from the nodes.
 */
#include "screens/board/UIInventoryWidgets.h"

#include "board/MergeEntity.h"
#include "board/components/MergeBoosterComponent.h"
#include "board/components/MergeDivideComponent.h"
#include "board/components/MergeUpgradeComponent.h"
#include "core/ResMgr.h"
#include "core/config/ConfigMgr.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/UiRect.h"
#include "engine/scene/Node.h"
#include "systems/props/PropMgr.h"
#include "ui/GameUtil.h"

#include <fmt/format.h>

namespace Game {

namespace {

// A failed lookup leaves the cache empty, so the next call searches again instead of remembering
// the miss.
Engine::Node* FindBelow(Engine::Component& owner, Engine::Ref<Engine::Node>& cache, std::string_view path) {
    if (Engine::Node* cached = cache.Get()) return cached;
    cache = UIBindings::Find(owner.GetNode(), path);
    return cache.Get();
}

template <class T> T* ElementBelow(Engine::Component& owner, Engine::Ref<T>& cache, std::string_view path) {
    return UIBindings::Element(owner.GetNode(), cache, path);
}

// Unlike the lookups above, this one can change the node: GetOrAdd attaches the component if it is
// not there yet. Without a node the result is null.
template <class T> T* OwnRect(Engine::Component& owner, Engine::Ref<T>& cache) {
    if (T* cached = cache.Get()) return cached;
    if (owner.GetNode() == nullptr) return nullptr;
    cache = owner.GetNode()->GetOrAdd<T>();
    return cache.Get();
}

// Visibility follows the wanted state; the node is touched only when the remembered state differs.
void ShowIfChanged(Engine::Node* node, bool& remembered, bool shown) {
    // The remembered flag has to match the node beforehand. If it said false while the node was
    // visible, a request to hide would return here and leave the node on screen. Code that toggles
    // such a node elsewhere must update the flag too.
    if (remembered == shown) return;
    remembered = shown;
    UIBindings::SetShown(node, shown);
}

} // namespace

// --- one slot ---

Engine::UiRect* UIInventoryEntityNodeWidgetBase::Rect() {
    return OwnRect(*this, rect);
}
Engine::Image* UIInventoryEntityNodeWidgetBase::EntityImg() {
    return ElementBelow(*this, entityImg, InventoryEntityNodePaths::Image);
}
Engine::Node* UIInventoryEntityNodeWidgetBase::TimeDataGo() {
    return FindBelow(*this, timeDataGo, InventoryEntityNodePaths::TimeGroup);
}
Engine::UiRect* UIInventoryEntityNodeWidgetBase::ClockPosRect() {
    return ElementBelow(*this, clockPosRect, InventoryEntityNodePaths::ClockPos);
}
Engine::Label* UIInventoryEntityNodeWidgetBase::TimeDataTmpu() {
    return ElementBelow(*this, timeDataTmpu, InventoryEntityNodePaths::TimeText);
}
Engine::Node* UIInventoryEntityNodeWidgetBase::TimesDataGo() {
    return FindBelow(*this, timesDataGo, InventoryEntityNodePaths::TimesGroup);
}
Engine::Label* UIInventoryEntityNodeWidgetBase::TimesDataTmpu() {
    return ElementBelow(*this, timesDataTmpu, InventoryEntityNodePaths::TimesText);
}
Engine::Node* UIInventoryEntityNodeWidgetBase::LockGo() {
    return FindBelow(*this, lockGo, InventoryEntityNodePaths::Lock);
}
Engine::Button* UIInventoryEntityNodeWidgetBase::InfoBtn() {
    return ElementBelow(*this, infoBtn, InventoryEntityNodePaths::Info);
}

void UIInventoryEntityNodeWidgetBase::OnDestroyed() {
    rect.Reset();
    clockPosRect.Reset();
    entityImg.Reset();
    timeDataGo.Reset();
    timesDataGo.Reset();
    lockGo.Reset();
    timeDataTmpu.Reset();
    timesDataTmpu.Reset();
    infoBtn.Reset();
    Engine::Component::OnDestroyed();
}

// Meant to run once per cell: nothing here checks for an existing clock, so each call spawns
// another one under the clock position.
void UIInventoryEntityNodeWidget::Prepare() {
    // Called for its side effect: it makes sure the cell has its own UiRect.
    Rect();
    // Takes over the visibility the groups start with, so that the first RefreshCounters hides a
    // group that starts out visible with nothing to count.
    if (Engine::Node* group = TimesDataGo()) timesShown = group->IsActiveSelf();
    if (Engine::Node* group = TimeDataGo()) timeShown = group->IsActiveSelf();
    ResMgr* res = ResMgr::Instance();
    Engine::UiRect* clockPos = ClockPosRect();
    if (res && clockPos) {
        if (Engine::Node* clock = res->Spawn(PrefabName::UI_COMMON_CLOCK, clockPos->GetNode())) {
            // The spawned clock and its children take the cell's layer, so that they are treated
            // like the rest of the cell.
            clock->SetLayerRecursive(GetNode()->Layer());
            if (auto* clockRect = clock->GetOrAdd<Engine::UiRect>()) clockRect->SetAnchorPos({0, 0});
        }
    }
}

// A null item empties the slot: no image, no info button, both counters hidden. The lock depends
// on lockedSlot alone, so a locked slot can still show an item and its info button.
void UIInventoryEntityNodeWidget::SetEntity(MergeEntity* item, bool lockedSlot) {
    entity = item;
    locked = lockedSlot;
    std::string sprite;
    if (item != nullptr) {
        // An item without a config keeps the empty name; its image is still switched on below,
        // because visibility depends on the item and not on the sprite.
        if (const auto* config = ConfigMgr::Instance().GetItemConfig(item->Id(), item->Level())) sprite = config->sprite();
    }
    if (Engine::Image* image = EntityImg()) {
        // The empty name answers the resource manager's empty sprite.
        if (ResMgr* res = ResMgr::Instance()) image->SetSpriteId(res->GetEntitySprite(sprite));
        UIBindings::SetShown(image, item != nullptr);
    }
    UIBindings::SetShown(InfoBtn(), item != nullptr);
    UIBindings::SetShown(LockGo(), lockedSlot);
    RefreshCounters();
}

// The divide component wins over the upgrade component. An item with both reports the divide uses,
// even when those are 0.
int UIInventoryEntityNodeWidget::UsesLeft(const MergeEntity* item) {
    if (item == nullptr) return 0;
    if (const auto* divide = item->DivideComp()) return divide->UseTimes();
    if (const auto* upgrade = item->UpgradeComp()) return upgrade->UseTimes();
    return 0;
}

int UIInventoryEntityNodeWidget::BoosterSecondsLeft(const MergeEntity* item) {
    const auto* booster = item ? item->BoosterComp() : nullptr;
    return booster ? booster->UseTime() : 0;
}

// Can be called repeatedly to keep the counters current: the texts are rewritten each time, the
// groups switched only on a change. With 3 uses left the label reads "x3" and its group shows; at
// 0 the text becomes "x0" and the group is hidden.
void UIInventoryEntityNodeWidget::RefreshCounters() {
    const int uses = UsesLeft(entity);
    if (Engine::Label* label = TimesDataTmpu()) label->SetText(fmt::format("x{0}", uses));
    ShowIfChanged(TimesDataGo(), timesShown, uses > 0);
    const int seconds = BoosterSecondsLeft(entity);
    if (Engine::Label* label = TimeDataTmpu()) label->SetText(GameUtil::FormatDuration(seconds));
    ShowIfChanged(TimeDataGo(), timeShown, seconds > 0);
}

// --- one building material ---

Engine::UiRect* UIInventoryPropNodeWidgetBase::Rect() {
    return OwnRect(*this, rect);
}
Engine::Image* UIInventoryPropNodeWidgetBase::IconImg() {
    return ElementBelow(*this, iconImg, InventoryPropNodePaths::Icon);
}
Engine::Node* UIInventoryPropNodeWidgetBase::LockGo() {
    return FindBelow(*this, lockGo, InventoryPropNodePaths::Lock);
}
Engine::Label* UIInventoryPropNodeWidgetBase::CountTmpu() {
    return ElementBelow(*this, countTmpu, InventoryPropNodePaths::Count);
}

void UIInventoryPropNodeWidgetBase::OnDestroyed() {
    rect.Reset();
    iconImg.Reset();
    lockGo.Reset();
    countTmpu.Reset();
    Engine::Component::OnDestroyed();
}

// The type has to be stored before RefreshCount, which reads it for the unlock state and the
// count.
void UIInventoryPropNodeWidget::SetProp(PropType value) {
    Rect();
    type = value;
    ResMgr* res = ResMgr::Instance();
    // The sprite is set for a locked material too. RefreshCount only switches the icon's
    // visibility, so an unlock later needs no second SetProp.
    if (Engine::Image* icon = IconImg(); icon && res) icon->SetSpriteId(res->GetSprite(PropMgr::GetPropSprite(type)));
    RefreshCount();
}

// Only positive counts get the prefix: 7 gives "x7", 0 gives "0".
std::string UIInventoryPropNodeWidget::CountText(int count) {
    return count > 0 ? fmt::format("x{0}", count) : std::to_string(count);
}

// Icon and lock exclude each other, while the count is written in both states.
void UIInventoryPropNodeWidget::RefreshCount() {
    const bool unlocked = PropMgr::Instance().IsPropUnlocked(type);
    UIBindings::SetShown(IconImg(), unlocked);
    UIBindings::SetShown(LockGo(), !unlocked);
    if (Engine::Label* label = CountTmpu()) label->SetText(CountText(PropMgr::Instance().GetProp(type)));
}

// --- the buy cell ---

Engine::UiRect* UIInventoryEntityBuyWidgetBase::Rect() {
    return OwnRect(*this, rect);
}
Engine::Button* UIInventoryEntityBuyWidgetBase::BuyBtn() {
    return ElementBelow(*this, buyBtn, InventoryBuyPaths::Buy);
}
Engine::Label* UIInventoryEntityBuyWidgetBase::PriceTmpu() {
    return ElementBelow(*this, priceTmpu, InventoryBuyPaths::Price);
}
Engine::Label* UIInventoryEntityBuyWidgetBase::DescTmpu() {
    return ElementBelow(*this, descTmpu, InventoryBuyPaths::Desc);
}

void UIInventoryEntityBuyWidgetBase::OnDestroyed() {
    rect.Reset();
    buyBtn.Reset();
    priceTmpu.Reset();
    descTmpu.Reset();
    Engine::Component::OnDestroyed();
}

// Keeps the number beside the label, so the price stays readable as an int even when the label is
// missing.
void UIInventoryEntityBuyWidget::SetPrice(int value) {
    price = value;
    if (Engine::Label* label = PriceTmpu()) label->SetText(std::to_string(value));
}

} // namespace Game
