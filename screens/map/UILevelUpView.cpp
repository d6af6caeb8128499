/*
 * Runs the level screen in two looks picked by isLevelUp: an information panel with progress and
 * coming awards, and a celebration after a level-up. The controller sets the flag from the open
 * arguments, OnShow then resets the shared panel, fills the awards and stacks the rows, and the
 * open and close routines animate it. In the celebration the experience block flies in from the
 * top bar and back to it, while the awards fly to the places that hold them. The bar's own block
 * is hidden in between, so the opening and closing routines work as a pair.
 */
#include "screens/map/UILevelUpView.h"

#include "board/MergeTouchInput.h"
#include "core/Log.h"
#include "core/ParticleObject.h"
#include "core/SaveMgr.h"
#include "core/SoundMgr.h"
#include "core/ZEventSystem.h"
#include "core/config/ConfigMgr.h"
#include "engine/anim/Ease.h"
#include "engine/anim/Tween.h"
#include "engine/app/Context.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/UiRect.h"
#include "engine/canvas/UiTweens.h"
#include "engine/scene/Node.h"
#include "engine/scene/Templates.h"
#include "screens/map/ProgressScreens.h"
#include "systems/props/PropMgr.h"
#include "ui/GameUtil.h"
#include "ui/UICommonPropConfigWidget.h"
#include "ui/UIMgr.h"
#include "ui/UITopWidget.h"
#include "ui/UIText.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Game {

namespace {

using Engine::Ease;
using Engine::Tweens;
using Engine::UiTweens;
using Engine::Vec2;
using Key = PlayerDataKey;

// The board screen's reward cache, where board items fly when the board is shown (on the map: its play button).
constexpr std::string_view BoardCacheWidget = "UIGameCacheWidget";

// The accessors further down look up the same LevelUpPaths constants, so a new element needs an
// entry here, an accessor and a reset in Unbind.
constexpr std::array kScreenBindings = {
    UIBinding{LevelUpPaths::Bg, "Image"},
    UIBinding{LevelUpPaths::Main, "Canvas"},
    UIBinding{LevelUpPaths::ExpPos, ""},
    UIBinding{LevelUpPaths::Exp, ""},
    UIBinding{LevelUpPaths::ExpNormal, ""},
    UIBinding{LevelUpPaths::ExpFill, "Image"},
    UIBinding{LevelUpPaths::ExpFull, ""},
    UIBinding{LevelUpPaths::Level, "Label"},
    UIBinding{LevelUpPaths::LevelDesc, ""},
    UIBinding{LevelUpPaths::LevelComplete, "Label"},
    UIBinding{LevelUpPaths::CurLevel, "Label"},
    UIBinding{LevelUpPaths::AwardDesc, ""},
    UIBinding{LevelUpPaths::AwardInfo, "Button"},
    UIBinding{LevelUpPaths::AwardDescText, "Label"},
    UIBinding{LevelUpPaths::Awards, ""},
    UIBinding{LevelUpPaths::NextDesc, ""},
    UIBinding{LevelUpPaths::NextDescText, "Label"},
    UIBinding{LevelUpPaths::NormalRect, ""},
    UIBinding{LevelUpPaths::Normal, "Button"},
    UIBinding{LevelUpPaths::NormalText, "Label"},
    UIBinding{LevelUpPaths::LevelUpRect, ""},
    UIBinding{LevelUpPaths::LevelUpBtn, "Button"},
    UIBinding{LevelUpPaths::LevelUpText, "Label"},
    UIBinding{LevelUpPaths::Show, ""},
    UIBinding{LevelUpPaths::TopEffect, ""},
    UIBinding{LevelUpPaths::BottomEffect, ""},
};

constexpr std::array kAwardBindings = {
    UIBinding{CommonPropConfigPaths::Icon, "Image"},
    UIBinding{CommonPropConfigPaths::Info, "Button"},
    UIBinding{CommonPropConfigPaths::Count, "Label"},
};

// BoundTemplates returns a span over this array, so it has to stay at namespace scope and not
// become a local.
const std::array kTemplates = {
    UIBoundTemplate{"UI_LEVEL_UP", kScreenBindings},
    UIBoundTemplate{UILevelUpView::AwardTemplate, kAwardBindings},
};

// Passes null through, so callers can chain a lookup that may fail without a check of their own.
Engine::UiRect* RectOf(Engine::Node* node) {
    return node ? node->Get<Engine::UiRect>() : nullptr;
}

// A missing rect counts as height 0, so LayoutPanel simply leaves no room for it.
float HeightOf(const Engine::UiRect* rect) {
    return rect ? rect->Size().y : 0;
}

void SetScale(Engine::UiRect* rect, Engine::Vec3 scale) {
    if (rect) rect->GetNode()->SetLocalScale(scale);
}

void SetScale(Engine::UiRect* rect, float scale) {
    SetScale(rect, Engine::Vec3{scale, scale, scale});
}

// A scale to 1 (or to) of a rect in a sequence; nothing for a missing rect.
void ScaleAt(Engine::Tween& sequence, float at, Engine::UiRect* rect, float to, float seconds, Ease ease) {
    // The time at is in seconds from the start of the sequence, so calls with overlapping times
    // run side by side.
    if (rect) sequence.At(at, Tweens::Scale(rect->GetNode(), to, seconds).Ease(ease));
}

// The screen point of a rect through its canvas's camera.
std::optional<Vec2> ScreenPoint(const Engine::UiRect* rect) {
    // A failed conversion becomes nullopt, so a caller can tell "no target" from a real point at
    // 0, 0.
    Vec2 point;
    if (!GameUtil::ScreenPointOf(rect, point)) return std::nullopt;
    return point;
}

} // namespace

