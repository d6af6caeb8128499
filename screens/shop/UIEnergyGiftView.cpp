/*
 * Shows a window of consecutive energy gifts, lets the player claim the current one by tap or by
 * video, and animates the step to the next. EnergyGiftMgr owns the progress; the view asks it for
 * NextGift on every refresh and tap and keeps no copy. Taps reach the view through the callbacks
 * set in TakeNode, and adverts through the controller's events; both end in ClaimStage, which pays
 * first and then starts one of two routines. While such a routine runs, animating turns further
 * claims away, and RefreshNodes at its end rebuilds the window from the manager's state.
 */
#include "screens/shop/UIEnergyGiftView.h"

#include "board/MergeTouchInput.h"
#include "board/timed/EnergyGiftMgr.h"
#include "core/GameClock.h"
#include "core/Log.h"
#include "core/ResMgr.h"
#include "core/ZEventSystem.h"
#include "core/config/ConfigMgr.h"
#include "engine/anim/RoutineHost.h"
#include "engine/anim/Tween.h"
#include "engine/app/Context.h"
#include "engine/base/Fail.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/FadeGroup.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/UiRect.h"
#include "engine/canvas/UiTweens.h"
#include "engine/io/Assets.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Node.h"
#include "systems/props/PropMgr.h"
#include "ui/GameUtil.h"
#include "ui/UIMgr.h"
#include "ui/UIText.h"
#include "ui/UIViewRoot.h"

#include <fmt/format.h>

#include <algorithm>

