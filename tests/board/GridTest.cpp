// The board grid: layout from its configuration and save record, coordinates and searches, spawning, the
// inventory and the reward cache, the pending rewards of the main board, ticking, saving and the merge hint.
#include "board/components/MergeBoxComponent.h"
#include "tests/board/GridFixture.h"

#include "engine/io/Files.h"
#include "engine/io/PrefStore.h"

#include <map>
#include <set>
#include <tuple>

namespace Game::GridTesting {
namespace {

using Cells = std::vector<std::pair<int, int>>;

class GridTest : public GridFixture {};

TEST_F(GridTest, LaysOutCellsAndItemsFromTheConfiguration) {
    Load({"a#u", "Ux."});
    ASSERT_EQ(grid->Width(), 3);
    ASSERT_EQ(grid->Height(), 2);

    struct Case {
        int x, y;
        bool present, open, hasItem;
        int unlockLevel;
    };
    const Case cases[] = {
        {0, 0, true, true, true, 0},    // 'a'
        {1, 0, false, false, false, 0}, // '#'
        {2, 0, true, false, false, 0},  // 'u'
        {0, 1, true, false, true, 3},   // 'U': the item lies hidden under its cover
        {1, 1, true, true, false, 0},   // 'x': not in the item table, not created
        {2, 1, true, true, false, 0},   // '.'
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "cell " << c.x << "," << c.y);
        MergeCell* cell = Cell(c.x, c.y);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->IsPresent(), c.present);
        EXPECT_EQ(cell->IsOpen(), c.open);
        EXPECT_EQ(cell->GetEntity() != nullptr, c.hasItem);
        EXPECT_EQ(cell->UnlockLevel(), c.unlockLevel);
        EXPECT_EQ(cell->Index(), c.x * 2 + c.y);
        EXPECT_EQ(grid->HasCell(c.x, c.y), c.present);
        if (cell->GetEntity()) {
            EXPECT_EQ(cell->GetEntity()->Cell(), cell);
        }
    }
    EXPECT_EQ(Item(0, 0)->Id(), 1001);
    EXPECT_EQ(grid->CountFreeCells(), 2);       // (1,1) and (2,1)
    EXPECT_EQ(grid->CountEntities(1001, 0), 1); // the covered one is not usable
    EXPECT_EQ(grid->InventorySlots(), MergeGrid::BaseInventorySlots);
    EXPECT_FALSE(grid->IsEditorMode());
}

TEST_F(GridTest, ASavedRecordDecidesTheCellsItHoldsAndTheConfigurationTheRest) {
    auto record = TakeRecord<MergeGridData>();
    record->InventorySlots = 3; // read as at least 5
    record->LastUpdateTime = 1767000000 - 50;
    auto opened = TakeRecord<MergeCellData>(); // 'U' at (0,0): opened and emptied since
    opened->X = 0;
    opened->Y = 0;
    opened->Unlock = true;
    record->Cells.push_back(std::move(opened));
    auto moved = TakeRecord<MergeCellData>(); // '.' at (2,0) now holds (1001, 1)
    moved->X = 2;
    moved->Y = 0;
    moved->Unlock = true;
    moved->Entity = TakeRecord<MergeEntityData>();
    moved->Entity->EntityId = 1001;
    moved->Entity->EntityLv = 1;
    moved->Entity->Guid = "kept-guid";
    record->Cells.push_back(std::move(moved));
    auto stored = TakeRecord<MergeEntityData>();
    stored->EntityId = 1001;
    stored->EntityLv = 2;
    record->Inventory.push_back(std::move(stored));
    auto unknown = TakeRecord<MergeEntityData>();
    unknown->EntityId = 9999;
    record->Cache.push_back(std::move(unknown));

    // (1,0) 'a' and (0,1) 'u' are not in the record: configured item again, unlocked only without a cover.
    Load({"Ua.", "u.."}, record.get());

    EXPECT_TRUE(Cell(0, 0)->IsOpen());
    EXPECT_EQ(Item(0, 0), nullptr);
    ASSERT_NE(Item(1, 0), nullptr);
    EXPECT_EQ(Item(1, 0)->Id(), 1001);
    ASSERT_NE(Item(2, 0), nullptr);
    EXPECT_EQ(Item(2, 0)->Level(), 1);
    EXPECT_EQ(Item(2, 0)->Guid(), "kept-guid");
    EXPECT_FALSE(Cell(0, 1)->IsOpen());
    EXPECT_EQ(grid->InventorySlots(), 5);
    ASSERT_EQ(grid->Inventory().size(), 1u);
    EXPECT_EQ(grid->Inventory()[0]->Level(), 2);
    EXPECT_EQ(grid->Inventory()[0]->Cell(), nullptr);
    EXPECT_TRUE(grid->Cache().empty()); // the unknown item is held, not shown
    EXPECT_EQ(grid->HeldItemCount(), 1);
    EXPECT_DOUBLE_EQ(grid->LastUpdateTime(), 1767000000 - 50);
    // Items get run-time ids counted up from the first one.
    std::set<int> ids;
    grid->ForEachCell([&](MergeCell* cell) {
        if (cell->GetEntity()) ids.insert(cell->GetEntity()->RuntimeId());
    });
    for (MergeEntity* item : grid->Inventory())
        ids.insert(item->RuntimeId());
    EXPECT_EQ(ids.size(), 3u);
    EXPECT_EQ(*ids.begin(), MergeGrid::FirstEntityId);
}

