/*
 * Shows the gift packs as a carousel inside the shop list, one page and one dot for each pack kind
 * that is visible now. Rebuild picks the kinds, spawns or reuses pages and dots, and has each page
 * take its group from ShopMgr and fill itself; RefreshPackTexts must come after it, because titles
 * and discounts depend on that kind and group. The timer and the end of a swipe both turn pages
 * through GoToPage. A horizontal drag moves the pages, while a vertical one is handed to the outer
 * scroll view.
 */
#include "screens/shop/UIShopCombineGiftWidget.h"

#include "board/shop/ShopMgr.h"
#include "core/GameClock.h"
#include "core/Log.h"
#include "core/PlayerDataKey.h"
#include "core/ResMgr.h"
#include "core/SaveMgr.h"
#include "core/ZEventSystem.h"
#include "engine/anim/Ease.h"
#include "engine/app/Context.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/ScrollView.h"
#include "engine/canvas/TextureImage.h"
#include "engine/canvas/UiRect.h"
#include "engine/canvas/UiTweens.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Node.h"
#include "systems/services/AnalyticsMgr.h"
#include "ui/GameUtil.h"
#include "ui/UIBindings.h"
#include "ui/UIText.h"
#include "ui/ZEventListener.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace Game {

namespace {

using Paths = ShopCombineGiftPaths;
using PagePaths = ShopCombineGiftNodePaths;
using Key = PlayerDataKey;

// BoosterGift has no condition, so a Rebuild always finds at least one kind. The other two can
// come and go while the shop is open.
bool Visible(CombineGiftKind kind) {
    switch (kind) {
    case CombineGiftKind::DiamondGift: return GameUtil::IsDiamondGiftVisible();
    case CombineGiftKind::LimitedBoosterGift: return GameUtil::IsLimitedBoosterGiftVisible();
    case CombineGiftKind::BoosterGift: return true;
    }
    return false;
}

} // namespace

// --- award ---

void UIShopCombineGiftNodeAward::SetKind(CombineGiftKind kind) {
    const Engine::SpriteRef& sprite = kind == CombineGiftKind::BoosterGift          ? boosterBg
                                      : kind == CombineGiftKind::LimitedBoosterGift ? limitedBoosterBg
                                                                                    : bg;
    if (Engine::Node* node = UIBindings::Find(GetNode(), ShopCombineGiftAwardPaths::Bg))
        if (auto* image = node->Get<Engine::Image>()) image->SetSprite(sprite.name);
}

// The icon's scale starts from 1 when the caller gives none, as RefreshAwards does.
void UIShopCombineGiftNodeAward::SetAward(const ShopProduct& product, std::optional<float> scale) {
    float iconScale = scale.value_or(1.0f);
    const int sprite = ShopWidgets::ProductSprite(product, iconScale);
    if (Engine::Node* node = UIBindings::Find(GetNode(), ShopCombineGiftAwardPaths::Item))
        ShopWidgets::ShowSprite(node->Get<Engine::Image>(), sprite, iconScale);
    if (Engine::Label* count = UIBindings::FindAs<Engine::Label>(GetNode(), ShopCombineGiftAwardPaths::Count))
        count->SetText(fmt::format("x{0}", product.count));
}

// --- dot ---

void UIShopDot::SetSelected(bool value) {
    selected = value;
    if (Engine::Node* node = UIBindings::Find(GetNode(), ShopDotPaths::Dot))
        if (auto* image = node->Get<Engine::Image>()) {
            // The sprite is set first because the next call reads the sprite's id back from the
            // image.
            image->SetSprite(value ? selectSprite.name : normalSprite.name);
            ShopWidgets::ShowSprite(image, image->SpriteId(), 1.0f);
        }
}

// --- page ---

Engine::UiRect* UIShopCombineGiftNode::Root() const {
    return GetNode() ? GetNode()->Get<Engine::UiRect>() : nullptr;
}

