/*
 * Presents a list of rewards as a grid of icons and sends them off again when the screen closes.
 * The controller unpacks the opening arguments into SetAwards, which sorts the rewards and fills a
 * pool of node widgets that grows as needed and is reused. Award i always belongs to node i, and
 * both animations rely on that pairing. The opening sequence pops the nodes in; the closing one
 * hides them one after the other and starts a flight for each resource. PlayCloseAnim then waits
 * for those flights before it opens the follow-up screen and runs the callback.
 */
#include "ui/UIShowAwardsView.h"

#include "core/Log.h"
#include "core/ParticleMgr.h"
#include "core/ParticleObject.h"
#include "core/ResMgr.h"
#include "core/ZEventSystem.h"
#include "core/config/ConfigMgr.h"
#include "engine/app/Context.h"
#include "engine/base/Fail.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/FadeGroup.h"
#include "engine/canvas/GridLayout.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/UiRect.h"
#include "engine/canvas/UiTweens.h"
#include "engine/io/Assets.h"
#include "engine/scene/Node.h"
#include "systems/props/PropMgr.h"
#include "ui/GameUtil.h"
#include "ui/PropFlight.h"
#include "ui/UIBindings.h"
#include "ui/UIMgr.h"
#include "ui/UIText.h"
#include "ui/ZEventListener.h"

#include <algorithm>
#include <fmt/format.h>

