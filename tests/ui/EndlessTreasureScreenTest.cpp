// The endless treasure screen on the shipped templates: the window of three stages, the lock and the check mark,
// the claim of free stages by a tap (rewards granted once, the window sliding on), the paid stage answered by the
// store's success, also after the screen closed, and the end of the chain. The grants themselves are
// EndlessTreasureStages::Claim's; the board's items go to a recording hook.
#include "tests/ui/BoundTemplateCheck.h"
#include "tests/ui/UiFixture.h"

#include "core/PlayerDataKey.h"
#include "core/SaveMgr.h"
#include "core/ZEventSystem.h"
#include "engine/app/Context.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/TextureImage.h"
#include "engine/input/Input.h"
#include "engine/io/Assets.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/UiRect.h"
#include "engine/scene/Node.h"
#include "engine/scene/Templates.h"
#include "systems/props/PropMgr.h"
#include "systems/rewards/EndlessTreasureStages.h"
#include "ui/GameUtil.h"
#include "ui/UIEndlessTreasureView.h"
#include "ui/UIMgr.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

namespace Game::Testing {
namespace {

using Key = PlayerDataKey;
using P = PurchaseProductId;

// The window covers stages 0 to 29. Up to index 27, row i shows index + i, so index 3 gives 3, 4,
// 5. At 28 and 29 the first row stays at 27, since no stage follows 29. An index past the end (30)
// or below zero gives -1 in each row.
TEST(EndlessTreasureWindowTest, RowsFollowTheStageIndexAndStopAtTheEnd) {
    const struct {
        int s;
        std::array<int, 3> rows;
    } cases[] = {
        {0, {0, 1, 2}}, {1, {1, 2, 3}}, {3, {3, 4, 5}}, {27, {27, 28, 29}}, {28, {27, 28, 29}},
        {29, {27, 28, 29}}, {30, {-1, -1, -1}}, {-1, {-1, -1, -1}},
    };
    for (const auto& c : cases)
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(UIEndlessTreasureView::WindowStage(c.s, i), c.rows[static_cast<std::size_t>(i)])
                << "index " << c.s << " row " << i;
    EXPECT_FLOAT_EQ(UIEndlessTreasureView::SlotY(0, 250), -125);
    // A slot's y is measured downwards from the top, to the middle of the row. With a height of
    // 250 the first row sits at -125 and each further row 263 lower, so row 2 is at -526 - 125 =
    // -651.
    EXPECT_FLOAT_EQ(UIEndlessTreasureView::SlotY(2, 250), -(263 * 2) - 125);
}

// Drives the real screen through UIMgr and records what leaves it: granted items, touch locks and
// the end of the chain. The hooks and the event handler capture this, so they must not outlive the
// fixture.
class EndlessTreasureScreenTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // Each test starts from stage 0. A test that needs a later stage writes this key again
        // before it opens the screen, because the first window is built from it.
        SaveMgr::SetInt(Key::EndlessTreasureStage, 0);
        EndlessTreasureStages::SetHooks({[this](int id, int level, int count) { items.emplace_back(id, level, count); }});
        UIEndlessTreasureView::Hooks hooks;
        // The price carries the product's enum value, so a test can tell from the text which
        // product a row asked for.
        hooks.priceText = [](P product) { return "$ " + std::to_string(static_cast<int>(product)); };
        hooks.timeLeftText = [] { return std::string("1h 0m 0s"); };
        hooks.lockBoardTouch = [this](bool lock) { locks.push_back(lock); };
        UIEndlessTreasureView::SetHooks(std::move(hooks));
        EndlessTreasureStages::Start();
        ZEventSystem::Regist(ZEventType::OnCheckEndlessShow, this,
                             ZeventHandler::For(this, [this](const EventArgs&) { ++chainEnds; }));
    }
    // Drops the hooks and handlers that point into this fixture before the base class takes the
    // interface down.
    void TearDown() override {
        EndlessTreasureStages::SetHooks({});
        UIEndlessTreasureView::SetHooks({});
        ZEventSystem::Reset();
        UiFixture::TearDown();
    }
    UIEndlessTreasureView* View() { return UIMgr::Instance().GetView<UIEndlessTreasureView>(UIId::EndlessTreasure); }
    bool Open() {
        const bool opened = UIMgr::Instance().Open(UIId::EndlessTreasure);
        // The wait lets the slide-in finish, so the tests find the rows at rest in their slots.
        RunFor(0.8);
        return opened && View();
    }
    // Lists the stages from the top row down. A missing or inactive row gives -1, so the list
    // keeps one entry per row and positions can be compared directly.
    std::vector<int> ShownStages() {
        std::vector<int> out;
        for (UIEndlessTreasureNode* node : View()->RowNodes())
            out.push_back(node && node->GetNode()->IsActiveSelf() ? node->Index() : -1);
        return out;
    }
    // The index is the place in the window, not the stage: after a slide, row 0 holds the next
    // stage.
    UIEndlessTreasureNode* Row(int i) { return View()->RowNodes()[static_cast<std::size_t>(i)]; }
    // The row's look: lock shown, button shown (scale 1), check mark shown (scale 1).
    std::tuple<bool, bool, bool> Look(int i) {
        UIEndlessTreasureNode* node = Row(i);
        // The button and the check mark are shown and hidden by scale, not by activity. The
        // comparison with 1 is exact, so a scale still being animated counts as hidden; look only
        // after the animations have run.
        return {node->Lock()->IsActiveSelf(), node->Pay()->LocalScale().x == 1, node->Check()->LocalScale().x == 1};
    }
    // A tap on the row's button through the pointer path.
    void TapPay(int row) {
        Engine::Vec2 at;
        ASSERT_TRUE(GameUtil::ScreenPointOf(Row(row)->Pay()->Get<Engine::UiRect>(), at));
        Ctx().input->Script().Tap(at);
        // Steps until the scripted tap is used up, with a limit of 60 frames so that a stuck
        // script cannot hang the test. The wait after it covers the icons' flight and the slide.
        for (int i = 0; i < 60 && !Ctx().input->Script().Empty(); ++i)
            StepFrames(1);
        RunFor(1.6);
    }
    int Stage() { return SaveMgr::GetInt(Key::EndlessTreasureStage); }

