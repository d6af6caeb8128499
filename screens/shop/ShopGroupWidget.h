#pragma once
// What a shop screen (the buy screen, the shop screen) and the widgets it lists know of each other. The screen
// makes one widget per shop group from the group's template, calls InitGroupWidget once, binds the group with
// SetShopGroup on every rebuild and stacks the widgets one under the other by GetGroupHeight; it asks its widgets
// in turn about a finished purchase or advert until one answers true.
//
//   Engine::Node* node = ShopWidgets::Make(ShopGroupKind::Energy, content, GetNode(), list, this);
//   IShopGroupWidget* widget = ShopWidgets::Of(node);
//   widget->SetShopGroup(ShopMgr::Instance().GetGroup(ShopGroupKind::Energy));
//   widget->SetGroupPosition({0, -y});
//   y += widget->GetGroupHeight();
//
// A widget redraws itself when its group's products change (OnShopRefresh) and dispatches LayoutShopGroup when
// its height may have changed, so that the screen stacks its widgets again. Real-money purchases are granted by
// the shop logic, never by a widget: OnPaySuccess only tells whether the product is the widget's and redraws.
#include "board/shop/ShopGroup.h"
#include "core/Types.h"
#include "engine/base/Math.h"
#include "gen/ResName.h"
#include "engine/scene/Component.h"

#include <string>
#include <string_view>

namespace Engine {
class Image;
class Node;
class ScrollView;
class UiRect;
} // namespace Engine

namespace Game {

class ZEventListener;

// The screen that hosts the group widgets.
class IShopScreen {
public:
    virtual ~IShopScreen() = default;
    // A price of the prop could not be paid.
    virtual void OnLackOfProp(PropType prop, int amount) = 0;
};

class IShopGroupWidget {
public:
    virtual ~IShopGroupWidget() = default;
    virtual bool IsShown() const = 0;
    virtual void SetShown(bool shown) = 0;
    // A real-money purchase succeeded: true when the product is this widget's (the widget redrew).
    virtual bool OnPaySuccess(PurchaseProductId product) = 0;
    // A purchase ended without success: true when handled.
    virtual bool OnPayUnfinished(PurchaseProductId product) = 0;
    // A rewarded video ended: true when this widget started it and delivered its product.
    virtual bool OnVideoAdOver(AdPlacement place) = 0;
    virtual void UpdateGroupData() = 0;
    // Redraws from the bound group; animate flips the product nodes over.
    virtual void RefreshGroup(bool animate) = 0;
    // Once a second: the countdowns.
    virtual void TickGroup() = 0;
    // Once, right after the widget was made: the screen's list (drags on buttons scroll it), the rectangle of
    // the screen's canvas and the screen (may be null: lacks are then only logged).
    virtual void InitGroupWidget(Engine::ScrollView* list, Engine::UiRect* canvas, IShopScreen* owner) = 0;
    // Binds a group (may be null) and redraws without animation.
    virtual void SetShopGroup(ShopGroup* group) = 0;
    virtual void SetGroupPosition(Engine::Vec2 position) = 0;
    virtual Engine::Vec2 GetGroupPosition() const = 0;
    virtual float GetGroupHeight() const = 0;
};

// The root-bound half of the contract, shared by every group widget.
class UIShopGroupWidgetBase : public Engine::Component, public IShopGroupWidget {
public:
    bool IsShown() const override;
    void SetShown(bool shown) override;
    bool OnPayUnfinished(PurchaseProductId) override { return false; }
    bool OnVideoAdOver(AdPlacement) override { return false; }
    void UpdateGroupData() override {}
    void TickGroup() override {}
    void SetGroupPosition(Engine::Vec2 position) override;
    Engine::Vec2 GetGroupPosition() const override;
    float GetGroupHeight() const override;
    Engine::UiRect* Root() const;
    ShopGroup* Group() const { return shopGroup; }

protected:
    ShopGroup* shopGroup = nullptr;
    Engine::ScrollView* scrollView = nullptr;
    Engine::UiRect* canvasRect = nullptr;
};

// Helpers of the shop widgets.
struct ShopWidgets {
    // The group widget on a node made from one of the group templates, or null.
    static IShopGroupWidget* Of(Engine::Node* node);
    // The template a group's widget is made from: the packs and the carousel have their own, every other group
    // the product group's.
    static PrefabName TemplateOf(ShopGroupKind kind);
    // Makes the widget of a group of the kind under content, on the screen's layer, initialised for the screen's
    // list (InitGroupWidget, the screen's rectangle as the canvas). Its node, or null (logged, nothing left
    // behind) when the template makes no group widget.
    static Engine::Node* Make(ShopGroupKind kind, Engine::UiRect* content, Engine::Node* screen, Engine::ScrollView* list,
                              IShopScreen* owner);
    // The store's price of a real-money product ("$ 1.99").
    static std::string PriceText(PurchaseProductId product);
    // The localised text of a key with "{0}" filled in; a text the number does not fit shows as it stands (logged).
    static std::string FormatKey(std::string_view key, int value);
    // "30%\nOFF": the discount and the localised "Discount".
    static std::string DiscountText(int percent);
    // The product reads free now: the store confirmed its purchase and the shop has not delivered it yet.
    static bool IsFreeNow(const ShopProduct& product);
    // The product's own icon, else the prop's sprite (scale multiplied by PropIconScale: the props' pictures
    // are drawn smaller than the items' in the same box) or the item's picture.
    // Sprite id -1 when there is none.
    static constexpr float PropIconScale = 0.8f;
    static int ProductSprite(const ShopProduct& product, float& scale);
    // Shows the sprite on the image, in the box its template gives the image, at the local scale.
    static void ShowSprite(Engine::Image* image, int sprite, float scale);
    // The listener of a node, its drags passed on to the list.
    static ZEventListener* Listener(Engine::Node* node, Engine::ScrollView* list);
    // The centre-x and top-y offset of cell i of a grid of cells (w, h), spacing (sx, sy), columns, top margin,
    // in a row of total width rowWidth (nodes anchored and pivoted at the top centre of the grid).
    static Engine::Vec2 Cell(int i, int columns, Engine::Vec2 cell, Engine::Vec2 spacing, float top, float rowWidth);
    // The size of a template's root, read once from a copy that is thrown away; {0, 0} when none can be made.
    static Engine::Vec2 TemplateSize(PrefabName name);
    // The common clock icon, centred in its slot; nothing without a slot.
    static void AddClock(Engine::Node* slot);
};

} // namespace Game
