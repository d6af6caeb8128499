/*
 * Draws one item node: it finds the template's parts by path on first use and switches them on or
 * off by the item's look, its offer and what the player knows. Init caches rectangles and
 * subscribes to the buttons, Setup stores the sprite and the generator flag, and SetState reads
 * both, so the calls must come in that order. In book mode SetState also builds the gift's hop,
 * which OnUpdate moves by the engine's clock. Taps reach the owner through two callbacks it can
 * replace at any time.
 */
#include "screens/board/UIEntityInfoNodeWidget.h"

#include "core/ResMgr.h"
#include "engine/anim/Ease.h"
#include "engine/app/Context.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/UiRect.h"
#include "engine/canvas/UiTweens.h"
#include "engine/platform/Clock.h"
#include "engine/scene/Node.h"
#include "screens/board/UiEntityInfoWidget.h"
#include "systems/props/PropMgr.h"
#include "systems/services/AnalyticsMgr.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace Game {

namespace {

using Paths = EntityInfoNodePaths;

// Lists every path the accessors below look up, with the component expected there. A path added to
// EntityInfoNodePaths needs its entry here as well. The array has static storage, so the span that
// Bindings() returns stays valid.
constexpr std::array kBindings = {
    UIBinding{Paths::Select, ""},         UIBinding{Paths::Normal, ""},      UIBinding{Paths::Image, "Image"},
    UIBinding{Paths::Creator, ""},        UIBinding{Paths::Dim, ""},         UIBinding{Paths::DimImage, "Image"},
    UIBinding{Paths::DisableFlag, ""},    UIBinding{Paths::Unknown, ""},     UIBinding{Paths::Info, "Button"},
    UIBinding{Paths::InfoTop, ""},        UIBinding{Paths::UpFlag, ""},      UIBinding{Paths::Next, ""},
    UIBinding{Paths::Shop, "Button"},     UIBinding{Paths::Buy, ""},         UIBinding{Paths::Currency, "Image"},
    UIBinding{Paths::Price, "Label"},     UIBinding{Paths::Ad, ""},
};

// Searches only while the cache is empty. A failed search leaves it empty, so a part the template
// lacks is searched for again on each call.
Engine::Node* FindNode(Engine::Ref<Engine::Node>& root, Engine::Ref<Engine::Node>& cache, std::string_view path) {
    if (Engine::Node* cached = cache.Get()) return cached;
    cache = UIBindings::Find(root.Get(), path);
    return cache.Get();
}

// Shows or hides a node only when that changes something.
void Show(Engine::Node* node, bool shown) {
    if (node && node->IsActiveSelf() != shown) node->SetActive(shown);
}

// Works on the whole node that carries the element, so its children go with it.
void Show(Engine::Component* element, bool shown) {
    if (element) Show(element->GetNode(), shown);
}

Engine::UiRect* RectOf(Engine::Component* element) {
    return element ? element->GetNode()->GetOrAdd<Engine::UiRect>() : nullptr;
}

} // namespace

// --- binding ---

std::span<const UIBinding> UIEntityInfoNodeWidget::Bindings() {
    return kBindings;
}

// Takes the root from the component's own node when it is not set yet, so the accessors also work
// before Init. The rectangle is added when the node has none.
Engine::UiRect* UIEntityInfoNodeWidgetBase::Rect() {
    if (!root) root = GetNode();
    if (Engine::UiRect* cached = rect.Get()) return cached;
    if (Engine::Node* node = root.Get()) rect = node->GetOrAdd<Engine::UiRect>();
    return rect.Get();
}

