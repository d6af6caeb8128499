/*
 * Turns the board records into JSON and back, and resets pooled records for reuse. Writing has two
 * parallel paths: ToJson builds a document, while WriteText appends the same members straight to a
 * string. Reading goes from FromText through the FromJson overloads, board to cells to items to
 * components, and stops at the first member that does not fit, whose problem stays in the
 * RecordReader. Copy runs ToJson and FromJson back to back, and the board file functions use the
 * text path. A new field therefore has to be added to ToJson, to the straight writer and to
 * FromJson: left out of the first it is lost in copies, left out of the second it is lost in
 * saves.
 */
#include "board/BoardSaveData.h"

#include "core/Log.h"
#include "core/SaveMgr.h"
#include "core/SaveRecords.h"
#include "engine/io/JsonWrite.h"

#include <fmt/format.h>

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

// Each reset() runs PoolRelease on the component it holds and leaves the pointer null. That
// matters because a null pointer is how the record says the item lacks a component: one left
// behind would give the next item that reuses this record a component it does not have.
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

// The result still belongs to Cells, so callers must not release it, and it is of no use once that
// entry is gone. Null entries are passed over, and if two cells carry the same position the
// earlier one is returned.
MergeCellData* MergeGridData::FindCell(int x, int y) const {
    for (const auto& cell : Cells)
        if (cell && cell->X == x && cell->Y == y) return cell.get();
    return nullptr;
}

// Clearing a list destroys its BoardRecords, which hand their records back through PoolRelease, so
// no loop over the entries is needed.
void MergeGridData::Dispose() {
    Cells.clear();
    Inventory.clear();
    PrivilegeInventory.clear();
    Cache.clear();
    LastUpdateTime = 0;
    // Zero lies below MinInventorySlots on purpose of a plain reset: the minimum is applied by
    // FromJson, so code that fills a record by hand has to set a count itself.
    InventorySlots = 0;
}

// --- writing ---

