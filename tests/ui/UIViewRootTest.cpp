// The view root: input blocks, the mask fades, notices and their slots, the loading panel, aspect matching.
#include "tests/ui/UiFixture.h"

#include "engine/anim/RoutineHost.h"
#include "engine/canvas/DesignScaler.h"
#include "engine/canvas/FadeGroup.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/UiRect.h"
#include "engine/input/PointerRouter.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "ui/UILayers.h"
#include "ui/UIText.h"
#include "ui/UIViewRoot.h"

#include <gtest/gtest.h>

namespace Game::Testing {
namespace {

// Exercises the view root that the base fixture builds: it calls the root's methods, steps game
// time and reads the resulting nodes, colours, fills and slots. Blocks, the mask and notices keep
// state from one call to the next, so many tests check what a second or surplus call does to a
// first one still in effect. Nodes are found by their path in the view root's template, also while
// they are inactive. A derived fixture repeats the set-up at other window sizes.
class UIViewRootTest : public UiFixture {
protected:
    UIViewRootTest() : UiFixture(false) {}
    Engine::Node* Block() { return Root().GetNode()->Find("ui_block"); }
    Engine::Image* Progress() {
        return Root().GetNode()->Find("ui_loading/progressbg/progress_img")->Get<Engine::Image>();
    }
};

TEST_F(UIViewRootTest, InputBlocksCountAndASurplusUnblockIsAbsorbed) {
    EXPECT_FALSE(Block()->IsActiveSelf());
    Root().BlockInput();
    Root().BlockInput();
    Root().UnblockInput();
    // Two blocks less one leaves one, so the blocking node stays active and the pointer router
    // goes on refusing input.
    EXPECT_EQ(Root().BlockCount(), 1);
    EXPECT_TRUE(Block()->IsActiveSelf());
    EXPECT_TRUE(Ctx().pointer->IsBlocked());
    Root().UnblockInput();
    // One more than was taken. The count stops at 0; at -1 the next BlockInput would only bring it
    // back to 0 and block nothing.
    Root().UnblockInput();
    EXPECT_EQ(Root().BlockCount(), 0);
    EXPECT_FALSE(Block()->IsActiveSelf());
    EXPECT_FALSE(Ctx().pointer->IsBlocked());
    EXPECT_EQ(Logs().Errors(), 0) << Logs().Dump();
}

// A hold gives back its own block once, also when the routine holding it is stopped mid-wait, and never someone
// else's.
TEST_F(UIViewRootTest, AnInputHoldGivesBackOnlyItsOwnBlockOnce) {
    Root().BlockInput(); // another screen's block, kept throughout
    {
        // The constructor takes a block at once, on top of the one above: 1 becomes 2.
        InputBlockScope hold;
        EXPECT_EQ(Root().BlockCount(), 2);
        hold.Release();
        // If the second release counted, the total would fall to 0 and free the input while the
        // other screen still needs it blocked. The same holds for the destructor at the end of
        // this scope.
        hold.Release();
        EXPECT_EQ(Root().BlockCount(), 1);
    }
    EXPECT_EQ(Root().BlockCount(), 1);
    // The hold is a local of the coroutine, so it lives in the coroutine's frame and its
    // destructor runs when that frame is destroyed. The lambda captures nothing, so the routine
    // doesn't depend on the closure staying alive.
    auto held = []() -> Engine::Routine {
        InputBlockScope hold;
        co_await Engine::WaitGame(10);
    };
    Engine::RoutineHandle routine = Ctx().routines->Global().Start(Engine::LifetimeToken::Forever(), held());
    // The routine runs up to its first wait inside Start, so the block is already taken before any
    // frame.
    EXPECT_EQ(Root().BlockCount(), 2);
    RunFor(0.5);
    // Half a second into a wait of ten, the routine can't have reached its end; the block comes
    // back through the destructor, with no frame needed.
    routine.Stop();
    EXPECT_EQ(Root().BlockCount(), 1);
    EXPECT_TRUE(Block()->IsActiveSelf());
    Root().UnblockInput();
    EXPECT_FALSE(Block()->IsActiveSelf());
}

TEST_F(UIViewRootTest, HidingTheMaskMidFadeFadesBackFromWhereItStands) {
    Root().ShowMask(false);
    Step(0.1);
    // The value the fade-out has to start from. A fade that began at full ShowBgAlpha would make
    // the mask flash darker on its way out.
    const float partway = Root().MaskColor().a;
    EXPECT_GT(partway, 0.f);
    EXPECT_LT(partway, UIViewRoot::ShowBgAlpha);
    Root().HideMask(false);
    Step(0.05);
    EXPECT_LT(Root().MaskColor().a, partway);
    EXPECT_GT(Root().MaskColor().a, 0.f);
    // Together 0.11 s since HideMask, just past the end of the fade, which must land on exactly 0.
    Step(0.06);
    EXPECT_EQ(Root().MaskColor().a, 0.f);
    // The first fade does not come back.
    RunFor(0.4);
    EXPECT_EQ(Root().MaskColor().a, 0.f);
    // With true the mask takes its full alpha inside the call, without a fade and without a frame.
    Root().ShowMask(true);
    EXPECT_NEAR(Root().MaskColor().a, UIViewRoot::ShowBgAlpha, 1e-6);
}

TEST_F(UIViewRootTest, NoticesUseFreeSlotsAndReuseThem) {
    UIText::SetSource(
        [](std::string_view key) { return key == "NoAds" ? std::string("No video now") : std::string(); });
    // An empty text shows nothing and must not use up a slot.
    Root().ShowNotice("", false);
    EXPECT_EQ(Root().NoticeSlotCount(), 0);
    Root().ShowNotice("one", false);
    Root().ShowNotice("two", false);
    // The flag makes the text a key to look up; the two notices before it are shown as they are.
    Root().ShowNotice("NoAds", true);
    EXPECT_EQ(Root().NoticeSlotCount(), 3);
    Engine::Node* notices = Root().GetNode()->Find("ui_notice");
    ASSERT_EQ(notices->ChildCount(), 3);
    EXPECT_EQ(notices->Child(2)->Find("notice_txt")->Get<Engine::Label>()->Text(), "No video now");
    // Kept for the rest of the test, since a finished notice's node is hidden and used again, not
    // destroyed.
    auto* rect = notices->Child(0)->Get<Engine::UiRect>();
    Step(0.3);
    EXPECT_NEAR(rect->AnchorPos().y, 0, 0.5);
    // The notice rests at first, then rises while it fades: at 1.5 s it is over 50 units up and
    // below half alpha, and by 2.5 s it is gone.
    RunFor(1.2);
    EXPECT_GT(rect->AnchorPos().y, 50);
    EXPECT_LT(notices->Child(0)->Get<Engine::FadeGroup>()->Alpha(), 0.5f);
    RunFor(1.0);
    EXPECT_FALSE(notices->Child(0)->IsActiveSelf());
    Root().ShowNotice("four", false);
    // The fourth notice takes the first slot again instead of adding one, with its text and
    // position set back to the start.
    EXPECT_EQ(Root().NoticeSlotCount(), 3);
    EXPECT_TRUE(notices->Child(0)->IsActiveSelf());
    EXPECT_EQ(notices->Child(0)->Find("notice_txt")->Get<Engine::Label>()->Text(), "four");
    EXPECT_NEAR(rect->AnchorPos().y, 0, 0.01);
    UIText::SetSource(nullptr);
}

// A notice asked for again while it is on screen (a button tapped over and over) is shown once, starting over;
// the same words by key and as plain text, or another notice, are separate notices.
TEST_F(UIViewRootTest, TheSameNoticeAgainStartsOverInsteadOfStacking) {
    // The looked-up text equals the key on purpose: by key or as plain text the notice reads the
    // same, so only the flag can tell the two apart.
    UIText::SetSource([](std::string_view key) { return key == "NoAds" ? std::string("NoAds") : std::string(); });
    Engine::Node* notices = Root().GetNode()->Find("ui_notice");
    // Finished notices stay as inactive children, so the child count alone wouldn't say how many
    // are visible.
    const auto onScreen = [notices] {
        int n = 0;
        for (int i = 0; i < notices->ChildCount(); ++i)
            n += notices->Child(i)->IsActiveSelf() ? 1 : 0;
        return n;
    };
    Root().ShowNotice("NoAds", true);
    RunFor(1.5);
    auto* rect = notices->Child(0)->Get<Engine::UiRect>();
    auto* group = notices->Child(0)->Get<Engine::FadeGroup>();
    // The notice must be well on its way up, or the return to 0 below would prove nothing.
    ASSERT_GT(rect->AnchorPos().y, 30);
    for (int i = 0; i < 3; ++i)
        Root().ShowNotice("NoAds", true);
    EXPECT_EQ(onScreen(), 1);
    EXPECT_EQ(Root().NoticeSlotCount(), 1);
    EXPECT_NEAR(rect->AnchorPos().y, 0, 0.01);
    EXPECT_EQ(group->Alpha(), 1.f);
    // It runs its whole course again from the last request: the first one's end does not cut it short.
    RunFor(1.5);
    // This is 3 s after the first request and 1.5 s after the last. Had the first run's end still
    // applied, the notice would be hidden by now.
    EXPECT_TRUE(notices->Child(0)->IsActiveSelf());
    EXPECT_GT(group->Alpha(), 0.f);

    Root().ShowNotice("NoAds", false);
    Root().ShowNotice("other", false);
    EXPECT_EQ(onScreen(), 3);
    RunFor(2.5);
    EXPECT_EQ(onScreen(), 0);
    // Once gone, the notice comes back as a fresh one.
    Root().ShowNotice("NoAds", true);
    EXPECT_EQ(onScreen(), 1);
    // The three slots made so far are free again, so the notice needs no fourth.
    EXPECT_EQ(Root().NoticeSlotCount(), 3);
    UIText::SetSource(nullptr);
}

TEST_F(UIViewRootTest, LoadingPanelFillsItsBarInThreeSeconds) {
    EXPECT_FALSE(Root().IsLoadingShown());
    Root().ShowLoading();
    EXPECT_TRUE(Root().IsLoadingShown());
    EXPECT_EQ(Progress()->Fill(), 0.f);
    // ShowLoading only shows the panel with an empty bar; filling it is a separate routine that
    // has to be started.
    Ctx().routines->Global().Start(Engine::LifetimeToken::Forever(), Root().PlayLoadingProgress());
    RunFor(1.5);
    // Half of the three seconds gives half of the bar; the tolerance of 0.03 is about 0.09 s, a
    // few frames.
    EXPECT_NEAR(Progress()->Fill(), 0.5f, 0.03f);
    RunFor(1.6);
    EXPECT_EQ(Progress()->Fill(), 1.f);
    Root().HideLoading();
    EXPECT_FALSE(Root().IsLoadingShown());
}

TEST_F(UIViewRootTest, SizeAndCentre) {
    EXPECT_NEAR(Root().RootSize().x, 720, 0.01);
    EXPECT_NEAR(Root().RootSize().y, 1280, 0.01);
    // Half of 720 x 1280, on the plane z = 0.
    EXPECT_EQ(UIViewRoot::ScreenCenter(), (Engine::Vec3{360, 640, 0}));
    EXPECT_EQ(Root().UICamera(), nullptr) << "the interface canvas sits straight on the screen";
    EXPECT_NE(Root().BackCanvas(), nullptr);
    EXPECT_NE(Root().MiddleCanvas(), nullptr);
    Root().SetGlyphProbe("FONT_SIMPLIFIED_CHINESE", "汉字");
    EXPECT_EQ(Root().GetNode()->Find("duck_72_txt")->Get<Engine::Label>()->Text(), "汉字");
}

TEST_F(UIViewRootTest, TheWorldCameraSeesTheCanvasesPixelForPixel) {
    // An effect placed under an interface element is drawn where the element is drawn.
    Engine::Camera* camera = Root().GetNode()->Find("Camera")->Get<Engine::Camera>();
    ASSERT_NE(camera, nullptr);
    Engine::UiRect* middle = Root().MiddleCanvas();
    ASSERT_NE(middle, nullptr);
    Engine::Node* node = middle->GetNode()->CreateChild("probe");
    auto* rect = node->Add<Engine::UiRect>();
    rect->SetSizeOffset({40, 40});
    // Off the centre in both directions: at the centre a wrong scale or a flipped axis would still
    // give the same point.
    rect->SetAnchorPos({150, -300});
    StepFrames(1);
    // The same spot by two routes: the rectangle through its canvas, and the node's world position
    // through the camera. They have to agree within half a pixel.
    const Engine::Vec2 drawn = rect->LocalToScreen(rect->LocalRect().Center());
    const Engine::Vec3 seen = camera->WorldToScreen(node->WorldPosition());
    EXPECT_NEAR(seen.x, drawn.x, 0.5f);
    EXPECT_NEAR(seen.y, drawn.y, 0.5f);
}

TEST_F(UIViewRootTest, LayerTablesFollowTheProject) {
    const auto& ids = SortingLayers::UILayers();
    EXPECT_EQ(ids.front(), SortingLayers::IdOf("UI1"));
    // The table counts from 0, so index 9 holds UI10, while UILayerName below takes the number as
    // it stands: 3 gives UI3.
    EXPECT_EQ(ids[9], SortingLayers::IdOf("UI10"));
    EXPECT_EQ(ids.back(), SortingLayers::IdOf("Overlay"));
    for (std::size_t i = 1; i < ids.size(); ++i)
        EXPECT_GT(ids[i], ids[i - 1]) << "interface layers draw in their order";
    EXPECT_EQ(SortingLayers::UILayerName(11), "Overlay");
    EXPECT_EQ(SortingLayers::UILayerName(3), "UI3");
    EXPECT_EQ(RenderLayers::UI(), 2);
    EXPECT_EQ(RenderLayers::MiddleUI(), 3);
    EXPECT_EQ(RenderLayers::BackUI(), 4);
    EXPECT_GE(SortingLayers::Entity(), 0);
    EXPECT_EQ(Logs().Errors(), 0) << Logs().Dump();
}

// A window size and the match expected for it: 0 follows the width, 1 follows the height.
struct AspectCase {
    int width, height;
    float match;
};

class UIViewRootAspectTest : public UIViewRootTest, public ::testing::WithParamInterface<AspectCase> {
protected:
    // The window size goes into the configuration in the constructor because the test framework
    // calls SetUp only afterwards; set any later it could miss the start.
    UIViewRootAspectTest() {
        config.windowWidth = GetParam().width;
        config.windowHeight = GetParam().height;
    }
};

TEST_P(UIViewRootAspectTest, TallScreensMatchTheWidthAndWideOnesTheHeight) {
    // The design shape is 720 / 1280 = 0.5625. 1080 x 1440 gives 0.75, which is wider, so the
    // height decides; 720 x 1600 gives 0.45, which is narrower, so the width does. The design size
    // itself counts as tall.
    EXPECT_EQ(Root().GetNode()->Get<Engine::DesignScaler>()->Match(), GetParam().match);
}

INSTANTIATE_TEST_SUITE_P(Screens, UIViewRootAspectTest,
                         ::testing::Values(AspectCase{720, 1600, 0}, AspectCase{1080, 1440, 1},
                                           AspectCase{720, 1280, 0}));

} // namespace
} // namespace Game::Testing
