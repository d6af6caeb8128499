// The guide's steps on the town map: the building step leaves the board for the map, glides the camera to the
// building and points at it through its hud; the building-upgrade step ends only once the upgrade it led to has
// finished playing on the map.
#include "engine/platform/Clock.h"
#include "engine/input/HitBox.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Node.h"
#include "map/MergeMapObjects.h"
#include "screens/map/UIBuildingInfoView.h"
#include "systems/props/PropMgr.h"
#include "tests/guide/GuideScreenStepsFixture.h"
#include "ui/GameUtil.h"
#include "ui/PropFlight.h"

#include <cmath>

namespace Game::Testing {
namespace {

constexpr int Bakery = 99;

class GuideScreenStepsMapTest : public GuideScreenStepsFixture {
protected:
    void SetUp() override {
        GuideScreenStepsFixture::SetUp();
        LoadBoard(5, 5);
        SaveMgr::SetInt(PlayerDataKey::CurLevel, 3);
        Map().Init();
        ASSERT_TRUE(Map().IsBuilt());
        OpenSettled(UIId::Game);
    }

    // Where a world point is seen through the map's camera.
    static Engine::Vec3 OnScreen(Engine::Vec3 world) { return Map().GetCamera()->WorldToScreen(world); }
};

TEST_F(GuideScreenStepsMapTest, BuildingStepGoesToTheMapFocusesTheBuildingAndPointsAtItsHud) {
    GuideMgr::Guide guide = MakeGuide(7, std::to_string(Bakery));
    guide.set_guidesymboldir(0);
    StartStep(Guides().RunBuildingStep(guide));
    // The board is left for the map at once.
    RunFor(0.1);
    EXPECT_TRUE(UIMgr::Instance().IsOpen(UIId::Main));
    EXPECT_FALSE(UIMgr::Instance().IsOpen(UIId::Game));
    EXPECT_TRUE(Map().IsFocusing());
    EXPECT_FALSE(GuideOpen());

    ASSERT_TRUE(StepUntil([] { return GuideOpen(); }, 120));
    EXPECT_FALSE(Map().IsFocusing());
    // The camera glided the bakery's spot to the screen's centre.
    const MergeMapBuilding* building = Map().FindBuilding(Bakery);
    ASSERT_NE(building, nullptr);
    const Engine::Vec3 centre = OnScreen(building->GetNode()->WorldPosition());
    const Engine::Vec2 screen = Ctx().render->ScreenSize();
    EXPECT_NEAR(centre.x, screen.x / 2, 2);
    EXPECT_NEAR(centre.y, screen.y / 2, 2);

    // The hole frames the building's whole badge, the thing the arrow points at and the player taps.
    const MergeMapHud* hud = Map().FindShownHud(Bakery);
    ASSERT_NE(hud, nullptr);
    const Engine::HitBox* box = hud->GetNode()->Get<Engine::HitBox>();
    ASSERT_NE(box, nullptr);
    const Engine::Vec3 p = hud->GetNode()->WorldPosition();
    const GuideParam& param = LastGuide();
    EXPECT_EQ(param.kind, GuideKind::Building);
    EXPECT_EQ(param.buildingId, Bakery);
    EXPECT_EQ(param.arrowDir, GuideArrowDir::B);
    const Engine::Vec2 half = box->Size() * 0.5f;
    const Engine::Vec3 badgeTopLeft = OnScreen({p.x + box->Offset().x - half.x, p.y + box->Offset().y + half.y, p.z});
    const Engine::Vec3 badgeBottomRight =
        OnScreen({p.x + box->Offset().x + half.x, p.y + box->Offset().y - half.y, p.z});
    EXPECT_LE(param.areaTopLeft.x, badgeTopLeft.x);
    EXPECT_GE(param.areaTopLeft.y, badgeTopLeft.y);
    EXPECT_GE(param.areaBottomRight.x, badgeBottomRight.x);
    EXPECT_LE(param.areaBottomRight.y, badgeBottomRight.y);
    // ... with little room to spare: a hole no more than a third wider than the badge.
    EXPECT_LT(param.areaBottomRight.x - param.areaTopLeft.x, (badgeBottomRight.x - badgeTopLeft.x) * 4 / 3);
    EXPECT_LT(param.areaTopLeft.x, param.areaBottomRight.x);
    EXPECT_GT(param.areaTopLeft.y, param.areaBottomRight.y);

    // The guide screen locks the map until the building is tapped; the step leaves it unlocked.
    Map().SetInputLocked(true);
    RunFor(1);
    EXPECT_TRUE(StepRunning());
    CloseGuide();
    EXPECT_FALSE(StepRunning());
    EXPECT_FALSE(Map().IsInputLocked());
}

TEST_F(GuideScreenStepsMapTest, BuildingStepStartedOnTheMapFocusesAndPointsAsWell) {
    UIMgr::Instance().CloseAllExcept({});
    OpenSettled(UIId::Main);
    // The town scrolled away from the bakery by the player.
    Map().SetMapPosition(Map().GetMapPosition() + Engine::Vec2{3, -2});
    StartStep(Guides().RunBuildingStep(MakeGuide(7, std::to_string(Bakery))));
    ASSERT_TRUE(StepUntil([] { return GuideOpen(); }, 120));
    EXPECT_TRUE(UIMgr::Instance().IsOpen(UIId::Main));
    EXPECT_EQ(LastGuide().kind, GuideKind::Building);
    const Engine::Vec3 centre = OnScreen(Map().FindBuilding(Bakery)->GetNode()->WorldPosition());
    const Engine::Vec2 screen = Ctx().render->ScreenSize();
    EXPECT_NEAR(centre.x, screen.x / 2, 2);
    EXPECT_NEAR(centre.y, screen.y / 2, 2);
    CloseGuide();
    EXPECT_FALSE(StepRunning());
}

TEST_F(GuideScreenStepsMapTest, BuildingStepWithoutABuildingStillGoesToTheMapButPointsAtNothing) {
    for (const char* param : {"0", "bakery", "-3"}) {
        SCOPED_TRACE(param);
        UIMgr::Instance().CloseAllExcept({});
        OpenSettled(UIId::Game);
        StartStep(Guides().RunBuildingStep(MakeGuide(7, param)));
        EXPECT_FALSE(StepRunning());
        RunFor(0.5);
        EXPECT_TRUE(UIMgr::Instance().IsOpen(UIId::Main));
        EXPECT_FALSE(Map().IsFocusing());
        EXPECT_FALSE(GuideOpen());
    }
    EXPECT_TRUE(GuideStandInCtrl::opened.empty());
    EXPECT_EQ(LogsWith("is no building"), 3);
}

TEST_F(GuideScreenStepsMapTest, BuildingUpgradeStepEndsOnlyAfterTheUpgradeItLedToHasFinished) {
    // The got-prop screen presents the stage's experience and energy as flights that land a second later.
    PropFlight flights[2];
    int presented = 0;
    const GameUtil::Hooks before = GameUtil::GetHooks();
    GameUtil::Hooks hooks = before;
    hooks.presentGetProp = [&](const ShowGetPropParam&) {
        PropFlight* flight = &flights[presented++ % 2];
        flight->pending = 1;
        return flight;
    };
    GameUtil::SetHooks(hooks);
    const double landAt = Ctx().clock->GameTime() + 3;
    PropMgr& props = PropMgr::Instance();
    props.AddProp(PropType::Money, 100000, PropChangeReason::None, false, false);
    UIMgr::Instance().CloseAllExcept({});
    OpenSettled(UIId::Main);
    OpenSettled(UIId::BuildingInfo, Args(Bakery));
    UIBuildingInfoView* info = UIMgr::Instance().GetView<UIBuildingInfoView>(UIId::BuildingInfo);
    ASSERT_NE(info, nullptr);
    const int money = props.GetProp(PropType::Money);

    StartStep(Guides().RunBuildingUpgradeStep(MakeGuide(8)));
    ASSERT_TRUE(GuideOpen());
    EXPECT_EQ(LastGuide().target.Get(), info->UpgradeBtn()->GetNode()->Get<Engine::UiRect>());
    PressGuideTarget();
    EXPECT_TRUE(Map().IsBuildingBusy());
    EXPECT_TRUE(StepRunning());

    bool endedWhileBusy = false;
    std::vector<UIId> closedWhileRunning;
    ASSERT_TRUE(StepUntil(
        [&] {
            if (!StepRunning() && Map().IsBuildingBusy()) endedWhileBusy = true;
            if (Ctx().clock->GameTime() > landAt)
                for (PropFlight& flight : flights)
                    flight.pending = 0;
            // The player reads what the upgrade shows and closes it.
            for (UIId shown : {UIId::LevelUp, UIId::BuildingDialog, UIId::BuildingFinish})
                if (UIMgr::Instance().IsOpen(shown) && !UIMgr::Instance().GetCtrl(shown)->isBusy) {
                    if (StepRunning()) closedWhileRunning.push_back(shown);
                    UIMgr::Instance().Close(shown);
                }
            return !StepRunning();
        },
        1200));
    EXPECT_FALSE(endedWhileBusy);
    // The bakery's first stage ends in its dialogue, which the step waited through.
    EXPECT_EQ(closedWhileRunning, std::vector<UIId>{UIId::BuildingDialog});
    EXPECT_FALSE(Map().IsBuildingBusy());
    // The upgrade was the real one: the stage was paid and its rewards flew.
    EXPECT_LT(props.GetProp(PropType::Money), money);
    EXPECT_GT(presented, 0);
    GameUtil::SetHooks(before);
}

TEST_F(GuideScreenStepsMapTest, BuildingUpgradeStepPointsAtNothingWhenTheStageIsNotAffordable) {
    // The bubble shows its disabled button instead of Build: the step ends with its log line.
    PropMgr::Instance().SetProp(PropType::Money, 0);
    UIMgr::Instance().CloseAllExcept({});
    OpenSettled(UIId::Main);
    OpenSettled(UIId::BuildingInfo, Args(Bakery));
    UIBuildingInfoView* info = UIMgr::Instance().GetView<UIBuildingInfoView>(UIId::BuildingInfo);
    ASSERT_NE(info, nullptr);
    ASSERT_FALSE(info->UpgradeShown());

    StartStep(Guides().RunBuildingUpgradeStep(MakeGuide(8)));
    StepFrames(3);
    EXPECT_FALSE(GuideOpen());
    EXPECT_FALSE(StepRunning());
    EXPECT_TRUE(Logs().Contains("cannot be found"));
}

} // namespace
} // namespace Game::Testing
