#pragma once
// The widget of an ordinary product group (diamonds, energy, flash sale): a header with the group's title, a
// grid of product nodes (at most three a row; the energy and flash-sale groups with one or two products use the
// big nodes), a refresh row with its countdown for the groups that renew by time and a buy-all row for a group
// sold as one real-money product.
//
// A product node (UIShopBuyNodeWidget) shows one product: icon, stock or name, count, and its price in coins or
// diamonds, in money, as an advert or as "FREE"; a tap buys it. A product paid with a currency is bought at once
// through the shop logic, which checks, grants and only then charges; a real-money one starts the store
// purchase; an advert one plays the video and is granted when the video that this widget started ends.
//
// Templates: UI_SHOP_BUY_GROUP_WIDGET, UI_SHOP_BUY_NODE_WIDGET, UI_SHOP_BUY_NODE_BIG_WIDGET.
#include "engine/anim/Tween.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Ref.h"
#include "screens/shop/ShopGroupWidget.h"
#include "ui/UIBindings.h"

#include <functional>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace Engine {
class Button;
class Image;
class Label;
} // namespace Engine

namespace MergeProto {
class MergeEntityConfig;
}

namespace Game {

struct ShopBuyGroupPaths {
    static constexpr std::string_view Head = "head_rect";
    static constexpr std::string_view Title = "head_rect/tittle_tmpu";
    static constexpr std::string_view Products = "products_rect";
    static constexpr std::string_view Refresh = "refresh_rect";
    static constexpr std::string_view RefreshDesc = "refresh_rect/refresh_desc_tmpu";
    static constexpr std::string_view Clock = "refresh_rect/clock_rect";
    static constexpr std::string_view TimeLeft = "refresh_rect/time_left_tmpu";
    static constexpr std::string_view RefreshFlag = "refresh_rect/refresh_flag_rect";
    static constexpr std::string_view BuyAll = "buy_rect";
    static constexpr std::string_view BuyAllButton = "buy_rect/buy_btn";
    static constexpr std::string_view BuyAllPrice = "buy_rect/buy_btn/pay_txt";
};

struct ShopBuyNodePaths {
    static constexpr std::string_view Bg = "bg_img";
    static constexpr std::string_view Count = "count_tmpu";
    static constexpr std::string_view Light = "light_rect";
    static constexpr std::string_view Icon = "icon_img";
    static constexpr std::string_view Number = "number_tmpu";
    static constexpr std::string_view Buy = "buy_rect";
    static constexpr std::string_view BuyButton = "buy_rect/buy_btn";
    static constexpr std::string_view Price = "buy_rect/buy_btn/price_tmpu";
    static constexpr std::string_view Currency = "buy_rect/buy_btn/price_tmpu/currency_img";
    static constexpr std::string_view Free = "buy_rect/buy_btn/free_tmpu";
    static constexpr std::string_view Pay = "buy_rect/buy_btn/pay_tmpu";
    static constexpr std::string_view Ad = "buy_rect/buy_btn/ad_go";
    static constexpr std::string_view AdHint = "buy_rect/buy_btn/ad_hint_go";
    static constexpr std::string_view AdDisable = "buy_rect/ad_disable_go";
    static constexpr std::string_view AdDisableTime = "buy_rect/ad_disable_go/ad_disable_time_txt";
    static constexpr std::string_view Flag = "show_flag_go";
    static constexpr std::string_view FlagText = "show_flag_go/show_flag_txt";
    static constexpr std::string_view Info = "info_btn";
    static constexpr std::string_view Cover = "cover_go";
    static constexpr std::string_view CoverText = "cover_go/cover_tmpu";
};

// How a product node's price is shown.
enum class ShopPriceForm { Money, Currency, Free, Video };

// How a node flips over when its group's products change.
enum class FlipMode { OnlyHide = 0, OnlyShow = 1, Both = 2 };

class UIShopBuyNodeWidget : public Engine::Component {
public:
    static constexpr float FlipHalf = 0.15f;
    static constexpr float AdCooldownCheck = 1.0f;