// Runs once per page; a later call returns at once and its handlers are dropped. The drag handlers
// belong to the carousel and are put on the buy button, so that a swipe that begins on the button
// still turns the page.
void UIShopCombineGiftNode::InitPage(PointerHandler onStart, PointerHandler onDrag, PointerHandler onEnd) {
    if (initialised) return;
    initialised = true;
    if (Engine::Node* clock = UIBindings::Find(GetNode(), PagePaths::Clock); clock && ResMgr::Instance())
        ResMgr::Instance()->Spawn(PrefabName::UI_COMMON_CLOCK, clock);
    if (ZEventListener* buy = ZEventListener::Get(UIBindings::Find(GetNode(), PagePaths::Buy))) {
        buy->OnStartDrag = std::move(onStart);
        buy->OnDraging = std::move(onDrag);
        buy->OnStopDrag = std::move(onEnd);
        buy->OnClick = [this] { OnBuyClick(); };
    }
    SetUpdates(true);
}

// Pages are pooled, so one page can get a different kind at each Rebuild; everything that depends
// on the kind is set again here, apart from the texts of RefreshPackTexts.
void UIShopCombineGiftNode::SetKind(CombineGiftKind value) {
    kind = value;
    const Engine::SpriteRef& bg = kind == CombineGiftKind::DiamondGift   ? diamondGiftBg
                                  : kind == CombineGiftKind::BoosterGift ? boosterGiftBg
                                                                         : limitedBoosterGiftBg;
    const Engine::TextureRef& art = kind == CombineGiftKind::DiamondGift ? diamondTreasure : boosterTreasure;
    if (Engine::Node* node = UIBindings::Find(GetNode(), PagePaths::Bg))
        if (auto* image = node->Get<Engine::Image>()) image->SetSprite(bg.name);
    if (Engine::Node* node = UIBindings::Find(GetNode(), PagePaths::Treasure))
        if (auto* image = node->Get<Engine::TextureImage>()) image->SetTexture(art.name);
    // Must be looked up before RefreshAwards, which reads the products from it. The group may be
    // null: the page then shows no awards, an empty price and no discount badge.
    shopGroup = ShopMgr::Instance().GetGroup(GroupOf(kind));
    RefreshAwards();
    UIBindings::SetShown(UIBindings::Find(GetNode(), PagePaths::Flag), kind == CombineGiftKind::BoosterGift);
    UIBindings::SetShown(UIBindings::Find(GetNode(), PagePaths::TimeLeft), kind != CombineGiftKind::BoosterGift);
    if (Engine::Label* price = UIBindings::FindAs<Engine::Label>(GetNode(), PagePaths::Price))
        price->SetText(shopGroup ? ShopWidgets::PriceText(shopGroup->purchaseId) : std::string());
    UIBindings::SetShown(UIBindings::Find(GetNode(), PagePaths::Off), shopGroup && shopGroup->discountPercent > 0);
    // Lies more than a second before any engine time, even 0, so the next OnUpdate ticks without
    // waiting.
    lastTick = -10;
    TickTime();
}

// The award nodes only grow in number: with five made earlier and three products now, the last two
// are hidden and kept for later use.
void UIShopCombineGiftNode::RefreshAwards() {
    const std::vector<ShopProduct*> products = shopGroup ? shopGroup->GetProducts() : std::vector<ShopProduct*>{};
    const int m = static_cast<int>(products.size());
    Engine::Node* parent = UIBindings::Find(GetNode(), PagePaths::Awards);
    ResMgr* res = ResMgr::Instance();
    while (parent && res && static_cast<int>(awards.size()) < m) {
        Engine::Node* spawned = res->Spawn(PrefabName::UI_SHOP_COMBINE_GIFT_NODE_AWARD, parent);
        auto* award = spawned ? spawned->GetOrAdd<UIShopCombineGiftNodeAward>() : nullptr;
        if (!award) break;
        awards.push_back(award);
    }
    for (int i = 0; i < static_cast<int>(awards.size()); ++i) {
        UIShopCombineGiftNodeAward* award = awards[static_cast<std::size_t>(i)];
        const bool shown = i < m;
        award->GetNode()->SetActive(shown);
        // Also keeps the index below inside products, which can be shorter than awards.
        if (!shown) continue;
        award->SetKind(kind);
        award->SetAward(*products[static_cast<std::size_t>(i)]);
        // Centres the row on 0: with three awards the offsets are -1, 0 and 1 times AwardSpacing,
        // with two they are -0.5 and 0.5 times.
        if (auto* rect = award->GetNode()->Get<Engine::UiRect>())
            rect->SetAnchorPos({(static_cast<float>(i) + 0.5f) * AwardSpacing - AwardSpacing * static_cast<float>(m) / 2, 0});
    }
}

