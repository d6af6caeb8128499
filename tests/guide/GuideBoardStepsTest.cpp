// The guide's board steps on a real board, played through the board's own input calls: which items they hold the
// player to, what the guide screen is opened with, when they end, and that the board is handed back whole however
// a step ends (done, its items missing, the board gone, the routine stopped).
#include "tests/guide/GuideFixture.h"

#include "board/MergeCell.h"
#include "board/MergeEntity.h"
#include "board/MergeGrid.h"
#include "systems/props/PropMgr.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace Game::Testing {
namespace {

constexpr int Oven = 1034; // the Brick Oven, a generator of the shipped content

class GuideBoardStepsTest : public GuideFixture {
protected:
    void SetUp() override {
        GuideFixture::SetUp();
        WriteBoard("main", 4, 4);
        Mgr().SwitchBoard("main");
        chain = PlainChain(3).first;
        ASSERT_NE(chain, 0);
        PropMgr::Instance().SetProp(PropType::Energy, 100);
    }

    static MergeProto::MergeGuide Step(int action, const std::string& param, bool force = true) {
        MergeProto::MergeGuide guide;
        guide.set_id(100099);
        guide.set_guideaction(action);
        guide.set_guideparam(param);
        guide.set_force(force);
        guide.set_guidetext("guide_100099");
        guide.set_guidepos(420);
        return guide;
    }
    std::string Item(int level) const { return std::to_string(chain) + "-" + std::to_string(level); }
    MergeCell* Cell(int x, int y) const { return Mgr().Grid()->GetCell(x, y); }

    // Nothing of a step is left on the board.
    void ExpectBoardFree() {
        EXPECT_FALSE(Mgr().HasGuideEntities());
        EXPECT_FALSE(Mgr().dragLocked);
        EXPECT_FALSE(Mgr().dropLocked);
        EXPECT_FALSE(Mgr().tapLocked);
        EXPECT_EQ(Mgr().guideSpawnOverride, (std::array<int, 3>{0, 0, 0}));
        EXPECT_FALSE(GuideShown());
    }
    void DragOnto(MergeCell* from, MergeCell* to) {
        Mgr().OnDragStarted(from);
        StepFrames(1);
        Mgr().OnDragEnded(to);
        StepFrames(2);
    }
    void TapTwice(MergeCell* cell) {
        Mgr().OnCellTapped(cell);
        Mgr().OnCellTapped(cell);
        StepFrames(2);
    }

