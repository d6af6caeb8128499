// The town map in the whole game, played through the screen as a player would (taps and drags only): the board's
// map button, once the guide has unlocked it, takes the player to the town under the loading curtain; a tap on
// the bakery opens its information screen; its Build button pays each stage (the coins leave the resource bar,
// the props and the save), the bakery's picture and hud follow, the stage's dialogue plays line by line, the
// level rises with the level's awards, the last stage shows the finish celebration; Play takes the player back
// to the board the same way; after a restart of the game the bakery stands as it was left.
#include "tests/app/SessionFixture.h"
#include "tests/app/PlayerHoldings.h"

#include "board/MergeTouchInput.h"
#include "board/PlayTimeMgr.h"
#include "core/PlayerDataMgr.h"
#include "core/config/ConfigMgr.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/UiRect.h"
#include "engine/io/Assets.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteVisual.h"
#include "engine/scene/Node.h"
#include "map/MergeMapMgr.h"
#include "map/MergeMapObjects.h"
#include "screens/map/BuildingUpgrade.h"
#include "screens/map/UIBuildingDialogNodes.h"
#include "screens/map/UIBuildingDialogView.h"
#include "screens/map/UIBuildingFinishView.h"
#include "screens/map/UIBuildingInfoView.h"
#include "screens/map/UILevelUpView.h"
#include "screens/map/UIMainView.h"
#include "ui/GameUtil.h"
#include "ui/UILoadingCover.h"
#include "ui/UITopWidget.h"
#include "ui/UIViewRoot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace Game::Testing {
namespace {

namespace fs = std::filesystem;

constexpr int Bakery = 99;
// The bakery's second stage opens this dialogue.
constexpr int BakeryDialogue = 11;

// The number of entries of a level row's awards.
int AwardEntries(int level) {
    return ConfigMgr::Instance().GetLevelConfig(level)->awards_size();
}

class TownMapSessionTest : public SessionFixture<> {
protected:
    TownMapSessionTest() : SessionFixture("merge-town-map") {}

    static UIMgr& Ui() { return UIMgr::Instance(); }
    static MergeMapMgr& Map() { return MergeMapMgr::Instance(); }
    static UIMainView* Town() { return Ui().GetView<UIMainView>(UIId::Main); }
    static UIBuildingInfoView* Info() { return Ui().GetView<UIBuildingInfoView>(UIId::BuildingInfo); }
    static bool OnBoard() { return Ui().IsOpen(UIId::Game) && !Ui().IsOpen(UIId::Main); }
    static bool InTown() { return Ui().IsOpen(UIId::Main) && !Ui().IsOpen(UIId::Game); }
    // The screen is open and has finished opening.
    static bool Ready(UIId id) { return Ui().IsOpen(id) && Ui().GetCtrl(id) && !Ui().GetCtrl(id)->isBusy; }