namespace {

// Starting from json::array() makes an empty list come out as [] and not as null, which is what a
// default-made json value would give.
json FormulasToJson(const FormulaList& list) {
    json out = json::array();
    for (const auto& f : list)
        out.push_back(json{{"Id", f.id()}, {"Lv", f.lv()}, {"Count", f.count()}});
    return out;
}

// The pointer test decides between null and an object, and that is the whole record of whether an
// item has a component. ReadRecord makes the same distinction on the way back: null leaves the
// pointer empty, an object takes a record from the pool.
template <class T> json OrNull(const BoardRecord<T>& record, json (*write)(const T&)) {
    return record ? write(*record) : json(nullptr);
}

// A default-made json value is null, which here would mean "no component". Components without
// fields need a real {} so that their presence survives a save and a load.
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

// Gives one overload of ToJson a plain function name whose address can be handed to OrNull;
// CellToJson does the same for cells.
json EntityToJson(const MergeEntityData& d) {
    return BoardSaveData::ToJson(d);
}
json CellToJson(const MergeCellData& d) {
    return BoardSaveData::ToJson(d);
}

// A null entry is kept as null in the array, but ReadEntityList drops it: a list of item, null,
// item is written with three entries and read back with two, so the later item moves up one place.
json EntityList(const std::vector<BoardRecord<MergeEntityData>>& list) {
    json out = json::array();
    for (const auto& e : list)
        out.push_back(OrNull(e, &EntityToJson));
    return out;
}

// --- reading: false (the problem noted in the reader) for a member of the wrong type ---

template <class T> bool ReadNumber(RecordReader& r, const json& j, const char* key, T& out) {
    // T is taken from the field passed as `out`, so changing a field's type in the header also
    // changes how it is read: an integer field gets the range check below, a float or double is
    // converted directly.
    return r.Member(j, key, [&](const json& v) {
        if (!v.is_number()) return r.Mismatch("a number", v);
        if constexpr (std::is_integral_v<T>) {
            // A float where an integer belongs is cut towards zero.
            const double d = v.template get<double>();
            // The test must come before the cast, since casting a double that is out of range to
            // an integer is undefined behaviour. It is phrased as "not within the range" so that a
            // NaN, which fails both comparisons, is refused too. For an int, 2147483647 passes and
            // 3000000000 is refused; 2147483647.5 is also refused, because the comparison sees the
            // value before it is cut.
            if (!(d >= static_cast<double>(std::numeric_limits<T>::min()) &&
                  d <= static_cast<double>(std::numeric_limits<T>::max())))
                return r.Fail(fmt::format("{0} does not fit a 32-bit integer", v.dump()));
            // The cut drops the fraction and does not round: 3.9 becomes 3 and -3.9 becomes -3.
            out = static_cast<T>(d);
        } else {
            out = v.template get<T>();
        }
        return true;
    });
}

bool ReadBool(RecordReader& r, const json& j, const char* key, bool& out) {
    return r.Member(j, key, [&](const json& v) {
        // Numbers are not taken as flags: a 0 or 1 here is a mismatch and fails the read.
        if (!v.is_boolean()) return r.Mismatch("true or false", v);
        out = v.get<bool>();
        return true;
    });
}

bool ReadString(RecordReader& r, const json& j, const char* key, std::string& out) {
    return r.Member(j, key, [&](const json& v) {
        // A null succeeds without touching `out`, so the field keeps what it held before the call.
        if (v.is_null()) return true;
        if (!v.is_string()) return r.Mismatch("a text", v);
        out = v.get<std::string>();
        return true;
    });
}

// The array member `key` (null or missing: none), read(element) for each element that is not null.
template <class Read> bool ReadArray(RecordReader& r, const json& j, const char* key, Read&& read) {
    return r.Member(j, key, [&](const json& v) {
        if (v.is_null()) return true;
        if (!v.is_array()) return r.Mismatch("an array", v);
        return r.Elements(v, [&](const json& e) {
            // The callbacks look up members by name, so an element such as 5 or "a" is refused
            // before it gets to them.
            if (!e.is_object()) return r.Mismatch("an object", e);
            return read(e);
        });
    });
}

// The three numbers are read into locals first, and the formula joins the list once all of them
// have been read. An element with a bad member thus adds nothing, though the formulas before it
// stay in `out`. A member that is absent counts as 0.
bool ReadFormulas(RecordReader& r, const json& j, const char* key, FormulaList& out) {
    return ReadArray(r, j, key, [&](const json& e) {
        int id = 0, lv = 0, count = 0;
        if (!ReadNumber(r, e, "Id", id) || !ReadNumber(r, e, "Lv", lv) || !ReadNumber(r, e, "Count", count))
            return false;
        MergeProto::MergeFormulaConfig f;
        f.set_id(id);
        f.set_lv(lv);
        f.set_count(count);
        out.push_back(std::move(f));
        return true;
    });
}

// The object member `key` into a fresh record; nothing when it is missing or null.
template <class T, class Fill>
bool ReadRecord(RecordReader& r, const json& j, const char* key, BoardRecord<T>& out, Fill fill) {
    return r.Member(j, key, [&](const json& v) {
        if (v.is_null()) return true;
        if (!v.is_object()) return r.Mismatch("an object", v);
        // Assigning a new record gives back the one `out` held before. It is stored before it is
        // filled, so when `fill` fails the partly filled record already belongs to its parent and
        // goes back to the pool together with it.
        out = TakeRecord<T>();
        return fill(v, *out);
    });
}

bool ReadEntityList(RecordReader& r, const json& j, const char* key, std::vector<BoardRecord<MergeEntityData>>& out) {
    return ReadArray(r, j, key, [&](const json& e) {
        // The local BoardRecord owns the item until it is moved into the list; on the early return
        // below it goes back to the pool by itself.
        auto record = TakeRecord<MergeEntityData>();
        if (!BoardSaveData::FromJson(e, *record, r)) return false;
        out.push_back(std::move(record));
        return true;
    });
}

} // namespace

