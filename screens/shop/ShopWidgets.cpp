/*
 * Holds the shop's tables of template bindings and registers its component classes. Each table
 * pairs the paths of one kind of template with the component name expected there, and kTemplates
 * ties the template names to those tables. ShopWidgetTemplates hands the whole set out for
 * reading, while RegisterShopWidgets enters the classes in a component registry under their names.
 * The two functions share no state and can be called in either order.
 */
#include "screens/shop/ShopWidgets.h"

#include "engine/scene/ComponentRegistry.h"
#include "screens/shop/UIShopBuyGroupWidget.h"
#include "screens/shop/UIShopCombineGiftWidget.h"
#include "screens/shop/UIShopGiftWidgets.h"

#include <array>

namespace Game {

namespace {

using G = ShopBuyGroupPaths;
using N = ShopBuyNodePaths;
using Gift = ShopGiftGroupPaths;
using Ads = ShopRemoveAdsPaths;
using GiftNode = ShopGiftNodePaths;
using C = ShopCombineGiftPaths;
using P = ShopCombineGiftNodePaths;
using A = ShopCombineGiftAwardPaths;

// The array length is deduced from the entries, so a row can be added or removed without keeping a
// count. The same holds for the tables below.
constexpr std::array kGroup = {
    UIBinding{G::Head, ""},          UIBinding{G::Title, "Label"},       UIBinding{G::Products, ""},
    UIBinding{G::Refresh, ""},       UIBinding{G::RefreshDesc, "Label"}, UIBinding{G::Clock, ""},
    UIBinding{G::TimeLeft, "Label"}, UIBinding{G::RefreshFlag, ""},      UIBinding{G::BuyAll, ""},
    UIBinding{G::BuyAllButton, ""},  UIBinding{G::BuyAllPrice, "Label"},
};
// Serves both the normal and the big product node, so a path added here is listed for both
// templates.
constexpr std::array kNode = {
    UIBinding{N::Bg, "Image"},      UIBinding{N::Count, "Label"},        UIBinding{N::Light, "Image"},
    UIBinding{N::Icon, "Image"},    UIBinding{N::Number, "Label"},       UIBinding{N::Buy, ""},
    UIBinding{N::BuyButton, ""},    UIBinding{N::Price, "Label"},        UIBinding{N::Currency, "Image"},
    UIBinding{N::Free, "Label"},    UIBinding{N::Pay, "Label"},          UIBinding{N::Ad, ""},
    UIBinding{N::AdHint, ""},       UIBinding{N::AdDisable, ""},         UIBinding{N::AdDisableTime, "Label"},
    UIBinding{N::Flag, ""},         UIBinding{N::FlagText, "Label"},     UIBinding{N::Info, ""},
    UIBinding{N::Cover, ""},        UIBinding{N::CoverText, "Label"},
};
// Shared by the gift group and the newbie gift group: their templates have to keep the same paths.
constexpr std::array kGift = {
    UIBinding{Gift::Head, ""},          UIBinding{Gift::Title, "Label"},        UIBinding{Gift::Products, ""},
    UIBinding{Gift::Buy, ""},           UIBinding{Gift::Pay, "Label"},          UIBinding{Gift::Discount, ""},
    UIBinding{Gift::DiscountText, "Label"}, UIBinding{Gift::Count, "Label"},    UIBinding{Gift::Refresh, ""},
    UIBinding{Gift::RefreshDesc, "Label"},  UIBinding{Gift::Clock, ""},         UIBinding{Gift::TimeLeft, "Label"},
};
// Separate from kGift because this pack has a description and an old price, but no count, refresh
// or clock entries.
constexpr std::array kRemoveAds = {
    UIBinding{Ads::Head, ""},      UIBinding{Ads::Title, "Label"},    UIBinding{Ads::Products, ""},
    UIBinding{Ads::Desc, "Label"}, UIBinding{Ads::Buy, ""},           UIBinding{Ads::Pay, "Label"},
    UIBinding{Ads::OldPriceBg, ""}, UIBinding{Ads::OldPrice, "Label"}, UIBinding{Ads::Discount, ""},
    UIBinding{Ads::DiscountText, "Label"},
};
constexpr std::array kGiftNode = {
    UIBinding{GiftNode::Info, ""}, UIBinding{GiftNode::Icon, "Image"}, UIBinding{GiftNode::Count, "Label"},
};
// Describes only the carousel's frame; its pages, their awards and the dots are templates of their
// own, with the tables below.
constexpr std::array kCarousel = {
    UIBinding{C::Title, "Label"}, UIBinding{C::Pager, "ClipRect"}, UIBinding{C::Content, ""},
    UIBinding{C::Drag, ""},       UIBinding{C::Dots, ""},
};
// The treasure picture is bound as a TextureImage, unlike the page's background. The flag is
// itself the label here, whereas a product node has a flag and a separate flag text.
constexpr std::array kPage = {
    UIBinding{P::Bg, "Image"},        UIBinding{P::Treasure, "TextureImage"}, UIBinding{P::TimeLeft, "Label"},
    UIBinding{P::Clock, ""},          UIBinding{P::Flag, "Label"},            UIBinding{P::Off, ""},
    UIBinding{P::OffText, "Label"},   UIBinding{P::Awards, ""},               UIBinding{P::Title, "Label"},
    UIBinding{P::Buy, ""},            UIBinding{P::Price, "Label"},
};
constexpr std::array kAward = {
    UIBinding{A::Bg, "Image"}, UIBinding{A::Item, "Image"}, UIBinding{A::Count, "Label"},
};
constexpr std::array kDot = {UIBinding{ShopDotPaths::Dot, "Image"}};

// Eleven templates over nine tables, as kNode and kGift are each used twice. A new shop template
// needs a row here to be part of what ShopWidgetTemplates returns.
constexpr std::array kTemplates = {
    UIBoundTemplate{"UI_SHOP_BUY_GROUP_WIDGET", kGroup},
    UIBoundTemplate{"UI_SHOP_BUY_NODE_WIDGET", kNode},
    UIBoundTemplate{"UI_SHOP_BUY_NODE_BIG_WIDGET", kNode},
    UIBoundTemplate{"UI_SHOP_GIFT_GROUP_WIDGET", kGift},
    UIBoundTemplate{"UI_SHOP_NEWBIE_GIFT_GROUP_WIDGET", kGift},
    UIBoundTemplate{"UI_SHOP_REMOVE_ADS_WIDGET", kRemoveAds},
    UIBoundTemplate{"UI_SHOP_GIFT_NODE_WIDGET", kGiftNode},
    UIBoundTemplate{"UI_SHOP_COMBINE_GIFT_WIDGET", kCarousel},
    UIBoundTemplate{"UI_SHOP_COMBINE_GIFT_NODE", kPage},
    UIBoundTemplate{"UI_SHOP_COMBINE_GIFT_NODE_AWARD", kAward},
    UIBoundTemplate{"UI_SHOP_DOT", kDot},
};

} // namespace

// The view stays valid for the whole run, because the array has static storage.
std::span<const UIBoundTemplate> ShopWidgetTemplates() {
    return kTemplates;
}

// Each string repeats its class name, so renaming a class means changing both. The big product
// node is registered as a class of its own, even though its template shares a table with the
// normal node.
void RegisterShopWidgets(Engine::ComponentRegistry& registry) {
    registry.Register<UIShopBuyGroupWidget>("UIShopBuyGroupWidget");
    registry.Register<UIShopBuyNodeWidget>("UIShopBuyNodeWidget");
    registry.Register<ShopBuyNodeBig>("ShopBuyNodeBig");
    registry.Register<UIShopGiftGroupWidget>("UIShopGiftGroupWidget");
    registry.Register<UIShopRemoveAdsWidget>("UIShopRemoveAdsWidget");
    registry.Register<UIShopGiftNodeWidget>("UIShopGiftNodeWidget");
    registry.Register<UIShopCombineGiftWidget>("UIShopCombineGiftWidget");
    registry.Register<UIShopCombineGiftNode>("UIShopCombineGiftNode");
    registry.Register<UIShopCombineGiftNodeAward>("UIShopCombineGiftNodeAward");
    registry.Register<UIShopDot>("UIShopDot");
}

} // namespace Game
