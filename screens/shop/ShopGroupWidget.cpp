/*
 * Supplies the plumbing that shop group widgets share: moving, measuring and hiding a widget
 * through its root rectangle, and the helpers that build widgets and fill in their contents. Make
 * spawns the template TemplateOf picks, finds the widget on it with Of and initialises it; the
 * screen then binds a group and positions the result. The remaining helpers turn products into
 * texts, sprites and grid places. Missing nodes, rectangles or resources mostly end in a null, a
 * zero or no action, so callers must expect those results.
 */
#include "screens/shop/ShopGroupWidget.h"

#include "board/shop/CommodityInfoMgr.h"
#include "core/Log.h"
#include "core/ResMgr.h"
#include "core/config/ConfigMgr.h"
#include "engine/app/Context.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/UiRect.h"
#include "engine/scene/Node.h"
#include "proto/merge_config.pb.h"
#include "systems/props/PropMgr.h"
#include "ui/UIText.h"
#include "ui/ZEventListener.h"

#include <fmt/format.h>
#include <map>

namespace Game {

Engine::UiRect* UIShopGroupWidgetBase::Root() const {
    return GetNode() ? GetNode()->Get<Engine::UiRect>() : nullptr;
}

bool UIShopGroupWidgetBase::IsShown() const {
    return GetNode() && GetNode()->IsActiveSelf();
}

// Calls SetActive only on a real change, so repeated calls with the same value leave the node
// untouched.
void UIShopGroupWidgetBase::SetShown(bool shown) {
    if (GetNode() && GetNode()->IsActiveSelf() != shown) GetNode()->SetActive(shown);
}

void UIShopGroupWidgetBase::SetGroupPosition(Engine::Vec2 position) {
    if (Engine::UiRect* rect = Root()) rect->SetAnchorPos(position);
}

Engine::Vec2 UIShopGroupWidgetBase::GetGroupPosition() const {
    const Engine::UiRect* rect = Root();
    return rect ? rect->AnchorPos() : Engine::Vec2{0, 0};
}

float UIShopGroupWidgetBase::GetGroupHeight() const {
    const Engine::UiRect* rect = Root();
    return rect ? rect->Size().y : 0.0f;
}

// Finds the widget by dynamic_cast to the interface, so a group widget class need not be listed
// here. The first match in component order wins.
IShopGroupWidget* ShopWidgets::Of(Engine::Node* node) {
    if (!node) return nullptr;
    for (const auto& component : node->Components())
        if (auto* widget = dynamic_cast<IShopGroupWidget*>(component.get())) return widget;
    return nullptr;
}

PrefabName ShopWidgets::TemplateOf(ShopGroupKind kind) {
    switch (kind) {
    case ShopGroupKind::CombineGift: return PrefabName::UI_SHOP_COMBINE_GIFT_WIDGET;
    case ShopGroupKind::NewbieShop: return PrefabName::UI_SHOP_NEWBIE_GIFT_GROUP_WIDGET;
    case ShopGroupKind::RemoveAdsShop: return PrefabName::UI_SHOP_REMOVE_ADS_WIDGET;
    case ShopGroupKind::DailyGift: return PrefabName::UI_SHOP_GIFT_GROUP_WIDGET;
    default: return PrefabName::UI_SHOP_BUY_GROUP_WIDGET;
    }
}

// Null content or a missing resource manager leaves node null, which Of turns into a null widget,
// so the one error branch covers a failed spawn and a template without a group widget alike.
Engine::Node* ShopWidgets::Make(ShopGroupKind kind, Engine::UiRect* content, Engine::Node* screen,
                                Engine::ScrollView* list, IShopScreen* owner) {
    ResMgr* res = ResMgr::Instance();
    Engine::Node* node = content && res ? res->Spawn(TemplateOf(kind), content->GetNode()) : nullptr;
    IShopGroupWidget* widget = Of(node);
    if (!widget) {
        Log::Error("ShopWidgets: no group widget for shop group {0}", EnumName(kind));
        if (node) node->Destroy();
        return nullptr;
    }
    // The layer is set over the whole subtree before InitGroupWidget runs.
    if (screen) node->SetLayerRecursive(screen->Layer());
    widget->InitGroupWidget(list, screen ? screen->Get<Engine::UiRect>() : nullptr, owner);
    return node;
}

std::string ShopWidgets::PriceText(PurchaseProductId product) {
    return CommodityInfoMgr::Instance().GetDisplayPrice(product);
}

// The pattern comes from localised text and is known only at run time, hence fmt::runtime and the
// catch: a malformed placeholder throws format_error, and the raw text is returned instead.
std::string ShopWidgets::FormatKey(std::string_view key, int value) {
    const std::string pattern = UIText::Localise(key);
    try {
        return fmt::format(fmt::runtime(pattern), value);
    } catch (const fmt::format_error&) {
        Log::Warn("ShopWidgets: the text of {0} does not fit its number: \"{1}\"", key, pattern);
        return pattern;
    }
}

std::string ShopWidgets::DiscountText(int percent) {
    // A cut of up to 100% is "30%\nOFF"; a pack worth more than its price says how much more ("500%\nMORE").
    return fmt::format("{0}%\n{1}", percent, UIText::Localise(percent <= 100 ? "Discount" : "GiftMoreValue"));
}

bool ShopWidgets::IsFreeNow(const ShopProduct& product) {
    return product.IsFreeNow();
}

int ShopWidgets::ProductSprite(const ShopProduct& product, float& scale) {
    ResMgr* res = ResMgr::Instance();
    if (!res) return -1;
    if (product.icon) return res->GetSprite(*product.icon);
    if (product.Type() == ShopProductType::Prop) {
        scale *= PropIconScale;
        return res->GetSprite(PropMgr::GetPropSprite(static_cast<PropType>(product.ID())));
    }
    if (product.Type() == ShopProductType::Entity) {
        const auto* config = ConfigMgr::Instance().GetItemConfig(product.ID(), product.Lv());
        return res->GetEntitySprite(config ? config->sprite() : std::string());
    }
    return -1;
}

// A negative id, such as the -1 of ProductSprite, disables the image; the scale is applied either
// way.
void ShopWidgets::ShowSprite(Engine::Image* image, int sprite, float scale) {
    if (!image) return;
    image->SetSpriteId(sprite);
    image->SetEnabled(sprite >= 0);
    image->GetNode()->SetLocalScale(scale);
}

ZEventListener* ShopWidgets::Listener(Engine::Node* node, Engine::ScrollView* list) {
    ZEventListener* listener = ZEventListener::Get(node);
    if (listener && list) ForwardDragToScroll(listener, list);
    return listener;
}

// With 3 columns, cells of 100 by 120, spacing 10 by 20, top 30 and rowWidth 320, cell 4 is column
// 1, row 1: x = 50 + 110 - 160 = 0 and y = -(30 + 140) = -170.
Engine::Vec2 ShopWidgets::Cell(int i, int columns, Engine::Vec2 cell, Engine::Vec2 spacing, float top,
                               float rowWidth) {
    if (columns < 1) columns = 1;
    const float column = static_cast<float>(i % columns);
    const float row = static_cast<float>(i / columns);
    return {cell.x / 2 + (cell.x + spacing.x) * column - rowWidth / 2, -(top + (cell.y + spacing.y) * row)};
}

// The cache lives as long as the program and also keeps a {0, 0} result, so each template is
// probed once at most.
Engine::Vec2 ShopWidgets::TemplateSize(PrefabName name) {
    static std::map<PrefabName, Engine::Vec2> sizes;
    if (auto it = sizes.find(name); it != sizes.end()) return it->second;
    Engine::Vec2 size{0, 0};
    ResMgr* res = ResMgr::Instance();
    if (Engine::Node* probe = res ? res->Spawn(name, nullptr) : nullptr) {
        if (auto* rect = probe->Get<Engine::UiRect>()) size = rect->SizeOffset();
        probe->Destroy();
    }
    sizes[name] = size;
    return size;
}

void ShopWidgets::AddClock(Engine::Node* slot) {
    ResMgr* res = ResMgr::Instance();
    if (Engine::Node* clock = slot && res ? res->Spawn(PrefabName::UI_COMMON_CLOCK, slot) : nullptr)
        if (auto* rect = clock->Get<Engine::UiRect>()) rect->SetAnchorPos({0, 0});
}

} // namespace Game
