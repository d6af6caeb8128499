#pragma once
// One item drawn as a square node: its picture by what the player knows of it (the picture, a grey picture for an
// item met only in an order, a question mark for one never met), a frame for the current item, marks for
// generators, disabled and next-level items, an arrow to the next node of a chain, an info button for an item with
// a formula and a buy button when a shop offer sells the item.
//
//   node->Init(false);                                   // once, after the clone
//   node->Setup(sprite, 0, false, current, true, false, creator, false, offer);
//   node->SetState(KnowState::Known);                    // after every Setup
//
// The node knows nothing of the screen around it: the owner sets onShopTap and onInfoTap. In book mode (the
// collection book) a known item whose book award is still open shows a hopping gift instead of its picture; all
// hopping nodes move in step with the engine's clock.
#include "core/PlayerDataMgr.h"
#include "core/Types.h"
#include "engine/anim/Tween.h"
#include "engine/base/Signal.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "ui/UIBindings.h"

#include <functional>
#include <optional>
#include <span>
#include <string_view>

namespace Engine {
class Button;
class Image;
class Label;
class Node;
class UiRect;
} // namespace Engine

namespace Game {

struct EntityInfoNodePaths {
    static constexpr std::string_view Select = "entity_bg/entity_select_go";
    static constexpr std::string_view Normal = "entity_bg/entity_go";
    static constexpr std::string_view Image = "entity_bg/entity_go/entity_img";
    static constexpr std::string_view Creator = "entity_bg/entity_go/creator_go";
    static constexpr std::string_view Dim = "entity_bg/disable_entity_go";
    static constexpr std::string_view DimImage = "entity_bg/disable_entity_go/disable_entity_img";
    static constexpr std::string_view DisableFlag = "entity_bg/disable_entity_go/disable_flag_go";
    static constexpr std::string_view Unknown = "entity_bg/entity_unknown_go";
    static constexpr std::string_view Info = "entity_bg/info_btn";
    static constexpr std::string_view InfoTop = "entity_bg/info_btn/info_top_pos_rect";
    static constexpr std::string_view UpFlag = "entity_bg/up_flag_go";
    static constexpr std::string_view Next = "next_go";
    static constexpr std::string_view Shop = "shop_btn";
    static constexpr std::string_view Buy = "shop_btn/buy_go";
    static constexpr std::string_view Currency = "shop_btn/buy_go/currency_img";
    static constexpr std::string_view Price = "shop_btn/buy_go/price_tmpu";
    static constexpr std::string_view Ad = "shop_btn/ad_go";
};

// What a node offers for sale: the item, how it is paid (a currency and a price, or a rewarded video) and how many
// purchases are left (-1: no limit).
struct EntityInfoOffer {
    int id = 0;
    int level = 0;
    ResourceType currency = ResourceType::None;
    int price = 0;
    AdPlacement video = AdPlacement::None;
    int remaining = -1;

    bool IsVideo() const { return video != AdPlacement::None; }
};

class UIEntityInfoNodeWidgetBase : public Engine::Component {
public:
    Engine::UiRect* Rect();
    Engine::Node* SelectGo();
    Engine::Node* NormalGo();
    Engine::Image* EntityImg();
    Engine::Node* CreatorGo();
    Engine::Node* DimGo();
    Engine::Image* DimImg();
    Engine::Node* DisableFlagGo();
    Engine::Node* UnknownGo();
    Engine::Button* InfoBtn();
    Engine::UiRect* InfoTopRect();
    Engine::Node* UpFlagGo();
    Engine::Node* NextGo();
    Engine::Button* ShopBtn();
    Engine::Node* BuyGo();
    Engine::Image* CurrencyImg();
    Engine::Label* PriceTxt();
    Engine::Node* AdGo();

protected:
    Engine::Ref<Engine::Node> root;

private:
    Engine::Ref<Engine::UiRect> rect, infoTopRect;
    Engine::Ref<Engine::Node> selectGo, normalGo, creatorGo, dimGo, disableFlagGo, unknownGo, upFlagGo, nextGo, buyGo,
        adGo;
    Engine::Ref<Engine::Image> entityImg, dimImg, currencyImg;
    Engine::Ref<Engine::Button> infoBtn, shopBtn;
    Engine::Ref<Engine::Label> priceTxt;
};

class UIEntityInfoNodeWidget : public UIEntityInfoNodeWidgetBase {
public:
    static constexpr std::string_view Template = "UI_ENTITY_INFO_NODE_WIDGET";
    static constexpr float Pitch = 112;
    static constexpr float Width = 84;
    // The largest picture a node shows.
    static constexpr float PictureBox = 72;
    // The period of the book gift's hop, seconds.
    static constexpr float HopPeriod = 1.5f;
    static constexpr float MinPriceWidth = 20;
    static constexpr Engine::Color OrderKnownTint{0.5f, 0.5f, 0.5f, 1};

    static std::span<const UIBinding> Bindings();
    // The column pitch with spacing, else the node's width.
    static float GetWidth(bool withSpacing) { return withSpacing ? Pitch : Width; }

    // Binds the node once after it was cloned; bookMode for the collection book.
    void Init(bool bookMode);
    // The look of the node and its offer. The integer is not used (the book passes the level + 1). An offer is
    // shown only for an item the player has obtained (Known or Award) that has purchases left; a video offer
    // only while a video of its kind is ready.
    void Setup(int sprite, int unused, bool disabled, bool selected, bool showNext, bool showInfo, bool isCreator,
               bool nextLevel, const std::optional<EntityInfoOffer>& offer);
    // The picture for what the player knows of the item; shows the sprite of the last Setup.
    void SetState(KnowState state);
    // Ends the hop at its end values and forgets it.
    void StopAnim();

    // The offer the buy button shows, if any.
    const std::optional<EntityInfoOffer>& ShownOffer() const { return shownOffer; }
    bool IsHopping() const { return anim.IsActive(); }
    bool BookMode() const { return bookMode; }

    std::function<void()> onShopTap;
    std::function<void()> onInfoTap;

protected:
    void OnUpdate() override;
    void OnDestroyed() override;

private:
    void ShowSprite(Engine::Image* image, int spriteId);
    void LayoutPrice(int price);

    Engine::Tween anim;
    int sprite = -1;
    bool bookMode = false;
    bool isCreator = false;
    bool initialised = false;
    Engine::Ref<Engine::UiRect> imageRect, currencyRect, priceRect;
    std::optional<EntityInfoOffer> shownOffer;
    Engine::Subscription shopSub, infoSub;
};

} // namespace Game
