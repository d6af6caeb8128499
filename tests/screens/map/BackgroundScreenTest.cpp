// The background screen: which texture each board shows, the external background over all of them, the
// cover scale, and the refresh on a board switch.
#include "engine/canvas/TextureImage.h"
#include "screens/map/UIBackgroudView.h"
#include "tests/screens/map/MapScreenFixture.h"

#include <filesystem>

namespace Game::Testing {
namespace {

// Checks the background view against the real screen manager and event system. A test opens the
// screen, writes a board and switches to it, then dispatches OnRefreshBackGround by hand and
// compares the image's texture id with the one looked up by name. The current board and the
// external background are shared state outside the view, so the order of switch, dispatch and
// check matters.
class BackgroundScreenTest : public MapScreenFixture {
protected:
    UIBackgroudView* View() { return UIMgr::Instance().GetView<UIBackgroudView>(UIId::GameBackground); }
    void Open() {
        ASSERT_TRUE(UIMgr::Instance().Open(UIId::GameBackground));
        StepFrames(2);
        ASSERT_NE(View(), nullptr);
        ASSERT_NE(View()->BgImage(), nullptr);
    }
    int Texture(std::string_view name) { return ResMgr::Instance()->GetTexture(name, ""); }
};

TEST_F(BackgroundScreenTest, EachBoardShowsItsOwnTextureAndTheExternalOneReplacesThemAll) {
    Open();
    EXPECT_EQ(View()->BgImage()->TextureId(), Texture("main_bg")); // no board yet: the main board's
    // Without this, two failed lookups would compare equal above and prove nothing.
    ASSERT_GE(Texture("main_bg"), 0);

    WriteBoard("massion", 3, 3);
    Mgr().SwitchBoard("massion");
    ZEventSystem::Dispatch(ZEventType::OnRefreshBackGround);
    EXPECT_EQ(View()->BgImage()->TextureId(), Texture("massion_bg"));

    ResMgr::Instance()->SetExternalBackGround(Texture("LOADING"));
    ZEventSystem::Dispatch(ZEventType::OnRefreshBackGround);
    EXPECT_EQ(View()->BgImage()->TextureId(), Texture("LOADING"));
    // A negative id withdraws the external background, so the board's own texture returns.
    ResMgr::Instance()->SetExternalBackGround(-1);
    ZEventSystem::Dispatch(ZEventType::OnRefreshBackGround);
    EXPECT_EQ(View()->BgImage()->TextureId(), Texture("massion_bg"));

    // Closed, the screen no longer follows the switches.
    ASSERT_TRUE(UIMgr::Instance().Close(UIId::GameBackground));
    StepFrames(2);
    WriteBoard("main", 3, 3);
    Mgr().SwitchBoard("main");
    ZEventSystem::Dispatch(ZEventType::OnRefreshBackGround);
    // The view object outlives its closing and still holds the last texture it was given.
    EXPECT_EQ(View()->BgImage()->TextureId(), Texture("massion_bg"));
    EXPECT_EQ(Logs().Errors(), 0) << Logs().Dump();
}

TEST_F(BackgroundScreenTest, ABoardWithoutItsOwnTextureShowsNoneAndKeepsTheScale) {
    Open();
    Engine::Node* rect = View()->BgImage()->GetNode();
    const float covering = rect->LocalScale().x;
    EXPECT_GT(covering, 0.f);
    // A value unlike the covering scale, so that any rescaling would show.
    rect->SetLocalScale({0.5f, 0.5f, 1});
    WriteBoard("bare", 3, 3);
    Mgr().SwitchBoard("bare");
    ZEventSystem::Dispatch(ZEventType::OnRefreshBackGround);
    EXPECT_LT(View()->BgImage()->TextureId(), 0);
    EXPECT_FLOAT_EQ(rect->LocalScale().x, 0.5f);
}

TEST_F(BackgroundScreenTest, APictureOf1080By2400CoversTheScreen) {
    struct Row {
        float w, h, scale;
    };
    // The larger of w/1080 and h/2400 wins: 1080 x 3000 gives max(1, 1.25) = 1.25.
    for (const Row& row :
         {Row{1080, 1920, 1.f}, Row{1440, 2400, 4.f / 3.f}, Row{720, 1280, 2.f / 3.f}, Row{1080, 3000, 1.25f}}) {
        SCOPED_TRACE(row.w);
        EXPECT_NEAR(UIBackgroudView::CoverScale({row.w, row.h}), row.scale, 1e-4f);
    }
    Open();
    EXPECT_NEAR(View()->BgImage()->GetNode()->LocalScale().x, 2.f / 3.f, 1e-3f); // the 720 x 1280 design screen
}

} // namespace
} // namespace Game::Testing
