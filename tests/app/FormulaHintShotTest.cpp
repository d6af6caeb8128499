// Pictures of the formula bubble in the whole game, drawn by the software renderer at 720 x 1280, to be looked at
// by eye, in English and in Chinese: over the Brick Oven in the middle of the main board (the bubble above it, one
// of its three ingredients fed), and over an oven on the board's top row (the bubble below it); the oven is given a
// formula (OvenFormula.h). They go to $MERGE_UI_SHOT_DIR, else
// ./ui-shots: formula-above-en.png, formula-below-en.png, formula-wide-en.png (six units, wider than the board) and
// the same with -zh.
#include "board/MergeEntity.h"
#include "board/components/MergeCreatorComponent.h"
#include "screens/board/UIGameFormulaHint.h"
#include "screens/board/UIGameFormulaWidget.h"
#include "tests/app/SessionFixture.h"
#include "tests/app/OvenFormula.h"
#include "tests/ui/UiShooter.h"

#include <gtest/gtest.h>

namespace Game::Testing {
namespace {

namespace fs = std::filesystem;

class FormulaHintShotTest : public LanguageShotFixture {
protected:
    FormulaHintShotTest() : LanguageShotFixture("merge-formula-shots") {}
    void TearDown() override {
        SetOvenFormula(false);
        LanguageShotFixture::TearDown();
    }

    static UIGameFormulaWidget* Bubble() {
        UIGameView* view = BoardScreenSession::View();
        return view && view->FormulaHint() ? view->FormulaHint()->Widget() : nullptr;
    }
    void Shoot(BoardScreenSession& s, const std::string& name) {
        s.RunFor(0.5); // past the pop-in
        const fs::path file = Picture(name);
        EXPECT_TRUE(s.Shot(file)) << file;
        EXPECT_TRUE(fs::exists(file));
    }
};

TEST_P(FormulaHintShotTest, TheBubbleAboveAndBelowAnOven) {
    BoardScreenSession::Options options = Options();
    BoardScreenSession s(options);
    ASSERT_TRUE(s.Ready());
    SetOvenFormula(true);
    MergeGrid* grid = s.Grid();
    MergeEntity* oven = grid->GetCell(3, 6)->GetEntity();
    MergeEntity* ingredient = grid->GetCell(3, 4)->GetEntity();
    ASSERT_TRUE(oven && oven->CreatorComp() && ingredient);
    ASSERT_TRUE(oven->CreatorComp()->Feed(oven, ingredient));
    s.Frames(30);

    s.Tap(s.CellPoint(oven->Cell()));
    ASSERT_NE(Bubble(), nullptr);
    ASSERT_TRUE(Bubble()->GetNode()->IsActiveSelf());
    EXPECT_TRUE(Bubble()->LastLayout().above);
    Shoot(s, "formula-above");

    // The covers of the top rows opened, an oven on the top row shows its bubble below it.
    grid->ForEachCell([](MergeCell* cell) {
        if (cell && !cell->IsBlocked() && cell->Y() <= 2) {
            cell->TryOpen(true);
            cell->RefreshCover();
        }
    });
    MergeProto::MergeSpawnInfoConfig top;
    top.set_id(OvenId);
    top.set_lv(OvenLevel);
    MergeCell* topCell = grid->GetCell(2, 0);
    if (MergeEntity* old = topCell->GetEntity()) old->Destroy(false);
    MergeEntity* topOven = grid->SpawnAt(top, 2, 0, EntityCreateReason::Debug, 0);
    ASSERT_NE(topOven, nullptr);
    s.RunFor(3.5); // the created oven's own bubble and the first one have gone
    s.Tap(s.CellPoint(topCell));
    ASSERT_TRUE(Bubble()->GetNode()->IsActiveSelf());
    EXPECT_FALSE(Bubble()->LastLayout().above);
    Shoot(s, "formula-below");

    // A formula of six units is wider than the board: the bubble is drawn smaller, inside the board's sides.
    for (auto& group : *ConfigMgr::Instance().Items->mutable_list()) {
        if (group.id() != OvenId) continue;
        for (auto [id, count] : {std::pair{1001, 2}, std::pair{1017, 1}}) {
            auto* entry = group.mutable_group(OvenLevel)->mutable_creatorcomp()->add_formula();
            entry->set_id(id);
            entry->set_count(count);
        }
    }
    s.Tap(s.CellPoint(topCell));
    s.Tap(s.CellPoint(topCell));
    ASSERT_TRUE(Bubble()->GetNode()->IsActiveSelf());
    EXPECT_EQ(Bubble()->LastLayout().nodes, 6);
    EXPECT_LT(Bubble()->LastLayout().scale, 1);
    Shoot(s, "formula-wide");
}

INSTANTIATE_TEST_SUITE_P(Languages, FormulaHintShotTest, ::testing::Values("en", "zh"));

} // namespace
} // namespace Game::Testing
