#pragma once
// Makes up the dynamic orders: how many of each kind the player should have at the current level, and, for each
// missing one, which items the newest generators can lead to, weighed against the orders shown, the board and the
// last completed order of the same kind, priced in coins or paid with a building material.
//
//   DynamicOrderGenerator::OrderList made;
//   DynamicOrderGenerator::FillDynamicOrders(made);   // the board manager appends them to the board's orders
//
// A static service of the game thread. The working lists of a generation are kept between calls (cleared, not
// freed) so that the once-a-second refresh of the board screen allocates nothing but the orders it returns.
// Random draws come from the given source, else the engine's (Ctx().random).
#include "board/BoardTypes.h"
#include "proto/merge_config.pb.h"

#include <array>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace Engine {
class Random;
}

namespace Game {

class MergeEntity;

class DynamicOrderGenerator {
public:
    using OrderList = std::vector<std::pair<DynamicOrderType, MergeProto::MergeOrderConfig>>;

    // How many orders of a kind the player keeps, and the difficulty each of them is built for.
    struct Quota {
        DynamicOrderType type = DynamicOrderType::None;
        int count = 0;
        int difficulty = 0;
    };
    // The quotas of a range of player levels (bounds inclusive), in the order they are filled.
    struct LevelBand {
        int minLevel = 0;
        int maxLevel = 0;
        std::array<Quota, 5> quotas{};
    };

    // One demand of an order on screen: state 2 when an item of that series and level is on a usable cell or in
    // an inventory, else 1.
    struct ShownDemand {
        int series = 0;
        int level = 0;
        int state = 0;
    };
    // One generator series of the board, represented by its highest-level, latest-spawned item.
    struct GeneratorInfo {
        MergeEntity* item = nullptr;
        int series = 0;
        int level = 0;
        double spawnTime = 0;
        int productionWeight = 0;
        int superHardWeight = 0;
        // Its candidate series: [seriesBegin, seriesEnd) of the walk list.
        int seriesBegin = 0;
        int seriesEnd = 0;
        int seriesTotal = 0;
        int occupiedTotal = 0;
        int availableTotal = 0;
        int deliveredTotal = 0;
        int undeliveredTotal = 0;
        int generatorWeight = 0;
    };
    // One series an order may demand, with the factors of its weight.
    struct SeriesInfo {
        int series = 0;
        int difficulty = 0;
        int occupied = 0;
        int undelivered = 0; // of its generator
        int deliveryState = 0;
        int generator = -1; // index into the generator list
        float difficultyWeight = 0;
        float orderWeight = 0;
        float associationWeight = 0;
        int productionWeight = 0;
        int superHardWeight = 0;
        int generatorWeight = 0;
        int boardWeight = 0;
        int predecessorWeight = 0;
        int firstPickWeight = 0;
        float totalWeight = 0;
    };

    // Appends the orders missing at the current level; nothing without a current order list or a level band.
    static void FillDynamicOrders(OrderList& out);
    static void FillDynamicOrders(OrderList& out, Engine::Random* random);
    // Builds one order of that kind and difficulty; nullopt when none can be made.
    static std::optional<MergeProto::MergeOrderConfig> GenerateOrder(DynamicOrderType type, int difficulty);
    static std::optional<MergeProto::MergeOrderConfig> GenerateOrder(DynamicOrderType type, int difficulty,
                                                                     Engine::Random* random);
    static bool IsOrderTypeOpen(DynamicOrderType type);

    // Whether a town-map building group is unlocked (the coin orders wait for group 108). Unset: unlocked.
    static void SetBuildingUnlockedHook(std::function<bool(int group)> hook);
    static const std::function<bool(int group)>& GetBuildingUnlockedHook() { return buildingUnlocked; }
    // A text buffer that receives the steps of each generation (null: none, the default).
    static void AttachTrace(std::string* buffer);

    // --- tables ---

    // The quota bands, searched in order; the first whose range holds the level applies.
    static std::span<const LevelBand> Bands();
    // The band of a player level; null when none covers it (level 50 and above).
    static const LevelBand* FindBand(int level);
    // Coins per difficulty point at a player level, and the factor of an order kind.
    static int CoinBase(int level);
    static float CoinCoefficient(DynamicOrderType type);
    // floor(base × coefficient × difficulty); above 100 brought down to a multiple of 50.
    static int CoinReward(int level, DynamicOrderType type, float totalDifficulty);

    // --- the last generation (tests and tools; valid until the next one or a change of the board) ---

    static const std::vector<GeneratorInfo>& LastGenerators();
    static const std::vector<SeriesInfo>& LastCandidates();

    static constexpr int MaterialBuildingGroup = 108;
    static constexpr int MaterialUnlockOrder = 90040;
    static constexpr int MaxFixedOrdersForCoins = 2;
    static constexpr int SupplyingGenerators = 5;

private:
    static inline std::function<bool(int)> buildingUnlocked;
    static inline std::string* trace = nullptr;
};

} // namespace Game