    void InitNode(Engine::ScrollView* list);
    // Shows the product (may be null: nothing is shown); onBuy runs on a tap of the buy button.
    void SetProduct(ShopProduct* value, float scale, std::function<void()> onBuy);
    void RefreshNode();
    void RefreshCount();
    void RefreshPrice();
    void RefreshFlag();
    void RefreshAdCooldown();
    // Flips the node over (see FlipMode): bind runs at once, done when the flip has ended.
    void PlayFlip(float delay, FlipMode mode, std::function<void()> bind, std::function<void()> done);
    // Ends a running flip at its end state (its done runs).
    void KillFlip();
    // The light behind the icon turns once and fades.
    void PlayLight();
    bool Flipping() const { return flip.IsActive(); }

    ShopProduct* Product() const { return product; }
    ShopPriceForm PriceForm() const { return priceForm; }
    Engine::UiRect* Root() const;
    Engine::Node* Find(std::string_view path) const;
    Engine::Label* Text(std::string_view path) const;

    template <class V> void Fields(V&) {}

protected:
    void OnUpdate() override;
    void OnDestroyed() override;
    void OnInfoClick();
    // The light's turns and fade into the running sequence from start on.
    void AddLight(float start);
    void EndFlip(FlipMode mode);

    ShopProduct* product = nullptr;
    PropType propType = PropType::None;
    const MergeProto::MergeEntityConfig* entityConfig = nullptr;
    ShopPriceForm priceForm = ShopPriceForm::Free;
    std::function<void()> onBuy;
    Engine::Tween flip;
    std::function<void()> flipDone;
    float lastAdCheck = 0;
    bool initialised = false;
};

// The larger node of the energy and flash-sale groups with one or two products.
class ShopBuyNodeBig : public UIShopBuyNodeWidget {
public:
    void SetSpecial(bool special);

    template <class V> void Fields(V& v) {
        v("NormalSprite", normalSprite);
        v("SpecialSprite", specialSprite);
        v("NormalCountColor", normalCountColor);
        v("SpecialCountColor", specialCountColor);
    }

private:
    Engine::SpriteRef normalSprite, specialSprite;
    Engine::Color normalCountColor{1, 1, 1, 1}, specialCountColor{1, 1, 1, 1};
};

class UIShopBuyGroupWidget : public UIShopGroupWidgetBase {
public:
    static constexpr int MaxColumns = 3;
    static constexpr Engine::Vec2 Spacing{16, 23};
    static constexpr float MarginTop = 16, MarginBottom = 11;
    static constexpr float RefreshGap = 3;
    static constexpr float FlipStep = 0.05f;

    bool OnPaySuccess(PurchaseProductId product) override;
    bool OnVideoAdOver(AdPlacement place) override;
    void RefreshGroup(bool animate) override;
    void TickGroup() override;
    void InitGroupWidget(Engine::ScrollView* list, Engine::UiRect* canvas, IShopScreen* owner) override;
    void SetShopGroup(ShopGroup* group) override;

    // A tap on a product's buy button.
    void OnBuyProductClick(ShopProduct* product);
    void OnBuyAllClick();
    void OnRefreshClick();
    void LayoutRefreshRow();

    // The nodes of the kind in use (the first ShownCount() are shown).
    const std::vector<UIShopBuyNodeWidget*>& Nodes() const { return useBig ? bigNodes : nodes; }
    bool UsesBigNodes() const { return useBig; }
    int ShownCount() const { return static_cast<int>(shownProducts.size()); }
    int Rows() const { return rows; }
    int Columns() const { return columns; }
    bool CanRefresh() const { return canRefresh; }
    Engine::Node* Find(std::string_view path) const;
    Engine::Label* Text(std::string_view path) const;

    template <class V> void Fields(V&) {}

protected:
    void OnDestroyed() override;

private:
    void BindNode(UIShopBuyNodeWidget* node, ShopProduct* product);
    UIShopBuyNodeWidget* MakeNode(bool big);

    IShopScreen* owner = nullptr;
    std::vector<UIShopBuyNodeWidget*> nodes, bigNodes;
    Engine::Vec2 nodeSize{0, 0}, bigNodeSize{0, 0};
    std::vector<ShopProduct*> shownProducts;
    int rows = 0, columns = 0;
    bool useBig = false;
    bool canRefresh = false;
    bool initialised = false;
    // The advert that a node of this widget started and that has not ended yet.
    AdPlacement startedVideo = AdPlacement::None;
    // The pass of an animated refresh: the flips still running.
    std::shared_ptr<int> pendingFlips;
};

// Every template of the shop widgets with the paths their components bind.
std::span<const UIBoundTemplate> ShopWidgetTemplates();

} // namespace Game
