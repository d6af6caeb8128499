// The huds over the buildings (lock, progress toward the next step, the hint, the icons, the portrait, the pool)
// and the map's answers about building steps.
#include "tests/map/MapFixture.h"

#include "core/SharedRecords.h"
#include "core/VisualBehaviours.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteVisual.h"
#include "engine/render/StateAnimator.h"
#include "engine/text/WorldLabel.h"

namespace Game::Testing {
namespace {

class MapHudTest : public MapFixture {};

TEST_F(MapHudTest, LockedBuildingsShowTheirLockAndUnlockLevel) {
    SaveMgr::SetInt(PlayerDataKey::CurLevel, 2);
    BuildMap();
    // One hud a building: progress for the bakery (1) and the hut (2), a lock for the seven others.
    ASSERT_EQ(Map().Huds().size(), 9u);
    for (const auto& hud : Map().Huds()) {
        const auto* group = ConfigMgr::Instance().GetBuildingGroup(hud->BuildingId);
        ASSERT_TRUE(group);
        SCOPED_TRACE(hud->BuildingId);
        const bool locked = group->unlocklv() > 2;
        EXPECT_EQ(hud->State(), locked ? HudState::Lock : HudState::Upgrade);
        EXPECT_EQ(hud->LockGo()->IsActiveSelf(), locked);
        EXPECT_EQ(hud->UpgradeGo()->IsActiveSelf(), !locked);
        EXPECT_FALSE(hud->GameGo()->IsActiveSelf());
        EXPECT_EQ(hud->UnlockLvTmp()->Text(), "Unlocks at Lv." + std::to_string(group->unlocklv()));
        const Engine::Vec2 at = Map().GetHudPosition(hud->BuildingId, 0);
        EXPECT_EQ(hud->GetNode()->LocalPosition(), (Engine::Vec3{at.x, at.y, 0}));
        EXPECT_EQ(at, (Engine::Vec2{group->x() + group->list(0).uiposx(), group->y() + group->list(0).uiposy()}));
    }
    // The story character of the bakery is the baker.
    EXPECT_EQ(SpriteNameOf(Map().GetHud(99, false)->PortraitSpr()->SpriteId()), "SPRITE_ORDER_PORTRAIT_CHEF");
    EXPECT_EQ(SpriteNameOf(Map().GetHud(103, false)->PortraitSpr()->SpriteId()), "SPRITE_ORDER_PORTRAIT_MODLE");
    // Hidden (by scale) until the map shows them.
    EXPECT_FALSE(Map().Huds()[0]->IsShown());
    EXPECT_EQ(Map().Huds()[0]->GetNode()->LocalScale().x, 0);
}

// The share of the current stage's costs that the player holds: one cost shows how far it goes; several show the
// part of them that is covered. All covered: the hint and, in the upgrade state, the ready background.
TEST_F(MapHudTest, TheProgressShowsHowMuchOfTheStepThePlayerHolds) {
    struct Case {
        int stage;  // of the bakery: 0 costs 100 coins; 1 costs 150 coins and a wood
        int coins, wood;
        float progress;
        bool hint;
    };
    const Case cases[] = {
        {0, 40, 0, 0.4f, false}, {0, 100, 0, 1.f, true}, {0, 500, 0, 1.f, true},
        {1, 200, 0, 0.5f, false}, {1, 100, 1, 0.5f, false}, {1, 149, 0, 0.f, false}, {1, 150, 1, 1.f, true},
    };
    BuildMap();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stage " << c.stage << ", " << c.coins << " coins, " << c.wood << " wood");
        PlayerDataMgr::SetBuildingStage(99, c.stage);
        SetProps(c.coins, c.wood);
        Map().RefreshHuds();
        MergeMapHud* hud = Map().GetHud(99, false);
        ASSERT_TRUE(hud);
        EXPECT_NEAR(hud->Progress(), c.progress, 1e-5f);
        EXPECT_EQ(hud->HintShown(), c.hint);
        EXPECT_EQ(SpriteNameOf(hud->BgSpr()->SpriteId()), c.progress >= 1 ? "MAP_HUD_BG_READY" : "MAP_HUD_BG");
        // The bar's fill.
        EXPECT_NEAR(hud->UpgradePro()->FillMaterial()->Scalar(ShaderIds::FillAmount()), c.progress, 1e-5f);
    }
    // The last stage of the level shows the upgrade icon, an earlier one the next-stage icon.
    PlayerDataMgr::SetBuildingStage(99, 2);
    Map().RefreshHuds();
    EXPECT_TRUE(Map().GetHud(99, false)->UpgradeIconGo()->IsActiveSelf());
    EXPECT_FALSE(Map().GetHud(99, false)->UpstageIconGo()->IsActiveSelf());
    PlayerDataMgr::SetBuildingStage(99, 0);
    Map().RefreshHuds();
    EXPECT_FALSE(Map().GetHud(99, false)->UpgradeIconGo()->IsActiveSelf());
    EXPECT_TRUE(Map().GetHud(99, false)->UpstageIconGo()->IsActiveSelf());
}

TEST_F(MapHudTest, APropChangeRefreshesTheProgress) {
    SetProps(40);
    BuildMap();
    MergeMapHud* hud = Map().GetHud(99, false);
    ASSERT_NEAR(hud->Progress(), 0.4f, 1e-5f);
    PropMgr::Instance().AddProp(PropType::Money, 40, PropChangeReason::None, true, false);
    EXPECT_NEAR(hud->Progress(), 0.8f, 1e-5f);
    PropMgr::Instance().AddProp(PropType::Money, 20, PropChangeReason::None, true, false);
    EXPECT_TRUE(hud->HintShown());
}

TEST_F(MapHudTest, AFinishedBuildingGivesItsHudBackToThePool) {
    SaveMgr::SetInt(PlayerDataKey::CurLevel, 1);
    BuildMap();
    MergeMapHud* bakery = Map().GetHud(99, false);
    ASSERT_TRUE(bakery);
    PlayerDataMgr::SetBuildingLevel(99, 1); // the restored look: nothing left to build
    Map().RefreshHuds();
    EXPECT_EQ(Map().GetHud(99, false), nullptr);
    EXPECT_EQ(Map().FindShownHud(99), nullptr);
    EXPECT_EQ(Map().HudPoolCount(), 1);
    EXPECT_FALSE(bakery->GetNode()->IsActiveSelf());
    EXPECT_EQ(Map().Huds().size(), 8u);
    // The next hud needed takes the pooled one.
    MergeMapHud* next = Map().GetHud(7777, true);
    EXPECT_EQ(next, bakery);
    EXPECT_TRUE(next->GetNode()->IsActiveSelf());
    EXPECT_EQ(Map().HudPoolCount(), 0);
}

TEST_F(MapHudTest, HudsHideWhileTheBuildingScreenIsOpenOrAStepPlays) {
    BuildMap();
    Map().UpdateHudVisibility(false);
    MergeMapHud* hud = Map().GetHud(99, false);
    ASSERT_TRUE(hud->IsShown());
    // They pop in: from 0.4 to full size in 0.3 s.
    EXPECT_NEAR(hud->GetNode()->LocalScale().x, MergeMapHud::PopInFrom, 1e-5f);
    RunFor(0.35);
    EXPECT_NEAR(hud->GetNode()->LocalScale().x, 1, 1e-5f);
    EXPECT_TRUE(Map().FindShownHud(99));

    Map().SetBuildingBusy(99);
    Map().UpdateHudVisibility(false);
    EXPECT_FALSE(hud->IsShown());
    EXPECT_EQ(hud->GetNode()->LocalScale().x, 0);
    Map().ClearBuildingBusy(99);
    Map().UpdateHudVisibility(false);
    EXPECT_TRUE(hud->IsShown());

    ASSERT_TRUE(UIMgr::Instance().Open(UIId::BuildingInfo, Args(99)));
    StepFrames(2);
    Map().UpdateHudVisibility(false);
    EXPECT_FALSE(hud->IsShown());
}

TEST_F(MapHudTest, AnUnlockBreaksTheLockThenShowsTheProgress) {
    BuildMap();
    MergeMapHud* garden = Map().GetHud(101, false);
    ASSERT_EQ(garden->State(), HudState::Lock);
    SaveMgr::SetInt(PlayerDataKey::CurLevel, 3);
    Map().PlayHudUnlock(101);
    StepFrames(1);
    EXPECT_EQ(garden->State(), HudState::Lock);
    EXPECT_TRUE(garden->IsShown());
    EXPECT_EQ(garden->LockAnim()->CurrentState(), "Break");
    RunFor(1.2);
    EXPECT_EQ(garden->State(), HudState::Upgrade);
    EXPECT_EQ(garden->LockAnim()->CurrentState(), "Idle");
    EXPECT_TRUE(garden->UpgradeGo()->IsActiveSelf());
}

// The steps the player can pay now: the last stage of a level (Upgrade) before an earlier one (Upstage), then by id.
TEST_F(MapHudTest, TheStepsThatCanBePaidNowComeInTheirOrder) {
    SaveMgr::SetInt(PlayerDataKey::CurLevel, 3);
    PlayerDataMgr::SetBuildingStage(99, 2);  // 200 coins, a wood and a nail: the level's last stage
    PlayerDataMgr::SetBuildingStage(103, 0); // 200 coins and a wood
    PlayerDataMgr::SetBuildingStage(101, 1); // 350 coins and a cement
    SetProps(400, 1, 1, 1, 0);
    BuildMap(false);
    std::vector<UpgradeInfo> list{{UpgradeKind::MiniGame, 5}};
    Map().CollectUpgradeInfos(list);
    const std::vector<UpgradeInfo> expected = {{UpgradeKind::MiniGame, 5},
                                               {UpgradeKind::Upgrade, 99},
                                               {UpgradeKind::Upstage, 101},
                                               {UpgradeKind::Upstage, 103}};
    EXPECT_EQ(list, expected);
    EXPECT_EQ(Map().UpgradableBuildingIds(), (std::vector<int>{99, 101, 103}));

    // Short of one nail, the bakery drops out; locked buildings (the market) are never listed.
    SetProps(400, 1, 0, 1, 0);
    EXPECT_EQ(Map().UpgradableBuildingIds(), (std::vector<int>{101, 103}));

    // The materials all open steps still need: bakery (1 wood, 1 nail), hut (1 wood), garden (1 cement).
    EXPECT_EQ(Map().SumMaterialNeeds(), (std::array<int, 4>{2, 1, 1, 0}));
    PlayerDataMgr::SetBuildingLevel(99, 1); // finished: needs nothing more
    EXPECT_EQ(Map().SumMaterialNeeds(), (std::array<int, 4>{1, 0, 1, 0}));

    EXPECT_TRUE(MergeMapMgr::IsBuildingUnlocked(101));
    EXPECT_FALSE(MergeMapMgr::IsBuildingUnlocked(108));
    SaveMgr::SetInt(PlayerDataKey::CurLevel, 5);
    EXPECT_TRUE(MergeMapMgr::IsBuildingUnlocked(108));
    EXPECT_FALSE(MergeMapMgr::IsBuildingUnlocked(4242));
}

} // namespace
} // namespace Game::Testing
