// The board screen itself: which board it shows, the board area it hands to the board manager, the top band's
// fit, the back key, the editor button by platform, the bag hover that reaches the board a frame late, the order
// checks folded into one per frame, and the handlers and overlay that live exactly as long as the screen.
#include "core/ZEventSystem.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/ScrollView.h"
#include "engine/canvas/UiRect.h"
#include "engine/scene/Node.h"
#include "screens/board/BoardScreen.h"
#include "screens/board/UIGameTopNodeWidget.h"
#include "screens/board/UIGameShowTxtView.h"
#include "screens/board/UIGameView.h"
#include "tests/screens/board/ConfirmFixture.h"
#include "ui/UIBindings.h"

#include <cmath>

namespace Game::Testing {
namespace {

class GameViewTest : public ConfirmFixture {
protected:
    GameViewTest() {
        beforeFirstFrame = [](Engine::Context& ctx) {
            Engine::RegisterEngineComponents(*ctx.components);
            RegisterUiComponents(*ctx.components);
            RegisterConfirmScreens(*ctx.components);
            RegisterGameShowTxtComponents(*ctx.components);
            RegisterBoardScreen(*ctx.components);
        };
    }

    UIGameView* View() { return UIMgr::Instance().GetView<UIGameView>(UIId::Game); }

    // Opens the board screen over a board of that size and runs its open to the end.
    UIGameView* OpenOver(int width, int height, const EventArgs& args = {}) {
        LoadBoard(width, height);
        OpenScreen(UIId::Game, args);
        return View();
    }

    static void UnlockBag() { SaveMgr::SetInt(PlayerDataKey::UnlockInventoryEntry, 1); }

    int LogsWith(const std::string& text) {
        int n = 0;
        for (const auto& line : Logs().Lines())
            if (line.text.find(text) != std::string::npos) ++n;
        return n;
    }
};

TEST_F(GameViewTest, AnEmptyGridNameShowsTheFirstBoardAndTheSameNameDoesNotRebuildIt) {
    UIGameView* view = OpenOver(5, 5);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GridName(), "");
    const auto& boards = ConfigMgr::Instance().Boards;
    ASSERT_TRUE(boards && boards->list_size() > 0);
    EXPECT_EQ(MergeGameMgr::Instance().BoardName(), boards->list(0));

