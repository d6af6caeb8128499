/*
 * Draws one shop group as a grid of product cards with a title, an optional refresh row and an
 * optional buy-all button, and turns taps into purchases. RefreshGroup is the centre: it picks the
 * products to show, reuses or makes cards, binds them, stacks the sections and sets the height. An
 * animated refresh flips the cards and, when the last flip ends, runs a plain refresh to settle
 * the layout. Cards draw their own state and report taps through a callback the group gives them.
 * Initialisation must come before a group is set, since it supplies the card sizes and the scroll
 * list.
 */
#include "screens/shop/UIShopBuyGroupWidget.h"

#include "board/shop/ShopMgr.h"
#include "core/GameClock.h"
#include "core/Log.h"
#include "core/OnlineParamMgr.h"
#include "core/ResMgr.h"
#include "core/ZEventSystem.h"
#include "core/config/ConfigMgr.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/UiRect.h"
#include "engine/scene/Node.h"
#include "proto/merge_config.pb.h"
#include "systems/props/PropMgr.h"
#include "systems/services/AnalyticsMgr.h"
#include "systems/services/AttributionLogger.h"
#include "ui/GameUtil.h"
#include "ui/UIMgr.h"
#include "ui/UIText.h"
#include "ui/ZEventListener.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Game {

namespace {

using Engine::Ease;
using Engine::Tweens;
using GroupPaths = ShopBuyGroupPaths;
using NodePaths = ShopBuyNodePaths;

void Show(Engine::Node* root, std::string_view path, bool shown) {
    UIBindings::SetShown(UIBindings::Find(root, path), shown);
}

} // namespace

// --- product node ---

Engine::UiRect* UIShopBuyNodeWidget::Root() const {
    return GetNode() ? GetNode()->Get<Engine::UiRect>() : nullptr;
}

Engine::Node* UIShopBuyNodeWidget::Find(std::string_view path) const {
    return UIBindings::Find(GetNode(), path);
}

Engine::Label* UIShopBuyNodeWidget::Text(std::string_view path) const {
    return UIBindings::FindAs<Engine::Label>(GetNode(), path);
}

void UIShopBuyNodeWidget::InitNode(Engine::ScrollView* list) {
    // Repeated calls do nothing, so the list given the first time is the one the listeners keep.
    if (initialised) return;
    initialised = true;
    if (Engine::Node* light = Find(NodePaths::Light))
        if (auto* image = light->Get<Engine::Image>()) image->SetAlpha(0);
    // The listener is set once and reads onBuy at the moment of the tap, so SetProduct can give a
    // reused card a new action without touching the listener.
    if (ZEventListener* buy = ShopWidgets::Listener(Find(NodePaths::BuyButton), list))
        buy->OnClick = [this] {
            if (onBuy) Engine::SafeCall("UIShopBuyNodeWidget.onBuy", onBuy);
        };
    if (ZEventListener* info = ShopWidgets::Listener(Find(NodePaths::Info), list))
        info->OnClick = [this] { OnInfoClick(); };
    // Updates drive the check of the video cool-down in OnUpdate.
    SetUpdates(true);
}

void UIShopBuyNodeWidget::OnDestroyed() {
    // Kill drops the sequence, where KillFlip would complete it. The callbacks are cleared as
    // well, because they capture the group that made this card.
    flip.Kill();
    onBuy = nullptr;
    flipDone = nullptr;
}

void UIShopBuyNodeWidget::SetProduct(ShopProduct* value, float scale, std::function<void()> buy) {
    GameUtil::PlayClickSound();
    product = value;
    onBuy = std::move(buy);
    // Type and config are reset before the null check, so a reused card cannot keep those of its
    // previous product. With a null product the method stops there and the picture stays as it
    // was.
    propType = PropType::None;
    entityConfig = nullptr;
    if (!product) return;
    if (product->Type() == ShopProductType::Prop) propType = static_cast<PropType>(product->ID());
    if (product->Type() == ShopProductType::Entity)
        entityConfig = ConfigMgr::Instance().GetItemConfig(product->ID(), product->Lv());
    float iconScale = scale;
    const int sprite = ShopWidgets::ProductSprite(*product, iconScale);
    if (Engine::Node* icon = Find(NodePaths::Icon)) ShopWidgets::ShowSprite(icon->Get<Engine::Image>(), sprite, iconScale);
    // The info button needs an entity whose config was found; props and unknown entities have
    // nothing to open.
    Show(GetNode(), NodePaths::Info, entityConfig != nullptr);
    RefreshNode();
}

