#include "board/BoardSaveData.h"

#include "core/Log.h"
#include "core/SaveMgr.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <type_traits>

namespace Game {

using json = nlohmann::ordered_json;

// --- Dispose ---

void MergeCreatorComponentData::Dispose() {
    SubCycleCd = 0;
    Count = 0;
    CycleCd = 0;
    SpawnInCycle = 0;
    SpawnInLifetime = 0;
    Formulas.clear();
}

void MergeBoxComponentData::Dispose() {
    Cd = 0;
    State = 0;
}

void MergeDeformComponentData::Dispose() {
    Formulas.clear();
}
void MergeBoosterComponentData::Dispose() {
    UseTime = 0;
}
void MergeBubbleComponentData::Dispose() {
    Time = 0;
}
void MergeDivideComponentData::Dispose() {
    UseTimes = 0;
}
void MergeTimerComponentData::Dispose() {
    Time = 0;
}
void MergeUpgradeComponentData::Dispose() {
    UseTimes = 0;
}

void MergeEntityData::Dispose() {
    LockTime = 0;
    LockMax = 0;
    EntityId = 0;
    EntityLv = 0;
    Disable = false;
    Guid.clear();
    MergeDefault.reset();
    MergeCreator.reset();
    MergeBox.reset();
    MergeDeform.reset();
    MergeResource.reset();
    MergeBooster.reset();
    MergeBubble.reset();
    MergeDivide.reset();
    MergeEtower.reset();
    MergeTimer.reset();
    MergeUpgrade.reset();
}

void MergeCellData::Dispose() {
    Unlock = false;
    X = 0;
    Y = 0;
    Entity.reset();
}

MergeCellData* MergeGridData::FindCell(int x, int y) const {
    for (const auto& cell : Cells)
        if (cell && cell->X == x && cell->Y == y) return cell.get();
    return nullptr;
}

void MergeGridData::Dispose() {
    Cells.clear();
    Inventory.clear();
    PrivilegeInventory.clear();
    Cache.clear();
    LastUpdateTime = 0;
    InventorySlots = 0;
}

// --- writing ---

namespace {

json FormulasToJson(const FormulaList& list) {
    json out = json::array();
    for (const auto& f : list)
        out.push_back(json{{"Id", f.id()}, {"Lv", f.lv()}, {"Count", f.count()}});
    return out;
}

template <class T> json OrNull(const BoardRecord<T>& record, json (*write)(const T&)) {
    return record ? write(*record) : json(nullptr);
}

json EmptyObject() {
    return json::object();
}

json CreatorToJson(const MergeCreatorComponentData& d) {
    return json{{"Count", d.Count},
                {"CycleCd", d.CycleCd},
                {"SubCycleCd", d.SubCycleCd},
                {"SubCycleCdMax", d.SubCycleCdMax},
                {"PromiseCount", d.PromiseCount},
                {"SpawnInCycle", d.SpawnInCycle},
                {"SpawnInLifetime", d.SpawnInLifetime},
                {"BoosterCount", d.BoosterCount},
                {"Formulas", FormulasToJson(d.Formulas)}};
}

template <class T> json NoFields(const T&) {
    return EmptyObject();
}
json BoxToJson(const MergeBoxComponentData& d) {
    return json{{"Cd", d.Cd}, {"State", d.State}};
}
json DeformToJson(const MergeDeformComponentData& d) {
    return json{{"Formulas", FormulasToJson(d.Formulas)}};
}
json BoosterToJson(const MergeBoosterComponentData& d) {
    return json{{"UseTime", d.UseTime}};
}
json BubbleToJson(const MergeBubbleComponentData& d) {
    return json{{"Time", d.Time}};
}
json DivideToJson(const MergeDivideComponentData& d) {
    return json{{"UseTimes", d.UseTimes}};
}
json TimerToJson(const MergeTimerComponentData& d) {
    return json{{"Time", d.Time}};
}
json UpgradeToJson(const MergeUpgradeComponentData& d) {
    return json{{"UseTimes", d.UseTimes}};
}

json EntityToJson(const MergeEntityData& d) {
    return BoardSaveData::ToJson(d);
}
json CellToJson(const MergeCellData& d) {
    return BoardSaveData::ToJson(d);
}

json EntityList(const std::vector<BoardRecord<MergeEntityData>>& list) {
    json out = json::array();
    for (const auto& e : list)
        out.push_back(OrNull(e, &EntityToJson));
    return out;
}

// --- reading ---

template <class T> void ReadNumber(const json& j, const char* key, T& out) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_number()) return;
    if constexpr (std::is_integral_v<T>) {
        // A float where an integer belongs is cut towards zero; values outside the range keep the default.
        const double v = it->template get<double>();
        if (v >= static_cast<double>(std::numeric_limits<T>::min()) &&
            v <= static_cast<double>(std::numeric_limits<T>::max()))
            out = static_cast<T>(v);
    } else {
        out = it->template get<T>();
    }
}

