/*
 * Runs the shop's gift pack screens: one shared view takes everything that differs between packs
 * from Spec(), and a reusable tile draws each award. Bind keeps the root node, OnCreate hooks up
 * the buttons, and RefreshGift then fills the title, discount, tiles, price and time from the
 * ShopGroup that Spec() names. The group is looked up again on each use, while OnTick redraws only
 * the countdown. A purchase leaves through ShopMgr and comes back through OnGetShopAwards, which
 * swaps the pack for the award screen. OnShow and OnHide must stay paired, because they block and
 * unblock the board's touch input.
 */
#include "screens/shop/UIGiftAwardNodeWidget.h"

#include "board/MergeTouchInput.h"
#include "board/shop/ShopMgr.h"
#include "core/GameClock.h"
#include "core/Log.h"
#include "core/ResMgr.h"
#include "core/SaveMgr.h"
#include "core/config/ConfigMgr.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/UiRect.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Node.h"
#include "screens/shop/ShopGroupWidget.h"
#include "screens/shop/UIDailyGiftView.h"
#include "screens/shop/UIDiamondGiftView.h"
#include "screens/shop/UILimitedBoosterGiftView.h"
#include "screens/shop/UINewbieGiftView.h"
#include "systems/language/LanguageMgr.h"
#include "systems/props/PropMgr.h"
#include "ui/GameUtil.h"
#include "ui/UIBindings.h"
#include "ui/UIMgr.h"
#include "ui/UIText.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>