// --- binding ---

void UILevelUpViewBinding::Bind() {
    root = GetNode();
}

// Drops each cached reference together with the root, so that a later Bind looks the elements up
// again under the new node. A field left out of these lists would keep pointing at the old tree.
void UILevelUpViewBinding::Unbind() {
    root.Reset();
    bgImg.Reset();
    expFill.Reset();
    for (auto* rect : {&mainRect, &expPosRect, &expRect, &levelDescRect, &awardDescRect, &awardsRect, &nextDescRect,
                       &normalRect, &levelUpRect, &showRect})
        rect->Reset();
    for (auto* node : {&expNormal, &expFull, &topEffectPos, &bottomEffectPos})
        node->Reset();
    for (auto* label : {&levelTxt, &levelCompleteTxt, &curLevelTxt, &awardDescTxt, &nextDescTxt, &normalTxt,
                        &levelUpTxt})
        label->Reset();
    for (auto* button : {&awardInfoBtn, &normalBtn, &levelUpBtn})
        button->Reset();
}

Engine::Image* UILevelUpViewBinding::BgImg() {
    return UIBindings::Element(root, bgImg, LevelUpPaths::Bg);
}
Engine::UiRect* UILevelUpViewBinding::MainRect() {
    return UIBindings::Element(root, mainRect, LevelUpPaths::Main);
}
Engine::UiRect* UILevelUpViewBinding::ExpPosRect() {
    return UIBindings::Element(root, expPosRect, LevelUpPaths::ExpPos);
}
Engine::UiRect* UILevelUpViewBinding::ExpRect() {
    return UIBindings::Element(root, expRect, LevelUpPaths::Exp);
}
// The plain nodes are cached by hand: the search runs on first use, and again on the next call if
// it found nothing.
Engine::Node* UILevelUpViewBinding::ExpNormal() {
    if (!expNormal) expNormal = UIBindings::Find(root.Get(), LevelUpPaths::ExpNormal);
    return expNormal.Get();
}
Engine::Image* UILevelUpViewBinding::ExpFill() {
    return UIBindings::Element(root, expFill, LevelUpPaths::ExpFill);
}
Engine::Node* UILevelUpViewBinding::ExpFull() {
    if (!expFull) expFull = UIBindings::Find(root.Get(), LevelUpPaths::ExpFull);
    return expFull.Get();
}
Engine::Label* UILevelUpViewBinding::LevelTxt() {
    return UIBindings::Element(root, levelTxt, LevelUpPaths::Level);
}
Engine::UiRect* UILevelUpViewBinding::LevelDescRect() {
    return UIBindings::Element(root, levelDescRect, LevelUpPaths::LevelDesc);
}
Engine::Label* UILevelUpViewBinding::LevelCompleteTxt() {
    return UIBindings::Element(root, levelCompleteTxt, LevelUpPaths::LevelComplete);
}
Engine::Label* UILevelUpViewBinding::CurLevelTxt() {
    return UIBindings::Element(root, curLevelTxt, LevelUpPaths::CurLevel);
}
Engine::UiRect* UILevelUpViewBinding::AwardDescRect() {
    return UIBindings::Element(root, awardDescRect, LevelUpPaths::AwardDesc);
}
Engine::Button* UILevelUpViewBinding::AwardInfoBtn() {
    return UIBindings::Element(root, awardInfoBtn, LevelUpPaths::AwardInfo);
}
Engine::Label* UILevelUpViewBinding::AwardDescTxt() {
    return UIBindings::Element(root, awardDescTxt, LevelUpPaths::AwardDescText);
}
Engine::UiRect* UILevelUpViewBinding::AwardsRect() {
    return UIBindings::Element(root, awardsRect, LevelUpPaths::Awards);
}
Engine::UiRect* UILevelUpViewBinding::NextDescRect() {
    return UIBindings::Element(root, nextDescRect, LevelUpPaths::NextDesc);
}
Engine::Label* UILevelUpViewBinding::NextDescTxt() {
    return UIBindings::Element(root, nextDescTxt, LevelUpPaths::NextDescText);
}
Engine::UiRect* UILevelUpViewBinding::NormalRect() {
    return UIBindings::Element(root, normalRect, LevelUpPaths::NormalRect);
}
Engine::Button* UILevelUpViewBinding::NormalBtn() {
    return UIBindings::Element(root, normalBtn, LevelUpPaths::Normal);
}
Engine::Label* UILevelUpViewBinding::NormalTxt() {
    return UIBindings::Element(root, normalTxt, LevelUpPaths::NormalText);
}
Engine::UiRect* UILevelUpViewBinding::LevelUpRect() {
    return UIBindings::Element(root, levelUpRect, LevelUpPaths::LevelUpRect);
}
Engine::Button* UILevelUpViewBinding::LevelUpBtn() {
    return UIBindings::Element(root, levelUpBtn, LevelUpPaths::LevelUpBtn);
}
Engine::Label* UILevelUpViewBinding::LevelUpTxt() {
    return UIBindings::Element(root, levelUpTxt, LevelUpPaths::LevelUpText);
}
Engine::UiRect* UILevelUpViewBinding::ShowRect() {
    return UIBindings::Element(root, showRect, LevelUpPaths::Show);
}
Engine::Node* UILevelUpViewBinding::TopEffectPos() {
    if (!topEffectPos) topEffectPos = UIBindings::Find(root.Get(), LevelUpPaths::TopEffect);
    return topEffectPos.Get();
}
Engine::Node* UILevelUpViewBinding::BottomEffectPos() {
    if (!bottomEffectPos) bottomEffectPos = UIBindings::Find(root.Get(), LevelUpPaths::BottomEffect);
    return bottomEffectPos.Get();
}