void UIShopBuyNodeWidget::RefreshNode() {
    RefreshCount();
    RefreshPrice();
    RefreshFlag();
}

void UIShopBuyNodeWidget::RefreshCount() {
    if (!product) return;
    // Three cases follow from this number. Above 0 the card says how many are left, at 0 it is
    // covered as sold out and loses its buy part, and below 0 it shows the product's name and can
    // still be bought.
    const int left = product->GetRemaining();
    Engine::Label* count = Text(NodePaths::Count);
    if (left > 0) {
        if (count) count->SetText(ShopWidgets::FormatKey("ProductLeftDesc", left));
    } else if (product->nameKey.empty()) {
        // Without a name key an entity takes its name from the config; other product types get an
        // empty text.
        std::string name;
        if (product->Type() == ShopProductType::Entity)
            name = ConfigMgr::Instance().GetItemName(product->ID(), product->Lv());
        if (count) count->SetText(name);
    } else {
        UIText::SetText(count, product->nameKey);
    }
    // The amount is written from two upwards: a count of 5 reads 5, a count of 1 leaves the text
    // empty.
    if (Engine::Label* number = Text(NodePaths::Number))
        number->SetText(product->count >= 2 ? std::to_string(product->count) : std::string());
    if (left == 0) UIText::SetText(Text(NodePaths::CoverText), "SellOut");
    Show(GetNode(), NodePaths::Count, left != 0);
    Show(GetNode(), NodePaths::Buy, left != 0);
    Show(GetNode(), NodePaths::Cover, left == 0);
}

void UIShopBuyNodeWidget::RefreshPrice() {
    if (!product) return;
    int price = 0;
    // The order decides the form: real money wins, then a product that is free now, then a video,
    // then currency. A currency price of 0 or less turns into Free. OnBuyProductClick tests in the
    // same order, so a change here must be repeated there or the card would promise another way to
    // pay.
    if (product->purchaseId != PurchaseProductId::None) {
        priceForm = ShopPriceForm::Money;
        if (Engine::Label* pay = Text(NodePaths::Pay)) pay->SetText(ShopWidgets::PriceText(product->purchaseId));
    } else if (ShopWidgets::IsFreeNow(*product)) {
        priceForm = ShopPriceForm::Free;
    } else if (product->adPlacement != AdPlacement::None) {
        priceForm = ShopPriceForm::Video;
    } else {
        price = product->GetPrice();
        priceForm = price <= 0 ? ShopPriceForm::Free : ShopPriceForm::Currency;
    }
    if (priceForm == ShopPriceForm::Free) UIText::SetText(Text(NodePaths::Free), "FREE");
    if (priceForm == ShopPriceForm::Currency) {
        if (Engine::Label* label = Text(NodePaths::Price)) label->SetText(std::to_string(price));
        if (Engine::Node* currency = Find(NodePaths::Currency); currency && ResMgr::Instance())
            if (auto* image = currency->Get<Engine::Image>())
                image->SetSpriteId(ResMgr::Instance()->GetSprite(PropMgr::GetPropSprite(product->currency)));
    }
    // The four parts are switched from the one form, so exactly one is visible and whatever a
    // reused card showed before is turned off.
    Show(GetNode(), NodePaths::Pay, priceForm == ShopPriceForm::Money);
    Show(GetNode(), NodePaths::Price, priceForm == ShopPriceForm::Currency);
    Show(GetNode(), NodePaths::Free, priceForm == ShopPriceForm::Free);
    Show(GetNode(), NodePaths::Ad, priceForm == ShopPriceForm::Video);
    Show(GetNode(), NodePaths::AdHint, priceForm == ShopPriceForm::Video && OnlineParamMgr::ShopHint() &&
                                           AnalyticsMgr::IsVideoReady(product->adPlacement));
    // Comes last because it reads the form chosen above.
    RefreshAdCooldown();
}

void UIShopBuyNodeWidget::RefreshFlag() {
    if (!product) return;
    const char* key = product->purchaseId == PurchaseProductId::BuyDiamond6   ? "BestFlag"
                      : product->purchaseId == PurchaseProductId::BuyDiamond3 ? "HotFlag"
                                                                              : nullptr;
    Show(GetNode(), NodePaths::Flag, key != nullptr);
    if (key) UIText::SetText(Text(NodePaths::FlagText), key, true);
}