namespace Game {

namespace {

using Engine::Ease;
using Engine::Tweens;

// Higher ranks are shown first. A kind that is not listed gets 0 and so goes behind the listed
// ones.
int KindRank(ShopProductType kind) {
    switch (kind) {
    case ShopProductType::Privilege:
        return 3;
    case ShopProductType::Prop:
        return 2;
    case ShopProductType::Entity:
        return 1;
    default:
        return 0;
    }
}

// Resources that are not listed share rank 0, so CompareAwards treats them as equal and their
// order among themselves is not fixed.
int ResourceRank(int id) {
    switch (static_cast<ResourceType>(id)) {
    case ResourceType::Energy:
        return 5;
    case ResourceType::Diamond:
        return 4;
    case ResourceType::Exp:
        return 3;
    case ResourceType::InfinityEnergy:
        return 2;
    case ResourceType::Money:
        return 1;
    default:
        return 0;
    }
}

void SetScale(Engine::Node* node, float scale) {
    if (node) node->SetLocalScale(scale);
}

} // namespace

// --- node widget ---

void UIShowAwardsNodeWidget::Init(int layer, int order) {
    // Has to run before SetEffect, because MakeEffect places the particles with the layer and
    // order stored here.
    Engine::Node* node = GetNode();
    if (!node) return;
    group = node->GetOrAdd<Engine::FadeGroup>();
    sortingLayer = layer;
    sortingOrder = order;
    Engine::Canvas* canvas = node->GetOrAdd<Engine::Canvas>();
    // Without its own sorting the nested canvas would follow its parent, and the layer and order
    // set below would not count.
    canvas->SetOwnSorting(true);
    canvas->SetSortLayer(layer);
    canvas->SetSortOrder(order + 100);
}

Engine::Image* UIShowAwardsNodeWidget::Icon() {
    // The lookup by path runs only until it succeeds once; if the cached element is destroyed, the
    // next call searches again.
    if (Engine::Image* cached = icon.Get()) return cached;
    Engine::Node* node = UIBindings::Find(GetNode(), ShowAwardsNodePaths::Icon);
    if (node) icon = node->GetOrAdd<Engine::Image>();
    return icon.Get();
}

Engine::Label* UIShowAwardsNodeWidget::Count() {
    if (Engine::Label* cached = count.Get()) return cached;
    Engine::Node* node = UIBindings::Find(GetNode(), ShowAwardsNodePaths::Count);
    if (node) count = node->GetOrAdd<Engine::Label>();
    return count.Get();
}

Engine::UiRect* UIShowAwardsNodeWidget::Rect() {
    return GetNode() ? GetNode()->Get<Engine::UiRect>() : nullptr;
}

void UIShowAwardsNodeWidget::SetContent(int sprite, std::string_view text, float scale) {
    if (Engine::Image* image = Icon()) {
        image->SetSpriteId(sprite);
        // A negative id means no picture. Disabling the image matters because nodes are reused and
        // could otherwise keep showing an image for a reward that has none.
        image->SetEnabled(sprite >= 0);
        const Engine::SpriteAsset* asset = Engine::Ctx().assets ? Engine::Ctx().assets->Sprite(sprite) : nullptr;
        if (auto* rect = image->GetNode()->Get<Engine::UiRect>(); rect && asset) rect->SetSize(asset->size);
        const float side = asset ? std::max(asset->size.x, asset->size.y) * scale : 0;
        // Raises the scale just enough for the longer side to reach the minimum. With a 40 x 30
        // sprite, scale 0.7 and a minimum of 56, the side is 28, so the scale doubles to 1.4 and
        // the side becomes 56. A missing asset gives side 0, which skips this and avoids a
        // division by zero.
        if (side > 0 && side < minIconSize) scale *= minIconSize / side;
        image->GetNode()->SetLocalScale(scale);
    }
    if (Engine::Label* label = Count()) label->SetText(text);
}

ParticleObject* UIShowAwardsNodeWidget::MakeEffect(bool premium) {
    const PrefabName name = premium ? PrefabName::EFFECT_PRIVILEGE_PREMIUM : PrefabName::EFFECT_PRIVILEGE_NORMAL;
    ParticleObject* effect = ParticleMgr::Instance().Play(name, 0, 0, 0, true, nullptr);
    Engine::Node* instance = effect ? effect->Instance() : nullptr;
    // The effect is returned even when it cannot be attached, so that SetEffect stores it and
    // OnDestroyed can release it.
    if (!instance || !GetNode()) return effect;
    instance->SetParent(GetNode(), false);
    instance->SetLocalPosition({0, 20, 0});
    instance->SetLocalScale(180);
    instance->SetLayerRecursive(GetNode()->Layer());
    effect->SetSortingLayer(sortingLayer);
    // The shift stays below the node canvas, which sits at order + 100. With order 1000 the
    // particles move up by 1001 and the canvas is at 1100, so particles whose own orders are under
    // 99 are drawn behind the icon.
    effect->ShiftSortingOrders(sortingOrder + 1);
    return effect;
}

void UIShowAwardsNodeWidget::ShowEffect(ParticleObject* effect, bool on) {
    if (Engine::Node* instance = effect ? effect->Instance() : nullptr) instance->SetActive(on);
}

void UIShowAwardsNodeWidget::SetEffect(AwardEffect effect) {
    // Each effect is made on first use and then kept. Later changes only switch the two on and
    // off, so a reused node does not start new particles for every reward list.
    if (effect == AwardEffect::Normal && !normalEffect) normalEffect = MakeEffect(false);
    if (effect == AwardEffect::Premium && !premiumEffect) premiumEffect = MakeEffect(true);
    ShowEffect(normalEffect, effect == AwardEffect::Normal);
    ShowEffect(premiumEffect, effect == AwardEffect::Premium);
}

void UIShowAwardsNodeWidget::OnDestroyed() {
    // Loops over the addresses of the fields, not their values, so that the fields themselves are
    // cleared and a released effect cannot be reached through them.
    for (ParticleObject** effect : {&normalEffect, &premiumEffect}) {
        if (*effect) ParticleMgr::Instance().ReleaseEffect(*effect);
        *effect = nullptr;
    }
}

// --- binding ---

void UIShowAwardsViewBinding::Bind() {
    root = GetNode();
}

// Drops the cached labels along with the root, so that the next Bind looks them up under its new
// root.
void UIShowAwardsViewBinding::Unbind() {
    root.Reset();
    claimTxt.Reset();
    tittleTxt.Reset();
}

Engine::Node* UIShowAwardsViewBinding::BgImg() {
    return UIBindings::Find(root.Get(), ShowAwardsPaths::Bg);
}

Engine::Node* UIShowAwardsViewBinding::MainRect() {
    return UIBindings::Find(root.Get(), ShowAwardsPaths::Main);
}

Engine::Node* UIShowAwardsViewBinding::ClaimRect() {
    return UIBindings::Find(root.Get(), ShowAwardsPaths::Claim);
}

Engine::Label* UIShowAwardsViewBinding::ClaimTxt() {
    return UIBindings::Element(root, claimTxt, ShowAwardsPaths::ClaimText);
}

Engine::Node* UIShowAwardsViewBinding::TittleRect() {
    return UIBindings::Find(root.Get(), ShowAwardsPaths::Tittle);
}

Engine::Label* UIShowAwardsViewBinding::TittleTxt() {
    return UIBindings::Element(root, tittleTxt, ShowAwardsPaths::TittleText);
}

// --- view ---

bool UIShowAwardsView::CompareAwards(const ShowAwardInfo& a, const ShowAwardInfo& b) {
    // Kind decides first, and only equal kinds go on to compare ids. All comparisons are strict,
    // as std::sort requires: equal rewards must give false both ways round.
    const int ka = KindRank(a.kind), kb = KindRank(b.kind);
    if (ka != kb) return ka > kb;
    switch (a.kind) {
    case ShopProductType::Prop:
        return ResourceRank(a.id) > ResourceRank(b.id);
    case ShopProductType::Entity:
    case ShopProductType::Privilege:
        return a.id > b.id;
    default:
        return false;
    }
}

std::string UIShowAwardsView::CountText(const ShowAwardInfo& award) {
    switch (award.kind) {
    case ShopProductType::Prop:
        return fmt::format("x{0}", GameUtil::FormatResourceAmount(static_cast<ResourceType>(award.id), award.count));
    case ShopProductType::Privilege:
        // A privilege shows one piece whatever its count field holds.
        return "x1";
    case ShopProductType::Entity:
        return fmt::format("x{0}", award.count);
    default:
        return "";
    }
}

void UIShowAwardsView::Bind() {
    UIShowAwardsViewBinding::Bind();
    if (Engine::Node* main = MainRect()) grid = main->Get<Engine::GridLayout>();
    // The handler captures nothing and closes the screen by id, so it holds no pointer to this
    // view.
    if (ZEventListener* listener = ZEventListener::Get(BgImg()))
        listener->OnClick = [] { UIMgr::Instance().Close(UIId::ShowAwards); };
}

void UIShowAwardsView::OnRefresh() {
    RefreshTexts();
}

void UIShowAwardsView::RefreshTexts() {
    UIText::SetText(ClaimTxt(), TapKey);
    Engine::Label* title = TittleTxt();
    // The text has to be set before the measuring below, or the frame would get the size of the
    // previous text.
    UIText::SetText(title, TitleKey);
    if (!title) return;
    // The title's frame hugs its text, whatever the language.
    const Engine::Vec2 size{title->MeasuredWidth(), title->MeasuredHeight()};
    if (auto* rect = title->GetNode()->Get<Engine::UiRect>()) rect->SetSize(size);
    if (Engine::Node* frame = TittleRect())
        if (auto* rect = frame->Get<Engine::UiRect>()) rect->SetSize(size);
}

void UIShowAwardsView::FillNode(UIShowAwardsNodeWidget& node, const ShowAwardInfo& award) {
    ResMgr* res = ResMgr::Instance();
    // Stays -1 when the resource manager, the item config or the privilege hook is missing; the
    // node then shows its count without a picture.
    int sprite = -1;
    float scale = 1;
    AwardEffect effect = AwardEffect::None;
    switch (award.kind) {
    case ShopProductType::Prop:
        if (res) sprite = res->GetSprite(PropMgr::GetPropSprite(static_cast<ResourceType>(award.id)));
        scale = 0.7f;
        break;
    case ShopProductType::Privilege:
        if (privilegeIcon && award.privilege)
            Engine::SafeCall("UIShowAwardsView.privilegeIcon", [&] { sprite = privilegeIcon(award.privilege); });
        scale = 1.3f;
        effect = AwardEffect::Normal;
        break;
    case ShopProductType::Entity:
        if (const auto* config = ConfigMgr::Instance().GetItemConfig(award.id, award.level); config && res)
            sprite = res->GetEntitySprite(config->sprite());
        break;
    default:
        break;
    }
    node.SetContent(sprite, CountText(award), scale);
    // Called for every kind, None included, so that a node that last showed a privilege loses its
    // highlight when it is reused.
    node.SetEffect(effect);
}

void UIShowAwardsView::SetAwards(std::vector<ShowAwardInfo> list, UIId nextScreen, ActionWrapper done) {
    awards = std::move(list);
    next = nextScreen;
    onDone = std::move(done);
    // Sorting comes before the nodes are filled, since the position in this list decides which
    // node a reward gets.
    std::sort(awards.begin(), awards.end(), &UIShowAwardsView::CompareAwards);
    Engine::Node* main = MainRect();
    ResMgr* res = ResMgr::Instance();
    Engine::Canvas* canvas = GetCanvas();
    // The pool only grows. After a list of five, a list of three spawns nothing, and the loop
    // below switches nodes 3 and 4 off.
    while (main && res && nodes.size() < awards.size()) {
        Engine::Node* spawned = res->Spawn(PrefabName::UI_SHOW_AWARDS_NODE_WIDGET, main);
        UIShowAwardsNodeWidget* widget = spawned ? spawned->GetOrAdd<UIShowAwardsNodeWidget>() : nullptr;
        // A failed spawn ends the loop, which would otherwise never finish because the pool stops
        // growing. The rewards without a node are logged and not shown.
        if (!widget) break;
        widget->Init(canvas ? canvas->SortLayer() : 0, canvas ? canvas->SortOrder() : 0);
        nodes.emplace_back(widget);
    }
    if (nodes.size() < awards.size())
        Log::Error("UIShowAwardsView.SetAwards failed, {0} nodes for {1} awards", nodes.size(), awards.size());
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        UIShowAwardsNodeWidget* node = nodes[i].Get();
        if (!node) continue;
        const bool shown = i < awards.size();
        node->GetNode()->SetActive(shown);
        if (shown) FillNode(*node, awards[i]);
    }
}

