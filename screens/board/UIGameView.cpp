/*
 * Builds and runs the board screen, from its buttons and the scrolling top strip to the order row
 * and the hand-over of screen space to the board. The base class finds elements by path on first
 * use and caches them, while the view spawns the strip's widgets once and gives its helpers one
 * shared set of parts. On each show it switches the board, fits the bands around it and then
 * refreshes everything, since later steps read sizes that earlier ones set. The tick polls timers
 * and lays the strip out again. The controller turns game events into calls on the view while the
 * screen is open.
 */
#include "screens/board/UIGameView.h"

#include "screens/board/UIGameCacheWidget.h"
#include "screens/board/UIGameDailyNodeWidget.h"
#include "screens/board/UIGameGiftEntry.h"
#include "screens/board/UIGameTopNodeWidget.h"
#include "screens/board/UIGameUpgradeWidget.h"

#include "board/MergeEntity.h"
#include "board/MergeGameMgr.h"
#include "board/MergeGrid.h"
#include "board/SceneSwitcher.h"
#include "board/shop/ShopGroup.h"
#include "board/shop/ShopMgr.h"
#include "core/DeviceSettings.h"
#include "core/GameClock.h"
#include "core/Log.h"
#include "core/OnlineParamMgr.h"
#include "core/PlayerDataMgr.h"
#include "core/ResMgr.h"
#include "core/RoutineTask.h"
#include "core/SaveMgr.h"
#include "core/SoundMgr.h"
#include "core/ZEventSystem.h"
#include "engine/app/Context.h"
#include "engine/base/Fail.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/ScrollView.h"
#include "engine/canvas/UiRect.h"
#include "engine/io/Assets.h"
#include "engine/io/Files.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/scene/Templates.h"
#include "screens/board/UIGameFlyIcons.h"
#include "screens/board/UIGameFormulaHint.h"
#include "screens/board/UIGameInfoPanel.h"
#include "screens/board/UIGameOrderStrip.h"
#include "screens/board/UIGamePopChain.h"
#include "screens/board/UIGamePrivilegeWidget.h"
#include "systems/props/PropMgr.h"
#include "systems/services/AnalyticsMgr.h"
#include "ui/GameUtil.h"
#include "ui/UIBindings.h"
#include "ui/UILoadingCover.h"
#include "ui/UIMgr.h"
#include "ui/UIRedPointWidget.h"
#include "ui/UIText.h"
#include "ui/UITopWidget.h"
#include "ui/UIViewRoot.h"
#include "ui/ZEventListener.h"

#include <algorithm>