    int chain = 0;
};

TEST_F(GuideBoardStepsTest, TheMergeStepHoldsThePlayerToThePairAndEndsWithTheMerge) {
    MergeEntity* source = Spawn(chain, 0, 1, 1);
    MergeEntity* partner = Spawn(chain, 0, 3, 2);
    MergeEntity* other = Spawn(chain, 1, 0, 3);
    ASSERT_TRUE(source && partner && other);
    Engine::RoutineHandle step = Run(Guide().RunMergeStep(Step(1, Item(1) + "|" + Item(3))));
    StepFrames(1);
    ASSERT_TRUE(step.IsRunning());
    EXPECT_TRUE(Mgr().IsGuideEntity(source));
    EXPECT_TRUE(Mgr().IsGuideEntity(partner));
    ASSERT_EQ(OpenedGuides().size(), 1u);
    const GuideParam& shown = OpenedGuides()[0];
    EXPECT_EQ(shown.kind, GuideKind::EntityMerge);
    EXPECT_EQ(shown.text, "guide_100099");
    EXPECT_EQ(shown.textPosY, 420);
    EXPECT_FALSE(shown.soft);
    const Engine::Vec2 from = Mgr().CellToScreen(Cell(1, 1));
    const Engine::Vec2 to = Mgr().CellToScreen(Cell(3, 2));
    EXPECT_EQ(Engine::Vec2(shown.handFrom.x, shown.handFrom.y), from);
    EXPECT_EQ(Engine::Vec2(shown.handTo.x, shown.handTo.y), to);
    // The hole covers both cells: left of the source, right of the partner, above the source, below the partner.
    EXPECT_LT(shown.areaTopLeft.x, from.x);
    EXPECT_GT(shown.areaBottomRight.x, to.x);
    EXPECT_GT(shown.areaTopLeft.y, from.y);
    EXPECT_LT(shown.areaBottomRight.y, to.y);

    // Another item does not move; a drag of the source takes the guide down, a drop beside brings it back.
    Mgr().OnDragStarted(Cell(0, 3));
    EXPECT_EQ(Mgr().DraggedEntity(), nullptr);
    Mgr().OnDragStarted(Cell(1, 1));
    StepFrames(2);
    EXPECT_TRUE(Guide().dragPaused);
    EXPECT_FALSE(GuideShown());
    Mgr().OnDragEnded(Cell(2, 0));
    StepFrames(2);
    EXPECT_TRUE(GuideShown());
    EXPECT_EQ(OpenedGuides().size(), 2u);
    ASSERT_TRUE(step.IsRunning());

    // The merge ends the step; its extra item is the override.
    DragOnto(Cell(2, 0), Cell(3, 2));
    EXPECT_FALSE(step.IsRunning());
    ExpectBoardFree();
    ASSERT_NE(Cell(3, 2)->GetEntity(), nullptr);
    EXPECT_EQ(Cell(3, 2)->GetEntity()->Level(), 1);
    EXPECT_EQ(Mgr().Grid()->CountEntities(chain, 2), 1) << "the merge's extra item is the guide's";
}

TEST_F(GuideBoardStepsTest, StepsWhoseItemsAreMissingEndAtOnceAndHoldNothing) {
    Spawn(chain, 0, 0, 0);
    struct Case {
        int action;
        std::string param;
        const char* logged;
    };
    const std::vector<Case> cases = {
        {1, Item(1), "没找到fromEntity"},        // no partner
        {1, Item(2), "没找到fromEntity"},        // no source
        {2, std::to_string(Oven) + "-2", "没找到spawnEntity"},
        {3, std::to_string(Oven) + "-2-1-true", "没找到spawnEntity"},
        {4, Item(3), "没找到spawnEntity"},
        {4, "", ""},
    };
    for (const Case& c : cases) {
        Logs().Clear();
        const MergeProto::MergeGuide guide = Step(c.action, c.param);
        Engine::RoutineHandle step = Run(Guide().RunGuide(&guide));
        EXPECT_FALSE(step.IsRunning()) << c.action << " " << c.param;
        if (*c.logged) {
            EXPECT_TRUE(Logs().Contains(c.logged)) << c.action << " " << c.param;
        }
        ExpectBoardFree();
        EXPECT_TRUE(OpenedGuides().empty());
    }
}

TEST_F(GuideBoardStepsTest, TheSpawnStepEndsOnTheProduceTapAndGivesTheOverride) {
    MergeEntity* oven = Spawn(Oven, 1, 0, 0); // in the corner
    Spawn(chain, 0, 2, 2);
    ASSERT_NE(oven, nullptr);
    Engine::RoutineHandle step = Run(Guide().RunSpawnStep(Step(2, std::to_string(Oven) + "-2|" + Item(2))));
    StepFrames(1);
    ASSERT_TRUE(step.IsRunning());
    EXPECT_TRUE(Mgr().dragLocked);
    ASSERT_EQ(OpenedGuides().size(), 1u);
    const GuideParam& shown = OpenedGuides()[0];
    EXPECT_EQ(shown.kind, GuideKind::EntityTouch);
    // The corner generator's block is cut at the board's edge: its own cell and the neighbours inside.
    const auto [topLeft, bottomRight] = Guide().GetCellsRect(Cell(0, 1), Cell(1, 0));
    EXPECT_EQ(shown.areaTopLeft, topLeft);
    EXPECT_EQ(shown.areaBottomRight, bottomRight);

    // No drag starts; a tap on another item only selects it, the first tap on the oven selects it.
    Mgr().OnDragStarted(Cell(0, 0));
    EXPECT_EQ(Mgr().DraggedEntity(), nullptr);
    TapTwice(Cell(2, 2));
    Mgr().OnCellTapped(Cell(0, 0));
    StepFrames(2);
    EXPECT_TRUE(step.IsRunning());
    Mgr().OnCellTapped(Cell(0, 0));
    StepFrames(2);
    EXPECT_FALSE(step.IsRunning());
    ExpectBoardFree();
    EXPECT_EQ(Mgr().Grid()->CountEntities(chain, 1), 1) << "the oven baked the guide's item";
}

TEST_F(GuideBoardStepsTest, TheSpawnStepEndsOnTheTapEvenWhenTheBoardIsFull) {
    Spawn(Oven, 1, 0, 0);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            if (x || y) Spawn(chain, (x + y) % 3, x, y);
    ASSERT_EQ(Mgr().CountFreeCells(), 0);
    Engine::RoutineHandle step = Run(Guide().RunSpawnStep(Step(2, std::to_string(Oven) + "-2")));
    StepFrames(1);
    TapTwice(Cell(0, 0));
    EXPECT_FALSE(step.IsRunning());
    ExpectBoardFree();
}

TEST_F(GuideBoardStepsTest, TheSelectStepEndsWhenItsItemIsSelected) {
    MergeEntity* star = Spawn(chain, 1, 2, 1);
    Spawn(chain, 1, 3, 3);
    ASSERT_NE(star, nullptr);
    Engine::RoutineHandle step = Run(Guide().RunSelectStep(Step(4, Item(2), false)));
    StepFrames(1);
    ASSERT_TRUE(step.IsRunning());
    EXPECT_TRUE(Mgr().dragLocked);
    EXPECT_FALSE(Mgr().HasGuideEntities()) << "every item can still be selected and used";
    ASSERT_EQ(OpenedGuides().size(), 1u);
    EXPECT_TRUE(OpenedGuides()[0].soft);
    Mgr().OnCellTapped(Cell(3, 3));
    StepFrames(2);
    EXPECT_TRUE(step.IsRunning()) << "another item of the same kind";
    Mgr().OnCellTapped(Cell(2, 1));
    StepFrames(2);
    EXPECT_FALSE(step.IsRunning());
    ExpectBoardFree();
}

// However a step ends early (its routine stopped, as a scene switch or a restart does, or the board under it
// gone), it gives the board back and takes its guide screen down.
TEST_F(GuideBoardStepsTest, AStepEndedEarlyHandsTheBoardBack) {
    Spawn(Oven, 1, 1, 1);
    Spawn(chain, 0, 2, 2);
    Spawn(chain, 0, 3, 3);
    Engine::RoutineHandle spawn = Run(Guide().RunSpawnStep(Step(2, std::to_string(Oven) + "-2|" + Item(1))));
    StepFrames(1);
    ASSERT_TRUE(Mgr().dragLocked && Mgr().HasGuideEntities() && Mgr().HasGuideSpawnOverride() && GuideShown());
    spawn.Stop();
    StepFrames(2);
    ExpectBoardFree();

    Engine::RoutineHandle merge = Run(Guide().RunMergeStep(Step(1, Item(1) + "|" + Item(2))));
    StepFrames(1);
    ASSERT_TRUE(merge.IsRunning());
    ASSERT_TRUE(Mgr().HasGuideEntities() && Mgr().HasGuideSpawnOverride());
    Logs().Clear();
    Mgr().LeaveBoardScene();
    StepFrames(2);
    EXPECT_FALSE(merge.IsRunning());
    EXPECT_TRUE(Logs().Contains("went away"));
    ExpectBoardFree();
    Mgr().EnterBoardScene();
}

} // namespace
} // namespace Game::Testing
