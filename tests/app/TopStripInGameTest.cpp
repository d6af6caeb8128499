// The board screen's top strip and entry buttons in the whole game, through the real input path: the bag button
// asks for the inventory and pulses on the guide's hint, the cache node puts the waiting award on the board, the
// shop and daily-gift buttons come at level 4, the upgrade hint shows when a building step is affordable and its
// tap leaves for the map with the building's information; on a restart with the guide on, the hint starts the
// guide group that points at it, and the map button leaves for the map. Pictures of the full strip, in English and
// in Chinese, go to the screenshot folder: board-top-strip-en.png, board-top-strip-zh.png.
#include "tests/app/SessionFixture.h"

#include "board/MergeEntity.h"
#include "board/shop/ShopMgr.h"
#include "engine/base/Log.h"
#include "engine/canvas/Label.h"
#include "guide/GuideMgr.h"
#include "board/rewards/GrowUpMgr.h"
#include "screens/board/UIGameCacheWidget.h"
#include "screens/board/UIGameDailyNodeWidget.h"
#include "screens/board/UIGameGiftEntry.h"
#include "screens/board/UIGamePrivilegeWidget.h"
#include "screens/board/UIGameTopNodeWidget.h"
#include "screens/board/UIGameUpgradeWidget.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace Game::Testing {
namespace {

namespace fs = std::filesystem;
using Key = PlayerDataKey;

class TopStripInGameTest : public SessionFixture<> {
protected:
    TopStripInGameTest() : SessionFixture("merge-top-strip") {}