namespace Game {

using Engine::Vec2;

namespace {

// Gives null for a missing component or one without a node. Otherwise the rect is added when the
// node has none, so a null result means the element itself is absent.
Engine::UiRect* RectOf(Engine::Component* element) {
    return element && element->GetNode() ? element->GetNode()->GetOrAdd<Engine::UiRect>() : nullptr;
}

int PlayerLevel() {
    return SaveMgr::GetInt(PlayerDataKey::CurLevel);
}

// The board manager, only while the board scene has been entered (it has a grid to show).
MergeGameMgr* BoardMgr() {
    if (!MergeGameMgr::HasInstance()) return nullptr;
    MergeGameMgr& mgr = MergeGameMgr::Instance();
    return mgr.Grid() ? &mgr : nullptr;
}

constexpr std::string_view TopNodeTemplate = "UI_GAME_TOP_NODE_WIDGET";
constexpr std::string_view DailyNodeTemplate = "UI_GAME_DAILY_NODE_WIDGET";
constexpr std::string_view PrivilegeWidgetTemplate = "UI_GAME_PRIVILEGE_WIDGET";
constexpr std::string_view UpgradeWidgetTemplate = "UI_GAME_UPGRADE_WIDGET";
constexpr std::string_view CacheWidgetTemplate = "UI_GAME_CACHE_WIDGET";
constexpr std::string_view GiftEntryTemplate = "UI_GAME_GIFT_ENTRY";

// The shop groups of the buy screen, top to bottom: the shop's notification dot looks for a free video offer
// among them.
constexpr ShopGroupKind BuyScreenGroups[] = {
    ShopGroupKind::CombineGift, ShopGroupKind::NewbieShop,    ShopGroupKind::DailyDeal,
    ShopGroupKind::Energy,      ShopGroupKind::FlashSale,     ShopGroupKind::Diamond,
    ShopGroupKind::BoxShop,     ShopGroupKind::RemoveAdsShop, ShopGroupKind::DailyGift,
};

// Some group of the buy screen without a store purchase of its own holds a product that a rewarded video pays for,
// that is not sold out and whose video is ready now.
bool ShopHasVideoOffer() {
    // The online switch is tested first, so with the hint turned off no group is walked. Only a
    // remaining count of exactly 0 rules a product out; a negative count would still pass.
    if (!OnlineParamMgr::ShopHint() || !ShopMgr::HasInstance()) return false;
    const ShopMgr& shop = ShopMgr::Instance();
    for (ShopGroupKind kind : BuyScreenGroups) {
        const ShopGroup* group = shop.GetGroup(kind);
        if (!group || group->purchaseId != PurchaseProductId::None) continue;
        // The group's own list, read in place (checked once a second: no copy of it).
        for (const auto& owned : group->OwnProducts())
            if (const ShopProduct* product = owned.get(); product && product->adPlacement != AdPlacement::None && product->GetRemaining() != 0 &&
                AnalyticsMgr::IsVideoReady(product->adPlacement))
                return true;
    }
    return false;
}

// The seconds from now (UTC) to the saved time.
double SecondsUntil(PlayerDataKey key) {
    // Goes negative once the saved time has passed. The countdown methods hand the value to
    // FormatDuration as it is, without clamping it first.
    return SaveMgr::GetDateTime(key).SecondsSince(GameClock::DeviceUtcNow());
}

// The layer is set after the spawn and through the whole subtree, so the template's children end
// up on the caller's layer too, whatever layer they were authored with.
Engine::Node* SpawnOnLayer(std::string_view name, Engine::Node* parent, int layer) {
    Engine::Node* node = Engine::Ctx().templates->Spawn(name, parent);
    node->SetLayerRecursive(layer);
    return node;
}

} // namespace

// --- binding ---

void UIGameViewBase::Bind() {
    root = GetNode();
}

// Drops the root together with the elements cached under it, so that after another Bind no
// accessor can return an element of the earlier tree. A new cached field belongs in one of these
// lists; there is one loop per element type because a braced list of pointers must have a single
// type.
void UIGameViewBase::Unbind() {
    root.Reset();
    for (auto* rect : {&cloudsRect, &topRect, &topContentRect, &ordersRect, &rightRect, &bottomRect, &bagEffectRect,
                       &bagLbPosRect, &infoRect, &taskHintPosRect, &showRect, &showTxtRect})
        rect->Reset();
    topSr.Reset();
    for (auto* button : {&shopBtn, &dailyGiftBtn, &newbieGiftBtn, &bagBtn, &mapBtn, &editorBtn})
        button->Reset();
    shopNotifyGo.Reset();
    bagHintGo.Reset();
    for (auto* label : {&dailyGiftTxt, &newbieGiftTmpu, &shopTxt, &bagTxt, &mapTxt, &editorTxt})
        label->Reset();
}

Engine::UiRect* UIGameViewBase::CloudsRect() {
    return UIBindings::Element(root, cloudsRect, GamePaths::Clouds);
}
Engine::UiRect* UIGameViewBase::TopRect() {
    return UIBindings::Element(root, topRect, GamePaths::Top);
}
Engine::ScrollView* UIGameViewBase::TopSr() {
    return UIBindings::Element(root, topSr, GamePaths::TopStrip);
}
Engine::UiRect* UIGameViewBase::TopContentRect() {
    return UIBindings::Element(root, topContentRect, GamePaths::TopContent);
}
Engine::UiRect* UIGameViewBase::OrdersRect() {
    return UIBindings::Element(root, ordersRect, GamePaths::Orders);
}
Engine::Button* UIGameViewBase::ShopBtn() {
    return UIBindings::Element(root, shopBtn, GamePaths::Shop);
}
Engine::Node* UIGameViewBase::ShopNotifyGo() {
    // A node already found is returned without a search. A failed search stores null, so it is not
    // remembered as a failure and the next call looks again.
    if (Engine::Node* cached = shopNotifyGo.Get()) return cached;
    shopNotifyGo = UIBindings::Find(root.Get(), GamePaths::ShopNotify);
    return shopNotifyGo.Get();
}
Engine::UiRect* UIGameViewBase::RightRect() {
    return UIBindings::Element(root, rightRect, GamePaths::Right);
}
Engine::Button* UIGameViewBase::DailyGiftBtn() {
    return UIBindings::Element(root, dailyGiftBtn, GamePaths::DailyGift);
}
Engine::Label* UIGameViewBase::DailyGiftTxt() {
    return UIBindings::Element(root, dailyGiftTxt, GamePaths::DailyGiftText);
}
Engine::Button* UIGameViewBase::NewbieGiftBtn() {
    return UIBindings::Element(root, newbieGiftBtn, GamePaths::NewbieGift);
}
Engine::Label* UIGameViewBase::NewbieGiftTmpu() {
    return UIBindings::Element(root, newbieGiftTmpu, GamePaths::NewbieGiftText);
}
Engine::UiRect* UIGameViewBase::BottomRect() {
    return UIBindings::Element(root, bottomRect, GamePaths::Bottom);
}
Engine::Button* UIGameViewBase::BagBtn() {
    return UIBindings::Element(root, bagBtn, GamePaths::Bag);
}
Engine::Node* UIGameViewBase::BagHintGo() {
    // Same lookup as ShopNotifyGo: a hit is cached, a miss is searched for again on the next call.
    if (Engine::Node* cached = bagHintGo.Get()) return cached;
    bagHintGo = UIBindings::Find(root.Get(), GamePaths::BagHint);
    return bagHintGo.Get();
}
Engine::UiRect* UIGameViewBase::BagEffectRect() {
    return UIBindings::Element(root, bagEffectRect, GamePaths::BagEffect);
}
Engine::UiRect* UIGameViewBase::BagLbPosRect() {
    return UIBindings::Element(root, bagLbPosRect, GamePaths::BagLbPos);
}
Engine::UiRect* UIGameViewBase::InfoRect() {
    return UIBindings::Element(root, infoRect, GamePaths::Info);
}
Engine::Button* UIGameViewBase::MapBtn() {
    return UIBindings::Element(root, mapBtn, GamePaths::Map);
}
Engine::UiRect* UIGameViewBase::TaskHintPosRect() {
    return UIBindings::Element(root, taskHintPosRect, GamePaths::TaskHintPos);
}
Engine::Button* UIGameViewBase::EditorBtn() {
    return UIBindings::Element(root, editorBtn, GamePaths::Editor);
}
Engine::UiRect* UIGameViewBase::ShowRect() {
    return UIBindings::Element(root, showRect, GamePaths::Show);
}
Engine::UiRect* UIGameViewBase::ShowTxtRect() {
    return UIBindings::Element(root, showTxtRect, GamePaths::ShowTxt);
}

Engine::Label* UIGameViewBase::ShopTxt() {
    return UIBindings::Element(root, shopTxt, GamePaths::ShopText);
}
Engine::Label* UIGameViewBase::BagTxt() {
    return UIBindings::Element(root, bagTxt, GamePaths::BagText);
}
Engine::Label* UIGameViewBase::MapTxt() {
    return UIBindings::Element(root, mapTxt, GamePaths::MapText);
}
Engine::Label* UIGameViewBase::EditorTxt() {
    return UIBindings::Element(root, editorTxt, GamePaths::EditorText);
}

// --- the screen ---

UIGameView::UIGameView() = default;
// Defined here, where the helper classes' headers are included, because a unique_ptr needs the
// complete type to destroy what it owns.
UIGameView::~UIGameView() = default;

// Gives the board's rectangle as fractions of the screen, with y measured from the top. The safe
// areas come in as fractions and the bands in the same units as the height. With height 2000, safe
// areas 0.05 and 0.02, and bands 300 and 260, y is (100 + 300) / 2000 = 0.2 and h is (2000 - 100 -
// 300 - 40 - 260) / 2000 = 0.65, before the margin. A height of zero or less, or bands that leave
// no room, give an empty rectangle, which HandBoardArea tests for.
Engine::Rect UIGameView::BoardArea(float screenHeight, float safeTop, float safeBottom, float topBand,
                                   float bottomBand) {
    const float h = screenHeight;
    if (h <= 0) return {};
    Engine::Rect area{0.f, (safeTop * h + topBand) / h, 1.f,
                      (h - safeTop * h - topBand - safeBottom * h - bottomBand) / h};
    if (area.h <= 0) return {};
    // The margin is a share of the smaller fraction and comes off all four sides, hence the
    // doubled subtraction. In the example above w is 1 and h is 0.65, so it is taken from 0.65.
    const float margin = BoardAreaMargin * std::min(area.w, area.h);
    area.x += margin;
    area.y += margin;
    area.w -= 2 * margin;
    area.h -= 2 * margin;
    return area;
}

// Grows with tall screens and never drops below 1. For 1080x1920 it is 2.01 / 2 = 1.005, for
// 1080x2400 it is (1.25 + 1.01) / 2 = 1.13, and for 1536x2048 the quotient is about 0.86, so the
// result is 1.
float UIGameView::TopStripScale(float screenWidth, float screenHeight) {
    return std::max(1.0f, (screenHeight / 1920.0f + 1.01f) / (screenWidth / 1080.0f + 1.0f));
}

const std::vector<UIId>& UIGameView::PassiveScreens() {
    // Built once, on the first call, from a copy of KeepScreens. A later change to that list would
    // not show up here, and callers may hold the returned reference for as long as the program
    // runs.
    static const std::vector<UIId> screens = [] {
        std::vector<UIId> list = MergeGameMgr::KeepScreens();
        for (UIId id : {UIId::GameBackground, UIId::Game, UIId::GameShowTxt, UIId::Guide})
            list.push_back(id);
        return list;
    }();
    return screens;
}

// The order matters. The strip's widgets and the top widget must exist before FillParts copies
// references to them, and the parts must be filled before the helpers are built on them. flyIcons
// comes before orderStrip, which takes it by reference.
void UIGameView::OnCreate() {
    screenRect = GetNode()->GetOrAdd<Engine::UiRect>();
    bagButtonRect = RectOf(BagBtn());
    boardCamera = GetCanvas() ? GetCanvas()->GetCamera() : nullptr;

    WireButtons();
    MakeTopNodes();
    // A top widget handed in earlier through SetTopWidget is kept, and none is spawned beside it.
    if (!topWidget) MakeTopWidget();

    // Remembers the sizes as authored. FitTopBand works from these saved values and not from the
    // current ones, so showing the screen again and again does not make the band or the strip
    // creep.
    if (Engine::UiRect* top = TopRect()) topBandSize = top->SizeOffset();
    if (Engine::UiRect* bottom = BottomRect()) bottomBandSize = bottom->SizeOffset();
    topStripRect = RectOf(TopSr());
    if (Engine::UiRect* strip = topStripRect.Get()) topStripSize = strip->Size();

    FillParts();
    flyIcons = std::make_unique<UIGameFlyIcons>(parts);
    orderStrip = std::make_unique<UIGameOrderStrip>(parts, *flyIcons);
    Engine::UiRect* info = InfoRect();
    infoPanel = std::make_unique<UIGameInfoPanel>(parts, info ? info->GetNode() : nullptr);
    infoPanel->WireButtons();
    MakeFormulaHint();

    MakeMapRedDot();
}

void UIGameView::OnDestroyed() {
    bagPulse.Kill();
    // The helpers hold the parts by reference: they go before the view's fields do.
    formulaHint.reset();
    infoPanel.reset();
    orderStrip.reset();
    // Released after orderStrip, which was constructed with a reference to it.
    flyIcons.reset();
    UIGameViewBase::OnDestroyed();
}

// Copies the references the helpers share, so it must run after the widgets are made. A value that
// changes later has to be written here again, as SetTopWidget and OnShow do.
void UIGameView::FillParts() {
    parts.owner = this;
    parts.canvas = GetCanvas();
    parts.screenRect = screenRect;
    parts.showRect = ShowRect();
    parts.topStrip = TopSr();
    parts.topContent = TopContentRect();
    parts.ordersRect = OrdersRect();
    parts.topWidget = topWidget;
    parts.cacheIcon = cacheWidget ? cacheWidget->IconRect() : nullptr;
    parts.layoutTopStrip = [this] { LayoutTopStrip(); };
    // Stays empty when there is no cache widget, so a helper must test the callback before calling
    // it.
    parts.refreshCacheNode = nullptr;
    if (cacheWidget)
        parts.refreshCacheNode = [this](bool animate) {
            // The nodes and the privilege widget are ticked before the layout, which reads their
            // sizes. The strip is therefore in place as soon as the callback returns, without
            // waiting for the next OnTick.
            RefreshCacheNode(animate);
            if (UIGameTopNodeWidget* nodes = topNodeWidget.Get()) nodes->Tick();
    if (UIGamePrivilegeWidget* privilege = privilegeWidget.Get()) privilege->Tick();
            LayoutTopStrip();
        };
}

// Each tap is bound to the view's lifetime token and its subscription is kept in a field. The
// lambdas that capture this rely on that tie to the view.
void UIGameView::WireButtons() {
    const Engine::LifetimeToken token = Life().Token();
    editorSub = UIBindings::OnTap(EditorBtn(), token, [] { SceneSwitcher::SwitchTo(SceneId::Editor); });
    bagSub = UIBindings::OnTap(BagBtn(), token, [] {
        UISound::PlayClick();
        UIMgr::Instance().Open(UIId::Inventory);
    });
    if (Engine::Button* bag = BagBtn()) {
        if (ZEventListener* listener = ZEventListener::Get(bag->GetNode())) {
            // These handlers change the view's own flag and the hint picture. The board learns of
            // the hover later, when OnTick copies the flag over.
            listener->OnPointerIn = [this](const Engine::PointerEvent&) { SetPointerOverBag(true); };
            listener->OnPointerOut = [this](const Engine::PointerEvent&) { SetPointerOverBag(false); };
        }
    }
    mapSub = UIBindings::OnTap(MapBtn(), token, [this] {
        UISound::PlayClick();
        GoToMap(0);
    });
    shopSub = UIBindings::OnTap(ShopBtn(), token, [] {
        UISound::PlayClick();
        UIMgr::Instance().Open(UIId::Buy, Args(PayEnterway::ShopEntry));
    });
    dailyGiftSub = UIBindings::OnTap(DailyGiftBtn(), token, [] {
        UISound::PlayClick();
        UIMgr::Instance().Open(UIId::DailyGift);
    });
    newbieGiftSub = UIBindings::OnTap(NewbieGiftBtn(), token, [] {
        UISound::PlayClick();
        UIMgr::Instance().Open(UIId::NewbieGift, Args(OrderSource::Merge));
    });
}

void UIGameView::MakeTopWidget() {
    Engine::UiRect* top = TopRect();
    topWidget = UITopWidget::Spawn(top ? top->GetNode() : nullptr, GetCanvas(), GetNode()->Layer(), "UIGameView");
}

// Spawns the widgets only while there is no top node widget, so a second call creates no
// duplicates. The item list at the end is rebuilt on each call from whatever widgets exist, even
// when the content rect is missing.
void UIGameView::MakeTopNodes() {
    Engine::UiRect* content = TopContentRect();
    if (content && !topNodeWidget) {
        const int layer = GetNode()->Layer();
        const Engine::LifetimeToken token = Life().Token();
        Engine::ScrollView* strip = TopSr();
        Engine::Node* group = SpawnOnLayer(TopNodeTemplate, content->GetNode(), layer);
        // Two rows of nodes fit the strip's height only drawn smaller.
        group->SetLocalScale({TopNodeScale, TopNodeScale, 1.0f});
        UIGameTopNodeWidget* nodes = group->GetOrAdd<UIGameTopNodeWidget>();
        topNodeWidget = nodes;
        // The nodes' taps are their own; a drag that starts on one scrolls the strip.
        const auto wire = [&](Engine::UiRect* face, std::function<void()> tap) {
            Engine::Node* node = face ? face->GetNode() : nullptr;
            ForwardDragToScroll(ZEventListener::Get(node), strip);
            return UIBindings::OnTap(node ? node->GetOrAdd<Engine::Button>() : nullptr, token, std::move(tap));
        };

        UIGameUpgradeWidget* upgrade =
            SpawnOnLayer(UpgradeWidgetTemplate, group, layer)->GetOrAdd<UIGameUpgradeWidget>();
        upgradeWidget = upgrade;
        nodes->AddNode(TopNodeKind::Upgrade, upgrade);
        // The whole widget is the upgrade hint's button (the guide points at it).
        upgradeSub = wire(upgrade->Rect(), [this] { TapUpgrade(); });

        UIGameCacheWidget* cache = SpawnOnLayer(CacheWidgetTemplate, group, layer)->GetOrAdd<UIGameCacheWidget>();
        cacheWidget = cache;
        nodes->AddNode(TopNodeKind::Cache, cache);
        cacheSub = wire(cache->CacheRect(), [this] { TapCache(); });
        // Runs after both nodes have been added, so that the first arrangement already includes
        // them.
        nodes->Layout();

        // The daily-task card and the privilege widget: their taps are their own (no click sound on the card).
        UIGameDailyNodeWidget* daily =
            SpawnOnLayer(DailyNodeTemplate, content->GetNode(), layer)->GetOrAdd<UIGameDailyNodeWidget>();
        dailyNode = daily;
        dailyNodeSub = UIBindings::OnTap(daily->Btn(), token, [this] {
            if (UIGameDailyNodeWidget* node = dailyNode.Get()) node->OnTap();
        });
        ForwardDragToScroll(ZEventListener::Get(daily->GetNode()), strip);
        UIGamePrivilegeWidget* privilege =
            SpawnOnLayer(PrivilegeWidgetTemplate, content->GetNode(), layer)->GetOrAdd<UIGamePrivilegeWidget>();
        privilege->Init();
        privilegeWidget = privilege;
        ForwardDragToScroll(ZEventListener::Get(privilege->GetNode()), strip);

        newbieEntry = MakeGiftEntry(ShopGroupKind::NewbieShop, UIId::NewbieGift);
        diamondEntry = MakeGiftEntry(ShopGroupKind::DiamondGiftShop, UIId::DiamondGift);
    }
    // The order here is the order on the strip, left to right. A missing widget still leaves a
    // null entry, which LayoutTopStrip skips. The orders holder is last, so a change in the number
    // of orders moves none of the other items.
    topContentItems.clear();
    const auto rectOf = [](auto* widget) -> Engine::UiRect* { return widget ? widget->Rect() : nullptr; };
    topContentItems.emplace_back(rectOf(topNodeWidget.Get()));
    topContentItems.emplace_back(rectOf(dailyNode.Get()));
    UIGamePrivilegeWidget* privilege = privilegeWidget.Get();
    topContentItems.emplace_back(privilege ? privilege->Root() : nullptr);
    topContentItems.emplace_back(rectOf(newbieEntry.Get()));
    topContentItems.emplace_back(rectOf(diamondEntry.Get()));
    topContentItems.emplace_back(OrdersRect());
}

UIGameGiftEntry* UIGameView::MakeGiftEntry(ShopGroupKind group, UIId screen) {
    Engine::UiRect* content = TopContentRect();
    if (!content) return nullptr;
    UIGameGiftEntry* entry =
        SpawnOnLayer(GiftEntryTemplate, content->GetNode(), GetNode()->Layer())->GetOrAdd<UIGameGiftEntry>();
    entry->Init(group);
    // There are two subscription fields: the newbie shop has its own, and any other group goes to
    // the diamond one. An entry for a third group would replace the diamond gift's tap, so it
    // needs a field of its own.
    Engine::Subscription& sub = group == ShopGroupKind::NewbieShop ? newbieEntrySub : diamondEntrySub;
    // The screen id is captured by value because the tap comes long after this call has returned.
    sub = UIBindings::OnTap(entry->Btn(), Life().Token(), [screen] {
        UISound::PlayClick();
        UIMgr::Instance().Open(screen, Args(OrderSource::Merge));
    });
    ForwardDragToScroll(ZEventListener::Get(entry->GetNode()), TopSr());
    return entry;
}

void UIGameView::MakeMapRedDot() {
    Engine::UiRect* holder = TaskHintPosRect();
    // Does nothing without a holder or when the dot has already been made, so a repeated call adds
    // no second dot.
    if (!holder || mapRedDot) return;
    UIRedPointWidget* dot =
        SpawnOnLayer(UIRedPointWidget::Template, holder->GetNode(), GetNode()->Layer())->GetOrAdd<UIRedPointWidget>();
    dot->Init();
    mapRedDot = dot;
    HideMapRedDot();
}

void UIGameView::TapCache() {
    UISound::PlayClick();
    if (UIGameCacheWidget* widget = cacheWidget.Get()) widget->TakeFirst();
    // Taking an item out raises no cache event: the node follows the list here.
    RefreshCacheNode(true);
}

// With no target yet, the tap acts as a tap on the cache node and returns before the click sound,
// because TapCache plays its own. The test is for the presence of a target, so a building id of 0
// still counts as one.
void UIGameView::TapUpgrade() {
    if (!upgradeTarget) {
        TapCache();
        return;
    }
    UISound::PlayClick();
    GoToMap(*upgradeTarget);
}

// Replaces the whole set at once and refreshes nothing. A new collectUpgrades takes effect at the
// next RefreshUpgradeNode.
void UIGameView::SetHooks(Hooks value) {
    hooks = std::move(value);
}

const UIGameView::Hooks& UIGameView::GetHooks() {
    return hooks;
}

Engine::Component* UIGameView::UpgradeWidget() const {
    return upgradeWidget.Get();
}

UIGameUpgradeWidget* UIGameView::UpgradeWidgetView() const {
    return upgradeWidget.Get();
}

UIGameTopNodeWidget* UIGameView::TopNodeWidget() const {
    return topNodeWidget.Get();
}

UIGameGiftEntry* UIGameView::NewbieGiftEntry() const {
    return newbieEntry.Get();
}

UIGameGiftEntry* UIGameView::DiamondGiftEntry() const {
    return diamondEntry.Get();
}

UIRedPointWidget* UIGameView::MapRedDot() const {
    return mapRedDot.Get();
}

Engine::Component* UIGameView::CacheWidget() const {
    return cacheWidget.Get();
}

UIGameCacheWidget* UIGameView::CacheWidgetView() const {
    return cacheWidget.Get();
}

UITopWidget* UIGameView::TopWidget() const {
    return topWidget.Get();
}

Engine::Camera* UIGameView::BoardCamera() const {
    return boardCamera.Get();
}

// The helpers read the top widget from the shared parts, so both references must change together.
// Called before OnCreate, it also keeps OnCreate from spawning a widget.
void UIGameView::SetTopWidget(UITopWidget* widget) {
    topWidget = widget;
    parts.topWidget = topWidget;
}

Engine::Routine UIGameView::PlayOpenAnim() {
    // Asking for the screen while it is open changes nothing; the transition ends one frame later.
    if (!UIMgr::Instance().IsOpen(UIId::Game)) UIMgr::Instance().Open(UIId::Game);
    co_await Engine::WaitFrame();
}

void UIGameView::OnShow() {
    Engine::Context& ctx = Engine::Ctx();
    UIBindings::SetShown(EditorBtn(), !ctx.platform->IsPhone());

    // The board is switched before anything is measured, because FitTopBand reads the grid's
    // proportions and HandBoardArea reads the band height that FitTopBand leaves.
    if (MergeGameMgr* mgr = BoardMgr()) {
        mgr->SwitchBoard(gridName);
        mgr->ShowBoardCamera(true);
    } else {
        Log::Warn("UIGameView.OnShow: the board scene is not entered, no board to show");
    }
    FitTopBand();
    HandBoardArea();
    if (infoPanel) infoPanel->CaptureVisibility();

    const float cameraSize = MergeGameMgr::HasInstance() ? MergeGameMgr::Instance().GetCameraSize() : 6.4f;
    const float screenHeight = screenRect ? screenRect->Size().y : 0.f;
    // Converts between the board camera's size and the screen rect's height, at 200 units per unit
    // of camera size. With height 1920 and the fallback size 6.4 this is 1920 / 1280 = 1.5. A
    // camera size of zero or less gives 1 and avoids the division.
    parts.itemFlyScale = cameraSize > 0 ? screenHeight / (cameraSize * 200.0f) : 1.0f;
    parts.screenRect = screenRect;
    parts.topWidget = topWidget;

    MergeGameMgr* mgr = BoardMgr();
    if (mgr) mgr->RefreshOrders();
    // Starts the show with no hover, and clears the pending flag so that a sync begun before the
    // screen was hidden is not finished on the first tick.
    SetPointerOverBag(false);
    bagSyncPending = false;
    if (mgr && GetCanvas() && GetCanvas()->GetCamera()) {
        Vec2 point;
        // The position is passed on only when the conversion succeeds; otherwise the board keeps
        // the one it had.
        if (GameUtil::ScreenPointOf(bagButtonRect.Get(), point)) mgr->SetInventoryButtonPosition(point);
    }

    // The board just shown may hold saved awards: loading it raises no cache event.
    RefreshUpgradeNode(false);
    RefreshCacheNode(false);
    RefreshDailyNode(false);
    RefreshPrivilegeWidget(false);
    // The manager's orders were refreshed further up, so the nodes are rebuilt from the current
    // list. The check is requested after that, when there are nodes for its result.
    if (orderStrip) orderStrip->RebuildOrders();
    if (mgr) mgr->RequestOrderCheck();

    if (UITopWidget* bar = topWidget.Get()) {
        bar->RefreshAll();
        bar->StartListening();
    }
    if (infoPanel) {
        infoPanel->Clear();
        infoPanel->RefreshInfoPanel(true);
    }
    HideMapRedDot();
    RefreshMapButton();
    RefreshShopButton();
    RefreshDailyGiftButton();
    RefreshNewbieGiftEntry(false);
    RefreshDiamondGiftEntry(false);
    RefreshBagButton();
    RefreshShopNotify();

    const double now = ctx.clock->GameTime();
    // Everything polled was refreshed just above, so all four timers start from now and first fire
    // more than a second later.
    ordersPollAt = dailyTextAt = shopNotifyAt = giftEntriesAt = now;
}

// Gives half of the height the board does not need to the top band. On a 1080x2400 rect with bands
// of 400 and 300 and a grid 7 wide and 9 high, the board takes 1080 * 9 / 7, about 1389, which
// leaves about 311, so the band grows by about 156. With nothing to spare, both the band and the
// strip keep the size they have at that moment.
void UIGameView::FitTopBand() {
    MergeGameMgr* mgr = BoardMgr();
    Engine::UiRect* top = TopRect();
    if (!mgr || !top || !screenRect) return;
    const MergeGrid* grid = mgr->Grid();
    if (grid->Width() <= 0) return;
    const Vec2 screen = screenRect->Size();
    // The casts matter: integer division would turn 9 / 7 into 1 and overstate the spare height.
    const float spare = screen.y - topBandSize.y - bottomBandSize.y -
                        screen.x * (static_cast<float>(grid->Height()) / static_cast<float>(grid->Width()));
    if (spare <= 0) return;
    top->SetSizeOffset(topBandSize + Vec2{0, spare * 0.5f});
    const Vec2 pixels = Engine::Ctx().platform->ScreenSize();
    const float s = TopStripScale(pixels.x, pixels.y);
    Log::Info("Scale {0}", s);
    if (Engine::UiRect* strip = topStripRect.Get()) {
        strip->GetNode()->SetLocalScale(s);
        // Dividing the size by the scale keeps the drawn frame as authored while the content gets
        // bigger. At scale 1.25 a strip 1000 wide is set to 800 and drawn as 1000.
        strip->SetSize(topStripSize / s);
    }
}

// Reads the bands' current sizes, so it must follow FitTopBand. If a rect or the board is missing,
// or the bands leave no room, the manager is not called and lastBoardArea is unchanged.
void UIGameView::HandBoardArea() {
    MergeGameMgr* mgr = BoardMgr();
    UIViewRoot* viewRoot = UIViewRoot::Instance();
    Engine::UiRect* layer = viewRoot ? viewRoot->GetTopLayerRect() : nullptr;
    Engine::UiRect* top = TopRect();
    Engine::UiRect* bottom = BottomRect();
    if (!mgr || !layer || !top || !bottom) return;
    const Engine::Rect area = BoardArea(layer->Size().y, DeviceSettings::GetSafeTopFraction(),
                                        DeviceSettings::GetSafeBottomFraction(), top->Size().y, bottom->Size().y);
    if (area.w <= 0 || area.h <= 0) {
        Log::Warn("UIGameView.OnShow: the bands leave no room for the board");
        return;
    }
    lastBoardArea = area;
    mgr->SetBoardViewRect(area);
}

void UIGameView::OnHide() {
    StopBagPulse();
    if (orderStrip) orderStrip->ReleaseAll();
    // Tests for the manager alone and not through BoardMgr, so the camera is turned off and the
    // selection dropped even when there is no grid any more.
    if (MergeGameMgr::HasInstance()) {
        MergeGameMgr& mgr = MergeGameMgr::Instance();
        mgr.ShowBoardCamera(false);
        mgr.Select(nullptr);
    }
    if (UITopWidget* bar = topWidget.Get()) bar->StopListening();
    if (flyIcons) flyIcons->StopCellUnlockFlight();
    HideFormulaHint();
}

void UIGameView::RefreshTexts() {
    UIText::SetText(DailyGiftTxt(), DailyGiftKey);
    UIText::SetText(ShopTxt(), ShopKey);
    UIText::SetText(BagTxt(), BagKey);
    UIText::SetText(MapTxt(), MapKey);
    UIText::SetText(EditorTxt(), EditorKey);
    if (infoPanel) infoPanel->RefreshTexts();
    if (orderStrip) orderStrip->RefreshTexts();
    if (UIGameDailyNodeWidget* daily = dailyNode.Get()) daily->RefreshTexts();
    if (UIGamePrivilegeWidget* privilege = privilegeWidget.Get()) privilege->RefreshTexts();
}

void UIGameView::OnTick() {
    if (infoPanel) {
        infoPanel->RefreshCooldownText(true);
        infoPanel->RefreshUseTimeText();
    }
    if (UITopWidget* bar = topWidget.Get()) bar->Tick();
    if (formulaHint) formulaHint->Tick();

    if (UIGameTopNodeWidget* nodes = topNodeWidget.Get()) nodes->Tick();

    // The hover state reaches the board one frame after it changed.
    if (MergeGameMgr::HasInstance()) {
        MergeGameMgr& mgr = MergeGameMgr::Instance();
        // The tick that first sees a difference just raises the pending flag, and the following
        // tick copies the value. A pointer entering the bag before tick 1 is thus known to the
        // board after tick 2.
        if (pointerOverBag != mgr.pointerOverInventory) {
            if (bagSyncPending) {
                mgr.pointerOverInventory = pointerOverBag;
                bagSyncPending = false;
            } else {
                bagSyncPending = true;
            }
        }
    }

    // Any number of checks counted since the last tick costs a single refresh. The counter is
    // zeroed after the call, so a check counted during the refresh does not cause another one on
    // the next tick.
    if (pendingOrderChecks > 0) {
        RefreshOrders();
        pendingOrderChecks = 0;
    }
    OnSecondTimers();
    // Comes last, so the strip is laid out with the sizes that the ticks and refreshes above have
    // left.
    LayoutTopStrip();
}

// Runs four independent timers on game time. Each restarts from now and not from its due time, so
// a long stall leads to one pass and no burst of catching up. A timer set at 10.0 does not fire at
// 11.0 but does at 11.02, and then counts from 11.02.
void UIGameView::OnSecondTimers() {
    const double now = Engine::Ctx().clock->GameTime();
    if (now - ordersPollAt > 1.0) {
        ordersPollAt = now;
        // While a claim is running the poll is skipped, not postponed: the timer has already
        // restarted, so the next try comes more than a second later.
        if (orderStrip && !orderStrip->ClaimRunning()) orderStrip->PollNewOrders();
    }
    if (now - dailyTextAt > 1.0) {
        dailyTextAt = now;
        RefreshDailyCountdown();
    }
    if (now - shopNotifyAt > 1.0) {
        shopNotifyAt = now;
        RefreshShopNotify();
    }
    if (now - giftEntriesAt > 1.0) {
        giftEntriesAt = now;
        // The diamond gift's visibility is polled here. For the newbie gift just the text is
        // updated, because its visibility follows the shop and unlock events and OnShow.
        RefreshDiamondGiftEntry(true);
        RefreshNewbieGiftCountdown();
        RefreshDiamondGiftCountdown();
    }
}

void UIGameView::SetPointerOverBag(bool over) {
    pointerOverBag = over;
    UIBindings::SetShown(BagHintGo(), over);
}

// --- operations ---

Engine::UiRect* UIGameView::GetCacheIconRect() const {
    return parts.cacheIcon.Get();
}

std::vector<UIGameOrderNodeWidget*> UIGameView::OrderNodes() const {
    return orderStrip ? orderStrip->OrderNodes() : std::vector<UIGameOrderNodeWidget*>{};
}

void UIGameView::SelectEntity(MergeEntity* item) {
    if (infoPanel) infoPanel->SelectEntity(item);
}

// The name is stored before the board is looked up, so a call made without a board still takes
// effect at the next OnShow. With a board it repeats the part of OnShow that depends on the grid,
// in the same order, because another grid may have other proportions.
void UIGameView::ShowGrid(const std::string& name) {
    gridName = name;
    MergeGameMgr* mgr = BoardMgr();
    if (!mgr) return;
    mgr->SwitchBoard(gridName);
    mgr->ShowBoardCamera(true);
    FitTopBand();
    HandBoardArea();
    mgr->RefreshOrders();
    if (orderStrip) orderStrip->RebuildOrders();
    mgr->RequestOrderCheck();
    RefreshCacheNode(false);
}

void UIGameView::RefreshOrders() {
    ++orderRefreshes;
    if (orderStrip) orderStrip->RefreshOrders();
}

// Works in two passes: first the order nodes inside their holder, then the strip's items inside
// the content. While the layout is frozen, neither positions nor widths are touched.
void UIGameView::LayoutTopStrip() {
    if (topLayoutFrozen) return;
    float x = 0;
    if (orderStrip)
        orderStrip->ForEachOrderNodeRect([&x](Engine::UiRect& rect) {
            // Left to right from the holder's left edge, whatever anchors the node's template has.
            rect.SetAnchors({0, 0.5f}, {0, 0.5f});
            rect.SetPivot({0, 0.5f});
            rect.SetAnchorPos({x, 0});
            x += rect.Size().x * rect.GetNode()->LocalScale().x + OrderNodeGap;
        });
    // The holder's width has to be set before the second pass, which reads it as the width of the
    // last item. Every order node adds a gap, so the width includes one after the last node, and
    // with no nodes it is 0.
    if (Engine::UiRect* orders = OrdersRect()) orders->SetWidth(x);
    x = TopStripStart;
    for (const auto& item : topContentItems) {
        Engine::UiRect* rect = item.Get();
        if (!rect) continue;
        rect->SetAnchorPos({x, 0});
        // Here the gap is scaled along with the item, unlike the gap between order nodes: an item
        // 300 wide at scale 0.5 advances x by 150 plus half of TopStripGap. Only null entries are
        // skipped, so an item takes up its rect's width whether or not it is shown.
        x += (rect->Size().x + TopStripGap) * rect->GetNode()->LocalScale().x;
    }
    if (Engine::UiRect* content = TopContentRect()) content->SetWidth(x);
}

UIGameOrderNodeWidget* UIGameView::FindOrderNode(int orderId) const {
    return orderStrip ? orderStrip->FindOrderNode(orderId) : nullptr;
}

bool UIGameView::ClaimOrderWithEntity(MergeEntity* item) {
    return orderStrip && item && orderStrip->ClaimOrderWithEntity(item);
}

// The passive list contains the board screen itself and the text screen the controller opens
// beside it, so neither counts as another screen.
bool UIGameView::HasOtherScreenOpen() const {
    return !UIMgr::Instance().NoneOpenExcept(std::span<const UIId>(PassiveScreens()));
}

bool UIGameView::IsTopNodeShown(TopNodeKind kind) const {
    const UIGameTopNodeWidget* nodes = topNodeWidget.Get();
    return nodes && nodes->IsNodeShown(kind);
}

bool UIGameView::IsTopNodeAnimating(TopNodeKind kind) const {
    const UIGameTopNodeWidget* nodes = topNodeWidget.Get();
    return nodes && nodes->IsNodeAnimating(kind);
}

// Reports the key as handled in both cases. With another screen open nothing happens here;
// otherwise the exit screen opens.
bool UIGameView::OnBackKey() {
    if (!HasOtherScreenOpen()) UIMgr::Instance().Open(UIId::Exit);
    return true;
}

// --- buttons ---

void UIGameView::RefreshShopButton() {
    // Level 4 is the first that shows the shop; the daily gift button uses the same limit.
    UIBindings::SetShown(ShopBtn(), PlayerLevel() > 3);
}

void UIGameView::RefreshDailyGiftButton() {
    bool shown = false;
    if (PlayerLevel() > 3 && ShopMgr::HasInstance()) {
        const ShopGroup* group = ShopMgr::Instance().GetGroup(ShopGroupKind::DailyGift);
        // A sold-out or missing group hides the button, so it has to be refreshed again after a
        // purchase; OnShopRefresh does that for this group.
        shown = group && group->RemainingBuys() > 0;
    }
    UIBindings::SetShown(DailyGiftBtn(), shown);
}

void UIGameView::RefreshMapButton() {
    UIBindings::SetShown(MapBtn(), SaveMgr::GetInt(PlayerDataKey::UnlockDressEntry) != 0);
}

void UIGameView::RefreshBagButton() {
    UIBindings::SetShown(BagBtn(), SaveMgr::GetInt(PlayerDataKey::UnlockInventoryEntry) != 0);
}

void UIGameView::RefreshShopNotify() {
    UIBindings::SetShown(ShopNotifyGo(), ShopHasVideoOffer());
}

void UIGameView::HideMapRedDot() {
    if (UIRedPointWidget* dot = mapRedDot.Get()) dot->SetShown(false);
}

// Collects the affordable steps and shows the first one with the total count, so the hook's order
// decides which step is seen and where a tap leads. Without a hook the list stays empty and the
// node is hidden.
void UIGameView::RefreshUpgradeNode(bool animate) {
    upgradeInfos.clear();
    const int level = PlayerLevel();
    if (hooks.collectUpgrades) Engine::SafeCall("UIGameView.collectUpgrades", hooks.collectUpgrades, upgradeInfos);
    const int n = static_cast<int>(upgradeInfos.size());
    int& last = PlayerDataMgr::lastUpgradableBuildings;
    // The sound plays when the count rises above a known earlier one: from 1 to 3 it plays, from 3
    // to 1 it does not. A negative stored value means no earlier count, so the first count is
    // silent. The new count is stored in every case, including at level 1, so the next comparison
    // is against the latest list.
    if (last >= 0 && last < n && level > 1) SoundMgr::Instance().PlaySound(AudioName::SFX_MERGE_UI_HINT, 0.01f, 1);
    last = n;
    const bool shown = n > 0 && level > 1 && SaveMgr::GetInt(PlayerDataKey::UnlockDressEntry) > 0;
    if (shown) {
        if (UIGameUpgradeWidget* upgrade = upgradeWidget.Get()) upgrade->SetInfo(upgradeInfos.front(), n);
        upgradeTarget = upgradeInfos.front().buildingId;
    }
    if (UIGameTopNodeWidget* nodes = topNodeWidget.Get()) nodes->SetNodeShown(TopNodeKind::Upgrade, shown, animate);
}

// Shows the first cached item and the number of items. An empty or missing cache hides the node
// and leaves the widget's picture and count as they were, since nobody sees them.
void UIGameView::RefreshCacheNode(bool animate) {
    const std::vector<MergeEntity*>* cache =
        MergeGameMgr::HasInstance() ? MergeGameMgr::Instance().GetCache() : nullptr;
    const bool shown = cache != nullptr && !cache->empty();
    UIGameCacheWidget* widget = cacheWidget.Get();
    if (shown && widget) {
        int sprite = -1;
        if (ResMgr* res = ResMgr::Instance()) {
            const auto* config = cache->front() ? cache->front()->Config() : nullptr;
            // A first item that is null or has no configuration gets the common null picture. The
            // sprite stays -1 only when there is no resource manager.
            sprite = config ? res->GetEntitySprite(config->sprite()) : res->GetSprite(SpriteName::SPRITE_COMMON_NULL);
        }
        widget->SetEntity(sprite, static_cast<int>(cache->size()));
    }
    if (UIGameTopNodeWidget* nodes = topNodeWidget.Get()) nodes->SetNodeShown(TopNodeKind::Cache, shown, animate);
}

void UIGameView::RefreshNewbieGiftEntry(bool animate) {
    UIGameGiftEntry* entry = newbieEntry.Get();
    if (!entry) return;
    const bool shown = ShopMgr::HasInstance() && ShopMgr::Instance().IsGroupAvailable(ShopGroupKind::NewbieShop);
    // Visibility is set before the countdown, which skips an entry that is not shown. In the other
    // order, an entry that has just appeared could carry old text until the next timer pass.
    entry->SetShown(shown, animate);
    if (shown) RefreshNewbieGiftCountdown();
}

void UIGameView::RefreshDiamondGiftEntry(bool animate) {
    UIGameGiftEntry* entry = diamondEntry.Get();
    if (!entry) return;
    const bool shown = GameUtil::IsDiamondGiftVisible();
    // As with the newbie gift, the entry is shown first so that the countdown then finds it
    // visible.
    entry->SetShown(shown, animate);
    if (shown) RefreshDiamondGiftCountdown();
}

void UIGameView::RefreshNewbieGiftCountdown() {
    UIGameGiftEntry* entry = newbieEntry.Get();
    // A hidden or missing entry has no text to update, so the timer can call this every second
    // regardless.
    Engine::Label* text = entry && entry->Shown() ? entry->TimeLeftTmpu() : nullptr;
    if (text) text->SetText(GameUtil::FormatDuration(SecondsUntil(PlayerDataKey::NewbieGiftHideTime)));
}

void UIGameView::RefreshDiamondGiftCountdown() {
    UIGameGiftEntry* entry = diamondEntry.Get();
    Engine::Label* text = entry && entry->Shown() ? entry->TimeLeftTmpu() : nullptr;
    if (text) text->SetText(GameUtil::FormatDuration(SecondsUntil(PlayerDataKey::DiamondGiftHideTime)));
}

void UIGameView::StartBagPulse() {
    // Ends any running pulse first, so repeated hint events never leave two tweens driving the
    // same scale.
    StopBagPulse();
    Engine::Button* bag = BagBtn();
    if (!bag) return;
    Engine::Ref<Engine::Node> node = bag->GetNode();
    // Swings the scale between 1 and 1 + BagPulseAmplitude, one second each way, until
    // StopBagPulse. The OutBack easing overshoots its end value, so the peak goes slightly above
    // that. The node is held by reference and tested at each step because it may be gone before
    // the tween is.
    bagPulse = Engine::Tweens::Value(Life().Token(), 0.f, 1.f, 1.0f,
                                     [node](float v) {
                                         if (Engine::Node* n = node.Get()) n->SetLocalScale(1 + BagPulseAmplitude * v);
                                     })
                   .Ease(Engine::Ease::OutBack)
                   .Repeat(-1, Engine::LoopMode::PingPong);
}

void UIGameView::StopBagPulse() {
    bagPulse.Kill();
    bagPulse = {};
    // The tween can be stopped in mid-swing, so the scale has to be put back by hand. This runs
    // even when no pulse was active.
    if (Engine::Button* bag = BagBtn()) bag->GetNode()->SetLocalScale(1.0f);
}

// Runs three steps in turn: the interstitial, then the loading cover, then leaving the board from
// the cover's callback. The group id is captured by value at each level because this call has long
// returned by then.
void UIGameView::GoToMap(int buildingGroup) {
    Engine::Routine wait = AnalyticsMgr::PlayInterstitialAndWait(InterstitialPlacement::main, [buildingGroup] {
        // Started without the view's token, unlike the wait below, so the cover is not tied to a
        // view that may go away while the board is being left.
        RoutineTask::Get()->Run(UILoadingCover::Cover([buildingGroup] {
            if (MergeGameMgr::HasInstance()) MergeGameMgr::Instance().LeaveBoard(buildingGroup);
        }));
    });
    RoutineTask::Get()->Run(std::move(wait), Life().Token());
}

// --- events ---

void UIGameView::OnAddProp(const EventArgs& args) {
    // The second argument is the total to count to and not the amount gained: OnDailyTaskComplete
    // dispatches this event with the result of GetProp.
    if (UITopWidget* bar = topWidget.Get())
        bar->AnimateTo(ArgAt<PropType>(args, 0, PropType::None), ArgAt<int>(args, 1, 0));
}

void UIGameView::OnEntityAddProp(const EventArgs& args) {
    if (!flyIcons) return;
    Engine::Vec3 point{};
    // The start point may arrive as a Vec3 or a Vec2, and a Vec2 gets z = 0. With neither, the
    // flight starts from the zero point.
    if (const auto* p3 = args.size() > 0 ? args[0].TryGet<Engine::Vec3>() : nullptr)
        point = *p3;
    else if (const auto* p2 = args.size() > 0 ? args[0].TryGet<Vec2>() : nullptr)
        point = {p2->x, p2->y, 0};
    flyIcons->FlyPropFromBoard(point, ArgAt<int>(args, 1, 0), ArgAt<int>(args, 2, 0),
                               ArgAt<PropType>(args, 3, PropType::None), ArgAt<int>(args, 4, 0));
}

void UIGameView::OnVideoAdOver(const EventArgs& args) {
    if (!infoPanel) return;
    // Two placements end in the same speed-up and a third finishes the bubble with success. Videos
    // of other placements are ignored here.
    const auto type = ArgAt<AdPlacement>(args, 0, AdPlacement::None);
    if (type == AdPlacement::lesscd || type == AdPlacement::openbox)
        infoPanel->OnVideoSpeedUpDone();
    else if (type == AdPlacement::blast)
        infoPanel->OnVideoBubbleDone(true);
}

void UIGameView::OnVideoAdCancel(const EventArgs& args) {
    // Only the bubble needs to hear of a cancelled video; for a cancelled speed-up nothing has to
    // be undone here.
    if (infoPanel && ArgAt<AdPlacement>(args, 0, AdPlacement::None) == AdPlacement::blast)
        infoPanel->OnVideoBubbleDone(false);
}

void UIGameView::RefreshDailyNode(bool animate) {
    if (UIGameDailyNodeWidget* daily = dailyNode.Get()) daily->RefreshFromTasks(animate);
}

void UIGameView::RefreshDailyCountdown() {
    if (UIGameDailyNodeWidget* daily = dailyNode.Get()) daily->RefreshCountdown();
}

void UIGameView::RefreshPrivilegeWidget(bool animate) {
    UIGamePrivilegeWidget* privilege = privilegeWidget.Get();
    if (!privilege) return;
    privilege->RefreshGrowUp(animate);
    privilege->RefreshPrivileges(animate);
}

void UIGameView::OnDailyTaskComplete(const EventArgs& args) {
    // A prop award flies as a coin from the card's award to the coin counter, which counts up when it lands.
    if (ArgAt<bool>(args, 0, false) && flyIcons) {
        const auto prop = static_cast<PropType>(ArgAt<int>(args, 1, 0));
        // Without a card there is nowhere to fly from, so the event is sent directly with the
        // current total and the counter still moves.
        if (UIGameDailyNodeWidget* daily = dailyNode.Get())
            daily->FlyAwardCoin(*flyIcons, prop, parts.screenRect.Get());
        else
            ZEventSystem::Dispatch(ZEventType::OnAddProp, Args(prop, PropMgr::Instance().GetProp(prop)));
    }
    RefreshDailyNode(true);
}

void UIGameView::RunPopChain() {
    UIGamePopChain::Start(Life().Token());
}

void UIGameView::OnRefreshOrderList() {
    if (orderStrip) orderStrip->RebuildOrders();
}

void UIGameView::OnSellConfirm() {
    if (infoPanel) infoPanel->SellSelected();
}

// Refreshes the buttons by their normal conditions and does not force them visible, so the unlock
// flag must be saved before the guide raises the action. Opening the shop concerns two buttons
// because both depend on the same level. Unknown actions are ignored.
void UIGameView::OnExcuteGuideAction(const EventArgs& args) {
    const std::string action = ArgAt<std::string>(args, 0);
    if (action == "OpenMap") {
        RefreshMapButton();
    } else if (action == "OpenShop") {
        RefreshShopButton();
        RefreshDailyGiftButton();
    } else if (action == "OpenInventory") {
        RefreshBagButton();
    }
}

// Refreshes what depends on the level: the upgrade hint needs more than level 1 and the shop
// button more than level 3.
void UIGameView::OnLevelChange() {
    RefreshUpgradeNode(true);
    RefreshCacheNode(true);
    RefreshDailyNode(true);
    RefreshPrivilegeWidget(true);
    if (orderStrip) orderStrip->RebuildOrders();
    RefreshShopButton();
}

void UIGameView::OnShopRefresh(const EventArgs& args) {
    const auto kind = ArgAt<ShopGroupKind>(args, 0, ShopGroupKind::None);
    if (kind == ShopGroupKind::NewbieShop)
        RefreshNewbieGiftEntry(false);
    else if (kind == ShopGroupKind::DailyGift)
        RefreshDailyGiftButton();
}

void UIGameView::OnCheckUnlockCell() {
    if (flyIcons) flyIcons->PlayCellUnlockFlight();
}

void UIGameView::OnShopStart() {
    RefreshShopButton();
    RefreshDailyGiftButton();
    RefreshNewbieGiftEntry(false);
    RefreshShopNotify();
}

// --- controller ---

void UIGameViewCtrl::OnOpen(const EventArgs& args) {
    if (UIGameView* v = GetView()) v->SetGridName(ArgAt<std::string>(args, 0));
}

// Registers a handler and records its type so that OnClosed can remove it. The view is fetched
// when the event arrives and not here, so an event that comes while there is no view is dropped.
void UIGameViewCtrl::On(ZEventType type, std::function<void(UIGameView&, const EventArgs&)> fn) {
    ZEventSystem::Regist(type, this, ZeventHandler::For(this, [this, fn = std::move(fn)](const EventArgs& args) {
                             if (UIGameView* v = GetView()) fn(*v, args);
                         }));
    registered.push_back(type);
}

void UIGameViewCtrl::OnOpened() {
    using E = ZEventType;
    using V = UIGameView;
    using A = EventArgs;
    // Gives null when the event has no arguments or the first is not an entity pointer, so the
    // handlers using it must accept a null item.
    const auto item = [](const A& a) -> MergeEntity* {
        const auto* found = a.empty() ? nullptr : a[0].TryGet<MergeEntity*>();
        return found ? *found : nullptr;
    };
    On(E::OnShowEntityInfo, [item](V& v, const A& a) { v.SelectEntity(item(a)); });
    On(E::OnShowInventoryHintAnim, [](V& v, const A& a) {
        if (ArgAt<bool>(a, 0, false))
            v.StartBagPulse();
        else
            v.StopBagPulse();
    });
    On(E::RequestCheckOrdersState, [](V& v, const A&) { v.OnRequestCheckOrdersState(); });
    On(E::OnRefreshCacheList, [](V& v, const A&) { v.RefreshCacheNode(true); });
    On(E::OnPropChange, [](V& v, const A& a) {
        const auto type = ArgAt<PropType>(a, 0, PropType::None);
        const int t = static_cast<int>(type);
        // Lets through money and the types numbered 1011 to 1014, both ends included; 1010 and
        // 1015 are ignored.
        if (type != PropType::Money && (t < 1011 || t > 1014)) return;
        v.HideMapRedDot();
        // The red dot is hidden for any change of these types, but the hint is collected again
        // only when the second argument is below the third: 50 and 80 refresh it, 80 and 50 do
        // not.
        if (ArgAt<int>(a, 1, 0) < ArgAt<int>(a, 2, 0)) v.RefreshUpgradeNode(true);
    });
    On(E::OnAddProp, [](V& v, const A& a) { v.OnAddProp(a); });
    On(E::OnEntityAddProp, [](V& v, const A& a) { v.OnEntityAddProp(a); });
    On(E::OnVideoAdOver, [](V& v, const A& a) { v.OnVideoAdOver(a); });
    On(E::OnVideoAdCancel, [](V& v, const A& a) { v.OnVideoAdCancel(a); });
    On(E::OnSelectEntityFormulaChange, [](V&, const A&) {});
    On(E::OnDailyTaskReset, [](V& v, const A&) { v.RefreshDailyNode(true); });
    On(E::OnDailyTaskSubComplete, [](V& v, const A&) { v.RefreshDailyNode(false); });
    On(E::OnDailyTaskComplete, [](V& v, const A& a) { v.OnDailyTaskComplete(a); });
    On(E::OnRefreshOrderList, [](V& v, const A&) { v.OnRefreshOrderList(); });
    On(E::OnSellConfirm, [](V& v, const A&) { v.OnSellConfirm(); });
    On(E::OnExcuteGuideAction, [](V& v, const A& a) { v.OnExcuteGuideAction(a); });
    On(E::OnLevelChange, [](V& v, const A&) { v.OnLevelChange(); });
    On(E::OnShopRefresh, [](V& v, const A& a) { v.OnShopRefresh(a); });
    On(E::OnGameCheckPopChain, [](V& v, const A&) { v.RunPopChain(); });
    On(E::OnPrivilegeWidgetRefresh, [](V& v, const A&) { v.RefreshPrivilegeWidget(true); });
    On(E::OnCheckUnlockCell, [](V& v, const A&) { v.OnCheckUnlockCell(); });
    On(E::OnStartDragEntity, [item](V& v, const A& a) { v.ShowFormulaHint(item(a), true); });
    On(E::OnTouchEntity, [item](V& v, const A& a) { v.ToggleFormulaHint(item(a)); });
    On(E::OnCreateEntity, [item](V& v, const A& a) { v.ShowFormulaHint(item(a), false); });
    On(E::OnStopDragEntity, [](V& v, const A&) { v.HideFormulaHint(); });
    On(E::OnRefreshGameUpgradeList, [](V& v, const A&) { v.RefreshUpgradeNode(true); });
    On(E::OnRefreshOrderShopHint, [](V&, const A&) {});
    On(E::OnUnlockNewbieGift, [](V& v, const A&) { v.RefreshNewbieGiftEntry(true); });
    On(E::OnShopStart, [](V& v, const A&) { v.OnShopStart(); });
    // The text screen lives alongside this one: it is opened here and closed again in OnClosed.
    UIMgr::Instance().Open(UIId::GameShowTxt);
}

// Undoes OnOpened. The list is cleared after unregistering, so the next opening starts from an
// empty one and no type is removed twice. The text screen may have been closed already, hence the
// check.
void UIGameViewCtrl::OnClosed() {
    for (ZEventType type : registered)
        ZEventSystem::Unregist(type, this);
    registered.clear();
    if (UIMgr::Instance().IsOpen(UIId::GameShowTxt)) UIMgr::Instance().Close(UIId::GameShowTxt);
}

bool UIGameViewCtrl::OnBack(UIId) {
    UIGameView* v = GetView();
    // Without a view the key still counts as handled.
    return v ? v->OnBackKey() : true;
}

} // namespace Game