    // An item placed now stays the same object across a close and an open with the board's own name.
    MergeEntity* item = Place(PlainChain, 0, 2, 2);
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(UIMgr::Instance().Close(UIId::Game));
    RunFor(0.5);
    OpenScreen(UIId::Game, Args(std::string(MergeGameMgr::Instance().BoardName())));
    EXPECT_EQ(View()->GridName(), MergeGameMgr::Instance().BoardName());
    EXPECT_EQ(At(2, 2), item);
}

TEST_F(GameViewTest, HandsTheBoardManagerTheAreaBetweenTheBands) {
    UIGameView* view = OpenOver(7, 9);
    ASSERT_NE(view, nullptr);
    // 720 x 1280, no safe area, bands of 260 and 270: the board gets 750 of 1280 from 260 below the top, less 3%
    // of its height on every side.
    const float margin = 0.03f * 750.f / 1280.f;
    const Engine::Rect area = view->LastBoardArea();
    EXPECT_NEAR(area.x, margin, 1e-4);
    EXPECT_NEAR(area.y, 260.f / 1280.f + margin, 1e-4);
    EXPECT_NEAR(area.w, 1.f - 2 * margin, 1e-4);
    EXPECT_NEAR(area.h, 750.f / 1280.f - 2 * margin, 1e-4);
    EXPECT_EQ(LogsWith("view rect"), 1);
}

TEST_F(GameViewTest, BoardAreaFollowsTheSafeAreaAndIsEmptyWhenTheBandsFillTheScreen) {
    struct Case {
        const char* name;
        float height, safeTop, safeBottom, top, bottom;
        float y, h; // before the margin
    };
    const Case cases[] = {
        {"plain", 1000, 0, 0, 200, 300, 0.2f, 0.5f},
        {"safe area", 1000, 0.1f, 0.05f, 200, 300, 0.3f, 0.35f},
        {"bands fill the screen", 1000, 0, 0, 500, 500, 0, 0},
        {"no screen", 0, 0, 0, 200, 300, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Engine::Rect area = UIGameView::BoardArea(c.height, c.safeTop, c.safeBottom, c.top, c.bottom);
        if (c.h <= 0) {
            EXPECT_EQ(area.w, 0.f);
            EXPECT_EQ(area.h, 0.f);
            continue;
        }
        const float margin = 0.03f * std::min(1.f, c.h);
        EXPECT_NEAR(area.y, c.y + margin, 1e-5);
        EXPECT_NEAR(area.h, c.h - 2 * margin, 1e-5);
        EXPECT_NEAR(area.x, margin, 1e-5);
    }
}

TEST_F(GameViewTest, TheTopBandGrowsOnlyWhenTheBoardLeavesSpareHeight) {
    struct Case {
        const char* name;
        int width, height;
        float topBand; // height of top_rect after the open
        float stripScale;
        int scaleLogs;
    };
    // 720 wide: a 7 x 9 board needs 926 of the 750 between the bands, a 7 x 5 board 514 (spare 236).
    const Case cases[] = {
        {"no spare", 7, 9, 260.f, 1.f, 0},
        {"spare", 7, 5, 260.f + 118.f, (1280.f / 1920.f + 1.01f) / (720.f / 1080.f + 1.f), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UIGameView* view = OpenOver(c.width, c.height);
        ASSERT_NE(view, nullptr);
        EXPECT_NEAR(view->TopRect()->Size().y, c.topBand, 0.5);
        EXPECT_EQ(LogsWith("Scale "), c.scaleLogs);
        EXPECT_NEAR(view->TopSr()->GetNode()->LocalScale().x, c.stripScale, 1e-5);
        ASSERT_TRUE(UIMgr::Instance().Close(UIId::Game));
        RunFor(0.5);
        MergeGameMgr::Instance().LeaveBoardScene();
        Logs().Clear();
    }
    EXPECT_FLOAT_EQ(UIGameView::TopStripScale(1920, 1080), 1.f);
    EXPECT_NEAR(UIGameView::TopStripScale(1080, 2400), (2400.f / 1920.f + 1.01f) / 2.f, 1e-5);
}

TEST_F(GameViewTest, TheBackKeyOpensExitOverPassiveScreensAndNeverClosesTheBoardScreen) {
    OpenOver(5, 5);
    ASSERT_TRUE(UIMgr::Instance().IsUIOpen(UIId::GameShowTxt));
    EXPECT_FALSE(View()->HasOtherScreenOpen());
    PressBack();
    // The exit screen is not shipped yet: the attempt to open it is what shows.
    EXPECT_EQ(LogsWith("res name UI_EXIT"), 1);
    EXPECT_TRUE(UIMgr::Instance().IsUIOpen(UIId::Game));

    // With another screen on top, the back key is that screen's.
    OpenScreen(UIId::SellConfirm);
    EXPECT_TRUE(View()->HasOtherScreenOpen());
    PressBack();
    RunFor(0.5);
    EXPECT_FALSE(UIMgr::Instance().IsUIOpen(UIId::SellConfirm));
    EXPECT_TRUE(UIMgr::Instance().IsUIOpen(UIId::Game));
    EXPECT_EQ(LogsWith("res name UI_EXIT"), 1);
}

TEST_F(GameViewTest, TheBagHoverReachesTheBoardOneFrameLate) {
    UIGameView* view = OpenOver(5, 5);
    ASSERT_NE(view, nullptr);
    MergeGameMgr& mgr = MergeGameMgr::Instance();
    for (bool over : {true, false}) {
        SCOPED_TRACE(over);
        view->SetPointerOverBag(over);
        EXPECT_EQ(view->BagHintGo()->IsActiveSelf(), over);
        StepFrames(1);
        EXPECT_NE(mgr.pointerOverInventory, over);
        StepFrames(1);
        EXPECT_EQ(mgr.pointerOverInventory, over);
    }
}

TEST_F(GameViewTest, TwoOrderChecksInOneFrameRefreshTheOrdersOnce) {
    UIGameView* view = OpenOver(5, 5);
    ASSERT_NE(view, nullptr);
    StepFrames(2);
    const int before = view->OrderRefreshes();
    ZEventSystem::Dispatch(ZEventType::RequestCheckOrdersState);
    ZEventSystem::Dispatch(ZEventType::RequestCheckOrdersState);
    EXPECT_EQ(view->PendingOrderChecks(), 2);
    StepFrames(1);
    EXPECT_EQ(view->OrderRefreshes(), before + 1);
    EXPECT_EQ(view->PendingOrderChecks(), 0);
    StepFrames(2);
    EXPECT_EQ(view->OrderRefreshes(), before + 1);
}

TEST_F(GameViewTest, HandlersAndTheTextOverlayLiveExactlyAsLongAsTheScreen) {
    const int before = ZEventSystem::HandlerCount(ZEventType::RequestCheckOrdersState);
    OpenOver(5, 5);
    EXPECT_EQ(ZEventSystem::HandlerCount(ZEventType::RequestCheckOrdersState), before + 1);
    EXPECT_EQ(ZEventSystem::HandlerCount(ZEventType::OnSellConfirm), 1);
    EXPECT_TRUE(UIMgr::Instance().IsUIOpen(UIId::GameShowTxt));

    ASSERT_TRUE(UIMgr::Instance().Close(UIId::Game));
    RunFor(0.5);
    EXPECT_EQ(ZEventSystem::HandlerCount(ZEventType::RequestCheckOrdersState), before);
    EXPECT_EQ(ZEventSystem::HandlerCount(ZEventType::OnSellConfirm), 0);
    EXPECT_FALSE(UIMgr::Instance().IsUIOpen(UIId::GameShowTxt));
    // The board is hidden with its screen.
    EXPECT_EQ(MergeGameMgr::Instance().SelectedEntity(), nullptr);
}

TEST_F(GameViewTest, TheTopStripLaysItsItemsFromTheStartAndHoldsStillWhileFrozen) {
    UIGameView* view = OpenOver(5, 5);
    ASSERT_NE(view, nullptr);
    StepFrames(1);
    // No order and every widget before the orders hidden: the order holder, empty, comes after the top-node
    // widget's gap, and the content ends one gap after it.
    Engine::UiRect* nodes = view->TopNodeWidget()->Rect();
    const float holder =
        UIGameView::TopStripStart + (nodes->Size().x + UIGameView::TopStripGap) * nodes->GetNode()->LocalScale().x;
    EXPECT_FLOAT_EQ(view->OrdersRect()->AnchorPos().x, holder);
    EXPECT_FLOAT_EQ(view->OrdersRect()->Size().x, 0.f);
    EXPECT_FLOAT_EQ(view->TopContentRect()->Size().x, holder + UIGameView::TopStripGap);

    view->topLayoutFrozen = true;
    view->OrdersRect()->SetAnchorPos({40, 0});
    StepFrames(2);
    EXPECT_FLOAT_EQ(view->OrdersRect()->AnchorPos().x, 40.f);
    view->topLayoutFrozen = false;
    StepFrames(1);
    EXPECT_FLOAT_EQ(view->OrdersRect()->AnchorPos().x, holder);
}

TEST_F(GameViewTest, PointerInputReachesTheBoardBetweenTheBandsAndTheButtonsOnThem) {
    UnlockBag();
    UIGameView* view = OpenOver(5, 5);
    ASSERT_NE(view, nullptr);
    MergeEntity* left = Place(PlainChain, 0, 1, 2);
    MergeEntity* right = Place(PlainChain, 0, 3, 2);
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    StepFrames(2);
    const auto screenOf = [](int x, int y) {
        MergeGrid* grid = MergeGameMgr::Instance().Grid();
        const Engine::Vec2 local = grid->GetCellPosition(x, y);
        const Engine::Vec3 world = grid->Root()->LocalToWorld({local.x, local.y, 0});
        return MergeGameMgr::Instance().WorldToScreen({world.x, world.y});
    };
    Drag(screenOf(1, 2), screenOf(3, 2), 6);
    RunFor(0.5);
    MergeEntity* merged = At(3, 2);
    ASSERT_NE(merged, nullptr);
    EXPECT_EQ(merged->Id(), PlainChain);
    EXPECT_EQ(merged->Level(), 1);
    EXPECT_EQ(At(1, 2), nullptr);

    // An item dropped on the bag button goes into the bag: the hover has reached the board before the drop.
    Engine::Vec2 bag;
    ASSERT_TRUE(GameUtil::ScreenPointOf(view->BagBtn()->GetNode()->Get<Engine::UiRect>(), bag));
    Drag(screenOf(3, 2), bag, 8);
    RunFor(0.2);
    EXPECT_EQ(At(3, 2), nullptr);
    EXPECT_EQ(MergeGameMgr::Instance().Grid()->Inventory().size(), 1u);

    // A tap on the bag button opens the inventory.
    TapAt(view, GamePaths::Bag);
    RunFor(0.5);
    EXPECT_TRUE(UIMgr::Instance().IsOpen(UIId::Inventory));
}

class GameViewPlatformTest : public GameViewTest {
protected:
    explicit GameViewPlatformTest(bool phone) { Engine::Testing::EngineFixture::config.pretendPhone = phone; }
};

class GameViewOnPhoneTest : public GameViewPlatformTest {
protected:
    GameViewOnPhoneTest() : GameViewPlatformTest(true) {}
};

class GameViewOnDesktopTest : public GameViewPlatformTest {
protected:
    GameViewOnDesktopTest() : GameViewPlatformTest(false) {}
};

TEST_F(GameViewOnPhoneTest, HidesTheEditorButton) {
    UIGameView* view = OpenOver(5, 5);
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->EditorBtn()->GetNode()->IsActiveSelf());
}

TEST_F(GameViewOnDesktopTest, ShowsTheEditorButton) {
    UIGameView* view = OpenOver(5, 5);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->EditorBtn()->GetNode()->IsActiveSelf());
}

} // namespace
} // namespace Game::Testing