void UIShopBuyNodeWidget::RefreshAdCooldown() {
    // Cards are reused, so one that last showed a cooling video must get its button back when it
    // now holds another kind of product.
    if (!product || product->adPlacement == AdPlacement::None || priceForm != ShopPriceForm::Video) {
        Show(GetNode(), NodePaths::AdDisable, false);
        Show(GetNode(), NodePaths::BuyButton, true);
        return;
    }
    // Seconds from now to the end of the cool-down. With 90 left the cover shows that time and the
    // button is hidden; at 0 or below the button returns.
    const double left = AnalyticsMgr::GetVideoCooldownEnd(product->adPlacement).SecondsSince(GameClock::Now());
    const bool cooling = left > 0;
    if (cooling)
        if (Engine::Label* time = Text(NodePaths::AdDisableTime)) time->SetText(GameUtil::FormatDuration(left));
    Show(GetNode(), NodePaths::AdDisable, cooling);
    Show(GetNode(), NodePaths::BuyButton, !cooling);
}

void UIShopBuyNodeWidget::OnUpdate() {
    const auto now = static_cast<float>(GameClock::EngineTime());
    // Limits the check to one per AdCooldownCheck seconds, as this runs on each update.
    if (now - lastAdCheck <= AdCooldownCheck) return;
    lastAdCheck = now;
    RefreshAdCooldown();
}

void UIShopBuyNodeWidget::OnInfoClick() {
    GameUtil::PlayClickSound();
    if (entityConfig && product) UIMgr::Instance().Open(UIId::EntityInfo, Args(product->ID(), product->Lv()));
}

void UIShopBuyNodeWidget::KillFlip() {
    // Completing the sequence, not dropping it, lets its end callback reach EndFlip, so the card
    // lands in its final scale and the waiting done callback is called.
    if (flip.IsActive()) flip.Complete();
}

void UIShopBuyNodeWidget::AddLight(float start) {
    Engine::Node* light = Find(NodePaths::Light);
    auto* image = light ? light->Get<Engine::Image>() : nullptr;
    // A card without a light simply gets a shorter sequence.
    if (!light || !image) return;
    flip.CallAt(start, [light, image] {
        light->SetLocalRotationZ(0);
        image->SetAlpha(1);
    });
    // Two linear half turns of 1.8 s, the fade over the last second.
    flip.At(start, Tweens::Value(light->Life().Token(), 0.0f, 360.0f, 3.6f,
                                 [light](float z) { light->SetLocalRotationZ(z); })
                       .Ease(Ease::Linear));
    // The fade starts 3 s in and lasts 1 s, so it outlives the 3.6 s turn and the light part ends
    // at start + 4. That also sets how long PlayFlip takes to report done.
    flip.At(start + 3.0f, Tweens::Fade(image, light, 0, 1.0f));
}

void UIShopBuyNodeWidget::PlayFlip(float delay, FlipMode mode, std::function<void()> bind,
                                   std::function<void()> done) {
    // The earlier flip must end before flipDone is overwritten below, otherwise its done callback
    // would be lost and the new one called in its place.
    KillFlip();
    Engine::Node* node = GetNode();
    if (!node) return;
    // A card that only appears starts with no width; one that is visible already starts at full
    // width and closes first.
    node->SetLocalScale(mode == FlipMode::OnlyShow ? Engine::Vec3{0, 1, 1} : Engine::Vec3{1, 1, 1});
    flipDone = std::move(done);
    flip = Tweens::Sequence(node);
    if (mode != FlipMode::OnlyShow) flip.At(delay, Tweens::ScaleX(node, 0, FlipHalf).Ease(Ease::InSine));
    if (bind) Engine::SafeCall("UIShopBuyNodeWidget.bind", bind);
    if (mode != FlipMode::OnlyHide) {
        // Opening starts after the first half even when there was no closing half, so cards with
        // the same delay open together whether they are new or replaced. The light follows when
        // the card is fully open.
        flip.At(delay + FlipHalf, Tweens::ScaleX(node, 1, FlipHalf).Ease(Ease::OutSine));
        AddLight(delay + 2 * FlipHalf);
    }
    flip.AtComplete([this, mode] { EndFlip(mode); });
}