namespace Game {

namespace {

using Engine::Ease;
using Engine::Tweens;
using Engine::UiTweens;
using Paths = EnergyGiftPaths;
using NodePaths = EnergyGiftNodePaths;
using AwardPaths = EnergyGiftAwardPaths;

constexpr std::array kScreen = {
    UIBinding{Paths::Backdrop, ""},      UIBinding{Paths::Main, ""},        UIBinding{Paths::Title, "Label"},
    UIBinding{Paths::TimeLeft, "Label"}, UIBinding{Paths::Close, "Button"}, UIBinding{Paths::Awards, ""},
    UIBinding{Paths::Slots[0], ""},      UIBinding{Paths::Slots[1], ""},    UIBinding{Paths::Slots[2], ""},
    UIBinding{Paths::Slots[3], ""},      UIBinding{Paths::Slots[4], ""},    UIBinding{Paths::Slots[5], ""},
};
constexpr std::array kNode = {
    UIBinding{NodePaths::Bg, "Image"},     UIBinding{NodePaths::UnlockBg, "Image"}, UIBinding{NodePaths::Awards, ""},
    UIBinding{NodePaths::Get, "Button"},   UIBinding{NodePaths::GetText, "Label"},  UIBinding{NodePaths::Ad, "Button"},
    UIBinding{NodePaths::AdText, "Label"}, UIBinding{NodePaths::AdMark, ""},        UIBinding{NodePaths::Lock, ""},
    UIBinding{NodePaths::Complete, ""},
};
constexpr std::array kAward = {
    UIBinding{AwardPaths::Icon, "Image"},
    UIBinding{AwardPaths::Count, "Label"},
    UIBinding{AwardPaths::Info, "Button"},
};
// The entries refer to the arrays above, and the span from EnergyGiftTemplates refers to this one.
// All have static storage, so the span can be kept for any length of time.
constexpr std::array kTemplates = {
    UIBoundTemplate{"UI_ENERGY_GIFT", kScreen},
    UIBoundTemplate{"UI_ENERGY_GIFT_NODE", kNode},
    UIBoundTemplate{"UI_ENERGY_GIFT_NODE_AWARD", kAward},
};

Engine::UiRect* RectOf(Engine::Node* node) {
    return node ? node->Get<Engine::UiRect>() : nullptr;
}

void SetScale(Engine::Node* node, float scale) {
    if (node) node->SetLocalScale(scale);
}

EnergyGiftMgr& Gifts() {
    return EnergyGiftMgr::Instance();
}

} // namespace

void RegisterEnergyGiftScreen(Engine::ComponentRegistry& registry) {
    registry.Register<UIEnergyGiftView>("UIEnergyGiftView");
    registry.Register<UIEnergyGiftNodeWidget>("UIEnergyGiftNodeWidget");
    registry.Register<UIEnergyGiftNodeAward>("UIEnergyGiftNodeAward");
    UIControllers::Register<UIEnergyGiftCtrl>(UIId::EnergyGift);
}

std::span<const UIBoundTemplate> EnergyGiftTemplates() {
    return kTemplates;
}

// --- award icon ---

Engine::Image* UIEnergyGiftNodeAward::Icon() {
    return UIBindings::Element(GetNode(), icon, AwardPaths::Icon);
}

Engine::Label* UIEnergyGiftNodeAward::Count() {
    return UIBindings::Element(GetNode(), count, AwardPaths::Count);
}

Engine::Button* UIEnergyGiftNodeAward::Info() {
    return UIBindings::Element(GetNode(), info, AwardPaths::Info);
}

Engine::UiRect* UIEnergyGiftNodeAward::Rect() {
    return RectOf(GetNode());
}

Engine::FadeGroup* UIEnergyGiftNodeAward::Cg() {
    return GetNode() ? GetNode()->GetOrAdd<Engine::FadeGroup>() : nullptr;
}

// Props read as a gain and items as a quantity: 5 of a prop gives "+5", 5 of an item gives "x5". A
// count below 1 gives no text.
std::string UIEnergyGiftNodeAward::CountText(const MergeGiftAward& award) {
    if (award.count < 1) return {};
    return award.isProp ? fmt::format("+{0}", award.count) : fmt::format("x{0}", award.count);
}

// Returns -1 when there is no resource manager or the item has no config; FitIcon then hides the
// image.
int UIEnergyGiftNodeAward::SpriteOf(const MergeGiftAward& award) {
    ResMgr* res = ResMgr::Instance();
    if (!res) return -1;
    if (award.isProp) return res->GetSprite(PropMgr::GetPropSprite(static_cast<PropType>(award.id)));
    const auto* config = ConfigMgr::Instance().GetItemConfig(award.id, award.level);
    return config ? res->GetEntitySprite(config->sprite()) : -1;
}

// Gives the image its sprite's own size and then scales the node, so that the longer side measures
// side and the proportions stay. A 200 x 100 sprite with side 80 gets scale 0.4 and appears as 80
// x 40. Without a sprite asset the size and scale are left as they were.
void UIEnergyGiftNodeAward::FitIcon(Engine::Image* image, int sprite, float side) {
    if (!image) return;
    image->SetSpriteId(sprite);
    image->SetEnabled(sprite >= 0);
    const Engine::SpriteAsset* asset = Engine::Ctx().assets ? Engine::Ctx().assets->Sprite(sprite) : nullptr;
    Engine::UiRect* rect = RectOf(image->GetNode());
    if (!rect || !asset) return;
    rect->SetSize(asset->size);
    const float longest = std::max(asset->size.x, asset->size.y);
    image->GetNode()->SetLocalScale(longest > 0 ? side / longest : 1);
}

void UIEnergyGiftNodeAward::Show(const MergeGiftAward& award) {
    FitIcon(Icon(), SpriteOf(award), award.isProp ? PropIconSide : ItemIconSide);
    if (Engine::Label* label = Count()) label->SetText(CountText(award));
}

// The tap is subscribed once and calls whatever infoAction holds at that moment, so a reused icon
// can be given a new action without stacking a second handler. An empty action hides the button.
void UIEnergyGiftNodeAward::SetInfoAction(std::function<void()> action) {
    infoAction = std::move(action);
    Engine::Button* button = Info();
    if (button && !infoSub.Connected()) {
        infoSub = UIBindings::OnTap(button, Life().Token(), [this] {
            if (infoAction) Engine::SafeCall("UIEnergyGiftNodeAward.info", infoAction);
        });
    }
    UIBindings::SetShown(button, static_cast<bool>(infoAction));
}

// --- gift node ---

Engine::Node* UIEnergyGiftNodeWidget::GetBtn() {
    return UIBindings::Find(GetNode(), NodePaths::Get);
}

Engine::Node* UIEnergyGiftNodeWidget::AdBtn() {
    return UIBindings::Find(GetNode(), NodePaths::Ad);
}

Engine::Node* UIEnergyGiftNodeWidget::AdMark() {
    return UIBindings::Find(GetNode(), NodePaths::AdMark);
}

Engine::Node* UIEnergyGiftNodeWidget::LockGo() {
    return UIBindings::Find(GetNode(), NodePaths::Lock);
}

Engine::Node* UIEnergyGiftNodeWidget::CompleteGo() {
    return UIBindings::Find(GetNode(), NodePaths::Complete);
}

Engine::Image* UIEnergyGiftNodeWidget::UnlockBg() {
    return UIBindings::Element(GetNode(), unlockBg, NodePaths::UnlockBg);
}

Engine::Label* UIEnergyGiftNodeWidget::GetTxt() {
    return UIBindings::Element(GetNode(), getTxt, NodePaths::GetText);
}

Engine::Label* UIEnergyGiftNodeWidget::AdTxt() {
    return UIBindings::Element(GetNode(), adTxt, NodePaths::AdText);
}

Engine::UiRect* UIEnergyGiftNodeWidget::Rect() {
    return RectOf(GetNode());
}

// Runs its body once per widget, although SetStage calls it each time; a second pass would
// subscribe again. The handlers look at onGet and onAd when the tap comes, so the callbacks may be
// set before or after binding.
void UIEnergyGiftNodeWidget::Bind() {
    if (bound) return;
    bound = true;
    const Engine::LifetimeToken token = Life().Token();
    Engine::Node* get = GetBtn();
    getSub = UIBindings::OnTap(get ? get->GetOrAdd<Engine::Button>() : nullptr, token, [this] {
        if (onGet) Engine::SafeCall("UIEnergyGiftNodeWidget.onGet", onGet, *this);
    });
    Engine::Node* ad = AdBtn();
    adSub = UIBindings::OnTap(ad ? ad->GetOrAdd<Engine::Button>() : nullptr, token, [this] {
        if (onAd) Engine::SafeCall("UIEnergyGiftNodeWidget.onAd", onAd, *this);
    });
}

void UIEnergyGiftNodeWidget::OnDestroyed() {
    getSub.Release();
    adSub.Release();
}

void UIEnergyGiftNodeWidget::RefreshTexts() {
    UIText::SetText(GetTxt(), FreeKey);
    UIText::SetText(AdTxt(), FreeKey);
}

// Spawns one icon and also records awardWidth, the width after scaling, which SetStage needs to
// place the row. Both the lasting icons and the short-lived flying copies come from here; the
// caller decides whether to keep the result in awards.
UIEnergyGiftNodeAward* UIEnergyGiftNodeWidget::MakeAward(Engine::Node* parent) {
    ResMgr* res = ResMgr::Instance();
    Engine::Node* spawned = res && parent ? res->Spawn(PrefabName::UI_ENERGY_GIFT_NODE_AWARD, parent) : nullptr;
    UIEnergyGiftNodeAward* award = spawned ? spawned->GetOrAdd<UIEnergyGiftNodeAward>() : nullptr;
    if (!award) {
        Log::Error("UIEnergyGiftNodeWidget.MakeAward failed, no award template");
        return nullptr;
    }
    spawned->SetLocalScale(AwardScale);
    if (Engine::UiRect* rect = award->Rect()) awardWidth = rect->Size().x * AwardScale;
    return award;
}

// Centre of icon i in a row of c icons of width w, centred on 0, with neighbours overlapping by
// AwardOverlap. If the overlap were 10, three icons of width 100 would make a row of 280, with
// centres at -90, 0 and 90. A single icon lands on 0.
float UIEnergyGiftNodeWidget::AwardX(int i, int c, float w) {
    const float fi = static_cast<float>(i), fc = static_cast<float>(c);
    return w / 2 + (w - AwardOverlap) * fi - (w * fc - AwardOverlap * (fc - 1)) / 2;
}

// Fits the widget to a gift. It must come before RefreshState, which reads stage and decides
// between the two buttons by NeedsVideo. Widgets are reused for different gifts, so everything
// that depends on the gift is set again here.
void UIEnergyGiftNodeWidget::SetStage(int value) {
    Bind();
    stage = value;
    const EnergyGiftConfig& config = Gifts().GetGift(stage);
    const int c = static_cast<int>(config.awards.size());
    Engine::Node* parent = UIBindings::Find(GetNode(), NodePaths::Awards);
    // The list of icons only grows: a gift with fewer awards than the last one hides the surplus
    // below. If an icon cannot be made, the row is laid out for those that exist.
    while (static_cast<int>(awards.size()) < c) {
        UIEnergyGiftNodeAward* award = MakeAward(parent);
        if (!award) break;
        awards.emplace_back(award);
    }
    shownAwards = std::min(c, static_cast<int>(awards.size()));
    for (int i = 0; i < static_cast<int>(awards.size()); ++i) {
        UIEnergyGiftNodeAward* award = awards[static_cast<std::size_t>(i)].Get();
        if (!award) continue;
        const bool shown = i < shownAwards;
        award->GetNode()->SetActive(shown);
        if (!shown) continue;
        const MergeGiftAward& a = config.awards[static_cast<std::size_t>(i)];
        award->Show(a);
        std::function<void()> info;
        // Only items open the info screen; for a prop the action stays empty, which hides its info
        // button. The id and level are captured by value, so the action doesn't depend on the
        // config reference.
        if (!a.isProp)
            info = [id = a.id, level = a.level] {
                GameUtil::PlayClickSound();
                UIMgr::Instance().Open(UIId::EntityInfo, Args(id, level));
            };
        award->SetInfoAction(std::move(info));
        if (Engine::UiRect* rect = award->Rect()) rect->SetAnchorPos({AwardX(i, shownAwards, awardWidth), 0});
        award->GetNode()->SetLocalScale(AwardScale);
        if (Engine::FadeGroup* group = award->Cg()) group->SetAlpha(1);
    }
    videoPlace = config.videoType;
    UIBindings::SetShown(AdMark(), NeedsVideo());
}

// Puts the widget into its resting state for the manager's current progress. With NextGift at 2,
// gift 2 is open and an unclaimed gift 3 is locked. It also undoes what the animations leave
// behind, such as a lock scaled to 0 or a button at 0.4, so it has to run before a widget is
// reused.
void UIEnergyGiftNodeWidget::RefreshState() {
    const int cur = Gifts().NextGift();
    const bool claimed = Gifts().IsClaimed(stage);
    const bool locked = !claimed && cur < stage;
    UIBindings::SetShown(LockGo(), locked);
    if (Engine::Image* image = UnlockBg()) image->SetAlpha(locked ? 0.f : 1.f);
    UIBindings::SetShown(GetBtn(), !claimed && !NeedsVideo());
    UIBindings::SetShown(AdBtn(), !claimed && NeedsVideo());
    // A later gift's button stays under its lock, dimmed: a tap on it only tells the order.
    for (Engine::Node* button : {GetBtn(), AdBtn()})
        if (Engine::Image* image = button ? button->Get<Engine::Image>() : nullptr) {
            // The colour is read only on the first pass, before anything is dimmed. Reading it
            // later could pick up the shaded colour, and each refresh would then darken the button
            // further.
            if (!buttonColorKnown) openButtonColor = image->GetColor();
            const Engine::Color c = openButtonColor;
            image->SetColor(locked ? Engine::Color{c.r * LockedShade, c.g * LockedShade, c.b * LockedShade, c.a} : c);
        }
    buttonColorKnown = true;
    UIBindings::SetShown(CompleteGo(), claimed);
    for (Engine::Node* node : {GetBtn(), AdBtn(), CompleteGo(), LockGo()})
        SetScale(node, 1);
}

void UIEnergyGiftNodeWidget::FlyAwards(Engine::Tween& sequence, float& t) {
    const EnergyGiftConfig& config = Gifts().GetGift(stage);
    Engine::Node* parent = UIBindings::Find(GetNode(), NodePaths::Awards);
    for (int i = 0; i < shownAwards && i < static_cast<int>(config.awards.size()); ++i) {
        UIEnergyGiftNodeAward* from = awards[static_cast<std::size_t>(i)].Get();
        Engine::UiRect* fromRect = from ? from->Rect() : nullptr;
        if (!fromRect) continue;
        UIEnergyGiftNodeAward* copy = MakeAward(parent);
        Engine::UiRect* rect = copy ? copy->Rect() : nullptr;
        Engine::FadeGroup* group = copy ? copy->Cg() : nullptr;
        if (!rect || !group) continue;
        copy->Show(config.awards[static_cast<std::size_t>(i)]);
        // Hides the info button on the copy.
        copy->SetInfoAction(nullptr);
        rect->SetAnchorPos(fromRect->AnchorPos());
        group->SetAlpha(1);
        const float at = t + 0.05f * static_cast<float>(i);
        sequence.At(at, UiTweens::AnchorMoveY(rect, fromRect->AnchorPos().y + 200, 0.7f).Ease(Ease::OutCubic));
        sequence.At(at + 0.5f, UiTweens::Fade(group, 0, 0.2f).Ease(Ease::Linear));
        // A Ref instead of a raw pointer, since the node may be destroyed before the callback
        // runs.
        Engine::Ref<Engine::Node> node = copy->GetNode();
        sequence.CallAt(at + 0.7f, [node] {
            if (Engine::Node* n = node.Get()) n->Destroy();
        });
    }
    t += 0.7f;
}

// Adds the claim to the sequence and moves t on by 1.1 s: 0.7 for the awards, 0.2 for the button
// shrinking away and 0.2 for the complete mark growing in. The mark is set to 0.4 at once, while
// it is still hidden, so that it grows from there when it appears.
void UIEnergyGiftNodeWidget::PlayClaim(Engine::Tween& sequence, float& t) {
    Engine::Node* complete = CompleteGo();
    SetScale(complete, 0.4f);
    FlyAwards(sequence, t);
    Engine::Node* get = GetBtn();
    // The widget still shows its state from before the claim, so the active button is the one that
    // was used: get for a free gift, otherwise the advert button.
    Engine::Node* target = get && get->IsActiveSelf() ? get : AdBtn();
    if (target) sequence.At(t, Tweens::Scale(target, 0.4f, 0.2f).Ease(Ease::InBack));
    Engine::Ref<Engine::Node> targetRef = target, completeRef = complete;
    sequence.CallAt(t + 0.2f, [targetRef, completeRef] {
        UIBindings::SetShown(targetRef.Get(), false);
        UIBindings::SetShown(completeRef.Get(), true);
    });
    t += 0.2f;
    if (complete) sequence.At(t, Tweens::Scale(complete, 1, 0.2f).Ease(Ease::OutBack));
    t += 0.2f;
}

// Takes t by value, so the caller's clock doesn't move and the unlock can overlap other steps. The
// lock shrinks to 0.4 and is then set to 0; the next RefreshState restores its scale. The buttons
// return to their open colour only if RefreshState has already recorded it.
void UIEnergyGiftNodeWidget::PlayUnlock(Engine::Tween& sequence, float t) {
    Engine::Image* bg = UnlockBg();
    if (bg) bg->SetAlpha(0);
    if (Engine::Node* lock = LockGo()) {
        sequence.At(t, Tweens::Scale(lock, 0.4f, 0.2f).Ease(Ease::InBack));
        Engine::Ref<Engine::Node> lockRef = lock;
        sequence.CallAt(t + 0.2f, [lockRef] { SetScale(lockRef.Get(), 0); });
    }
    if (bg) sequence.At(t, UiTweens::Fade(bg, 1, 0.2f).Ease(Ease::Linear));
    for (Engine::Node* button : {GetBtn(), AdBtn()})
        if (Engine::Image* image = button ? button->Get<Engine::Image>() : nullptr; image && buttonColorKnown)
            sequence.At(t, UiTweens::Tint(image, openButtonColor, 0.2f).Ease(Ease::Linear));
}

// --- view ---

int UIEnergyGiftView::FirstShown(int cur, int count) {
    const int last = std::max(0, count - WindowSize);
    return cur >= 0 ? std::min(cur, last) : last;
}

void UIEnergyGiftView::Bind() {
    root = GetNode();
}

void UIEnergyGiftView::Unbind() {
    closeSub.Release();
    root.Reset();
    mainRect.Reset();
    titleTxt.Reset();
    timeLeftTxt.Reset();
    nodes.clear();
    nodePool.clear();
    allNodes.clear();
}

Engine::Label* UIEnergyGiftView::TimeLeftTxt() {
    return UIBindings::Element(root, timeLeftTxt, Paths::TimeLeft);
}

Engine::Node* UIEnergyGiftView::CloseBtn() {
    return UIBindings::Find(root.Get(), Paths::Close);
}

void UIEnergyGiftView::OnCreate() {
    Engine::Node* close = CloseBtn();
    closeSub = UIBindings::OnTap(close ? close->GetOrAdd<Engine::Button>() : nullptr, Life().Token(), [] {
        GameUtil::PlayClickSound();
        UIMgr::Instance().Close(UIId::EnergyGift);
    });
}

// Goes through allNodes so that pooled widgets change their texts as well as the visible ones.
void UIEnergyGiftView::RefreshTexts() {
    UIText::SetText(UIBindings::Element(root, titleTxt, Paths::Title), TitleKey);
    for (const auto& ref : allNodes)
        if (UIEnergyGiftNodeWidget* node = ref.Get()) node->RefreshTexts();
}

Engine::Routine UIEnergyGiftView::PlayOpenAnim() {
    return GameUtil::PunchScaleRoutine(UIBindings::Element(root, mainRect, Paths::Main));
}

Engine::Routine UIEnergyGiftView::PlayCloseAnim() {
    return GameUtil::EmptySequenceRoutine(UIBindings::Element(root, mainRect, Paths::Main));
}

// Clearing videoStage drops any claim left waiting from an earlier showing. The Block here is
// paired with the Unblock in OnHide.
void UIEnergyGiftView::OnShow() {
    videoStage = -1;
    RefreshNodes();
    lastTickTime = GameClock::EngineTime();
    RefreshTimeLeft();
    MergeTouchInput::Instance().Block();
    AnalyticsMgr::ReportVideoStage(AdStage::Appear, AdPlacement::energygift);
}

// With videoStage at -1, a video that ends after the screen is hidden claims nothing here.
void UIEnergyGiftView::OnHide() {
    videoStage = -1;
    MergeTouchInput::Instance().Unblock();
}

void UIEnergyGiftView::OnTick() {
    if (GameClock::EngineTime() - lastTickTime < CountdownSeconds) return;
    lastTickTime = GameClock::EngineTime();
    RefreshTimeLeft();
}

// Counts to the next midnight of the game clock: at 22:30 the label gets 5400 seconds. The lower
// bound of 0 keeps a negative duration from being formatted.
void UIEnergyGiftView::RefreshTimeLeft() {
    Engine::Label* label = TimeLeftTxt();
    if (!label) return;
    const DateTime midnight = GameClock::TodayAt(0, 0, 0).AddDays(1);
    label->SetText(GameUtil::FormatDuration(std::max(0.0, midnight.SecondsSince(GameClock::Now()))));
}

// The positions come from placeholder rects in the template, so the layout can change without
// code. The range check protects the index into Slots; a bad slot or a missing rect gives the
// origin.
Engine::Vec2 UIEnergyGiftView::SlotPos(int slot) {
    if (slot < 0 || slot >= WindowSize) return {0, 0};
    Engine::UiRect* rect = UIBindings::FindAs<Engine::UiRect>(root.Get(), Paths::Slots[static_cast<std::size_t>(slot)]);
    return rect ? rect->AnchorPos() : Engine::Vec2{0, 0};
}

// Takes a pooled widget if one is still alive and spawns one otherwise. Pool entries whose widget
// has been destroyed are dropped on the way. The callbacks are set only at spawning, because a
// pooled widget keeps them. The caller must still set position, stage and state.
UIEnergyGiftNodeWidget* UIEnergyGiftView::TakeNode() {
    UIEnergyGiftNodeWidget* node = nullptr;
    while (!nodePool.empty() && !node) {
        node = nodePool.front().Get();
        nodePool.pop_front();
    }
    if (!node) {
        ResMgr* res = ResMgr::Instance();
        Engine::Node* parent = UIBindings::Find(root.Get(), Paths::Awards);
        Engine::Node* spawned = res && parent ? res->Spawn(PrefabName::UI_ENERGY_GIFT_NODE, parent) : nullptr;
        node = spawned ? spawned->GetOrAdd<UIEnergyGiftNodeWidget>() : nullptr;
        if (!node) {
            Log::Error("UIEnergyGiftView.TakeNode failed, no gift node");
            return nullptr;
        }
        node->onGet = [this](UIEnergyGiftNodeWidget& n) { OnGetClick(n); };
        node->onAd = [this](UIEnergyGiftNodeWidget& n) { OnAdClick(n); };
        allNodes.emplace_back(node);
    }
    node->GetNode()->SetActive(true);
    node->GetNode()->SetLocalScale(1);
    node->RefreshTexts();
    return node;
}

// The widget must also leave nodes, as in RecycleAllNodes and ShiftAnimation; otherwise the next
// RefreshNodes would put it in the pool twice and two slots could share it.
void UIEnergyGiftView::RecycleNode(UIEnergyGiftNodeWidget* node) {
    if (!node) return;
    node->GetNode()->SetActive(false);
    node->GetNode()->SetLocalScale(1);
    nodePool.emplace_back(node);
}

void UIEnergyGiftView::RecycleAllNodes() {
    for (const auto& ref : nodes)
        RecycleNode(ref.Get());
    nodes.clear();
}

// Rebuilds the whole window from the manager. The old widgets go to the pool first, so TakeNode
// can reuse them instead of spawning more. With fewer gifts than slots, the remaining slots stay
// empty.
void UIEnergyGiftView::RefreshNodes() {
    const int count = Gifts().GetGiftCount();
    const int cur = Gifts().NextGift();
    RecycleAllNodes();
    const int first = FirstShown(cur, count);
    for (int i = 0; i < WindowSize; ++i) {
        const int stage = first + i;
        if (stage >= count) break;
        UIEnergyGiftNodeWidget* node = TakeNode();
        if (!node) break;
        nodes.emplace_back(node);
        if (Engine::UiRect* rect = node->Rect()) rect->SetAnchorPos(SlotPos(i));
        node->SetStage(stage);
        node->RefreshState();
    }
}

// An entry is null when its widget has been destroyed; the indexes still match the window's order.
std::vector<UIEnergyGiftNodeWidget*> UIEnergyGiftView::Nodes() const {
    std::vector<UIEnergyGiftNodeWidget*> out;
    for (const auto& ref : nodes)
        out.push_back(ref.Get());
    return out;
}

void UIEnergyGiftView::OnGetClick(UIEnergyGiftNodeWidget& node) {
    GameUtil::PlayClickSound();
    if (animating) return;
    const int cur = Gifts().NextGift();
    if (node.Stage() != cur) {
        GameUtil::ShowNotice(WrongStageKey);
        return;
    }
    // A gift that needs a video can be claimed only through OnAdClick and the end of its video.
    if (node.NeedsVideo()) return;
    ClaimStage(cur);
}

void UIEnergyGiftView::OnAdClick(UIEnergyGiftNodeWidget& node) {
    GameUtil::PlayClickSound();
    if (animating) return;
    const int cur = Gifts().NextGift();
    if (node.Stage() != cur) {
        GameUtil::ShowNotice(WrongStageKey);
        return;
    }
    // Only a video that is shown is this screen's to answer; without one the advert flow tells the player.
    if (AnalyticsMgr::IsVideoReady(AdPlacement::energygift)) videoStage = cur;
    AnalyticsMgr::ShowVideo(AdPlacement::energygift, VideoAdSource::EnergyGift);
}

// Claims the gift remembered by OnAdClick. Results for another placement or source, or with no
// gift waiting, are ignored. videoStage is cleared before the claim, so a second report of the
// same video finds nothing to claim.
void UIEnergyGiftView::OnVideoAdOver(AdPlacement place, VideoAdSource source) {
    if (place != AdPlacement::energygift || source != VideoAdSource::EnergyGift || videoStage < 0) return;
    const int stage = videoStage;
    videoStage = -1;
    if (Gifts().NextGift() != stage) {
        // The day turned over while the video ran: its gift is gone with the old day.
        Log::Warn("UIEnergyGiftView: the video of gift {0} ended after the gift was no longer current", stage);
        return;
    }
    ClaimStage(stage);
}

void UIEnergyGiftView::OnVideoAdCancel() {
    videoStage = -1;
}

void UIEnergyGiftView::OnDayReset() {
    RefreshTimeLeft();
    // A claim that is being animated lays the window out again when it ends.
    if (!animating) RefreshNodes();
}

// Returns whether the gift was paid, not whether an animation was played. The payment comes first,
// so the animations only show a claim that has already gone through. When it is refused, the
// window is rebuilt to match the manager.
bool UIEnergyGiftView::ClaimStage(int stage) {
    if (animating) return false;
    if (!Gifts().PayGift(stage)) {
        RefreshNodes();
        return false;
    }
    const int count = Gifts().GetGiftCount();
    Engine::Routines* host = Engine::Ctx().routines.get();
    const bool first = !nodes.empty() && nodes.front() && nodes.front()->Stage() == stage;
    int index = -1;
    for (int i = 0; i < static_cast<int>(nodes.size()); ++i)
        if (nodes[static_cast<std::size_t>(i)] && nodes[static_cast<std::size_t>(i)]->Stage() == stage) index = i;
    // The gift is paid by now, so if no routine can run or the gift has no widget, the new state
    // is shown at once and the claim still counts.
    if (!host || index < 0) {
        RefreshNodes();
        return true;
    }
    animating = true;
    // The window shifts only if a gift lies beyond it and the claimed one is in the first slot.
    // With 10 gifts and a window of 6, claiming gift 3 brings in gift 9; claiming gift 4 has
    // nothing further to bring in, so the widgets stay where they are.
    if (stage + WindowSize < count && first)
        host->Global().Start(Life().Token(), ShiftAnimation());
    else
        host->Global().Start(Life().Token(), ClaimLastAnimation(index));
    return true;
}

// For a claim that doesn't move the window: the awards fly from the widget at index, and the
// closing RefreshNodes then shows it as claimed and the next gift as open. The widget is moved
// last among its siblings so that its awards are drawn over the others.
Engine::Routine UIEnergyGiftView::ClaimLastAnimation(int index) {
    InputBlockScope block;
    Engine::Tween sequence = Tweens::Sequence(Life().Token());
    float t = 0;
    if (UIEnergyGiftNodeWidget* node = nodes[static_cast<std::size_t>(index)].Get()) {
        node->GetNode()->MoveToLast();
        node->FlyAwards(sequence, t);
    }
    co_await Engine::WaitTween(sequence);
    block.Release();
    animating = false;
    RefreshNodes();
}

// Removes the claimed widget, unlocks the next, slides the rest up one slot and brings a new one
// into the last slot. It relies on PayGift having moved the progress on, since next is read here
// and gives the incoming gift: after gift 3 is claimed with a window of 6, next is 4 and the new
// widget shows gift 9.
Engine::Routine UIEnergyGiftView::ShiftAnimation() {
    InputBlockScope block;
    Engine::Tween sequence = Tweens::Sequence(Life().Token());
    const int next = Gifts().NextGift();
    // Taken out of nodes before the slide, so that index i in the loop below is already the slot
    // each remaining widget moves to. The callback recycles it once it has shrunk away.
    Engine::Ref<UIEnergyGiftNodeWidget> removed = nodes.front();
    nodes.erase(nodes.begin());

    UIEnergyGiftNodeWidget* incoming = TakeNode();
    if (incoming) {
        // TakeNode activates the widget, so it is hidden again until its turn; it waits in the
        // last slot at scale 0.4.
        incoming->GetNode()->SetActive(false);
        if (Engine::UiRect* rect = incoming->Rect()) rect->SetAnchorPos(SlotPos(WindowSize - 1));
        incoming->GetNode()->SetLocalScale(0.4f);
        incoming->SetStage(next + WindowSize - 1);
        incoming->RefreshState();
    }

    float t = 0;
    if (UIEnergyGiftNodeWidget* node = removed.Get()) {
        // Above its neighbours, so that its awards rise over them.
        node->GetNode()->MoveToLast();
        node->PlayClaim(sequence, t);
        sequence.At(t, Tweens::Scale(node->GetNode(), 0, 0.2f).Ease(Ease::InBack));
        sequence.CallAt(t + 0.2f, [this, removed] { RecycleNode(removed.Get()); });
    }
    if (!nodes.empty() && nodes.front()) nodes.front()->PlayUnlock(sequence, t);
    t += 0.2f;
    for (int i = 0; i < static_cast<int>(nodes.size()); ++i)
        if (UIEnergyGiftNodeWidget* node = nodes[static_cast<std::size_t>(i)].Get(); node && node->Rect())
            sequence.At(t + 0.1f * static_cast<float>(i),
                        UiTweens::AnchorMove(node->Rect(), SlotPos(i), 0.28f).Ease(Ease::OutQuad));
    // Times the newcomer to appear 0.1 s before the last slide ends. With five widgets and t =
    // 1.3, the last slide runs from 1.7 to 1.98, and t becomes 1.88.
    t += 0.1f * static_cast<float>(nodes.size()) + 0.28f - 0.2f;
    if (incoming) {
        Engine::Ref<Engine::Node> in = incoming->GetNode();
        sequence.CallAt(t, [in] { UIBindings::SetShown(in.Get(), true); });
        sequence.At(t, Tweens::Scale(incoming->GetNode(), 1, 0.2f).Ease(Ease::OutBack));
    }
    co_await Engine::WaitTween(sequence);
    // Added only now, because the slide loop would otherwise have moved it too. It has to be in
    // nodes before RefreshNodes, which recycles only the widgets listed there.
    if (incoming) nodes.emplace_back(incoming);
    block.Release();
    animating = false;
    RefreshNodes();
}

// --- controller ---

void UIEnergyGiftCtrl::OnOpened() {
    // Missing arguments become None, which the view's check rejects, so an incomplete event claims
    // nothing.
    ZEventSystem::Regist(ZEventType::OnVideoAdOver, this, ZeventHandler::For(this, [this](const EventArgs& args) {
                             if (UIEnergyGiftView* v = GetView())
                                 v->OnVideoAdOver(ArgAt<AdPlacement>(args, 0, AdPlacement::None),
                                                  ArgAt<VideoAdSource>(args, 1, VideoAdSource::None));
                         }));
    ZEventSystem::Regist(ZEventType::OnVideoAdCancel, this, ZeventHandler::For(this, [this](const EventArgs&) {
                             if (UIEnergyGiftView* v = GetView()) v->OnVideoAdCancel();
                         }));
    ZEventSystem::Regist(ZEventType::OnRefreshEnergyGift, this, ZeventHandler::For(this, [this](const EventArgs&) {
                             if (UIEnergyGiftView* v = GetView()) v->OnDayReset();
                         }));
}

// Each handler is removed under the same event and owner it was registered with; an event added in
// OnOpened needs its line here too.
void UIEnergyGiftCtrl::OnClosed() {
    ZEventSystem::Unregist(ZEventType::OnVideoAdOver, this);
    ZEventSystem::Unregist(ZEventType::OnVideoAdCancel, this);
    ZEventSystem::Unregist(ZEventType::OnRefreshEnergyGift, this);
}

} // namespace Game