// ordered_json keeps members in the order they are listed here, where the plain json type would
// sort them by name. WriteEntity has to list the same names in the same order for the two forms to
// match.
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

// --- the text written straight (the same JSON as ToJson's, without building the document) ---

namespace {

namespace W = Engine::JsonWrite;

// Members of one object: `Key("Name")` writes the separator and the quoted name.
class ObjectWriter {
public:
    // The opening brace is written as soon as the object is made, so anything that belongs before
    // it, such as a comma or a key, has to be in the string already. The string is held by
    // reference and must outlive the writer.
    explicit ObjectWriter(std::string& o) : out(o) { out += '{'; }
    // The closing brace depends on scope: a nested writer has to be destroyed before its parent
    // writes the next key, or the braces would close in the wrong place.
    ~ObjectWriter() { out += '}'; }
    // A copy would append a second closing brace when it is destroyed.
    ObjectWriter(const ObjectWriter&) = delete;
    ObjectWriter& operator=(const ObjectWriter&) = delete;
    // Returns the shared output string, positioned just after the colon. The caller has to append
    // exactly one value before the next Key call. The name goes in without escaping, so it must
    // not contain quotes, backslashes or control characters; the member names used here are plain
    // words.
    std::string& Key(std::string_view name) {
        if (!first) out += ',';
        first = false;
        out += '"';
        out += name;
        out += "\":";
        return out;
    }
    void Int(std::string_view name, std::int64_t v) { W::Int(Key(name), v); }
    // The reader parses numbers as doubles: a float is written as its exact double, which narrows back to it.
    void Float(std::string_view name, float v) { W::Double(Key(name), static_cast<double>(v)); }
    void Double(std::string_view name, double v) { W::Double(Key(name), v); }
    void Bool(std::string_view name, bool v) { W::Bool(Key(name), v); }

private:
    std::string& out;
    // True until the first Key call, which is why the first member has no comma before it and an
    // object without members comes out as {}.
    bool first = true;
};

void WriteFormulas(std::string& out, const FormulaList& list) {
    out += '[';
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i > 0) out += ',';
        // Lives for one pass of the loop, so its closing brace is in place before the next comma
        // or the final bracket. One formula with id 7, level 0 and count 2 gives
        // [{"Id":7,"Lv":0,"Count":2}].
        ObjectWriter o(out);
        o.Int("Id", list[i].id());
        o.Int("Lv", list[i].lv());
        o.Int("Count", list[i].count());
    }
    out += ']';
}

// The member `name`: null without a record, else the object that `fill` writes.
template <class T, class Fill>
void Component(ObjectWriter& o, std::string_view name, const BoardRecord<T>& record, Fill fill) {
    // The key is written before the record is tested, so the member appears in the file even when
    // its value is null.
    std::string& out = o.Key(name);
    if (!record) {
        out += "null";
        return;
    }
    // Made after the null branch has returned, so that "null" is not followed by a brace. It
    // closes when this function ends, before the caller's next member.
    ObjectWriter c(out);
    fill(c, *record);
}