// Kept apart from SetKind so that the texts can be set again without rebuilding the page. It
// relies on the kind and group that SetKind stored.
void UIShopCombineGiftNode::RefreshPackTexts() {
    const char* title = kind == CombineGiftKind::LimitedBoosterGift ? "LimitedBoosterPackTittle"
                        : kind == CombineGiftKind::BoosterGift      ? "BoosterPackTittle"
                                                                    : "DiamondGiftTittle";
    UIText::SetText(UIBindings::FindAs<Engine::Label>(GetNode(), PagePaths::Title), title);
    if (kind == CombineGiftKind::BoosterGift)
        UIText::SetText(UIBindings::FindAs<Engine::Label>(GetNode(), PagePaths::Flag), "BoosterPackageFlag");
    if (Engine::Label* off = UIBindings::FindAs<Engine::Label>(GetNode(), PagePaths::OffText); off && shopGroup)
        off->SetText(ShopWidgets::DiscountText(shopGroup->discountPercent));
}

// BoosterGift has no end time and its time label is hidden by SetKind. For the others a passed end
// time is shown as zero until the carousel's CheckExpiry removes the page.
void UIShopCombineGiftNode::TickTime() {
    if (kind == CombineGiftKind::BoosterGift) return;
    const Key key = kind == CombineGiftKind::DiamondGift ? Key::DiamondGiftHideTime : Key::LimitedBoosterGiftHideTime;
    const double left = SaveMgr::GetDateTime(key).SecondsSince(GameClock::DeviceUtcNow());
    if (Engine::Label* time = UIBindings::FindAs<Engine::Label>(GetNode(), PagePaths::TimeLeft))
        time->SetText(GameUtil::FormatDuration(std::max(0.0, left)));
}

// Ticks at most once a second, as the countdown needs no finer step.
void UIShopCombineGiftNode::OnUpdate() {
    const auto now = static_cast<float>(GameClock::EngineTime());
    if (now - lastTick < 1) return;
    lastTick = now;
    TickTime();
}

// Only starts the purchase. The page is not changed here; the carousel rebuilds when OnPaySuccess
// reports the product.
void UIShopCombineGiftNode::OnBuyClick() {
    GameUtil::PlayClickSound();
    if (shopGroup && shopGroup->purchaseId != PurchaseProductId::None)
        ShopMgr::Instance().StartPurchase(shopGroup->purchaseId, ShopBuySource::Shop, OrderSource::Shop);
}

// --- carousel ---

float UIShopCombineGiftWidget::Now() const {
    return static_cast<float>(GameClock::EngineTime());
}

Engine::Node* UIShopCombineGiftWidget::Find(std::string_view path) const {
    return UIBindings::Find(GetNode(), path);
}

Engine::UiRect* UIShopCombineGiftWidget::Content() const {
    return UIBindings::FindAs<Engine::UiRect>(GetNode(), Paths::Content);
}

void UIShopCombineGiftWidget::InitGroupWidget(Engine::ScrollView* list, Engine::UiRect* canvas, IShopScreen*) {
    if (initialised) return;
    initialised = true;
    scrollView = list;
    canvasRect = canvas;
    // Taken once, before the first Rebuild changes the height. Rebuild subtracts from this value,
    // so repeated rebuilds do not shrink the widget further.
    if (Engine::UiRect* root = Root()) baseHeight = root->Size().y;
    if (canvas && canvas->Size().x > 0) pageWidth = canvas->Size().x;
    if (Engine::UiRect* pager = UIBindings::FindAs<Engine::UiRect>(GetNode(), Paths::Pager)) pager->SetWidth(pageWidth);
    if (ZEventListener* drag = ZEventListener::Get(Find(Paths::Drag))) {
        drag->OnStartDrag = [this](const Engine::PointerEvent& e) { OnDragStart(e); };
        drag->OnDraging = [this](const Engine::PointerEvent& e) { OnDrag(e); };
        drag->OnStopDrag = [this](const Engine::PointerEvent& e) { OnDragEnd(e); };
    }
    SetUpdates(true);
}

