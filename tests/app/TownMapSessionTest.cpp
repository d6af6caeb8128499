// The town map in the whole game: the board's map button, once the guide has unlocked it, takes the player to
// the town under the loading curtain; the town is shown with its buildings and the resource bar; a tap on the
// bakery asks for its information screen; Play takes the player back to the board the same way; the buildings
// are shown at the stage reached after a restart of the game.
#include "tests/app/BoardScreenSession.h"

#include "board/MergeTouchInput.h"
#include "board/PlayTimeMgr.h"
#include "core/PlayerDataMgr.h"
#include "core/config/ConfigMgr.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/UiRect.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteVisual.h"
#include "engine/scene/Node.h"
#include "map/MergeMapMgr.h"
#include "map/MergeMapObjects.h"
#include "screens/map/UIMainView.h"
#include "ui/GameUtil.h"
#include "ui/UILoadingCover.h"
#include "ui/UITopWidget.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace Game::Testing {
namespace {

namespace fs = std::filesystem;

constexpr int Bakery = 99;

class TownMapSessionTest : public ::testing::Test {
protected:
    void SetUp() override { data = Engine::Testing::MakeTempDir("merge-town-map"); }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(data, ec);
    }
    BoardScreenSession::Options Options() const { return {data, "en", false}; }

    static UIMgr& Ui() { return UIMgr::Instance(); }
    static MergeMapMgr& Map() { return MergeMapMgr::Instance(); }
    static UIMainView* Town() { return Ui().GetView<UIMainView>(UIId::Main); }
    static bool OnBoard() { return Ui().IsOpen(UIId::Game) && !Ui().IsOpen(UIId::Main); }
    static bool InTown() { return Ui().IsOpen(UIId::Main) && !Ui().IsOpen(UIId::Game); }

    static void TapOn(BoardScreenSession& game, Engine::Component* element) {
        ASSERT_NE(element, nullptr);
        Engine::Vec2 point;
        ASSERT_TRUE(GameUtil::ScreenPointOf(element->GetNode()->Get<Engine::UiRect>(), point));
        game.Tap(point);
    }
    // The guide's action that unlocks the map button.
    static void UnlockMapButton() {
        SaveMgr::SetInt(PlayerDataKey::UnlockDressEntry, 1);
        ZEventSystem::Dispatch(ZEventType::OnExcuteGuideAction, Args(std::string("OpenMap")));
    }
    // From the board to the town, curtain and all.
    static void GoToTown(BoardScreenSession& game) {
        TapOn(game, BoardScreenSession::View()->MapBtn());
        game.RunFor(3.0);
        ASSERT_TRUE(InTown());
        ASSERT_FALSE(Ui().IsOpen(UIId::GameLoading));
    }
    // The centre of a building's tap area on the screen.
    static Engine::Vec2 BuildingOnScreen(int id) {
        const auto* group = ConfigMgr::Instance().GetBuildingGroup(id);
        const auto& level = group->list(PlayerDataMgr::GetBuildingLevel(id));
        const Engine::Vec3 world =
            Map().MapRoot()->LocalToWorld({group->x() + level.collideroffsetx(), group->y() + level.collideroffsety(), 0});
        const Engine::Vec3 screen = Map().GetCamera()->WorldToScreen(world);
        return {screen.x, screen.y};
    }
    static int BakerySprite() {
        MergeMapBuilding* bakery = Map().FindBuilding(Bakery);
        return bakery && bakery->CurBuilding() ? bakery->CurBuilding()->SpriteId() : -2;
    }

    fs::path data;
};

