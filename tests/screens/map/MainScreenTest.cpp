// The main map screen over the town: what showing and hiding it switch on and off, which buttons it shows at
// which level and for which offers, the countdowns that hide their gift on time, the back key, and the slides
// of its edge panels (overlapping ones included).
#include "board/MergeTouchInput.h"
#include "board/PlayTimeMgr.h"
#include "core/GameClock.h"
#include "core/PlayerDataMgr.h"
#include "core/RoutineTask.h"
#include "core/SaveMgr.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/UiRect.h"
#include "engine/input/Input.h"
#include "engine/platform/Clock.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "screens/map/BuildingUpgrade.h"
#include "screens/map/UIMainView.h"
#include "systems/props/PropMgr.h"
#include "ui/GameUtil.h"
#include "tests/screens/map/MapScreenFixture.h"
#include "ui/UILoadingCover.h"
#include "ui/UITopWidget.h"
#include "ui/UIViewRoot.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace Game::Testing {
namespace {

using Key = PlayerDataKey;
constexpr int Bakery = 99;

class MainScreenTest : public MapScreenFixture {
protected:
    void SetUp() override {
        MapScreenFixture::SetUp();
        auto fake = std::make_unique<Engine::FakeWallClock>();
        wall = fake.get();
        Ctx().wallClock = std::move(fake);
        wall->Set(GameClock::ToEpochMilliseconds(DateTime::Make(2027, 1, 5, 12, 0, 0)));
        GameClock::ResetAnchor();
        SaveMgr::SetInt(Key::CurLevel, 1);
    }
    void TearDown() override {
        GameUtil::SetHooks({});
        GameClock::ResetAnchor();
        MapScreenFixture::TearDown();
    }

    static UIMainView* View() { return UIMgr::Instance().GetView<UIMainView>(UIId::Main); }
    void Open() {
        ASSERT_TRUE(UIMgr::Instance().Open(UIId::Main));
        StepFrames(2);
        ASSERT_NE(View(), nullptr);
    }
    static bool Shown(Engine::Component* element) { return element && element->GetNode()->IsActiveSelf(); }
    static bool Shown(Engine::Node* node) { return node && node->IsActiveSelf(); }
    void PressBack() {
        Ctx().input->Script().KeyTap(Engine::Key::Escape);
        RunScript();
        StepFrames(1);
    }
    // The key's time this many seconds from now.
    DateTime InSeconds(int seconds) const { return GameClock::DeviceUtcNow().AddSeconds(seconds); }

    Engine::FakeWallClock* wall = nullptr;
};

TEST_F(MainScreenTest, ShowingItTurnsTheTownOnAndTheBoardOffAndHidingItTheOtherWayRound) {
    BuildMap();
    const int boardBlocks = MergeTouchInput::Instance().BlockCount();
    Open();
    EXPECT_TRUE(Map().IsActive());
    ASSERT_NE(Map().GetCamera(), nullptr);
    EXPECT_TRUE(Map().GetCamera()->GetNode()->IsActiveInTree());
    EXPECT_EQ(MergeTouchInput::Instance().BlockCount(), boardBlocks + 1);
    EXPECT_TRUE(MergeGameMgr::Instance().mainViewShown);
    EXPECT_TRUE(PlayTimeMgr::Instance().IsMergePaused());
    UITopWidget* bar = View()->TopWidget();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->IsListening());
    const int children = View()->TopRect()->GetNode()->ChildCount();

    ASSERT_TRUE(UIMgr::Instance().Close(UIId::Main));
    StepFrames(2);
    EXPECT_FALSE(Map().IsActive());
    EXPECT_FALSE(Map().GetCamera()->GetNode()->IsActiveInTree());
    EXPECT_EQ(MergeTouchInput::Instance().BlockCount(), boardBlocks);
    EXPECT_FALSE(MergeGameMgr::Instance().mainViewShown);
    EXPECT_FALSE(PlayTimeMgr::Instance().IsMergePaused());
    EXPECT_FALSE(bar->IsListening());

    // Shown again: the same resource bar, not a second one.
    Open();
    EXPECT_EQ(View()->TopWidget(), bar);
    EXPECT_EQ(View()->TopRect()->GetNode()->ChildCount(), children);
    EXPECT_TRUE(Map().IsActive());
    EXPECT_EQ(Logs().Errors(), 0) << Logs().Dump();
}