// The group passed in is ignored: this widget shows several groups, which its pages find through
// their kinds.
void UIShopCombineGiftWidget::SetShopGroup(ShopGroup*) {
    Rebuild();
    RefreshPackTexts();
}

// Refreshes the groups of the kinds found by the last Rebuild; the pages are not redrawn here.
void UIShopCombineGiftWidget::UpdateGroupData() {
    for (CombineGiftKind kind : kinds)
        if (ShopGroup* group = ShopMgr::Instance().GetGroup(GroupOf(kind))) group->Refresh();
}

// Safe to repeat at any time after InitGroupWidget: it starts from the current visibility, reuses
// the nodes it has and keeps the current page number where that still exists.
void UIShopCombineGiftWidget::Rebuild() {
    kinds.clear();
    for (CombineGiftKind kind : {CombineGiftKind::DiamondGift, CombineGiftKind::BoosterGift,
                                 CombineGiftKind::LimitedBoosterGift})
        if (Visible(kind)) kinds.push_back(kind);
    pageCount = static_cast<int>(kinds.size());
    ResMgr* res = ResMgr::Instance();
    Engine::UiRect* content = Content();
    while (content && res && static_cast<int>(pages.size()) < pageCount) {
        Engine::Node* spawned = res->Spawn(PrefabName::UI_SHOP_COMBINE_GIFT_NODE, content->GetNode());
        auto* page = spawned ? spawned->GetOrAdd<UIShopCombineGiftNode>() : nullptr;
        // Stops the loop, which would otherwise spin forever since pages does not grow. The loops
        // below run over the pages that exist.
        if (!page) {
            Log::Error("UIShopCombineGiftWidget: the page template could not be made");
            break;
        }
        page->InitPage([this](const Engine::PointerEvent& e) { OnDragStart(e); },
                       [this](const Engine::PointerEvent& e) { OnDrag(e); },
                       [this](const Engine::PointerEvent& e) { OnDragEnd(e); });
        pages.push_back(page);
    }
    const float contentWidth = pageWidth * static_cast<float>(pageCount);
    if (content) content->SetWidth(contentWidth);
    for (int i = 0; i < static_cast<int>(pages.size()); ++i) {
        UIShopCombineGiftNode* page = pages[static_cast<std::size_t>(i)];
        const bool shown = i < pageCount;
        page->GetNode()->SetActive(shown);
        if (!shown) continue;
        page->SetKind(kinds[static_cast<std::size_t>(i)]);
        // Pages lie side by side around the content's centre: with three pages 1000 wide the
        // content is 3000 wide and the pages sit at -1000, 0 and 1000.
        if (Engine::UiRect* rect = page->Root())
            rect->SetAnchorPos({(static_cast<float>(i) + 0.5f) * pageWidth - contentWidth / 2, 0});
    }
    Engine::Node* dotRow = Find(Paths::Dots);
    while (dotRow && res && static_cast<int>(dots.size()) < pageCount) {
        Engine::Node* spawned = res->Spawn(PrefabName::UI_SHOP_DOT, dotRow);
        auto* dot = spawned ? spawned->GetOrAdd<UIShopDot>() : nullptr;
        if (!dot) break;
        dots.push_back(dot);
    }
    for (int i = 0; i < static_cast<int>(dots.size()); ++i) {
        UIShopDot* dot = dots[static_cast<std::size_t>(i)];
        const bool shown = i < pageCount;
        dot->GetNode()->SetActive(shown);
        if (auto* rect = dot->GetNode()->Get<Engine::UiRect>(); rect && shown)
            rect->SetAnchorPos({(static_cast<float>(i) + 0.5f) * DotSpacing - static_cast<float>(pageCount) * DotSpacing / 2, 0});
    }
    UIBindings::SetShown(dotRow, pageCount > 1);
    if (Engine::UiRect* root = Root()) {
        // A single page needs no dots, so their row is hidden and its height taken off: a base of
        // 500 with a row of 40 gives 460. With more pages the full base height returns.
        const Engine::UiRect* dotRect = dotRow ? dotRow->Get<Engine::UiRect>() : nullptr;
        root->SetHeight(baseHeight - (pageCount <= 1 && dotRect ? dotRect->Size().y : 0.0f));
    }
    // Sent once the new height is set, so that a listener which reads it gets the final value.
    ZEventSystem::Dispatch(ZEventType::LayoutShopGroup, {});
    // Must come before the content is placed at the end of this method, or the old tween would
    // still be moving it towards a position worked out for the earlier page count.
    KillPageTween();
    // The page may have gone: on page 2 of three, a rebuild to two pages moves to page 1. The
    // inner max keeps the upper bound from dropping below the lower one, which std::clamp does not
    // allow.
    currentPage = std::clamp(currentPage, 0, std::max(0, pageCount - 1));
    UpdateDots();
    nextAutoPage = Now() + AutoPageSeconds;
    if (content) content->SetAnchorPos(PagePosition(currentPage));
}