int UIShowAwardsView::ShownCount() const {
    // The smaller of the two sizes keeps an index valid in both lists, whether spawning fell short
    // or the pool is larger than the list.
    return static_cast<int>(std::min(nodes.size(), awards.size()));
}

Engine::Tween UIShowAwardsView::BuildOpenSequence() {
    Engine::Tween seq = Tweens::Sequence(Life().Token());
    Engine::Node* claim = ClaimRect();
    Engine::Node* tittle = TittleRect();
    // The zero scales are applied while the sequence is being built, so nothing shows at full size
    // before its tween begins.
    SetScale(claim, 0);
    SetScale(tittle, 0);
    // Restores the background that a previous closing faded to 0. The group alpha and the count
    // label are reset in the loop below for the same reason.
    if (Engine::Node* bg = BgImg())
        if (auto* image = bg->Get<Engine::Image>()) image->SetAlpha(BgAlpha);
    if (tittle) seq.Then(Tweens::Scale(tittle, 1, NodePop));
    for (int i = 0; i < ShownCount(); ++i) {
        UIShowAwardsNodeWidget* node = nodes[static_cast<std::size_t>(i)].Get();
        if (!node || !node->GetNode()->IsActiveSelf()) continue;
        SetScale(node->GetNode(), 0);
        if (Engine::FadeGroup* group = node->GetFadeGroup()) group->SetAlpha(1);
        if (Engine::Label* label = node->Count()) label->GetNode()->SetActive(true);
        // Start times count from the beginning of the sequence, so the first node pops together
        // with the title. With three nodes the starts are 0, 0.1 and 0.2 s, and the last one ends
        // at 0.4 s.
        seq.At(static_cast<float>(i) * NodeStep, Tweens::Scale(node->GetNode(), 1, NodePop).Ease(Ease::OutBack));
    }
    if (claim) seq.Then(Tweens::Scale(claim, 1, NodePop));
    return seq;
}

