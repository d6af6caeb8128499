// The whole game through the pointer: the formula bubble over the generator that needs the item picked up, gone
// when the item is let go; a tap on the generator toggles it (the oven is given a formula: OvenFormula.h). The
// board's effects drawn in the game, reused from their pools, and gone when the board is left for another.
#include "board/MergeEntity.h"
#include "core/ParticleMgr.h"
#include "engine/backend/headless/RecordingRenderer.h"
#include "screens/board/UIGameFormulaHint.h"
#include "screens/board/UIGameFormulaWidget.h"
#include "tests/app/SessionFixture.h"
#include "tests/app/OvenFormula.h"

#include <gtest/gtest.h>

namespace Game::Testing {
namespace {

namespace fs = std::filesystem;

class FormulaHintInGameTest : public SessionFixture<> {
protected:
    FormulaHintInGameTest() : SessionFixture("merge-formula-hint") {}
    void TearDown() override {
        SetOvenFormula(false);
        SessionFixture::TearDown();
    }

    static UIGameFormulaHint* Hint() {
        return BoardScreenSession::View() ? BoardScreenSession::View()->FormulaHint() : nullptr;
    }
    static bool BubbleShown() { return Hint() && Hint()->Widget() && Hint()->Widget()->GetNode()->IsActiveSelf(); }
    static int EffectDraws(BoardScreenSession& s) {
        auto* recorder = dynamic_cast<Engine::RecordingRenderer*>(s.Ctx().renderer);
        int n = 0;
        if (recorder)
            for (const auto& draw : recorder->Draws())
                n += draw.path.find("/EFFECT_") != std::string::npos ? 1 : 0;
        return n;
    }
};

TEST_F(FormulaHintInGameTest, PickingUpAnIngredientShowsTheBubbleOverTheGeneratorThatNeedsItReleasingHidesIt) {
    BoardScreenSession s({data, "en", false});
    ASSERT_TRUE(s.Ready());
    SetOvenFormula(true);
    MergeGrid* grid = s.Grid();
    MergeEntity* oven = grid->GetCell(3, 6)->GetEntity();
    MergeCell* from = grid->GetCell(3, 4);
    ASSERT_TRUE(oven && oven->Id() == OvenId && oven->Level() == OvenLevel);
    ASSERT_TRUE(from->GetEntity() && from->GetEntity()->Id() == 1013 && from->GetEntity()->Level() == 0);

    // Picked up and held over a free cell.
    const Engine::Vec2 start = s.CellPoint(from);
    const Engine::Vec2 over = s.CellPoint(grid->GetCell(2, 5));
    auto& script = s.Ctx().input->Script();
    script.Press(start, 0);
    for (int i = 1; i <= 10; ++i)
        script.Move(start + (over - start) * (static_cast<float>(i) / 10), i);
    s.Frames(12);
    s.RunFor(5);
    ASSERT_TRUE(BubbleShown()) << "shown while the ingredient is held, however long";
    EXPECT_EQ(Hint()->Target(), oven);
    // Over the oven: the bubble's foot on the oven's column, on the edge of its cell.
    const Engine::Vec2 ovenOnScreen = s.CellPoint(oven->Cell());
    const Engine::Vec2 foot = Hint()->Widget()->Rect()->LocalToScreen({0, 0});
    EXPECT_NEAR(foot.x, ovenOnScreen.x, 2);
    EXPECT_GT(std::abs(foot.y - ovenOnScreen.y), 10);
    EXPECT_EQ(Hint()->Widget()->LastLayout().nodes, 3);

    script.Release(over, 0);
    s.Frames(3);
    EXPECT_FALSE(BubbleShown()) << "let go";

    // A tap on the oven shows its bubble, a second hides it; shown by a tap it goes after 3 s.
    s.Tap(ovenOnScreen);
    ASSERT_TRUE(BubbleShown());
    EXPECT_EQ(Hint()->Target(), oven);
    s.Tap(ovenOnScreen);
    EXPECT_FALSE(BubbleShown());
    s.Tap(ovenOnScreen);
    ASSERT_TRUE(BubbleShown());
    s.RunFor(3.1);
    EXPECT_FALSE(BubbleShown());
}

TEST_F(FormulaHintInGameTest, TheBoardsEffectsAreDrawnAndLeavingTheBoardClearsThem) {
    BoardScreenSession s({data, "en", false});
    ASSERT_TRUE(s.Ready());
    MergeGrid* grid = s.Grid();
    // The Planter Box produces: its output flies out and lands with a burst.
    MergeCell* planter = grid->GetCell(5, 6);
    ASSERT_TRUE(planter->GetEntity() && planter->GetEntity()->CreatorComp());
    s.Tap(s.CellPoint(planter));
    s.Tap(s.CellPoint(planter));
    int drawn = 0;
    for (int i = 0; i < 90; ++i) {
        s.Frames(1);
        drawn = std::max(drawn, EffectDraws(s));
    }
    EXPECT_GT(drawn, 0) << "an effect of the board among the frame's draws";

    // Taps on a sand-covered cell burst dust there, each burst back in its pool once played out.
    MergeCell* sand = grid->GetCell(0, 3);
    ASSERT_FALSE(sand->IsOpen());
    for (int i = 0; i < 5; ++i) {
        s.Tap(s.CellPoint(sand));
        s.RunFor(2);
    }
    EXPECT_EQ(ParticleMgr::Instance().PooledCount(PrefabName::EFFECT_SAND_DUST), 1);
    EXPECT_EQ(ParticleMgr::Instance().PlacedCount(), 0) << "nothing left to play: the list does not grow";

    // Another board: the effects of this one go.
    s.Tap(s.CellPoint(planter));
    s.RunFor(0.6);
    ASSERT_GT(ParticleMgr::Instance().PlacedCount(), 0);
    BoardScreenSession::View()->ShowGrid("massion");
    s.Frames(2);
    EXPECT_EQ(MergeGameMgr::Instance().BoardName(), "massion");
    EXPECT_EQ(ParticleMgr::Instance().PlacedCount(), 0);
    EXPECT_FALSE(ParticleMgr::Instance().HasPool(PrefabName::EFFECT_SAND_DUST));
    EXPECT_EQ(EffectDraws(s), 0);
}

} // namespace
} // namespace Game::Testing
