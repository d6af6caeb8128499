// The building upgrade in the whole game: the bakery tapped on the town map opens its bubble; its Build button
// pays each stage (the coins and materials leave the props and the save), grants the stage's experience, which
// raises the player's level with its awards, moves the bakery to its restored level on the last stage with the
// finish celebration, and all of it survives a restart. A payment that is refused grants nothing and keeps what
// the player had. The hooks the game installs for the layers below the map answer from the real buildings.
#include "tests/app/SessionFixture.h"
#include "tests/app/PlayerHoldings.h"

#include "board/BuildingMaterialSpawner.h"
#include "board/MergeEntity.h"
#include "board/MergeTouchInput.h"
#include "board/orders/DynamicOrderGenerator.h"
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
#include "screens/map/BuildingUpgrade.h"
#include "screens/map/UIBuildingCostWidget.h"
#include "screens/map/UIBuildingFinishView.h"
#include "screens/map/UIBuildingDialogView.h"
#include "screens/map/UIBuildingInfoView.h"
#include "screens/map/UILevelUpView.h"
#include "ui/GameUtil.h"
#include "ui/UIShowFlyCoinView.h"
#include "ui/UIViewRoot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

namespace Game::Testing {
namespace {

namespace fs = std::filesystem;
using Key = PlayerDataKey;

constexpr int Bakery = 99;

// The number of item awards of a level row.
int ItemAwards(int level) {
    int n = 0;
    for (const auto& award : ConfigMgr::Instance().GetLevelConfig(level)->awards())
        if (!award.isprop()) n += std::max(1, award.count());
    return n;
}

void SetHeld(int coins, int wood, int nails) {
    PropMgr& props = PropMgr::Instance();
    props.SetProp(PropType::Money, coins);
    props.SetProp(PropType::BuildingMaterial1, wood);
    props.SetProp(PropType::BuildingMaterial2, nails);
}

class BuildingUpgradeTest : public SessionFixture<> {
protected:
    BuildingUpgradeTest() : SessionFixture("merge-building-upgrade") {}

    static UIBuildingInfoView* Info() { return UIMgr::Instance().GetView<UIBuildingInfoView>(UIId::BuildingInfo); }

