#pragma once
// The bubble over a building of the town map: its name, its level, the progress through the stages of the
// level, the next stage's costs (coins and the four building materials) against what the player holds, the
// award of completing the level, and the Build button, which starts the upgrade (BuildingUpgrade.h). A
// finished building shows a panel of its own. The bubble follows the building as the map moves and scales with
// the map's zoom; while it is open the map's badges hide and the main map screen's side panels are out. It
// closes itself when a screen that covers it opens (settings, shop, book, series, item information, level-up).
//
//   UIMgr::Instance().Open(UIId::BuildingInfo, Args(99));         // the bakery
//   UIMgr::Instance().Open(UIId::BuildingInfo, Args(99, true));   // and start its next stage at once
#include "core/config/ConfigMgr.h"
#include "engine/anim/Routine.h"
#include "engine/base/Math.h"
#include "engine/base/Signal.h"
#include "engine/scene/Ref.h"
#include "ui/UIController.h"
#include "ui/UIViewBase.h"

#include <array>
#include <span>
#include <vector>

namespace Engine {
class Button;
class Camera;
class Image;
class Label;
class Node;
class UiRect;
} // namespace Engine

namespace Game {

class UIBuildingCostWidget;
class UICommonPropConfigWidget;

class UIBuildingInfoViewBinding : public UIViewBase {
public:
    Engine::UiRect* PosRect();
    Engine::UiRect* BubbleRect();
    Engine::UiRect* InfoRect();
    Engine::Label* TitleTxt();
    Engine::Button* CloseBtn();
    Engine::Node* UpgradeRect();
    Engine::Label* LevelTxt();
    Engine::Node* AwardsRect();
    Engine::Label* AwardDescTxt();
    Engine::Image* StagePro();
    Engine::Label* StageProTxt();
    Engine::Node* AwardPosRect();
    Engine::Label* CostDescTxt();
    Engine::Node* CostRect();
    Engine::Button* UpgradeBtn();
    Engine::Label* UpgradeTxt();
    Engine::Button* UpgradeDisableBtn();
    Engine::Label* UpgradeDisableTxt();
    Engine::Button* MsgBtn();
    Engine::Node* MsgNormal();
    Engine::Node* MsgDisable();
    Engine::UiRect* FinishRect();
    Engine::Label* FinishTitleTxt();
    Engine::Button* FinishCloseBtn();
    Engine::Label* FinishDescTxt();
    Engine::Button* FinishMsgBtn();
    Engine::Node* FinishMsgNormal();
    Engine::Node* FinishMsgDisable();
    Engine::UiRect* DuckPosRect();

    // What the unfinished building's panel and the finished one's both carry: the name, the close button and the
    // dialogue button with its enabled and disabled looks.
    struct PanelParts {
        Engine::UiRect* rect = nullptr;
        Engine::Label* title = nullptr;
        Engine::Button* close = nullptr;
        Engine::Button* dialogue = nullptr;
        Engine::Node* dialogueNormal = nullptr;
        Engine::Node* dialogueDisabled = nullptr;
    };
    PanelParts Panel(bool finished);

    void Bind() override;
    void Unbind() override;

protected:
    Engine::Ref<Engine::Node> root;

private:
    Engine::Node* NodeAt(Engine::Ref<Engine::Node>& cache, std::string_view path);

    Engine::Ref<Engine::UiRect> posRect, bubbleRect, infoRect, finishRect, duckPosRect;
    Engine::Ref<Engine::Label> titleTxt, levelTxt, awardDescTxt, stageProTxt, costDescTxt, upgradeTxt,
        upgradeDisableTxt, finishTitleTxt, finishDescTxt;
    Engine::Ref<Engine::Button> closeBtn, upgradeBtn, upgradeDisableBtn, msgBtn, finishCloseBtn, finishMsgBtn;
    Engine::Ref<Engine::Image> stagePro;
    Engine::Ref<Engine::Node> upgradeRect, awardsRect, awardPosRect, costRect, msgNormal, msgDisable, finishMsgNormal,
        finishMsgDisable;
};

class UIBuildingInfoView : public UIBuildingInfoViewBinding {
public:
    static constexpr const char* LevelKey = "BuildingInfoLvDesc";
    static constexpr const char* AwardKey = "BuildingInfoAwardDesc";
    static constexpr const char* CostKey = "BuildingInfoCostDesc";
    static constexpr const char* UpgradeKey = "BuildingInfoUpgradeBtn";
    static constexpr const char* FinishKey = "BuildingInfoFinishDesc";
    // The info panel's height with and without the award block.
    static constexpr float HeightWithAward = 676;
    static constexpr float HeightWithoutAward = 456;
    static constexpr float AwardIconSize = 160;
    static constexpr float PopFrom = 0.4f;
    static constexpr float PopSeconds = 0.3f;
    // The screens that cover the bubble: while one is open the bubble closes.
    static std::span<const UIId> CoveringScreens();

    // Reads the building's progress and tables, refreshes everything, and with startUpgrade starts the upgrade.
    void SetBuilding(int id, bool startUpgrade);
    void RefreshAll();
    void RefreshName();
    void RefreshLevelText();
    void RefreshStageProgress();
    void RefreshCostWidgets();
    void RefreshDialogueButtons(bool hasDialogues);

    int GetBuildingId() const { return group ? buildingId : 0; }
    int BuildingLevel() const { return buildingLevel; }
    int BuildingStage() const { return buildingStage; }
    const std::vector<StageCost>& Costs() const { return costs; }
    const std::vector<BuildingDialogRef>& DialogueStages() const { return dialogueStages; }
    // Widgets made so far, shown or not.
    const std::vector<Engine::Ref<UIBuildingCostWidget>>& CostWidgets() const { return costWidgets; }
    UICommonPropConfigWidget* AwardWidget() const { return awardWidget.Get(); }
    Engine::Vec3 UiAnchor() const { return uiAnchor; }
    // The unfinished panel is shown (not the finished one).
    bool ShowsUpgrade() const;
    bool UpgradeShown();

    // The world point (map camera, z 0) under "duck_pos_rect".
    Engine::Vec3 GetFocusPoint();
    // "pos_rect" over the building's bubble anchor, at the map's zoom.
    void FollowBuilding();
    void CloseIfCovered();
    void CloseInfo();

    void OnCloseClick();
    void OnUpgradeClick();
    void OnDialogueClick();

    void OnCreate() override;
    void RefreshTexts() override;
    Engine::Routine PlayOpenAnim() override;
    void OnShow() override;
    void OnHide() override;
    void OnTick() override;

private:
    void HookMapDrag(Engine::Node* node);
    void StartUpgrade();

    int buildingId = 0;
    int buildingLevel = 0;
    int buildingStage = 0;
    const MergeProto::MapBuildingConfigGroup* group = nullptr;
    const MergeProto::MapBuildingConfig* levelConfig = nullptr;
    const MergeProto::MapBuildingStageConfig* stageConfig = nullptr;
    std::vector<BuildingDialogRef> dialogueStages;
    Engine::Vec3 uiAnchor{};
    std::vector<StageCost> costs;
    std::vector<Engine::Ref<UIBuildingCostWidget>> costWidgets;
    Engine::Ref<UICommonPropConfigWidget> awardWidget;
    std::vector<Engine::Subscription> clicks;
};

class UIBuildingInfoCtrl : public UIController<UIBuildingInfoView> {
public:
    // (building id, start the upgrade at once).
    void OnOpen(const EventArgs& args) override;
};

} // namespace Game