// --- the screen ---

std::span<const UIBoundTemplate> UILevelUpView::BoundTemplates() {
    return kTemplates;
}

void UILevelUpView::Bind() {
    UILevelUpViewBinding::Bind();
}

// Sets up what lasts for the whole life of the view: the panel's own canvas, the effects and the
// button taps. The effects are attached only where the pointer is still empty, so a second run
// would not add them twice.
void UILevelUpView::OnCreate() {
    // The panel is drawn above the flights' layer and the screen's own effects.
    if (Engine::UiRect* main = MainRect()) {
        mainCanvas = main->GetNode()->GetOrAdd<Engine::Canvas>();
        // The order is taken relative to the screen's own canvas, so the panel moves along with
        // the screen in the stack. Without that canvas the panel keeps the sorting it has.
        if (Engine::Canvas* own = GetCanvas()) {
            mainCanvas->SetOwnSorting(true);
            mainCanvas->SetSortLayer(own->SortLayer());
            mainCanvas->SetSortOrder(own->SortOrder() + MainOrderAbove);
        }
    }
    Engine::Node* exp = ExpRect() ? ExpRect()->GetNode() : nullptr;
    if (!expIdleEffect) expIdleEffect = AttachScreenEffect(*this, PrefabName::EFFECT_REWARD_SHOW_IDLE_1, exp, 100, 1);
    if (!expShowEffect) expShowEffect = AttachScreenEffect(*this, PrefabName::EFFECT_REWARD_SHOW_IDLE, exp, 100, 1);
    if (!expTrailEffect) expTrailEffect = AttachScreenEffect(*this, PrefabName::EFFECT_ITEM_TRAIL_1, exp, 300, 1);
    if (!topRibbonEffect)
        topRibbonEffect = AttachScreenEffect(*this, PrefabName::EFFECT_JIESUAN_CAIDAI19, TopEffectPos(), 100, 1);
    if (!bottomFireworkEffect)
        bottomFireworkEffect =
            AttachScreenEffect(*this, PrefabName::EFFECT_SHOUJI_YANHUA_CAIDAI11, BottomEffectPos(), 100, 1);
    // The callbacks capture this, so the taps are tied to the view's life token as well as to the
    // stored subscriptions.
    okSub = UIBindings::OnTap(NormalBtn(), Life().Token(), [this] { OnOkClick(); });
    levelUpSub = UIBindings::OnTap(LevelUpBtn(), Life().Token(), [this] { OnLevelUpClick(); });
    infoSub = UIBindings::OnTap(AwardInfoBtn(), Life().Token(), [this] { OnAwardInfoClick(); });
}

// The loop goes over the addresses of the fields, so ReleaseScreenEffect is given the member
// itself and not a copy of the pointer. A new effect attached in OnCreate has to be added here
// too.
void UILevelUpView::OnDestroyed() {
    for (ParticleObject** effect :
         {&expIdleEffect, &expShowEffect, &expTrailEffect, &topRibbonEffect, &bottomFireworkEffect})
        ReleaseScreenEffect(*effect);
    UILevelUpViewBinding::OnDestroyed();
}

void UILevelUpView::ShowEffect(ParticleObject* effect, bool shown) {
    ShowScreenEffect(effect, shown);
}

