// The main loop played the way a player plays it: the whole game started headless, then pointer presses, moves
// and releases at screen positions, which reach the board through the interface's canvas and the board's touch
// input. A drag merges twins, a double tap on a generator produces, an order's claim button pays its coins into
// the resource bar and its award into the cache, the cache drops the award onto the board, and the save holds it
// all afterwards.
#include "tests/app/AppFixture.h"

#include "app/Entry.h"
#include "app/Launcher.h"
#include "board/MergeCell.h"
#include "board/MergeEntity.h"
#include "board/MergeGameMgr.h"
#include "board/MergeGrid.h"
#include "board/SceneSwitcher.h"
#include "core/GameClock.h"
#include "core/PlayerDataMgr.h"
#include "core/SaveMgr.h"
#include "core/ZEventSystem.h"
#include "core/config/ConfigMgr.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/UiRect.h"
#include "engine/scene/Node.h"
#include "screens/board/UIGameCacheWidget.h"
#include "screens/board/UIGameOrderNodeWidget.h"
#include "screens/board/UIGameView.h"
#include "systems/props/PropMgr.h"
#include "systems/services/NativeBridges.h"
#include "systems/services/desktop/DesktopNative.h"
#include "ui/UIMgr.h"
#include "ui/UITopWidget.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace Game::Testing {
namespace {

class BoardScreenPlayTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        ASSERT_TRUE(StartGame(Ctx(), WithoutGuide()));
        for (int i = 0; i < 900 && !Ready(); ++i)
            StepFrames(1);
        ASSERT_TRUE(Ready()) << "the board screen did not open over a laid-out board";
        StepFrames(60);
    }

    static bool Ready() {
        return SceneSwitcher::GetCurrent() == SceneId::Game && !SceneSwitcher::IsSwitching() &&
               UIMgr::Instance().IsOpen(UIId::Game) && View() != nullptr && Grid() != nullptr;
    }
    static UIGameView* View() { return UIMgr::Instance().GetView<UIGameView>(UIId::Game); }
    static MergeGrid* Grid() { return MergeGameMgr::HasInstance() ? MergeGameMgr::Instance().Grid() : nullptr; }

    // Where a player touches a cell, and an interface element.
    static Engine::Vec2 CellPoint(const MergeCell* cell) { return MergeGameMgr::Instance().CellToScreen(cell); }
    static Engine::Vec2 RectPoint(Engine::UiRect* rect) { return rect->LocalToScreen(rect->LocalRect().Center()); }

    // The open, empty cells of the board, bottom row first.
    static std::vector<MergeCell*> FreeCells() {
        std::vector<MergeCell*> cells;
        MergeGrid* grid = Grid();
        for (int y = grid->Height() - 1; y >= 0; --y)
            for (int x = 0; x < grid->Width(); ++x)
                if (MergeCell* cell = grid->GetCell(x, y); cell && cell->IsFree()) cells.push_back(cell);
        return cells;
    }
    static MergeEntity* Place(MergeCell* cell, int id, int level) {
        MergeProto::MergeSpawnInfoConfig info;
        info.set_id(id);
        info.set_lv(level);
        return Grid()->SpawnAt(info, cell->X(), cell->Y(), EntityCreateReason::Debug, 0);
    }
    static int ItemCount() {
        int n = 0;
        Grid()->ForEachCell([&n](MergeCell* cell) { n += cell->GetEntity() != nullptr ? 1 : 0; });
        return n;
    }
    // The first order node whose order is not locked and, when wanted, pays a building material.
    static UIGameOrderNodeWidget* ActiveNode(bool payingMaterial = false) {
        for (UIGameOrderNodeWidget* node : View()->OrderNodes()) {
            if (!node || !node->OrderConfig() || node->State == OrderState::InActive) continue;
            if (!payingMaterial) return node;
            const auto* group = node->OrderConfig()->has_award()
                                    ? ConfigMgr::Instance().GetItemGroup(node->OrderConfig()->award().id())
                                    : nullptr;
            if (group && group->category() == "workshop") return node;
        }
        return nullptr;
    }
    // Puts the order's demands on free cells and waits for the node to offer its claim.
    void PutDemandsOnTheBoard(UIGameOrderNodeWidget* node) {
        std::vector<MergeCell*> free = FreeCells();
        std::size_t next = 0;
        for (const auto& demand : node->OrderConfig()->demands())
            for (int i = 0; i < std::max(1, demand.count()); ++i) {
                ASSERT_LT(next, free.size());
                ASSERT_NE(Place(free[next++], demand.id(), demand.lv()), nullptr);
            }
        MergeGameMgr::Instance().RequestOrderCheck();
        StepFrames(30);
        ASSERT_EQ(node->State, OrderState::Finish);
    }
    void TapClaim(UIGameOrderNodeWidget* node) {
        ASSERT_NE(node->ClaimBtn(), nullptr);
        Tap(RectPoint(node->ClaimBtn()->GetNode()->GetOrAdd<Engine::UiRect>()));
    }
};

