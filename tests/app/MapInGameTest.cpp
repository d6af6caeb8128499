// The town map in the whole game: the board scene's set-up builds it from the shipped tables (switched off until
// the map screen shows it), a level-up redraws its buildings, and leaving the board scene destroys it.
#include "tests/app/AppFixture.h"

#include "core/SaveMgr.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "map/MergeMapMgr.h"
#include "ui/GameUtil.h"
#include "ui/UIMgr.h"

#include <gtest/gtest.h>

namespace Game::Testing {
namespace {

class MapInGameTest : public GameFixture {};

TEST_F(MapInGameTest, TheBoardSceneBuildsTheMapAndALevelUpRedrawsItsBuildings) {
    ASSERT_TRUE(StartToBoard());
    MergeMapMgr& map = MergeMapMgr::Instance();
    ASSERT_TRUE(map.IsBuilt());
    EXPECT_EQ(map.Buildings().size(), 9u);
    EXPECT_EQ(map.Tiles().size(), 24u);
    ASSERT_TRUE(map.GetCamera());
    EXPECT_FALSE(map.GetCamera()->GetNode()->IsActiveInTree()) << "the map stays off until its screen shows it";
    EXPECT_FALSE(map.IsActive());

    // A new player is at level 1: the hut (level 2) is locked. Enough experience for level 2 unlocks it.
    ASSERT_EQ(SaveMgr::GetInt(PlayerDataKey::CurLevel), 1);
    ASSERT_TRUE(map.GetHud(103, false));
    EXPECT_EQ(map.GetHud(103, false)->State(), HudState::Lock);
    PropMgr::Instance().AddProp(PropType::Exp, 25, PropChangeReason::None, false, false);
    ASSERT_TRUE(GameUtil::TryLevelUp(false));
    EXPECT_EQ(SaveMgr::GetInt(PlayerDataKey::CurLevel), 2);
    EXPECT_EQ(map.GetHud(103, false)->State(), HudState::Upgrade);

    // With the board's screens closed, as the map screen closes them, nothing that stays open over the game (the
    // overlays of rewards and texts) keeps a drag from panning the map.
    UIMgr::Instance().Close(UIId::Game);
    UIMgr::Instance().Close(UIId::GameBackground);
    StepFrames(30);
    map.SetActive(true);
    StepFrames(1);
    Drag({360, 700}, {560, 640}, 8);
    StepFrames(30);
    EXPECT_GT(map.GetMapPosition().x, 1);
    EXPECT_EQ(Logs().Errors(), 0) << Logs().Dump();

    // Leaving the board scene tears the map down.
    SceneSwitcher::SwitchTo(SceneId::Start);
    for (int i = 0; i < 120 && SceneSwitcher::GetCurrent() != SceneId::Start; ++i)
        StepFrames(1);
    ASSERT_EQ(SceneSwitcher::GetCurrent(), SceneId::Start);
    EXPECT_FALSE(map.IsBuilt());
}

} // namespace
} // namespace Game::Testing
