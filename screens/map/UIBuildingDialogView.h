#pragma once
// The story of one building as a chat: every stage the player has reached that carries a dialogue adds its lines
// (portrait, name and speech bubble of each speaker), then one closing node: a tick for a stage behind the player,
// the open task (costs and an upgrade button) for the stage the player stands on.
//
//   UIMgr::Instance().Open(UIId::BuildingDialog, Args(buildingId));                    // the whole story at once
//   UIMgr::Instance().Open(UIId::BuildingDialog, Args(buildingId, true, chosenBox));   // the newest, line by line
//
// Played line by line, the newest stage's first line shows at once and each later one shows a typing indicator
// until the player taps Next or the chat; Skip (once unlocked) shows the rest at once. While it plays the close
// button is hidden and the back key does nothing. The optional ValueBox<bool>* receives true when the player
// upgrades again from the task node: the screen then closes and opens the building information screen, which
// upgrades at once.
//
// The dialogue runs on the shared routine runner; it stops with the view, and when the screen hides. Its tap
// latch (DialogueControl) comes from the object pool and goes back to it whenever the dialogue ends.
#include "core/ObjectPool.h"
#include "core/config/ConfigMgr.h"
#include "engine/anim/Routine.h"
#include "engine/base/Signal.h"
#include "engine/scene/Ref.h"
#include "screens/map/UIBuildingDialogNodes.h"
#include "ui/UIBindings.h"
#include "ui/UIController.h"
#include "ui/UIViewBase.h"

#include <deque>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

namespace Engine {
class Button;
class ClipRect;
class Label;
class Node;
class ScrollView;
class UiRect;
} // namespace Engine

namespace Game {

class RoutineTask;

struct BuildingDialogPaths {
    static constexpr std::string_view Top = "top_rect";
    static constexpr std::string_view Title = "top_rect/tittle_tmpu";
    static constexpr std::string_view LevelStrip = "top_rect/top_lv_rect";
    static constexpr std::string_view Level = "top_rect/top_lv_rect/lv_tmpu";
    static constexpr std::string_view Scroll = "dialog_sr";
    static constexpr std::string_view Viewport = "dialog_sr/dialog_viewport_rect";
    static constexpr std::string_view Touch = "dialog_sr/dialog_viewport_rect/dialog_touch_go";
    static constexpr std::string_view Content = "dialog_sr/dialog_viewport_rect/dialog_content_rect";
    static constexpr std::string_view Bottom = "dialog_sr/bottom_rect";
    static constexpr std::string_view Skip = "dialog_sr/bottom_rect/skip_btn";
    static constexpr std::string_view SkipText = "dialog_sr/bottom_rect/skip_btn/skip_tmpu";
    static constexpr std::string_view Next = "dialog_sr/bottom_rect/next_btn";
    static constexpr std::string_view NextText = "dialog_sr/bottom_rect/next_btn/next_tmpu";
    static constexpr std::string_view Close = "dialog_sr/bottom_rect/close_btn";
    static constexpr std::string_view CloseText = "dialog_sr/bottom_rect/close_btn/close_tmpu";
};

// The tap latch of a dialogue played line by line. A request stays until a wait takes it; after a skip every
// wait passes at once. Several taps before the next wait count as one.
class DialogueControl {
public:
    bool IsNextRequested() const { return nextRequested; }
    bool IsSkipRequested() const { return skipRequested; }
    void RequestNext() { nextRequested = true; }
    void RequestSkip() {
        nextRequested = true;
        skipRequested = true;
    }
    // Takes one request, unless the dialogue is being skipped.
    void ConsumeNext() {
        if (!skipRequested) nextRequested = false;
    }
    // The pool resets a control given back.
    void Dispose() {
        nextRequested = false;
        skipRequested = false;
    }

private:
    bool nextRequested = false;
    bool skipRequested = false;
};

class UIBuildingDialogViewBinding : public UIViewBase {
public:
    Engine::UiRect* TopRect();
    Engine::Label* TitleTxt();
    Engine::UiRect* LevelStrip();
    Engine::Label* LevelTxt();
    Engine::ScrollView* ScrollView();
    Engine::UiRect* ScrollRect();
    Engine::UiRect* ViewportRect();
    Engine::ClipRect* ViewportMask();
    Engine::Node* TouchArea();
    Engine::UiRect* ContentRect();
    Engine::UiRect* BottomRect();
    Engine::Button* SkipBtn();
    Engine::Label* SkipTxt();
    Engine::Button* NextBtn();
    Engine::Label* NextTxt();
    Engine::Button* CloseBtn();
    Engine::Label* CloseTxt();

