/*
 * Runs the gift box screen from the flight of the closed box to the tap that closes it. The
 * controller's OnOpen stores the start point and the contents in the view, OnShow resets what an
 * earlier showing left and starts the flight, and the two tap handlers drive the reveal and the
 * close. The flags revealed and granted are kept apart because awards can be granted without a
 * reveal, when the screen is hidden early. Award tiles are pooled between showings, and the
 * routines and tweens are tied to the view's lifetime token.
 */
#include "screens/shop/UIGiftBoxView.h"

#include "board/MergeTouchInput.h"
#include "core/Log.h"
#include "core/ParticleMgr.h"
#include "core/ResMgr.h"
#include "engine/anim/RoutineHost.h"
#include "engine/anim/Tween.h"
#include "engine/app/Context.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/FadeGroup.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/UiRect.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Node.h"
#include "screens/shop/UIEnergyGiftView.h"
#include "ui/GameUtil.h"
#include "ui/UIMgr.h"
#include "ui/UIText.h"
#include "ui/UIViewRoot.h"

#include <algorithm>
#include <string>

namespace Game {

namespace {

using Engine::Ease;
using Engine::Tweens;
using Engine::Vec2;
using Paths = GiftBoxPaths;
using AwardPaths = GiftBoxAwardPaths;

constexpr std::array kScreen = {
    UIBinding{Paths::Content, "FadeGroup"},
    UIBinding{Paths::Top, ""},
    UIBinding{Paths::Title, "Label"},
    UIBinding{Paths::Box, ""},
    UIBinding{Paths::Prizes, ""},
    UIBinding{Paths::Claim, "Button"},
    UIBinding{Paths::ClaimText, "Label"},
    UIBinding{Paths::Continue, "Button"},
    UIBinding{Paths::ContinueText, "Label"},
};
constexpr std::array kAward = {
    UIBinding{AwardPaths::Icon, "Image"},
    UIBinding{AwardPaths::Count, "Label"},
};
constexpr std::array kTemplates = {
    UIBoundTemplate{"UI_GIFT_BOX", kScreen},
    UIBoundTemplate{"UI_GIFT_BOX_AWARD_NODE_WIDGET", kAward},
};

// Passes null through, so callers can chain it onto a node or parent that may be missing.
Engine::UiRect* RectOf(Engine::Node* node) {
    return node ? node->Get<Engine::UiRect>() : nullptr;
}

} // namespace

// The controller goes under UIId::GiftBox, the same id OnContinueClick closes.
void RegisterGiftBoxScreen(Engine::ComponentRegistry& registry) {
    registry.Register<UIGiftBoxView>("UIGiftBoxView");
    registry.Register<UIGiftBoxAwardNodeWidget>("UIGiftBoxAwardNodeWidget");
    UIControllers::Register<UIGiftBoxCtrl>(UIId::GiftBox);
}

// The span views an array with static storage, so callers may keep it.
std::span<const UIBoundTemplate> GiftBoxTemplates() {
    return kTemplates;
}

// --- award node ---

Engine::Image* UIGiftBoxAwardNodeWidget::Icon() {
    return UIBindings::Element(GetNode(), icon, AwardPaths::Icon);
}

Engine::Label* UIGiftBoxAwardNodeWidget::Count() {
    return UIBindings::Element(GetNode(), count, AwardPaths::Count);
}

Engine::UiRect* UIGiftBoxAwardNodeWidget::Rect() {
    return RectOf(GetNode());
}

// Picture and count text come from the energy gift's static helpers, so a change to those also
// changes these tiles.
void UIGiftBoxAwardNodeWidget::SetAward(const MergeGiftAward& award) {
    UIEnergyGiftNodeAward::FitIcon(Icon(), UIEnergyGiftNodeAward::SpriteOf(award), IconSide);
    if (Engine::Label* label = Count()) label->SetText(UIEnergyGiftNodeAward::CountText(award));
}

// --- view ---

Vec2 UIGiftBoxView::FlightPoint(Vec2 start, float t) {
    // The control point sits halfway across and ControlDip below the start, so the box swings down
    // first. From (-400, -600) it is (-200, -900), and at t = 0.5 the box is at (-200, -600),
    // still at its starting height.
    const Vec2 control{start.x * 0.5f, start.y - ControlDip};
    return GameUtil::QuadraticBezier(t, start, control, {0, 0});
}

void UIGiftBoxView::Bind() {
    root = GetNode();
}

void UIGiftBoxView::Unbind() {
    claimSub.Release();
    continueSub.Release();
    // The effect is handed back to ParticleMgr and the pointer cleared, so PlayCollectEffect does
    // nothing afterwards and a later OnCreate can fetch a new one.
    if (collectEffect) ParticleMgr::Instance().ReleaseEffect(collectEffect);
    collectEffect = nullptr;
    root.Reset();
    content.Reset();
    box.Reset();
    titleTxt.Reset();
    claimTxt.Reset();
    continueTxt.Reset();
    awardNodes.clear();
    awardPool.clear();
}

Engine::Node* UIGiftBoxView::ClaimGo() {
    return UIBindings::Find(root.Get(), Paths::Claim);
}

Engine::Node* UIGiftBoxView::ContinueGo() {
    return UIBindings::Find(root.Get(), Paths::Continue);
}

Engine::UiRect* UIGiftBoxView::BoxRect() {
    return UIBindings::Element(root, box, Paths::Box);
}

void UIGiftBoxView::OnCreate() {
    const Engine::LifetimeToken token = Life().Token();
    Engine::Node* claim = ClaimGo();
    claimSub = UIBindings::OnTap(claim ? claim->GetOrAdd<Engine::Button>() : nullptr, token, [this] { OnOpenClick(); });
    Engine::Node* next = ContinueGo();
    continueSub =
        UIBindings::OnTap(next ? next->GetOrAdd<Engine::Button>() : nullptr, token, [this] { OnContinueClick(); });
    // An effect already held is kept, so a repeated call does not fetch a second one.
    if (collectEffect) return;
    collectEffect = ParticleMgr::Instance().Play(PrefabName::EFFECT_TASK_COLLECT, 0, 0, 0, false, nullptr);
    Engine::Node* instance = collectEffect ? collectEffect->Instance() : nullptr;
    if (!instance) return;
    if (Engine::Canvas* canvas = GetCanvas()) {
        collectEffect->SetSortingLayer(canvas->SortLayer());
        // One order above the screen's canvas, so that the sparkle is drawn over the box and the
        // awards.
        collectEffect->SetSortingOrder(canvas->SortOrder() + 1);
    }
    instance->SetParent(GetNode(), false);
    instance->SetLayerRecursive(GetNode()->Layer());
    // Scale and position are local values, so they are set after the reparenting. The instance
    // then stays inactive until CollectEffectRoutine switches it on.
    instance->SetLocalScale(100);
    instance->SetLocalPosition({0, 0, -1});
    instance->SetActive(false);
}

void UIGiftBoxView::RefreshTexts() {
    UIText::SetText(UIBindings::Element(root, titleTxt, Paths::Title), TitleKey, true);
    UIText::SetText(UIBindings::Element(root, claimTxt, Paths::ClaimText), ClaimKey, true);
    UIText::SetText(UIBindings::Element(root, continueTxt, Paths::ContinueText), ContinueKey, true);
}

void UIGiftBoxView::SetStartPoint(Vec2 screen) {
    // Kept as a screen point: converting it needs the finished layout, which OpenBoxRoutine waits
    // for.
    screenStart = screen;
}

void UIGiftBoxView::SetContents(std::vector<MergeGiftAward> awards) {
    // Replaces the previous contents without granting them, and clearing both flags arms the box
    // again. Earlier contents therefore have to be granted first, which OnHide does at the latest.
    contents = std::move(awards);
    granted = false;
    revealed = false;
}

void UIGiftBoxView::OnShow() {
    if (Engine::FadeGroup* group = UIBindings::Element(root, content, Paths::Content)) group->SetAlpha(1);
    UIBindings::SetShown(ClaimGo(), false);
    UIBindings::SetShown(ContinueGo(), false);
    // Tiles of an earlier showing are still active here, as hiding the screen does not recycle
    // them.
    RecycleAllAwardNodes();
    if (collectEffect && collectEffect->Instance()) collectEffect->Instance()->SetActive(false);
    // Paired with the Unblock in OnHide; a change to one has to keep the other in step.
    MergeTouchInput::Instance().Block();
    Engine::Ctx().routines->Global().Start(Life().Token(), OpenBoxRoutine());
}

void UIGiftBoxView::OnHide() {
    MergeTouchInput::Instance().Unblock();
    // After a normal opening granted is already true and this is skipped. An empty box has nothing
    // to hand over and logs nothing.
    if (!granted && !contents.empty()) {
        Log::Warn("UIGiftBoxView: closed before it was opened, its {0} award(s) are granted now", contents.size());
        Grant();
    }
}

// Converts a screen point into the value SetAnchorPos expects. Falls back to (0, 0), the middle
// where the flight ends, when the box has no parent rectangle or the point cannot be converted.
Vec2 UIGiftBoxView::AnchoredAt(Vec2 screen) {
    Engine::UiRect* rect = BoxRect();
    Engine::UiRect* parent = rect ? RectOf(rect->GetNode()->Parent()) : nullptr;
    Vec2 local{0, 0};
    if (!parent || !parent->ScreenToLocal(screen, local)) return {0, 0};
    // The local point counts from the parent's pivot; the anchored point from the box's own anchor.
    const Vec2 offset = rect->GetNode()->LocalPosition().XY() - rect->AnchorPos();
    return local - offset;
}

Engine::Routine UIGiftBoxView::OpenBoxRoutine() {
    // Lives in the coroutine's frame, so it lasts across the waits until the routine returns.
    InputBlockScope block;
    Engine::UiRect* rect = BoxRect();
    if (!rect) {
        // Without a box there is no flight, but the button still has to appear or the contents
        // could not be opened by a tap.
        UIBindings::SetShown(ClaimGo(), true);
        co_return;
    }
    Engine::Ref<Engine::UiRect> boxRef = rect;
    // Hidden during the frame of waiting, so the box is not seen at its old place before it jumps
    // to the start.
    rect->GetNode()->SetActive(false);
    // The screen is laid out before its points are read.
    co_await Engine::WaitFrame();
    // The box may have been destroyed while the routine waited.
    if (!boxRef) co_return;
    startPoint = AnchoredAt(screenStart);
    rect->SetAnchorPos(startPoint);
    // Also undoes the scale of 0 that the reveal of an earlier showing left on the box.
    rect->GetNode()->SetLocalScale(StartScale);
    rect->GetNode()->SetActive(true);
    const Vec2 start = startPoint;
    // The callback captures a Ref and a copy of the start instead of the view, and checks the Ref
    // at each step. Scale grows in line with t: 0.25 at the start, 0.625 at t = 0.5 and 1 at the
    // end.
    Engine::Tween flight = Tweens::Value(Life().Token(), 0.f, 1.f, FlySeconds, [boxRef, start](float t) {
                               Engine::UiRect* r = boxRef.Get();
                               if (!r) return;
                               r->SetAnchorPos(FlightPoint(start, t));
                               r->GetNode()->SetLocalScale(StartScale + (1 - StartScale) * t);
                           }).Ease(Ease::OutSine);
    co_await Engine::WaitTween(flight);
    UIBindings::SetShown(ClaimGo(), true);
}

void UIGiftBoxView::OnOpenClick() {
    GameUtil::PlayClickSound();
    // A further tap still clicks audibly but neither grants nor starts a second reveal.
    if (revealed) return;
    revealed = true;
    UIBindings::SetShown(ClaimGo(), false);
    // Granted before the animation starts, so the player's awards do not depend on the reveal
    // running to its end.
    Grant();
    Engine::Ctx().routines->Global().Start(Life().Token(), RevealRoutine());
}

void UIGiftBoxView::Grant() {
    if (granted) return;
    // Set before the call, so that a Grant reached again from within it returns at once.
    granted = true;
    EnergyGiftMgr::GrantAwards(contents, PropReason, EntityCreateReason::GiftBox);
}

Engine::Routine UIGiftBoxView::RevealRoutine() {
    InputBlockScope block;
    Engine::Tween sequence = Tweens::Sequence(Life().Token());
    if (!contents.empty()) {
        if (Engine::UiRect* rect = BoxRect()) {
            Engine::Node* boxNode = rect->GetNode();
            // The box swells for 0.12 s, then shrinks to nothing by 0.30 s. The sparkle at 0.2 s
            // and the first award at 0.25 s overlap the shrinking on purpose of one continuous
            // burst.
            sequence.At(0, Tweens::Scale(boxNode, 1.15f, 0.12f).Ease(Ease::OutQuad));
            sequence.At(0.12f, Tweens::Scale(boxNode, 0, 0.18f).Ease(Ease::InBack));
        }
        sequence.CallAt(0.2f, [this] { PlayCollectEffect(); });
        // The awards in rows of AwardsPerRow, each row centred, popping in one after another.
        const int n = static_cast<int>(contents.size());
        // Rounds up: 6 awards give (6 + 3) / 4 = 2 rows.
        const int rows = (n + AwardsPerRow - 1) / AwardsPerRow;
        for (int i = 0; i < n; ++i) {
            UIGiftBoxAwardNodeWidget* node = TakeAwardNode();
            Engine::UiRect* rect = node ? node->Rect() : nullptr;
            // A tile that could not be made leaves its place empty; the others keep their
            // positions, and the award itself is already granted.
            if (!rect) continue;
            node->SetAward(contents[static_cast<std::size_t>(i)]);
            const Vec2 size = rect->Size();
            const int row = i / AwardsPerRow;
            // The last row may be shorter and is centred by its own length. With 6 awards of 120
            // by 120, the one at i = 5 is in row 1 of 2 tiles: x = (1 - 0.5) * 144 = 72 and y =
            // (0.5 - 1) * 144 = -72.
            const int inRow = std::min(AwardsPerRow, n - row * AwardsPerRow);
            const float x =
                (static_cast<float>(i % AwardsPerRow) - static_cast<float>(inRow - 1) / 2) * (size.x + AwardGap);
            const float y = (static_cast<float>(rows - 1) / 2 - static_cast<float>(row)) * (size.y + AwardGap);
            rect->SetAnchorPos({x, y});
            node->GetNode()->SetLocalScale(0);
            // Each award starts 0.08 s after the one before, so the sixth starts at 0.65 s and is
            // full size at 0.90 s.
            sequence.At(0.25f + 0.08f * static_cast<float>(i),
                        Tweens::Scale(node->GetNode(), 1, 0.25f).Ease(Ease::OutBack));
        }
    }
    co_await Engine::WaitTween(sequence);
    if (Engine::Node* next = ContinueGo()) {
        next->SetLocalScale(0.6f);
        next->SetActive(true);
        Engine::Tween pop = Tweens::Scale(next, 1, 0.2f).Ease(Ease::OutBack);
        co_await Engine::WaitTween(pop);
    }
}

void UIGiftBoxView::OnContinueClick() {
    GameUtil::PlayClickSound();
    Engine::Node* next = ContinueGo();
    // The button is hidden before Close is called, so a second tap stops here instead of closing
    // again.
    if (!next || !next->IsActiveSelf()) return;
    next->SetActive(false);
    UIMgr::Instance().Close(UIId::GiftBox);
}

UIGiftBoxAwardNodeWidget* UIGiftBoxView::TakeAwardNode() {
    UIGiftBoxAwardNodeWidget* node = nullptr;
    // Pooled references whose tile has been destroyed are dropped on the way; a new tile is
    // spawned when no live one is left.
    while (!awardPool.empty() && !node) {
        node = awardPool.front().Get();
        awardPool.pop_front();
    }
    if (!node) {
        ResMgr* res = ResMgr::Instance();
        Engine::Node* parent = UIBindings::Find(root.Get(), Paths::Prizes);
        Engine::Node* spawned = res && parent ? res->Spawn(PrefabName::UI_GIFT_BOX_AWARD_NODE_WIDGET, parent) : nullptr;
        node = spawned ? spawned->GetOrAdd<UIGiftBoxAwardNodeWidget>() : nullptr;
        if (!node) {
            Log::Error("UIGiftBoxView.TakeAwardNode failed, no award template");
            return nullptr;
        }
    }
    node->GetNode()->SetActive(true);
    awardNodes.emplace_back(node);
    return node;
}

void UIGiftBoxView::RecycleAwardNode(UIGiftBoxAwardNodeWidget* node) {
    if (!node) return;
    // Taken out of the shown list before it enters the pool, so a tile is not in both. This
    // removal also lets the loop in RecycleAllAwardNodes end.
    std::erase_if(awardNodes, [node](const auto& ref) { return ref.Get() == node; });
    node->GetNode()->SetActive(false);
    awardPool.emplace_back(node);
}

void UIGiftBoxView::RecycleAllAwardNodes() {
    while (!awardNodes.empty()) {
        UIGiftBoxAwardNodeWidget* last = awardNodes.back().Get();
        if (!last) {
            awardNodes.pop_back();
            continue;
        }
        RecycleAwardNode(last);
    }
}

std::vector<UIGiftBoxAwardNodeWidget*> UIGiftBoxView::AwardNodes() const {
    std::vector<UIGiftBoxAwardNodeWidget*> out;
    for (const auto& ref : awardNodes)
        if (UIGiftBoxAwardNodeWidget* node = ref.Get()) out.push_back(node);
    return out;
}

void UIGiftBoxView::PlayCollectEffect() {
    if (!collectEffect || !collectEffect->Instance()) return;
    Engine::Ctx().routines->Global().Start(Life().Token(), CollectEffectRoutine());
}

Engine::Routine UIGiftBoxView::CollectEffectRoutine() {
    Engine::Node* instance = collectEffect ? collectEffect->Instance() : nullptr;
    if (!instance) co_return;
    // The effect can be released by Unbind during the wait, so the node is reached through a Ref
    // afterwards.
    Engine::Ref<Engine::Node> ref = instance;
    instance->SetActive(true);
    co_await Engine::WaitGame(CollectSeconds);
    if (Engine::Node* node = ref.Get()) node->SetActive(false);
}

// --- controller ---

void UIGiftBoxCtrl::OnOpen(const EventArgs& args) {
    UIGiftBoxView* v = GetView();
    if (!v) return;
    Vec2 start{0, 0};
    // A first argument of another type leaves the start at (0, 0) without a log line, unlike a
    // wrong second one.
    if (!args.empty()) {
        if (const auto* p3 = args[0].TryGet<Engine::Vec3>())
            start = p3->XY();
        else if (const auto* p2 = args[0].TryGet<Vec2>())
            start = *p2;
    }
    v->SetStartPoint(start);
    std::vector<MergeGiftAward> awards;
    if (args.size() > 1) {
        if (const auto* list = args[1].TryGet<std::vector<MergeGiftAward>>())
            awards = *list;
        else
            Log::Warn("UIGiftBoxCtrl.OnOpen: argument 1 is not a list of awards, the box is empty");
    }
    v->SetContents(std::move(awards));
}

} // namespace Game