TEST_F(TownMapSessionTest, TheMapButtonLeadsToTheTownUnderTheCurtainAndPlayLeadsBack) {
    BoardScreenSession game(Options());
    ASSERT_TRUE(game.Ready());
    UIGameView* board = BoardScreenSession::View();
    ASSERT_FALSE(board->MapBtn()->GetNode()->IsActiveSelf()) << "a new player has no map button yet";
    UnlockMapButton();
    ASSERT_TRUE(board->MapBtn()->GetNode()->IsActiveSelf());
    const int boardBlocks = MergeTouchInput::Instance().BlockCount();

    // The curtain closes over the board first.
    TapOn(game, board->MapBtn());
    EXPECT_TRUE(Ui().IsOpen(UIId::GameLoading));
    EXPECT_TRUE(UILoadingCover::IsCovering());
    game.RunFor(1.0);
    EXPECT_TRUE(OnBoard());
    // Behind the closed curtain the town replaces the board; then the curtain opens.
    game.RunFor(0.8);
    EXPECT_TRUE(InTown());
    EXPECT_FALSE(Ui().IsOpen(UIId::GameBackground));
    game.RunFor(1.0);
    EXPECT_FALSE(Ui().IsOpen(UIId::GameLoading));
    EXPECT_FALSE(UILoadingCover::IsCovering());

    // The town: the map is on with every building, the board takes no touches, no merge time is counted, and the
    // resource bar shows the player's coins.
    ASSERT_TRUE(Map().IsBuilt());
    EXPECT_TRUE(Map().IsActive());
    EXPECT_TRUE(Map().GetCamera()->GetNode()->IsActiveInTree());
    EXPECT_EQ(Map().Buildings().size(), 9u);
    EXPECT_EQ(BakerySprite(), MapBuildingSprite("bakery_0"));
    EXPECT_EQ(MergeTouchInput::Instance().BlockCount(), boardBlocks + 1);
    EXPECT_TRUE(PlayTimeMgr::Instance().IsMergePaused());
    ASSERT_NE(Town()->TopWidget(), nullptr);
    EXPECT_EQ(GameUtil::GetTopWidget(), Town()->TopWidget());
    EXPECT_EQ(Town()->TopWidget()->ShownValue(PropType::Money), PropMgr::Instance().GetProp(PropType::Money));

    // A tap on the bakery asks for its information screen (built by the building screens).
    Map().FocusBuilding(false, Bakery, {0, 0, 0}, false, true);
    game.Frames(2);
    game.Tap(BuildingOnScreen(Bakery));
    game.Frames(5);
    EXPECT_TRUE(Ui().IsOpen(UIId::BuildingInfo) || !UIMgr::IsAvailable(UIId::BuildingInfo));

    // Play: back to the board under the curtain.
    if (Ui().IsOpen(UIId::BuildingInfo)) {
        Ui().Close(UIId::BuildingInfo);
        game.RunFor(0.5);
    }
    TapOn(game, Town()->PlayBtn());
    game.RunFor(1.0);
    EXPECT_TRUE(InTown()) << "the town stays until the curtain has closed";
    game.RunFor(2.0);
    EXPECT_TRUE(OnBoard());
    EXPECT_FALSE(Ui().IsOpen(UIId::GameLoading));
    EXPECT_FALSE(Map().IsActive());
    EXPECT_EQ(MergeTouchInput::Instance().BlockCount(), boardBlocks);
    EXPECT_FALSE(PlayTimeMgr::Instance().IsMergePaused());
    EXPECT_NE(BoardScreenSession::Grid(), nullptr);
    EXPECT_TRUE(board->MapBtn()->GetNode()->IsActiveSelf());
}

TEST_F(TownMapSessionTest, ARestartShowsTheBuildingsAtTheStageReached) {
    {
        BoardScreenSession game(Options());
        ASSERT_TRUE(game.Ready());
        UnlockMapButton();
        GoToTown(game);
        ASSERT_EQ(BakerySprite(), MapBuildingSprite("bakery_0"));
        // The bakery's first stage built (as its information screen records it).
        PlayerDataMgr::SetBuildingStage(Bakery, 1);
        Map().FindBuilding(Bakery)->Refresh();
        EXPECT_EQ(BakerySprite(), MapBuildingSprite("bakery_scaffold"));
    }

    BoardScreenSession game(Options());
    ASSERT_TRUE(game.Ready());
    EXPECT_TRUE(BoardScreenSession::View()->MapBtn()->GetNode()->IsActiveSelf()) << "the map button stays unlocked";
    GoToTown(game);
    EXPECT_EQ(PlayerDataMgr::GetBuildingStage(Bakery), 1);
    EXPECT_EQ(BakerySprite(), MapBuildingSprite("bakery_scaffold"));
}

} // namespace
} // namespace Game::Testing