void UILevelUpView::RefreshTexts() {
    RefreshAwardDesc();
    UIText::SetText(NextDescTxt(), NextDescKey);
    UIText::SetText(NormalTxt(), OkKey);
    UIText::SetText(LevelUpTxt(), LevelUpKey);
    UIText::SetText(LevelCompleteTxt(), CompleteKey);
    RefreshLevelText();
}

// Uses the level read by the last OnShow, which calls this again once it has read the new one.
void UILevelUpView::RefreshLevelText() {
    if (Engine::Label* label = CurLevelTxt()) label->SetText(FormatKey(LevelKey, level));
}

// Centres the info button and the text as one row, the button on the left. With a button 40 wide
// and a text of 200, the button's centre goes to 20 - 120 = -100 and the label's to 40 + 100 - 120
// = 20, so together they span -120 to 120. Without a button w is 0 and the label alone is centred.
void UILevelUpView::RefreshAwardDesc() {
    Engine::Label* label = AwardDescTxt();
    Engine::UiRect* labelRect = label ? RectOf(label->GetNode()) : nullptr;
    Engine::UiRect* info = AwardInfoBtn() ? RectOf(AwardInfoBtn()->GetNode()) : nullptr;
    if (!labelRect) return;
    // Widened before the text is measured, so the width left from an earlier text or language does
    // not limit the result.
    labelRect->SetWidth(1000);
    UIText::SetText(label, AwardDescKey);
    const float t = label->MeasuredWidth();
    labelRect->SetWidth(t);
    const float w = info ? info->Size().x : 0;
    if (info) info->SetAnchorPos({w / 2 - (w + t) / 2, 0});
    labelRect->SetAnchorPos({w + t / 2 - (w + t) / 2, 0});
}

UITopWidget* UILevelUpView::TopWidget() const {
    return topWidget.Get();
}

void UILevelUpView::FindTopWidget() {
    topWidget = GameUtil::GetTopWidget();
}

// The map is asked first and settles the answer: if it is open but its play button has no screen
// point, the board is not tried. With neither screen open there is no target, and such awards
// shrink where they are.
std::optional<Vec2> UILevelUpView::FindItemFlyTarget() const {
    UIMgr& ui = UIMgr::Instance();
    if (ui.IsOpen(UIId::Main)) {
        const UIViewBase* map = ui.GetView<UIViewBase>(UIId::Main);
        Engine::Node* play = map && map->GetNode() ? map->GetNode()->Find(MainPaths::Play) : nullptr;
        return ScreenPoint(RectOf(play));
    }
    if (ui.IsOpen(UIId::Game)) {
        const UIViewBase* board = ui.GetView<UIViewBase>(UIId::Game);
        Engine::Node* cache = board && board->GetNode() ? board->GetNode()->FindDescendant(BoardCacheWidget) : nullptr;
        Engine::Node* icon = cache ? cache->Find(CacheWidgetPaths::Cache) : nullptr;
        // Aims at the icon inside the cache widget, or at the widget as a whole if the icon is not
        // found.
        return ScreenPoint(RectOf(icon ? icon : cache));
    }
    return std::nullopt;
}

void UILevelUpView::SetBgAlpha(float alpha) {
    if (Engine::Image* bg = BgImg()) bg->SetAlpha(alpha);
}