TEST_F(MainScreenTest, TheBookComesAfterLevelFourAndItsDotWithATakeableReward) {
    Open();
    struct Case {
        int level;
        bool book;
    };
    for (const Case& c : {Case{1, false}, Case{4, false}, Case{5, true}, Case{12, true}}) {
        SaveMgr::SetInt(Key::CurLevel, c.level);
        ZEventSystem::Dispatch(ZEventType::OnLevelChange, Args(c.level));
        EXPECT_EQ(Shown(View()->BookBtn()), c.book) << "level " << c.level;
        // No shop group offers a daily gift: its button stays hidden at every level.
        EXPECT_FALSE(Shown(View()->DailyGiftBtn())) << "level " << c.level;
        // Always there: the second board, the energy gifts, the settings and Play.
        for (Engine::Component* always :
             {static_cast<Engine::Component*>(View()->CopyLevelBtn()), static_cast<Engine::Component*>(View()->EnergyGiftBtn()),
              static_cast<Engine::Component*>(View()->SettingBtn()), static_cast<Engine::Component*>(View()->PlayBtn())})
            EXPECT_TRUE(Shown(always)) << "level " << c.level;
    }

    EXPECT_FALSE(Shown(View()->BookNotifyGo()));
    // An item of a book category becomes known: its reward can be taken.
    ConfigMgr& config = ConfigMgr::Instance();
    ASSERT_GT(config.GetCategories().size(), 0);
    const std::string category = config.GetCategories().Get(0).key();
    int groupId = 0;
    config.ForEachItemConfig([&](int id, int, const MergeProto::MergeEntityConfig&) {
        const auto* group = config.GetItemGroup(id);
        if (groupId == 0 && group && group->category() == category) groupId = id;
    });
    ASSERT_NE(groupId, 0);
    PlayerDataMgr::SetKnowState(groupId, 0, KnowState::Known);
    ZEventSystem::Dispatch(ZEventType::OnCheckBookNotify);
    EXPECT_TRUE(Shown(View()->BookNotifyGo()));
}

TEST_F(MainScreenTest, AGiftLeavesWithinASecondOfItsHideTimeWithoutAnyEvent) {
    SaveMgr::SetDateTime(Key::DiamondGiftHideTime, InSeconds(3));
    SaveMgr::SetBool(Key::DiamondGiftHasBuy, false);
    SaveMgr::SetDateTime(Key::LimitedBoosterGiftHideTime, InSeconds(90));
    SaveMgr::SetBool(Key::LimitedBoosterGiftHasBuy, true); // bought: never shown
    Open();
    EXPECT_TRUE(Shown(View()->DiamondGiftBtn()));
    EXPECT_EQ(View()->DiamondGiftDescTmpu()->Text(), "0m 3s");
    EXPECT_FALSE(Shown(View()->LimitBoosterGiftBtn()));

    wall->AddMillis(2000);
    RunFor(1.1);
    EXPECT_TRUE(Shown(View()->DiamondGiftBtn()));
    EXPECT_EQ(View()->DiamondGiftDescTmpu()->Text(), "0m 1s");
    wall->AddMillis(1500);
    RunFor(1.1);
    EXPECT_FALSE(Shown(View()->DiamondGiftBtn()));
}

TEST_F(MainScreenTest, TheBackKeyGoesToTheBoardOnlyWhenNothingCoversTheTown) {
    Open();
    // Another screen is open over the town: the key does nothing here, and the screen stays.
    ASSERT_TRUE(UIMgr::Instance().Open(UIId::Exit));
    RunFor(0.5);
    EXPECT_TRUE(UIMainView::HasOtherScreensOpen());
    EXPECT_TRUE(View()->OnBackKey());
    EXPECT_FALSE(UILoadingCover::IsCovering());
    ASSERT_TRUE(UIMgr::Instance().Close(UIId::Exit));
    RunFor(0.5);
    EXPECT_FALSE(UIMainView::HasOtherScreensOpen());
    EXPECT_TRUE(View()->OnBackKey());
    EXPECT_TRUE(UILoadingCover::IsCovering());
    RunFor(4);
    EXPECT_FALSE(UIMgr::Instance().IsOpen(UIId::Main)) << "the board's entry closes the map screen";
    EXPECT_FALSE(UILoadingCover::IsCovering());

    // The key itself, through the UI manager, never closes the screen.
    Open();
    PressBack();
    EXPECT_TRUE(UIMgr::Instance().IsOpen(UIId::Main));
}