namespace Game {

// Each pack needs two entries: its view component by name, and a controller under its UIId. The
// award tile has no UIId because RefreshAwards makes it inside a pack.
void RegisterGiftPackScreens(Engine::ComponentRegistry& registry) {
    registry.Register<UIgiftAwardNodeWidget>("UIgiftAwardNodeWidget");
    registry.Register<UINewbieGiftView>("UINewbieGiftView");
    UIControllers::Register<UIGiftPackController<UINewbieGiftView>>(UIId::NewbieGift);
    registry.Register<UIDailyGiftView>("UIDailyGiftView");
    UIControllers::Register<UIGiftPackController<UIDailyGiftView>>(UIId::DailyGift);
    registry.Register<UIDiamondGiftView>("UIDiamondGiftView");
    UIControllers::Register<UIGiftPackController<UIDiamondGiftView>>(UIId::DiamondGift);
    registry.Register<UILimitedBoosterGiftView>("UILimitedBoosterGiftView");
    UIControllers::Register<UIGiftPackController<UILimitedBoosterGiftView>>(UIId::LimitedBoosterGift);
}

namespace {

using Tile = GiftAwardPaths;
using N = NewbieGiftPaths;
using D = DailyGiftPaths;
using G = DiamondGiftPaths;
using L = LimitedBoosterGiftPaths;

constexpr std::array kTile = {
    UIBinding{Tile::Icon, "Image"}, UIBinding{Tile::Count, "Label"}, UIBinding{Tile::Info, "Button"},
};
constexpr std::array kNewbie = {
    UIBinding{N::Backdrop, "Button"}, UIBinding{N::Main, ""},         UIBinding{N::Title, "Label"},
    UIBinding{N::Close, "Button"},    UIBinding{N::Desc, "Label"},    UIBinding{N::Awards, "GridLayout"},
    UIBinding{N::Buy, "Button"},      UIBinding{N::Price, "Label"},   UIBinding{N::TimeRow, ""},
    UIBinding{N::Clock, ""},          UIBinding{N::Time, "Label"},    UIBinding{N::Off, ""},
    UIBinding{N::OffText, "Label"},
};
constexpr std::array kDaily = {
    UIBinding{D::Backdrop, "Button"}, UIBinding{D::Main, ""},         UIBinding{D::Title, "Label"},
    UIBinding{D::Close, "Button"},    UIBinding{D::Awards, "GridLayout"}, UIBinding{D::Buy, "Button"},
    UIBinding{D::Price, "Label"},     UIBinding{D::TimeRow, ""},      UIBinding{D::Clock, ""},
    UIBinding{D::Time, "Label"},      UIBinding{D::Off, ""},          UIBinding{D::OffText, "Label"},
};
// This table lists no backdrop, countdown or discount elements. The shared view copes with packs
// of different shapes because Find and Text return null for an empty path.
constexpr std::array kDiamond = {
    UIBinding{G::Main, ""},          UIBinding{G::Title, "Label"}, UIBinding{G::Close, "Button"},
    UIBinding{G::Awards, "GridLayout"}, UIBinding{G::Buy, "Button"}, UIBinding{G::Price, "Label"},
};
constexpr std::array kLimited = {
    UIBinding{L::Main, ""},          UIBinding{L::Title, "Label"},       UIBinding{L::Close, "Button"},
    UIBinding{L::Clock, ""},         UIBinding{L::Time, "Label"},        UIBinding{L::Awards, "GridLayout"},
    UIBinding{L::Buy, "Button"},     UIBinding{L::Price, "Label"},
};
constexpr std::array kTemplates = {
    UIBoundTemplate{"UI_GIFT_AWARD_WIDGET", kTile},  UIBoundTemplate{"UI_NEWBIE_GIFT", kNewbie},
    UIBoundTemplate{"UI_DAILY_GIFT", kDaily},        UIBoundTemplate{"UI_DIAMOND_GIFT", kDiamond},
    UIBoundTemplate{"UI_LIMITED_BOOSTER_GIFT", kLimited},
};

// A node made from a template under parent, on the parent's layer.
Engine::Node* SpawnUnder(PrefabName name, Engine::Node* parent) {
    // A null parent or an absent ResMgr gives null, so a caller may pass in the result of a lookup
    // that found nothing, as OnCreate does for the clock.
    ResMgr* res = ResMgr::Instance();
    Engine::Node* node = parent && res ? res->Spawn(name, parent) : nullptr;
    if (node) node->SetLayerRecursive(parent->Layer());
    return node;
}

} // namespace

// The span points at a namespace-scope constant, so it stays valid for the whole run.
std::span<const UIBoundTemplate> GiftPackTemplates() {
    return kTemplates;
}

// --- award tile ---

Engine::Image* UIgiftAwardNodeWidget::Icon() const {
    return UIBindings::FindAs<Engine::Image>(GetNode(), GiftAwardPaths::Icon);
}

// Runs once per tile, when RefreshAwards makes it; the flag keeps a second call from subscribing
// again. The tap action reads the tile's fields at the time of the tap, so one subscription serves
// whatever product the tile shows later.
void UIgiftAwardNodeWidget::InitAward() {
    if (initialised) return;
    initialised = true;
    Engine::Node* info = UIBindings::Find(GetNode(), GiftAwardPaths::Info);
    infoSub = UIBindings::OnTap(info ? info->GetOrAdd<Engine::Button>() : nullptr, Life().Token(),
                                [this] { OnInfoClick(); });
}

// For a prop the id is read as a ResourceType and that resource's own format applies; any other
// type gives the bare number, so a count of 3 becomes "3".
std::string UIgiftAwardNodeWidget::AmountText(ShopProductType type, int id, int count) {
    if (type == ShopProductType::Prop) return GameUtil::FormatResourceAmount(static_cast<ResourceType>(id), count);
    return std::to_string(count);
}

// Overwrites all the product fields, because tiles are reused. entityConfig in particular must
// return to null for a product that is not an entity: it decides both whether the info button
// shows and whether a tap on it opens anything.
void UIgiftAwardNodeWidget::SetProduct(const ShopProduct& product, float iconScale) {
    type = product.Type();
    id = product.ID();
    level = product.Lv();
    count = product.count;
    entityConfig = type == ShopProductType::Entity ? ConfigMgr::Instance().GetItemConfig(id, level) : nullptr;
    int sprite = -1;
    float scale = iconScale;
    if (ResMgr* res = ResMgr::Instance()) {
        // A product's own icon wins over the one derived from its type, and then PropIconScale is
        // not applied: a prop with its own icon is drawn at iconScale, one without at iconScale *
        // PropIconScale.
        if (product.icon) {
            sprite = res->GetSprite(*product.icon);
        } else if (type == ShopProductType::Prop) {
            sprite = res->GetSprite(PropMgr::GetPropSprite(static_cast<PropType>(id)));
            scale *= PropIconScale;
        } else if (type == ShopProductType::Entity) {
            sprite = res->GetEntitySprite(entityConfig ? entityConfig->sprite() : std::string());
        }
    }
    ShopWidgets::ShowSprite(Icon(), sprite, scale);
    UIBindings::SetShown(UIBindings::Find(GetNode(), GiftAwardPaths::Info), entityConfig != nullptr);
    RefreshCount();
}

// Works from the fields SetProduct stored, so the text can be redrawn without the product at hand.
void UIgiftAwardNodeWidget::RefreshCount() {
    if (Engine::Label* label = UIBindings::FindAs<Engine::Label>(GetNode(), GiftAwardPaths::Count))
        LanguageMgr::Instance().SetRawText(label, AmountText(type, id, count), false, false);
}

void UIgiftAwardNodeWidget::OnInfoClick() {
    GameUtil::PlayClickSound();
    if (entityConfig) UIMgr::Instance().Open(UIId::EntityInfo, Args(id, level));
}

// --- pack screen ---

void UIGiftPackView::Bind() {
    root = GetNode();
}

void UIGiftPackView::Unbind() {
    root.Reset();
    mainRect.Reset();
    closeBtn.Reset();
    buyBtn.Reset();
    backdropBtn.Reset();
    // RefreshAwards counts these entries to decide how many tiles to make, so entries kept from an
    // old root would pass for tiles of the new one.
    awardNodes.clear();
}

// An empty path in the spec stands for an element this pack does not have.
Engine::Node* UIGiftPackView::Find(std::string_view path) const {
    return path.empty() ? nullptr : UIBindings::Find(root.Get(), path);
}

Engine::Label* UIGiftPackView::Text(std::string_view path) const {
    return path.empty() ? nullptr : UIBindings::FindAs<Engine::Label>(root.Get(), path);
}

void UIGiftPackView::OnCreate() {
    const GiftPackPaths& paths = Spec().paths;
    const Engine::LifetimeToken token = Life().Token();
    if (!paths.close.empty())
        closeSub = UIBindings::OnTap(UIBindings::Element(root, closeBtn, paths.close), token, [this] { OnCloseClick(); });
    if (!paths.buy.empty())
        buySub = UIBindings::OnTap(UIBindings::Element(root, buyBtn, paths.buy), token, [this] { OnBuyClick(); });
    // The backdrop closes without a click sound.
    if (!paths.backdrop.empty())
        backdropSub = UIBindings::OnTap(UIBindings::Element(root, backdropBtn, paths.backdrop), token,
                                        [this] { CloseScreen(); });
    if (Engine::Node* clock = SpawnUnder(PrefabName::UI_COMMON_CLOCK, Find(paths.clock)))
        if (auto* rect = clock->Get<Engine::UiRect>()) rect->SetAnchorPos({0, 0});
}

// Can be null, so each caller checks the result before using it.
ShopGroup* UIGiftPackView::Group() const {
    return ShopMgr::Instance().GetGroup(Spec().group);
}

void UIGiftPackView::RefreshTexts() {
    RefreshGift();
}

void UIGiftPackView::RefreshGift() {
    const GiftPackSpec& spec = Spec();
    const ShopGroup* group = Group();
    LanguageMgr& texts = LanguageMgr::Instance();
    // A fixed title key takes precedence over the group's. This comes before the group check, so a
    // pack with its own key gets its title even when the group is absent.
    if (!spec.titleKey.empty()) {
        UIText::SetText(Text(spec.paths.title), spec.titleKey, spec.titleDescFont);
    } else if (group) {
        UIText::SetText(Text(spec.paths.title), group->GetTitleKey(), spec.titleDescFont);
    }
    if (!group) return;
    const int discount = group->discountPercent;
    // Without a discount the old text stays in the label, which does no harm as the next line
    // hides the badge.
    if (discount > 0) texts.SetRawText(Text(spec.paths.offText), ShopWidgets::DiscountText(discount), true, true);
    UIBindings::SetShown(Find(spec.paths.off), discount > 0);
    RefreshAwards();
    texts.SetRawText(Text(spec.paths.price), ShopWidgets::PriceText(group->purchaseId), false, true);
    if (Engine::Label* desc = Text(spec.paths.desc))
        texts.SetTextFormat(desc, "GiftLeft", true, std::max(0, group->RemainingBuys()));
    RefreshTime();
}

// The tile list only grows; surplus tiles are switched off and kept. With 3 tiles and 2 products
// the third is hidden, and if 4 products come later, one more tile is made.
void UIGiftPackView::RefreshAwards() {
    const ShopGroup* group = Group();
    Engine::Node* parent = Find(Spec().paths.awards);
    if (!group || !parent) return;
    const std::vector<ShopProduct*> products = group->GetProducts();
    while (awardNodes.size() < products.size()) {
        Engine::Node* spawned = SpawnUnder(PrefabName::UI_GIFT_AWARD_WIDGET, parent);
        UIgiftAwardNodeWidget* tile = spawned ? spawned->GetOrAdd<UIgiftAwardNodeWidget>() : nullptr;
        if (!tile) {
            Log::Error("UIGiftPackView: the award tile could not be made");
            // Leaving the loop matters: the list did not grow, so the condition would stay true
            // forever. The tiles made so far are still filled below.
            break;
        }
        tile->InitAward();
        awardNodes.push_back(tile);
    }
    for (std::size_t i = 0; i < awardNodes.size(); ++i) {
        UIgiftAwardNodeWidget* tile = awardNodes[i];
        // A null product hides its tile and leaves the later ones at their own index.
        const bool shown = i < products.size() && products[i] != nullptr;
        tile->GetNode()->SetActive(shown);
        if (shown) tile->SetProduct(*products[i], AwardIconScale);
    }
}

// A negative result means the pack has no countdown, so real countdowns are clamped at 0. A hide
// time 90 seconds ahead gives 90; one 5 seconds past gives 0, where -5 would make RefreshTime
// leave the old text standing.
double UIGiftPackView::SecondsLeft() const {
    const GiftPackSpec& spec = Spec();
    switch (spec.countdown) {
    case GiftCountdown::GroupRefresh: {
        const ShopGroup* group = Group();
        return group ? std::max(0.0, group->SecondsToRefresh()) : 0.0;
    }
    case GiftCountdown::HideTime:
        return std::max(0.0, SaveMgr::GetDateTime(spec.hideTime).SecondsSince(GameClock::DeviceUtcNow()));
    case GiftCountdown::None:
        break;
    }
    return -1;
}

void UIGiftPackView::RefreshTime() {
    const double left = SecondsLeft();
    if (left < 0) return;
    if (Engine::Label* time = Text(Spec().paths.time))
        LanguageMgr::Instance().SetRawText(time, GameUtil::FormatDuration(left), false, false);
}

void UIGiftPackView::OnShow() {
    // The first tick redraws the countdown: the opener may start the offer's time right after the open.
    lastTickTime = GameClock::EngineTime() - TickSeconds;
    MergeTouchInput::Instance().Block();
    // Reported on every show, not just the first, if the spec asks for it and the group exists.
    if (Spec().reportImpression)
        if (ShopGroup* group = Group()) group->OnShown();
}

void UIGiftPackView::OnHide() {
    MergeTouchInput::Instance().Unblock();
}

// The last tick is set to now rather than moved on by TickSeconds, so a pause of five intervals
// leads to one redraw and not five in a row.
void UIGiftPackView::OnTick() {
    const double now = GameClock::EngineTime();
    if (now - lastTickTime < TickSeconds) return;
    lastTickTime = now;
    RefreshTime();
}

Engine::Routine UIGiftPackView::PlayOpenAnim() {
    return GameUtil::PunchScaleRoutine(UIBindings::Element(root, mainRect, Spec().paths.main));
}

Engine::Routine UIGiftPackView::PlayCloseAnim() {
    return GameUtil::EmptySequenceRoutine(UIBindings::Element(root, mainRect, Spec().paths.main));
}

// The screen stays open while the purchase runs. The source passed here is what OnGetShopAwards
// later compares to recognise its own purchase.
void UIGiftPackView::OnBuyClick() {
    UISound::PlayClick();
    const ShopGroup* group = Group();
    if (!group || group->purchaseId == PurchaseProductId::None) return;
    ShopMgr::Instance().StartPurchase(group->purchaseId, Spec().source, openFrom);
}

void UIGiftPackView::OnCloseClick() {
    UISound::PlayClick();
    CloseScreen();
}

void UIGiftPackView::CloseScreen() {
    UIMgr::Instance().Close(Spec().screen);
}

// Awards from another source, or an absent or empty list, leave the screen as it is. Otherwise the
// pack closes first and the award screen opens after it.
void UIGiftPackView::OnGetShopAwards(const std::vector<ShopProduct*>* list, ShopBuySource source) {
    if (!list || list->empty() || source != Spec().source) return;
    CloseScreen();
    UIMgr::Instance().Open(UIId::ShowAwards, Args(GameUtil::ProductsToAwardInfos(*list)));
}

} // namespace Game