// Takes a raw pointer because it also writes the value for an empty cell and for a null list
// entry; in both cases that is null. It borrows the item and leaves ownership with the caller.
void WriteEntity(std::string& out, const MergeEntityData* d) {
    if (d == nullptr) {
        out += "null";
        return;
    }
    // Writes no members, so a present component becomes {}, the counterpart of NoFields in the
    // document form.
    const auto none = [](ObjectWriter&, const auto&) {};
    ObjectWriter o(out);
    o.Int("EntityId", d->EntityId);
    o.Int("EntityLv", d->EntityLv);
    o.Bool("Disable", d->Disable);
    o.Float("LockTime", d->LockTime);
    o.Int("LockMax", d->LockMax);
    W::String(o.Key("Guid"), d->Guid);
    o.Double("SpawnTime", d->SpawnTime);
    Component(o, "MergeDefault", d->MergeDefault, none);
    Component(o, "MergeCreator", d->MergeCreator, [](ObjectWriter& c, const MergeCreatorComponentData& m) {
        c.Int("Count", m.Count);
        c.Float("CycleCd", m.CycleCd);
        c.Float("SubCycleCd", m.SubCycleCd);
        c.Float("SubCycleCdMax", m.SubCycleCdMax);
        c.Int("PromiseCount", m.PromiseCount);
        c.Int("SpawnInCycle", m.SpawnInCycle);
        c.Int("SpawnInLifetime", m.SpawnInLifetime);
        c.Int("BoosterCount", m.BoosterCount);
        // Key leaves the string right after "Formulas":, and WriteFormulas appends the array there
        // as the member's value.
        WriteFormulas(c.Key("Formulas"), m.Formulas);
    });
    Component(o, "MergeBox", d->MergeBox, [](ObjectWriter& c, const MergeBoxComponentData& m) {
        c.Float("Cd", m.Cd);
        c.Int("State", m.State);
    });
    Component(o, "MergeDeform", d->MergeDeform,
              [](ObjectWriter& c, const MergeDeformComponentData& m) { WriteFormulas(c.Key("Formulas"), m.Formulas); });
    Component(o, "MergeResource", d->MergeResource, none);
    Component(o, "MergeBooster", d->MergeBooster,
              [](ObjectWriter& c, const MergeBoosterComponentData& m) { c.Int("UseTime", m.UseTime); });
    Component(o, "MergeBubble", d->MergeBubble,
              [](ObjectWriter& c, const MergeBubbleComponentData& m) { c.Float("Time", m.Time); });
    Component(o, "MergeDivide", d->MergeDivide,
              [](ObjectWriter& c, const MergeDivideComponentData& m) { c.Int("UseTimes", m.UseTimes); });
    Component(o, "MergeEtower", d->MergeEtower, none);
    Component(o, "MergeTimer", d->MergeTimer,
              [](ObjectWriter& c, const MergeTimerComponentData& m) { c.Float("Time", m.Time); });
    Component(o, "MergeUpgrade", d->MergeUpgrade,
              [](ObjectWriter& c, const MergeUpgradeComponentData& m) { c.Int("UseTimes", m.UseTimes); });
}

void WriteEntities(std::string& out, const std::vector<BoardRecord<MergeEntityData>>& list) {
    out += '[';
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i > 0) out += ',';
        WriteEntity(out, list[i].get());
    }
    out += ']';
}

} // namespace

void BoardSaveData::WriteText(const MergeGridData& d, std::string& out) {
    // Has to happen before the writer is made, because its constructor already puts the opening
    // brace into `out`.
    out.clear();
    ObjectWriter o(out);
    // This is `out` itself under another name, not a separate buffer: the array is written in
    // place, and no other key may be started on `o` until its closing bracket is written.
    std::string& cells = o.Key("Cells");
    cells += '[';
    for (std::size_t i = 0; i < d.Cells.size(); ++i) {
        if (i > 0) cells += ',';
        const MergeCellData* cell = d.Cells[i].get();
        if (cell == nullptr) {
            cells += "null";
            // Skips the pass before the cell's writer exists, so no stray braces follow the null.
            // The comma for this entry has already been written.
            continue;
        }
        // Closes at the end of each pass, after the cell's "Entity" value and before the next
        // comma or the closing bracket.
        ObjectWriter c(cells);
        c.Int("X", cell->X);
        c.Int("Y", cell->Y);
        c.Bool("Unlock", cell->Unlock);
        WriteEntity(c.Key("Entity"), cell->Entity.get());
    }
    cells += ']';
    WriteEntities(o.Key("Inventory"), d.Inventory);
    WriteEntities(o.Key("PrivilegeInventory"), d.PrivilegeInventory);
    WriteEntities(o.Key("Cache"), d.Cache);
    o.Int("InventorySlots", d.InventorySlots);
    o.Double("LastUpdateTime", d.LastUpdateTime);
}