// Brings the panel to the starting state of its look. The view is reused, so this also undoes what
// the last closing animation left behind: a hidden and moved experience block and rows scaled to
// 0. isLevelUp has to be set before this runs, as nearly every step depends on it.
void UILevelUpView::OnShow() {
    FindTopWidget();
    if (Engine::Canvas* canvas = mainCanvas.Get()) canvas->SetEnabled(true);
    // Found once here and kept, so that the flights on closing use the target as it was when the
    // screen was shown.
    itemFlyTarget = FindItemFlyTarget();
    // Paired with the Unblock in OnHide.
    MergeTouchInput::Instance().Block();

    // The idle effect belongs to the information look. The others start off in both looks; the
    // level-up opening turns them on at its own moments.
    ShowEffect(expIdleEffect, !isLevelUp);
    for (ParticleObject* effect : {expShowEffect, expTrailEffect, topRibbonEffect, bottomFireworkEffect})
        ShowEffect(effect, false);
    // The two groups are opposites: three elements for the information look, four for the
    // celebration. LayoutPanel adds up the heights of the same groups, so a row moved from one to
    // the other has to move there as well.
    UIBindings::SetShown(ExpNormal(), !isLevelUp);
    UIBindings::SetShown(AwardDescRect(), !isLevelUp);
    UIBindings::SetShown(NormalRect(), !isLevelUp);
    UIBindings::SetShown(ExpFull(), isLevelUp);
    UIBindings::SetShown(LevelDescRect(), isLevelUp);
    UIBindings::SetShown(NextDescRect(), isLevelUp);
    UIBindings::SetShown(LevelUpRect(), isLevelUp);

    if (Engine::UiRect* exp = ExpRect()) {
        UIBindings::SetShown(exp, true);
        exp->SetAnchorPos({0, 0});
        SetScale(exp, 1);
    }
    SetScale(LevelDescRect(), Engine::Vec3{1, 1, 0});
    for (Engine::UiRect* rect : {AwardsRect(), NextDescRect(), LevelUpRect()})
        SetScale(rect, 1);

    level = SaveMgr::GetInt(Key::CurLevel);
    if (Engine::Label* label = LevelTxt()) label->SetText(std::to_string(level));
    RefreshLevelText();

    ConfigMgr& config = ConfigMgr::Instance();
    const MergeProto::MergeLevelConfig* current = config.GetLevelConfig(level);
    // With 50 experience of 200 needed the bar is filled to 0.25. A level with no config, or one
    // that needs 0, shows a full bar, which also avoids a division by zero. Experience beyond the
    // need is cut to 1.
    if (Engine::Image* fill = ExpFill()) {
        const int needed = current ? current->exp() : 0;
        const float share = needed > 0 ? static_cast<float>(PropMgr::Instance().GetProp(PropType::Exp)) /
                                             static_cast<float>(needed)
                                       : 1.0f;
        fill->SetFill(current ? std::clamp(share, 0.0f, 1.0f) : 1.0f);
    }
    // After a level-up the awards of the level just completed, else those the current level will give.
    const MergeProto::MergeLevelConfig* awardsOf = isLevelUp ? config.GetLevelConfig(level - 1) : current;
    ShowAwards(awardsOf ? &awardsOf->awards() : nullptr);
    // Has to come after ShowAwards, which sets the height of the awards' tray that the layout adds
    // up.
    LayoutPanel();
    SoundMgr::Instance().PlaySound(AudioName::SFX_UNI_REWARD_SHOW_IDLE, 0.01f, 1);
}

// Lets go of the bar, which the next OnShow looks up again, and gives the board its touches back.
void UILevelUpView::OnHide() {
    topWidget.Reset();
    if (Engine::Canvas* canvas = mainCanvas.Get()) canvas->SetEnabled(false);
    for (ParticleObject* effect : {expIdleEffect, expShowEffect, topRibbonEffect, bottomFireworkEffect})
        ShowEffect(effect, false);
    MergeTouchInput::Instance().Unblock();
    SoundMgr::Instance().StopSound(AudioName::SFX_UNI_REWARD_SHOW_IDLE);
}

// Counts the widgets whose own active flag is set, so spare ones in the pool and awards that have
// already landed are left out.
int UILevelUpView::ShownAwards() const {
    int shown = 0;
    for (const auto& widget : awardWidgets)
        shown += widget && widget->GetNode()->IsActiveSelf() ? 1 : 0;
    return shown;
}

// Copies the awards into shownAwards, as the closing flights still need them later, then shows one
// widget for each. Widgets are only added, and those beyond the count are hidden for a later,
// longer list. A null list shows no awards.
void UILevelUpView::ShowAwards(const google::protobuf::RepeatedPtrField<MergeProto::MergePropConfig>* awards) {
    shownAwards.clear();
    if (awards)
        for (const auto& award : *awards)
            shownAwards.push_back(award);
    const int n = static_cast<int>(shownAwards.size());
    Engine::UiRect* grid = AwardsRect();
    while (grid && static_cast<int>(awardWidgets.size()) < n) {
        Engine::Node* made = Engine::Ctx().templates->Spawn(AwardTemplate, grid->GetNode());
        // Stops at a failed spawn, as the pool would not grow and the loop would not end. Awards
        // past the pool's size are then not drawn.
        if (!made) break;
        made->SetLayerRecursive(grid->GetNode()->Layer());
        UICommonPropConfigWidget* widget = made->GetOrAdd<UICommonPropConfigWidget>();
        widget->InitIconWidget(SlotSize);
        awardWidgets.emplace_back(widget);
    }
    // perRow is the smaller of n and PerRow, so a single short row is centred. The row count
    // rounds up: with 4 to a row, 5 awards give (5 + 3) / 4 = 2 rows. With no awards perRow is 0
    // and the division is skipped.
    const int perRow = std::clamp(n, 0, PerRow);
    const int rows = perRow > 0 ? (n + perRow - 1) / perRow : 0;
    const float pitch = SlotSize + SlotGap;
    // There is one gap more than there are slots, as the tray has a margin at both ends. With no
    // rows the height is a single gap.
    const float h = static_cast<float>(rows) * SlotSize + static_cast<float>(rows + 1) * SlotGap;
    const float rowWidth = static_cast<float>(perRow) * SlotSize + static_cast<float>(perRow + 1) * SlotGap;
    if (grid) {
        grid->SetHeight(h);
        // The tray behind the awards only when there are some.
        if (auto* tray = grid->GetNode()->Get<Engine::Image>()) tray->SetEnabled(n > 0);
    }
    for (int i = 0; i < static_cast<int>(awardWidgets.size()); ++i) {
        UICommonPropConfigWidget* widget = awardWidgets[static_cast<std::size_t>(i)].Get();
        if (!widget) continue;
        const bool shown = i < n;
        widget->GetNode()->SetActive(shown);
        if (!shown) continue;
        widget->ShowAt(&shownAwards[static_cast<std::size_t>(i)], true);
        // Slot centres are measured from the middle of the tray, rows going down. With slots of
        // 100, gaps of 10 and two in a row, rowWidth is 230 and the centres lie at 60 - 115 = -55
        // and 170 - 115 = 55. A last row that is not full starts at the left like the others.
        const float x = static_cast<float>(i % perRow) * pitch + SlotSize / 2 + SlotGap - rowWidth / 2;
        const float y = -(static_cast<float>(i / perRow) * pitch + SlotSize / 2 + SlotGap - h / 2);
        if (Engine::UiRect* rect = widget->Root()) rect->SetAnchorPos({x, y});
    }
}

