#pragma once
// The three kinds of node in the building dialogue's chat, each made from its own template under the chat's
// content: a line of dialogue (portrait, name and speech bubble, or a typing indicator while the line is still to
// come), the open task of the stage the player stands on (its costs and an upgrade button) and the mark of a stage
// that is done. The dialogue screen keeps a pool of each kind and never destroys them.
#include "core/config/ConfigMgr.h"
#include "engine/anim/Tween.h"
#include "engine/base/Math.h"
#include "engine/base/Signal.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "ui/UIBindings.h"

#include <array>
#include <span>
#include <string_view>
#include <vector>

namespace Engine {
class Image;
class Label;
class Node;
class ScrollView;
class UiRect;
} // namespace Engine

namespace MergeProto {
class DialogConfig;
class MapBuildingStageConfig;
} // namespace MergeProto

namespace Game {

class UIBuildingCostWidget;

struct BuildingDialogMsgPaths {
    static constexpr std::string_view PortraitNode = "portrait_node";
    static constexpr std::string_view Portrait = "portrait_node/portrait_img";
    static constexpr std::string_view Bubble = "msg_rect";
    static constexpr std::string_view Name = "msg_rect/name_tmpu";
    static constexpr std::string_view Text = "msg_rect/msg_tmpu";
    static constexpr std::string_view Loading = "loading_rect";
    static constexpr std::string_view Dot1 = "loading_rect/loading_dot_1_rect";
    static constexpr std::string_view Dot2 = "loading_rect/loading_dot_2_rect";
    static constexpr std::string_view Dot3 = "loading_rect/loading_dot_3_rect";
};

struct BuildingDialogTaskPaths {
    static constexpr std::string_view Holder = "show_pos_rect";
    static constexpr std::string_view Card = "show_pos_rect/show_rect";
    static constexpr std::string_view Heading = "show_pos_rect/show_rect/new_task_tmpu";
    static constexpr std::string_view Costs = "show_pos_rect/show_rect/cost_rect";
    static constexpr std::string_view Upgrade = "show_pos_rect/show_rect/upgrade_btn";
    static constexpr std::string_view UpgradeText = "show_pos_rect/show_rect/upgrade_btn/upgrade_tmpu";
    static constexpr std::string_view Disabled = "show_pos_rect/show_rect/upgrade_disable_btn";
    static constexpr std::string_view DisabledText =
        "show_pos_rect/show_rect/upgrade_disable_btn/upgrade_disable_tmpu";
};

struct BuildingDialogCompletePaths {
    static constexpr std::string_view Flag = "complete_flag_rect";
    static constexpr std::string_view Text = "complete_tmpu";
};

// What the screen asks of every chat node.
class IBuildingDialogNode {
public:
    virtual ~IBuildingDialogNode() = default;
    // Once, when the node has been made: binds it; drags on its buttons scroll the chat.
    virtual void Init(Engine::ScrollView* scroll) = 0;
    virtual Engine::UiRect* GetRoot() = 0;
};

// One line of dialogue. The speaker stands on the side the line names (its portrait at the edge, the bubble
// beside it); the bubble grows with the text.
class UIBuildingDialogMsg : public Engine::Component, public IBuildingDialogNode {
public:
    static constexpr std::string_view Template = "UI_BUILDING_DIALOG_MSG";
    static constexpr float DotAmplitude = 5;
    static constexpr float DotSeconds = 0.5f;
    // The text rect is this much wider than the template's once a line is set.
    static constexpr float TextSlack = 15;

    void Init(Engine::ScrollView* scroll) override;
    Engine::UiRect* GetRoot() override;
    // Portrait, name and line of the record's speaker and text; nothing for null.
    void SetDialog(const MergeProto::DialogConfig* config);
    // The typing indicator instead of the bubble; the root's height follows.
    void SetLoading(bool loading);
    bool IsLoading() const { return loading; }
    // The speaker's side: the template's layout is the left one, the right one its mirror image.
    void SetSide(bool left);
    bool IsLeft() const { return left; }

    Engine::UiRect* PortraitNode();
    Engine::Image* PortraitImg();
    Engine::UiRect* Bubble();
    Engine::Label* NameTxt();
    Engine::Label* MsgTxt();
    Engine::UiRect* LoadingRect();
    Engine::UiRect* Dot(int index);