// Returns a string of its own for each call; WriteText is the choice when a buffer can be reused.
// The last brace is written as WriteText returns, so the text is complete here.
std::string BoardSaveData::ToText(const MergeGridData& data) {
    std::string text;
    WriteText(data, text);
    return text;
}

// The && chain stops at the first failing member, so the reader's error names that one and the
// members after it keep their earlier values. Members are looked up by key, so their order in the
// file does not matter.
bool BoardSaveData::FromJson(const json& j, MergeEntityData& d, RecordReader& r) {
    auto number = [&](const char* key, auto& out) { return ReadNumber(r, j, key, out); };
    // For components without fields the object's presence is all that counts; ReadRecord has
    // already taken the record, and whatever the object contains is ignored.
    auto noFields = [](const json&, const auto&) { return true; };
    return number("EntityId", d.EntityId) && number("EntityLv", d.EntityLv) && ReadBool(r, j, "Disable", d.Disable) &&
           number("LockTime", d.LockTime) && number("LockMax", d.LockMax) && ReadString(r, j, "Guid", d.Guid) &&
           number("SpawnTime", d.SpawnTime) && ReadRecord(r, j, "MergeDefault", d.MergeDefault, noFields) &&
           ReadRecord(r, j, "MergeCreator", d.MergeCreator,
                      [&](const json& m, MergeCreatorComponentData& c) {
                          return ReadNumber(r, m, "Count", c.Count) && ReadNumber(r, m, "CycleCd", c.CycleCd) &&
                                 ReadNumber(r, m, "SubCycleCd", c.SubCycleCd) &&
                                 ReadNumber(r, m, "SubCycleCdMax", c.SubCycleCdMax) &&
                                 ReadNumber(r, m, "PromiseCount", c.PromiseCount) &&
                                 ReadNumber(r, m, "SpawnInCycle", c.SpawnInCycle) &&
                                 ReadNumber(r, m, "SpawnInLifetime", c.SpawnInLifetime) &&
                                 ReadNumber(r, m, "BoosterCount", c.BoosterCount) &&
                                 ReadFormulas(r, m, "Formulas", c.Formulas);
                      }) &&
           ReadRecord(r, j, "MergeBox", d.MergeBox,
                      [&](const json& m, MergeBoxComponentData& c) {
                          return ReadNumber(r, m, "Cd", c.Cd) && ReadNumber(r, m, "State", c.State);
                      }) &&
           ReadRecord(r, j, "MergeDeform", d.MergeDeform,
                      [&](const json& m, MergeDeformComponentData& c) {
                          return ReadFormulas(r, m, "Formulas", c.Formulas);
                      }) &&
           ReadRecord(r, j, "MergeResource", d.MergeResource, noFields) &&
           ReadRecord(
               r, j, "MergeBooster", d.MergeBooster,
               [&](const json& m, MergeBoosterComponentData& c) { return ReadNumber(r, m, "UseTime", c.UseTime); }) &&
           ReadRecord(r, j, "MergeBubble", d.MergeBubble,
                      [&](const json& m, MergeBubbleComponentData& c) { return ReadNumber(r, m, "Time", c.Time); }) &&
           ReadRecord(
               r, j, "MergeDivide", d.MergeDivide,
               [&](const json& m, MergeDivideComponentData& c) { return ReadNumber(r, m, "UseTimes", c.UseTimes); }) &&
           ReadRecord(r, j, "MergeEtower", d.MergeEtower, noFields) &&
           ReadRecord(r, j, "MergeTimer", d.MergeTimer,
                      [&](const json& m, MergeTimerComponentData& c) { return ReadNumber(r, m, "Time", c.Time); }) &&
           ReadRecord(r, j, "MergeUpgrade", d.MergeUpgrade, [&](const json& m, MergeUpgradeComponentData& c) {
               return ReadNumber(r, m, "UseTimes", c.UseTimes);
           });
}