// Stacks the rows of the current look from top to bottom and centres the stack in the screen's
// height. For a height of 1000 and rows of 600 in total, y starts at -200 and falls by each row's
// height. The total and the placing below must cover the same rows, or the stack is off centre.
void UILevelUpView::LayoutPanel() {
    Engine::UiRect* own = RectOf(GetNode());
    Engine::UiRect* expPos = ExpPosRect();
    Engine::UiRect* awards = AwardsRect();
    if (!own || !expPos || !awards) return;
    float total = HeightOf(expPos) + HeightOf(awards);
    total += isLevelUp ? HeightOf(LevelDescRect()) + HeightOf(NextDescRect()) + HeightOf(LevelUpRect())
                       : HeightOf(AwardDescRect()) + HeightOf(NormalRect());
    float y = -(own->Size().y - total) / 2;
    expPos->SetAnchorPos({0, y});
    y -= HeightOf(expPos);
    if (isLevelUp) {
        if (Engine::UiRect* desc = LevelDescRect()) {
            desc->SetAnchorPos({0, y});
            y -= HeightOf(desc);
        }
        awards->SetAnchorPos({0, y});
        y -= HeightOf(awards);
        if (Engine::UiRect* next = NextDescRect()) next->SetAnchorPos({0, y});
        // The last row takes the height above it off directly, since y is not needed after it.
        if (Engine::UiRect* button = LevelUpRect()) button->SetAnchorPos({0, y - HeightOf(NextDescRect())});
    } else {
        if (Engine::UiRect* desc = AwardDescRect()) {
            desc->SetAnchorPos({0, y});
            y -= HeightOf(desc);
        }
        awards->SetAnchorPos({0, y});
        if (Engine::UiRect* button = NormalRect()) button->SetAnchorPos({0, y - HeightOf(awards)});
    }
}

// --- opening and closing ---

Engine::Routine UILevelUpView::PlayOpenAnim() {
    // The celebration has a longer routine of its own that also handles the dimming. The
    // information look sets the dimming at once and pops the panel up from PopFrom, going slightly
    // past full size before it settles.
    if (isLevelUp) {
        co_await LevelUpOpenRoutine();
        co_return;
    }
    SetBgAlpha(BgAlpha);
    Engine::UiRect* main = MainRect();
    if (!main) co_return;
    SetScale(main, PopFrom);
    co_await Engine::WaitTween(Tweens::Scale(main->GetNode(), 1.0f, PopSeconds).Ease(Ease::OutBack));
}

Engine::Routine UILevelUpView::PlayCloseAnim() {
    // The information look closes without an animation.
    if (isLevelUp) co_await LevelUpCloseRoutine();
}

// Gives the place of the bar's experience block in the coordinates of this screen's slot. It goes
// through screen space, as the two need not share a parent or canvas. Use local only if this
// returns true.
bool UILevelUpView::BarPointInSlot(Vec2& local) {
    UITopWidget* bar = topWidget.Get();
    Engine::UiRect* slot = ExpPosRect();
    if (!bar || !slot) return false;
    const std::optional<Vec2> screen = ScreenPoint(bar->ExpRect());
    return screen && slot->ScreenToLocal(*screen, local);
}

