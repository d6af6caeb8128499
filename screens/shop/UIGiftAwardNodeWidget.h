#pragma once
// The gift pack screens: the beginner pack (UINewbieGiftView.h), the day's gift (UIDailyGiftView.h), the diamond
// gift (UIDiamondGiftView.h) and the limited booster pack (UILimitedBoosterGiftView.h). Each sells one shop
// group as one real-money purchase and lists the group's contents as award tiles (UIgiftAwardNodeWidget, made
// from UI_GIFT_AWARD_WIDGET under the screen's awards rectangle, whose grid lays them out).
//
// The buy button starts the store's purchase through the shop (ShopMgr::StartPurchase with the screen's source
// and the place it was opened from). The shop delivers the pack when the store confirms it, once, also when the
// confirmation arrives after the screen has closed or when another screen shows the same pack; a screen never
// grants anything. It reacts only to OnGetShopAwards of its own source: it closes and shows the awards.
//
//   class UIMyGiftView : public UIGiftPackView {
//       const GiftPackSpec& Spec() const override { return kMySpec; }   // paths, group, source, options
//   };
//   UIControllers::Register<UIGiftPackController<UIMyGiftView>>(UIId::MyGift);
//
// The group is looked up in the shop at every refresh: without one the screen keeps its template's texts and
// its buy button does nothing. The board takes no touches while a pack screen is open: the board reads the
// pointer on its own, and a tap on the screen's buttons would also reach the item under them.
#include "board/shop/ShopTypes.h"
#include "core/PlayerDataKey.h"
#include "core/Types.h"
#include "core/ZEventSystem.h"
#include "engine/base/Signal.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "systems/services/AnalyticsMgr.h"
#include "ui/UIBindings.h"
#include "ui/UIController.h"
#include "ui/UIId.h"
#include "ui/UIViewBase.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class Button;
class ComponentRegistry;
class Image;
class Label;
class Node;
class UiRect;
} // namespace Engine

namespace MergeProto {
class MergeEntityConfig;
}

namespace Game {

class ShopGroup;
class ShopProduct;

// Registers the award tile and the four gift pack screens with their controllers.
void RegisterGiftPackScreens(Engine::ComponentRegistry& registry);
// The templates of the award tile and the four screens with the paths their views bind.
std::span<const UIBoundTemplate> GiftPackTemplates();

struct GiftAwardPaths {
    static constexpr std::string_view Icon = "icon_img";
    static constexpr std::string_view Count = "count_tmpu";
    static constexpr std::string_view Info = "info_btn";
};

// One line of a pack: a resource with its amount, or an item with its count and a button to its information.
class UIgiftAwardNodeWidget : public Engine::Component {
public:
    // The props' pictures are drawn smaller than the items' in the same box.
    static constexpr float PropIconScale = 0.6f;

    // Once, after the tile was made: the information button.
    void InitAward();
    // Shows a product (the values are copied: the tile never reads the product again).
    void SetProduct(const ShopProduct& product, float iconScale);
    void RefreshCount();
    void OnInfoClick();

    // The amount as the tile shows it: infinite energy (seconds) in whole minutes ("30m"), else the number.
    static std::string AmountText(ShopProductType type, int id, int count);
    bool HasInfo() const { return entityConfig != nullptr; }
    Engine::Image* Icon() const;