    // A tap at the centre of an element, once the interface takes touches again (a screen's slide holds them).
    static void TapOn(BoardScreenSession& game, Engine::Component* element) {
        ASSERT_TRUE(game.RunUntil([] { return UIViewRoot::Instance()->BlockCount() == 0; }));
        ASSERT_NE(element, nullptr);
        ASSERT_TRUE(element->GetNode()->IsActiveInTree());
        Engine::Vec2 point;
        ASSERT_TRUE(GameUtil::ScreenPointOf(element->GetNode()->Get<Engine::UiRect>(), point));
        game.Tap(point);
    }
    // From the board to the town, curtain and all.
    static void GoToTown(BoardScreenSession& game) {
        ASSERT_TRUE(game.TapMapButton());
        game.RunFor(3.0);
        ASSERT_TRUE(InTown());
        ASSERT_FALSE(Ui().IsOpen(UIId::GameLoading));
    }
    // The centre of a building's tap area on the screen.
    static Engine::Vec2 BuildingOnScreen(int id) {
        const auto* group = ConfigMgr::Instance().GetBuildingGroup(id);
        const auto& level = group->list(PlayerDataMgr::GetBuildingLevel(id));
        const Engine::Vec3 world = Map().MapRoot()->LocalToWorld(
            {group->x() + level.collideroffsetx(), group->y() + level.collideroffsety(), 0});
        const Engine::Vec3 screen = Map().GetCamera()->WorldToScreen(world);
        return {screen.x, screen.y};
    }
    // The lowest and the highest screen row (y up) of a building's tap area, and of an interface element.
    static std::pair<float, float> BuildingRows(int id) {
        const auto* group = ConfigMgr::Instance().GetBuildingGroup(id);
        const auto& level = group->list(PlayerDataMgr::GetBuildingLevel(id));
        const float bottom = group->y() + level.collideroffsety() - level.collidersizey() / 2;
        auto row = [group](float y) {
            const Engine::Vec3 world = Map().MapRoot()->LocalToWorld({group->x(), y, 0});
            return Map().GetCamera()->WorldToScreen(world).y;
        };
        return {row(bottom), row(bottom + level.collidersizey())};
    }
    static std::pair<float, float> ElementRows(const Engine::Component* element) {
        const Engine::UiRect* rect = element->GetNode()->Get<Engine::UiRect>();
        Engine::Vec3 corners[4];
        rect->WorldCorners(corners);
        const Engine::Canvas* canvas = nullptr;
        for (const Engine::Node* n = rect->GetNode(); n && !canvas; n = n->Parent())
            canvas = n->Get<Engine::Canvas>();
        const Engine::Camera* camera = canvas ? canvas->RootCanvas()->GetCamera() : nullptr;
        auto row = [camera](Engine::Vec3 world) { return camera ? camera->WorldToScreen(world).y : world.y; };
        return {std::min(row(corners[0]), row(corners[2])), std::max(row(corners[0]), row(corners[2]))};
    }
    // The player closes a bubble that is open (the town may open one by itself for a building that can be
    // built), drags the building into the middle of the screen when it lies near an edge, and taps it: its bubble
    // opens and pops in.
    static void OpenBubbleOf(BoardScreenSession& game, int id) {
        if (Ui().IsOpen(UIId::BuildingInfo)) {
            ASSERT_TRUE(game.RunUntil([] { return Ready(UIId::BuildingInfo); }));
            TapOn(game, Info()->ShowsUpgrade() ? Info()->CloseBtn() : Info()->FinishCloseBtn());
            game.RunFor(0.5);
        }
        ASSERT_FALSE(Ui().IsOpen(UIId::BuildingInfo));
        const Engine::Vec2 centre{360, 640};
        for (int i = 0; i < 3; ++i) {
            const Engine::Vec2 at = BuildingOnScreen(id);
            if (std::abs(at.x - centre.x) < 200 && std::abs(at.y - centre.y) < 300) break;
            game.Drag(centre, centre + (centre - at));
            game.RunFor(1.5);
        }
        game.Tap(BuildingOnScreen(id));
        ASSERT_TRUE(game.RunUntil([] { return Ready(UIId::BuildingInfo); }));
        game.RunFor(0.5);
        ASSERT_EQ(Info()->GetBuildingId(), id);
    }
    static std::string BakeryPicture() {
        const MergeMapBuilding* building = Map().FindBuilding(Bakery);
        const Engine::SpriteVisual* sprite = building ? building->CurBuilding() : nullptr;
        const Engine::SpriteAsset* asset =
            sprite && sprite->SpriteId() >= 0 ? Engine::Ctx().assets->Sprite(sprite->SpriteId()) : nullptr;
        return asset ? asset->name : std::string();
    }
    // The level-up celebration of the level just completed, with that level's row of awards; its button goes on.
    static void ConfirmLevelUp(BoardScreenSession& game, int completed) {
        ASSERT_TRUE(game.RunUntil([] { return Ready(UIId::LevelUp); }));
        auto* view = Ui().GetView<UILevelUpView>(UIId::LevelUp);
        EXPECT_TRUE(view->IsLevelUp());
        EXPECT_EQ(view->Level(), completed + 1);
        EXPECT_EQ(view->ShownAwards(), AwardEntries(completed));
        EXPECT_EQ(Town()->TopWidget()->ShownLevel(), completed + 1);
        TapOn(game, view->LevelUpBtn());
        ASSERT_TRUE(game.RunUntil([] { return !Ui().IsOpen(UIId::LevelUp); }));
    }
    // The lines of the dialogue shown so far (the typing dots of the next one are not counted).
    static std::vector<std::string> ShownLines(const UIBuildingDialogView& view) {
        std::vector<std::string> lines;
        for (const auto& msg : view.MsgNodes())
            if (msg && !msg->IsLoading()) lines.push_back(msg->MsgTxt()->Text());
        return lines;
    }
    // The lines the dialogue table gives the bakery's second stage, in the player's language.
    static std::vector<std::string> BakeryLines() {
        std::vector<std::string> lines;
        ConfigMgr& config = ConfigMgr::Instance();
        if (const auto* dialogs = config.GetDialogs(BakeryDialogue))
            for (const auto& line : *dialogs)
                lines.push_back(config.GetGuideText(line.textid(), config.CurrentLanguage()));
        return lines;
    }
};

TEST_F(TownMapSessionTest, TheMapButtonLeadsToTheTownUnderTheCurtainAndPlayLeadsBack) {
    BoardScreenSession game(Options());
    ASSERT_TRUE(game.Ready());
    UIGameView* board = BoardScreenSession::View();
    ASSERT_FALSE(board->MapBtn()->GetNode()->IsActiveSelf()) << "a new player has no map button yet";
    const int boardBlocks = MergeTouchInput::Instance().BlockCount();

    // The curtain closes over the board first.
    ASSERT_TRUE(game.TapMapButton());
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
    EXPECT_EQ(BakeryPicture(), "bakery_0");
    EXPECT_EQ(MergeTouchInput::Instance().BlockCount(), boardBlocks + 1);
    EXPECT_TRUE(PlayTimeMgr::Instance().IsMergePaused());
    ASSERT_NE(Town()->TopWidget(), nullptr);
    EXPECT_EQ(GameUtil::GetTopWidget(), Town()->TopWidget());
    EXPECT_EQ(Town()->TopWidget()->ShownValue(PropType::Money), PropMgr::Instance().GetProp(PropType::Money));

    // A tap on the bakery opens its information screen; its close button closes it.
    OpenBubbleOf(game, Bakery);
    // The map brings the bakery under the bubble's tail, above the Play button: the button hides none of it.
    const auto [bakeryBottom, bakeryTop] = BuildingRows(Bakery);
    EXPECT_LT((bakeryBottom + bakeryTop) / 2, ElementRows(Info()->InfoRect()).first);
    EXPECT_GE(bakeryBottom, ElementRows(Town()->PlayBtn()).second);
    TapOn(game, Info()->CloseBtn());
    game.RunFor(0.5);
    EXPECT_FALSE(Ui().IsOpen(UIId::BuildingInfo));

    // Play: back to the board under the curtain.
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

// The bakery's three stages: 100 coins (20 experience, level 1's whole row), 150 coins and a wood, 200 coins, a
// wood and a nail (30 and 40 experience: level 2's 50 reached; the level, the bakery's last, completed).
TEST_F(TownMapSessionTest, TheBakeryIsRebuiltInTheTownAndStaysRebuiltAfterARestart) {
    {
        BoardScreenSession game(Options());
        ASSERT_TRUE(game.Ready());
        PropMgr& props = PropMgr::Instance();
        props.SetProp(PropType::Money, 1000);
        props.SetProp(PropType::BuildingMaterial1, 5);
        props.SetProp(PropType::BuildingMaterial2, 5);
        props.SetProp(PropType::Exp, 0);
        props.SetProp(PropType::Energy, 50);
        const Holdings start = Held();
        ASSERT_EQ(start.level, 1);
        GoToTown(game);
        UITopWidget* bar = Town()->TopWidget();
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->ShownValue(PropType::Money), 1000);
        ASSERT_EQ(BakeryPicture(), "bakery_0");
        ASSERT_NE(Map().GetHud(Bakery, false), nullptr);
        EXPECT_EQ(Map().GetHud(Bakery, false)->Stage(), 0);

        // Stage 1: Build pays its coins, which fly off the resource bar.
        OpenBubbleOf(game, Bakery);
        ASSERT_EQ(Info()->Costs().size(), 1u);
        EXPECT_EQ(Info()->Costs()[0], (StageCost{PropType::Money, 100}));
        TapOn(game, Info()->UpgradeBtn());
        int lowestShown = bar->ShownValue(PropType::Money);
        ASSERT_TRUE(game.RunUntil([&] {
            lowestShown = std::min(lowestShown, bar->ShownValue(PropType::Money));
            return Ui().IsOpen(UIId::LevelUp);
        }));
        EXPECT_EQ(lowestShown, 900) << "the bar counts the coins down as they leave";
        EXPECT_EQ(BakeryPicture(), "bakery_scaffold") << "a level under way shows its scaffold";
        // The experience completes level 1's row: the level rises with the row's awards.
        const Holdings afterFirst{1000 - 100 + PropAward(1, PropType::Money), 5, 5,
                                  20 - ConfigMgr::Instance().GetLevelConfig(1)->exp(),
                                  50 + PropAward(1, PropType::Energy), 2};
        EXPECT_EQ(Held(), afterFirst);
        EXPECT_EQ(Saved(), afterFirst);
        ConfirmLevelUp(game, 1);

        // The second stage's dialogue: one line at a time, each tap on Next the next line of the table.
        ASSERT_TRUE(game.RunUntil([] { return Ready(UIId::BuildingDialog); }));
        auto* dialog = Ui().GetView<UIBuildingDialogView>(UIId::BuildingDialog);
        const std::vector<std::string> lines = BakeryLines();
        ASSERT_GE(lines.size(), 2u);
        std::vector<std::string> shown = ShownLines(*dialog);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0], lines[0]);
        for (std::size_t next = 1; next < lines.size(); ++next) {
            SCOPED_TRACE(next);
            ASSERT_TRUE(dialog->IsPlaying());
            TapOn(game, dialog->NextBtn());
            game.Frames(3);
            shown = ShownLines(*dialog);
            ASSERT_EQ(shown.size(), next + 1) << "one line a tap";
            EXPECT_EQ(shown.back(), lines[next]);
        }
        game.Frames(3);
        EXPECT_FALSE(dialog->IsPlaying());
        TapOn(game, dialog->CloseBtn());
        ASSERT_TRUE(game.RunUntil([] { return !BuildingUpgrade::IsRunning(); }));
        EXPECT_FALSE(Ui().IsOpen(UIId::BuildingDialog));
        ASSERT_NE(Map().GetHud(Bakery, false), nullptr);
        EXPECT_EQ(Map().GetHud(Bakery, false)->Stage(), 1) << "the hud shows the stage reached";