Engine::Routine UILevelUpView::LevelUpOpenRoutine() {
    Vec2 barPoint;
    Engine::UiRect* exp = ExpRect();
    // Without a block or a point to fly from, the flight is skipped: the dimming goes straight to
    // its full value and the panel stays as OnShow placed it.
    if (!exp || !BarPointInSlot(barPoint)) {
        SetBgAlpha(BgAlpha);
        co_return;
    }
    SetBgAlpha(0);
    // Hidden while this screen's block stands in its place, so the player does not see two.
    // LevelUpCloseRoutine shows it again.
    UIBindings::SetShown(topWidget->ExpRect(), false);
    // Puts the block over the one in the bar, at the bar's scale, so the flight seems to start
    // from there.
    exp->SetAnchorPos(AnchorPosFor(exp, barPoint));
    SetScale(exp, Engine::Vec3{BarScale, BarScale, 0});
    // Done before the wait below, so that the rows are not seen at full size for a frame.
    for (Engine::UiRect* rect : {LevelDescRect(), AwardsRect(), NextDescRect(), LevelUpRect()})
        SetScale(rect, 0);
    co_await Engine::WaitFrame();
    // The view may have lost its elements during the frame waited, so the block is looked up again
    // before the tweens use it.
    if (!ExpRect()) co_return;

    ShowEffect(expTrailEffect, true);
    Engine::Tween sequence = Tweens::Sequence(Life().Token());
    if (Engine::Image* bg = BgImg()) sequence.At(0, UiTweens::Fade(bg, BgAlpha, 0.5f).Ease(Ease::Linear));
    // The two axes ease differently, even sideways but slow at first vertically, which bends the
    // path into a curve.
    sequence.At(0, UiTweens::AnchorMoveX(exp, 0, 0.5f).Ease(Ease::Linear));
    sequence.At(0, UiTweens::AnchorMoveY(exp, 0, 0.5f).Ease(Ease::InCubic));
    sequence.At(0, Tweens::Scale(exp->GetNode(), 1.0f, 0.5f).Ease(Ease::InCubic));
    // The burst comes at 0.5 s, just as the block arrives. The rows then grow one after another,
    // 0.1 s apart, the last one ending at 1.1 s.
    sequence.CallAt(0.5f, [this] {
        for (ParticleObject* effect : {expShowEffect, topRibbonEffect, bottomFireworkEffect})
            ShowEffect(effect, true);
    });
    ScaleAt(sequence, 0.5f, LevelDescRect(), 1, 0.3f, Ease::OutSine);
    ScaleAt(sequence, 0.6f, AwardsRect(), 1, 0.3f, Ease::OutSine);
    ScaleAt(sequence, 0.7f, NextDescRect(), 1, 0.3f, Ease::OutSine);
    ScaleAt(sequence, 0.8f, LevelUpRect(), 1, 0.3f, Ease::OutSine);
    sequence.CallAt(1.0f, [this] { ShowEffect(expTrailEffect, false); });
    co_await Engine::WaitTween(sequence);
}

// Plays the opening backwards and sends the awards off at the same time. Without the top bar there
// is nowhere to fly to, so it ends at once.
Engine::Routine UILevelUpView::LevelUpCloseRoutine() {
    if (!topWidget) co_return;
    for (ParticleObject* effect : {expShowEffect, topRibbonEffect, bottomFireworkEffect})
        ShowEffect(effect, false);
    ShowEffect(expTrailEffect, true);

    Engine::Tween sequence = Tweens::Sequence(Life().Token());
    if (Engine::Image* bg = BgImg()) sequence.At(0, UiTweens::Fade(bg, 0, 0.5f).Ease(Ease::InSine));
    Engine::UiRect* show = ShowRect();
    for (std::size_t i = 0; i < awardWidgets.size() && show; ++i) {
        UICommonPropConfigWidget* widget = awardWidgets[i].Get();
        Engine::UiRect* slot = widget ? widget->Root() : nullptr;
        if (!slot || !slot->GetNode()->IsActiveSelf() || i >= shownAwards.size()) continue;
        // A copy, because the callback below runs later and must not depend on the list still
        // being the same.
        const MergeProto::MergePropConfig award = shownAwards[i];
        // Read before the change of parent, so the slot can be put back on the same spot under the
        // new one.
        const Engine::Vec3 world = slot->GetNode()->WorldPosition();
        // Moves the slot out of the awards' tray, which shrinks to 0 during the flights and would
        // shrink the slot with it.
        slot->GetNode()->SetParent(show->GetNode(), true);
        PlaceAtLocalPoint(slot, show->GetNode()->WorldToLocal(world).XY());
        // The slot's own position is the fallback target: an award with no place to go shrinks on
        // the spot.
        Vec2 target = show->GetNode()->WorldToLocal(world).XY();
        if (const std::optional<Vec2> screen = GetFlyTarget(award)) show->ScreenToLocal(*screen, target);
        // Each award starts 0.05 s after the one before: the fourth leaves at 0.15 s and lands at
        // 0.65 s.
        const float at = static_cast<float>(i) * 0.05f;
        sequence.At(at, UiTweens::AnchorMove(slot, AnchorPosFor(slot, target), 0.5f).Ease(Ease::OutSine));
        // The callback holds a reference and not the bare pointer, and OnAwardArrived copes with
        // an empty one.
        Engine::Ref<UICommonPropConfigWidget> arriving(widget);
        sequence.At(at, Tweens::Scale(slot->GetNode(), 0.6f, 0.5f)
                            .Ease(Ease::OutSine)
                            .AtComplete([this, arriving, award] { OnAwardArrived(arriving.Get(), award); }));
    }
    ScaleAt(sequence, 0.0f, LevelUpRect(), 0, 0.3f, Ease::OutSine);
    ScaleAt(sequence, 0.1f, NextDescRect(), 0, 0.3f, Ease::OutSine);
    ScaleAt(sequence, 0.2f, AwardsRect(), 0, 0.3f, Ease::OutSine);
    ScaleAt(sequence, 0.3f, LevelDescRect(), 0, 0.3f, Ease::OutSine);
    Vec2 barPoint;
    Engine::UiRect* exp = ExpRect();
    // The flight back, with the curve turned round: quick at first vertically and slow at the end.
    if (exp && BarPointInSlot(barPoint)) {
        const Vec2 to = AnchorPosFor(exp, barPoint);
        sequence.At(0.4f, UiTweens::AnchorMoveX(exp, to.x, 0.5f).Ease(Ease::Linear));
        sequence.At(0.4f, UiTweens::AnchorMoveY(exp, to.y, 0.5f).Ease(Ease::OutCubic));
        sequence.At(0.4f, Tweens::Scale(exp->GetNode(), BarScale, 0.5f).Ease(Ease::OutCubic));
    }
    // 0.9 s is the end of the block's flight (0.4 + 0.5). This screen's block is hidden and the
    // bar's shown in the same step, so one takes over from the other unseen.
    sequence.CallAt(0.9f, [this] {
        UIBindings::SetShown(ExpRect(), false);
        UITopWidget* bar = topWidget.Get();
        if (!bar) return;
        UIBindings::SetShown(bar->ExpRect(), true);
        // The level rise took the experience without telling the bar: back in place, it shows the new level and
        // what is left over.
        ZEventSystem::Dispatch(ZEventType::OnAddProp, Args(PropType::Exp, PropMgr::Instance().GetProp(PropType::Exp)));
    });
    co_await Engine::WaitTween(sequence);
    ShowEffect(expTrailEffect, false);
}

