#pragma once
// A headless app with a fresh save store, a small item table of test chains, and helpers that make the
// configuration messages and pooled items the component tests work on. BoardComponentFixture adds a small
// board of the manager, laid out from a test grid configuration, for the rules that place items.
#include "board/MergeCell.h"
#include "board/MergeEntity.h"
#include "board/MergeGameMgr.h"
#include "board/MergeGrid.h"
#include "core/GameClock.h"
#include "core/ParticleMgr.h"
#include "core/PlayerDataMgr.h"
#include "core/ResMgr.h"
#include "core/SaveMgr.h"
#include "core/ZEventSystem.h"
#include "core/config/ConfigMgr.h"
#include "engine/app/Context.h"
#include "engine/app/EngineComponents.h"
#include "engine/platform/Clock.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "systems/props/PropMgr.h"
#include "testkit/EngineFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Game::Testing {

// Item groups of the test table.
inline constexpr int PlainChain = 100;     // five plain levels; level 1 throws extra outputs
inline constexpr int GeneratorChain = 200; // two levels of count-based generators that merge their charges
inline constexpr int LifetimeChain = 210;  // two levels of generators that wear out (SpawnMax 10, 20)
inline constexpr int ResourceChain = 300;  // 0: 50 coins, 1: 20 experience, 2: 600 s infinite energy, 3: diamonds
inline constexpr int BoosterChain = 400;   // 0: plain 300 s, 1: adds 3 outputs, 2: global 60 s
inline constexpr int ScissorsChain = 500;  // 0: one use, 1: unlimited
inline constexpr int CardChain = 600;      // three levels, tag "Card"; the card item is 610
inline constexpr int CardItem = 610;
inline constexpr int TowerChain = 700;    // 0: speed 2, 1: speed 3
inline constexpr int BoxChain = 800;      // a generator in a 120 s box
inline constexpr int TimerChain = 900;    // vanishes after 30 s leaving PlainChain level 0
inline constexpr int WildcardChain = 950; // a wildcard with LockTime 5

inline MergeProto::MergeSpawnWeightConfig* AddWeight(MergeProto::MergeSpawnWeightConfigGroup* group, int id, int level,
                                                     int weight, bool bubble = false) {
    auto* entry = group->add_weights();
    entry->set_weight(weight);
    entry->mutable_spawninfo()->set_id(id);
    entry->mutable_spawninfo()->set_lv(level);
    if (bubble) entry->mutable_spawninfo()->set_hasbubble(true);
    return entry;
}

inline MergeProto::MergeCreatorComponentConfig MakeCreator(int count, int subCycle, int refill = 0, int cost = 0) {
    MergeProto::MergeCreatorComponentConfig config;
    config.set_count(count);
    config.set_subcycle(subCycle);
    config.set_subcyclerefill(refill);
    config.set_cost(cost);
    AddWeight(config.mutable_spawn(), PlainChain, 0, 100);
    return config;
}