TEST_F(MainScreenTest, PanelsSlideOutAndBackAndOverlappingSlidesKeepTheScreenMovingUntilTheLastEnds) {
    Open();
    using P = UIMainView::Panel;
    auto at = [](P panel) {
        Engine::UiRect* rect = panel == P::Top      ? View()->TopRect()
                               : panel == P::Bottom ? View()->BottomRect()
                               : panel == P::Left   ? View()->LeftRect()
                                                    : View()->RightRect();
        return rect->AnchorPos();
    };
    EXPECT_FLOAT_EQ(View()->HiddenPosition(P::Left).x, View()->ShownPosition(P::Left).x - 500);
    EXPECT_FLOAT_EQ(View()->HiddenPosition(P::Top).y, View()->ShownPosition(P::Top).y + 500);

    // Left and right only.
    ZEventSystem::Dispatch(ZEventType::OnMainUIShow, Args(false, false));
    EXPECT_TRUE(View()->IsPanelsMoving());
    EXPECT_EQ(UIViewRoot::Instance()->BlockCount(), 1);
    RunFor(0.6);
    EXPECT_FALSE(View()->IsPanelsMoving());
    EXPECT_EQ(UIViewRoot::Instance()->BlockCount(), 0);
    EXPECT_EQ(at(P::Left), View()->HiddenPosition(P::Left));
    EXPECT_EQ(at(P::Right), View()->HiddenPosition(P::Right));
    EXPECT_EQ(at(P::Top), View()->ShownPosition(P::Top));
    EXPECT_EQ(at(P::Bottom), View()->ShownPosition(P::Bottom));

    // A slide back that starts while a slide out still runs: moving until the later one has ended.
    View()->ShowPanels(false, true);
    RunFor(0.25);
    View()->ShowPanels(true, true);
    EXPECT_EQ(UIViewRoot::Instance()->BlockCount(), 2);
    RunFor(0.35); // the first has ended
    EXPECT_TRUE(View()->IsPanelsMoving());
    EXPECT_EQ(UIViewRoot::Instance()->BlockCount(), 1);
    RunFor(0.25);
    EXPECT_FALSE(View()->IsPanelsMoving());
    EXPECT_EQ(UIViewRoot::Instance()->BlockCount(), 0);
    for (P panel : {P::Top, P::Bottom, P::Left, P::Right})
        EXPECT_EQ(at(panel), View()->ShownPosition(panel)) << panel;

    // Hidden in the middle of a slide out, the screen comes back with its panels in place.
    View()->ShowPanels(false, true);
    RunFor(0.2);
    ASSERT_TRUE(UIMgr::Instance().Close(UIId::Main));
    StepFrames(2);
    Open();
    EXPECT_FALSE(View()->IsPanelsMoving());
    RunFor(0.5);
    for (P panel : {P::Top, P::Bottom, P::Left, P::Right})
        EXPECT_EQ(at(panel), View()->ShownPosition(panel)) << panel;
    EXPECT_EQ(UIViewRoot::Instance()->BlockCount(), 0);
}

// The screens over the town go on only once the edge panels rest: the dialogue's close waits for the slide out
// its opening started, and after the finish celebration the upgrade's flights to the resource bar wait for the
// panels to slide back (the bar is on the top panel).
TEST_F(MainScreenTest, TheDialogueAndTheUpgradeWaitForThePanelsToRest) {
    BuildMap();
    Open();
    UIMgr& ui = UIMgr::Instance();
    ASSERT_TRUE(ui.Open(UIId::BuildingDialog, Args(Bakery)));
    StepFrames(1);
    ASSERT_TRUE(View()->IsPanelsMoving());
    ui.Close(UIId::BuildingDialog);
    RunFor(0.3);
    EXPECT_TRUE(View()->IsPanelsMoving());
    EXPECT_TRUE(ui.IsOpen(UIId::BuildingDialog)) << "the close waits for the slide out";
    RunFor(0.4);
    EXPECT_FALSE(ui.IsOpen(UIId::BuildingDialog));
    RunFor(0.6);
    ASSERT_FALSE(View()->IsPanelsMoving());

    // The bakery's last stage: the building is restored, with the celebration.
    PlayerDataMgr::SetBuildingLevel(Bakery, 0);
    PlayerDataMgr::SetBuildingStage(Bakery, 2);
    PropMgr& props = PropMgr::Instance();
    props.SetProp(PropType::Money, 900);
    props.SetProp(PropType::BuildingMaterial1, 9);
    props.SetProp(PropType::BuildingMaterial2, 9);
    std::vector<bool> movingWhenTheBarWasAsked;
    bool finishClosed = false;
    GameUtil::Hooks hooks = GameUtil::GetHooks();
    hooks.topWidgetOf = [&](UIId) {
        if (finishClosed) movingWhenTheBarWasAsked.push_back(View()->IsPanelsMoving());
        return View()->TopWidget();
    };
    GameUtil::SetHooks(hooks);
    RoutineTask::Get()->Run(BuildingUpgrade::UpgradeStageRoutine(Bakery));
    for (int i = 0; i < 600 && !ui.IsOpen(UIId::BuildingFinish); ++i)
        StepFrames(1);
    ASSERT_TRUE(ui.IsOpen(UIId::BuildingFinish));
    RunFor(2);
    ui.Close(UIId::BuildingFinish);
    for (int i = 0; i < 600 && ui.IsOpen(UIId::BuildingFinish); ++i)
        StepFrames(1);
    finishClosed = true;
    EXPECT_TRUE(View()->IsPanelsMoving()) << "the panels slide back as the celebration closes";
    RunFor(3);
    GameUtil::SetHooks({});
    EXPECT_EQ(PlayerDataMgr::GetBuildingLevel(Bakery), 1);
    ASSERT_FALSE(movingWhenTheBarWasAsked.empty());
    for (bool moving : movingWhenTheBarWasAsked)
        EXPECT_FALSE(moving);
}

// The game ends (here: the test's app) while a slide runs: the stopped slide must not reach into the screen that
// went before it (a sanitiser build reports the use after free).
TEST_F(MainScreenTest, ASlideStillRunningWhenTheGameEndsLeavesTheGoneScreenAlone) {
    Open();
    View()->ShowPanels(false, true);
    RunFor(0.1);
    EXPECT_TRUE(View()->IsPanelsMoving());
}

} // namespace
} // namespace Game::Testing
