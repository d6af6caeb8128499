#pragma once
// The carousel of gift packs at the top of the buy screen's list: one page per pack on offer (the diamond gift
// while its window is open, the booster gift always, the limited booster gift while its window is open), one dot
// per page under it. It turns to the next page every 5 seconds (wrapping to the first), and by horizontal swipes:
// a flick faster than 1000 units a second or a drag longer than a quarter page turns one page, anything shorter
// snaps back; a drag that starts mostly vertical scrolls the shop list instead. A page shows the pack's art,
// title, contents, discount, the time its offer has left and its price; its button starts the store purchase
// (the pack is granted by the shop logic). When an offer's window closes its page goes within a second.
//
// Templates: UI_SHOP_COMBINE_GIFT_WIDGET, UI_SHOP_COMBINE_GIFT_NODE, UI_SHOP_COMBINE_GIFT_NODE_AWARD, UI_SHOP_DOT.
#include "engine/anim/Tween.h"
#include "engine/input/PointerTarget.h"
#include "engine/scene/Fields.h"
#include "screens/shop/ShopGroupWidget.h"

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace Engine {
class Label;
}

namespace Game {

enum class CombineGiftKind { DiamondGift = 0, BoosterGift = 1, LimitedBoosterGift = 2 };

// The shop group of a pack: DiamondGiftShop, BoosterGiftShop, LimitedBoosterGiftShop.
constexpr ShopGroupKind GroupOf(CombineGiftKind kind) {
    return static_cast<ShopGroupKind>(static_cast<int>(kind) + 9);
}

struct ShopCombineGiftPaths {
    static constexpr std::string_view Title = "tittle_tmpu";
    static constexpr std::string_view Pager = "gifts_sr";
    static constexpr std::string_view Content = "gifts_sr/viewroot/gifts_content_rect";
    static constexpr std::string_view Drag = "gifts_sr/drag_go";
    static constexpr std::string_view Dots = "dots_pos_rect";
};

struct ShopCombineGiftNodePaths {
    static constexpr std::string_view Bg = "bg_img";
    static constexpr std::string_view Treasure = "treasure_raw";
    static constexpr std::string_view TimeLeft = "treasure_raw/time_left_tmpu";
    static constexpr std::string_view Clock = "treasure_raw/time_left_tmpu/clock_pos_rect";
    static constexpr std::string_view Flag = "treasure_raw/flag_tmpu";
    static constexpr std::string_view Off = "treasure_raw/off_go";
    static constexpr std::string_view OffText = "treasure_raw/off_go/off_tmpu";
    static constexpr std::string_view Awards = "awards_rect";
    static constexpr std::string_view Title = "tittle/tittle_tmpu";
    static constexpr std::string_view Buy = "buy_btn";
    static constexpr std::string_view Price = "buy_btn/buy_tmpu";
};

struct ShopCombineGiftAwardPaths {
    static constexpr std::string_view Bg = "bg_img";
    static constexpr std::string_view Item = "item_img";
    static constexpr std::string_view Count = "count_tmpu";
};

struct ShopDotPaths {
    static constexpr std::string_view Dot = "dot_img";
};

class UIShopCombineGiftNodeAward : public Engine::Component {
public:
    void SetKind(CombineGiftKind kind);
    void SetAward(const ShopProduct& product, std::optional<float> scale = std::nullopt);

    template <class V> void Fields(V& v) {
        v("Bg", bg);
        v("BoosterBg", boosterBg);
        v("LimitedBoosterBg", limitedBoosterBg);
    }

private:
    Engine::SpriteRef bg, boosterBg, limitedBoosterBg;
};

class UIShopDot : public Engine::Component {
public:
    void SetSelected(bool selected);
    bool Selected() const { return selected; }

    template <class V> void Fields(V& v) {
        v("NormalSprite", normalSprite);
        v("SelectSprite", selectSprite);
    }

private:
    Engine::SpriteRef normalSprite, selectSprite;
    bool selected = false;
};

// One page: a pack.
class UIShopCombineGiftNode : public Engine::Component {
public:
    static constexpr float AwardSpacing = 100;
    using PointerHandler = std::function<void(const Engine::PointerEvent&)>;

