/*
 * Keeps an information panel attached to a building on the map, showing either its level, stage
 * progress, award and upgrade costs or, at the last level, a finished panel. SetBuilding loads the
 * player's progress and the matching configs into members, and the refresh methods draw from
 * these. While the screen is up, each tick moves the panel to the building's place on the screen
 * and closes it once certain other screens are open. Closing goes through MergeMapMgr, while an
 * upgrade is handed to BuildingUpgrade and the story to the dialogue screen.
 */
#include "screens/map/UIBuildingInfoView.h"

#include "core/Log.h"
#include "core/PlayerDataMgr.h"
#include "core/ResMgr.h"
#include "core/ZEventSystem.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/UiRect.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "map/MergeMapMgr.h"
#include "screens/map/BuildingUpgrade.h"
#include "screens/map/UIBuildingCostWidget.h"
#include "systems/language/LanguageMgr.h"
#include "ui/GameUtil.h"
#include "ui/UIBindings.h"
#include "ui/UICommonPropConfigWidget.h"
#include "ui/UIMgr.h"
#include "ui/UIText.h"
#include "ui/ZEventListener.h"

#include <algorithm>
#include <array>

namespace Game {

namespace {

// One of these being open is enough to close the panel at its next tick, see CloseIfCovered.
constexpr std::array kCoveringScreens = {UIId::Setting, UIId::Buy,        UIId::Shop,   UIId::Book,
                                         UIId::Series,  UIId::EntityInfo, UIId::LevelUp};

} // namespace

// --- binding ---

void UIBuildingInfoViewBinding::Bind() {
    root = GetNode();
}

void UIBuildingInfoViewBinding::Unbind() {
    root.Reset();
    // Each loop covers refs of one type, since a braced list of pointers needs a single element
    // type. A new cached ref has to join the list of its type, or it would survive the unbind.
    for (auto* r : {&posRect, &bubbleRect, &infoRect, &finishRect, &duckPosRect})
        r->Reset();
    for (auto* l : {&titleTxt, &levelTxt, &awardDescTxt, &stageProTxt, &costDescTxt, &upgradeTxt, &upgradeDisableTxt,
                    &finishTitleTxt, &finishDescTxt})
        l->Reset();
    for (auto* b : {&closeBtn, &upgradeBtn, &upgradeDisableBtn, &msgBtn, &finishCloseBtn, &finishMsgBtn})
        b->Reset();
    stagePro.Reset();
    for (auto* n : {&upgradeRect, &awardsRect, &awardPosRect, &costRect, &msgNormal, &msgDisable, &finishMsgNormal,
                    &finishMsgDisable})
        n->Reset();
}

// Looks the path up while the cache is empty, so a failed search is repeated at the next call.
Engine::Node* UIBuildingInfoViewBinding::NodeAt(Engine::Ref<Engine::Node>& cache, std::string_view path) {
    if (!cache) cache = UIBindings::Find(root.Get(), path);
    return cache.Get();
}

// Writes one getter for each table row below. The row with TitleTxt becomes Engine::Label*
// TitleTxt(), which looks up BuildingInfoPaths::Title under root and caches it in titleTxt.
#define INFO_ELEMENT(Type, Name, cache, path)                                                                          \
    Type* UIBuildingInfoViewBinding::Name() { return UIBindings::Element(root, cache, BuildingInfoPaths::path); }
// The same for plain nodes, which have no component type to ask for and so go through NodeAt.
#define INFO_NODE(Name, cache, path)                                                                                   \
    Engine::Node* UIBuildingInfoViewBinding::Name() { return NodeAt(cache, BuildingInfoPaths::path); }

INFO_ELEMENT(Engine::UiRect, PosRect, posRect, Pos)
INFO_ELEMENT(Engine::UiRect, BubbleRect, bubbleRect, Bubble)
INFO_ELEMENT(Engine::UiRect, InfoRect, infoRect, Info)
INFO_ELEMENT(Engine::Label, TitleTxt, titleTxt, Title)
INFO_ELEMENT(Engine::Button, CloseBtn, closeBtn, Close)
INFO_NODE(UpgradeRect, upgradeRect, Upgrade)
INFO_ELEMENT(Engine::Label, LevelTxt, levelTxt, Level)
INFO_NODE(AwardsRect, awardsRect, Awards)
INFO_ELEMENT(Engine::Label, AwardDescTxt, awardDescTxt, AwardDesc)
INFO_ELEMENT(Engine::Image, StagePro, stagePro, StageFill)
INFO_ELEMENT(Engine::Label, StageProTxt, stageProTxt, StageText)
INFO_NODE(AwardPosRect, awardPosRect, AwardPos)
INFO_ELEMENT(Engine::Label, CostDescTxt, costDescTxt, CostDesc)
INFO_NODE(CostRect, costRect, Costs)
INFO_ELEMENT(Engine::Button, UpgradeBtn, upgradeBtn, UpgradeBtn)
INFO_ELEMENT(Engine::Label, UpgradeTxt, upgradeTxt, UpgradeText)
INFO_ELEMENT(Engine::Button, UpgradeDisableBtn, upgradeDisableBtn, DisabledBtn)
INFO_ELEMENT(Engine::Label, UpgradeDisableTxt, upgradeDisableTxt, DisabledText)
INFO_ELEMENT(Engine::Button, MsgBtn, msgBtn, MsgBtn)
INFO_NODE(MsgNormal, msgNormal, MsgNormal)
INFO_NODE(MsgDisable, msgDisable, MsgDisabled)
INFO_ELEMENT(Engine::UiRect, FinishRect, finishRect, Finish)
INFO_ELEMENT(Engine::Label, FinishTitleTxt, finishTitleTxt, FinishTitle)
INFO_ELEMENT(Engine::Button, FinishCloseBtn, finishCloseBtn, FinishClose)
INFO_ELEMENT(Engine::Label, FinishDescTxt, finishDescTxt, FinishDesc)
INFO_ELEMENT(Engine::Button, FinishMsgBtn, finishMsgBtn, FinishMsgBtn)
INFO_NODE(FinishMsgNormal, finishMsgNormal, FinishMsgNormal)
INFO_NODE(FinishMsgDisable, finishMsgDisable, FinishMsgDisabled)
INFO_ELEMENT(Engine::UiRect, DuckPosRect, duckPosRect, Duck)

#undef INFO_ELEMENT
#undef INFO_NODE

UIBuildingInfoViewBinding::PanelParts UIBuildingInfoViewBinding::Panel(bool finished) {
    // The two panels have the same parts, so callers can loop over false and true instead of
    // repeating their code. The order of the values must follow the fields of PanelParts: rect,
    // title, close, dialogue button, then its normal and disabled looks.
    if (finished)
        return {FinishRect(), FinishTitleTxt(), FinishCloseBtn(), FinishMsgBtn(), FinishMsgNormal(), FinishMsgDisable()};
    return {InfoRect(), TitleTxt(), CloseBtn(), MsgBtn(), MsgNormal(), MsgDisable()};
}

// --- the screen ---

std::span<const UIId> UIBuildingInfoView::CoveringScreens() {
    return kCoveringScreens;
}

void UIBuildingInfoView::OnCreate() {
    const Engine::LifetimeToken life = Life().Token();
    // Both panels are wired up front, because which of them is shown is decided later by
    // RefreshAll and can change with the building's level.
    for (const bool finished : {false, true}) {
        const PanelParts panel = Panel(finished);
        // A press on a panel drags the map as a press on the map itself would.
        if (panel.rect) HookMapDrag(panel.rect->GetNode());
        clicks.push_back(UIBindings::OnTap(panel.close, life, [this] { OnCloseClick(); }));
        clicks.push_back(UIBindings::OnTap(panel.dialogue, life, [this] { OnDialogueClick(); }));
    }
    clicks.push_back(UIBindings::OnTap(UpgradeBtn(), life, [this] { OnUpgradeClick(); }));
    ResMgr* res = ResMgr::Instance();
    Engine::Node* at = AwardPosRect();
    // One award widget is made here and reused for every building. If it cannot be spawned,
    // awardWidget stays empty and RefreshAll skips it.
    if (Engine::Node* node = res && at ? res->Spawn(PrefabName::UI_COMMON_PROP_CONFIG_WIDGET, at) : nullptr) {
        awardWidget = node->GetOrAdd<UICommonPropConfigWidget>();
        awardWidget->InitIconWidget(AwardIconSize);
    }
}

void UIBuildingInfoView::HookMapDrag(Engine::Node* node) {
    // The callback captures nothing and asks for the map manager at the moment of the press, so it
    // holds no pointer to this view.
    if (ZEventListener* listener = ZEventListener::Get(node))
        listener->OnMouseDown = [] { MergeMapMgr::Instance().BeginMapDrag(); };
}

void UIBuildingInfoView::SetBuilding(int id, bool startUpgrade) {
    buildingId = id;
    // Level and stage are read before the configs, since both are keys of the lookups below.
    buildingLevel = PlayerDataMgr::GetBuildingLevel(id);
    buildingStage = PlayerDataMgr::GetBuildingStage(id);
    const ConfigMgr& config = ConfigMgr::Instance();
    group = config.GetBuildingGroup(id);
    levelConfig = config.GetBuilding(id, buildingLevel);
    stageConfig = config.GetBuildingStage(id, buildingLevel, buildingStage);
    config.GetBuildingDialogs(dialogueStages, id, buildingLevel, buildingStage);
    uiAnchor = {};
    if (group) {
        // The anchor is a point local to the map's building root: the group's position plus an
        // offset for the level. A group at (10, 20) with an offset of (1, -2) gives (11, 18).
        uiAnchor = {group->x(), group->y(), 0};
        if (levelConfig) uiAnchor = uiAnchor + Engine::Vec3{levelConfig->uiposx(), levelConfig->uiposy(), 0};
    } else {
        // An unknown building leaves group null; RefreshAll and StartUpgrade then return at once.
        Log::Warn("UIBuildingInfoView: building {0} is not configured", id);
    }
    RefreshAll();
    // Comes last because StartUpgrade checks the configs loaded above.
    if (startUpgrade) StartUpgrade();
}

bool UIBuildingInfoView::ShowsUpgrade() const {
    // Levels count from 0, so with five entries levels 0 to 3 can still be upgraded and level 4 is
    // the finished one.
    return group && buildingLevel < group->list_size() - 1;
}

bool UIBuildingInfoView::UpgradeShown() {
    Engine::Button* button = UpgradeBtn();
    // Reads the button's own active flag, which does not tell whether its parents are shown.
    return button && button->GetNode()->IsActiveSelf();
}

void UIBuildingInfoView::RefreshAll() {
    if (!group) return;
    RefreshName();
    RefreshLevelText();
    RefreshStageProgress();
    const bool unfinished = ShowsUpgrade();
    // The upgrade part and the information panel share one condition and the finished panel has
    // its opposite, so the two panels are never both switched on.
    UIBindings::SetShown(UpgradeRect(), unfinished);
    UIBindings::SetShown(InfoRect(), unfinished);
    UIBindings::SetShown(FinishRect(), !unfinished);
    // Both configs are needed here: the costs come from the stage, the award from the level.
    if (unfinished && levelConfig && stageConfig) {
        RefreshCostWidgets();
        const bool affordable = BuildingUpgrade::CanAffordStage(stageConfig);
        // The two buttons take opposite values, so one of them stands for "can pay" and the other
        // for "cannot pay" in the same refresh.
        UIBindings::SetShown(UpgradeBtn(), affordable);
        UIBindings::SetShown(UpgradeDisableBtn(), !affordable);
        const bool hasAward = levelConfig->has_award();
        // The row's visibility and the panel's height follow the config alone; the widget is
        // filled only if it exists.
        if (UICommonPropConfigWidget* award = awardWidget.Get(); award && hasAward)
            award->ShowAt(&levelConfig->award(), true);
        UIBindings::SetShown(AwardsRect(), hasAward);
        if (Engine::UiRect* info = InfoRect())
            info->SetHeight(hasAward ? HeightWithAward : HeightWithoutAward);
    }
    // Stands outside the block above because the finished panel has a dialogue button too.
    RefreshDialogueButtons(!dialogueStages.empty());
}

void UIBuildingInfoView::RefreshName() {
    if (!group) return;
    // The name is fetched for the current language and set as raw text, so a language change needs
    // this method to run again; RefreshTexts does that. Both titles are filled, whichever panel is
    // shown.
    const std::string name = ConfigMgr::Instance().GetMapText(group->namekey(), LanguageMgr::Instance().CurrentLanguage());
    for (const bool finished : {false, true})
        LanguageMgr::Instance().SetRawText(Panel(finished).title, name);
}

void UIBuildingInfoView::RefreshLevelText() {
    if (!group) return;
    // The stored level counts from 0 and the text from 1: level 0 of a group with five entries is
    // given as 1 and 5.
    LanguageMgr::Instance().SetTextFormat(LevelTxt(), LevelKey, false, buildingLevel + 1, group->list_size());
}

void UIBuildingInfoView::RefreshStageProgress() {
    const int stages = levelConfig ? levelConfig->stages_size() : 0;
    // The finished stages are read from the player data again, not from buildingStage, so the bar
    // follows progress made since SetBuilding.
    const int done = PlayerDataMgr::GetBuildingStage(buildingId);
    // With 2 of 4 stages done the fill is 0.5 and the text "2/4". A level without stages gets a
    // full bar, which also avoids dividing by zero, and the clamp keeps a count beyond the list at
    // 1.
    if (Engine::Image* fill = StagePro())
        fill->SetFill(stages > 0 ? std::clamp(static_cast<float>(done) / static_cast<float>(stages), 0.0f, 1.0f) : 1);
    if (Engine::Label* label = StageProTxt()) label->SetText(fmt::format("{0}/{1}", done, stages));
}

void UIBuildingInfoView::RefreshCostWidgets() {
    ConfigMgr::GetStageCosts(costs, stageConfig);
    ResMgr* res = ResMgr::Instance();
    Engine::Node* parent = CostRect();
    // The widgets are a growing pool: missing ones are added and none are destroyed.
    while (costWidgets.size() < costs.size() && res && parent) {
        Engine::Node* node = res->Spawn(PrefabName::UI_BUILDING_COST_WIDGET, parent);
        // A failed spawn has to leave the loop, since the size would not grow and the condition
        // would stay true.
        if (!node) break;
        UIBuildingCostWidget* widget = node->GetOrAdd<UIBuildingCostWidget>();
        widget->BindCostNodes();
        costWidgets.emplace_back(widget);
    }
    // Walks all widgets, not only the costs, so that leftovers are hidden. With three widgets and
    // two costs the first two are filled and the third is switched off.
    for (std::size_t i = 0; i < costWidgets.size(); ++i) {
        UIBuildingCostWidget* widget = costWidgets[i].Get();
        if (!widget) continue;
        const bool shown = i < costs.size();
        if (shown) {
            // The widget takes a prop record, so the cost is wrapped in one: the cost type becomes
            // the entity id, with level 0.
            MergeProto::MergePropConfig record;
            record.set_isprop(true);
            record.set_entityid(static_cast<int>(costs[i].type));
            record.set_entitylv(0);
            record.set_count(costs[i].amount);
            widget->SetCost(record);
        }
        UIBindings::SetShown(widget->GetNode(), shown);
    }
}

void UIBuildingInfoView::RefreshDialogueButtons(bool hasDialogues) {
    // Both panels are set, so the right look is already there when the other panel appears. A
    // building without dialogues shows the disabled look, and OnDialogueClick ignores its taps.
    for (const bool finished : {false, true}) {
        const PanelParts panel = Panel(finished);
        UIBindings::SetShown(panel.dialogueNormal, hasDialogues);
        UIBindings::SetShown(panel.dialogueDisabled, !hasDialogues);
    }
}

void UIBuildingInfoView::RefreshTexts() {
    // These two return at once while no building group is set, so the texts can be refreshed
    // before SetBuilding has run.
    RefreshName();
    RefreshLevelText();
    UIText::SetText(AwardDescTxt(), AwardKey);
    UIText::SetText(CostDescTxt(), CostKey);
    UIText::SetText(UpgradeTxt(), UpgradeKey);
    UIText::SetText(UpgradeDisableTxt(), UpgradeKey);
    UIText::SetText(FinishDescTxt(), FinishKey, true);
}

// Finds the map point that lies under the DuckPosRect marker: UI world to screen with the UI
// camera, then screen to map world with the map camera. OnShow passes it to the camera move.
Engine::Vec3 UIBuildingInfoView::GetFocusPoint() {
    Engine::UiRect* duck = DuckPosRect();
    Engine::Canvas* canvas = GetCanvas();
    const Engine::Camera* uiCamera = canvas ? canvas->RootCanvas()->GetCamera() : nullptr;
    const Engine::Camera* mapCamera = MergeMapMgr::Instance().MapCamera();
    if (!duck || !mapCamera) return {};
    const Engine::Vec3 world = duck->GetNode()->WorldPosition();
    // Without a canvas camera the node's world position is taken as the screen position.
    const Engine::Vec3 screen = uiCamera ? uiCamera->WorldToScreen(world) : world;
    Engine::Vec3 point = mapCamera->ScreenToWorld({screen.x, screen.y, 0});
    point.z = 0;
    return point;
}

void UIBuildingInfoView::OnShow() {
    MergeMapMgr& map = MergeMapMgr::Instance();
    // The id is 0 when the building is not configured.
    map.MoveCameraToBuilding(false, group ? buildingId : 0, GetFocusPoint(), true, false);
    ZEventSystem::Dispatch(ZEventType::OnMainUIShow, Args(false));
    // Places the panel right away, so it does not stand at an old spot until the first tick.
    FollowBuilding();
    map.UpdateBadgeVisibility(true);
}

// Takes back the panel change dispatched in OnShow.
void UIBuildingInfoView::OnHide() {
    ZEventSystem::Dispatch(ZEventType::OnMainUIShow, Args(true));
}

// The position is followed every tick because the map can be dragged and zoomed while the panel is
// open.
void UIBuildingInfoView::OnTick() {
    FollowBuilding();
    CloseIfCovered();
}

void UIBuildingInfoView::FollowBuilding() {
    Engine::UiRect* pos = PosRect();
    if (!pos) return;
    MergeMapMgr& map = MergeMapMgr::Instance();
    Engine::Canvas* canvas = GetCanvas();
    const Engine::Camera* uiCamera = canvas ? canvas->RootCanvas()->GetCamera() : nullptr;
    const Engine::Camera* mapCamera = map.MapCamera();
    Engine::Node* buildings = map.BuildingRoot();
    Engine::UiRect* screenRect = GetNode() ? GetNode()->Get<Engine::UiRect>() : nullptr;
    if (mapCamera && buildings && screenRect) {
        // The anchor goes from the building root's local space to the world, then to the screen,
        // then into this screen's rect. Both cameras are needed: the map's for the first part, the
        // UI's for the last.
        const Engine::Vec3 screen = mapCamera->WorldToScreen(buildings->LocalToWorld(uiAnchor));
        Engine::Vec2 local{0, 0};
        // If the screen point cannot be converted, the panel keeps its last position.
        if (screenRect->ScreenToLocal({screen.x, screen.y}, uiCamera, local)) pos->SetAnchorPos(local);
    }
    // The panel scales with the map, so a zoom of 0.8 draws it at 0.8. The opening pop scales
    // BubbleRect, a different rect, so the two do not overwrite each other.
    pos->GetNode()->SetLocalScale(map.Zoom());
}

void UIBuildingInfoView::CloseIfCovered() {
    UIMgr& ui = UIMgr::Instance();
    for (UIId screen : kCoveringScreens) {
        if (ui.IsOpen(screen)) {
            CloseInfo();
            // One covering screen is enough; returning here keeps CloseInfo from being called
            // again for a second one.
            return;
        }
    }
}

void UIBuildingInfoView::CloseInfo() {
    MergeMapMgr::Instance().CloseBuildingInfo();
}

Engine::Routine UIBuildingInfoView::PlayOpenAnim() {
    if (Engine::UiRect* bubble = BubbleRect()) {
        bubble->GetNode()->SetLocalScale(PopFrom);
        co_await Engine::WaitTween(
            Engine::Tweens::Scale(bubble->GetNode(), 1.0f, PopSeconds).Ease(Engine::Ease::OutBack));
    }
    // The opening counts as finished only when the camera move begun in OnShow has ended too.
    // Yielding a frame per check lets that move go on.
    while (MergeMapMgr::Instance().IsCameraMoving())
        co_await Engine::WaitFrame();
}

void UIBuildingInfoView::OnCloseClick() {
    UISound::PlayClick();
    CloseInfo();
}

void UIBuildingInfoView::OnUpgradeClick() {
    UISound::PlayClick();
    StartUpgrade();
}

void UIBuildingInfoView::StartUpgrade() {
    // Reached from the button and from SetBuilding, so the configs are checked here and not in the
    // click handler. The click sound stays in the handler, which keeps an automatic upgrade
    // silent.
    if (!group || !levelConfig || !stageConfig) return;
    BuildingUpgrade::Start(buildingId);
}

void UIBuildingInfoView::OnDialogueClick() {
    // The button can be tapped while it has its disabled look, so an empty list ends here without
    // a sound.
    if (dialogueStages.empty()) return;
    UISound::PlayClick();
    // The id is copied first, so nothing of this view is read once CloseInfo has been called. The
    // panel is closed before the dialogue screen opens.
    const int id = buildingId;
    CloseInfo();
    UIMgr::Instance().Open(UIId::BuildingDialog, Args(id));
}

void UIBuildingInfoCtrl::OnOpen(const EventArgs& args) {
    // The first argument is the building id; true as the second starts an upgrade right after the
    // panel is filled.
    if (UIBuildingInfoView* v = GetView()) v->SetBuilding(ArgAt<int>(args, 0), ArgAt<bool>(args, 1));
}

} // namespace Game