    static std::span<const UIBinding> Bindings();

protected:
    void OnDestroyed() override;

private:
    struct Placement {
        Engine::Vec2 anchorMin, anchorMax, pivot, pos;
    };
    void StartDots();
    void KillDots();
    void Place(Engine::UiRect* rect, const Placement& placement, bool mirrored);
    static Placement PlacementOf(const Engine::UiRect* rect);

    Engine::Ref<Engine::Node> root;
    Engine::Ref<Engine::UiRect> rootRect, portraitNode, bubble, textRect, loadingRect;
    std::array<Engine::Ref<Engine::UiRect>, 3> dots;
    Engine::Ref<Engine::Image> portrait;
    Engine::Ref<Engine::Label> nameTxt, msgTxt;
    std::vector<Engine::Tween> dotTweens;
    // The template's sizes and the left-hand placements of the three side-bound pieces.
    float rootHeight = 0;
    float bubbleHeight = 0;
    float textWidth = 0;
    float textMinHeight = 0;
    std::array<Placement, 3> placements{};
    int nameAlignment = 0;
    bool bound = false;
    bool loading = false;
    bool left = true;
};

// The open task of the current stage: what the next step costs, and the upgrade button when the player can pay
// it (a greyed one otherwise). The button hands the upgrade to the screen through OnUpgradeBuildingByDialog.
class UIBuildingDialogTask : public Engine::Component, public IBuildingDialogNode {
public:
    static constexpr std::string_view Template = "UI_BUILDING_DIALOG_TASK";
    static constexpr std::string_view CostTemplate = "UI_BUILDING_COST_WIDGET";
    static constexpr const char* HeadingKey = "NewTask";
    static constexpr const char* UpgradeKey = "LevelUpBtn";
    static constexpr float PopFrom = 0.8f;
    static constexpr float PopSeconds = 0.2f;

    void Init(Engine::ScrollView* scroll) override;
    Engine::UiRect* GetRoot() override;
    void RefreshTexts();
    // The root grows by extraHeight below the card; the card pops in when animate is set. A missing stage costs
    // nothing.
    void SetTask(int buildingId, const MergeProto::MapBuildingStageConfig* stage, float extraHeight, bool animate);
    void RefreshCosts();
    // Every cost is held (true for none).
    bool CanAfford() const;
    void PlayShow(bool animate);
    // Click sound; the upgrade goes to the screen when the player can pay.
    void OnUpgradeClick();

    int BuildingId() const { return buildingId; }
    const std::vector<StageCost>& Costs() const { return costs; }
    int ShownCostWidgets() const;

    Engine::UiRect* Card();
    Engine::Label* HeadingTxt();
    Engine::UiRect* CostRect();
    Engine::UiRect* UpgradeBtn();
    Engine::Label* UpgradeTxt();
    Engine::UiRect* DisabledBtn();
    Engine::Label* DisabledTxt();

    static std::span<const UIBinding> Bindings();

private:
    Engine::Ref<Engine::Node> root;
    Engine::Ref<Engine::UiRect> rootRect, card, costRect, upgradeBtn, disabledBtn;
    Engine::Ref<Engine::Label> headingTxt, upgradeTxt, disabledTxt;
    std::vector<Engine::Ref<UIBuildingCostWidget>> costWidgets;
    std::vector<StageCost> costs;
    Engine::Tween popTween;
    float baseHeight = 0;
    int buildingId = 0;
    bool bound = false;
};

// A stage that is done: a tick beside "Fully restored!", the pair centred.
class UIBuildingDialogAllComplete : public Engine::Component, public IBuildingDialogNode {
public:
    static constexpr std::string_view Template = "UI_BUILDING_DIALOG_ALL_COMPLETE";
    static constexpr const char* TextKey = "BuildingDialogTaskDone";
    static constexpr float Gap = 10;

    void Init(Engine::ScrollView* scroll) override;
    Engine::UiRect* GetRoot() override;
    void Show();

    Engine::UiRect* FlagRect();
    Engine::Label* TextLabel();

    static std::span<const UIBinding> Bindings();

private:
    Engine::Ref<Engine::Node> root;
    Engine::Ref<Engine::UiRect> rootRect, flagRect, labelRect;
    Engine::Ref<Engine::Label> label;
};

} // namespace Game