Engine::Routine UIShowAwardsView::PlayOpenAnim() {
    co_await Engine::WaitTween(BuildOpenSequence());
}

Engine::Tween UIShowAwardsView::BuildCloseSequence() {
    // An active layout would keep putting the nodes back into their cells while the items rise. It
    // is enabled again by the last call of the sequence.
    if (grid) grid->SetEnabled(false);
    Engine::Tween seq = Tweens::Sequence(Life().Token());
    if (Engine::Node* claim = ClaimRect()) seq.At(0, Tweens::Scale(claim, 0, 0.2f));
    if (Engine::Node* tittle = TittleRect()) seq.At(0.1f, Tweens::Scale(tittle, 0, 0.2f));
    if (Engine::Node* bg = BgImg())
        if (auto* image = bg->Get<Engine::Image>()) seq.At(0.2f, Engine::UiTweens::Fade(image, 0, 0.5f));
    // Only nodes that take part advance t. The third one starts at 0.4 s: its count disappears
    // then, and if it is a resource it has shrunk away by 0.6 s, when its flight begins.
    float t = 0.2f;
    int items = 0;
    for (int i = 0; i < ShownCount(); ++i) {
        UIShowAwardsNodeWidget* node = nodes[static_cast<std::size_t>(i)].Get();
        if (!node || !node->GetNode()->IsActiveSelf()) continue;
        const ShowAwardInfo& award = awards[static_cast<std::size_t>(i)];
        // The callbacks run later, when the node may be gone; the Ref lets them check for that.
        Engine::Ref<UIShowAwardsNodeWidget> ref(node);
        seq.CallAt(t, [ref] {
            if (UIShowAwardsNodeWidget* n = ref.Get())
                if (Engine::Label* label = n->Count()) label->GetNode()->SetActive(false);
        });
        if (award.kind == ShopProductType::Entity) {
            GameUtil::InsertRiseAndFade(seq, t, node->Rect(), node->GetFadeGroup(), 1);
            ++items;
        } else if (award.kind == ShopProductType::Prop) {
            seq.At(t, Tweens::Scale(node->GetNode(), 0, 0.2f).Ease(Ease::InBack));
            // Resource and amount are copied for the callback, because a reference into awards
            // would dangle if SetAwards replaced the list first.
            const ResourceType resource = static_cast<ResourceType>(award.id);
            const int amount = award.count;
            seq.CallAt(t + 0.2f, [this, ref, resource, amount] {
                ShowGetPropParam param;
                param.resource = resource;
                param.amount = amount;
                // Shown only: whoever opened this screen has granted the reward.
                param.shown = true;
                if (UIShowAwardsNodeWidget* n = ref.Get()) GameUtil::ScreenPointOf(n->Rect(), param.screenPos);
                if (PropFlight* flight = GameUtil::ShowGetProp(param)) flights.push_back(flight);
            });
        }
        t += NodeStep;
    }
    seq.Call([this, items] {
        if (grid) grid->SetEnabled(true);
        // Sent once at the end, after the items have faded, and only if there was at least one.
        if (items > 0) ZEventSystem::Dispatch(ZEventType::OnRefreshCacheList);
    });
    return seq;
}