    std::vector<std::tuple<int, int, int>> items;
    std::vector<bool> locks;
    int chainEnds = 0;
};

TEST_F(EndlessTreasureScreenTest, TemplatesHaveEveryBoundElement) {
    for (const UIBoundTemplate& bound : EndlessTreasureTemplates())
        ExpectBoundPaths(*Ctx().templates, bound);
}

TEST_F(EndlessTreasureScreenTest, FirstOpenShowsStagesZeroToTwoWithTheFirstFreeAndOpen) {
    ASSERT_TRUE(Open()) << Logs().Dump();
    EXPECT_EQ(ShownStages(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(Look(0), std::make_tuple(false, true, false));
    // A locked row keeps its button visible under the lock, which is why a tap on it can still be
    // answered.
    EXPECT_EQ(Look(1), std::make_tuple(true, true, false));
    EXPECT_EQ(Look(2), std::make_tuple(true, true, false));
    EXPECT_TRUE(Row(0)->Free()->GetNode()->IsActiveSelf());
    EXPECT_FALSE(Row(0)->Price()->GetNode()->IsActiveSelf());
    // Rows in their slots, top to bottom, back at x 0 after the slide-in.
    const float h = Row(0)->Rect()->Size().y;
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(Row(i)->Rect()->AnchorPos().x, 0) << i;
        EXPECT_FLOAT_EQ(Row(i)->Rect()->AnchorPos().y, UIEndlessTreasureView::SlotY(i, h)) << i;
    }
    // The board's touch is locked once on opening and released on closing. The exact list also
    // catches a doubled call.
    EXPECT_EQ(locks, std::vector<bool>{true});
    UIMgr::Instance().Close(UIId::EndlessTreasure);
    RunFor(0.5);
    EXPECT_EQ(locks, (std::vector<bool>{true, false}));
}

TEST_F(EndlessTreasureScreenTest, ALockedRowTellsWhyAndGivesNothing) {
    ASSERT_TRUE(Open());
    // Row 1 holds stage 1 while stage 0 is still unclaimed, so the tap only brings up the notice.
    TapPay(1);
    EXPECT_EQ(Stage(), 0);
    EXPECT_TRUE(items.empty());
    EXPECT_EQ(ShownNotices(), std::vector<std::string>{"EndlessLockDesc"});
}

TEST_F(EndlessTreasureScreenTest, FreeStagesAreClaimedOneByOneAndTheWindowSlidesToTheFirstPaidStage) {
    ASSERT_TRUE(Open());
    // The amounts are read before the first tap, so the test checks what a claim adds and does not
    // depend on the starting balance.
    const int energy = PropMgr::Instance().GetProp(ResourceType::Energy);
    const int diamonds = PropMgr::Instance().GetProp(ResourceType::Diamond);
    TapPay(0);
    EXPECT_EQ(Stage(), 1);
    EXPECT_EQ(PropMgr::Instance().GetProp(ResourceType::Energy), energy + 10);
    EXPECT_EQ(ShownStages(), (std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(View()->Sliding());
    // The same row is tapped again: the slide has brought stage 1 to the top.
    TapPay(0);
    EXPECT_EQ(Stage(), 2);
    EXPECT_EQ(PropMgr::Instance().GetProp(ResourceType::Diamond), diamonds + 5);
    TapPay(0);
    EXPECT_EQ(Stage(), 3);
    // Energy and diamonds went to PropMgr. Over the three claims the board hook ran only once.
    EXPECT_EQ(items, (std::vector<std::tuple<int, int, int>>{{1024, 1, 1}}));
    // Stage 5 slid in at the bottom; stage 3, the first paid one, is the open top row with its price.
    EXPECT_EQ(ShownStages(), (std::vector<int>{3, 4, 5}));
    EXPECT_EQ(Look(0), std::make_tuple(false, true, false));
    EXPECT_EQ(Look(1), std::make_tuple(true, true, false));
    EXPECT_TRUE(Row(0)->Price()->GetNode()->IsActiveSelf());
    EXPECT_FALSE(Row(0)->Free()->GetNode()->IsActiveSelf());
    // The number comes from the priceText hook in SetUp and is the value of the product that stage
    // 3 asks for.
    EXPECT_EQ(Row(0)->Price()->Text(), "$ 17");
    // The icons flew and went back to their pool.
    EXPECT_EQ(View()->FlyingCount(), 0);
    // The backgrounds follow the rows' positions.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Row(i)->Bg()->TextureId(), Ctx().assets->FindTexture(Row(i)->Background(i).name)) << i;
}

TEST_F(EndlessTreasureScreenTest, APaidStageIsGrantedByTheStoresSuccessEvenAfterTheScreenClosed) {
    SaveMgr::SetInt(Key::EndlessTreasureStage, 3);
    ASSERT_TRUE(Open());
    const int diamonds = PropMgr::Instance().GetProp(ResourceType::Diamond);
    // The button asks the store; nothing is granted by the tap itself.
    TapPay(0);
    EXPECT_EQ(Stage(), 3);
    EXPECT_EQ(PropMgr::Instance().GetProp(ResourceType::Diamond), diamonds);
    UIMgr::Instance().Close(UIId::EndlessTreasure);
    RunFor(0.5);
    ASSERT_FALSE(UIMgr::Instance().IsOpen(UIId::EndlessTreasure));

    // A success for a product that is not the current stage's grants nothing.
    ZEventSystem::Dispatch(ZEventType::OnPaySuccess, Args(P::EndlessTreasure2));
    ZEventSystem::Dispatch(ZEventType::OnPaySuccess, Args(P::BuyDiamond1));
    EXPECT_EQ(Stage(), 3);
    EXPECT_EQ(PropMgr::Instance().GetProp(ResourceType::Diamond), diamonds);
    // The answer for stage 3 arrives with the screen closed: granted and recorded, once.
    ZEventSystem::Dispatch(ZEventType::OnPaySuccess, Args(P::EndlessTreasure1));
    // The repeated success finds the stage already at 4, where this product no longer matches, so
    // the 100 diamonds are added only once.
    ZEventSystem::Dispatch(ZEventType::OnPaySuccess, Args(P::EndlessTreasure1));
    EXPECT_EQ(Stage(), 4);
    EXPECT_EQ(PropMgr::Instance().GetProp(ResourceType::Diamond), diamonds + 100);

    // Reopened, the window has moved on.
    ASSERT_TRUE(Open());
    EXPECT_EQ(ShownStages(), (std::vector<int>{4, 5, 6}));
    EXPECT_EQ(Look(0), std::make_tuple(false, true, false));
}

TEST_F(EndlessTreasureScreenTest, APaidSuccessWhileOpenPlaysTheClaim) {
    SaveMgr::SetInt(Key::EndlessTreasureStage, 3);
    ASSERT_TRUE(Open());
    ZEventSystem::Dispatch(ZEventType::OnPaySuccess, Args(P::EndlessTreasure1));
    // Two frames are enough to start the claim and too few to finish it, so the slide and both
    // flying icons can be seen under way.
    StepFrames(2);
    EXPECT_TRUE(View()->Sliding());
    EXPECT_EQ(View()->FlyingCount(), 2);
    RunFor(1.6);
    EXPECT_EQ(ShownStages(), (std::vector<int>{4, 5, 6}));
    EXPECT_EQ(Stage(), 4);
}

TEST_F(EndlessTreasureScreenTest, AtTheEndTheCheckMarkMovesDownWithoutSlidingAndTheChainEnds) {
    SaveMgr::SetInt(Key::EndlessTreasureStage, 28);
    ASSERT_TRUE(Open());
    // Stage 28 is current, but the window is held at 27, so the top row shows a stage already
    // claimed, with its check mark.
    EXPECT_EQ(ShownStages(), (std::vector<int>{27, 28, 29}));
    EXPECT_EQ(Look(0), std::make_tuple(false, false, true));
    EXPECT_EQ(Look(1), std::make_tuple(false, true, false));
    EXPECT_EQ(Look(2), std::make_tuple(true, true, false));
    TapPay(1);
    EXPECT_EQ(Stage(), 29);
    EXPECT_EQ(ShownStages(), (std::vector<int>{27, 28, 29}));
    EXPECT_EQ(Look(1), std::make_tuple(false, false, true));
    EXPECT_EQ(Look(2), std::make_tuple(false, true, false));
    // Stage 29 is still to be claimed. The event comes only when the index reaches 30, one past
    // the last stage.
    EXPECT_EQ(chainEnds, 0);
    TapPay(2);
    EXPECT_EQ(Stage(), 30);
    EXPECT_EQ(Look(2), std::make_tuple(false, false, true));
    EXPECT_EQ(chainEnds, 1);
    // Nothing more to claim.
    TapPay(2);
    EXPECT_EQ(Stage(), 30);
    EXPECT_EQ(items.size(), 2u);
}

TEST_F(EndlessTreasureScreenTest, ClaimRefusesAnotherStageAndAPaidStageWithoutItsProduct) {
    SaveMgr::SetInt(Key::EndlessTreasureStage, 3);
    // Claim works without the screen. It refuses a stage other than the current one (4 while 3 is
    // current), and the current paid stage unless its own product is passed.
    EXPECT_FALSE(EndlessTreasureStages::Claim(4, P::None));
    EXPECT_FALSE(EndlessTreasureStages::Claim(3, P::None));
    EXPECT_FALSE(EndlessTreasureStages::Claim(3, P::EndlessTreasure2));
    EXPECT_EQ(Stage(), 3);
    EXPECT_TRUE(EndlessTreasureStages::Claim(3, P::EndlessTreasure1));
    // The first claim moved the index to 4, so stage 3 is no longer current and cannot be granted
    // twice.
    EXPECT_FALSE(EndlessTreasureStages::Claim(3, P::EndlessTreasure1));
    EXPECT_EQ(Stage(), 4);
}

} // namespace
} // namespace Game::Testing
