// The loading curtain: the effect's cover scale, its two states and their waits, an effect without its
// animated child, and the cover routine that runs a move between the board and the map behind it.
#include "core/GameClock.h"
#include "core/RoutineTask.h"
#include "engine/app/Context.h"
#include "engine/render/StateAnimator.h"
#include "engine/scene/Node.h"
#include "screens/map/UIGameLoadingView.h"
#include "tests/screens/map/MapScreenFixture.h"
#include "ui/UILoadingCover.h"
#include "ui/UIViewRoot.h"

#include <gtest/gtest.h>

namespace Game::Testing {
namespace {

// Checks the loading curtain as a scale formula alone, as a screen opened and closed through
// UIMgr, and as the cover around a move. The screen tests share MapScreenFixture, which advances
// the game frame by frame, so waits are measured on GameClock and not slept through.
// UILoadingCover::Cover is started as a routine, and the checks between runs of frames pin down
// when its callback may fire. The last fixture swaps the effect's template for one without the
// curtain, where opening and closing may take a single frame.
TEST(GameLoadingViewTest, TheCurtainIsScaledByTheLargerRatioSoThatItCoversTheRoot) {
    struct Case {
        Engine::Vec2 root;
        float scale;
    };
    // The expected scale is the larger of width / 720 and height / 1280: 1440 x 1280 gives max(2,
    // 1) = 2, and 720 x 1600 gives max(1, 1.25) = 1.25. An empty root gives 0.
    for (const Case& c : {Case{{720, 1280}, 1.0f}, Case{{1080, 1920}, 1.5f}, Case{{1440, 1280}, 2.0f},
                          Case{{720, 1600}, 1.25f}, Case{{0, 0}, 0.0f}})
        EXPECT_FLOAT_EQ(UIGameLoadingView::CoverScale(c.root), c.scale) << c.root.x << " x " << c.root.y;
}

class GameLoadingScreenTest : public MapScreenFixture {
protected:
    // Also used after Close: the tests rely on the view and its effect outliving the closed
    // screen.
    static UIGameLoadingView* View() { return UIMgr::Instance().GetView<UIGameLoadingView>(UIId::GameLoading); }
    static float CurtainScaleY() {
        Engine::Node* top = View()->Effect()->Find("curtain/top_img");
        // -1 is a scale no test expects, so a missing curtain node fails the comparison. The view
        // and its effect must exist already.
        return top ? top->LocalScale().y : -1.f;
    }
    // Runs frames while the screen's animation runs; the game time it took.
    double WhileBusy() {
        const double start = GameClock::EngineTime();
        // The limit of 1000 frames ends the loop if the animation never does; the caller's time
        // check then fails.
        for (int i = 0; i < 1000 && Busy(UIId::GameLoading); ++i)
            StepFrames(1);
        return GameClock::EngineTime() - start;
    }
};

TEST_F(GameLoadingScreenTest, OpeningClosesTheCurtainOverTheScreenAndClosingOpensIt) {
    ASSERT_TRUE(UIMgr::Instance().Open(UIId::GameLoading));
    ASSERT_NE(View(), nullptr);
    Engine::Node* effect = View()->Effect();
    ASSERT_NE(effect, nullptr);
    ASSERT_NE(View()->Animator(), nullptr);
    EXPECT_TRUE(effect->IsActiveInTree());
    EXPECT_EQ(View()->Animator()->CurrentState(), "Show");
    // Taken from the real root size, so the check holds for whatever screen size the fixture uses.
    const float cover = UIGameLoadingView::CoverScale(UIViewRoot::Instance()->GetSize());
    EXPECT_FLOAT_EQ(effect->LocalScale().x, cover);
    EXPECT_FLOAT_EQ(effect->LocalScale().y, cover);

    // Time moves in whole frames, hence the tolerance of 0.05 s.
    EXPECT_NEAR(WhileBusy(), UIGameLoadingView::ShowMilliseconds / 1000.0, 0.05);
    EXPECT_FLOAT_EQ(CurtainScaleY(), 1.0f) << "the curtain is closed once the open animation has ended";

    ASSERT_TRUE(UIMgr::Instance().Close(UIId::GameLoading));
    EXPECT_EQ(View()->Animator()->CurrentState(), "Hide");
    EXPECT_NEAR(WhileBusy(), UIGameLoadingView::HideMilliseconds / 1000.0, 0.05);
    EXPECT_FALSE(UIMgr::Instance().IsOpen(UIId::GameLoading));
    EXPECT_FALSE(effect->IsActiveInTree());
    EXPECT_FLOAT_EQ(CurtainScaleY(), 0.0f);

    // A second open reuses the effect.
    const int children = View()->GetNode()->ChildCount();
    ASSERT_TRUE(UIMgr::Instance().Open(UIId::GameLoading));
    WhileBusy();
    EXPECT_EQ(View()->Effect(), effect);
    // A second effect would show up as one more child of the view.
    EXPECT_EQ(View()->GetNode()->ChildCount(), children);
    EXPECT_EQ(Logs().Errors(), 0) << Logs().Dump();
}

TEST_F(GameLoadingScreenTest, TheMoveRunsOnceTheCurtainIsClosedAndTheCurtainOpensAfterIt) {
    int moves = 0, dropped = 0;
    bool closedAtMove = false;
    // The callback refers to the test's locals, so the routine has to finish before the test ends.
    RoutineTask::Get()->Run(UILoadingCover::Cover([&] {
        ++moves;
        // Both conditions matter: the open animation must be over and the curtain fully down.
        closedAtMove = !Busy(UIId::GameLoading) && CurtainScaleY() == 1.0f;
    }));
    EXPECT_TRUE(UILoadingCover::IsCovering());
    EXPECT_TRUE(UIMgr::Instance().IsOpen(UIId::GameLoading));
    // A second request while the curtain moves is dropped.
    RoutineTask::Get()->Run(UILoadingCover::Cover([&] { ++dropped; }));
    // Stops 0.1 s short of the closed curtain; the next run ends 0.1 s past it, which brackets the
    // moment of the move.
    RunFor(UIGameLoadingView::ShowMilliseconds / 1000.0 - 0.1);
    EXPECT_EQ(moves, 0);
    RunFor(0.2);
    EXPECT_EQ(moves, 1);
    EXPECT_TRUE(closedAtMove);
    RunFor(UIGameLoadingView::HideMilliseconds / 1000.0 + 0.1);
    EXPECT_FALSE(UIMgr::Instance().IsOpen(UIId::GameLoading));
    EXPECT_FALSE(UILoadingCover::IsCovering());
    EXPECT_EQ(dropped, 0);
    EXPECT_TRUE(Logs().Contains("a move is already under way"));

    // Once the curtain is down again, the next move is covered as well.
    RoutineTask::Get()->Run(UILoadingCover::Cover([&] { ++moves; }));
    RunFor(3);
    EXPECT_EQ(moves, 2);
    EXPECT_FALSE(UIMgr::Instance().IsOpen(UIId::GameLoading));
    EXPECT_EQ(Logs().Errors(), 0) << Logs().Dump();
}

TEST_F(GameLoadingScreenTest, WithoutTheScreenInTheBuildTheMoveRunsAtOnceWithoutANotice) {
    UIControllers::Register(UIId::GameLoading, nullptr);
    UIMgr::Instance().Reset();
    int moves = 0;
    RoutineTask::Get()->Run(UILoadingCover::Cover([&] { ++moves; }));
    // No frame has been stepped, so the move must have run inside Run itself.
    EXPECT_EQ(moves, 1);
    EXPECT_FALSE(UILoadingCover::IsCovering());
    EXPECT_FALSE(Logs().Contains("not in this build")) << Logs().Dump();
    // Puts the controller back. The checks above are EXPECTs, which do not leave the test, so this
    // is reached even when one fails.
    UIControllers::Register<UIGameLoadingViewCtrl>(UIId::GameLoading);
}

// An effect whose animated child is missing: the screen opens and closes without waiting.
class GameLoadingWithoutCurtainTest : public GameLoadingScreenTest {
protected:
    // Done in the constructor because gtest runs it before SetUp, so the replacement is in place
    // when the fixture sets up.
    GameLoadingWithoutCurtainTest() {
        ReplaceTemplate("EFFECT_TRANSITION", R"({"name": "EFFECT_TRANSITION", "rect": {"sizeOffset": [720, 1280]},
                                                 "children": [{"name": "other"}]})");
    }
};

TEST_F(GameLoadingWithoutCurtainTest, OpenAndCloseEndWithoutWaiting) {
    ASSERT_TRUE(UIMgr::Instance().Open(UIId::GameLoading));
    ASSERT_NE(View(), nullptr);
    EXPECT_NE(View()->Effect(), nullptr);
    // The effect itself is still created; only the animator is absent, which leaves nothing to
    // wait for.
    EXPECT_EQ(View()->Animator(), nullptr);
    StepFrames(1);
    EXPECT_FALSE(Busy(UIId::GameLoading));
    ASSERT_TRUE(UIMgr::Instance().Close(UIId::GameLoading));
    StepFrames(1);
    EXPECT_FALSE(UIMgr::Instance().IsOpen(UIId::GameLoading));
    EXPECT_TRUE(Logs().Contains("has no animated child curtain"));
}

} // namespace
} // namespace Game::Testing
