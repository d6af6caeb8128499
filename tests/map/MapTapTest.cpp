// Taps on the map: a building or its hud opens the building information screen with its id, the ground closes
// it, and a drag never taps.
#include "tests/map/MapFixture.h"

namespace Game::Testing {
namespace {

class MapTapTest : public MapFixture {
protected:
    // The centre of a building's tap area on the screen.
    Engine::Vec2 BuildingOnScreen(int id) {
        const auto* group = ConfigMgr::Instance().GetBuildingGroup(id);
        const auto& level = group->list(PlayerDataMgr::GetBuildingLevel(id));
        return ScreenOf({group->x() + level.collideroffsetx(), group->y() + level.collideroffsety()});
    }
    static int ShownId() { return ArgAt<int>(MapTestInfoCtrl::lastArgs, 0, 0); }
    static bool InfoOpen() { return UIMgr::Instance().IsOpen(UIId::BuildingInfo); }
};

TEST_F(MapTapTest, ABuildingOpensItsScreenAndTheGroundClosesIt) {
    SaveMgr::SetInt(PlayerDataKey::CurLevel, 2);
    BuildMap();
    Map().FocusBuilding(false, 99, {0, 0, 0}, false, true);
    StepFrames(1);
    Tap(BuildingOnScreen(99));
    StepFrames(2);
    ASSERT_TRUE(InfoOpen());
    EXPECT_EQ(ShownId(), 99);
    EXPECT_EQ(MapTestInfoCtrl::opens, 1);

    // The same building again: the screen stays as it is.
    Tap(BuildingOnScreen(99));
    StepFrames(2);
    EXPECT_EQ(MapTestInfoCtrl::opens, 1);

    // Another building: closed, then opened for that one.
    Map().FocusBuilding(false, 103, {0, 0, 0}, false, true);
    StepFrames(1);
    Tap(BuildingOnScreen(103));
    StepFrames(30);
    ASSERT_TRUE(InfoOpen());
    EXPECT_EQ(ShownId(), 103);
    EXPECT_EQ(MapTestInfoCtrl::opens, 2);

    // The ground, well away from every building and hud.
    Tap(BuildingOnScreen(103) + Engine::Vec2{0, -250});
    StepFrames(30);
    EXPECT_FALSE(InfoOpen());
}

TEST_F(MapTapTest, ALockedBuildingOpensNothing) {
    BuildMap();
    Map().FocusBuilding(false, 101, {0, 0, 0}, false, true);
    StepFrames(1);
    Tap(BuildingOnScreen(101));
    StepFrames(2);
    EXPECT_FALSE(InfoOpen());
    EXPECT_EQ(MapTestInfoCtrl::opens, 0);
}

TEST_F(MapTapTest, ADragAcrossABuildingIsNoTap) {
    BuildMap();
    Map().FocusBuilding(false, 99, {0, 0, 0}, false, true);
    StepFrames(1);
    const Engine::Vec2 at = BuildingOnScreen(99);
    Drag(at, at + Engine::Vec2{80, 0}, 6);
    StepFrames(2);
    EXPECT_FALSE(InfoOpen());
    EXPECT_GT(Map().GetMapPosition().x, 0);
}

TEST_F(MapTapTest, AShownHudOpensItsBuildingsScreen) {
    BuildMap();
    Map().FocusBuilding(false, 99, {0, 0, 0}, true, true);
    Map().UpdateHudVisibility(false);
    RunFor(0.5);
    const Engine::Vec2 hud = Map().GetHudPosition(99, 0);
    Tap(ScreenOf(hud));
    StepFrames(2);
    ASSERT_TRUE(InfoOpen());
    EXPECT_EQ(ShownId(), 99);
}

// The open screen may report the building it shows; the map then asks it rather than remembering.
TEST_F(MapTapTest, TheScreenSaysWhichBuildingItShows) {
    SaveMgr::SetInt(PlayerDataKey::CurLevel, 2);
    BuildMap();
    int shown = 0;
    MergeMapMgr::SetHooks({.shownBuildingInfo = [&shown] { return shown; }});
    Map().OpenBuildingInfo(99);
    StepFrames(2);
    ASSERT_EQ(MapTestInfoCtrl::opens, 1);
    shown = 103; // the screen moved on to the hut by itself
    Map().OpenBuildingInfo(103);
    StepFrames(2);
    EXPECT_EQ(MapTestInfoCtrl::opens, 1);
    Map().OpenBuildingInfo(99);
    StepFrames(30);
    EXPECT_EQ(MapTestInfoCtrl::opens, 2);
    EXPECT_EQ(ShownId(), 99);
}

} // namespace
} // namespace Game::Testing