void ReadBool(const json& j, const char* key, bool& out) {
    auto it = j.find(key);
    if (it != j.end() && it->is_boolean()) out = it->get<bool>();
}

void ReadString(const json& j, const char* key, std::string& out) {
    auto it = j.find(key);
    if (it != j.end() && it->is_string()) out = it->get<std::string>();
}

void ReadFormulas(const json& j, const char* key, FormulaList& out) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_array()) return;
    for (const auto& e : *it) {
        if (!e.is_object()) continue;
        int id = 0, lv = 0, count = 0;
        ReadNumber(e, "Id", id);
        ReadNumber(e, "Lv", lv);
        ReadNumber(e, "Count", count);
        MergeProto::MergeFormulaConfig f;
        f.set_id(id);
        f.set_lv(lv);
        f.set_count(count);
        out.push_back(std::move(f));
    }
}

// The member `key` as an object, or null when it is missing, null or not an object.
const json* ObjectMember(const json& j, const char* key) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_object()) return nullptr;
    return &*it;
}

template <class T, class Fill> void ReadRecord(const json& j, const char* key, BoardRecord<T>& out, Fill fill) {
    const json* member = ObjectMember(j, key);
    if (!member) return;
    out = TakeRecord<T>();
    fill(*member, *out);
}

void ReadEntityList(const json& j, const char* key, std::vector<BoardRecord<MergeEntityData>>& out) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_array()) return;
    for (const auto& e : *it) {
        if (!e.is_object()) continue;
        auto record = TakeRecord<MergeEntityData>();
        BoardSaveData::FromJson(e, *record);
        out.push_back(std::move(record));
    }
}

} // namespace

json BoardSaveData::ToJson(const MergeEntityData& d) {
    return json{{"EntityId", d.EntityId},
                {"EntityLv", d.EntityLv},
                {"Disable", d.Disable},
                {"LockTime", d.LockTime},
                {"LockMax", d.LockMax},
                {"Guid", d.Guid},
                {"SpawnTime", d.SpawnTime},
                {"MergeDefault", OrNull(d.MergeDefault, &NoFields<MergeDefaultComponentData>)},
                {"MergeCreator", OrNull(d.MergeCreator, &CreatorToJson)},
                {"MergeBox", OrNull(d.MergeBox, &BoxToJson)},
                {"MergeDeform", OrNull(d.MergeDeform, &DeformToJson)},
                {"MergeResource", OrNull(d.MergeResource, &NoFields<MergeResourceComponentData>)},
                {"MergeBooster", OrNull(d.MergeBooster, &BoosterToJson)},
                {"MergeBubble", OrNull(d.MergeBubble, &BubbleToJson)},
                {"MergeDivide", OrNull(d.MergeDivide, &DivideToJson)},
                {"MergeEtower", OrNull(d.MergeEtower, &NoFields<MergeEtowerComponentData>)},
                {"MergeTimer", OrNull(d.MergeTimer, &TimerToJson)},
                {"MergeUpgrade", OrNull(d.MergeUpgrade, &UpgradeToJson)}};
}

json BoardSaveData::ToJson(const MergeCellData& d) {
    return json{{"X", d.X}, {"Y", d.Y}, {"Unlock", d.Unlock}, {"Entity", OrNull(d.Entity, &EntityToJson)}};
}

json BoardSaveData::ToJson(const MergeGridData& d) {
    json cells = json::array();
    for (const auto& c : d.Cells)
        cells.push_back(OrNull(c, &CellToJson));
    return json{{"Cells", std::move(cells)},
                {"Inventory", EntityList(d.Inventory)},
                {"PrivilegeInventory", EntityList(d.PrivilegeInventory)},
                {"Cache", EntityList(d.Cache)},
                {"InventorySlots", d.InventorySlots},
                {"LastUpdateTime", d.LastUpdateTime}};
}

std::string BoardSaveData::ToText(const MergeGridData& data) {
    return ToJson(data).dump();
}