// The offset that brings a page to the middle, the negative of that page's own position: with
// three pages 1000 wide, pages 0, 1 and 2 give 1000, 0 and -1000.
Engine::Vec2 UIShopCombineGiftWidget::PagePosition(int page) const {
    const float contentWidth = pageWidth * static_cast<float>(pageCount);
    return {contentWidth / 2 - pageWidth / 2 - static_cast<float>(page) * pageWidth, 0};
}

void UIShopCombineGiftWidget::RefreshPackTexts() {
    UIText::SetText(UIBindings::FindAs<Engine::Label>(GetNode(), Paths::Title), "ShopCombineGiftTittle");
    // Hidden pages are spares that still hold the kind of an earlier Rebuild, so they are passed
    // over.
    for (UIShopCombineGiftNode* page : pages)
        if (page->GetNode()->IsActiveSelf()) page->RefreshPackTexts();
}

void UIShopCombineGiftWidget::OnUpdate() {
    const float now = Now();
    if (now >= nextAutoPage) {
        AutoPage();
        // Set even when GoToPage refused the turn because of a drag or a running tween: that turn
        // is skipped, not made up for later.
        nextAutoPage = now + AutoPageSeconds;
    }
    if (now - lastCheck >= ExpiryCheckSeconds) {
        CheckExpiry();
        lastCheck = now;
    }
}

void UIShopCombineGiftWidget::AutoPage() {
    if (pageCount <= 1) return;
    GoToPage(currentPage + 1 >= pageCount ? 0 : currentPage + 1);
}

// Looks only for shown kinds that have stopped being visible; a kind that becomes visible enters
// at the next Rebuild.
void UIShopCombineGiftWidget::CheckExpiry() {
    for (CombineGiftKind kind : kinds)
        if (!Visible(kind)) {
            Rebuild();
            RefreshPackTexts();
            // The loop must not go on, because Rebuild has cleared and refilled kinds, which makes
            // its iterators invalid.
            return;
        }
}

void UIShopCombineGiftWidget::UpdateDots() {
    for (int i = 0; i < static_cast<int>(dots.size()); ++i)
        dots[static_cast<std::size_t>(i)]->SetSelected(i == currentPage);
}

void UIShopCombineGiftWidget::KillPageTween() {
    if (pageTween.IsActive()) pageTween.Complete();
    pageTween = {};
}

void UIShopCombineGiftWidget::GoToPage(int page) {
    // A request made during a tween or a drag is dropped, not queued. OnDragEnd therefore has to
    // clear dragging before it calls this.
    if (pageTween.IsActive() || dragging) return;
    currentPage = std::clamp(page, 0, std::max(0, pageCount - 1));
    UpdateDots();
    KillPageTween();
    Engine::UiRect* content = Content();
    if (!content) return;
    const Engine::Vec2 target = PagePosition(currentPage);
    // Speed is constant, so time grows with distance: 1000 units at a speed of 2000 take 0.5 s,
    // and the wrap from the last of three pages to the first takes twice as long as a single step.
    const float duration = std::abs(target.x - content->AnchorPos().x) / PageSpeed;
    if (duration <= 0) {
        content->SetAnchorPos(target);
        return;
    }
    pageTween = Engine::UiTweens::AnchorMoveX(content, target.x, duration).Ease(Engine::Ease::InOutSine);
}

