// TODO(board): the building-material spawner (package C):
// TODO(board): - the four materials (types 1-4, series 9808, 9807, 9809, 9810), combination groups of serial 0
// TODO(board):   and 1, demands, existing and state amounts, contained value, task material (from type 4 down),
// TODO(board):   task and alarm factors, single-precision weights, shuffle then stable sort, the trace lines, and
// TODO(board):   the failures "未找到编号{0}对应的材料组合" and "未能产出".
#include "board/BuildingMaterialSpawner.h"

#include <utility>

namespace Game {

void BuildingMaterialSpawner::SetSources(Sources value) {
    sources = std::move(value);
}

bool BuildingMaterialSpawner::Spawn(int, MergeProto::MergeSpawnInfoConfig& out, Engine::Random*) {
    out.Clear();
    return false;
}

const std::vector<BuildingMaterialSpawner::WeightEntry>& BuildingMaterialSpawner::LastWeights() {
    static const std::vector<WeightEntry> none;
    return none;
}

void BuildingMaterialSpawner::SetTrace(std::string* buffer) {
    trace = buffer;
}

float BuildingMaterialSpawner::ShortageFactor(float) {
    return 1;
}
float BuildingMaterialSpawner::StateFactor(int) {
    return 1;
}

std::array<BuildingMaterialSpawner::MaterialKind, 4>& BuildingMaterialSpawner::Materials() {
    static std::array<MaterialKind, 4> materials{};
    return materials;
}

} // namespace Game