Engine::Node* UIEntityInfoNodeWidgetBase::SelectGo() {
    if (!root) root = GetNode();
    return FindNode(root, selectGo, Paths::Select);
}
Engine::Node* UIEntityInfoNodeWidgetBase::NormalGo() {
    if (!root) root = GetNode();
    return FindNode(root, normalGo, Paths::Normal);
}
Engine::Image* UIEntityInfoNodeWidgetBase::EntityImg() {
    if (!root) root = GetNode();
    return UIBindings::Element(root, entityImg, Paths::Image);
}
Engine::Node* UIEntityInfoNodeWidgetBase::CreatorGo() {
    if (!root) root = GetNode();
    return FindNode(root, creatorGo, Paths::Creator);
}
Engine::Node* UIEntityInfoNodeWidgetBase::DimGo() {
    if (!root) root = GetNode();
    return FindNode(root, dimGo, Paths::Dim);
}
Engine::Image* UIEntityInfoNodeWidgetBase::DimImg() {
    if (!root) root = GetNode();
    return UIBindings::Element(root, dimImg, Paths::DimImage);
}
Engine::Node* UIEntityInfoNodeWidgetBase::DisableFlagGo() {
    if (!root) root = GetNode();
    return FindNode(root, disableFlagGo, Paths::DisableFlag);
}
Engine::Node* UIEntityInfoNodeWidgetBase::UnknownGo() {
    if (!root) root = GetNode();
    return FindNode(root, unknownGo, Paths::Unknown);
}
Engine::Button* UIEntityInfoNodeWidgetBase::InfoBtn() {
    if (!root) root = GetNode();
    return UIBindings::Element(root, infoBtn, Paths::Info);
}
Engine::UiRect* UIEntityInfoNodeWidgetBase::InfoTopRect() {
    if (!root) root = GetNode();
    return UIBindings::Element(root, infoTopRect, Paths::InfoTop);
}
Engine::Node* UIEntityInfoNodeWidgetBase::UpFlagGo() {
    if (!root) root = GetNode();
    return FindNode(root, upFlagGo, Paths::UpFlag);
}
Engine::Node* UIEntityInfoNodeWidgetBase::NextGo() {
    if (!root) root = GetNode();
    return FindNode(root, nextGo, Paths::Next);
}
Engine::Button* UIEntityInfoNodeWidgetBase::ShopBtn() {
    if (!root) root = GetNode();
    return UIBindings::Element(root, shopBtn, Paths::Shop);
}
Engine::Node* UIEntityInfoNodeWidgetBase::BuyGo() {
    if (!root) root = GetNode();
    return FindNode(root, buyGo, Paths::Buy);
}
Engine::Image* UIEntityInfoNodeWidgetBase::CurrencyImg() {
    if (!root) root = GetNode();
    return UIBindings::Element(root, currencyImg, Paths::Currency);
}
Engine::Label* UIEntityInfoNodeWidgetBase::PriceTxt() {
    if (!root) root = GetNode();
    return UIBindings::Element(root, priceTxt, Paths::Price);
}
Engine::Node* UIEntityInfoNodeWidgetBase::AdGo() {
    if (!root) root = GetNode();
    return FindNode(root, adGo, Paths::Ad);
}

// --- the node ---

void UIEntityInfoNodeWidget::Init(bool book) {
    root = GetNode();
    Rect();
    bookMode = book;
    // LayoutPrice and SetState read these cached rectangles and do not look them up themselves;
    // without Init they find them empty and skip their placing.
    imageRect = RectOf(EntityImg());
    currencyRect = RectOf(CurrencyImg());
    priceRect = RectOf(PriceTxt());
    // A second Init may change the mode and refresh the rectangles, but it must not subscribe to
    // the buttons again.
    if (initialised) return;
    initialised = true;
    // The owner may set the node up again from inside its action: the action runs on a copy.
    shopSub = UIBindings::OnTap(ShopBtn(), Life().Token(), [this] {
        if (auto action = onShopTap) action();
    });
    infoSub = UIBindings::OnTap(InfoBtn(), Life().Token(), [this] {
        if (auto action = onInfoTap) action();
    });
}

void UIEntityInfoNodeWidget::ShowSprite(Engine::Image* image, int spriteId) {
    ShowFittedSprite(image, spriteId, {PictureBox, PictureBox});
}

void UIEntityInfoNodeWidget::Setup(int spriteId, int, bool disabled, bool selected, bool showNext, bool showInfo,
                                   bool creator, bool nextLevel, const std::optional<EntityInfoOffer>& offer) {
    isCreator = creator;
    sprite = spriteId;

    // Two separate branches of the template hold the normal and the dim picture. Only the branch
    // in use gets the sprite here.
    const bool dim = disabled || nextLevel;
    Show(NormalGo(), !dim);
    Show(DimGo(), dim);
    ShowSprite(dim ? DimImg() : EntityImg(), spriteId);

    Show(NextGo(), showNext);
    Show(SelectGo(), selected);
    Show(InfoBtn(), showInfo);
    // A first value only: SetState decides again from the stored flag and the player's knowledge.
    Show(CreatorGo(), creator);
    Show(UpFlagGo(), nextLevel);
    Show(DisableFlagGo(), disabled);

    shownOffer.reset();
    bool video = false;
    // Only 0 means sold out; -1 passes as an offer without limit.
    if (offer && offer->remaining != 0) {
        const KnowState state = PlayerDataMgr::GetKnowState(offer->id, offer->level);
        if (state == KnowState::Known || state == KnowState::Award) {
            video = offer->IsVideo();
            // A video that is not ready leaves shownOffer empty, which hides the whole button, and
            // the buy and ad parts are its children.
            if (!video || AnalyticsMgr::IsVideoReady(offer->video)) shownOffer = offer;
        }
    }
    Show(ShopBtn(), shownOffer.has_value());
    Show(BuyGo(), !video);
    Show(AdGo(), video);
    if (shownOffer && !video && shownOffer->currency != ResourceType::None) {
        if (Engine::Image* icon = CurrencyImg()) {
            // Drawn at the template's icon size: the currency pictures are made for the resource bar.
            if (ResMgr* res = ResMgr::Instance())
                icon->SetSpriteId(res->GetSprite(PropMgr::GetPropSprite(shownOffer->currency)));
        }
        LayoutPrice(shownOffer->price);
    }
}