    static UIGameView* View() { return BoardScreenSession::View(); }
    static Engine::Vec2 Centre(Engine::Component* element) {
        if (!element) return {-1, -1};
        Engine::UiRect* rect = element->GetNode()->GetOrAdd<Engine::UiRect>();
        return rect->LocalToScreen(rect->LocalRect().Center());
    }
    static int ItemCount() {
        int n = 0;
        BoardScreenSession::Grid()->ForEachCell([&n](MergeCell* cell) { n += cell->GetEntity() ? 1 : 0; });
        return n;
    }
public:
    // Level 2 with the map open and plenty to pay every building's next step with.
    static void MakeAStepAffordable() {
        SaveMgr::SetInt(Key::UnlockDressEntry, 1);
        SaveMgr::SetInt(Key::CurLevel, 2);
        PropMgr& props = PropMgr::Instance();
        for (PropType type : {PropType::BuildingMaterial1, PropType::BuildingMaterial2, PropType::BuildingMaterial3,
                              PropType::BuildingMaterial4})
            props.SetProp(type, 999);
        // Coins coming in refresh the hint as play does.
        props.AddProp(PropType::Money, 100000, PropChangeReason::ShopEntity, true, false);
    }
};

TEST_F(TopStripInGameTest, BagCacheButtonsAndTheUpgradeHintThroughThePointer) {
    BoardScreenSession game({.data = data});
    ASSERT_TRUE(game.Ready());
    UIGameView* view = View();

    // The bag: shown once the guide unlocks it; a tap asks for the inventory; the hint makes it pulse.
    EXPECT_FALSE(view->BagBtn()->GetNode()->IsActiveSelf());
    SaveMgr::SetInt(Key::UnlockInventoryEntry, 1);
    ZEventSystem::Dispatch(ZEventType::OnExcuteGuideAction, Args(std::string("OpenInventory")));
    ASSERT_TRUE(view->BagBtn()->GetNode()->IsActiveSelf());
    {
        Engine::LogCapture logs;
        game.Tap(Centre(view->BagBtn()));
        game.RunFor(1.0); // past the bag's opening, which a close would not cut short
        EXPECT_TRUE(UIMgr::Instance().IsOpen(UIId::Inventory) || logs.Contains("res name UI_INVENTORY"))
            << "the inventory was asked for";
        if (UIMgr::Instance().IsOpen(UIId::Inventory)) {
            UIMgr::Instance().Close(UIId::Inventory);
            game.RunFor(1.0);
        }
    }
    ZEventSystem::Dispatch(ZEventType::OnShowInventoryHintAnim, Args(true));
    game.RunFor(0.5);
    EXPECT_GT(view->BagBtn()->GetNode()->LocalScale().x, 1.01f);
    ZEventSystem::Dispatch(ZEventType::OnShowInventoryHintAnim, Args(false));
    game.Frames(1);
    EXPECT_FLOAT_EQ(view->BagBtn()->GetNode()->LocalScale().x, 1.f);

    // The cache: an award waiting springs the node open; a tap on it puts the award on the board.
    EXPECT_FALSE(view->IsTopNodeShown(TopNodeKind::Cache));
    MergeProto::MergeOrderEntity award;
    award.set_id(1001);
    award.set_lv(2);
    award.set_count(1);
    MergeGameMgr::Instance().GiveReward(&award, EntityCreateReason::UnKnown);
    game.RunFor(0.6);
    ASSERT_TRUE(view->IsTopNodeShown(TopNodeKind::Cache));
    UIGameCacheWidget* cache = view->CacheWidgetView();
    EXPECT_EQ(cache->CountTmpu()->Text(), "1");
    const int items = ItemCount();
    game.Tap(Centre(cache->CacheRect()));
    game.RunFor(1.0);
    EXPECT_EQ(ItemCount(), items + 1);
    EXPECT_TRUE(MergeGameMgr::Instance().GetCache()->empty());
    EXPECT_FALSE(view->IsTopNodeShown(TopNodeKind::Cache));
    EXPECT_EQ(SaveMgr::GetInt(Key::HasGuideCache), 1);

    // The shop and the daily gift: hidden at level 3, there at level 4.
    for (int level : {3, 4}) {
        SCOPED_TRACE(level);
        SaveMgr::SetInt(Key::CurLevel, level);
        ZEventSystem::Dispatch(ZEventType::OnLevelChange);
        ZEventSystem::Dispatch(ZEventType::OnShopStart);
        game.Frames(2);
        EXPECT_EQ(view->ShopBtn()->GetNode()->IsActiveSelf(), level > 3);
        // The daily gift needs its shop group with purchases left as well (the shop screens make it).
        const bool dailyGift = ShopMgr::Instance().IsGroupAvailable(ShopGroupKind::DailyGift);
        EXPECT_EQ(view->DailyGiftBtn()->GetNode()->IsActiveSelf(), level > 3 && dailyGift);
    }

    // The upgrade hint: a building step paid for shows it with the count; its tap leaves for the map, where the
    // building's information opens.
    SaveMgr::SetBool(Key::AutoCheckUpgradeBuilding, true);
    MakeAStepAffordable();
    game.RunFor(0.6);
    ASSERT_FALSE(view->UpgradeInfos().empty()) << "some building step is affordable";
    ASSERT_TRUE(view->IsTopNodeShown(TopNodeKind::Upgrade));
    UIGameUpgradeWidget* upgrade = view->UpgradeWidgetView();
    EXPECT_EQ(upgrade->CountTmpu()->Text(), std::to_string(view->UpgradeInfos().size()));
    game.Tap(Centre(upgrade));
    game.RunFor(4.0);
    EXPECT_TRUE(UIMgr::Instance().IsOpen(UIId::Main));
    EXPECT_FALSE(UIMgr::Instance().IsOpen(UIId::Game));
    EXPECT_TRUE(UIMgr::Instance().IsOpen(UIId::BuildingInfo));
}

TEST_F(TopStripInGameTest, TheUpgradeHintStartsItsGuideGroupAndTheMapButtonLeavesForTheMap) {
    {
        BoardScreenSession game({.data = data});
        ASSERT_TRUE(game.Ready());
        // The guide's groups before the upgrade hint's are done.
        for (int group = 1; group <= 4; ++group)
            PlayerDataMgr::SetGuideGroupDone(group);
        MakeAStepAffordable();
        game.Frames(5);
    }

    BoardScreenSession game({.data = data, .guide = true});
    ASSERT_TRUE(game.Ready());
    ASSERT_TRUE(View()->IsTopNodeShown(TopNodeKind::Upgrade));
    game.RunFor(1.0);
    EXPECT_EQ(GuideMgr::Instance().CurGroupId(), 5);
    EXPECT_TRUE(GuideMgr::Instance().IsGuiding());
    EXPECT_TRUE(UIMgr::Instance().IsOpen(UIId::Guide));
    EXPECT_TRUE(View()->topLayoutFrozen) << "the strip holds still under the pointing guide";

    // The tap where the guide points is the upgrade widget's: the step ends and the game leaves for the map.
    game.Tap(Centre(View()->UpgradeWidgetView()));
    game.RunFor(4.0);
    EXPECT_TRUE(UIMgr::Instance().IsOpen(UIId::Main));
    EXPECT_TRUE(GuideMgr::Instance().IsGuideCompleted(100017));
    EXPECT_FALSE(View() && View()->topLayoutFrozen);
}

TEST_F(TopStripInGameTest, TheMapButtonLeavesForTheMap) {
    BoardScreenSession game({.data = data});
    ASSERT_TRUE(game.Ready());
    ASSERT_TRUE(game.TapMapButton());
    game.RunFor(4.0);
    EXPECT_TRUE(UIMgr::Instance().IsOpen(UIId::Main));
    EXPECT_FALSE(UIMgr::Instance().IsOpen(UIId::Game));
}

// The board screen makes the daily-task card and the privilege widget in their places of the strip: the card stays
// hidden at every reachable level, the widget opens once the growth activity runs and pushes the orders along.
TEST_F(TopStripInGameTest, TheDailyCardAndThePrivilegeWidgetStandInTheStrip) {
    BoardScreenSession game({.data = data});
    ASSERT_TRUE(game.Ready());
    UIGameView* view = View();
    ASSERT_NE(view->DailyNodeView(), nullptr);
    ASSERT_NE(view->PrivilegeWidgetView(), nullptr);
    EXPECT_FALSE(view->DailyNodeView()->Shown());
    const float ordersBefore = view->OrdersRect()->AnchorPos().x;

    SaveMgr::SetInt(Key::CurLevel, 4);
    ASSERT_TRUE(GrowUpMgr::Instance().StartActivityIfDue());
    view->RefreshPrivilegeWidget(true);
    game.RunFor(1.0);
    EXPECT_TRUE(view->PrivilegeWidgetView()->GrowUpShown());
    EXPECT_GT(view->OrdersRect()->AnchorPos().x, ordersBefore + 1) << "the widget takes its room in the strip";
    view->RefreshDailyNode(false);
    EXPECT_FALSE(view->DailyNodeView()->Shown());
}

class TopStripShotTest : public LanguageShotFixture {
protected:
    TopStripShotTest() : LanguageShotFixture("merge-top-strip-shot") {}
};

// Level 4 with the bag and the map open, a building step to pay, an award waiting and both gift offers running.
TEST_P(TopStripShotTest, TheFullStrip) {
    BoardScreenSession game(Options());
    ASSERT_TRUE(game.Ready());
    SaveMgr::SetInt(Key::UnlockInventoryEntry, 1);
    SaveMgr::SetInt(Key::UnlockNewbieGift, 1);
    const DateTime now = GameClock::DeviceUtcNow();
    SaveMgr::SetDateTime(Key::NewbieGiftHideTime, now.AddSeconds(2 * 3600 + 15 * 60));
    SaveMgr::SetDateTime(Key::DiamondGiftHideTime, now.AddSeconds(9 * 60 + 30));
    TopStripInGameTest::MakeAStepAffordable();
    SaveMgr::SetInt(Key::CurLevel, 4);
    MergeProto::MergeOrderEntity award;
    award.set_id(1001);
    award.set_lv(3);
    award.set_count(2);
    MergeGameMgr::Instance().GiveReward(&award, EntityCreateReason::UnKnown);
    ZEventSystem::Dispatch(ZEventType::OnLevelChange);
    ZEventSystem::Dispatch(ZEventType::OnShopStart);
    for (const char* action : {"OpenInventory", "OpenMap"})
        ZEventSystem::Dispatch(ZEventType::OnExcuteGuideAction, Args(std::string(action)));
    ZEventSystem::Dispatch(ZEventType::OnUnlockNewbieGift);
    game.RunFor(1.5);
    UIGameView* view = BoardScreenSession::View();
    EXPECT_TRUE(view->IsTopNodeShown(TopNodeKind::Upgrade));
    EXPECT_TRUE(view->IsTopNodeShown(TopNodeKind::Cache));
    EXPECT_TRUE(view->DiamondGiftEntry()->Shown());
    ASSERT_TRUE(game.Shot(Picture("board-top-strip")));
}

INSTANTIATE_TEST_SUITE_P(Languages, TopStripShotTest, ::testing::Values("en", "zh"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

} // namespace
} // namespace Game::Testing