Engine::Routine UIShowAwardsView::PlayCloseAnim() {
    // Flights from an earlier closing must not be waited for. The callbacks of the sequence fill
    // the list again while it plays.
    flights.clear();
    co_await Engine::WaitTween(BuildCloseSequence());
    // The sequence can end while icons are still in the air, so the landing is awaited separately.
    // With no flights the condition holds at once.
    co_await Engine::Until([this] {
        return std::none_of(flights.begin(), flights.end(), [](const PropFlight* f) { return f && f->InFlight(); });
    });
    flights.clear();
    // The follow-up screen is opened before the callback runs, so the callback can count on that
    // request having been made.
    if (next != UIId::None) UIMgr::Instance().Open(next);
    if (onDone.action) Engine::SafeCall("UIShowAwardsView.onDone", onDone.action);
}

// --- controller ---

void UIShowAwardsCtrl::OnOpen(const EventArgs& args) {
    UIShowAwardsView* v = GetView();
    if (!v) return;
    std::vector<ShowAwardInfo> list = ArgAt<std::vector<ShowAwardInfo>>(args, 0);
    // A missing second argument becomes None, which PlayCloseAnim takes as no follow-up screen; a
    // missing callback is likewise skipped there.
    const UIId nextScreen = ArgAt<UIId>(args, 1, UIId::None);
    ActionWrapper done = ArgAt<ActionWrapper>(args, 2);
    v->SetAwards(std::move(list), nextScreen, std::move(done));
}

} // namespace Game