TEST_F(GridTest, ANewBoardIsSavedAtOnceAndItsOpenItemsBecomeKnown) {
    Load({"aU", ".b"});
    auto saved = ReadSaved();
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->Cells.size(), 4u);
    EXPECT_EQ(PlayerDataMgr::GetKnowState(1001, 0), KnowState::Known);
    EXPECT_EQ(PlayerDataMgr::GetKnowState(1001, 1), KnowState::Known);
    EXPECT_EQ(PlayerDataMgr::GetKnowState(1001, 2), KnowState::NotKnown);
}

TEST_F(GridTest, CoordinatesAndTheCellAtAPosition) {
    Load({"...", ".#.", "..."});
    EXPECT_FLOAT_EQ(grid->GetCellPosition(0, 0).x, -0.95f);
    EXPECT_FLOAT_EQ(grid->GetCellPosition(0, 0).y, 0.95f);
    EXPECT_FLOAT_EQ(grid->GetCellPosition(2, 1).x, 0.95f);
    EXPECT_FLOAT_EQ(grid->GetCellPosition(2, 1).y, 0.0f);
    const Engine::Vec2 back = grid->ToCellCoordinates(grid->GetCellPosition(2, 0));
    EXPECT_NEAR(back.x, 2, 1e-5);
    EXPECT_NEAR(back.y, 0, 1e-5);

    struct Case {
        Engine::Vec2 at;
        int x, y; // -1: none
    };
    const Case cases[] = {
        {{-0.95f, 0.95f}, 0, 0}, {{-0.95f + 0.47f, 0.95f - 0.47f}, 0, 0}, // inside the half pitch
        {{0, 0}, -1, -1},                                                 // the blocked centre cell is never hit
        {{0.95f, -0.95f}, 2, 2}, {{2.0f, 0}, -1, -1},                     // off the board
    };
    for (const Case& c : cases) {
        MergeCell* cell = grid->GetCellAt(c.at);
        if (c.x < 0) {
            EXPECT_EQ(cell, nullptr) << c.at.x << "," << c.at.y;
        } else {
            ASSERT_NE(cell, nullptr) << c.at.x << "," << c.at.y;
            EXPECT_EQ(std::make_pair(cell->X(), cell->Y()), std::make_pair(c.x, c.y));
        }
    }
}

TEST_F(GridTest, PassesVisitCellsAndNeighboursInTheirOrder) {
    Load({"...", "..#"});
    Cells order;
    grid->ForEachCell([&](MergeCell* cell) { order.emplace_back(cell->X(), cell->Y()); });
    EXPECT_EQ(order, (Cells{{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}}));

    Cells around;
    grid->ForEachNeighbour(
        Cell(1, 0), [&](MergeCell* cell) { around.emplace_back(cell->X(), cell->Y()); }, true);
    // left, down-left, down, (down-right is blocked), right; nothing above row 0
    EXPECT_EQ(around, (Cells{{0, 0}, {0, 1}, {1, 1}, {2, 0}}));
    around.clear();
    grid->ForEachNeighbour(
        Cell(1, 1), [&](MergeCell* cell) { around.emplace_back(cell->X(), cell->Y()); }, false);
    EXPECT_EQ(around, (Cells{{0, 1}, {1, 0}}));

    MergeCell* found = grid->FindCell([](MergeCell* cell) { return cell->Y() == 1; });
    ASSERT_NE(found, nullptr); // column by column: (0,1) is the first cell of row 1 met
    EXPECT_EQ(std::make_pair(found->X(), found->Y()), std::make_pair(0, 1));
}

