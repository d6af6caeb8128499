// The split confirmation over a small board: what each way out does with the tool and the item, the tool's
// uses, and an opening without its two items.
#include "board/components/MergeDivideComponent.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Label.h"
#include "screens/board/UISplitConfirmView.h"
#include "tests/screens/board/ConfirmFixture.h"
#include "ui/UIBindings.h"

#include <cmath>
#include <functional>

namespace Game::Testing {
namespace {

// Opens the confirmation over a one-row board and leaves it by each way out, then reads the result
// off the board itself: which entity sits in which cell, how many items of a chain and level
// remain, and whether the tool stands on its cell. A test places the tool and the item, usually
// pushes the tool aside, opens the screen with both as arguments, acts, and lets time run before
// it checks. The input block count is read as well, since a screen that left its block behind
// would leave the board deaf.
class SplitConfirmTest : public ConfirmFixture {
protected:
    UISplitConfirmView* View() { return UIMgr::Instance().GetView<UISplitConfirmView>(UIId::SplitConfirm); }

    // The tool as the drop leaves it: off its cell's position, where the pointer let it go.
    void DropAside(MergeEntity* splitter) {
        // Both offsets are far beyond the tolerance of AtItsCell, so that check is false until
        // something moves the tool back. The tool still belongs to its cell; only its local
        // position changes.
        const Engine::Vec2 at = splitter->Cell()->Position();
        splitter->SetLocalPosition(at.x + 1.5f, at.y + 0.7f);
    }
    bool AtItsCell(MergeEntity* item) {
        // Compares each axis within 0.001. The item must be on a cell, because Cell() is used
        // without a check.
        const Engine::Vec2 pos = item->GetLocalPosition();
        const Engine::Vec2 cell = item->Cell()->Position();
        return std::abs(pos.x - cell.x) < 1e-3f && std::abs(pos.y - cell.y) < 1e-3f;
    }
    // Returns void because the ASSERT macros leave by a plain return. A failed one ends this
    // helper, not the test that called it.
    void ConfirmSplit(int scissorsLevel, bool toolStays);
};

TEST_F(SplitConfirmTest, EveryWayOutButConfirmSendsTheToolBackAndLeavesTheItem) {
    struct Way {
        const char* name;
        std::function<void()> leave;
    };
    // The lambdas look the view up when they run, not when the table is built, so each acts on the
    // screen opened in its own pass.
    const Way ways[] = {
        {"cancel button", [this] { TapAt(View(), SplitConfirmPaths::Cancel); }},
        {"close button", [this] { TapAt(View(), SplitConfirmPaths::Close); }},
        {"back key", [this] { PressBack(); }},
        {"tap beside the panel", [this] { TapBeside(); }},
    };
    MergeGrid* grid = LoadBoard(3, 1);
    ASSERT_NE(grid, nullptr);
    MergeEntity* scissors = Place(ScissorsChain, 0, 0, 0);
    MergeEntity* target = Place(PlainChain, 2, 1, 0);
    ASSERT_NE(scissors, nullptr);
    ASSERT_NE(target, nullptr);
    // The same two entities serve all four passes, so a way out that moved or split one of them
    // would spoil the passes after it too.
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        DropAside(scissors);
        OpenScreen(UIId::SplitConfirm, Args(scissors, target));
        EXPECT_EQ(MergeTouchInput::Instance().BlockCount(), 1);
        way.leave();
        RunFor(0.6);
        EXPECT_FALSE(UIMgr::Instance().IsUIOpen(UIId::SplitConfirm));
        EXPECT_EQ(MergeTouchInput::Instance().BlockCount(), 0);
        EXPECT_EQ(At(0, 0), scissors);
        EXPECT_TRUE(AtItsCell(scissors));
        EXPECT_EQ(At(1, 0), target);
        EXPECT_EQ(target->Level(), 2);
        // A split would have left two level 1 items here.
        EXPECT_EQ(grid->CountEntities(PlainChain, 1), 0);
    }
    EXPECT_EQ(Logs().Errors(), 0) << Logs().Dump();
}

// Confirms a split of a level 2 item by scissors of the level given; true when the tool stays on its cell.
void SplitConfirmTest::ConfirmSplit(int scissorsLevel, bool toolStays) {
    // One row of four: tool at 0, item at 2, with cells 1 and 3 free for the second half.
    MergeGrid* grid = LoadBoard(4, 1);
    ASSERT_NE(grid, nullptr);
    MergeEntity* scissors = Place(ScissorsChain, scissorsLevel, 0, 0);
    MergeEntity* target = Place(PlainChain, 2, 2, 0);
    ASSERT_NE(scissors, nullptr);
    ASSERT_NE(target, nullptr);
    DropAside(scissors);
    OpenScreen(UIId::SplitConfirm, Args(scissors, target));
    TapAt(View(), SplitConfirmPaths::Confirm);
    RunFor(1);
    EXPECT_FALSE(UIMgr::Instance().IsUIOpen(UIId::SplitConfirm));
    EXPECT_EQ(MergeTouchInput::Instance().BlockCount(), 0);
    EXPECT_EQ(grid->CountEntities(PlainChain, 2), 0);
    // One level 2 item becomes two of level 1, and the checks below require one of them in the
    // cell the item had.
    EXPECT_EQ(grid->CountEntities(PlainChain, 1), 2);
    ASSERT_NE(At(2, 0), nullptr);
    EXPECT_EQ(At(2, 0)->Level(), 1);
    // Counted on the grid rather than through the pointer, which is touched only in the branch
    // where the tool is expected to remain.
    EXPECT_EQ(grid->CountEntities(ScissorsChain, scissorsLevel), toolStays ? 1 : 0);
    if (toolStays) {
        EXPECT_EQ(At(0, 0), scissors);
        EXPECT_TRUE(AtItsCell(scissors));
    }
    EXPECT_EQ(Logs().Errors(), 0) << Logs().Dump();
}

TEST_F(SplitConfirmTest, ConfirmWithTheLastUseRemovesTheToolWithTheItem) {
    ConfirmSplit(0, false);
}

TEST_F(SplitConfirmTest, ConfirmWithUnlimitedUsesSendsTheToolBack) {
    ConfirmSplit(1, true);
}

TEST_F(SplitConfirmTest, EachOpeningStartsUnconfirmed) {
    MergeGrid* grid = LoadBoard(4, 1);
    ASSERT_NE(grid, nullptr);
    // Level 1 scissors outlast a split, so the same tool can serve both openings.
    MergeEntity* scissors = Place(ScissorsChain, 1, 0, 0);
    MergeEntity* first = Place(PlainChain, 2, 1, 0);
    MergeEntity* second = Place(PlainChain, 2, 3, 0);
    OpenScreen(UIId::SplitConfirm, Args(scissors, first));
    TapAt(View(), SplitConfirmPaths::Confirm);
    RunFor(1);
    // The row is now full: scissors at 0, the halves in 1 and 2, the second item at 3.
    ASSERT_EQ(grid->CountEntities(PlainChain, 1), 2);

    DropAside(scissors);
    OpenScreen(UIId::SplitConfirm, Args(scissors, second));
    // A confirmation left over from the first opening would show here, before any button of the
    // second is tapped.
    EXPECT_FALSE(View()->Confirmed());
    PressBack();
    RunFor(0.6);
    EXPECT_EQ(At(3, 0), second);
    EXPECT_EQ(grid->CountEntities(PlainChain, 1), 2);
    EXPECT_TRUE(AtItsCell(scissors));
}

TEST_F(SplitConfirmTest, AnOpeningWithoutBothItemsChangesNothing) {
    MergeGrid* grid = LoadBoard(3, 1);
    ASSERT_NE(grid, nullptr);
    MergeEntity* scissors = Place(ScissorsChain, 1, 0, 0);
    MergeEntity* target = Place(PlainChain, 2, 1, 0);
    // No arguments, the tool alone, and a null tool with an item: sizes 0, 1 and 2, which is why
    // the size is enough to name the case in the trace.
    const EventArgs openings[] = {{}, Args(scissors), Args(static_cast<MergeEntity*>(nullptr), target)};
    for (const EventArgs& args : openings) {
        SCOPED_TRACE(args.size());
        DropAside(scissors);
        const Engine::Vec2 dropped = scissors->GetLocalPosition();
        OpenScreen(UIId::SplitConfirm, args);
        EXPECT_EQ(View()->Target(), args.size() > 1 ? target : nullptr);
        TapAt(View(), SplitConfirmPaths::Confirm);
        RunFor(1);
        EXPECT_EQ(MergeTouchInput::Instance().BlockCount(), 0);
        EXPECT_EQ(At(1, 0), target);
        EXPECT_EQ(grid->CountEntities(PlainChain, 1), 0);
        // Exact equality: not even the tool passed on its own is sent back to its cell.
        EXPECT_EQ(scissors->GetLocalPosition(), dropped);
    }
}

TEST_F(SplitConfirmTest, ShowsItsKeysAndBothPictures) {
    // Wrapping the key in brackets makes each label show which key it asked for, whatever the
    // language tables hold.
    UIText::SetSource([](std::string_view key) { return "<" + std::string(key) + ">"; });
    int clicks = 0;
    UISound::SetClickPlayer([&clicks] { ++clicks; });
    MergeGrid* grid = LoadBoard(3, 1);
    ASSERT_NE(grid, nullptr);
    MergeEntity* scissors = Place(ScissorsChain, 1, 0, 0);
    MergeEntity* target = Place(PlainChain, 2, 1, 0);
    OpenScreen(UIId::SplitConfirm, Args(scissors, target));
    UISplitConfirmView* view = View();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->TitleTxt()->Text(), "<SplitConfirmTittle>");
    EXPECT_EQ(view->DescTxt()->Text(), "<SplitConfirmDesc>");
    EXPECT_EQ(view->ConfirmTxt()->Text(), "<SplitConfirmBtn>");
    EXPECT_EQ(view->CancelTxt()->Text(), "<SplitCancelBtn>");
    EXPECT_EQ(view->SplitterImg()->SpriteId(), UISplitConfirmView::GetEntitySprite(ScissorsChain, 1));
    EXPECT_EQ(view->TargetImg()->SpriteId(), UISplitConfirmView::GetEntitySprite(PlainChain, 2));
    const int none = ResMgr::Instance()->GetSprite(SpriteName::SPRITE_COMMON_NULL);
    EXPECT_EQ(UISplitConfirmView::GetEntitySprite(424242, 3), none);
    // Rules out a negative id on both sides of the comparison above.
    EXPECT_GE(none, 0);
    TapBeside();
    RunFor(0.6);
    EXPECT_EQ(clicks, 0); // the backdrop closes silently
    OpenScreen(UIId::SplitConfirm, Args(scissors, target));
    TapAt(View(), SplitConfirmPaths::Cancel);
    RunFor(0.6);
    EXPECT_EQ(clicks, 1);
}

} // namespace
} // namespace Game::Testing
