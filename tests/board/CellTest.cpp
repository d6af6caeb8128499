// The board cell: the frame of border pieces that follows the board's outline, the background tiles, the cover
// with its level badge, opening the cover, dimming, shaking and giving the view back.
#include "board/TemplatePool.h"
#include "engine/render/SpriteVisual.h"
#include "engine/text/WorldLabel.h"
#include "tests/board/GridFixture.h"

#include <cmath>
#include <set>

namespace Game::GridTesting {
namespace {

// The values are used directly as indices into MergeCell::BorderNames, the result of
// ComputeBorders and IsBorderShown, so their order must match the order in MergeCell; T, for
// example, is 2. The enum is unscoped so that the pieces convert to int in the expected sets.
enum Piece { Lt, Rt, T, B, L, R, Lb, Rb, Olt, Olt2, Ort, Ort2, Olb, Olb2, Orb, Orb2 };

// Turns the flags into a set of indices, so that a failed comparison prints which pieces differ
// instead of sixteen booleans, and the order in the expected lists does not matter.
std::set<int> Shown(const std::array<bool, MergeCell::BorderCount>& pieces) {
    std::set<int> out;
    for (int i = 0; i < MergeCell::BorderCount; ++i)
        if (pieces[static_cast<std::size_t>(i)]) out.insert(i);
    return out;
}

// A convex corner such as Lt needs both of its sides open, while an inner corner such as Olt needs
// one open side beside two existing cells. The table runs ComputeBorders on neighbour flags alone,
// so no board is loaded.
TEST(CellBorders, PiecesFollowTheOutline) {
    using N = MergeCell::Neighbours;
    struct Case {
        const char* what;
        N around;
        std::set<int> shown;
    };
    // A default Neighbours has no neighbours at all, which is why the "alone" case can pass N{}
    // and expect the four edges and the four outer corners.
    N rowMiddle;
    rowMiddle.left = rowMiddle.right = true;
    N rowLeftEnd;
    rowLeftEnd.right = true;
    N notch; // the left neighbour is missing but the upper-left one exists (an L-shaped corner)
    notch.up = notch.upLeft = true;
    // downLeft stays false. The left side is open at both ends, yet just the upper end gets an
    // inner corner, because a diagonal cell exists there; the lower end shows no corner piece.
    notch.right = notch.down = notch.downRight = notch.upRight = true;
    N inside;
    inside.left = inside.right = inside.up = inside.down = true;
    inside.upLeft = inside.upRight = inside.downLeft = inside.downRight = true;
    const Case cases[] = {
        {"alone", N{}, {Lt, Rt, T, B, L, R, Lb, Rb}},
        {"middle of a row", rowMiddle, {T, B}},
        {"left end of a row", rowLeftEnd, {Lt, T, B, L, Lb}},
        {"notch at the left", notch, {L, Olt}},
        {"surrounded", inside, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Shown(MergeCell::ComputeBorders(c.around)), c.shown) << c.what;
}

class CellTest : public GridFixture {
protected:
    // Finds the piece's node by name, whether it is shown or not: hidden pieces stay in the view
    // as inactive nodes. Callers therefore check IsActiveSelf as well as the pointer.
    Engine::Node* Piece(int x, int y, int piece) {
        return Cell(x, y)->View()->Find(MergeCell::BorderNames[static_cast<std::size_t>(piece)]);
    }
    // Resolves a picture through the loaded grid's name, so expected ids come from the same set as
    // the board's. Call it after Load, since it reads the grid.
    int CellSprite(std::string_view name) { return ResMgr::Instance()->GetCellSprite(name, grid->Name()); }
};

TEST_F(CellTest, EdgesStretchAlongOpenRunsOfTheFrame) {
    // Strings are rows from y = 0 upwards, and '#' is a blocked cell. The map gives one lone cell
    // at (1,2) and a run of three at (1,0) to (3,0), separated by a blocked row so that they do
    // not influence each other.
    Load({"#...#", "#####", "#.###"});
    struct Case {
        const char* what;
        int x, y, piece;
        float px, py, scale; // scale along the edge
    };
    // An edge with neighbours on both sides is longest, at 2.15. At a run's end it keeps the lone
    // cell's 1.5 but its centre moves 0.165 towards the neighbour: to +0.165 at the left end (1,0)
    // and to -0.165 at the right end (3,0).
    const Case cases[] = {
        {"lone cell, top", 1, 2, T, 0, 0.48f, 1.5f},         {"lone cell, left", 1, 2, L, -0.48f, 0, 1.5f},
        {"lone cell, right", 1, 2, R, 0.48f, 0, 1.5f},       {"lone cell, bottom", 1, 2, B, 0, -0.48f, 1.5f},
        {"row middle, top", 2, 0, T, 0, 0.48f, 2.15f},       {"row middle, bottom", 2, 0, B, 0, -0.48f, 2.15f},
        {"row left end, top", 1, 0, T, 0.165f, 0.48f, 1.5f}, {"row right end, bottom", 3, 0, B, -0.165f, -0.48f, 1.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine::Node* piece = Piece(c.x, c.y, c.piece);
        ASSERT_NE(piece, nullptr);
        EXPECT_TRUE(piece->IsActiveSelf());
        EXPECT_TRUE(Cell(c.x, c.y)->IsBorderShown(c.piece));
        EXPECT_NEAR(piece->LocalPosition().x, c.px, 1e-5);
        EXPECT_NEAR(piece->LocalPosition().y, c.py, 1e-5);
        // Top and bottom edges stretch along x, left and right ones along y; the table holds no
        // corner pieces, so two cases are enough.
        const bool alongX = c.piece == T || c.piece == B;
        EXPECT_NEAR(alongX ? piece->LocalScale().x : piece->LocalScale().y, c.scale, 1e-5);
    }
    EXPECT_FALSE(Piece(2, 0, L)->IsActiveSelf());
    EXPECT_FALSE(Piece(2, 0, Lt)->IsActiveSelf());
    // Blocked cells show nothing.
    for (int i = 0; i < MergeCell::BorderCount; ++i)
        EXPECT_FALSE(Cell(0, 0)->IsBorderShown(i));
    EXPECT_FALSE(Cell(0, 0)->View()->Find("cell_bg")->IsActiveSelf());
}

TEST_F(CellTest, ViewsSitAtTheirCellsWithTheBoardsPictures) {
    Load({"..", ".#"});
    // The fourth position, (1,1), is blocked and is left out, because a blocked cell does not show
    // its background.
    for (auto [x, y] : {std::pair{0, 0}, {1, 0}, {0, 1}}) {
        MergeCell* cell = Cell(x, y);
        const Engine::Vec3 p = cell->View()->LocalPosition();
        EXPECT_FLOAT_EQ(p.x, grid->GetCellPosition(x, y).x);
        EXPECT_FLOAT_EQ(p.y, grid->GetCellPosition(x, y).y);
        // Depth grows by 0.01 with the cell's index, which gives cells different depths.
        EXPECT_FLOAT_EQ(p.z, static_cast<float>(cell->Index()) * 0.01f);
        auto* bg = cell->View()->Find("cell_bg")->Get<Engine::SpriteVisual>();
        // The backgrounds form a checkerboard: (0,0) has an even sum and takes bg_1, while (1,0)
        // and (0,1) have the sum 1 and take bg_2.
        EXPECT_EQ(bg->SpriteId(), CellSprite((x + y) % 2 ? "bg_2" : "bg_1"));
        auto* corner = Piece(x, y, Olt)->Get<Engine::SpriteVisual>();
        EXPECT_EQ(corner->SpriteId(), CellSprite("inner_1"));
        EXPECT_EQ(Piece(x, y, Lb)->Get<Engine::SpriteVisual>()->SpriteId(), CellSprite("outer_3"));
    }
    // The templates and pictures load without a problem.
    for (const Engine::LogLine& line : Logs().Lines())
        EXPECT_LT(line.level, Engine::LogLevel::Warn) << line.text;
    // Each board has its own set of pictures; the shipped ones exist for both boards.
    EXPECT_NE(ResMgr::Instance()->GetCellSprite("bg_1", "massion"), ResMgr::Instance()->GetCellSprite("bg_1", ""));
    EXPECT_NE(ResMgr::Instance()->GetCellSprite("bg_1", "main"), ResMgr::Instance()->GetCellSprite("bg_1", "massion"));
}

TEST_F(CellTest, CoversShowTheirPictureAndLevel) {
    // 'u' is a cover without an unlock level, 'U' one with a fixed picture and a level, and '.' an
    // uncovered cell.
    Load({"uU."});
    Engine::Node* plainCover = Cell(0, 0)->View()->Find("cell_cover");
    Engine::Node* levelCover = Cell(1, 0)->View()->Find("cell_cover");
    EXPECT_TRUE(plainCover->IsActiveSelf());
    EXPECT_TRUE(levelCover->IsActiveSelf());
    EXPECT_FALSE(Cell(2, 0)->View()->Find("cell_cover")->IsActiveSelf());

    auto* levelSprite = levelCover->Find("cover")->Get<Engine::SpriteVisual>();
    EXPECT_EQ(levelSprite->SpriteId(), CellSprite("cover_2"));
    EXPECT_EQ(levelSprite->SortLayerName(), "CellBorder");
    EXPECT_TRUE(levelCover->Find("level_bg")->IsActiveSelf());
    EXPECT_EQ(levelCover->Find("level_bg/level_tmp")->Get<Engine::WorldLabel>()->Text(), "3");
    EXPECT_FALSE(plainCover->Find("level_bg")->IsActiveSelf());

    // CoverType 0: a picture from cover_1 to cover_4, drawn again on every refresh.
    std::set<int> pictures;
    // Repeating the refresh many times makes it very unlikely that a random pick shows the same
    // picture throughout; the set drops the repeats.
    for (int i = 0; i < 60; ++i) {
        Cell(0, 0)->RefreshCover();
        pictures.insert(plainCover->Find("cover")->Get<Engine::SpriteVisual>()->SpriteId());
    }
    const std::set<int> allowed = {CellSprite("cover_1"), CellSprite("cover_2"), CellSprite("cover_3"),
                                   CellSprite("cover_4")};
    // Membership in the allowed set alone would also hold for a picture that never changes, so the
    // variety is checked separately.
    EXPECT_GT(pictures.size(), 1u);
    for (int id : pictures)
        EXPECT_TRUE(allowed.count(id)) << id;
}

TEST_F(CellTest, EditorRulesForCovers) {
    // The hook captures this flag by reference, so changing it later changes the hook's answer
    // without installing the hooks again.
    bool hide = false;
    MergeGameMgr::Hooks hooks;
    hooks.editorActive = [] { return true; };
    hooks.editorHidesCovers = [&hide] { return hide; };
    // The hooks go in before Load, because the covers get their picture and sort layer while the
    // board is built.
    MergeGameMgr::SetHooks(hooks);
    Load({"uU"});
    Engine::Node* cover = Cell(1, 0)->View()->Find("cell_cover");
    EXPECT_TRUE(cover->IsActiveSelf());
    EXPECT_EQ(cover->Find("cover")->Get<Engine::SpriteVisual>()->SortLayerName(), "Cover");
    // In the editor CoverType 0 is cover_0, never a random one.
    EXPECT_EQ(Cell(0, 0)->View()->Find("cell_cover/cover")->Get<Engine::SpriteVisual>()->SpriteId(),
              CellSprite("cover_0"));
    hide = true;
    // Changing the flag does not touch the view by itself; the cover follows it at the next
    // refresh.
    Cell(1, 0)->RefreshCover();
    EXPECT_FALSE(cover->IsActiveSelf());
}

TEST_F(CellTest, OpeningRespectsTheUnlockLevelUnlessForced) {
    // A record in which (1,0) is still covered but empty; (0,0) is not in it and keeps its configuration.
    auto record = TakeRecord<MergeGridData>();
    auto covered = TakeRecord<MergeCellData>();
    covered->X = 1;
    covered->Y = 0;
    covered->Unlock = false;
    record->Cells.push_back(std::move(covered));
    // The record is passed as a plain pointer, and the test's own handle keeps it alive during the
    // call.
    Load({"uU"}, record.get());
    MergeCell* levelled = Cell(1, 0);
    ASSERT_EQ(levelled->GetEntity(), nullptr);

    // A refused opening changes nothing: the cover stays and the configured item is not created
    // early.
    levelled->TryOpen(false);
    EXPECT_FALSE(levelled->IsOpen());
    EXPECT_EQ(levelled->GetEntity(), nullptr);

    // Forcing skips the level check. Opening then creates the item from the cell's configuration,
    // although the record held none, and marks it as known to the player.
    levelled->TryOpen(true);
    EXPECT_TRUE(levelled->IsOpen());
    ASSERT_NE(levelled->GetEntity(), nullptr);
    EXPECT_EQ(levelled->GetEntity()->Id(), 1001);
    EXPECT_EQ(PlayerDataMgr::GetKnowState(1001, 0), KnowState::Known);
    EXPECT_FALSE(levelled->View()->Find("cell_cover")->IsActiveSelf());

    // No unlock level: opens without force; an empty configuration leaves the cell empty.
    Cell(0, 0)->TryOpen(false);
    EXPECT_TRUE(Cell(0, 0)->IsOpen());
    EXPECT_EQ(Cell(0, 0)->GetEntity(), nullptr);
    // An open cell stays as it is.
    MergeEntity* item = levelled->GetEntity();
    levelled->TryOpen(true);
    EXPECT_EQ(levelled->GetEntity(), item);
}

TEST_F(CellTest, DimmingShakingAndGivingTheViewBack) {
    Load({"U."});
    MergeCell* cell = Cell(0, 0);
    auto* cover = cell->View()->Find("cell_cover/cover")->Get<Engine::SpriteVisual>();
    // Despite its name, Hide halves the cover's opacity here and does not switch the node off.
    cell->SetDimState(DisplayState::Hide);
    EXPECT_FLOAT_EQ(cover->GetColor().a, 0.5f);
    cell->SetDimState(DisplayState::Normal);
    EXPECT_FLOAT_EQ(cover->GetColor().a, 1.0f);

    Engine::Node* coverNode = cell->View()->Find("cell_cover");
    cell->Shake();
    // Stops in the middle of the shake, where the tilt must be visible, so that the second Shake
    // starts from a tilted cover. Taking that tilt as the rest angle would leave the cover crooked
    // at the end.
    Step(0.03, 3);
    EXPECT_GT(std::fabs(coverNode->LocalEuler().z), 1.0f);
    cell->Shake(); // restarts from the rest angle
    RunFor(0.5);
    EXPECT_NEAR(coverNode->LocalEuler().z, 0, 1e-3);

    // Dims the cover again just before clearing; otherwise the opacity check after Clear would
    // pass without any reset.
    cell->SetDimState(DisplayState::Hide);
    // The pool may already hold views, so the test compares against this count: the two cells of
    // "U." must add exactly two.
    const int pooled = TemplatePool::Instance()->PooledCount(PrefabName::MERGE_CELL);
    grid->Clear();
    EXPECT_EQ(TemplatePool::Instance()->PooledCount(PrefabName::MERGE_CELL), pooled + 2);
    EXPECT_FLOAT_EQ(cover->GetColor().a, 1.0f); // colours reset for the next user
    EXPECT_EQ(cell->Grid(), nullptr);
}

} // namespace
} // namespace Game::GridTesting