TEST_F(GridTest, TheNearestFreeCellIsFoundRingByRing) {
    const std::vector<std::string> full7x9(9, "ccccccc");
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        std::pair<int, int> from;
        Cells freeCells; // made free before the search
        std::optional<std::pair<int, int>> expected;
    };
    const std::vector<Case> cases = {
        {"1x1 occupied: no ring", {"c"}, {0, 0}, {}, std::nullopt},
        {"the cell itself when free", full7x9, {3, 4}, {{3, 4}, {3, 3}}, std::make_pair(3, 4)},
        {"all neighbours free: straight above",
         full7x9,
         {3, 4},
         {{2, 3}, {3, 3}, {4, 3}, {2, 4}, {4, 4}, {2, 5}, {3, 5}, {4, 5}},
         std::make_pair(3, 3)},
        {"clockwise: up-right before right", full7x9, {3, 4}, {{4, 3}, {4, 4}}, std::make_pair(4, 3)},
        {"only the upper-left neighbour: the last of ring 1", full7x9, {3, 4}, {{2, 3}, {1, 1}}, std::make_pair(2, 3)},
        {"ring 2 starts right of its upper-left corner", full7x9, {3, 4}, {{1, 2}, {2, 2}}, std::make_pair(2, 2)},
        {"ring 2 ends at its upper-left corner", full7x9, {3, 4}, {{1, 2}, {0, 0}}, std::make_pair(1, 2)},
        {"left edge: positions off the board are skipped", full7x9, {0, 4}, {{0, 8}}, std::make_pair(0, 8)},
        {"a full board: none", full7x9, {6, 8}, {}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Load(c.rows);
        for (auto [x, y] : c.freeCells)
            Free(x, y);
        MergeCell* found = grid->FindFreeCellNear(Cell(c.from.first, c.from.second));
        if (!c.expected) {
            EXPECT_EQ(found, nullptr);
        } else {
            ASSERT_NE(found, nullptr);
            EXPECT_EQ(std::make_pair(found->X(), found->Y()), *c.expected);
        }
    }
}

TEST_F(GridTest, RandomFreeCellsCoverEveryFreeCellAndNoneWhenFull) {
    Load({"c.c", ".#.", "u.c"});
    std::set<std::pair<int, int>> seen;
    for (int i = 0; i < 200; ++i) {
        MergeCell* cell = grid->GetRandomFreeCell();
        ASSERT_NE(cell, nullptr);
        ASSERT_TRUE(cell->IsFree());
        seen.emplace(cell->X(), cell->Y());
    }
    EXPECT_EQ(seen, (std::set<std::pair<int, int>>{{1, 0}, {0, 1}, {2, 1}, {1, 2}}));
    EXPECT_EQ(grid->FindFreeCellNear(nullptr)->IsFree(), true);
    FillBoard();
    EXPECT_EQ(grid->GetRandomFreeCell(), nullptr);
    EXPECT_EQ(grid->FindFreeCellNear(nullptr), nullptr);
}