    template <class V> void Fields(V&) {}

private:
    ShopProductType type = ShopProductType::None;
    int id = 0;
    int level = 0;
    int count = 0;
    const MergeProto::MergeEntityConfig* entityConfig = nullptr;
    Engine::Subscription infoSub;
    bool initialised = false;
};

// What one pack screen's template holds (an empty path: the screen has no such element).
struct GiftPackPaths {
    std::string_view backdrop{}, main{}, title{}, close{}, desc{}, awards{}, buy{}, price{}, timeRow{}, time{}, clock{},
        off{}, offText{};
};

// The countdown a pack screen shows.
enum class GiftCountdown { None, GroupRefresh, HideTime };

struct GiftPackSpec {
    UIId screen = UIId::None;
    ShopGroupKind group = ShopGroupKind::None;
    ShopBuySource source = ShopBuySource::None;
    GiftPackPaths paths{};
    // A fixed title key; empty: the group's title.
    std::string_view titleKey{};
    bool titleDescFont = false;
    // Every show reports the group's impression (its attribution event).
    bool reportImpression = false;
    GiftCountdown countdown = GiftCountdown::None;
    // The end of the offer (HideTime countdowns).
    PlayerDataKey hideTime = PlayerDataKey::None;
};

class UIGiftPackView : public UIViewBase {
public:
    static constexpr double TickSeconds = 1.0;
    static constexpr float AwardIconScale = 1.0f;

    virtual const GiftPackSpec& Spec() const = 0;

    void Bind() override;
    void Unbind() override;
    void OnCreate() override;
    void RefreshTexts() override;
    void OnShow() override;
    void OnHide() override;
    void OnTick() override;
    Engine::Routine PlayOpenAnim() override;
    Engine::Routine PlayCloseAnim() override;

    void SetOpenFrom(OrderSource from) { openFrom = from; }
    OrderSource OpenFrom() const { return openFrom; }
    // The title, the discount badge, the tiles, the price and the purchases left.
    void RefreshGift();
    void RefreshAwards();
    void RefreshTime();
    void OnBuyClick();
    void OnCloseClick();
    void CloseScreen();
    void OnGetShopAwards(const std::vector<ShopProduct*>* list, ShopBuySource source);

    // The shop's group of the screen's kind, or null.
    ShopGroup* Group() const;
    // The seconds the countdown shows (never below 0); -1 for a screen without one.
    double SecondsLeft() const;
    const std::vector<UIgiftAwardNodeWidget*>& AwardNodes() const { return awardNodes; }
    // The element at one of the screen's paths; null, without a log line, for a path it leaves empty.
    Engine::Node* Find(std::string_view path) const;
    Engine::Label* Text(std::string_view path) const;

private:
    Engine::Ref<Engine::Node> root;
    Engine::Ref<Engine::UiRect> mainRect;
    Engine::Ref<Engine::Button> closeBtn, buyBtn, backdropBtn;
    Engine::Subscription closeSub, buySub, backdropSub;
    std::vector<UIgiftAwardNodeWidget*> awardNodes;
    OrderSource openFrom = OrderSource::None;
    double lastTickTime = 0;
};

// The controller of a pack screen: argument 0 is where it was opened from (None when absent); while open it
// passes OnGetShopAwards to the view, and redraws it when its group changed (another screen sold the pack).
template <class View> class UIGiftPackController : public UIController<View> {
public:
    void OnOpen(const EventArgs& args) override {
        if (View* v = this->GetView()) v->SetOpenFrom(ArgAt<OrderSource>(args, 0, OrderSource::None));
    }
    void OnOpened() override {
        ZEventSystem::Regist(ZEventType::OnGetShopAwards, this, ZeventHandler::For(this, [this](const EventArgs& args) {
                                 View* v = this->GetView();
                                 if (!v) return;
                                 const auto* list =
                                     args.empty() ? nullptr : args[0].TryGet<std::vector<ShopProduct*>>();
                                 v->OnGetShopAwards(list, ArgAt<ShopBuySource>(args, 1, ShopBuySource::None));
                             }));
        ZEventSystem::Regist(ZEventType::OnShopRefresh, this, ZeventHandler::For(this, [this](const EventArgs& args) {
                                 View* v = this->GetView();
                                 if (v && ArgAt<ShopGroupKind>(args, 0, ShopGroupKind::None) == v->Spec().group)
                                     v->RefreshGift();
                             }));
    }
    void OnClosed() override {
        ZEventSystem::Unregist(ZEventType::OnGetShopAwards, this);
        ZEventSystem::Unregist(ZEventType::OnShopRefresh, this);
    }
};

} // namespace Game