// Awards that are not props go to the target found in OnShow. Props go to their block in the top
// bar, both kinds of energy to the same one. A prop type without a block gets no target.
std::optional<Vec2> UILevelUpView::GetFlyTarget(const MergeProto::MergePropConfig& award) {
    if (!award.isprop()) return itemFlyTarget;
    UITopWidget* bar = topWidget.Get();
    if (!bar) return std::nullopt;
    Engine::UiRect* block = nullptr;
    switch (static_cast<PropType>(award.entityid())) {
    case PropType::Exp:
        block = bar->ExpRect();
        break;
    case PropType::Energy:
    case PropType::InfinityEnergy:
        block = bar->EnergyRect();
        break;
    case PropType::Money:
        block = bar->MoneyRect();
        break;
    case PropType::Diamond:
        block = bar->DiamondRect();
        break;
    default:
        break;
    }
    return block ? ScreenPoint(block) : std::nullopt;
}

void UILevelUpView::OnAwardArrived(UICommonPropConfigWidget* slot, MergeProto::MergePropConfig award) {
    if (Engine::UiRect* rect = slot ? slot->Root() : nullptr) {
        // Back under the tray, at full size and hidden, so that ShowAwards can use the slot again
        // the next time.
        if (Engine::UiRect* grid = AwardsRect()) rect->GetNode()->SetParent(grid->GetNode(), false);
        SetScale(rect, 1);
        slot->GetNode()->SetActive(false);
    }
    if (!award.isprop()) return;
    const auto type = static_cast<PropType>(award.entityid());
    // The event carries the amount the player now holds, not the size of the award: if 20 energy
    // land and PropMgr reports 70, it says 70. Nothing is added here, the amount is only read.
    ZEventSystem::Dispatch(ZEventType::OnAddProp, Args(type, PropMgr::Instance().GetProp(type)));
}

// --- buttons ---

void UILevelUpView::OnOkClick() {
    UISound::PlayClick();
    UIMgr::Instance().Close(UIId::LevelUp);
}

// Does the same as OnOkClick; the closing differs because PlayCloseAnim looks at isLevelUp.
void UILevelUpView::OnLevelUpClick() {
    UISound::PlayClick();
    UIMgr::Instance().Close(UIId::LevelUp);
}

// Opens the introduction first, handing it this screen's id, and then closes this one.
void UILevelUpView::OnAwardInfoClick() {
    UISound::PlayClick();
    UIMgr::Instance().Open(UIId::PlayIntro, Args(false, UIId::LevelUp));
    UIMgr::Instance().Close(UIId::LevelUp);
}

// The first argument picks the look: true for the celebration after a level-up, false for the
// information panel.
void UILevelUpController::OnOpen(const EventArgs& args) {
    if (UILevelUpView* v = view.Get()) v->SetLevelUp(ArgAt<bool>(args, 0));
}

} // namespace Game
