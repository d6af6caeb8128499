/*
 * Fills three kinds of entry in the building dialogue: a spoken line, a task card with its costs,
 * and a flag with a text for a finished stage. Init comes first on each, since parts are looked up
 * by path from the root it sets. For lines and tasks it also measures the layout, and later
 * heights are computed from those measurements, so refilling an entry does not make it grow. On a
 * line, SetDialog sizes the bubble and SetLoading then sets the row's height. On a task, SetTask
 * fills the cost widgets and picks the button.
 */
#include "screens/map/UIBuildingDialogNodes.h"

#include "core/Log.h"
#include "core/ZEventSystem.h"
#include "core/config/ConfigMgr.h"
#include "engine/anim/Ease.h"
#include "engine/app/Context.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/UiRect.h"
#include "engine/canvas/UiTweens.h"
#include "engine/scene/Node.h"
#include "engine/scene/Templates.h"
#include "proto/merge_config.pb.h"
#include "screens/map/UIBuildingCostWidget.h"
#include "systems/props/PropMgr.h"
#include "ui/GameUtil.h"
#include "ui/UIText.h"
#include "ui/ZEventListener.h"

#include <algorithm>
#include <array>

namespace Game {

namespace {

// Bindings() hands out a span, which owns nothing, so the array behind it has to live as long as
// the program.
constexpr std::array kMsgBindings = {
    UIBinding{BuildingDialogMsgPaths::PortraitNode, ""}, UIBinding{BuildingDialogMsgPaths::Portrait, "Image"},
    UIBinding{BuildingDialogMsgPaths::Bubble, "Image"},  UIBinding{BuildingDialogMsgPaths::Name, "Label"},
    UIBinding{BuildingDialogMsgPaths::Text, "Label"},    UIBinding{BuildingDialogMsgPaths::Loading, "Image"},
    UIBinding{BuildingDialogMsgPaths::Dot1, "Image"},    UIBinding{BuildingDialogMsgPaths::Dot2, "Image"},
    UIBinding{BuildingDialogMsgPaths::Dot3, "Image"},
};

constexpr std::array kTaskBindings = {
    UIBinding{BuildingDialogTaskPaths::Holder, ""},
    UIBinding{BuildingDialogTaskPaths::Card, "Image"},
    UIBinding{BuildingDialogTaskPaths::Heading, "Label"},
    UIBinding{BuildingDialogTaskPaths::Costs, "RowLayout"},
    UIBinding{BuildingDialogTaskPaths::Upgrade, "ZEventListener"},
    UIBinding{BuildingDialogTaskPaths::UpgradeText, "Label"},
    UIBinding{BuildingDialogTaskPaths::Disabled, "Image"},
    UIBinding{BuildingDialogTaskPaths::DisabledText, "Label"},
};

constexpr std::array kCompleteBindings = {
    UIBinding{BuildingDialogCompletePaths::Flag, "Image"},
    UIBinding{BuildingDialogCompletePaths::Text, "Label"},
};

// A label's width is set generously, the text written, and the width taken from the text.
float FitLabelWidth(Engine::Label* label, Engine::UiRect* rect, std::string_view key) {
    // Show treats the 0 for a missing label as a text without width.
    if (!label || !rect) return 0;
    // Widened before the measuring, so that a narrow width left from an earlier text does not wrap
    // the new one.
    rect->SetWidth(1000);
    UIText::SetText(label, key);
    const float width = label->MeasuredWidth();
    rect->SetWidth(width);
    return width;
}

Engine::UiRect* RectOf(Engine::Node* node) {
    return node ? node->Get<Engine::UiRect>() : nullptr;
}

} // namespace

// --- a line of dialogue ---

std::span<const UIBinding> UIBuildingDialogMsg::Bindings() {
    return kMsgBindings;
}

Engine::UiRect* UIBuildingDialogMsg::GetRoot() {
    if (!rootRect && GetNode()) rootRect = GetNode()->Get<Engine::UiRect>();
    return rootRect.Get();
}

Engine::UiRect* UIBuildingDialogMsg::PortraitNode() {
    return UIBindings::Element(root, portraitNode, BuildingDialogMsgPaths::PortraitNode);
}
Engine::Image* UIBuildingDialogMsg::PortraitImg() {
    return UIBindings::Element(root, portrait, BuildingDialogMsgPaths::Portrait);
}
Engine::UiRect* UIBuildingDialogMsg::Bubble() {
    return UIBindings::Element(root, bubble, BuildingDialogMsgPaths::Bubble);
}
Engine::Label* UIBuildingDialogMsg::NameTxt() {
    return UIBindings::Element(root, nameTxt, BuildingDialogMsgPaths::Name);
}
Engine::Label* UIBuildingDialogMsg::MsgTxt() {
    return UIBindings::Element(root, msgTxt, BuildingDialogMsgPaths::Text);
}
Engine::UiRect* UIBuildingDialogMsg::LoadingRect() {
    return UIBindings::Element(root, loadingRect, BuildingDialogMsgPaths::Loading);
}
Engine::UiRect* UIBuildingDialogMsg::Dot(int index) {
    static constexpr std::string_view kDots[] = {BuildingDialogMsgPaths::Dot1, BuildingDialogMsgPaths::Dot2,
                                                 BuildingDialogMsgPaths::Dot3};
    // The three dots are numbered 0 to 2, and the check has to precede both array accesses below.
    if (index < 0 || index > 2) return nullptr;
    return UIBindings::Element(root, dots[static_cast<std::size_t>(index)], kDots[index]);
}

UIBuildingDialogMsg::Placement UIBuildingDialogMsg::PlacementOf(const Engine::UiRect* rect) {
    if (!rect) return {};
    return {rect->AnchorMin(), rect->AnchorMax(), rect->Pivot(), rect->AnchorPos()};
}

void UIBuildingDialogMsg::Init(Engine::ScrollView* scroll) {
    (void)scroll; // a line has no button of its own: taps and drags reach the chat's touch area
    root = GetNode();
    if (!root) return;
    // These heights describe the row before it holds a text. SetDialog and SetLoading add the
    // growth to them, so Init must not run on a row that is already filled.
    if (Engine::UiRect* rect = GetRoot()) rootHeight = rect->Size().y;
    if (Engine::UiRect* b = Bubble()) bubbleHeight = b->Size().y;
    if (Engine::Label* text = MsgTxt()) {
        textRect = text->GetNode()->Get<Engine::UiRect>();
        if (textRect) {
            textWidth = textRect->Size().x;
            textMinHeight = textRect->Size().y;
        }
    }
    // Kept as a number because SetSide does arithmetic on it.
    if (Engine::Label* name = NameTxt()) nameAlignment = static_cast<int>(name->Settings().alignment);
    // SetSide works from these snapshots rather than from the current positions, so a row can
    // change sides repeatedly without drifting.
    placements = {PlacementOf(PortraitNode()), PlacementOf(Bubble()), PlacementOf(LoadingRect())};
    bound = true;
    StartDots();
}

// The dot tweens repeat without end, so they have to be stopped explicitly.
void UIBuildingDialogMsg::KillDots() {
    for (Engine::Tween& tween : dotTweens)
        tween.Kill();
    dotTweens.clear();
}

void UIBuildingDialogMsg::StartDots() {
    // A second start would otherwise leave two tweens moving the same dot.
    KillDots();
    for (int k = 0; k < 3; ++k) {
        Engine::UiRect* dot = Dot(k);
        if (!dot) continue;
        // Neighbouring dots start at opposite ends: dots 0 and 2 at +DotAmplitude, dot 1 at
        // -DotAmplitude. Each then swings to the other end and back.
        const float from = k % 2 == 1 ? -DotAmplitude : DotAmplitude;
        dot->SetAnchorPosY(from);
        dotTweens.push_back(Engine::UiTweens::AnchorMoveY(dot, -from, DotSeconds)
                                .Ease(Engine::Ease::InOutSine)
                                .Repeat(-1, Engine::LoopMode::PingPong));
    }
}

void UIBuildingDialogMsg::OnDestroyed() {
    KillDots();
}

void UIBuildingDialogMsg::Place(Engine::UiRect* rect, const Placement& p, bool mirrored) {
    if (!rect) return;
    if (!mirrored) {
        rect->SetAnchors(p.anchorMin, p.anchorMax);
        rect->SetPivot(p.pivot);
        rect->SetAnchorPos(p.pos);
        return;
    }
    // Mirroring turns x into 1 - x, which also swaps the two anchors: a span from 0.1 to 0.4
    // becomes 0.6 to 0.9. Without the swap the minimum would lie above the maximum. Heights stay
    // as they are.
    rect->SetAnchors({1 - p.anchorMax.x, p.anchorMin.y}, {1 - p.anchorMin.x, p.anchorMax.y});
    rect->SetPivot({1 - p.pivot.x, p.pivot.y});
    // The position is an offset from the anchor, so it changes sign instead: 20 to the right of
    // the left edge becomes 20 to the left of the right edge.
    rect->SetAnchorPos({-p.pos.x, p.pos.y});
}

void UIBuildingDialogMsg::SetSide(bool onLeft) {
    left = onLeft;
    // Before Init there are no measured placements to apply, so just the side is remembered.
    if (!bound) return;
    Place(PortraitNode(), placements[0], !onLeft);
    Place(Bubble(), placements[1], !onLeft);
    Place(LoadingRect(), placements[2], !onLeft);
    if (Engine::Label* name = NameTxt()) {
        // The name stands on the speaker's side of the bubble.
        auto alignment = static_cast<Engine::Align>(nameAlignment);
        if (!onLeft) {
            // The number is read as three columns to a row, so adding 2 leads from the first
            // column to the third of the same row: 3 becomes 5. A name in another column keeps its
            // alignment.
            const int column = nameAlignment % 3;
            if (column == 0) alignment = static_cast<Engine::Align>(nameAlignment + 2);
        }
        // Written for either side, so a row that returns to the left gets its measured alignment
        // back.
        name->SetAlignment(alignment);
    }
}

// Sizes the text and the bubble but not the row itself; SetLoading(false) has to follow for the
// row to take the new height.
void UIBuildingDialogMsg::SetDialog(const MergeProto::DialogConfig* config) {
    if (!config) return;
    SetSide(config->dir());
    if (Engine::Image* image = PortraitImg()) image->SetSpriteId(GameUtil::GetPortraitSprite(config->role()));
    if (Engine::Label* name = NameTxt()) name->SetText(GameUtil::GetRoleName(config->role()));
    Engine::Label* text = MsgTxt();
    if (!text || !textRect) return;
    // The lines break at textWidth, so that width has to be in place before the height is
    // measured; the height of 1000 leaves the text room.
    textRect->SetSize({textWidth, 1000});
    text->SetText(ConfigMgr::Instance().GetGuideText(config->textid(), ConfigMgr::Instance().CurrentLanguage()));
    const float height = std::max(textMinHeight, text->MeasuredHeight());
    // TextSlack comes in after the measuring and has no part in the height. With textMinHeight 40,
    // a text measuring 100 makes the bubble 60 higher, while one measuring 25 keeps the bubble at
    // its original height.
    textRect->SetSize({textWidth + TextSlack, height});
    if (Engine::UiRect* b = Bubble()) b->SetHeight(bubbleHeight + (height - textMinHeight));
}

void UIBuildingDialogMsg::SetLoading(bool isLoading) {
    loading = isLoading;
    UIBindings::SetShown(LoadingRect(), isLoading);
    UIBindings::SetShown(Bubble(), !isLoading);
    Engine::UiRect* rect = GetRoot();
    if (!rect) return;
    // Growth is read from the bubble as it stands now. With bubbleHeight 80 and a bubble of 140, a
    // finished line makes the row rootHeight + 60; while loading, the bubble is hidden and the row
    // stays at rootHeight.
    const float grown = Bubble() ? Bubble()->Size().y - bubbleHeight : 0;
    rect->SetHeight(isLoading ? rootHeight : rootHeight + grown);
}

// --- the open task ---

std::span<const UIBinding> UIBuildingDialogTask::Bindings() {
    return kTaskBindings;
}

Engine::UiRect* UIBuildingDialogTask::GetRoot() {
    if (!rootRect && GetNode()) rootRect = GetNode()->Get<Engine::UiRect>();
    return rootRect.Get();
}

Engine::UiRect* UIBuildingDialogTask::Card() {
    return UIBindings::Element(root, card, BuildingDialogTaskPaths::Card);
}
Engine::Label* UIBuildingDialogTask::HeadingTxt() {
    return UIBindings::Element(root, headingTxt, BuildingDialogTaskPaths::Heading);
}
Engine::UiRect* UIBuildingDialogTask::CostRect() {
    return UIBindings::Element(root, costRect, BuildingDialogTaskPaths::Costs);
}
Engine::UiRect* UIBuildingDialogTask::UpgradeBtn() {
    return UIBindings::Element(root, upgradeBtn, BuildingDialogTaskPaths::Upgrade);
}
Engine::Label* UIBuildingDialogTask::UpgradeTxt() {
    return UIBindings::Element(root, upgradeTxt, BuildingDialogTaskPaths::UpgradeText);
}
Engine::UiRect* UIBuildingDialogTask::DisabledBtn() {
    return UIBindings::Element(root, disabledBtn, BuildingDialogTaskPaths::Disabled);
}
Engine::Label* UIBuildingDialogTask::DisabledTxt() {
    return UIBindings::Element(root, disabledTxt, BuildingDialogTaskPaths::DisabledText);
}

void UIBuildingDialogTask::Init(Engine::ScrollView* scroll) {
    root = GetNode();
    if (!root) return;
    if (Engine::UiRect* rect = GetRoot()) baseHeight = rect->Size().y;
    if (ZEventListener* listener = ZEventListener::Get(UpgradeBtn() ? UpgradeBtn()->GetNode() : nullptr)) {
        // Without this, a drag that starts on the button would not reach the chat's scroll view.
        ForwardDragToScroll(listener, scroll);
        listener->OnClick = [this] { OnUpgradeClick(); };
    }
    bound = true;
}

void UIBuildingDialogTask::RefreshTexts() {
    UIText::SetText(HeadingTxt(), HeadingKey);
    UIText::SetText(UpgradeTxt(), UpgradeKey);
    // The same words as on the active button, because SetTask shows one or the other in its place.
    UIText::SetText(DisabledTxt(), UpgradeKey);
}

void UIBuildingDialogTask::SetTask(int id, const MergeProto::MapBuildingStageConfig* stage, float extraHeight,
                                   bool animate) {
    // Added to the measured height and not to the current one, so repeated calls do not pile up.
    if (Engine::UiRect* rect = GetRoot()) rect->SetHeight(baseHeight + extraHeight);
    buildingId = id;
    // Has to come before RefreshCosts and CanAfford, which both work from costs.
    ConfigMgr::GetStageCosts(costs, stage);
    RefreshCosts();
    const bool affordable = CanAfford();
    // One of the two buttons is shown, chosen by the stock at this moment. A later change of stock
    // shows up with the next SetTask.
    UIBindings::SetShown(UpgradeBtn(), affordable);
    UIBindings::SetShown(DisabledBtn(), !affordable);
    PlayShow(animate);
}

int UIBuildingDialogTask::ShownCostWidgets() const {
    int shown = 0;
    for (const auto& widget : costWidgets)
        shown += widget && widget->GetNode()->IsActiveSelf() ? 1 : 0;
    return shown;
}

void UIBuildingDialogTask::RefreshCosts() {
    Engine::UiRect* parent = CostRect();
    // The widgets are a pool that grows to the largest number of costs met so far. A failed spawn
    // ends the loop, which would otherwise never finish.
    while (parent && costWidgets.size() < costs.size()) {
        Engine::Node* made = Engine::Ctx().templates->Spawn(CostTemplate, parent->GetNode());
        if (!made) break;
        made->SetLayerRecursive(parent->GetNode()->Layer());
        UIBuildingCostWidget* widget = made->GetOrAdd<UIBuildingCostWidget>();
        widget->BindCostNodes();
        costWidgets.emplace_back(widget);
    }
    for (std::size_t i = 0; i < costWidgets.size(); ++i) {
        UIBuildingCostWidget* widget = costWidgets[i].Get();
        if (!widget) continue;
        // Surplus widgets are switched off, not destroyed: when a stage with three costs is
        // followed by one with two, the third widget waits for reuse.
        const bool shown = i < costs.size();
        if (shown) {
            // Stage costs are resources, so each is written as a prop; the cost widget then finds
            // the icon and the amount held by its type.
            MergeProto::MergePropConfig cost;
            cost.set_isprop(true);
            cost.set_entityid(static_cast<int>(costs[i].type));
            cost.set_count(costs[i].amount);
            widget->SetCost(cost);
        }
        widget->GetNode()->SetActive(shown);
    }
}

// Each cost has to be covered. With no costs at all all_of gives true, so a stage that asks for
// nothing shows the upgrade button.
bool UIBuildingDialogTask::CanAfford() const {
    PropMgr& props = PropMgr::Instance();
    return std::all_of(costs.begin(), costs.end(),
                       [&props](const StageCost& cost) { return props.GetProp(cost.type) >= cost.amount; });
}

void UIBuildingDialogTask::PlayShow(bool animate) {
    // A pop still running would go on writing the scale set below.
    popTween.Kill();
    Engine::UiRect* shown = Card();
    if (!shown) return;
    Engine::Node* node = shown->GetNode();
    if (!animate) {
        node->SetLocalScale(1);
        return;
    }
    node->SetLocalScale(PopFrom);
    popTween = Engine::Tweens::Scale(node, 1.0f, PopSeconds).Ease(Engine::Ease::OutSine);
    popTween.AtComplete([this] { popTween = {}; });
}

void UIBuildingDialogTask::OnUpgradeClick() {
    UISound::PlayClick();
    // The stock may have fallen since SetTask chose the button, so it is checked again at the tap.
    // Just the building's id is sent out; no payment is taken here.
    if (!CanAfford()) return;
    ZEventSystem::Dispatch(ZEventType::OnUpgradeBuildingByDialog, Args(buildingId));
}

// --- a stage done ---

std::span<const UIBinding> UIBuildingDialogAllComplete::Bindings() {
    return kCompleteBindings;
}

Engine::UiRect* UIBuildingDialogAllComplete::GetRoot() {
    if (!rootRect && GetNode()) rootRect = GetNode()->Get<Engine::UiRect>();
    return rootRect.Get();
}

Engine::UiRect* UIBuildingDialogAllComplete::FlagRect() {
    if (!flagRect) flagRect = RectOf(UIBindings::Find(root.Get(), BuildingDialogCompletePaths::Flag));
    return flagRect.Get();
}

Engine::Label* UIBuildingDialogAllComplete::TextLabel() {
    return UIBindings::Element(root, label, BuildingDialogCompletePaths::Text);
}

void UIBuildingDialogAllComplete::Init(Engine::ScrollView* scroll) {
    (void)scroll;
    root = GetNode();
    // Show reads labelRect without looking it up, so it relies on Init having run.
    if (Engine::Label* text = TextLabel()) labelRect = text->GetNode()->Get<Engine::UiRect>();
}

void UIBuildingDialogAllComplete::Show() {
    const float t = FitLabelWidth(TextLabel(), labelRect.Get(), TextKey);
    Engine::UiRect* flag = FlagRect();
    const float w = flag ? flag->Size().x : 0;
    // Flag, gap and text are centred as one block, with positions meaning the centre of each part.
    // With w 60, a gap of 10 and t 200, total is 270: the flag goes to 30 - 135 = -105 and the
    // text to 170 - 135 = 35, so the block spans -135 to 135.
    const float total = w + Gap + t;
    if (flag) flag->SetAnchorPos({w / 2 - total / 2, 0});
    if (Engine::UiRect* rect = labelRect.Get()) rect->SetAnchorPos({w + Gap + t / 2 - total / 2, 0});
}

} // namespace Game