void UIShopBuyNodeWidget::EndFlip(FlipMode mode) {
    // The handle is let go first: what done starts (a redraw of the group) finds no flip running here.
    flip = {};
    if (Engine::Node* node = GetNode()) {
        // A hidden card is switched off as well as squeezed to zero width, because RefreshGroup
        // counts the active nodes and would otherwise take it for one in use.
        if (mode == FlipMode::OnlyHide) node->SetActive(false);
        node->SetLocalScale(Engine::Vec3{mode == FlipMode::OnlyHide ? 0.0f : 1.0f, 1, 1});
    }
    // The callback is moved out before it is called, since it may redraw the group and start on
    // this same card again. The member is then free to take a new callback.
    auto done = std::move(flipDone);
    flipDone = nullptr;
    if (done) Engine::SafeCall("UIShopBuyNodeWidget.done", done);
}

void UIShopBuyNodeWidget::PlayLight() {
    KillFlip();
    if (!GetNode()) return;
    flip = Tweens::Sequence(GetNode());
    AddLight(0);
    // OnlyShow is passed because that ending leaves the card active at full width, which is right
    // for a light without a flip.
    flip.AtComplete([this] { EndFlip(FlipMode::OnlyShow); });
}

void ShopBuyNodeBig::SetSpecial(bool special) {
    if (Engine::Node* bg = Find(ShopBuyNodePaths::Bg))
        if (auto* image = bg->Get<Engine::Image>()) image->SetSprite(special ? specialSprite.name : normalSprite.name);
    if (Engine::Label* count = Text(ShopBuyNodePaths::Count))
        count->SetColor(special ? specialCountColor : normalCountColor);
}

// --- group ---

Engine::Node* UIShopBuyGroupWidget::Find(std::string_view path) const {
    return UIBindings::Find(GetNode(), path);
}

Engine::Label* UIShopBuyGroupWidget::Text(std::string_view path) const {
    return UIBindings::FindAs<Engine::Label>(GetNode(), path);
}

void UIShopBuyGroupWidget::InitGroupWidget(Engine::ScrollView* list, Engine::UiRect* canvas, IShopScreen* screen) {
    // Running twice would register the events and listeners again, so the first call decides the
    // list, canvas and owner.
    if (initialised) return;
    initialised = true;
    scrollView = list;
    canvasRect = canvas;
    owner = screen;
    if (ZEventListener* buy = ShopWidgets::Listener(Find(GroupPaths::BuyAllButton), list))
        buy->OnClick = [this] { OnBuyAllClick(); };
    if (ZEventListener* refresh = ShopWidgets::Listener(Find(GroupPaths::Refresh), list))
        refresh->OnClick = [this] { OnRefreshClick(); };
    // Sizes come from the templates, so the grid can be measured before a single card exists.
    nodeSize = ShopWidgets::TemplateSize(PrefabName::UI_SHOP_BUY_NODE_WIDGET);
    bigNodeSize = ShopWidgets::TemplateSize(PrefabName::UI_SHOP_BUY_NODE_BIG_WIDGET);
    ShopWidgets::AddClock(Find(GroupPaths::Clock));
    ZEventSystem::Regist(ZEventType::OnShopRefresh, this, ZeventHandler::For(this, [this](const EventArgs& args) {
                             // The refresh event covers all shop groups; a widget reacts when the
                             // kind matches its bound group. The second argument says whether to
                             // flip, and without it the redraw is plain.
                             if (!shopGroup) return;
                             if (ArgAt<ShopGroupKind>(args, 0, ShopGroupKind::None) != shopGroup->kind) return;
                             RefreshGroup(ArgAt<bool>(args, 1, false));
                         }));
    ZEventSystem::Regist(ZEventType::OnVideoAdOver, this, ZeventHandler::For(this, [this](const EventArgs& args) {
                             OnVideoAdOver(ArgAt<AdPlacement>(args, 0, AdPlacement::None));
                         }));
    // A cancelled video forgets the pending placement, so a later video of that placement started
    // elsewhere does not buy from this group.
    ZEventSystem::Regist(ZEventType::OnVideoAdCancel, this,
                         ZeventHandler::For(this, [this](const EventArgs&) { startedVideo = AdPlacement::None; }));
}