// The test item table.
inline MergeProto::MergeEntityConfigGroupList MakeTestItems() {
    MergeProto::MergeEntityConfigGroupList list;
    list.add_tags("AddTimes");
    list.add_tags("Card");
    auto addGroup = [&list](int id, int levels) {
        auto* group = list.add_list();
        group->set_id(id);
        for (int i = 0; i < levels; ++i)
            group->add_group()->set_sprite("test_" + std::to_string(id));
        return group;
    };
    auto* plain = addGroup(PlainChain, 5);
    for (auto& level : *plain->mutable_group())
        level.mutable_mergedefaultcomp();
    AddWeight(plain->mutable_group(1)->mutable_mergedefaultcomp()->mutable_extraspawn(), ResourceChain, 0, 100);

    auto* generators = addGroup(GeneratorChain, 2);
    generators->add_tags(0); // AddTimes
    for (int i = 0; i < 2; ++i) {
        auto* level = generators->mutable_group(i);
        level->mutable_mergedefaultcomp();
        *level->mutable_creatorcomp() = MakeCreator(5, 60);
        level->mutable_creatorcomp()->set_mergecount(true);
    }
    auto* lifetime = addGroup(LifetimeChain, 2);
    for (int i = 0; i < 2; ++i) {
        auto* level = lifetime->mutable_group(i);
        level->mutable_mergedefaultcomp();
        *level->mutable_creatorcomp() = MakeCreator(0, 0);
        level->mutable_creatorcomp()->set_spawnmax(10 * (i + 1));
        level->mutable_creatorcomp()->set_mergecount(true);
    }

    auto* resources = addGroup(ResourceChain, 4);
    const std::pair<ResourceType, int> amounts[] = {{ResourceType::Money, 50},
                                                    {ResourceType::Exp, 20},
                                                    {ResourceType::InfinityEnergy, 600},
                                                    {ResourceType::Diamond, 5}};
    for (int i = 0; i < 4; ++i) {
        auto* comp = resources->mutable_group(i)->mutable_resourcecomp();
        comp->set_id(static_cast<int>(amounts[i].first));
        comp->set_num(amounts[i].second);
    }

    auto* boosters = addGroup(BoosterChain, 3);
    boosters->mutable_group(0)->mutable_boostercomp()->set_time(300);
    boosters->mutable_group(1)->mutable_boostercomp()->set_time(3);
    boosters->mutable_group(1)->mutable_boostercomp()->set_addcount(true);
    boosters->mutable_group(2)->mutable_boostercomp()->set_time(60);
    boosters->mutable_group(2)->mutable_boostercomp()->set_globaluse(true);

    auto* scissors = addGroup(ScissorsChain, 2);
    scissors->mutable_group(0)->mutable_mergedividecomp()->set_usetimes(1);
    scissors->mutable_group(1)->mutable_mergedividecomp()->set_usetimes(0);

    auto* cards = addGroup(CardChain, 3);
    cards->add_tags(1); // Card
    for (auto& level : *cards->mutable_group())
        level.mutable_mergedefaultcomp();
    addGroup(CardItem, 1)->mutable_group(0)->mutable_mergeupgradecomp()->set_usetimes(2);

    auto* towers = addGroup(TowerChain, 2);
    towers->mutable_group(0)->mutable_mergeetowercomp()->set_speed(2);
    towers->mutable_group(1)->mutable_mergeetowercomp()->set_speed(3);

    auto* box = addGroup(BoxChain, 1);
    box->mutable_group(0)->mutable_boxcomponentcomp()->set_time(120);
    *box->mutable_group(0)->mutable_creatorcomp() = MakeCreator(5, 60);

    auto* timer = addGroup(TimerChain, 1);
    timer->mutable_group(0)->mutable_mergetimercomp()->set_time(30);
    AddWeight(timer->mutable_group(0)->mutable_mergetimercomp()->mutable_spawnondestroy(), PlainChain, 0, 100);

    auto* wildcard = addGroup(WildcardChain, 1);
    wildcard->mutable_group(0)->mutable_mergedefaultcomp()->set_universal(true);
    wildcard->mutable_group(0)->mutable_mergedefaultcomp()->set_locktime(5);
    return list;
}

// The device's calendar time follows the headless game time, so that RunFor moves the boards' clocks (they
// advance by calendar time) as far as it moves everything else.
class GameTimeWallClock : public Engine::WallClock {
public:
    static constexpr std::int64_t StartMillis = 1767000000000;
    std::int64_t UtcMillis() const override {
        const double seconds = Engine::HasContext() && Engine::Ctx().clock ? Engine::Ctx().clock->GameTime() : 0.0;
        return StartMillis + static_cast<std::int64_t>(seconds * 1000.0);
    }
    int LocalOffsetMinutes() const override { return 0; }
};

class ComponentFixture : public Engine::Testing::EngineFixture {
protected:
    ComponentFixture() {
        beforeFirstFrame = [](Engine::Context& ctx) { Engine::RegisterEngineComponents(*ctx.components); };
    }

    void SetUp() override {
        EngineFixture::SetUp();
        Ctx().wallClock = std::make_unique<GameTimeWallClock>();
        GameClock::ResetAnchor();
        scene = Ctx().scenes->CreateEmpty("Main");
        scene->CreateNode("res_mgr")->Add<ResMgr>();
        SaveMgr::Init();
        PlayerDataMgr::ResetCaches();
        // The configuration folder is relative ("./Config/"): each test works in its own folder, so that nothing
        // is written beside the sources or the build.
        previousFolder = std::filesystem::current_path();
        std::filesystem::current_path(DataDir());
        config = &ConfigMgr::Instance();
        shippedItems = config->Items;
        config->Items = MakeTestItems();
        config->InvalidateItemIndex();
        MergeGameMgr::SetHooks({});
        MergeGameMgr::Instance().guideSpawnOverride = {0, 0, 0};
        PropMgr::Instance().SetProp(PropType::Energy, 100);
    }

