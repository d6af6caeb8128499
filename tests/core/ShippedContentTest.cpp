// The shipped configuration tables (assets/config/src, compiled by the build): they load without an error, hold
// the items other code takes as given, and every picture, board and order they name exists.
#include "core/config/ConfigMgr.h"

#include "testkit/ContextFixture.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Game {
namespace {

class ShippedContentTest : public Engine::Testing::ContextFixture {
protected:
    std::unique_ptr<ConfigMgr> mgr;

    void SetUp() override {
        ConfigMgr::Options options;
        options.configFolder = "/nonexistent-config-folder"; // only the compiled tables
        options.mobile = false;
        options.desktopOrEditor = true;
        mgr = std::make_unique<ConfigMgr>(options);
    }

    const MergeProto::MergeEntityConfig* Item(int id, int level) { return mgr->GetItemConfig(id, level); }

    // The names of one asset list of the shipped manifest.
    static std::set<std::string> ManifestNames(const char* list) {
        std::set<std::string> names;
        const char* source = std::getenv("MERGE_SOURCE_DIR");
        EXPECT_NE(source, nullptr);
        if (!source) return names;
        std::ifstream file(std::string(source) + "/assets/manifest.json");
        EXPECT_TRUE(file);
        const auto manifest = nlohmann::json::parse(file, nullptr, false);
        if (!manifest.is_object() || !manifest.contains(list)) return names;
        for (const auto& entry : manifest[list])
            names.insert(entry.is_string() ? entry.get<std::string>() : entry.value("name", std::string()));
        return names;
    }
};

TEST_F(ShippedContentTest, EveryTableLoadsWithoutAnError) {
    ASSERT_TRUE(mgr->Items && mgr->Boards);
    EXPECT_EQ(mgr->Items->serial(), 1067);
    EXPECT_GE(mgr->Items->list_size(), 12);
    for (const auto& board : mgr->Boards->list()) {
        EXPECT_TRUE(mgr->GetGridConfig(board, false)) << board;
        ASSERT_NE(mgr->GetOrderList(board), nullptr) << board;
    }
    EXPECT_FALSE(mgr->GetCategories().empty());
    EXPECT_NE(mgr->GetLevelConfig(1), nullptr);
    EXPECT_EQ(logs.Errors(), 0) << logs.Dump();
}

TEST_F(ShippedContentTest, TagsAreTheOnesTheGameLooksFor) {
    const char* const tags[] = {"AddTimes", "Card", "OriginCreator", "Order", "Upgrade"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(mgr->GetTagName(i), tags[i]);
    for (int id = 1001; id <= 1007; ++id) {
        EXPECT_TRUE(mgr->HasTag(id, "Order")) << id;
        EXPECT_TRUE(mgr->HasTag(id, "Card")) << id;
    }
    for (int id : {1034, 1042, 1046, 1048}) {
        EXPECT_TRUE(mgr->HasTag(id, "OriginCreator")) << id;
        EXPECT_TRUE(mgr->IsUpgradeChain(id)) << id;
        EXPECT_TRUE(mgr->HasTag(id, "AddTimes")) << id;
    }
}

TEST_F(ShippedContentTest, FixedItemsHaveTheirKinds) {
    // Flash-sale fallbacks can be bought for diamonds.
    for (auto [id, level] : {std::pair{1002, 5}, {1003, 2}, {1005, 5}}) {
        ASSERT_NE(Item(id, level), nullptr) << id;
        EXPECT_GT(Item(id, level)->buydiamond(), 0) << id;
        EXPECT_GT(Item(id, level)->buycount(), 0) << id;
    }
    // Resources pay their type; level 4 of the energy chain is 100 energy.
    struct Resource {
        int id, type;
    };
    for (auto [id, type] : {Resource{1012, 1003}, {1013, 1002}, {1014, 1004}, {1017, 1001}, {1066, 1005}}) {
        ASSERT_NE(Item(id, 0), nullptr) << id;
        EXPECT_EQ(Item(id, 0)->resourcecomp().id(), type) << id;
    }
    ASSERT_NE(Item(1013, 4), nullptr);
    EXPECT_EQ(Item(1013, 4)->resourcecomp().num(), 100);
    for (int level : {0, 1, 2})
        EXPECT_NE(Item(1066, level), nullptr);
    // Generators, baskets and chests.
    for (auto [id, level] : {std::pair{1034, 5},
                             {1042, 5},
                             {1046, 5},
                             {1048, 4},
                             {1022, 0},
                             {1024, 1},
                             {1025, 1},
                             {1027, 2},
                             {1028, 0},
                             {1029, 0},
                             {1030, 0},
                             {9801, 0},
                             {9802, 0},
                             {9803, 0},
                             {9804, 0},
                             {9805, 0},
                             {9812, 0}}) {
        EXPECT_TRUE(ConfigMgr::IsGenerator(Item(id, level))) << id << "-" << level + 1;
    }
    EXPECT_GT(Item(1034, 0)->creatorcomp().count(), 0);
    EXPECT_GT(Item(1034, 0)->creatorcomp().subcycle(), 0);
    EXPECT_EQ(Item(1034, 0)->creatorcomp().cost(), 1);
    EXPECT_TRUE(Item(1030, 0)->creatorcomp().has_materialspawn());
    EXPECT_TRUE(Item(9812, 0)->creatorcomp().has_materialspawn());
    EXPECT_GT(Item(1027, 0)->boxcomponentcomp().time(), 0);
    // Tools, the timed item and the mystery gift.
    EXPECT_TRUE(Item(9708, 0)->has_mergeupgradecomp());
    EXPECT_TRUE(Item(9709, 0)->has_mergedividecomp());
    EXPECT_TRUE(Item(9710, 0)->has_boostercomp());
    EXPECT_TRUE(Item(9711, 0)->boostercomp().addcount());
    EXPECT_TRUE(Item(9702, 0)->has_deformcomp());
    EXPECT_TRUE(Item(9703, 0)->has_mergetimercomp());
    EXPECT_TRUE(Item(1001, 4)->has_bubblecomp());
    // Building materials: five levels, the top one pays one prop of its type (9807 is type 2).
    for (auto [id, prop] : {std::pair{9808, 1011}, {9807, 1012}, {9809, 1013}, {9810, 1014}}) {
        ASSERT_EQ(mgr->GetItemGroup(id)->group_size(), 5) << id;
        EXPECT_EQ(Item(id, 4)->resourcecomp().id(), prop) << id;
        EXPECT_EQ(Item(id, 4)->resourcecomp().num(), 1) << id;
    }
}

// Every item a table can place, award or spawn exists; every level has a picture of the manifest.
TEST_F(ShippedContentTest, ChainsAndTheirOutputsResolve) {
    const auto sprites = ManifestNames("AllEntitySprites");
    ASSERT_FALSE(sprites.empty());

    const auto exists = [&](int id, int level) { return Item(id, level) != nullptr; };
    const auto checkWeights = [&](const MergeProto::MergeSpawnWeightConfigGroup& group, const std::string& where) {
        for (const auto& weight : group.weights())
            EXPECT_TRUE(exists(weight.spawninfo().id(), weight.spawninfo().lv()))
                << where << " -> " << weight.spawninfo().id() << "-" << weight.spawninfo().lv() + 1;
    };
    int chains = 0;
    for (const auto& group : mgr->Items->list()) {
        if (group.group_size() >= 5) ++chains;
        for (int level = 0; level < group.group_size(); ++level) {
            const auto& config = group.group(level);
            const std::string where = std::to_string(group.id()) + "-" + std::to_string(level + 1);
            EXPECT_TRUE(sprites.count(config.sprite())) << where << " " << config.sprite();
            EXPECT_FALSE(config.name().empty()) << where;
            checkWeights(config.mergedefaultcomp().extraspawn(), where);
            checkWeights(config.creatorcomp().spawn(), where);
            checkWeights(config.bubblecomp().spawnweights(), where);
            checkWeights(config.deformcomp().deformweights(), where);
            checkWeights(config.mergetimercomp().spawnondestroy(), where);
        }
    }
    EXPECT_GE(chains, 12);

    for (int level = 1; level <= 30; ++level) {
        const auto* config = mgr->GetLevelConfig(level);
        ASSERT_NE(config, nullptr) << level;
        for (const auto& award : config->awards())
            if (!award.isprop()) {
                EXPECT_TRUE(exists(award.entityid(), award.entitylv())) << "level " << level;
            }
    }
    EXPECT_EQ(mgr->GetLevelConfig(30)->awards_size(), 0);
}

TEST_F(ShippedContentTest, BoardsAreSevenByNineWithBlockedCornersAndKnownItems) {
    const auto textures = ManifestNames("AllTextures");
    for (const char* name : {"main", "massion"}) {
        EXPECT_TRUE(textures.count(std::string(name) + "_bg")) << name;
        const auto grid = mgr->GetGridConfig(name, false);
        ASSERT_TRUE(grid) << name;
        ASSERT_EQ(grid->width(), 7) << name;
        ASSERT_EQ(grid->height(), 9) << name;
        ASSERT_EQ(grid->cells_size(), 63) << name;
        for (int index : {0, 6, 56, 62})
            EXPECT_TRUE(grid->cells(index).block()) << name << " " << index;
        for (int index = 0; index < grid->cells_size(); ++index) {
            const auto& cell = grid->cells(index);
            if (cell.has_item()) {
                EXPECT_FALSE(cell.block()) << name << " " << index;
                EXPECT_TRUE(Item(cell.item().id(), cell.item().lv())) << name << " " << index;
            }
            if (cell.has_unlock()) {
                EXPECT_GE(cell.unlock().covertype(), 1) << name << " " << index;
            }
        }
    }
    // The first guide steps merge two Flours and tap the Brick Oven: both wait on the open board.
    const auto main = mgr->GetGridConfig("main", false);
    EXPECT_EQ(main->cells(7 * 7 + 1).item().id(), 1001);
    EXPECT_EQ(main->cells(7 * 7 + 2).item().id(), 1001);
    EXPECT_EQ(main->cells(6 * 7 + 3).item().id(), 1034);
    EXPECT_EQ(main->cells(6 * 7 + 3).item().lv(), 1);
}

TEST_F(ShippedContentTest, OrdersAskForItemsThatExist) {
    struct Board {
        const char* name;
        int first, count;
    };
    for (auto [name, first, count] : {Board{"main", 90001, 40}, {"massion", 92001, 40}}) {
        const auto* orders = mgr->GetOrderList(name);
        ASSERT_NE(orders, nullptr) << name;
        ASSERT_EQ(orders->size(), count) << name;
        std::set<int> ids;
        for (int i = 0; i < count; ++i) {
            const auto& order = orders->Get(i);
            EXPECT_EQ(order.id(), first + i) << name;
            ids.insert(order.id());
            EXPECT_TRUE(order.unlocktype() == 1 || order.unlocktype() == 2) << order.id();
            EXPECT_FALSE(order.demands().empty()) << order.id();
            for (const auto& demand : order.demands())
                EXPECT_TRUE(Item(demand.id(), demand.lv())) << order.id() << " " << demand.id();
            if (order.has_award()) {
                EXPECT_TRUE(Item(order.award().id(), order.award().lv())) << order.id();
            }
        }
        // An order opened by another one names an order of the same list.
        for (const auto& order : *orders) {
            if (order.unlocktype() == 2) {
                EXPECT_TRUE(ids.count(order.unlockparam())) << order.id();
            }
        }
    }
}

TEST_F(ShippedContentTest, NamesInEveryLanguage) {
    constexpr int english = 0, simplifiedChinese = 3, korean = 9;
    EXPECT_EQ(mgr->GetItemTranslation(1001, 0, english, true), "Flour");
    EXPECT_EQ(mgr->GetItemTranslation(1001, 0, simplifiedChinese, true), "面粉");
    EXPECT_EQ(mgr->GetItemTranslation(1013, 4, simplifiedChinese, true), "能量礼篮");
    EXPECT_EQ(mgr->GetItemTranslation(1001, 0, korean, true), "Flour"); // English until translated
    EXPECT_EQ(mgr->GetGroupName(1046, simplifiedChinese), "渔具");
    EXPECT_EQ(mgr->GetCategoryText("sea", english, true), "Seaside");
    EXPECT_EQ(mgr->GetCategoryText("sea", simplifiedChinese, true), "海边");
    // Every level of every group has a name in every language.
    for (const auto& group : mgr->Items->list()) {
        EXPECT_FALSE(mgr->GetGroupName(group.id(), korean).empty()) << group.id();
        for (int level = 0; level < group.group_size(); ++level)
            for (int language = english; language <= korean; ++language)
                EXPECT_FALSE(mgr->GetItemTranslation(group.id(), level, language, true).empty())
                    << group.id() << "-" << level + 1 << " " << language;
    }
    EXPECT_EQ(logs.Errors(), 0) << logs.Dump();
}

// Fixed orders lead into generated ones. Each board opens with a dozen orders on short chains; after that two linear
// chains carry on (no order opens two, none waits on a level), so once the opening dozen is done at most two fixed
// orders stand on the board, the count at which generated coin orders open. The main board's last fixed order, 90040,
// opens the generated material order, so the chain must lead to it.
TEST_F(ShippedContentTest, FixedOrdersThinOutIntoTwoChains) {
    constexpr int openingDozen = 12;
    struct Board {
        const char* name;
        int first;
        int lastFixed; // 0: none named
    };
    for (auto [name, first, lastFixed] : {Board{"main", 90001, 90040}, {"massion", 92001, 0}}) {
        SCOPED_TRACE(name);
        const auto* orders = mgr->GetOrderList(name);
        ASSERT_NE(orders, nullptr);
        ASSERT_GT(orders->size(), openingDozen);
        const int afterOpening = first + openingDozen;

        std::map<int, int> openedBy; // order id -> number of orders it opens
        int openedByOpening = 0, highestLevelGate = 1;
        for (const auto& order : *orders) {
            if (order.unlocktype() == 1) highestLevelGate = std::max(highestLevelGate, order.unlockparam());
            if (order.unlocktype() == 2) {
                EXPECT_LT(order.unlockparam(), order.id()) << order.id() << " waits on a later order";
                ++openedBy[order.unlockparam()];
            }
            if (order.id() < afterOpening) continue;
            EXPECT_EQ(order.unlocktype(), 2) << order.id() << " should wait on an earlier order";
            if (order.unlockparam() < afterOpening) ++openedByOpening;
        }
        EXPECT_LE(openedByOpening, 2) << "chains leaving the opening dozen";
        for (auto [id, count] : openedBy)
            if (id >= afterOpening) {
                EXPECT_EQ(count, 1) << id << " opens more than one order";
            }

        // Play it through at a level that opens every level gate, completing the oldest order first: every order
        // comes, and from the moment the opening dozen is done at most two stand at a time.
        std::vector<int> active, done;
        const auto refresh = [&] {
            for (const auto& order : *orders) {
                const int id = order.id();
                if (std::count(active.begin(), active.end(), id) || std::count(done.begin(), done.end(), id)) continue;
                const bool open = order.unlocktype() == 1 ? order.unlockparam() <= highestLevelGate
                                                          : std::count(done.begin(), done.end(), order.unlockparam());
                if (open) active.push_back(id);
            }
        };
        refresh();
        while (!active.empty()) {
            done.push_back(active.front());
            active.erase(active.begin());
            refresh();
            const bool openingDone =
                std::count_if(done.begin(), done.end(), [&](int id) { return id < afterOpening; }) == openingDozen;
            if (openingDone) {
                EXPECT_LE(active.size(), 2u) << "after " << done.back();
            }
        }
        EXPECT_EQ(static_cast<int>(done.size()), orders->size()) << "orders that never open";

        if (lastFixed) {
            EXPECT_EQ(orders->Get(orders->size() - 1).id(), lastFixed);
            EXPECT_EQ(openedBy.count(lastFixed), 0u) << lastFixed << " should end its chain";
            EXPECT_TRUE(std::count(done.begin(), done.end(), lastFixed));
        }
    }
}

// The reachable series of an item as the order generator walks them: merges (the next level when asked), merge and
// generator outputs, deform and timer products; spawns in a bubble are skipped.
class SeriesWalk {
public:
    explicit SeriesWalk(ConfigMgr& mgr) : mgr(mgr) {}

    std::set<int> From(int id, int level) {
        visited.clear();
        series.clear();
        Walk(id, level, false);
        return series;
    }

private:
    ConfigMgr& mgr;
    std::set<std::pair<int, int>> visited;
    std::set<int> series;

    void Walk(int id, int level, bool followNext) {
        if (!visited.insert({id, level}).second) return;
        const auto* config = mgr.GetItemConfig(id, level);
        if (!config) return;
        if (config->has_mergedefaultcomp()) {
            if (followNext && mgr.GetItemConfig(id, level + 1)) Handle(id, level + 1, false);
            Each(config->mergedefaultcomp().spawn());
            Each(config->mergedefaultcomp().extraspawn());
        }
        if (config->has_creatorcomp()) {
            Each(config->creatorcomp().spawn());
            Each(config->creatorcomp().autospawngroup());
            Each(config->creatorcomp().spawnondestroy());
        }
        if (config->has_deformcomp()) Each(config->deformcomp().deformweights());
        if (config->has_mergetimercomp()) Each(config->mergetimercomp().spawnondestroy());
    }
    void Each(const MergeProto::MergeSpawnWeightConfigGroup& group) {
        for (const auto& weight : group.weights())
            Handle(weight.spawninfo().id(), weight.spawninfo().lv(), weight.spawninfo().hasbubble());
    }
    void Handle(int id, int level, bool inBubble) {
        if (inBubble) return;
        const auto* config = mgr.GetItemConfig(id, level);
        if (config && mgr.HasTag(id, "Order") && !ConfigMgr::IsGenerator(config) && !config->has_deformcomp())
            series.insert(id);
        Walk(id, level, true);
    }
};

// Generated orders ask for "Order" series that the newest generators lead to, at the level whose difficulty is
// closest to the order's: every generator leads to such a series, every order series is led to, and its levels
// carry a difficulty that at least doubles per level (a level is two of the one below).
TEST_F(ShippedContentTest, GeneratorsLeadToOrderSeriesWithDifficulties) {
    std::set<int> orderSeries, reached;
    for (const auto& group : mgr->Items->list())
        if (mgr->HasTag(group.id(), "Order")) orderSeries.insert(group.id());
    EXPECT_EQ(orderSeries, (std::set<int>{1001, 1002, 1003, 1004, 1005, 1006, 1007}));

    // A generator that spends energy and never runs out is one of the player's generators.
    for (const auto& group : mgr->Items->list())
        for (const auto& config : group.group())
            if (config.creatorcomp().cost() > 0 && config.creatorcomp().spawnmax() == 0) {
                EXPECT_TRUE(mgr->HasTag(group.id(), "OriginCreator")) << group.id();
            }

    SeriesWalk walk(*mgr);
    int generators = 0;
    for (const auto& group : mgr->Items->list()) {
        if (!mgr->HasTag(group.id(), "OriginCreator")) continue;
        ++generators;
        for (int level = 0; level < group.group_size(); ++level) {
            EXPECT_TRUE(ConfigMgr::IsGenerator(&group.group(level))) << group.id() << "-" << level + 1;
            const auto found = walk.From(group.id(), level);
            EXPECT_FALSE(found.empty()) << group.id() << "-" << level + 1 << " leads to no order series";
            reached.insert(found.begin(), found.end());
        }
    }
    EXPECT_GT(generators, 0);
    EXPECT_EQ(reached, orderSeries);

    for (int id : orderSeries) {
        const auto* group = mgr->GetItemGroup(id);
        ASSERT_NE(group, nullptr) << id;
        int previous = 0;
        for (int level = 0; level < group->group_size(); ++level) {
            const auto& config = group->group(level);
            EXPECT_FALSE(ConfigMgr::IsGenerator(&config) || config.has_deformcomp()) << id << "-" << level + 1;
            EXPECT_GE(config.entitydifficulty(), std::max(1, 2 * previous)) << id << "-" << level + 1;
            previous = config.entitydifficulty();
        }
    }
    // A simple order (50) asks for a croissant of 48 or a rose of 40, not for a top level.
    EXPECT_EQ(Item(1001, 4)->entitydifficulty(), 48);
    EXPECT_EQ(Item(1005, 3)->entitydifficulty(), 40);

    // Fixed orders ask for order series too (the flash sale and the item marks rely on it).
    for (const char* name : {"main", "massion"})
        for (const auto& order : *mgr->GetOrderList(name))
            for (const auto& demand : order.demands())
                EXPECT_TRUE(orderSeries.count(demand.id())) << name << " " << order.id() << " " << demand.id();
}

// The flash sale offers the levels below those that orders ask for: each of them can be bought for diamonds and has a
// stock.
TEST_F(ShippedContentTest, FlashSaleLevelsHaveAPriceAndAStock) {
    for (const auto& group : mgr->Items->list()) {
        if (!mgr->HasTag(group.id(), "Order")) continue;
        for (int level = 0; level + 1 < group.group_size(); ++level) {
            EXPECT_GT(group.group(level).buydiamond(), 0) << group.id() << "-" << level + 1;
            EXPECT_GT(group.group(level).buycount(), 0) << group.id() << "-" << level + 1;
        }
    }
}

// Items that catalogues, awards and the order generator built in code name.
TEST_F(ShippedContentTest, ItemsNamedByCodeExist) {
    const std::pair<int, std::vector<int>> items[] = {
        {1012, {1, 2}},    {1013, {2, 4}},       {1014, {0}}, {1017, {0, 1}}, {1022, {0}}, {1024, {0, 1}}, {1025, {1}},
        {1027, {0, 1, 2}}, {1028, {0}},          {1029, {0}}, {1030, {0}},    {1034, {5}}, {1042, {5}},    {1046, {5}},
        {1048, {4}},       {1066, {0, 1, 2, 3}}, {9708, {0}}, {9710, {0}},    {9802, {0}}, {9812, {0}},
    };
    for (const auto& [id, levels] : items)
        for (int level : levels)
            EXPECT_NE(Item(id, level), nullptr) << id << " level index " << level;
}

} // namespace
} // namespace Game