TEST_F(BoardScreenPlayTest, MergeProduceClaimAndCacheThroughThePointer) {
    UITopWidget* bar = View()->TopWidget();
    ASSERT_NE(bar, nullptr);
    PropMgr& props = PropMgr::Instance();

    // A drag of one item onto its twin merges them.
    std::vector<MergeCell*> free = FreeCells();
    ASSERT_GE(free.size(), 4u);
    MergeCell* from = free[0];
    MergeCell* to = free[1];
    ASSERT_NE(Place(from, 1001, 0), nullptr);
    ASSERT_NE(Place(to, 1001, 0), nullptr);
    StepFrames(30);
    Drag(CellPoint(from), CellPoint(to), 12);
    StepFrames(30);
    EXPECT_EQ(from->GetEntity(), nullptr);
    ASSERT_NE(to->GetEntity(), nullptr);
    EXPECT_EQ(to->GetEntity()->Id(), 1001);
    EXPECT_EQ(to->GetEntity()->Level(), 1);

    // A generator: the first tap selects it (the information panel shows it), the second produces.
    MergeCell* generator = nullptr;
    Grid()->ForEachCell([&generator](MergeCell* cell) {
        if (!generator && cell->IsOpen() && cell->GetEntity() && cell->GetEntity()->CreatorComp()) generator = cell;
    });
    ASSERT_NE(generator, nullptr) << "the main board starts with a generator";
    const int items = ItemCount();
    const int energy = props.GetProp(PropType::Energy);
    Tap(CellPoint(generator));
    StepFrames(10);
    EXPECT_EQ(MergeGameMgr::Instance().SelectedEntity(), generator->GetEntity());
    Tap(CellPoint(generator));
    StepFrames(60);
    EXPECT_EQ(ItemCount(), items + 1);
    EXPECT_LT(props.GetProp(PropType::Energy), energy);

    // An order whose demands stand on the board: its claim button pays.
    UIGameOrderNodeWidget* node = ActiveNode();
    ASSERT_NE(node, nullptr) << "a fresh game shows an order";
    const MergeProto::MergeOrderConfig config = *node->OrderConfig();
    PutDemandsOnTheBoard(node);
    const int money = props.GetProp(PropType::Money);
    const std::size_t cached = MergeGameMgr::Instance().GetCache()->size();
    TapClaim(node);
    RunFor(4.0);
    EXPECT_EQ(props.GetProp(PropType::Money), money + config.money());
    // The coin flew to the bar, which has counted up to the new amount.
    EXPECT_EQ(bar->ShownValue(PropType::Money), money + config.money());
    EXPECT_EQ(bar->MoneyLabel()->Text(), std::to_string(money + config.money()));
    EXPECT_EQ(View()->FindOrderNode(config.id()), nullptr) << "the claimed order's node is gone";
    if (config.has_award()) {
        ASSERT_EQ(MergeGameMgr::Instance().GetCache()->size(), cached + std::max(1, config.award().count()));

        // The cache in the top strip drops the award onto the board; used, it pays what it holds.
        UIGameCacheWidget* cache = View()->CacheWidgetView();
        ASSERT_NE(cache, nullptr);
        ASSERT_TRUE(View()->IsTopNodeShown(TopNodeKind::Cache));
        const int before = ItemCount();
        Tap(RectPoint(cache->IconRect()));
        StepFrames(60);
        EXPECT_EQ(ItemCount(), before + 1);
        EXPECT_FALSE(View()->IsTopNodeShown(TopNodeKind::Cache)) << "the cache node goes with the last waiting item";
        MergeCell* award = nullptr;
        Grid()->ForEachCell([&](MergeCell* cell) {
            MergeEntity* item = cell->GetEntity();
            if (!award && item && item->Id() == config.award().id() && item->Level() == config.award().lv())
                award = cell;
        });
        ASSERT_NE(award, nullptr);
        const auto* awardConfig = ConfigMgr::Instance().GetItemConfig(config.award().id(), config.award().lv());
        ASSERT_NE(awardConfig, nullptr);
        if (awardConfig->has_resourcecomp() && awardConfig->resourcecomp().id() == static_cast<int>(PropType::Exp)) {
            const int exp = props.GetProp(PropType::Exp);
            Tap(CellPoint(award));
            StepFrames(10);
            Tap(CellPoint(award));
            RunFor(3.0);
            EXPECT_GT(props.GetProp(PropType::Exp), exp);
            EXPECT_EQ(bar->ShownValue(PropType::Exp), props.GetProp(PropType::Exp));
        }
    }

    // An order that pays a building material: the material waits in the cache.
    RunFor(1.5);
    UIGameOrderNodeWidget* materialNode = ActiveNode(true);
    ASSERT_NE(materialNode, nullptr) << "the first order leads to one that pays a building material";
    const MergeProto::MergeOrderConfig material = *materialNode->OrderConfig();
    PutDemandsOnTheBoard(materialNode);
    const int coins = props.GetProp(PropType::Money);
    TapClaim(materialNode);
    RunFor(4.0);
    EXPECT_EQ(props.GetProp(PropType::Money), coins + material.money());
    EXPECT_EQ(bar->ShownValue(PropType::Money), coins + material.money());
    const std::vector<MergeEntity*>& waiting = *MergeGameMgr::Instance().GetCache();
    ASSERT_FALSE(waiting.empty());
    EXPECT_EQ(waiting.back()->Id(), material.award().id());
    EXPECT_EQ(waiting.back()->Level(), material.award().lv());

    // The save holds the coins, the experience and the board with its cache.
    const int saved = props.GetProp(PropType::Money);
    const int savedExp = props.GetProp(PropType::Exp);
    StopGame();
    ASSERT_TRUE(SaveMgr::Flush());
    std::ifstream file(DataDir() / "prefs.json");
    const nlohmann::json prefs = nlohmann::json::parse(file, nullptr, false);
    ASSERT_TRUE(prefs.is_object());
    EXPECT_EQ(prefs["values"]["CurMoney"]["i"], saved);
    EXPECT_EQ(prefs["values"]["CurExp"]["i"], savedExp);
    std::ifstream boardFile(DataDir() / "save" / "main");
    const nlohmann::json board = nlohmann::json::parse(boardFile, nullptr, false);
    ASSERT_TRUE(board.is_object());
    ASSERT_TRUE(board["Cache"].is_array());
    ASSERT_FALSE(board["Cache"].empty());
    const nlohmann::json& last = board["Cache"].back();
    EXPECT_EQ(last.dump().find(std::to_string(material.award().id())) != std::string::npos, true) << last.dump();
}

} // namespace
} // namespace Game::Testing