TEST_F(GridTest, SpawnAtRefusesBadCellsAndAnnouncesNewItems) {
    Load({".#", "a."});
    EventRecorder created(ZEventType::OnCreateEntity);
    struct Case {
        int x, y;
        const char* log;
    };
    const Case refused[] = {
        {1, 0, "产生实体位置[1,0]不合法"}, {5, 0, "产生实体位置[5,0]不合法"}, {0, 1, "位置[0, 1]已经存在实体"}};
    for (const Case& c : refused) {
        Logs().Clear();
        EXPECT_EQ(grid->SpawnAt(SpawnInfo(1001, 1), c.x, c.y, EntityCreateReason::Debug, 0), nullptr);
        EXPECT_TRUE(Logs().Contains(c.log, Engine::LogLevel::Error)) << c.log;
    }
    EXPECT_TRUE(created.calls.empty());

    MergeEntity* item = grid->SpawnAt(SpawnInfo(1001, 1), 1, 1, EntityCreateReason::Debug, 0);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(Item(1, 1), item);
    EXPECT_EQ(item->Guid().size(), 36u);
    ASSERT_EQ(created.calls.size(), 1u);
    EXPECT_EQ(ArgAt<MergeEntity*>(created.calls[0], 0), item);

    // An unknown item is not made, but the spawn is still announced.
    EXPECT_EQ(grid->SpawnAt(SpawnInfo(9999, 0), 0, 0, EntityCreateReason::Debug, 0), nullptr);
    EXPECT_EQ(created.calls.size(), 2u);

    // SpawnFrom drops next to its source; without any free cell it makes nothing.
    MergeEntity* dropped = grid->SpawnFrom(SpawnInfo(1001, 0), Cell(0, 1), nullptr, EntityCreateReason::Merge);
    ASSERT_NE(dropped, nullptr);
    EXPECT_EQ(dropped->Cell(), Cell(0, 0));
    EXPECT_EQ(grid->SpawnFrom(SpawnInfo(1001, 0), Cell(0, 1), nullptr, EntityCreateReason::Merge), nullptr);
}

TEST_F(GridTest, TheInventoryHoldsItsSlotsPlusThePrivilegeSlots) {
    struct Case {
        bool privilege;
        int accepted;
    };
    for (const Case& c : {Case{false, 5}, Case{true, 10}}) {
        SCOPED_TRACE(c.privilege ? "privilege" : "no privilege");
        MergeGameMgr::Hooks hooks;
        hooks.inventoryPrivilegeActive = [p = c.privilege] { return p; };
        MergeGameMgr::SetHooks(hooks);
        Load({"cccccc", "cccccc"});
        int accepted = 0;
        for (int i = 0; i < 11; ++i) {
            MergeEntity* item = Item(i % 6, i / 6);
            if (grid->PutIntoInventory(item)) {
                ++accepted;
                EXPECT_EQ(item->Cell(), nullptr);
                EXPECT_EQ(Item(i % 6, i / 6), nullptr);
            }
        }
        EXPECT_EQ(accepted, c.accepted);
        EXPECT_EQ(grid->Inventory().size(), 5u);
        EXPECT_EQ(static_cast<int>(grid->PrivilegeInventory().size()), c.accepted - 5);
        EXPECT_EQ(grid->GetInventoryCapacity(), c.accepted);
        EXPECT_GT(grid->DirtyCount(), 0);
    }
}

TEST_F(GridTest, TakingFromTheInventoryReportsWhyItFailed) {
    Load({"c.", "cc"});
    MergeEntity* stored = Item(0, 0);
    MergeEntity* other = Item(0, 1);
    ASSERT_TRUE(grid->PutIntoInventory(stored));
    EXPECT_EQ(grid->TakeFromInventory(nullptr), InventoryTakeResult::Fail);
    EXPECT_EQ(grid->TakeFromInventory(other), InventoryTakeResult::NoEntity);
    EXPECT_EQ(grid->TakeFromInventory(stored), InventoryTakeResult::Success);
    EXPECT_TRUE(grid->Inventory().empty());
    ASSERT_NE(stored->Cell(), nullptr);
    EXPECT_EQ(stored->Cell()->GetEntity(), stored);
    EXPECT_TRUE(stored->PlacedFromInventory());

    ASSERT_TRUE(grid->PutIntoInventory(other));
    FillBoard();
    EXPECT_EQ(grid->TakeFromInventory(other), InventoryTakeResult::GridFull);
    EXPECT_EQ(grid->Inventory().size(), 1u);
}