void UIEntityInfoNodeWidget::LayoutPrice(int price) {
    Engine::Label* label = PriceTxt();
    if (label) label->SetText(std::to_string(price));
    Engine::UiRect* icon = currencyRect.Get();
    Engine::UiRect* text = priceRect.Get();
    if (!icon || !text) return;
    // Icon and price are centred together; the price is never narrower than MinPriceWidth.
    const float w = icon->Size().x * icon->GetNode()->LocalScale().x;
    const float pw = std::max(MinPriceWidth, label ? label->MeasuredWidth() : 0.0f);
    text->SetWidth(pw);
    // The x positions are the centres of the two parts. With an icon 30 wide and a price 20 wide,
    // half is 25: the icon sits at 15 - 25 = -10 and the price at 30 + 10 - 25 = 15, so the pair
    // spans -25 to 25.
    const float half = (w + pw) / 2;
    icon->SetAnchorPos({w / 2 - half, 0});
    text->SetAnchorPos({w + pw / 2 - half, 0});
}

void UIEntityInfoNodeWidget::SetState(KnowState state) {
    // The old hop has to end before the reset below, since a gift shown earlier leaves a bottom
    // pivot, an offset and a changed scale that the next picture must not inherit.
    StopAnim();
    Engine::UiRect* image = imageRect.Get();
    if (image) {
        image->SetPivot({0.5f, 0.5f});
        image->GetNode()->SetLocalEuler({0, 0, 0});
        image->GetNode()->SetLocalScale(Engine::Vec3{1, 1, 1});
        image->SetAnchorPos({0, 0});
    }
    Engine::Image* picture = EntityImg();
    if (state == KnowState::Known && bookMode && image) {
        if (ResMgr* res = ResMgr::Instance()) ShowSprite(picture, res->GetSprite(SpriteName::SPRITE_COMMON_BOOK_GIFT));
        // The pivot moves to the bottom edge so that the gift squashes against the ground. The
        // offset makes up for it: a picture 60 high is put at -30 and still covers -30 to 30.
        image->SetPivot({0.5f, 0});
        image->SetAnchorPos({0, -image->Size().y / 2});
        // Built paused and never played: OnUpdate places it at the clock's time, so all gifts hop in step.
        Engine::Node* node = image->GetNode();
        anim = Engine::Tweens::Sequence(node);
        // The squash and stretch steps follow one another from 0 to 0.15 and from 0.65 to 1.0
        // seconds, around a jump from 0.1 to 0.9. The wait fills the rest, 1.5 - 1.0 = 0.5
        // seconds, so the sequence is exactly one HopPeriod long.
        anim.At(0.1f, Engine::UiTweens::Jump(image, {0, 0}, 20, 1, 0.8f))
            .At(0, Engine::Tweens::ScaleY(node, 0.95f, 0.05f).Ease(Engine::Ease::OutSine))
            .At(0.05f, Engine::Tweens::ScaleY(node, 1.05f, 0.1f).Ease(Engine::Ease::InSine))
            .At(0.65f, Engine::Tweens::ScaleY(node, 0.85f, 0.2f).Ease(Engine::Ease::OutSine))
            .At(0.85f, Engine::Tweens::ScaleY(node, 1.0f, 0.15f).Ease(Engine::Ease::InSine))
            .Wait(HopPeriod - 1.0f);
        anim.Pause();
    } else {
        ShowSprite(picture, sprite);
    }
    Show(picture, state != KnowState::NotKnown);
    // In book mode a known item shows the gift, so the generator mark waits until the real picture
    // appears with Award.
    const bool creatorShown = bookMode ? state == KnowState::Award
                                       : state == KnowState::Known || state == KnowState::Award;
    Show(CreatorGo(), isCreator && creatorShown);
    if (picture) picture->SetTint(state == KnowState::OrderKnown ? OrderKnownTint : Engine::Color::White());
    Show(UnknownGo(), state == KnowState::NotKnown);
}

// Completing first leaves the node at the hop's end values instead of somewhere in mid-air.
// Without an active hop this is harmless to call.
void UIEntityInfoNodeWidget::StopAnim() {
    if (anim.IsActive()) anim.Complete();
    anim = {};
}

void UIEntityInfoNodeWidget::OnUpdate() {
    if (!anim.IsActive() || !Engine::HasContext() || !Engine::Ctx().clock) return;
    // The remainder is taken in double, before narrowing, so a long game time costs no precision.
    // At 4.0 seconds it gives 1.0, the start of the rest.
    anim.Seek(static_cast<float>(std::fmod(Engine::Ctx().clock->GameTime(), static_cast<double>(HopPeriod))));
}

void UIEntityInfoNodeWidget::OnDestroyed() {
    StopAnim();
}

} // namespace Game