void UIShopBuyGroupWidget::OnDestroyed() {
    ZEventSystem::Unregist(ZEventType::OnShopRefresh, this);
    ZEventSystem::Unregist(ZEventType::OnVideoAdOver, this);
    ZEventSystem::Unregist(ZEventType::OnVideoAdCancel, this);
}

void UIShopBuyGroupWidget::SetShopGroup(ShopGroup* group) {
    shopGroup = group;
    RefreshGroup(false);
}

UIShopBuyNodeWidget* UIShopBuyGroupWidget::MakeNode(bool big) {
    ResMgr* res = ResMgr::Instance();
    Engine::Node* parent = Find(GroupPaths::Products);
    // Null means no card could be made. RefreshGroup then stops asking, and the products beyond
    // the existing cards are not drawn.
    if (!res || !parent) return nullptr;
    Engine::Node* spawned =
        res->Spawn(big ? PrefabName::UI_SHOP_BUY_NODE_BIG_WIDGET : PrefabName::UI_SHOP_BUY_NODE_WIDGET, parent);
    UIShopBuyNodeWidget* node = nullptr;
    if (spawned) node = big ? spawned->GetOrAdd<ShopBuyNodeBig>() : spawned->GetOrAdd<UIShopBuyNodeWidget>();
    if (!node) {
        Log::Error("UIShopBuyGroupWidget: the product node template could not be made");
        return nullptr;
    }
    node->InitNode(scrollView);
    // A new card starts inactive, so RefreshGroup does not count it as one already in use and
    // gives it the appearing flip.
    spawned->SetActive(false);
    return node;
}