TEST_F(GridTest, TheCacheHandsOutItsFirstItemOntoAFreeCell) {
    Load({"c.", "c."});
    EventRecorder texts(ZEventType::OnGameShowText);
    EventRecorder refreshed(ZEventType::OnRefreshCacheList);
    grid->TakeFromCache({0, 0}); // empty: nothing
    EXPECT_TRUE(refreshed.calls.empty());

    grid->AddToCache(1001, 1, EntityCreateReason::Order);
    grid->AddToCache(9999, 0, EntityCreateReason::Order); // not configured: only recorded as known
    grid->AddToCache(1001, 0, EntityCreateReason::Order);
    ASSERT_EQ(grid->Cache().size(), 2u);
    EXPECT_EQ(PlayerDataMgr::GetKnowState(9999, 0), KnowState::Known);
    MergeEntity* first = grid->Cache()[0];
    EXPECT_EQ(first->Level(), 1);
    EXPECT_EQ(first->Cell(), nullptr);

    grid->TakeFromCache({5, 5});
    ASSERT_EQ(grid->Cache().size(), 1u);
    ASSERT_NE(first->Cell(), nullptr);
    EXPECT_EQ(first->Cell()->X(), 1);
    EXPECT_EQ(refreshed.calls.size(), 1u);

    FillBoard();
    grid->TakeFromCache({5, 5});
    EXPECT_EQ(grid->Cache().size(), 1u);
    ASSERT_EQ(texts.calls.size(), 1u);
    EXPECT_EQ(ArgAt<std::string>(texts.calls[0], 1), "CreateorGridFull");

    // An item pushed from a cell leaves the cell.
    MergeEntity* pushed = Item(0, 0);
    grid->PushToCache(pushed);
    EXPECT_EQ(Item(0, 0), nullptr);
    EXPECT_EQ(grid->Cache().back(), pushed);
}