    // From the board to the town, as the map button and the map's screen do: the board's screens and cameras
    // off, the board's touches locked, the map on.
    static void ShowTown(BoardScreenSession& s) {
        MergeGameMgr::Instance().ShowBoardScreens(false, "");
        UIMgr::Instance().CloseAllExcept(MergeGameMgr::KeepScreens());
        MergeTouchInput::Instance().Block();
        MergeMapMgr::Instance().SetActive(true);
        // As the map screen does, the board under the town takes no touches.
        MergeTouchInput::Instance().Block();
        s.Frames(5);
    }
    // The centre of a building's tap area on the screen.
    static Engine::Vec2 BuildingPoint(int id) {
        MergeMapMgr& map = MergeMapMgr::Instance();
        const MergeMapBuilding* building = map.FindBuilding(id);
        const auto* level = building ? building->GetLevelConfig(PlayerDataMgr::GetBuildingLevel(id)) : nullptr;
        if (!level || !map.MapCamera()) return {-1, -1};
        const Engine::Vec3 world = building->GetNode()->LocalToWorld(
            {level->collideroffsetx(), level->collideroffsety(), 0});
        const Engine::Vec3 screen = map.MapCamera()->WorldToScreen(world);
        return {screen.x, screen.y};
    }
    // The centre of an interface element on the screen.
    static Engine::Vec2 CentreOf(const Engine::Component* element) {
        const Engine::UiRect* rect = element ? element->GetNode()->Get<Engine::UiRect>() : nullptr;
        if (!rect) return {-1, -1};
        Engine::Vec3 corners[4];
        rect->WorldCorners(corners);
        const Engine::Vec3 world = (corners[0] + corners[2]) * 0.5f;
        const Engine::Canvas* canvas = nullptr;
        for (const Engine::Node* n = rect->GetNode(); n && !canvas; n = n->Parent())
            canvas = n->Get<Engine::Canvas>();
        const Engine::Camera* camera = canvas ? canvas->RootCanvas()->GetCamera() : nullptr;
        const Engine::Vec3 screen = camera ? camera->WorldToScreen(world) : world;
        return {screen.x, screen.y};
    }
    // A tap on the bakery; the bubble is open for it once it has popped in.
    static void OpenBakery(BoardScreenSession& s) {
        // The player brings the bakery into view (a level-up's tour may have shown another building).
        MergeMapMgr::Instance().MoveCameraToBuilding(false, Bakery, {0, 0, 0}, false, true);
        s.Frames(2);
        s.Tap(BuildingPoint(Bakery));
        s.RunFor(1.0);
        ASSERT_TRUE(UIMgr::Instance().IsOpen(UIId::BuildingInfo));
        ASSERT_EQ(Info()->GetBuildingId(), Bakery);
    }
    // Runs the upgrade to its end as the player would: the level-up celebration's button, the dialogue's lines
    // and then its close button.
    static void PlayFollowUps(BoardScreenSession& s) {
        UIMgr& ui = UIMgr::Instance();
        for (int i = 0; i < 1200 && BuildingUpgrade::IsRunning(); ++i) {
            s.Frames(1);
            if (ui.IsOpen(UIId::LevelUp) && !ui.GetCtrl(UIId::LevelUp)->isBusy)
                ui.GetView<UILevelUpView>(UIId::LevelUp)->LevelUpBtn()->onTap.Emit();
            if (ui.IsOpen(UIId::BuildingDialog) && !ui.GetCtrl(UIId::BuildingDialog)->isBusy) {
                auto* dialog = ui.GetView<UIBuildingDialogView>(UIId::BuildingDialog);
                (dialog->IsPlaying() ? dialog->NextBtn() : dialog->CloseBtn())->onTap.Emit();
            }
        }
    }
    // The Build button, then the whole upgrade with its follow-ups.
    static void Build(BoardScreenSession& s) {
        ASSERT_TRUE(Info()->UpgradeShown());
        s.Tap(CentreOf(Info()->UpgradeBtn()));
        PlayFollowUps(s);
        ASSERT_FALSE(BuildingUpgrade::IsRunning());
    }
    static std::string BuildingPicture(int id) {
        const MergeMapBuilding* building = MergeMapMgr::Instance().FindBuilding(id);
        const Engine::SpriteVisual* sprite = building ? building->CurBuilding() : nullptr;
        const Engine::SpriteAsset* asset =
            sprite && sprite->SpriteId() >= 0 ? Engine::Ctx().assets->Sprite(sprite->SpriteId()) : nullptr;
        return asset ? asset->name : std::string();
    }
    static void ExpectNoHolds() {
        EXPECT_EQ(UIViewRoot::Instance()->BlockCount(), 0);
        EXPECT_FALSE(MergeMapMgr::Instance().IsBuildingBusy());
    }
};

TEST_F(BuildingUpgradeTest, TheBakerysThreeStagesArePaidGrantedAndKeptAcrossARestart) {
    {
        BoardScreenSession s(Options());
        ASSERT_TRUE(s.Ready());
        SetHeld(1000, 5, 5);
        PropMgr::Instance().SetProp(PropType::Exp, 0);
        PropMgr::Instance().SetProp(PropType::Energy, 50);
        SaveMgr::SetInt(Key::CurLevel, 1);
        const MergeProto::MergeLevelConfig* level1 = ConfigMgr::Instance().GetLevelConfig(1);
        ASSERT_NE(level1, nullptr);
        ASSERT_NE(ConfigMgr::Instance().GetLevelConfig(2), nullptr);
        ShowTown(s);
        EXPECT_EQ(BuildingPicture(Bakery), "bakery_0");

        // Stage 1: 100 coins, 20 experience, which is level 1's whole row: the level rises with its awards.
        OpenBakery(s);
        ASSERT_EQ(Info()->Costs().size(), 1u);
        EXPECT_EQ(Info()->Costs()[0], (StageCost{PropType::Money, 100}));
        Build(s);
        EXPECT_FALSE(UIMgr::Instance().IsOpen(UIId::BuildingInfo));
        EXPECT_EQ(PlayerDataMgr::GetBuildingStage(Bakery), 1);
        EXPECT_EQ(PlayerDataMgr::GetBuildingLevel(Bakery), 0);
        const int coinAward = PropAward(1, PropType::Money), energyAward = PropAward(1, PropType::Energy);
        EXPECT_GT(coinAward + energyAward, 0) << "level 1's row pays props";
        const Holdings afterFirst{1000 - 100 + coinAward, 5, 5, 20 - level1->exp(), 50 + energyAward, 2};
        EXPECT_EQ(Held(), afterFirst);
        EXPECT_EQ(Saved(), afterFirst);
        EXPECT_EQ(BuildingPicture(Bakery), "bakery_scaffold") << "a level under way shows its scaffold";
        ExpectNoHolds();

        // Stage 2: 150 coins and a wood.
        OpenBakery(s);
        ASSERT_EQ(Info()->Costs().size(), 2u);
        Build(s);
        EXPECT_EQ(PlayerDataMgr::GetBuildingStage(Bakery), 2);
        EXPECT_EQ(Held().coins, afterFirst.coins - 150);
        EXPECT_EQ(Held().wood, 4);

        // Stage 3 completes the level, the bakery's last: the restored picture, the level's energy and item, the
        // celebration; the confirm button closes it.
        OpenBakery(s);
        ASSERT_EQ(Info()->Costs().size(), 3u);
        const int cacheBefore = static_cast<int>(BoardScreenSession::Grid()->Cache().size());
        s.Tap(CentreOf(Info()->UpgradeBtn()));
        for (int i = 0; i < 300 && !UIMgr::Instance().IsOpen(UIId::BuildingFinish); ++i)
            s.Frames(1);
        ASSERT_TRUE(UIMgr::Instance().IsOpen(UIId::BuildingFinish));
        EXPECT_EQ(PlayerDataMgr::GetBuildingLevel(Bakery), 1);
        EXPECT_EQ(PlayerDataMgr::GetBuildingStage(Bakery), 0);
        EXPECT_EQ(BuildingPicture(Bakery), "bakery_1");
        EXPECT_EQ(Held().coins, afterFirst.coins - 150 - 200);
        EXPECT_EQ(Held().wood, 3);
        EXPECT_EQ(Held().nails, 4);
        // 30 + 40 experience reach level 2's 50: a second rise, with level 2's awards.
        EXPECT_EQ(Held().level, 3);
        EXPECT_EQ(Held().exp, 30 + 40 - ConfigMgr::Instance().GetLevelConfig(2)->exp());
        EXPECT_EQ(Held().energy, afterFirst.energy + 30 + PropAward(2, PropType::Energy));
        std::vector<int> cached;
        for (const MergeEntity* item : BoardScreenSession::Grid()->Cache())
            cached.push_back(item->Id());
        ASSERT_EQ(static_cast<int>(cached.size()), cacheBefore + 1 + ItemAwards(2));
        EXPECT_NE(std::find(cached.begin(), cached.end(), 1024), cached.end()) << "the level's award 1024-1";
        EXPECT_EQ(Saved(), Held());
        s.RunFor(2.0);
        s.Tap(CentreOf(UIMgr::Instance().GetView<UIBuildingFinishView>(UIId::BuildingFinish)->ConfirmBtn()));
        PlayFollowUps(s);
        EXPECT_FALSE(UIMgr::Instance().IsOpen(UIId::BuildingFinish));
        ExpectNoHolds();

        // The restored bakery's bubble shows the finished panel.
        OpenBakery(s);
        EXPECT_FALSE(Info()->ShowsUpgrade());
        EXPECT_TRUE(Info()->FinishRect()->GetNode()->IsActiveSelf());
    }
    BoardScreenSession again(Options());
    ASSERT_TRUE(again.Ready());
    EXPECT_EQ(PlayerDataMgr::GetBuildingLevel(Bakery), 1);
    ShowTown(again);
    EXPECT_EQ(BuildingPicture(Bakery), "bakery_1");
}

// A payment that cannot be made grants nothing, and what was taken of it comes back.
TEST_F(BuildingUpgradeTest, ARefusedPaymentGrantsNothingAndKeepsWhatThePlayerHad) {
    enum class Refusal { FlightCannotOpen, CoinsGoneDuringTheFlight, WoodGoneDuringTheFlight };
    for (const Refusal refusal :
         {Refusal::FlightCannotOpen, Refusal::CoinsGoneDuringTheFlight, Refusal::WoodGoneDuringTheFlight}) {
        SCOPED_TRACE(static_cast<int>(refusal));
        BoardScreenSession s(Options());
        ASSERT_TRUE(s.Ready());
        // The bakery's second stage: 150 coins and a wood.
        PlayerDataMgr::SetBuildingStage(Bakery, 1);
        SetHeld(400, 2, 0);
        ShowTown(s);
        OpenBakery(s);
        // The stage's costs change hands while the coins fly (the player cannot touch anything meanwhile).
        if (refusal == Refusal::FlightCannotOpen) UIControllers::Register(UIId::ShowFlyCoin, nullptr);
        const Holdings before = Held();
        s.Tap(CentreOf(Info()->UpgradeBtn()));
        for (int i = 0; i < 120 && refusal != Refusal::FlightCannotOpen && !UIMgr::Instance().IsOpen(UIId::ShowFlyCoin);
             ++i)
            s.Frames(1);
        Holdings expected = before;
        if (refusal == Refusal::CoinsGoneDuringTheFlight) {
            ASSERT_TRUE(UIMgr::Instance().IsOpen(UIId::ShowFlyCoin));
            PropMgr::Instance().SetProp(PropType::Money, 100);
            expected.coins = 100;
        }
        if (refusal == Refusal::WoodGoneDuringTheFlight) {
            ASSERT_TRUE(UIMgr::Instance().IsOpen(UIId::ShowFlyCoin));
            PropMgr::Instance().SetProp(PropType::BuildingMaterial1, 0);
            expected.wood = 0;
        }
        PlayFollowUps(s);
        ASSERT_FALSE(BuildingUpgrade::IsRunning());
        EXPECT_EQ(PlayerDataMgr::GetBuildingStage(Bakery), 1) << "the stage is not granted";
        EXPECT_EQ(Held(), expected);
        EXPECT_EQ(Saved(), expected);
        ExpectNoHolds();
        UIControllers::Register<UIShowFlyCoinCtrl>(UIId::ShowFlyCoin);
    }
}

// The hooks the game installs for the libraries below the map, on the game's own path.
TEST_F(BuildingUpgradeTest, TheLowerLayersAskTheRealBuildings) {
    BoardScreenSession s(Options());
    ASSERT_TRUE(s.Ready());
    SaveMgr::SetInt(Key::CurLevel, 4);

    // The upgradable buildings: the affordable stages, the one that completes a level first.
    SetHeld(0, 0, 0);
    EXPECT_EQ(GameUtil::FirstUpgradableBuilding(), 0);
    SetHeld(1000, 9, 9);
    PlayerDataMgr::SetBuildingStage(Bakery, 2); // the bakery's last stage completes its level
    EXPECT_EQ(GameUtil::FirstUpgradableBuilding(), Bakery);
    EXPECT_GE(GameUtil::CountUpgradableBuildings(), 3) << "the bakery, the hut and the garden at level 4";

    // The order generator's coin orders wait for the market square, unlocked at level 5.
    const auto& unlocked = DynamicOrderGenerator::GetBuildingUnlockedHook();
    ASSERT_TRUE(unlocked);
    EXPECT_FALSE(unlocked(108));
    SaveMgr::SetInt(Key::CurLevel, 5);
    EXPECT_TRUE(unlocked(108));
    EXPECT_FALSE(unlocked(12345)) << "an unknown building is not unlocked";

    // The open bubble tells the map which building it shows.
    ShowTown(s);
    OpenBakery(s);
    const auto& shown = MergeMapMgr::GetHooks().shownBuildingInfo;
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown(), Bakery);

