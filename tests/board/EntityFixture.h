#pragma once
// A headless app with a small item table, a grid object and hand-made cells, for the tests of board items and
// their badges. The item table replaces the configuration's items for the test and is put back afterwards.
#include "board/BadgeBehaviours.h"
#include "board/BoardSaveData.h"
#include "board/MergeCell.h"
#include "board/MergeEntity.h"
#include "board/MergeGameMgr.h"
#include "board/MergeGrid.h"
#include "core/CoreComponents.h"
#include "core/ResMgr.h"
#include "core/config/ConfigMgr.h"
#include "engine/app/EngineComponents.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "testkit/EngineFixture.h"

#include <google/protobuf/text_format.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace Game::Testing {

// Item ids of the test table.
enum TestItem : int {
    Plain = 100,      // three levels, sells for 5, lv 1 unlocks for 7; tagged "Card"
    Generator = 200,  // two levels, Count 5, SubCycle 60, Cost 1; tagged "AddTimes"
    Box = 300,        // opens in 300 s
    Booster = 400,    // 60 s of speed-up
    AddBooster = 401, // adds outputs
    GlobalBooster = 402,
    Scissors = 500, // 2 splits
    Card = 600,     // 1 upgrade
    Coin = 700,     // resource, two levels
    Tower = 800,    // speed 2
    Timed = 900,    // vanishes after 120 s; mergeable
    Deform = 1000,
    Bubbled = 1100,   // bubble configuration: 30 s, 9 diamonds; mergeable
    Unlimited = 1200, // generator with unlimited charges
    Unsellable = 1300,
};

inline constexpr const char* TestItemTable = R"(
  Tags: "AddTimes" Tags: "Card"
  List { Id: 100 Name: "plain" Tags: 1
    Group { Name: "p1" Sprite: "bake_1" Price: 5 MergeDefaultComp {} }
    Group { Name: "p2" Sprite: "bake_2" Price: 5 UnlockCost: 7 MergeDefaultComp {} }
    Group { Name: "p3" Sprite: "bake_3" Price: 5 MergeDefaultComp {} } }
  List { Id: 200 Name: "generator" Tags: 0
    Group { Name: "g1" Sprite: "bake_4" Price: 3 MergeDefaultComp {} CreatorComp { Count: 5 SubCycle: 60 Cost: 1 } }
    Group { Name: "g2" Sprite: "bake_5" Price: 3 MergeDefaultComp {} CreatorComp { Count: 5 SubCycle: 60 Cost: 1 } } }
  List { Id: 300 Name: "box" Group { Name: "b1" BoxComponentComp { Time: 300 } } }
  List { Id: 400 Name: "booster" Group { Name: "s1" BoosterComp { Time: 60 } } }
  List { Id: 401 Name: "adder" Group { Name: "a1" BoosterComp { Time: 2 AddCount: true } } }
  List { Id: 402 Name: "global" Group { Name: "w1" BoosterComp { Time: 60 GlobalUse: true } } }
  List { Id: 500 Name: "scissors" Group { Name: "c1" MergeDivideComp { UseTimes: 2 } } }
  List { Id: 600 Name: "card" Group { Name: "u1" MergeUpgradeComp { UseTimes: 1 } } }
  List { Id: 700 Name: "coin"
    Group { Name: "m1" ResourceComp { Id: 1003 Num: 5 } MergeDefaultComp {} }
    Group { Name: "m2" ResourceComp { Id: 1003 Num: 10 } } }
  List { Id: 800 Name: "tower" Group { Name: "t1" MergeEtowerComp { Speed: 2 } } }
  List { Id: 900 Name: "timed" Group { Name: "e1" MergeDefaultComp {} MergeTimerComp { Time: 120 } } }
  List { Id: 1000 Name: "deform" Group { Name: "d1" DeformComp { Cost: 2 } } }
  List { Id: 1100 Name: "bubbled" Group { Name: "x1" MergeDefaultComp {} BubbleComp { Time: 30 Cost: 9 } } }
  List { Id: 1200 Name: "unlimited" Group { Name: "n1" CreatorComp { Count: 0 SubCycle: 60 Cost: 1 } } }
  List { Id: 1300 Name: "unsellable" Group { Name: "z1" MergeDefaultComp {} } }
)";

class EntityFixture : public Engine::Testing::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Engine::RegisterEngineComponents(*Ctx().components);
        RegisterCoreComponents(*Ctx().components);
        RegisterBadgeBehaviours(*Ctx().components);
        scene = Ctx().scenes->CreateEmpty("Main");
        scene->CreateNode("res_mgr")->Add<ResMgr>();

        ConfigMgr& config = ConfigMgr::Instance();
        savedItems = config.Items;
        MergeProto::MergeEntityConfigGroupList table;
        ASSERT_TRUE(google::protobuf::TextFormat::ParseFromString(TestItemTable, &table));
        config.Items = table;
        config.InvalidateItemIndex();
        savedHooks = MergeGameMgr::GetHooks();

        gridRoot = scene->CreateNode("grid");
        gridRoot->CreateChild("cells_root");
        gridRoot->CreateChild("entities_root");
        gridRoot->CreateChild("particle_root");
        grid = std::make_unique<MergeGrid>(gridRoot);
    }

    void TearDown() override {
        for (MergeEntity* item : items)
            ObjectPool::Release(item);
        items.clear();
        for (MergeCell* cell : cells)
            ObjectPool::Release(cell);
        cells.clear();
        grid.reset();
        MergeGameMgr::SetHooks(savedHooks);
        ConfigMgr& config = ConfigMgr::Instance();
        config.Items = savedItems;
        config.InvalidateItemIndex();
        EngineFixture::TearDown();
    }

    // An open cell at (x, y) with the running index `index`.
    MergeCell* MakeCell(int x, int y, int index = 0) {
        MergeCell* cell = ObjectPool::Get<MergeCell>();
        cell->Init(grid.get(), nullptr, x, y, index, true);
        cells.push_back(cell);
        return cell;
    }

    // Lays the grid out as a width x height board of open, empty cells (the grid's own cells: its neighbour and
    // item searches see them).
    void LayOut(int width, int height) {
        MergeProto::MergeGridConfig config;
        config.set_width(width);
        config.set_height(height);
        for (int i = 0; i < width * height; ++i)
            config.add_cells();
        grid->LoadForGame("entity_test", config, nullptr);
    }

    // An item restored from a record of (id, level) that `edit` may fill further, put on `cell` (may be null).
    MergeEntity* MakeItem(int id, int level, MergeCell* cell = nullptr,
                          const std::function<void(MergeEntityData&)>& edit = {}) {
        MergeEntityData* data = MergeEntityData::Get();
        data->EntityId = id;
        data->EntityLv = level;
        if (edit) edit(*data);
        MergeEntity* item = ObjectPool::Get<MergeEntity>();
        if (cell) item->SetCell(cell);
        item->Init(grid.get(), *data);
        item->SnapToCell();
        MergeEntityData::Release(data);
        items.push_back(item);
        return item;
    }

    static void InBubble(MergeEntityData& data) {
        data.MergeBubble = TakeRecord<MergeBubbleComponentData>();
        data.MergeBubble->Time = 20;
    }

    Engine::Scene* scene = nullptr;
    Engine::Node* gridRoot = nullptr;
    std::unique_ptr<MergeGrid> grid;
    std::vector<MergeEntity*> items;
    std::vector<MergeCell*> cells;

private:
    std::optional<MergeProto::MergeEntityConfigGroupList> savedItems;
    MergeGameMgr::Hooks savedHooks;
};

} // namespace Game::Testing
