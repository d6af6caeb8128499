// Pictures of the whole game as a player first sees it, drawn by the software renderer at 720 x 1280 in English
// and in Chinese, to be looked at by eye: the loading screen, the fresh board, the second board, pages of the
// board holding every item of the content (each chain in a row of its own, levels 1 to 5 from the left, then the
// single items), the information panel of an item and of a recharging generator, an order's rewards in flight
// and the counters' stars, energy, coins and diamonds in flight. They go to $MERGE_UI_SHOT_DIR, else ./ui-shots
// (under build/tests when run by ctest): art-loading-en.png, art-board-en.png, art-island-board-en.png,
// art-items-1-en.png ..., art-info-en.png, art-info-generator-en.png, art-reward-flight-en.png,
// art-exp-flight-en.png, art-energy-flight-en.png, art-coin-flight-en.png, art-diamond-flight-en.png and the
// same with -zh.
#include "tests/app/SessionFixture.h"
#include "tests/ui/UiShooter.h"

#include "board/MergeEntity.h"
#include "core/config/ConfigMgr.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/UiRect.h"
#include "engine/scene/Node.h"
#include "screens/board/UIGameOrderNodeWidget.h"
#include "ui/UIViewRoot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace Game::Testing {
namespace {

namespace fs = std::filesystem;
using Session = BoardScreenSession;

constexpr int RowLength = 5;   // items in a row of a page; a chain shows its first five levels
constexpr int LoadingFrame = 40; // of the loading screen: its bar part filled

using Item = std::pair<int, int>; // id, level index
using Row = std::vector<Item>;

// Every item of the content in rows: each chain (two levels or more) starts a row unless it fits after the one
// before; then the single items, five to a row.
std::vector<Row> ItemRows() {
    std::vector<Row> rows;
    const auto& items = ConfigMgr::Instance().Items;
    if (!items) return rows;
    auto add = [&rows](int id, int levels) {
        if (rows.empty() || static_cast<int>(rows.back().size()) + levels > RowLength) rows.emplace_back();
        for (int level = 0; level < levels; ++level)
            rows.back().emplace_back(id, level);
    };
    for (const auto& group : items->list())
        if (group.group_size() > 1) add(group.id(), std::min(RowLength, group.group_size()));
    for (const auto& group : items->list())
        if (group.group_size() == 1) add(group.id(), 1);
    return rows;
}

// The rows of the board with five free cells side by side (the middle five of each), top to bottom.
std::vector<std::vector<MergeCell*>> FreeRows() {
    std::vector<std::vector<MergeCell*>> rows;
    MergeGrid* grid = Session::Grid();
    for (int y = 0; y < grid->Height(); ++y) {
        std::vector<MergeCell*> row;
        for (int x = 0; x < grid->Width(); ++x)
            if (MergeCell* cell = grid->GetCell(x, y); cell && cell->IsFree()) row.push_back(cell);
        if (static_cast<int>(row.size()) < RowLength) continue;
        const auto first = row.begin() + static_cast<std::ptrdiff_t>((row.size() - RowLength) / 2);
        rows.emplace_back(first, first + RowLength);
    }
    return rows;
}

void ClearBoard() {
    Session::Grid()->ForEachCell([](MergeCell* cell) {
        if (cell->IsOpen() && cell->GetEntity()) cell->GetEntity()->Destroy(false);
    });
}

MergeEntity* Place(MergeCell* cell, int id, int level) {
    MergeProto::MergeSpawnInfoConfig info;
    info.set_id(id);
    info.set_lv(level);
    return Session::Grid()->SpawnAt(info, cell->X(), cell->Y(), EntityCreateReason::Debug, 0);
}

Engine::Vec2 Centre(Engine::UiRect* rect) {
    return rect->LocalToScreen(rect->LocalRect().Center());
}

class ArtScreenshotTest : public LanguageShotFixture {
protected:
    ArtScreenshotTest() : LanguageShotFixture("merge-art-shots") {}
    fs::path Picture(const std::string& what) const { return LanguageShotFixture::Picture("art-" + what); }
};

TEST_P(ArtScreenshotTest, LoadingBoardItemsInformationAndFlights) {
    int loadingFrames = 0;
    bool loadingShot = false;
    Session game(Options(), [&](Session& starting) {
        const UIViewRoot* root = UIViewRoot::Instance();
        if (!root || !root->IsLoadingShown() || ++loadingFrames != LoadingFrame) return;
        loadingShot = starting.Shot(Picture("loading"));
    });
    ASSERT_TRUE(game.Ready());
    EXPECT_TRUE(loadingShot) << "the loading screen showed for " << loadingFrames << " frames";
    ASSERT_TRUE(game.Shot(Picture("board")));
    // The second board, in its own colours and on its own background, and back.
    MergeGameMgr::Instance().EnterBoard("massion");
    game.Frames(30);
    ASSERT_EQ(MergeGameMgr::Instance().BoardName(), "massion");
    ASSERT_TRUE(game.Shot(Picture("island-board")));
    MergeGameMgr::Instance().EnterBoard("main");
    game.Frames(30);
    ASSERT_EQ(MergeGameMgr::Instance().BoardName(), "main");

    // Every item, a page of rows at a time.
    ClearBoard();
    game.Frames(2);
    const std::vector<std::vector<MergeCell*>> cells = FreeRows();
    ASSERT_GE(cells.size(), 3u);
    const std::vector<Row> rows = ItemRows();
    ASSERT_FALSE(rows.empty());
    int page = 0;
    for (std::size_t first = 0; first < rows.size(); first += cells.size()) {
        std::vector<MergeEntity*> placed;
        for (std::size_t r = 0; r < cells.size() && first + r < rows.size(); ++r) {
            const Row& row = rows[first + r];
            for (std::size_t i = 0; i < row.size(); ++i) {
                MergeEntity* item = Place(cells[r][i], row[i].first, row[i].second);
                ASSERT_NE(item, nullptr) << row[i].first << "-" << row[i].second + 1;
                placed.push_back(item);
            }
        }
        game.Frames(40);
        ASSERT_TRUE(game.Shot(Picture("items-" + std::to_string(++page))));
        for (MergeEntity* item : placed)
            item->Destroy(false);
        game.Frames(2);
    }

    // An item's information panel.
    ASSERT_NE(Place(cells[1][1], rows[0][2].first, rows[0][2].second), nullptr);
    game.Frames(20);
    game.Tap(Session::CellPoint(cells[1][1]));
    game.Frames(30);
    ASSERT_TRUE(game.Shot(Picture("info")));

    // An order claimed: its demands put on the board, its rewards fly to the cache and the counters.
    UIGameOrderNodeWidget* node = nullptr;
    for (UIGameOrderNodeWidget* n : Session::View()->OrderNodes())
        if (!node && n->OrderConfig() && n->State != OrderState::InActive) node = n;
    ASSERT_NE(node, nullptr);
    std::size_t next = 0;
    for (const auto& demand : node->OrderConfig()->demands())
        for (int i = 0; i < std::max(1, demand.count()); ++i, ++next)
            ASSERT_NE(Place(cells[2 + next / RowLength][next % RowLength], demand.id(), demand.lv()), nullptr);
    MergeGameMgr::Instance().RequestOrderCheck();
    game.Frames(40);
    ASSERT_EQ(node->State, OrderState::Finish);
    game.Tap(Centre(node->ClaimBtn()->GetNode()->GetOrAdd<Engine::UiRect>()));
    game.Frames(12);
    ASSERT_TRUE(game.Shot(Picture("reward-flight")));
    game.RunFor(2);

    // A generator tapped until it recharges: its clock badge, and its panel.
    const auto& groups = ConfigMgr::Instance().Items->list();
    const auto generator = std::find_if(groups.begin(), groups.end(), [](const auto& group) {
        return group.group_size() > 1 && group.group(0).has_creatorcomp() && group.group(0).creatorcomp().count() > 0;
    });
    ASSERT_NE(generator, groups.end());
    MergeCell* oven = cells[3][2];
    ASSERT_NE(Place(oven, generator->id(), 0), nullptr);
    game.Frames(20);
    for (int i = 0; i <= generator->group(0).creatorcomp().count(); ++i) {
        game.Tap(Session::CellPoint(oven));
        game.Frames(8);
    }
    game.Frames(30);
    ASSERT_TRUE(game.Shot(Picture("info-generator")));

    // The counters' own flights (their animated icons), from the board to the top bar: one at a time, as the
    // flight screen shows one.
    const Engine::Vec2 board = Session::CellPoint(cells[2][2]);
    const Engine::Vec3 one{1, 1, 1}, small{0.4f, 0.4f, 0.4f};
    const std::tuple<ResourceType, float, const char*> flights[] = {{ResourceType::Exp, 40, "exp"},
                                                                   {ResourceType::Energy, 250, "energy"},
                                                                   {ResourceType::Money, 440, "coin"},
                                                                   {ResourceType::Diamond, 630, "diamond"}};
    for (const auto& [resource, x, name] : flights) {
        ASSERT_TRUE(UIMgr::Instance().Open(UIId::ShowFlyCoin, Args(resource, Engine::Vec3{board.x, board.y, 0},
                                                                   Engine::Vec3{x, 1245, 0}, 1,
                                                                   PropChangeReason::None, one, small)));
        game.RunFor(0.45);
        ASSERT_TRUE(game.Shot(Picture(std::string(name) + "-flight")));
        game.RunFor(0.8);
        ASSERT_FALSE(UIMgr::Instance().IsOpen(UIId::ShowFlyCoin));
    }
    game.RunFor(1.5);
}

INSTANTIATE_TEST_SUITE_P(Languages, ArtScreenshotTest, ::testing::Values("en", "zh"));

} // namespace
} // namespace Game::Testing