void UIShopBuyGroupWidget::RefreshGroup(bool animate) {
    Engine::UiRect* root = Root();
    if (!root) return;
    // A new pass: the flips of an earlier one that end from here on count for nothing.
    pendingFlips.reset();
    if (Engine::UiRect* head = UIBindings::FindAs<Engine::UiRect>(GetNode(), GroupPaths::Head))
        head->SetAnchorPos({0, 0});
    if (shopGroup) UIText::SetText(Text(GroupPaths::Title), shopGroup->GetTitleKey());
    // From here y is the height used so far. Each section is placed at -y and then adds its own
    // height: with a head of 80 and a grid of 300, the grid sits at -80 and the refresh row at
    // -380.
    float y = 0;
    if (Engine::UiRect* head = UIBindings::FindAs<Engine::UiRect>(GetNode(), GroupPaths::Head)) y = head->Size().y;
    Engine::UiRect* grid = UIBindings::FindAs<Engine::UiRect>(GetNode(), GroupPaths::Products);
    if (grid) grid->SetAnchorPos({0, -y});

    shownProducts.clear();
    // Null products and those not meant for the shop are left out, so the indexes below belong to
    // this filtered list and not to the group's own.
    if (shopGroup)
        for (ShopProduct* product : shopGroup->GetProducts())
            if (product && product->showInShop) shownProducts.push_back(product);
    const int n = static_cast<int>(shownProducts.size());

    const bool bigKind = shopGroup && (shopGroup->kind == ShopGroupKind::Energy ||
                                       shopGroup->kind == ShopGroupKind::FlashSale);
    // Big cards need the energy or flash-sale group and one or two products; a third product
    // switches the whole group to small cards.
    useBig = bigKind && n > 0 && n <= 2;
    std::vector<UIShopBuyNodeWidget*>& list = useBig ? bigNodes : nodes;
    // The set not in use is finished and hidden, not destroyed, so a later switch back finds its
    // cards ready.
    for (UIShopBuyNodeWidget* other : useBig ? nodes : bigNodes) {
        other->KillFlip();
        if (other->GetNode()) other->GetNode()->SetActive(false);
    }
    while (static_cast<int>(list.size()) < n) {
        UIShopBuyNodeWidget* made = MakeNode(useBig);
        // Leaving the loop matters: the list did not grow, so trying again could go on without
        // end.
        if (!made) break;
        list.push_back(made);
    }
    int active = 0;
    for (UIShopBuyNodeWidget* node : list)
        if (node->GetNode() && node->GetNode()->IsActiveSelf()) ++active;
    const Engine::Vec2 size = useBig ? bigNodeSize : nodeSize;

    // When an animated refresh has no more products than active cards, the old grid size stays, so
    // cards on their way out keep their places. The plain refresh after the last flip then resizes
    // the grid.
    if (n > active || !animate) {
        // Rounds up. If MaxColumns were 3, 7 products would give (7 + 2) / 3 = 3 rows. A single
        // row is only as wide as its products.
        rows = (n + MaxColumns - 1) / MaxColumns;
        columns = rows > 1 ? MaxColumns : n;
        // An empty group has an empty grid: no width, no margins.
        Engine::Vec2 gridSize{0, 0};
        if (n > 0) {
            const float c = static_cast<float>(columns), r = static_cast<float>(rows);
            // There is one gap fewer than there are cards in each direction; the margins are added
            // to the height alone.
            gridSize = {size.x * c + Spacing.x * (c - 1), size.y * r + Spacing.y * (r - 1) + MarginTop + MarginBottom};
        }
        if (grid) grid->SetSize(gridSize);
    }
    const float gridWidth = grid ? grid->Size().x : 0.0f;

    // One flip is expected for each card that is visible before or after. Going from 3 cards to 2
    // gives two replacing flips and one hiding flip, so the count is 3.
    if (animate) pendingFlips = std::make_shared<int>(std::max(n, active));
    // The callbacks hold the counter weakly and pendingFlips is its owner. When a new refresh
    // resets that owner, late callbacks of the old pass find nothing and return.
    std::weak_ptr<int> pass = pendingFlips;
    for (int i = 0; i < static_cast<int>(list.size()); ++i) {
        UIShopBuyNodeWidget* node = list[static_cast<std::size_t>(i)];
        Engine::Node* nodeRoot = node->GetNode();
        if (!nodeRoot) continue;
        if (Engine::UiRect* rect = node->Root())
            rect->SetAnchorPos(ShopWidgets::Cell(i, columns, size, Spacing, MarginTop, gridWidth));
        ShopProduct* product = i < n ? shownProducts[static_cast<std::size_t>(i)] : nullptr;
        // A plain refresh first ends any running flip and restores the scale, so a card caught
        // halfway does not stay narrow.
        if (!animate) {
            node->KillFlip();
            nodeRoot->SetLocalScale(1.0f);
            BindNode(node, product);
            nodeRoot->SetActive(product != nullptr);
            continue;
        }
        const bool wasActive = nodeRoot->IsActiveSelf();
        if (!wasActive && !product) continue;
        nodeRoot->SetActive(true);
        // A card that was off appears, one that was on gets a full flip if a product remains for
        // it, and otherwise it closes.
        const FlipMode mode = !wasActive ? FlipMode::OnlyShow : product ? FlipMode::Both : FlipMode::OnlyHide;
        node->PlayFlip(FlipStep * static_cast<float>(i), mode, [this, node, product] { BindNode(node, product); },
                       [this, pass] {
                           std::shared_ptr<int> left = pass.lock();
                           if (!left) return;
                           if (--*left > 0) return;
                           // The last flip gives up the counter, redraws without animation and
                           // then announces the change, because the group's height may now differ.
                           pendingFlips.reset();
                           RefreshGroup(false);
                           ZEventSystem::Dispatch(ZEventType::LayoutShopGroup, {});
                       });
    }
    if (grid) y += grid->Size().y;

    const bool hasRefresh = shopGroup && shopGroup->refreshKind != ShopRefreshKind::None;
    Show(GetNode(), GroupPaths::Refresh, hasRefresh);
    canRefresh = false;
    if (hasRefresh) {
        if (Engine::UiRect* refresh = UIBindings::FindAs<Engine::UiRect>(GetNode(), GroupPaths::Refresh)) {
            refresh->SetAnchorPos({0, -y});
            y += refresh->Size().y;
        }
        UIText::SetText(Text(GroupPaths::RefreshDesc), "ShopRefreshTimeDesc");
        // Writes the remaining time before LayoutRefreshRow measures the label; without it the row
        // would be laid out for an older text.
        TickGroup();
        // Paid refreshing needs both a fitting refresh kind and the group's own permission.
        // OnRefreshClick relies on this flag.
        canRefresh = (shopGroup->refreshKind == ShopRefreshKind::Dynamic ||
                      shopGroup->refreshKind == ShopRefreshKind::StaticInterval) &&
                     shopGroup->payRefreshable;
    }
    Show(GetNode(), GroupPaths::RefreshFlag, canRefresh);

    const bool hasBuyAll = shopGroup && shopGroup->purchaseId != PurchaseProductId::None;
    Show(GetNode(), GroupPaths::BuyAll, hasBuyAll);
    if (hasBuyAll) {
        if (Engine::UiRect* buy = UIBindings::FindAs<Engine::UiRect>(GetNode(), GroupPaths::BuyAll)) {
            buy->SetAnchorPos({0, -y});
            y += buy->Size().y;
        }
        if (Engine::Label* pay = Text(GroupPaths::BuyAllPrice)) pay->SetText(ShopWidgets::PriceText(shopGroup->purchaseId));
    }
    root->SetHeight(y);
    // Runs at the end because it needs the final canRefresh and the texts set above.
    LayoutRefreshRow();
}