// Nothing moves yet: the empty dragHorizontal means that the direction is undecided, and OnDrag
// settles it.
void UIShopCombineGiftWidget::OnDragStart(const Engine::PointerEvent& e) {
    dragStart = e.pos;
    dragHorizontal.reset();
    dragStartTime = Now();
}

void UIShopCombineGiftWidget::OnDrag(const Engine::PointerEvent& e) {
    if (!dragHorizontal) {
        const Engine::Vec2 d = e.pos - dragStart;
        // Small movements are ignored until the pointer is DragThreshold away from the start, so
        // that a slightly shaky tap moves nothing.
        if (std::sqrt(d.x * d.x + d.y * d.y) < DragThreshold) return;
        // Decided once per drag and kept to its end; a tie such as (30, -30) counts as horizontal.
        dragHorizontal = std::abs(d.x) >= std::abs(d.y);
        if (*dragHorizontal) {
            KillPageTween();
            // Holds off automatic turns while the finger moves the content.
            dragging = true;
        } else if (scrollView) {
            scrollView->BeginDrag(e);
        }
    }
    if (*dragHorizontal) {
        // The content follows the finger in the canvas's units.
        float unitsPerPixel = 1;
        // For a canvas 1080 wide on a screen of 2160 pixels the factor is 0.5, so a move of 10
        // pixels shifts the content by 5 units.
        if (canvasRect && Engine::Ctx().platform && Engine::Ctx().platform->ScreenSize().x > 0)
            unitsPerPixel = canvasRect->Size().x / Engine::Ctx().platform->ScreenSize().x;
        // There is no limit at the first and last page; the content can be pulled past them and
        // GoToPage brings it back on release.
        if (Engine::UiRect* content = Content())
            content->SetAnchorPosX(content->AnchorPos().x + e.delta.x * unitsPerPixel);
    } else if (scrollView) {
        scrollView->Drag(e);
    }
}

void UIShopCombineGiftWidget::OnDragEnd(const Engine::PointerEvent& e) {
    // The threshold was never passed, so neither the content nor the scroll view has been moved
    // and there is nothing to end.
    if (!dragHorizontal) return;
    if (!*dragHorizontal && scrollView) scrollView->EndDrag(e);
    dragHorizontal.reset();
    dragging = false;
    const float dx = e.pos.x - dragStart.x;
    // The lower bound prevents a division by zero when start and end fall in the same frame.
    const float t = std::max(Now() - dragStartTime, 0.01f);
    int step = 0;
    // Either a fast flick or a long enough drag turns the page, by one at most. Moving left
    // (negative dx) goes to the next page, moving right to the previous one.
    if (std::abs(dx / t) > SwipeSpeed || std::abs(dx) > pageWidth * SwipeFraction) step = dx < 0 ? 1 : -1;
    // Called even with a step of 0, or when the clamp cancels the step at either end, because the
    // content must slide back to its page.
    GoToPage(std::clamp(currentPage + step, 0, std::max(0, pageCount - 1)));
    // Restarts the wait, so that no automatic turn follows right after the finger is lifted.
    nextAutoPage = Now() + AutoPageSeconds;
}

bool UIShopCombineGiftWidget::OnPaySuccess(PurchaseProductId product) {
    // A group without a purchase id holds None as well and would otherwise match.
    if (product == PurchaseProductId::None) return false;
    for (int i = 0; i < pageCount && i < static_cast<int>(pages.size()); ++i) {
        ShopGroup* group = pages[static_cast<std::size_t>(i)]->Group();
        if (group && group->purchaseId == product) {
            // Rebuilt because a purchase may change which packs are visible. The method returns
            // straight after, since the pages may now hold other groups.
            Rebuild();
            RefreshPackTexts();
            return true;
        }
    }
    return false;
}

} // namespace Game
