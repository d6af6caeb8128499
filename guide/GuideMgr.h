#pragma once
// The guide (the tutorial): runs the table of guide groups in order for as long as the game runs, one
// long routine that waits for a group's trigger, runs its steps one after another and saves every
// completed step and group, so that a restarted game resumes where the player left off.
//
//   GuideMgr::Instance().StartGuides();              // once per start of the game (the game entry)
//   if (GuideMgr::Instance().IsGuiding()) ...        // a step is running
//   GuideMgr::Instance().NotifyMergeDone();          // the board's reports while a board step runs
//
// Steps never draw: they fill a GuideParam and open the screen `Guide` with it. The board steps
// (GuideBoardSteps.cpp) register the guided items with the board; the screen, map and dialogue steps
// (GuideScreenSteps.cpp) point at elements of the open screens. Everything runs on the main thread;
// the board and the screens set the report flags between two steps of a routine.
#include "core/Singleton.h"
#include "engine/anim/Routine.h"
#include "engine/base/Lifetime.h"
#include "engine/base/Math.h"
#include "engine/scene/Ref.h"
#include "proto/merge_config.pb.h"
#include "ui/UIGuideParam.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class UiRect;
}

namespace Game {

class MergeCell;
class MergeMapHud;
class UIViewBase;
enum class UIId : int32_t;

enum class GuideTriggerType : int32_t {
    Never = 0, Always = 1, Level = 2, GridFull = 3, UIShow = 4, NoOrder = 5, Order = 6, Energy = 7, Entity = 8,
    Bubble = 9, UpgradeHintShow = 10,
};

enum class GuideTriggerAction : int32_t {
    None = 0, OpenMap = 1, OpenShop = 2, OpenInventory = 3, EnableCheckUpgradeBuilding = 4, OpenBubble = 5,
};

// GuideLocation values of a step.
enum class GuideLocation : int32_t { None = 0, Map = 1, Board = 2 };

class GuideMgr : public Singleton<GuideMgr> {
    friend class Singleton<GuideMgr>;

public:
    using Guide = MergeProto::MergeGuide;
    using Group = MergeProto::MergeGuideGroup;

    // Starts RunGuides on the game's routine host.
    void StartGuides();
    // Stops the running loop and forgets every cached value (a new game in the same process).
    void Reset();

    bool IsGuiding() const { return guiding; }
    void SetGuiding(bool on) { guiding = on; }
    int GuideOrderId() const { return guideOrderId; }
    void SetGuideOrderId(int id) { guideOrderId = id; }
    int CurGroupId();
    void SetCurGroupId(int id);

    // Reports of the board.
    void SetDragPaused(bool paused) { dragPaused = paused; }
    void NotifyMergeDone() { mergeDone = true; }
    void NotifySpawnDone() { spawnDone = true; }
    void NotifyBagDrop() { bagDropDone = true; }

    void ResetGroupGuides(int groupId);
    bool CheckGroupTrigger(const Group* group);
    bool CheckTrigger(GuideTriggerType type, std::string_view param);
    void RunTriggerAction(int action, std::string_view param);

    // The saved progress lists.
    bool IsGuideCompleted(int guideId);
    bool IsGroupCompleted(int groupId);

    Engine::Routine RunGuides();
    Engine::Routine RunGroup(const Group* group);
    Engine::Routine WaitLocation(int location);
    Engine::Routine RunGuide(const Guide* guide);

    // Opening the guide screen for a step.
    void ShowBoardGuide(const Guide& guide, GuideKind kind, Engine::Vec3 handFrom, Engine::Vec3 handTo,
                        Engine::Vec3 areaTopLeft, Engine::Vec3 areaBottomRight);
    void ShowUIGuide(const Guide& guide, Engine::UiRect* target, Engine::UiRect* highlight, bool okButton);
    void ShowBuildingGuide(const Guide& guide, int buildingId);
    // The world rectangle (top-left, bottom-right) the building step leaves unshaded: the building's badge.
    static std::pair<Engine::Vec3, Engine::Vec3> BuildingHole(const MergeMapHud& hud);
    void ShowDialogGuide(const Guide& guide);
    // The screen rectangle (top-left, bottom-right) covering both cells.
    std::pair<Engine::Vec3, Engine::Vec3> GetCellsRect(const MergeCell* a, const MergeCell* b) const;
    // The record every opener starts from: text, its position, soft, dialogue.
    static GuideParam BaseParam(const Guide& guide);

    // --- board steps (GuideBoardSteps.cpp) ---
    Engine::Routine RunMergeStep(Guide guide);
    Engine::Routine RunSpawnStep(Guide guide);
    Engine::Routine RunProduceStep(Guide guide);
    Engine::Routine RunSelectStep(Guide guide);
    Engine::Routine RunBagStep(Guide guide);
    // The guide screen is open, or cannot be (it is not in this build, so nothing waits for it).
    static bool GuideScreenShown();
    // Closes the guide screen when it is open.
    static void CloseGuideScreen();

    // --- screen, map and dialogue steps (GuideScreenSteps.cpp) ---
    using TargetGetter = std::function<Engine::UiRect*(UIViewBase*)>;
    using ViewAction = std::function<void(UIViewBase*)>;
    using PreWait = std::function<Engine::Routine()>;
    Engine::Routine RunUIStep(Guide guide, UIId screen, TargetGetter target, TargetGetter highlight,
                              ViewAction enter, ViewAction exit, bool okButton, PreWait preWait);
    Engine::Routine WaitMapPanels();
    Engine::Routine RunBoxButtonStep(Guide guide);
    Engine::Routine RunBubbleButtonStep(Guide guide);
    Engine::Routine RunBuildingStep(Guide guide);
    Engine::Routine RunBuildingUpgradeStep(Guide guide);
    Engine::Routine RunOrderStep(Guide guide);
    Engine::Routine RunMapButtonStep(Guide guide);
    Engine::Routine RunPlayButtonStep(Guide guide);
    Engine::Routine RunDialogStep(Guide guide);
    Engine::Routine RunOrderItemStep(Guide guide);
    Engine::Routine RunEnergyStep(Guide guide);
    Engine::Routine RunBookButtonStep(Guide guide);
    Engine::Routine RunShopButtonStep(Guide guide);
    Engine::Routine RunFinishConfirmStep(Guide guide);
    Engine::Routine RunCacheStep(Guide guide);
    Engine::Routine RunInfoCloseStep(Guide guide);
    Engine::Routine RunUpgradeStep(Guide guide);
    // Guide screens that RunUIStep has opened so far: a pass of the forced cache step that opened none ends it.
    int uiGuidesOpened = 0;

    // Flags the board steps wait on (cleared by the steps at their start and end).
    bool dragPaused = false;
    bool mergeDone = false;
    bool spawnDone = false;
    bool bagDropDone = false;

private:
    GuideMgr() = default;

    bool guiding = false;
    int guideOrderId = 0;
    int curGroupCache = -1;
    bool triggerHit = false;
    MergeProto::MergeOrderEntity triggerItem;
    Engine::Lifetime life;
    // The running loop and the host it runs on (a host that has gone took the loop with it).
    Engine::RoutineHandle loop;
    Engine::LifetimeToken loopHost;
    bool warnedNoScreen = false;

    // Switches to the screen a step needs (board or map) when it is not open.
    static void PrepareLocation(int location);
    // "guide_finish", once per guide.
    static void ReportFinished(const Guide& guide);
    // Opens the guide screen; false (logged once) when the screen is not in this build.
    bool OpenGuideScreen(const GuideParam& param);
};

} // namespace Game
