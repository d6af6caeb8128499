#pragma once
// A headless app with one board grid on the MERGE_GRID template, a small item table, a settable device clock
// and a board drawn as text: one string per row, one character per cell.
//
//   '.' a present, open, empty cell        '#' a blocked cell
//   'a' item (1001, 0)   'b' item (1001, 1)   'c' item (1001, 2), the last level of its group
//   't' a speed-up tower (2001, 0)          'x' item (9999, 0), which the item table does not know
//   'u' a cover without unlock level (CoverType 0, random picture), empty
//   'U' a cover opened at level 3 (CoverType 2) with item (1001, 0) under it
#include "board/BoardSaveData.h"
#include "board/MergeCell.h"
#include "board/MergeEntity.h"
#include "board/MergeGameMgr.h"
#include "board/MergeGrid.h"
#include "core/GameClock.h"
#include "core/PlayerDataMgr.h"
#include "core/ResMgr.h"
#include "core/SaveMgr.h"
#include "core/ZEventSystem.h"
#include "core/config/ConfigMgr.h"
#include "engine/app/EngineComponents.h"
#include "engine/platform/Clock.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "testkit/EngineFixture.h"

#include <google/protobuf/text_format.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Game::GridTesting {

inline constexpr const char* GridItemTable = R"(
  List { Id: 1001 Name: "wood"
         Group { Name: "twig" MergeDefaultComp {} }
         Group { Name: "log" MergeDefaultComp {} }
         Group { Name: "plank" MergeDefaultComp {} } }
  List { Id: 2001 Name: "tower" Group { Name: "tower" MergeEtowerComp { Speed: 3 } } }
  List { Id: 3001 Name: "box" Group { Name: "box" BoxComponentComp { Time: 60 } } }
  List { Id: 4001 Name: "bubbly" Group { Name: "bubbly" BubbleComp { Time: 30 } } }
)";

inline MergeProto::MergeSpawnInfoConfig SpawnInfo(int id, int level) {
    MergeProto::MergeSpawnInfoConfig info;
    info.set_id(id);
    info.set_lv(level);
    return info;
}

// Collects the arguments of every dispatch of one event while it lives.
struct EventRecorder {
    explicit EventRecorder(ZEventType type) {
        ZEventSystem::Regist(type, this,
                             ZeventHandler::For(this, [this](const EventArgs& args) { calls.push_back(args); }));
    }
    Engine::Lifetime& Life() { return life; }
    std::vector<EventArgs> calls;
    Engine::Lifetime life;
};

class GridFixture : public Engine::Testing::EngineFixture {
protected:
    static constexpr std::int64_t StartMillis = 1767000000000; // a fixed device time

    GridFixture() {
        beforeFirstFrame = [](Engine::Context& ctx) { Engine::RegisterEngineComponents(*ctx.components); };
    }

    void SetUp() override {
        EngineFixture::SetUp();
        auto fake = std::make_unique<Engine::FakeWallClock>();
        wall = fake.get();
        wall->Set(StartMillis);
        Ctx().wallClock = std::move(fake);
        GameClock::ResetAnchor();
        SaveMgr::Init();
        PlayerDataMgr::ResetCaches();
        MergeGameMgr::SetHooks({});

        ConfigMgr& config = ConfigMgr::Instance();
        savedItems = config.Items;
        MergeProto::MergeEntityConfigGroupList items;
        ASSERT_TRUE(google::protobuf::TextFormat::ParseFromString(GridItemTable, &items));
        config.Items = items;
        config.InvalidateItemIndex();

        scene = Ctx().scenes->CreateEmpty("Game");
        scene->CreateNode("res_mgr")->Add<ResMgr>();
        root = ResMgr::Instance()->Spawn(PrefabName::MERGE_GRID, scene->CreateNode("board"));
        ASSERT_NE(root, nullptr);
        grid = std::make_unique<MergeGrid>(root);
    }

    void TearDown() override {
        grid.reset();
        MergeGameMgr::SetHooks({});
        ConfigMgr::Instance().Items = savedItems;
        ConfigMgr::Instance().InvalidateItemIndex();
        GameClock::ResetAnchor();
        EngineFixture::TearDown();
    }

    // The configuration of a board drawn as rows (see the top of this file).
    static MergeProto::MergeGridConfig Board(const std::vector<std::string>& rows) {
        MergeProto::MergeGridConfig config;
        config.set_height(static_cast<int>(rows.size()));
        config.set_width(rows.empty() ? 0 : static_cast<int>(rows[0].size()));
        for (const std::string& row : rows) {
            for (char c : row) {
                MergeProto::MergeCellConfig* cell = config.add_cells();
                switch (c) {
                case '#':
                    cell->set_block(true);
                    break;
                case 'a':
                    *cell->mutable_item() = SpawnInfo(1001, 0);
                    break;
                case 'b':
                    *cell->mutable_item() = SpawnInfo(1001, 1);
                    break;
                case 'c':
                    *cell->mutable_item() = SpawnInfo(1001, 2);
                    break;
                case 't':
                    *cell->mutable_item() = SpawnInfo(2001, 0);
                    break;
                case 'x':
                    *cell->mutable_item() = SpawnInfo(9999, 0);
                    break;
                case 'u':
                    cell->mutable_unlock()->set_unlocklv(0);
                    break;
                case 'U':
                    cell->mutable_unlock()->set_unlocklv(3);
                    cell->mutable_unlock()->set_covertype(2);
                    *cell->mutable_item() = SpawnInfo(1001, 0);
                    break;
                default:
                    break;
                }
            }
        }
        return config;
    }

    void Load(const std::vector<std::string>& rows, const MergeGridData* record = nullptr,
              std::string_view name = MissionBoardName) {
        config = Board(rows);
        grid->LoadForGame(name, config, record);
    }

    // The board file as it is now, null when there is none.
    BoardRecord<MergeGridData> ReadSaved(std::string_view name = MissionBoardName) {
        return BoardRecord<MergeGridData>(BoardSaveData::ReadBoardFile(name));
    }

    MergeCell* Cell(int x, int y) const { return grid->GetCell(x, y); }
    MergeEntity* Item(int x, int y) const { return Cell(x, y) ? Cell(x, y)->GetEntity() : nullptr; }

    // Takes the item off (x, y) and gives it back to its pool.
    void Free(int x, int y) {
        MergeEntity* item = Item(x, y);
        if (item == nullptr) return;
        Cell(x, y)->SetEntity(nullptr);
        ObjectPool::Release(item);
    }

    // Fills every free cell with item (1001, 2).
    void FillBoard() {
        grid->ForEachCell([this](MergeCell* cell) {
            if (cell->IsFree()) grid->SpawnAt(SpawnInfo(1001, 2), cell->X(), cell->Y(), EntityCreateReason::Debug, 0);
        });
    }

    Engine::FakeWallClock* wall = nullptr;
    Engine::Scene* scene = nullptr;
    Engine::Node* root = nullptr;
    std::unique_ptr<MergeGrid> grid;
    MergeProto::MergeGridConfig config;
    std::optional<MergeProto::MergeEntityConfigGroupList> savedItems;
};

} // namespace Game::GridTesting
