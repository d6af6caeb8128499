/*
 * Draws a shop group that is sold as one pack and starts its purchase. InitGroupWidget has to run
 * first: it binds the buy button, measures the gift node template and listens for shop refreshes.
 * SetShopGroup then stores the group and draws it through RefreshGroup, which each pack class
 * fills in for its own template and which hands contents, price and discount to the shared
 * LayoutGifts. Refresh events and a successful payment lead back to RefreshGroup, so the widget
 * reads its ShopGroup anew each time.
 */
#include "screens/shop/UIShopGiftWidgets.h"

#include "board/shop/ShopMgr.h"
#include "core/Log.h"
#include "core/ResMgr.h"
#include "core/ZEventSystem.h"
#include "core/config/ConfigMgr.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/UiRect.h"
#include "engine/scene/Node.h"
#include "systems/services/AnalyticsMgr.h"
#include "ui/GameUtil.h"
#include "ui/UIBindings.h"
#include "ui/UIMgr.h"
#include "ui/UIText.h"
#include "ui/ZEventListener.h"

#include <algorithm>
#include <fmt/format.h>

namespace Game {

// --- gift node ---

Engine::UiRect* UIShopGiftNodeWidget::Root() const {
    return GetNode() ? GetNode()->Get<Engine::UiRect>() : nullptr;
}

void UIShopGiftNodeWidget::InitGiftNode(Engine::ScrollView* list) {
    if (initialised) return;
    initialised = true;
    if (ZEventListener* info = ShopWidgets::Listener(UIBindings::Find(GetNode(), ShopGiftNodePaths::Info), list))
        info->OnClick = [this] { OnInfoClick(); };
}

std::string UIShopGiftNodeWidget::CountText(const ShopProduct& product) {
    const int count = product.count;
    if (product.Type() == ShopProductType::Prop)
        return "x" + GameUtil::FormatResourceAmount(static_cast<ResourceType>(product.ID()), count);
    return fmt::format("x{0}", count);
}

// Refills a node that may have shown another item. The config is cleared first, so an info tap
// can't act on the previous item's entity; it stays null for anything but an entity, which hides
// the info button below. A null product returns early and leaves the icon and count as they were.
// The node keeps the bare pointer, so the product must outlive its stay here.
void UIShopGiftNodeWidget::SetAward(const ShopProduct* value, float scale) {
    product = value;
    entityConfig = nullptr;
    if (!product) return;
    if (product->Type() == ShopProductType::Entity)
        entityConfig = ConfigMgr::Instance().GetItemConfig(product->ID(), product->Lv());
    float iconScale = scale;
    const int sprite = ShopWidgets::ProductSprite(*product, iconScale);
    if (Engine::Node* icon = UIBindings::Find(GetNode(), ShopGiftNodePaths::Icon))
        ShopWidgets::ShowSprite(icon->Get<Engine::Image>(), sprite, iconScale);
    UIBindings::SetShown(UIBindings::Find(GetNode(), ShopGiftNodePaths::Info), entityConfig != nullptr);
    RefreshCount();
}

void UIShopGiftNodeWidget::RefreshCount() {
    if (!product) return;
    if (Engine::Label* count = UIBindings::FindAs<Engine::Label>(GetNode(), ShopGiftNodePaths::Count))
        count->SetText(CountText(*product));
}

void UIShopGiftNodeWidget::OnInfoClick() {
    GameUtil::PlayClickSound();
    if (entityConfig && product) UIMgr::Instance().Open(UIId::EntityInfo, Args(product->ID(), product->Lv()));
}

// --- the two pack widgets ---

Engine::Node* UIShopPackWidget::Find(std::string_view path) const {
    return UIBindings::Find(GetNode(), path);
}

Engine::Label* UIShopPackWidget::Text(std::string_view path) const {
    return UIBindings::FindAs<Engine::Label>(GetNode(), path);
}

// Has to come before the first draw: LayoutGifts passes scrollView to each node it makes and
// spaces the cells by nodeSize, which is zero until now. The guard keeps a second call from
// subscribing to the refresh event twice.
void UIShopPackWidget::InitGroupWidget(Engine::ScrollView* list, Engine::UiRect* canvas, IShopScreen*) {
    if (initialised) return;
    initialised = true;
    scrollView = list;
    canvasRect = canvas;
    if (ZEventListener* buy = ShopWidgets::Listener(Find(BuyPath()), list)) buy->OnClick = [this] { OnBuyClick(); };
    nodeSize = ShopWidgets::TemplateSize(PrefabName::UI_SHOP_GIFT_NODE_WIDGET);
    ZEventSystem::Regist(ZEventType::OnShopRefresh, this, ZeventHandler::For(this, [this](const EventArgs& args) {
                             if (shopGroup && ArgAt<ShopGroupKind>(args, 0, ShopGroupKind::None) == shopGroup->kind)
                                 RefreshGroup(false);
                         }));
    InitMore();
}

void UIShopPackWidget::SetShopGroup(ShopGroup* group) {
    shopGroup = group;
    RefreshGroup(false);
}

bool UIShopPackWidget::OnPaySuccess(PurchaseProductId product) {
    // None is refused by name because a group without a product holds None too, and would
    // otherwise claim a payment that names no product.
    if (!shopGroup || product == PurchaseProductId::None || product != shopGroup->purchaseId) return false;
    RefreshGroup(false);
    return true;
}

void UIShopPackWidget::OnBuyClick() {
    GameUtil::PlayClickSound();
    Engine::UiRect* root = Root();
    // Records this widget as the place an award flies from. The empty dispatch at the end clears
    // it, so awards granted while StartPurchase runs start at this pack and later ones find no
    // node.
    ZEventSystem::Dispatch(ZEventType::RecordBuyNode, Args(root));
    // A buyLimit of zero or less counts as unlimited; otherwise a tap with no buys left only plays
    // the click.
    if (shopGroup && shopGroup->purchaseId != PurchaseProductId::None &&
        (shopGroup->buyLimit <= 0 || shopGroup->RemainingBuys() > 0))
        ShopMgr::Instance().StartPurchase(shopGroup->purchaseId, ShopBuySource::Shop, OrderSource::Shop);
    ZEventSystem::Dispatch(ZEventType::RecordBuyNode, {});
}

// Reads shopGroup without a check: both RefreshGroup callers return first when it is null.
void UIShopPackWidget::LayoutGifts(std::string_view payPath, std::string_view discountPath,
                                   std::string_view discountTextPath) {
    const std::vector<ShopProduct*> products = shopGroup->GetProducts();
    const int n = static_cast<int>(products.size());
    Engine::Node* parent = Find(ProductsPath());
    ResMgr* res = ResMgr::Instance();
    // The pool only grows, up to the largest pack shown so far. If a node can't be made, the loop
    // stops and the pack is laid out with the nodes there are; the next refresh tries again.
    while (parent && res && static_cast<int>(giftNodes.size()) < n) {
        Engine::Node* spawned = res->Spawn(PrefabName::UI_SHOP_GIFT_NODE_WIDGET, parent);
        UIShopGiftNodeWidget* node = spawned ? spawned->GetOrAdd<UIShopGiftNodeWidget>() : nullptr;
        if (!node) {
            Log::Error("UIShopPackWidget: the gift node template could not be made");
            break;
        }
        node->InitGiftNode(scrollView);
        giftNodes.push_back(node);
    }
    const Grid grid = GridOf();
    const int columns = n > grid.maxColumns ? grid.maxColumns : n;
    // The cells and the row width may count different columns. One item in the remove-ads grid
    // gives columns 1 but widthColumns 2, so the row is two nodes plus one 16 gap wide.
    const int widthColumns = std::max(grid.minColumns, columns);
    const float rowWidth = nodeSize.x * static_cast<float>(widthColumns) +
                           grid.spacing.x * static_cast<float>(std::max(0, widthColumns - 1));
    float top = grid.top;
    if (Engine::UiRect* area = parent ? parent->Get<Engine::UiRect>() : nullptr; area && grid.centreRows && n > 0) {
        // Rounds up to whole rows: 4 gifts in 3 columns give (4 + 2) / 3 = 2. The n > 0 test above
        // keeps an empty pack from counting a gap for -1 rows.
        const int rows = (n + grid.maxColumns - 1) / grid.maxColumns;
        const float used = nodeSize.y * static_cast<float>(rows) + grid.spacing.y * static_cast<float>(rows - 1);
        // Half the free height goes above the rows: 100 used of 300 moves them down by 100. Rows
        // taller than the area stay at grid.top instead of moving up out of it.
        top += std::max(0.0f, (area->Size().y - grid.top - used) / 2);
    }
    // Walks the nodes rather than the products, so nodes left over from a larger pack are hidden.
    for (int i = 0; i < static_cast<int>(giftNodes.size()); ++i) {
        UIShopGiftNodeWidget* node = giftNodes[static_cast<std::size_t>(i)];
        if (!node->GetNode()) continue;
        const bool shown = i < n;
        node->GetNode()->SetActive(shown);
        if (!shown) continue;
        node->SetAward(products[static_cast<std::size_t>(i)], 0.9f);
        if (Engine::UiRect* rect = node->Root())
            rect->SetAnchorPos(ShopWidgets::Cell(i, columns, nodeSize, grid.spacing, top, rowWidth));
    }
    if (Engine::Label* pay = Text(payPath)) pay->SetText(ShopWidgets::PriceText(shopGroup->purchaseId));
    const bool discounted = shopGroup->discountPercent > 0;
    if (discounted)
        if (Engine::Label* label = Text(discountTextPath)) label->SetText(ShopWidgets::DiscountText(shopGroup->discountPercent));
    UIBindings::SetShown(Find(discountPath), discounted);
}

void UIShopGiftGroupWidget::InitMore() {
    ShopWidgets::AddClock(Find(ShopGiftGroupPaths::Clock));
}

void UIShopGiftGroupWidget::RefreshGroup(bool) {
    if (!shopGroup) return;
    UIText::SetText(Text(ShopGiftGroupPaths::Title), shopGroup->GetTitleKey());
    LayoutGifts(ShopGiftGroupPaths::Pay, ShopGiftGroupPaths::Discount, ShopGiftGroupPaths::DiscountText);
    const bool refreshes = shopGroup->refreshKind != ShopRefreshKind::None;
    UIBindings::SetShown(Find(ShopGiftGroupPaths::Refresh), refreshes);
    // Fills in the time at once; otherwise the label would keep its old text until the view's next
    // tick.
    if (refreshes) TickGroup();
    if (Engine::Label* count = Text(ShopGiftGroupPaths::Count))
        count->SetText(ShopWidgets::FormatKey("GiftLeft", std::max(0, shopGroup->RemainingBuys())));
    UIBindings::SetShown(Find(ShopGiftGroupPaths::Count), shopGroup->buyLimit > 0);
    UIText::SetText(Text(ShopGiftGroupPaths::RefreshDesc), "ShopRefreshTimeDesc");
}

// Called by the view's tick while the widget is shown, and by RefreshGroup. A refresh that is
// overdue reads as zero, not as a negative time.
void UIShopGiftGroupWidget::TickGroup() {
    if (!shopGroup) return;
    if (Engine::Label* time = Text(ShopGiftGroupPaths::TimeLeft))
        time->SetText(GameUtil::FormatDuration(std::max(0.0, shopGroup->SecondsToRefresh())));
}

// Has no refresh time or buys left to show, so TickGroup is not overridden here.
void UIShopRemoveAdsWidget::RefreshGroup(bool) {
    if (!shopGroup) return;
    UIText::SetText(Text(ShopRemoveAdsPaths::Title), shopGroup->GetTitleKey(), true);
    LayoutGifts(ShopRemoveAdsPaths::Pay, ShopRemoveAdsPaths::Discount, ShopRemoveAdsPaths::DiscountText);
    // A pack of no items says what it does instead; the old price's bar only under a discount.
    const bool plain = shopGroup->GetProducts().empty();
    if (Engine::Label* desc = Text(ShopRemoveAdsPaths::Desc)) {
        desc->GetNode()->SetActive(plain);
        if (plain) UIText::SetText(desc, "RemoveAdsPlainDesc", true);
    }
    if (Engine::Node* oldPrice = Find(ShopRemoveAdsPaths::OldPriceBg)) oldPrice->SetActive(shopGroup->discountPercent > 0);
}

} // namespace Game