void UIShopBuyGroupWidget::LayoutRefreshRow() {
    Engine::UiRect* flag = UIBindings::FindAs<Engine::UiRect>(GetNode(), GroupPaths::RefreshFlag);
    Engine::UiRect* clock = UIBindings::FindAs<Engine::UiRect>(GetNode(), GroupPaths::Clock);
    Engine::UiRect* time = UIBindings::FindAs<Engine::UiRect>(GetNode(), GroupPaths::TimeLeft);
    Engine::UiRect* desc = UIBindings::FindAs<Engine::UiRect>(GetNode(), GroupPaths::RefreshDesc);
    Engine::Label* descLabel = Text(GroupPaths::RefreshDesc);
    Engine::Label* timeLabel = Text(GroupPaths::TimeLeft);
    // The flag and the labels are optional, but without the clock, time or description rectangle
    // the row is left as it stands.
    if (!clock || !time || !desc) return;
    if (descLabel) desc->SetSize({descLabel->MeasuredWidth(), desc->Size().y});
    if (timeLabel) time->SetSize({timeLabel->MeasuredWidth(), time->Size().y});
    // The parts are laid side by side and centred on 0. Take no flag, a gap of 10 and widths of
    // 100, 20 and 50: the total is 190 and half is 95, so the centres land at -45, 25 and 70, and
    // the outer edges at -95 and 95.
    const float f = canRefresh && flag ? flag->Size().x + RefreshGap : 0.0f;
    const float dw = desc->Size().x, cw = clock->Size().x, tw = time->Size().x;
    const float half = (f + dw + RefreshGap + cw + RefreshGap + tw) / 2;
    if (canRefresh && flag) flag->SetAnchorPosX(flag->Size().x / 2 - half);
    desc->SetAnchorPosX(f + dw / 2 - half);
    clock->SetAnchorPosX(f + dw + RefreshGap + cw / 2 - half);
    time->SetAnchorPosX(f + dw + RefreshGap + cw + RefreshGap + tw / 2 - half);
}

void UIShopBuyGroupWidget::TickGroup() {
    if (!shopGroup) return;
    if (Engine::Label* time = Text(GroupPaths::TimeLeft))
        time->SetText(GameUtil::FormatDuration(std::max(0.0, shopGroup->SecondsToRefresh())));
    for (UIShopBuyNodeWidget* node : Nodes())
        if (node->GetNode() && node->GetNode()->IsActiveSelf() && node->Product()) node->RefreshCount();
}

void UIShopBuyGroupWidget::BindNode(UIShopBuyNodeWidget* node, ShopProduct* product) {
    // A card that is being hidden gets no product, so it keeps its old face while it closes.
    if (!node || !product) return;
    node->SetProduct(product, 1.0f, [this, node, product] {
        Engine::UiRect* icon = nullptr;
        if (Engine::Node* found = node->Find(ShopBuyNodePaths::Icon)) icon = found->Get<Engine::UiRect>();
        // The purchase is bracketed by two events: the first names the icon of the tapped card,
        // the second has no arguments and clears it. The tap is handled between them, so whatever
        // reacts to the purchase during that call can find the icon.
        ZEventSystem::Dispatch(ZEventType::RecordBuyNode, Args(icon));
        OnBuyProductClick(product);
        ZEventSystem::Dispatch(ZEventType::RecordBuyNode, {});
    });
}