        // Stage 2: 150 coins and a wood; no level rise yet (30 of level 2's 50).
        OpenBubbleOf(game, Bakery);
        ASSERT_EQ(Info()->Costs().size(), 2u);
        TapOn(game, Info()->UpgradeBtn());
        ASSERT_TRUE(game.RunUntil([] { return !BuildingUpgrade::IsRunning(); }));
        ASSERT_NE(Map().GetHud(Bakery, false), nullptr);
        EXPECT_EQ(Map().GetHud(Bakery, false)->Stage(), 2);
        EXPECT_EQ(Held().coins, afterFirst.coins - 150);
        EXPECT_EQ(Held().wood, 4);
        EXPECT_EQ(Held().level, 2);
        EXPECT_EQ(bar->ShownValue(PropType::Money), afterFirst.coins - 150);

        // Stage 3 restores the bakery: the finish celebration, then level 2's rise with its awards.
        OpenBubbleOf(game, Bakery);
        ASSERT_EQ(Info()->Costs().size(), 3u);
        TapOn(game, Info()->UpgradeBtn());
        ASSERT_TRUE(game.RunUntil([] { return Ready(UIId::BuildingFinish); }));
        EXPECT_EQ(BakeryPicture(), "bakery_1");
        EXPECT_EQ(PlayerDataMgr::GetBuildingLevel(Bakery), 1);
        EXPECT_EQ(PlayerDataMgr::GetBuildingStage(Bakery), 0);
        TapOn(game, Ui().GetView<UIBuildingFinishView>(UIId::BuildingFinish)->ConfirmBtn());
        ConfirmLevelUp(game, 2);
        ASSERT_TRUE(game.RunUntil([] { return !BuildingUpgrade::IsRunning(); }));
        EXPECT_EQ(Map().GetHud(Bakery, false), nullptr) << "a finished building has no hud";
        const Holdings done{afterFirst.coins - 150 - 200 + PropAward(2, PropType::Money), 3, 4,
                            30 + 40 - ConfigMgr::Instance().GetLevelConfig(2)->exp(),
                            afterFirst.energy + 30 + PropAward(2, PropType::Energy), 3};
        EXPECT_EQ(Held(), done);
        EXPECT_EQ(Saved(), done);
        EXPECT_EQ(bar->ShownValue(PropType::Money), done.coins);
        EXPECT_EQ(bar->ShownLevel(), 3);
        EXPECT_EQ(UIViewRoot::Instance()->BlockCount(), 0);
        EXPECT_FALSE(Map().IsBuildingBusy());

        // The restored bakery's bubble shows the finished panel; Play goes back to the board.
        OpenBubbleOf(game, Bakery);
        EXPECT_FALSE(Info()->ShowsUpgrade());
        TapOn(game, Info()->FinishCloseBtn());
        game.RunFor(0.5);
        TapOn(game, Town()->PlayBtn());
        game.RunFor(3.0);
        EXPECT_TRUE(OnBoard());
    }

    BoardScreenSession game(Options());
    ASSERT_TRUE(game.Ready());
    EXPECT_TRUE(BoardScreenSession::View()->MapBtn()->GetNode()->IsActiveSelf()) << "the map button stays unlocked";
    EXPECT_EQ(Held().level, 3);
    GoToTown(game);
    EXPECT_EQ(PlayerDataMgr::GetBuildingLevel(Bakery), 1);
    EXPECT_EQ(BakeryPicture(), "bakery_1");
    OpenBubbleOf(game, Bakery);
    EXPECT_FALSE(Info()->ShowsUpgrade());
}

} // namespace
} // namespace Game::Testing