    void TearDown() override {
        for (MergeEntity* item : loose)
            ObjectPool::Release(item);
        loose.clear();
        MergeGameMgr::SetHooks({});
        ZEventSystem::Reset();
        PlayerDataMgr::ResetCaches();
        config->Items = shippedItems;
        config->InvalidateItemIndex();
        if (!previousFolder.empty()) std::filesystem::current_path(previousFolder);
        EngineFixture::TearDown();
    }

    // An item off the board, read from a record (components from the test table), released at the end.
    MergeEntity* LooseItem(int id, int level, float lockTime = 0) {
        MergeEntityData* data = MergeEntityData::Get();
        data->EntityId = id;
        data->EntityLv = level;
        data->LockTime = lockTime;
        MergeEntity* item = ObjectPool::Get<MergeEntity>();
        item->ReadData(*data);
        MergeEntityData::Release(data);
        loose.push_back(item);
        return item;
    }

    const MergeProto::MergeEntityConfig& ItemConfig(int id, int level) {
        const auto* found = config->GetItemConfig(id, level);
        EXPECT_NE(found, nullptr) << id << "/" << level;
        static const MergeProto::MergeEntityConfig empty;
        return found != nullptr ? *found : empty;
    }

    Engine::Scene* scene = nullptr;
    ConfigMgr* config = nullptr;
    std::filesystem::path previousFolder;
    std::optional<MergeProto::MergeEntityConfigGroupList> shippedItems;
    std::vector<MergeEntity*> loose;
};

// The manager's board "main" laid out from a Width x Height test configuration without covers or items.
class BoardComponentFixture : public ComponentFixture {
protected:
    // The board's effects play under its particle root at the cell's position, as the game installs them.
    void SetUp() override {
        ComponentFixture::SetUp();
        ParticleMgr::SetParticleRootHook([]() -> Engine::Node* {
            MergeGrid* grid = MergeGameMgr::Instance().Grid();
            return grid ? grid->ParticleRoot() : nullptr;
        });
        ParticleMgr::SetCellPositionHook([](const MergeCell& cell) { return cell.Position(); });
    }

    MergeGrid* LoadBoard(int width, int height) {
        MergeProto::MergeGridConfig gridConfig;
        gridConfig.set_width(width);
        gridConfig.set_height(height);
        for (int i = 0; i < width * height; ++i)
            gridConfig.add_cells();
        config->SaveGridConfig(&gridConfig, MainBoardName);
        MergeGameMgr& mgr = MergeGameMgr::Instance();
        mgr.EnterBoardScene();
        mgr.SwitchBoard(MainBoardName);
        StepFrames(1);
        return mgr.Grid();
    }

    void TearDown() override {
        MergeGameMgr::Instance().LeaveBoardScene();
        ParticleMgr::SetParticleRootHook({});
        ParticleMgr::SetCellPositionHook({});
        ComponentFixture::TearDown();
    }

    MergeEntity* Place(int id, int level, int x, int y, bool bubble = false) {
        MergeProto::MergeSpawnInfoConfig entry;
        entry.set_id(id);
        entry.set_lv(level);
        if (bubble) entry.set_hasbubble(true);
        MergeGrid* grid = MergeGameMgr::Instance().Grid();
        return grid != nullptr ? grid->SpawnAt(entry, x, y, EntityCreateReason::Debug, 0) : nullptr;
    }

    MergeEntity* At(int x, int y) {
        MergeGrid* grid = MergeGameMgr::Instance().Grid();
        MergeCell* cell = grid != nullptr ? grid->GetCell(x, y) : nullptr;
        return cell != nullptr ? cell->GetEntity() : nullptr;
    }

    // Fills every free cell with plain level-4 items (the last level: they never merge).
    void FillBoard() {
        MergeGrid* grid = MergeGameMgr::Instance().Grid();
        if (grid == nullptr) return;
        for (int x = 0; x < grid->Width(); ++x)
            for (int y = 0; y < grid->Height(); ++y)
                if (MergeCell* cell = grid->GetCell(x, y); cell != nullptr && cell->IsFree())
                    Place(PlainChain, 4, x, y);
    }
};

} // namespace Game::Testing
