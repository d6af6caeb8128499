#pragma once
// The widgets of the groups sold as one real-money pack: the daily and beginner gift packs
// (UIShopGiftGroupWidget: contents, price, discount, the buys left and the time to the next refresh) and the
// remove-ads pack (UIShopRemoveAdsWidget: contents, price and discount). Both show the contents as a grid of gift
// nodes (UIShopGiftNodeWidget: icon and count) and start the store purchase of the group's product on a tap; the
// pack is granted by the shop logic when the store confirms it.
//
// Templates: UI_SHOP_GIFT_GROUP_WIDGET, UI_SHOP_NEWBIE_GIFT_GROUP_WIDGET, UI_SHOP_REMOVE_ADS_WIDGET,
// UI_SHOP_GIFT_NODE_WIDGET.
#include "engine/scene/Ref.h"
#include "screens/shop/ShopGroupWidget.h"

#include <string_view>
#include <vector>

namespace Engine {
class Label;
}

namespace MergeProto {
class MergeEntityConfig;
}

namespace Game {

struct ShopGiftGroupPaths {
    static constexpr std::string_view Head = "head_rect";
    static constexpr std::string_view Title = "head_rect/tittle_tmpu";
    static constexpr std::string_view Products = "bg/products_rect";
    static constexpr std::string_view Buy = "bg/buy_btn";
    static constexpr std::string_view Pay = "bg/buy_btn/pay_tmpu";
    static constexpr std::string_view Discount = "bg/buy_btn/discount_go";
    static constexpr std::string_view DiscountText = "bg/buy_btn/discount_go/discount_tmpu";
    static constexpr std::string_view Count = "bg/count_txt";
    static constexpr std::string_view Refresh = "bg/refresh_rect";
    static constexpr std::string_view RefreshDesc = "bg/refresh_rect/refresh_desc_tmpu";
    static constexpr std::string_view Clock = "bg/refresh_rect/clock_pos_rect";
    static constexpr std::string_view TimeLeft = "bg/refresh_rect/time_left_tmpu";
};

struct ShopRemoveAdsPaths {
    static constexpr std::string_view Head = "head_rect";
    static constexpr std::string_view Title = "head_rect/tittle_txt";
    static constexpr std::string_view Products = "products_rect";
    static constexpr std::string_view Desc = "desc_txt";
    static constexpr std::string_view Buy = "buy_btn";
    static constexpr std::string_view Pay = "buy_btn/pay_txt";
    static constexpr std::string_view OldPriceBg = "buy_btn/old_price_bg";
    static constexpr std::string_view OldPrice = "buy_btn/old_price_bg/old_price_txt";
    static constexpr std::string_view Discount = "buy_btn/discount_go";
    static constexpr std::string_view DiscountText = "buy_btn/discount_go/discount_txt";
};

struct ShopGiftNodePaths {
    static constexpr std::string_view Info = "info_btn";
    static constexpr std::string_view Icon = "icon_img";
    static constexpr std::string_view Count = "count_tmpu";
};

// One item of a pack.
class UIShopGiftNodeWidget : public Engine::Component {
public:
    void InitGiftNode(Engine::ScrollView* list);
    void SetAward(const ShopProduct* product, float scale);
    // "x5"; infinite energy in whole minutes ("x30m").
    void RefreshCount();
    static std::string CountText(const ShopProduct& product);

    const ShopProduct* Product() const { return product; }
    Engine::UiRect* Root() const;

    template <class V> void Fields(V&) {}

private:
    void OnInfoClick();

    const ShopProduct* product = nullptr;
    const MergeProto::MergeEntityConfig* entityConfig = nullptr;
    bool initialised = false;
};

// The grid and purchase shared by the two pack widgets.
class UIShopPackWidget : public UIShopGroupWidgetBase {
public:
    void InitGroupWidget(Engine::ScrollView* list, Engine::UiRect* canvas, IShopScreen* owner) override;
    void SetShopGroup(ShopGroup* group) override;
    // True only for the group's own product (the shop logic grants it); the widget redraws.
    bool OnPaySuccess(PurchaseProductId product) override;
    // A tap on the buy button: the store purchase of the group's product while buys are left.
    void OnBuyClick();

    const std::vector<UIShopGiftNodeWidget*>& GiftNodes() const { return giftNodes; }
    Engine::Node* Find(std::string_view path) const;
    Engine::Label* Text(std::string_view path) const;

protected:
    struct Grid {
        int maxColumns;
        Engine::Vec2 spacing;
        float top;
        // The row is at least this many columns wide (a single node sits in the left cell of two).
        int minColumns;
        // The rows sit in the middle of the grid's height (a pack of one row leaves no gap under it).
        bool centreRows;
    };
    virtual std::string_view ProductsPath() const = 0;
    virtual std::string_view BuyPath() const = 0;
    virtual Grid GridOf() const = 0;
    virtual void InitMore() {}
    // Lays the gift nodes out and shows the price and discount.
    void LayoutGifts(std::string_view payPath, std::string_view discountPath, std::string_view discountTextPath);

    std::vector<UIShopGiftNodeWidget*> giftNodes;
    Engine::Vec2 nodeSize{0, 0};
    bool initialised = false;
};

class UIShopGiftGroupWidget : public UIShopPackWidget {
public:
    static constexpr Grid Layout{3, {-4, 6}, 0, 1, true};

    void RefreshGroup(bool animate) override;
    void TickGroup() override;

    template <class V> void Fields(V&) {}

protected:
    std::string_view ProductsPath() const override { return ShopGiftGroupPaths::Products; }
    std::string_view BuyPath() const override { return ShopGiftGroupPaths::Buy; }
    Grid GridOf() const override { return Layout; }
    void InitMore() override;
};

class UIShopRemoveAdsWidget : public UIShopPackWidget {
public:
    static constexpr Grid Layout{2, {16, 16}, 16, 2, false};

    void RefreshGroup(bool animate) override;

    template <class V> void Fields(V&) {}

protected:
    std::string_view ProductsPath() const override { return ShopRemoveAdsPaths::Products; }
    std::string_view BuyPath() const override { return ShopRemoveAdsPaths::Buy; }
    Grid GridOf() const override { return Layout; }
};

} // namespace Game