    // An old save (before 1.8.0) has the first building restored: its last level.
    PlayerDataMgr::SetBuildingLevel(Bakery, 0);
    SaveMgr::SetString(Key::CurVersion, "1.7.0");
    SaveMgr::InitPlayerData();
    EXPECT_EQ(PlayerDataMgr::GetBuildingLevel(Bakery), ConfigMgr::Instance().GetBuildingGroup(Bakery)->list_size() - 1);
}

// The material generators weigh the open steps' needs, the materials held and those on the board.
TEST_F(BuildingUpgradeTest, TheMaterialSpawnerSeesTheTownTheBoardAndTheProps) {
    BoardScreenSession s(Options());
    ASSERT_TRUE(s.Ready());
    SaveMgr::SetInt(Key::CurLevel, 2);
    PlayerDataMgr::SetBuildingStage(Bakery, 2); // 200 coins, a wood and a nail
    PropMgr::Instance().SetProp(PropType::BuildingMaterial2, 3);
    MergeGrid* grid = BoardScreenSession::Grid();
    ASSERT_NE(grid, nullptr);
    MergeCell* free = grid->GetRandomFreeCell();
    ASSERT_NE(free, nullptr);
    MergeProto::MergeSpawnInfoConfig wood;
    wood.set_id(9808);
    wood.set_lv(1);
    ASSERT_NE(grid->SpawnAt(wood, free->X(), free->Y(), EntityCreateReason::Debug, 0), nullptr);

    MergeProto::MergeSpawnInfoConfig out;
    ASSERT_TRUE(BuildingMaterialSpawner::Spawn(0, out));
    const auto& materials = BuildingMaterialSpawner::Materials();
    // Needs: the bakery's wood and nail, and the hut's first stage (a wood), unlocked at level 2.
    EXPECT_EQ(materials[0].demand, 2);
    EXPECT_EQ(materials[1].demand, 1);
    EXPECT_EQ(materials[0].levels[1].existing, 1) << "the wood of level 2 on the board";
    EXPECT_EQ(materials[1].containedValue, 3 * 16) << "three nails held";
}


// Pictures of the bakery's bubble and of its finish celebration in the whole game, drawn by the software
// renderer at 720 x 1280, to be looked at by eye, in English and Chinese. They go to $MERGE_UI_SHOT_DIR, else
// ./ui-shots: building-info-bakery-en.png, building-finish-bakery-en.png and the same with -zh.
class BuildingShotTest : public BuildingUpgradeTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(BuildingShotTest, TheBakerysBubbleAndItsFinishCelebration) {
    const std::string lang = GetParam();
    MakeShotDir();
    BoardScreenSession s({data, lang, true});
    ASSERT_TRUE(s.Ready());
    // The bakery's last stage, all of its cost held, so that Build is on.
    PlayerDataMgr::SetBuildingStage(Bakery, 2);
    SetHeld(640, 3, 2);
    // Through the map button, so that the town shows its resource bar and buttons as the player sees them.
    ASSERT_TRUE(s.TapMapButton());
    s.RunFor(3.0);
    ASSERT_TRUE(UIMgr::Instance().IsOpen(UIId::Main));
    OpenBakery(s);
    s.RunFor(0.5);
    ASSERT_TRUE(s.Shot(shots / ("building-info-bakery-" + lang + ".png")));

    s.Tap(CentreOf(Info()->UpgradeBtn()));
    for (int i = 0; i < 300 && !UIMgr::Instance().IsOpen(UIId::BuildingFinish); ++i)
        s.Frames(1);
    ASSERT_TRUE(UIMgr::Instance().IsOpen(UIId::BuildingFinish));
    s.RunFor(2.2);
    ASSERT_TRUE(s.Shot(shots / ("building-finish-bakery-" + lang + ".png")));
}

INSTANTIATE_TEST_SUITE_P(Languages, BuildingShotTest, ::testing::Values("en", "zh"));

} // namespace
} // namespace Game::Testing