// The inner FromJson picks the item overload through the type of `entity`, so a fault deep inside
// an item also fails its cell, and with it the whole board.
bool BoardSaveData::FromJson(const json& j, MergeCellData& d, RecordReader& r) {
    return ReadNumber(r, j, "X", d.X) && ReadNumber(r, j, "Y", d.Y) && ReadBool(r, j, "Unlock", d.Unlock) &&
           ReadRecord(r, j, "Entity", d.Entity,
                      [&](const json& e, MergeEntityData& entity) { return FromJson(e, entity, r); });
}

// Cells and items are appended to the lists, not put in place of what is there, so `d` must start
// out empty; a second read into the same record would add its entries after the first ones.
bool BoardSaveData::FromJson(const json& j, MergeGridData& d, RecordReader& r) {
    const bool ok = ReadArray(r, j, "Cells",
                              [&](const json& c) {
                                  auto cell = TakeRecord<MergeCellData>();
                                  if (!FromJson(c, *cell, r)) return false;
                                  d.Cells.push_back(std::move(cell));
                                  return true;
                              }) &&
                    ReadEntityList(r, j, "Inventory", d.Inventory) &&
                    ReadEntityList(r, j, "PrivilegeInventory", d.PrivilegeInventory) &&
                    ReadEntityList(r, j, "Cache", d.Cache) && ReadNumber(r, j, "InventorySlots", d.InventorySlots) &&
                    ReadNumber(r, j, "LastUpdateTime", d.LastUpdateTime);
    // Applied whether or not the read succeeded: a saved 3, or a record left at 0 because the
    // member is absent, becomes 5, while 8 stays 8.
    d.InventorySlots = std::max(d.InventorySlots, MergeGridData::MinInventorySlots);
    return ok;
}

// On success the caller owns the returned record and has to hand it back with
// MergeGridData::Release. `error` is written on failure alone, so a caller's string keeps its old
// content after a success.
MergeGridData* BoardSaveData::FromText(std::string_view text, std::string* error) {
    std::string why;
    json j;
    if (ParseRecordText(text, j, why)) {
        RecordReader reader;
        MergeGridData* data = MergeGridData::Get();
        if (FromJson(j, *data, reader)) return data;
        // The record is a raw pointer here, with no BoardRecord to return it, so the failing path
        // has to release it along with the cells and items read so far.
        MergeGridData::Release(data);
        why = reader.Error();
    }
    if (error) *error = why;
    return nullptr;
}

// Every pointer in the copy refers to a record of its own, so changing or releasing one side
// leaves the other alone. The Guid is copied like the other fields, so an item that is to count as
// a separate one needs a new Guid from the caller.
template <class T> BoardRecord<T> BoardSaveData::Copy(const T& record) {
    // Through the JSON form, which holds every field and reads back as it was written.
    auto copy = TakeRecord<T>();
    RecordReader reader;
    FromJson(ToJson(record), *copy, reader);
    return copy;
}
// The template's body is in this source file, so other files can link against just the two types
// instantiated here. Copying another record type needs its own line, along with ToJson and
// FromJson overloads for it.
template BoardRecord<MergeEntityData> BoardSaveData::Copy(const MergeEntityData&);
template BoardRecord<MergeCellData> BoardSaveData::Copy(const MergeCellData&);

// The record returned is the caller's to release. A null stands both for a board that has no save
// yet and for a file that could not be read, so callers cannot tell the two apart from the result.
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
    // Kept between saves: a board is written on the main thread, often (the store copies the text it keeps).
    static std::string text;
    // WriteText empties the buffer first, so nothing of a board saved earlier gets into this one's
    // file. The buffer is shared by all calls, which is why calls must not overlap.
    WriteText(data, text);
    return SaveMgr::WriteText(name, text);
}

} // namespace Game