TEST_F(GridTest, TheMainBoardTakesItsPendingRewardsIntoTheCache) {
    struct Case {
        const char* what;
        std::string_view board;
        std::vector<std::int32_t> pending;
        std::vector<std::pair<int, int>> cached;
        std::vector<std::int32_t> left;
    };
    const std::vector<Case> cases = {
        {"pairs in order, odd last number dropped, unknown ones stay pending",
         MainBoardName,
         {1001, 1, 9999, 0, 1001, 2, 1001},
         {{1001, 1}, {1001, 2}},
         {9999, 0}},
        {"fewer than two numbers: untouched", MainBoardName, {1001}, {}, {1001}},
        {"the mission board leaves them", MissionBoardName, {1001, 1}, {}, {1001, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerDataMgr::GetPendingRewards(MainBoardName) = c.pending;
        PlayerDataMgr::SavePendingRewards(MainBoardName);
        config = Board({"..", ".."});
        grid->LoadForGame(c.board, config, nullptr);
        std::vector<std::pair<int, int>> cached;
        for (MergeEntity* item : grid->Cache())
            cached.emplace_back(item->Id(), item->Level());
        EXPECT_EQ(cached, c.cached);
        PlayerDataMgr::ResetCaches(); // read back from the store
        EXPECT_EQ(PlayerDataMgr::GetPendingRewards(MainBoardName), c.left);
    }
}

TEST_F(GridTest, TickFollowsTheClockAndSavesOncePerFrame) {
    Load({"a.", ".."});
    const std::string path = SaveMgr::SaveFolder() + "/" + std::string(MissionBoardName);
    EXPECT_FALSE(SaveMgr::ReadText(MissionBoardName).empty()); // saved at once as a new board
    StepFrames(1);                                             // and committed at the end of the frame
    ASSERT_TRUE(Engine::Files::Exists(path));
    ASSERT_TRUE(Engine::Files::DeleteFile(path));

    wall->AddMillis(30'000);
    grid->MarkDirty();
    grid->MarkDirty();
    grid->MarkDirty();
    StepFrames(1); // the frame ticker steps the grid
    EXPECT_EQ(grid->DirtyCount(), 0);
    EXPECT_TRUE(Engine::Files::Exists(path));
    EXPECT_NEAR(grid->LastUpdateTime(), GameClock::LocalEpochSeconds(), 1e-3);
    auto saved = ReadSaved();
    ASSERT_NE(saved, nullptr);
    EXPECT_NEAR(saved->LastUpdateTime, GameClock::LocalEpochSeconds(), 1e-3);

    // Nothing changed: no write.
    ASSERT_TRUE(Engine::Files::DeleteFile(path));
    StepFrames(2);
    EXPECT_FALSE(Engine::Files::Exists(path));

    // The clock goes back an hour: the grid starts again from the new now.
    wall->AddMillis(-3'600'000);
    StepFrames(1);
    EXPECT_NEAR(grid->LastUpdateTime(), GameClock::LocalEpochSeconds(), 1e-3);

    // A cleared grid no longer ticks.
    grid->Clear();
    grid->MarkDirty();
    StepFrames(1);
    EXPECT_EQ(grid->DirtyCount(), 1);
}

// A change made after the grid's tick in a frame (by a tween's or a routine's callback) goes into that frame's
// commit with the preferences changed alongside: the grid saves it when the store commits, so that a kill after
// the commit never finds the energy spent without the item, or the other way round.
TEST_F(GridTest, APendingChangeJoinsTheStoresNextCommit) {
    Load({"a.", ".."});
    StepFrames(1);
    const std::string path = SaveMgr::SaveFolder() + "/" + std::string(MissionBoardName);
    const auto onDevice = [&]() -> std::pair<int, int> {
        const std::optional<std::string> text = Engine::Files::ReadText(path);
        BoardRecord<MergeGridData> board(text ? BoardSaveData::FromText(*text) : nullptr);
        if (!board) return {-1, -1};
        for (const auto& cell : board->Cells)
            if (cell->X == 1 && cell->Y == 1 && cell->Entity) return {cell->Entity->EntityId, cell->Entity->EntityLv};
        return {0, 0};
    };
    ASSERT_EQ(onDevice(), std::make_pair(0, 0));

    ASSERT_NE(grid->SpawnAt(SpawnInfo(1001, 1), 1, 1, EntityCreateReason::Debug, 0), nullptr);
    grid->MarkDirty();
    SaveMgr::SetInt(PlayerDataKey::CurEnergy, 7);
    ASSERT_TRUE(SaveMgr::Flush());
    EXPECT_EQ(grid->DirtyCount(), 0);
    EXPECT_EQ(onDevice(), std::make_pair(1001, 1));
    Engine::PrefStore stored;
    ASSERT_TRUE(stored.Open(Ctx().prefs->Path()));
    EXPECT_EQ(stored.ReadInt("CurEnergy"), 7);

    // A cleared grid has nothing to save: its empty board never replaces the file.
    grid->Clear();
    grid->MarkDirty();
    ASSERT_TRUE(SaveMgr::Flush());
    EXPECT_EQ(onDevice(), std::make_pair(1001, 1));
}

TEST_F(GridTest, ASavedBoardLoadsBackToTheSameFile) {
    Load({"aUb", "#.u", "t.c"});
    ASSERT_TRUE(grid->PutIntoInventory(Item(2, 2)));
    grid->AddToCache(1001, 1, EntityCreateReason::Order);
    grid->SetInventorySlots(7);
    Cell(2, 1)->TryOpen(false);
    grid->Save();
    const std::string first = SaveMgr::ReadText(MissionBoardName);
    ASSERT_FALSE(first.empty());

    auto record = ReadSaved();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->Cells.size(), 8u); // the blocked cell is not saved
    auto again = std::make_unique<MergeGrid>(root);
    grid.reset();
    grid = std::move(again);
    grid->LoadForGame(MissionBoardName, config, record.get());
    grid->Save();
    EXPECT_EQ(SaveMgr::ReadText(MissionBoardName), first);
}

// What the tables cannot place is never dropped from the save: unknown items on cells and in the three lists, a
// saved cell that is blocked now, one off the board. Unchanged, the board saves to the very same file; once the
// tables know them again, they are back where they were.
TEST_F(GridTest, WhatTheTablesCannotPlaceStaysInTheSaveAndComesBack) {
    // In the order the game writes a board: its cells column by column, then the held ones.
    const std::string saved =
        R"({"Cells":[)"
        R"({"X":0,"Y":0,"Unlock":true,"Entity":{"EntityId":1001,"Guid":"known","MergeDefault":{}}},)"
        R"({"X":1,"Y":0,"Unlock":true,"Entity":{"EntityId":9999,"Guid":"g-cell",)"
        R"("MergeCreator":{"Count":4,"Formulas":[{"Id":1001,"Lv":1,"Count":2}]}}},)"
        R"({"X":1,"Y":1,"Unlock":true},)"
        R"({"X":0,"Y":1,"Unlock":true,"Entity":{"EntityId":1001,"EntityLv":2,"Guid":"g-blocked"}},)"
        R"({"X":7,"Y":7,"Unlock":false}],)"
        R"("Inventory":[{"EntityId":1001,"EntityLv":1,"MergeDefault":{}},{"EntityId":9999,"EntityLv":1},)"
        R"({"EntityId":1001,"EntityLv":2,"MergeDefault":{}}],)"
        R"("PrivilegeInventory":[{"EntityId":9999,"EntityLv":2}],)"
        R"("Cache":[{"EntityId":9999,"Guid":"g-cache"}],)"
        R"("InventorySlots":5,"LastUpdateTime":1767000000})";
    BoardRecord<MergeGridData> record(BoardSaveData::FromText(saved));
    ASSERT_TRUE(record);
    const std::string text = BoardSaveData::ToText(*record); // the file as the game writes it
    const std::vector<std::string> rows = {"..", "#."};

    Load(rows, record.get());
    EXPECT_EQ(Item(0, 0)->Guid(), "known");
    EXPECT_EQ(Item(1, 0), nullptr);
    EXPECT_EQ(grid->Inventory().size(), 2u);
    EXPECT_TRUE(grid->PrivilegeInventory().empty());
    EXPECT_TRUE(grid->Cache().empty());
    EXPECT_EQ(grid->HeldItemCount(), 4);
    EXPECT_EQ(grid->HeldCellCount(), 2);
    EXPECT_TRUE(Logs().Contains("9999-0, 9999-1, 9999-2, 9999-0", Engine::LogLevel::Warn)) << Logs().Dump();
    EXPECT_TRUE(Logs().Contains("[0,1], [7,7]", Engine::LogLevel::Warn)) << Logs().Dump();
    grid->Save();
    EXPECT_EQ(SaveMgr::ReadText(MissionBoardName), text);

    // The tables know them again (the item, and a board where (0,1) is open): everything is back in its place.
    MergeProto::MergeEntityConfigGroup* group = ConfigMgr::Instance().Items->add_list();
    group->set_id(9999);
    for (int level = 0; level < 3; ++level)
        group->add_group()->mutable_mergedefaultcomp();
    ConfigMgr::Instance().InvalidateItemIndex();
    auto back = ReadSaved();
    Load({"..", ".."}, back.get());
    ASSERT_NE(Item(1, 0), nullptr);
    EXPECT_EQ(Item(1, 0)->Id(), 9999);
    EXPECT_EQ(Item(1, 0)->Guid(), "g-cell");
    ASSERT_NE(Item(0, 1), nullptr);
    EXPECT_EQ(Item(0, 1)->Guid(), "g-blocked");
    ASSERT_EQ(grid->Inventory().size(), 3u);
    EXPECT_EQ(grid->Inventory()[1]->Id(), 9999);
    EXPECT_EQ(grid->Inventory()[1]->Level(), 1);
    ASSERT_EQ(grid->PrivilegeInventory().size(), 1u);
    ASSERT_EQ(grid->Cache().size(), 1u);
    EXPECT_EQ(grid->Cache()[0]->Guid(), "g-cache");
    EXPECT_EQ(grid->HeldItemCount(), 0);
    EXPECT_EQ(grid->HeldCellCount(), 1); // (7,7) is still off the board
}

// A held item whose cell takes another item meanwhile is saved at the end of the cache instead.
TEST_F(GridTest, AHeldItemWhoseCellIsTakenGoesToTheCache) {
    auto record = TakeRecord<MergeGridData>();
    auto cell = TakeRecord<MergeCellData>();
    cell->X = 1;
    cell->Unlock = true;
    cell->Entity = TakeRecord<MergeEntityData>();
    cell->Entity->EntityId = 9999;
    cell->Entity->Guid = "held";
    record->Cells.push_back(std::move(cell));
    Load({".."}, record.get());
    ASSERT_NE(grid->SpawnAt(SpawnInfo(1001, 0), 1, 0, EntityCreateReason::Debug, 0), nullptr);
    grid->Save();
    auto saved = ReadSaved();
    ASSERT_NE(saved, nullptr);
    ASSERT_NE(saved->FindCell(1, 0), nullptr);
    ASSERT_TRUE(saved->FindCell(1, 0)->Entity);
    EXPECT_EQ(saved->FindCell(1, 0)->Entity->EntityId, 1001);
    ASSERT_EQ(saved->Cache.size(), 1u);
    EXPECT_EQ(saved->Cache[0]->Guid, "held");
}

TEST_F(GridTest, ClearGivesEverythingBack) {
    Load({"ab", "c."});
    ASSERT_TRUE(grid->PutIntoInventory(Item(0, 0)));
    grid->AddToCache(1001, 1, EntityCreateReason::Order);
    const int idleCells = ObjectPool::IdleCount<MergeCell>();
    const int idleItems = ObjectPool::IdleCount<MergeEntity>();
    grid->Clear();
    EXPECT_EQ(ObjectPool::IdleCount<MergeCell>(), idleCells + 4);
    EXPECT_EQ(ObjectPool::IdleCount<MergeEntity>(), idleItems + 4);
    EXPECT_TRUE(grid->Inventory().empty());
    EXPECT_TRUE(grid->Cache().empty());
    EXPECT_EQ(grid->GetCell(0, 0), nullptr);
    EXPECT_EQ(grid->TakeEntityId(), MergeGrid::FirstEntityId);
}

// --- behaviours that need the item and its components ---

// Needs package B (MergeEntity::Tick advancing the lock) : the first tick after a load advances every item,
// inventory and cache items included, by the whole time the board was closed.
TEST_F(GridTest, TheFirstTickAdvancesItemsByTheClosedTime) {
    auto record = TakeRecord<MergeGridData>();
    record->LastUpdateTime = static_cast<double>(StartMillis) / 1000 - 3600;
    auto locked = [] {
        auto e = TakeRecord<MergeEntityData>();
        e->EntityId = 1001;
        e->LockTime = 5000;
        e->LockMax = 5000;
        return e;
    };
    auto cell = TakeRecord<MergeCellData>();
    cell->Unlock = true;
    cell->Entity = locked();
    record->Cells.push_back(std::move(cell));
    record->Inventory.push_back(locked());
    record->Cache.push_back(locked());
    Load({"."}, record.get());
    grid->Tick();
    EXPECT_NEAR(Item(0, 0)->LockTime(), 1400, 1);
    EXPECT_NEAR(grid->Inventory()[0]->LockTime(), 1400, 1);
    EXPECT_NEAR(grid->Cache()[0]->LockTime(), 1400, 1);
}

// Needs packages B and D (the item's merge component and creation stamp): the hint starts on the newer of two
// equal items; an item at the last level of its group is never hinted.
TEST_F(GridTest, TheHintPairStartsOnTheNewerItem) {
    Load({"a.c", "..c"});
    // The grid advances its items (and refreshes the hint) only when the device clock moves.
    auto runFrames = [this](int frames) {
        for (int i = 0; i < frames; ++i) {
            wall->AddMillis(100);
            Step(0.1);
        }
    };
    runFrames(2);
    MergeEntity* newer = grid->SpawnAt(SpawnInfo(1001, 0), 1, 1, EntityCreateReason::Debug, 0);
    ASSERT_NE(newer, nullptr);
    auto pair = grid->FindMergePair(true, 0);
    EXPECT_EQ(pair.first, newer);
    EXPECT_EQ(pair.second, Item(0, 0));
    EXPECT_EQ(grid->FindMergePair(true, 2001).first, nullptr);

    EventRecorder hints(ZEventType::OnShowInventoryHintAnim);
    runFrames(25);
    EXPECT_EQ(grid->HintPair().first, newer);
    grid->OnEntityRemoved(newer);
    EXPECT_EQ(grid->HintPair().first, nullptr);
    EXPECT_FALSE(hints.calls.empty());
}

// Needs package B (MergeEntity's components from the configuration): towers speed up their neighbours and
// cannot go into the inventory.
TEST_F(GridTest, TowersSpeedUpTheirNeighboursAndStayOnTheBoard) {
    Load({"t..", "..."});
    EXPECT_EQ(grid->GetSpeedFactorAround(Cell(1, 1)), std::make_pair(true, 3.0f));
    EXPECT_EQ(grid->GetSpeedFactorAround(Cell(2, 1)), std::make_pair(false, 1.0f));
    EventRecorder texts(ZEventType::OnGameShowText);
    EXPECT_FALSE(grid->PutIntoInventory(Item(0, 0)));
    ASSERT_EQ(texts.calls.size(), 1u);
    EXPECT_EQ(ArgAt<std::string>(texts.calls[0], 1), "InventoryWrongItem");
}

} // namespace
} // namespace Game::GridTesting