void UIShopBuyGroupWidget::OnBuyProductClick(ShopProduct* product) {
    // The product is only read once it is known to be one of the bound group's (a refresh may have replaced it).
    if (!product || !shopGroup || !shopGroup->Owns(product)) return;
    if (product->purchaseId != PurchaseProductId::None) {
        // Real-money purchases only start here; OnPaySuccess redraws the group once the payment is
        // confirmed.
        ShopMgr::Instance().StartPurchase(product->purchaseId, ShopBuySource::Shop, OrderSource::Shop);
        return;
    }
    if (!ShopWidgets::IsFreeNow(*product) && product->adPlacement != AdPlacement::None) {
        // Whether the product can be bought is settled before the video starts, so the player does
        // not watch one for something that cannot be given.
        if (!ShopMgr::Instance().CanBuyNow(shopGroup->kind, product)) return;
        if (product->adPlacement == AdPlacement::energy)
            AttributionLogger::Instance().LogRepeat("2_add_energy_video_button_click");
        // Remembered so that OnVideoAdOver can tell a video started by this group from others of
        // the same placement. The product itself is bought there.
        startedVideo = product->adPlacement;
        AnalyticsMgr::ShowVideo(product->adPlacement, VideoAdSource::Shop);
        return;
    }
    // Everything the reports need is copied before the purchase, because buying may refresh the
    // group and replace the product. After the call the product pointer is not read again. Free
    // products take this path too.
    const int price = product->GetPrice();
    const ResourceType currency = product->currency;
    const std::string itemId = product->analyticsKey, itemName = product->analyticsLabel;
    const ShopPayResult result =
        ShopMgr::Instance().BuyWithCurrency(shopGroup->kind, product, ShopBuySource::Shop, true);
    if (result == ShopPayResult::NotEnough) {
        // The owner screen, if there is one, deals with the shortage; otherwise it is just logged.
        // The failed attempt is reported in both cases.
        if (owner) owner->OnLackOfProp(currency, price);
        else Log::Info("UIShopBuyGroupWidget: {0} short for a price of {1}", EnumName(currency), price);
        AnalyticsMgr::ReportDiamondPurchase(false, OrderSource::Shop, AnalyticsMgr::CurEnterway, price, itemId, itemName);
        return;
    }
    // Free products are bought the same way but are not reported as diamond purchases.
    if (result == ShopPayResult::Bought && price > 0)
        AnalyticsMgr::ReportDiamondPurchase(true, OrderSource::Shop, AnalyticsMgr::CurEnterway, price, itemId, itemName);
}

void UIShopBuyGroupWidget::OnBuyAllClick() {
    GameUtil::PlayClickSound();
    if (shopGroup && shopGroup->purchaseId != PurchaseProductId::None)
        ShopMgr::Instance().StartPurchase(shopGroup->purchaseId, ShopBuySource::Shop, OrderSource::Shop);
}

void UIShopBuyGroupWidget::OnRefreshClick() {
    // The listener is attached whether or not paid refreshing is offered, so the tap has to be
    // checked here.
    if (!canRefresh || !shopGroup) return;
    GameUtil::PlayClickSound();
    UIMgr::Instance().Open(UIId::PayRefresh, Args(shopGroup->kind));
}

bool UIShopBuyGroupWidget::OnPaySuccess(PurchaseProductId product) {
    if (!shopGroup || product == PurchaseProductId::None) return false;
    // The purchase belongs to this group when it is the whole bundle or one of its products. The
    // method redraws and tells the caller so; it delivers nothing itself.
    bool mine = shopGroup->purchaseId == product;
    for (ShopProduct* p : shopGroup->GetProducts())
        mine = mine || (p && p->purchaseId == product);
    if (mine) RefreshGroup(false);
    return mine;
}

bool UIShopBuyGroupWidget::OnVideoAdOver(AdPlacement place) {
    // All group widgets hear this event, and the remembered placement picks the one that started
    // the video. With no video pending, startedVideo is None and the check for None keeps an event
    // without a placement from matching it.
    if (!shopGroup || place == AdPlacement::None || place != startedVideo) return false;
    // Cleared before buying, so a second event for the same video finds nothing to claim.
    startedVideo = AdPlacement::None;
    // Products sharing the placement are tried in group order until one is bought, so one video
    // pays for at most one product. False means that none could be bought.
    for (ShopProduct* product : shopGroup->GetProducts())
        if (product && product->adPlacement == place &&
            ShopMgr::Instance().Buy(shopGroup->kind, product, ShopBuySource::Shop, true))
            return true;
    return false;
}

} // namespace Game
