#pragma once
// Decides, for one production of a material generator, which of the four building materials and which of
// its levels comes out: it compares, per material level, how many items the player is expected to have (a
// random pattern scaled by what the town's buildings still need) with how many are on the board and in the
// inventories, favours the material an unfinished building step lacks and damps materials the player already
// holds enough of. The weights are shuffled and the best one wins (ties at random). A static service; the
// tables below are reset at the start of every production.
#include "core/SpawnHelpers.h"
#include "core/Types.h"
#include "proto/merge_config.pb.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class Random;
}

namespace Game {

class BuildingMaterialSpawner {
public:
    struct MaterialKind;
    struct MaterialLevel {
        MaterialKind* material = nullptr;
        int existing = 0; // items on the board and in the inventories
        int expected = 0; // from the drawn combination
        int state = 0;    // number of the material's levels 1-4 held
    };
    struct MaterialKind {
        int type = 0; // 1..4
        ResourceType prop = ResourceType::None;
        int series = 0;
        int levelCount = 5;
        std::string_view traceName;
        int demand = 0;
        int containedValue = 0;
        int taskFactor = 0;
        float alarmFactor = 0;
        std::array<MaterialLevel, 4> levels{};
    };
    struct WeightEntry {
        int weight = 0;
        int series = 0;
        int level = 0; // counted from 1
    };

    // What the spawner reads of the town, the props and the board; app/ installs all three (the map's open steps,
    // the props, the current board). An unset source reads 0 everywhere.
    struct Sources {
        // The four material costs still needed by the unlocked buildings.
        std::function<std::array<int, 4>()> materialNeeds;
        // Held amount of a material prop.
        std::function<int(ResourceType)> propAmount;
        // Items of (series, level index) on usable board cells and in the inventories; 0 without a board.
        std::function<int(int series, int level)> countEntities;
    };
    static void SetSources(Sources value);

    // Spawn as an optional entry: the board manager's default for its nextMaterialSpawn hook.
    static std::optional<MergeProto::MergeSpawnInfoConfig> Next(int serial);
    // The next material of generator serial `serial` (0 or 1): Id = series, Lv = level index; the other fields
    // clear. False, with "未找到编号{0}对应的材料组合" logged, for a serial without combinations.
    static bool Spawn(int serial, MergeProto::MergeSpawnInfoConfig& out, Engine::Random* random = nullptr);
    // The weights of the last production, in list order after the shuffle and sort (for tests and the trace).
    static const std::vector<WeightEntry>& LastWeights();
    // Attaches a trace buffer (null detaches): each production appends its steps and logs the text.
    static void SetTrace(std::string* buffer);

    // Shortage factor of a shortage ratio, and state factor of a state amount.
    static float ShortageFactor(float ratio);
    static float StateFactor(int stateAmount);
    // The per-material tables (reset at every production).
    static std::array<MaterialKind, 4>& Materials();

private:
    static inline Sources sources;
    static inline std::string* trace = nullptr;
};

} // namespace Game