void BoardSaveData::FromJson(const json& j, MergeEntityData& d) {
    ReadNumber(j, "EntityId", d.EntityId);
    ReadNumber(j, "EntityLv", d.EntityLv);
    ReadBool(j, "Disable", d.Disable);
    ReadNumber(j, "LockTime", d.LockTime);
    ReadNumber(j, "LockMax", d.LockMax);
    ReadString(j, "Guid", d.Guid);
    ReadNumber(j, "SpawnTime", d.SpawnTime);
    ReadRecord(j, "MergeDefault", d.MergeDefault, [](const json&, MergeDefaultComponentData&) {});
    ReadRecord(j, "MergeCreator", d.MergeCreator, [](const json& m, MergeCreatorComponentData& r) {
        ReadNumber(m, "Count", r.Count);
        ReadNumber(m, "CycleCd", r.CycleCd);
        ReadNumber(m, "SubCycleCd", r.SubCycleCd);
        ReadNumber(m, "SubCycleCdMax", r.SubCycleCdMax);
        ReadNumber(m, "PromiseCount", r.PromiseCount);
        ReadNumber(m, "SpawnInCycle", r.SpawnInCycle);
        ReadNumber(m, "SpawnInLifetime", r.SpawnInLifetime);
        ReadNumber(m, "BoosterCount", r.BoosterCount);
        ReadFormulas(m, "Formulas", r.Formulas);
    });
    ReadRecord(j, "MergeBox", d.MergeBox, [](const json& m, MergeBoxComponentData& r) {
        ReadNumber(m, "Cd", r.Cd);
        ReadNumber(m, "State", r.State);
    });
    ReadRecord(j, "MergeDeform", d.MergeDeform,
               [](const json& m, MergeDeformComponentData& r) { ReadFormulas(m, "Formulas", r.Formulas); });
    ReadRecord(j, "MergeResource", d.MergeResource, [](const json&, MergeResourceComponentData&) {});
    ReadRecord(j, "MergeBooster", d.MergeBooster,
               [](const json& m, MergeBoosterComponentData& r) { ReadNumber(m, "UseTime", r.UseTime); });
    ReadRecord(j, "MergeBubble", d.MergeBubble,
               [](const json& m, MergeBubbleComponentData& r) { ReadNumber(m, "Time", r.Time); });
    ReadRecord(j, "MergeDivide", d.MergeDivide,
               [](const json& m, MergeDivideComponentData& r) { ReadNumber(m, "UseTimes", r.UseTimes); });
    ReadRecord(j, "MergeEtower", d.MergeEtower, [](const json&, MergeEtowerComponentData&) {});
    ReadRecord(j, "MergeTimer", d.MergeTimer,
               [](const json& m, MergeTimerComponentData& r) { ReadNumber(m, "Time", r.Time); });
    ReadRecord(j, "MergeUpgrade", d.MergeUpgrade,
               [](const json& m, MergeUpgradeComponentData& r) { ReadNumber(m, "UseTimes", r.UseTimes); });
}

void BoardSaveData::FromJson(const json& j, MergeCellData& d) {
    ReadNumber(j, "X", d.X);
    ReadNumber(j, "Y", d.Y);
    ReadBool(j, "Unlock", d.Unlock);
    if (const json* entity = ObjectMember(j, "Entity")) {
        d.Entity = TakeRecord<MergeEntityData>();
        FromJson(*entity, *d.Entity);
    }
}

void BoardSaveData::FromJson(const json& j, MergeGridData& d) {
    if (auto it = j.find("Cells"); it != j.end() && it->is_array()) {
        for (const auto& c : *it) {
            if (!c.is_object()) continue;
            auto cell = TakeRecord<MergeCellData>();
            FromJson(c, *cell);
            d.Cells.push_back(std::move(cell));
        }
    }
    ReadEntityList(j, "Inventory", d.Inventory);
    ReadEntityList(j, "PrivilegeInventory", d.PrivilegeInventory);
    ReadEntityList(j, "Cache", d.Cache);
    ReadNumber(j, "InventorySlots", d.InventorySlots);
    d.InventorySlots = std::max(d.InventorySlots, MergeGridData::MinInventorySlots);
    ReadNumber(j, "LastUpdateTime", d.LastUpdateTime);
}

MergeGridData* BoardSaveData::FromText(std::string_view text, std::string* error) {
    std::string why;
    try {
        json j = json::parse(text.begin(), text.end());
        if (j.is_object()) {
            MergeGridData* data = MergeGridData::Get();
            FromJson(j, *data);
            return data;
        }
        why = "not a JSON object";
    } catch (const std::exception& e) {
        why = e.what();
    }
    if (error) *error = why;
    return nullptr;
}

MergeGridData* BoardSaveData::ReadBoardFile(std::string_view name) {
    const std::string text = SaveMgr::ReadText(name);
    if (text.empty()) return nullptr;
    std::string error;
    MergeGridData* data = FromText(text, &error);
    if (data) return data;
    Log::Error("解析MergeGridData失败，fileName:{0}\n{1}", name, error);
    SaveMgr::KeepAside(name, error);
    return nullptr;
}

bool BoardSaveData::WriteBoardFile(std::string_view name, const MergeGridData& data) {
    return SaveMgr::WriteText(name, ToText(data));
}

} // namespace Game