    void Bind() override;
    void Unbind() override;

protected:
    Engine::Ref<Engine::Node> root;

private:
    Engine::Ref<Engine::UiRect> topRect, levelStrip, scrollRect, viewportRect, contentRect, bottomRect;
    Engine::Ref<Engine::Label> titleTxt, levelTxt, skipTxt, nextTxt, closeTxt;
    Engine::Ref<Engine::ScrollView> scrollView;
    Engine::Ref<Engine::ClipRect> viewportMask;
    Engine::Ref<Engine::Node> touchArea;
    Engine::Ref<Engine::Button> skipBtn, nextBtn, closeBtn;
};

class UIBuildingDialogView : public UIBuildingDialogViewBinding {
public:
    static constexpr const char* SkipKey = "DialogSkip";
    static constexpr const char* NextKey = "DialogNext";
    static constexpr const char* SymbolKey = "DialogSkipSymbol";
    static constexpr const char* CloseKey = "BuildingDialogCloseBtn";
    static constexpr const char* LevelKey = "BuildingInfoLvDesc";
    // The task node's room below its card: this share of the screen's height, less the bottom bar.
    static constexpr float TaskRoomShare = 0.25f;

    // Every template the screen binds, with its paths.
    static std::span<const UIBoundTemplate> BoundTemplates();

    void Bind() override;
    void OnCreate() override;
    void RefreshTexts() override;
    void OnShow() override;
    void OnHide() override;
    Engine::Routine PlayCloseAnim() override;

    // Reads the building's progress and builds the chat; played line by line with playNewest.
    void Setup(int buildingId, bool playNewest, ValueBox<bool>* upgradeChosen);
    void RefreshTitle();
    void OnCloseClick();
    void OnSkipClick();
    void OnNextClick();
    // The task node's upgrade: the screen closes and the building information screen upgrades.
    void UpgradeFromDialogue(int buildingId);
    // Stacks the chat's nodes from the top; a short chat sits at the bottom, a long one shows its end.
    void LayoutNodes();

    // The dialogue still plays (the close button is hidden).
    bool IsPlaying() const;
    int BuildingId() const { return buildingId; }
    int BuildingLevel() const { return buildingLevel; }
    int BuildingStage() const { return buildingStage; }
    const std::vector<BuildingDialogRef>& DialogueStages() const { return dialogueStages; }
    const DialogueControl* Control() const { return control; }
    const std::vector<Engine::Ref<UIBuildingDialogMsg>>& MsgNodes() const { return msgNodes; }
    const std::vector<Engine::Ref<UIBuildingDialogTask>>& TaskNodes() const { return taskNodes; }
    const std::vector<Engine::Ref<UIBuildingDialogAllComplete>>& CompleteNodes() const { return completeNodes; }
    const std::vector<Engine::Ref<Engine::UiRect>>& NodeRects() const { return nodeRects; }
    // Nodes made so far of each kind (shown and pooled).
    int MadeNodes() const { return madeNodes; }

private:
    friend class DialogueRun;
    using Callback = std::function<void()>;

    void FitSafeArea();
    void RecycleAllNodes();
    template <class T> T* TakeNode(std::deque<Engine::Ref<T>>& pool, std::string_view templateName);
    template <class T> void RecycleNode(std::deque<Engine::Ref<T>>& pool, T* node);
    UIBuildingDialogMsg* AddMsgNode(const MergeProto::DialogConfig* config, bool loading);
    UIBuildingDialogAllComplete* AddCompleteNode();
    UIBuildingDialogTask* AddTaskNode(int id, const MergeProto::MapBuildingStageConfig* stage, float extraHeight,
                                      bool animate);
    void StopDialogue();
    Engine::Routine PlayDialoguesRoutine();
    Engine::Routine StageRoutine(BuildingDialogRef stage, const std::vector<MergeProto::DialogConfig>* group,
                                 DialogueControl* latch, Callback callback);
    static Engine::Routine WaitForNextRoutine(DialogueControl* latch);
    Engine::Routine UpgradeRoutine(int id);

    int buildingId = 0;
    int buildingLevel = 0;
    int buildingStage = 0;
    bool playNewest = false;
    ValueBox<bool>* upgradeChosen = nullptr;
    std::vector<BuildingDialogRef> dialogueStages;
    DialogueControl* control = nullptr;
    RoutineTask* playTask = nullptr;
    std::vector<Engine::Ref<Engine::UiRect>> nodeRects;
    std::vector<Engine::Ref<UIBuildingDialogMsg>> msgNodes;
    std::vector<Engine::Ref<UIBuildingDialogAllComplete>> completeNodes;
    std::vector<Engine::Ref<UIBuildingDialogTask>> taskNodes;
    std::deque<Engine::Ref<UIBuildingDialogMsg>> msgPool;
    std::deque<Engine::Ref<UIBuildingDialogAllComplete>> completePool;
    std::deque<Engine::Ref<UIBuildingDialogTask>> taskPool;
    int madeNodes = 0;
    float viewWidth = 0;
    float viewHeight = 0;
    float topHeight = 0;
    float bottomHeight = 0;
    Engine::Subscription closeSub, skipSub, nextSub;
};

class UIBuildingDialogController : public UIController<UIBuildingDialogView> {
public:
    // (building id, play the newest stage line by line, ValueBox<bool>*), all optional.
    void OnOpen(const EventArgs& args) override;
    void OnOpened() override;
    void OnClosed() override;
    // Taken (the screen stays) while the dialogue plays.
    bool OnBack(UIId uiid) override;
    void OnUpgradeByDialog(const EventArgs& args);

private:
    void RegisterEvents(bool on);
    bool listening = false;
};

} // namespace Game