    void InitPage(PointerHandler onStart, PointerHandler onDrag, PointerHandler onEnd);
    void SetKind(CombineGiftKind value);
    void RefreshAwards();
    void RefreshPackTexts();
    void OnBuyClick();

    CombineGiftKind Kind() const { return kind; }
    ShopGroup* Group() const { return shopGroup; }
    const std::vector<UIShopCombineGiftNodeAward*>& Awards() const { return awards; }
    Engine::UiRect* Root() const;

    template <class V> void Fields(V& v) {
        v("DiamondGiftBg", diamondGiftBg);
        v("BoosterGiftBg", boosterGiftBg);
        v("LimitedBoosterGiftBg", limitedBoosterGiftBg);
        v("BoosterTreasure", boosterTreasure);
        v("DiamondTreasure", diamondTreasure);
    }

protected:
    void OnUpdate() override;

private:
    void TickTime();

    CombineGiftKind kind = CombineGiftKind::BoosterGift;
    ShopGroup* shopGroup = nullptr;
    std::vector<UIShopCombineGiftNodeAward*> awards;
    float lastTick = -10;
    bool initialised = false;
    Engine::SpriteRef diamondGiftBg, boosterGiftBg, limitedBoosterGiftBg;
    Engine::TextureRef boosterTreasure, diamondTreasure;
};

class UIShopCombineGiftWidget : public UIShopGroupWidgetBase {
public:
    static constexpr float DotSpacing = 25;
    static constexpr float DragThreshold = 20;
    static constexpr float SwipeFraction = 0.25f;
    static constexpr float SwipeSpeed = 1000;
    static constexpr float PageSpeed = 1200;
    static constexpr float AutoPageSeconds = 5;
    static constexpr float ExpiryCheckSeconds = 1;

    // Ignores the group: the carousel shows the three gift groups.
    void SetShopGroup(ShopGroup* group) override;
    // True when the product is the pack of a page on show (the shop logic grants it); the carousel rebuilds.
    bool OnPaySuccess(PurchaseProductId product) override;
    bool OnPayUnfinished(PurchaseProductId) override { return true; }
    void UpdateGroupData() override;
    void RefreshGroup(bool) override {}
    void InitGroupWidget(Engine::ScrollView* list, Engine::UiRect* canvas, IShopScreen* owner) override;

    void Rebuild();
    void RefreshPackTexts();
    void GoToPage(int page);
    void AutoPage();
    void CheckExpiry();
    void UpdateDots();
    void KillPageTween();
    Engine::Vec2 PagePosition(int page) const;
    void OnDragStart(const Engine::PointerEvent& e);
    void OnDrag(const Engine::PointerEvent& e);
    void OnDragEnd(const Engine::PointerEvent& e);

    const std::vector<CombineGiftKind>& Kinds() const { return kinds; }
    int PageCount() const { return pageCount; }
    int CurrentPage() const { return currentPage; }
    bool Paging() const { return pageTween.IsActive(); }
    float PageWidth() const { return pageWidth; }
    const std::vector<UIShopCombineGiftNode*>& Pages() const { return pages; }
    const std::vector<UIShopDot*>& Dots() const { return dots; }
    Engine::UiRect* Content() const;
    Engine::Node* Find(std::string_view path) const;

    template <class V> void Fields(V&) {}

protected:
    void OnUpdate() override;

private:
    float Now() const;

    std::vector<UIShopCombineGiftNode*> pages;
    std::vector<UIShopDot*> dots;
    std::vector<CombineGiftKind> kinds;
    int pageCount = 0;
    int currentPage = 0;
    float pageWidth = 720;
    float baseHeight = 0;
    Engine::Vec2 dragStart{0, 0};
    std::optional<bool> dragHorizontal;
    float dragStartTime = 0;
    bool dragging = false;
    Engine::Tween pageTween;
    float nextAutoPage = 0;
    float lastCheck = 0;
    bool initialised = false;
};

} // namespace Game
