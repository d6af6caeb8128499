// The board file: its JSON form, reading of damaged or partial files, pooled reuse, and the unreadable file
// that is kept aside before the board starts as new.
#include "board/BoardSaveData.h"
#include "core/SaveMgr.h"
#include "engine/io/Files.h"
#include "testkit/EngineFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <limits>
#include <string>

namespace Game {
namespace {

using json = nlohmann::ordered_json;

// Returning the message by value lets a formula list be written as one braced expression, as
// FullBoard does.
MergeProto::MergeFormulaConfig Formula(int id, int lv, int count) {
    MergeProto::MergeFormulaConfig f;
    f.set_id(id);
    f.set_lv(lv);
    f.set_count(count);
    return f;
}

// Every field that a reused record may still carry is set here, SpawnTime above all, since the
// pool does not clear it. The component pointers stay null, so such an item also stands for one
// without components. The quarter second is exact in binary, which lets tests compare the time
// with plain equality.
BoardRecord<MergeEntityData> Entity(int id, int lv) {
    auto e = TakeRecord<MergeEntityData>();
    e->EntityId = id;
    e->EntityLv = lv;
    e->Guid = "0f8fad5b-d9cb-469f-a165-70867728950e";
    e->SpawnTime = 1767000000.25;
    return e;
}

// A board with every kind of record and field set to a value that differs from its default.
BoardRecord<MergeGridData> FullBoard() {
    // The slot count must be at least five: reading raises smaller values to five, so a 3 here
    // would come back as 5 and the round trips would fail.
    auto grid = TakeRecord<MergeGridData>();
    grid->InventorySlots = 7;
    grid->LastUpdateTime = 1767000123.5;

    auto cell = TakeRecord<MergeCellData>();
    cell->X = 2;
    cell->Y = 3;
    cell->Unlock = true;
    cell->Entity = Entity(9801, 4);
    // This refers to the item itself and not to the pointer in the cell, so moving the cell into
    // the list below does not invalidate it.
    auto& e = *cell->Entity;
    e.Disable = true;
    // The fractions used on this board (12.5, 42.25, 33.75 and so on) are exact in binary, so a
    // trip through decimal text gives back the same float.
    e.LockTime = 12.5f;
    e.LockMax = 30;
    // No field is set on this component, so its presence is all there is to save. It has to come
    // back as an empty object and not as null, or the item would lose the component.
    e.MergeDefault = TakeRecord<MergeDefaultComponentData>();
    e.MergeCreator = TakeRecord<MergeCreatorComponentData>();
    e.MergeCreator->Count = 3;
    e.MergeCreator->CycleCd = 1.5f;
    e.MergeCreator->SubCycleCd = 42.25f;
    e.MergeCreator->SubCycleCdMax = 60;
    e.MergeCreator->PromiseCount = 2;
    e.MergeCreator->SpawnInCycle = 1;
    e.MergeCreator->SpawnInLifetime = -2;
    e.MergeCreator->BoosterCount = 4;
    e.MergeCreator->Formulas = {Formula(1001, 0, 2), Formula(1002, 1, 1)};
    e.MergeBox = TakeRecord<MergeBoxComponentData>();
    e.MergeBox->Cd = 99.5f;
    e.MergeBox->State = 1;
    e.MergeDeform = TakeRecord<MergeDeformComponentData>();
    e.MergeDeform->Formulas = {Formula(7, 2, 5)};
    e.MergeResource = TakeRecord<MergeResourceComponentData>();
    e.MergeBooster = TakeRecord<MergeBoosterComponentData>();
    e.MergeBooster->UseTime = 180;
    e.MergeBubble = TakeRecord<MergeBubbleComponentData>();
    e.MergeBubble->Time = 33.75f;
    e.MergeDivide = TakeRecord<MergeDivideComponentData>();
    e.MergeDivide->UseTimes = 2;
    e.MergeEtower = TakeRecord<MergeEtowerComponentData>();
    e.MergeTimer = TakeRecord<MergeTimerComponentData>();
    e.MergeTimer->Time = 5.5f;
    e.MergeUpgrade = TakeRecord<MergeUpgradeComponentData>();
    e.MergeUpgrade->UseTimes = 1;
    grid->Cells.push_back(std::move(cell));

    // The second cell holds no item. Tests rely on this order: index 0 is the full cell at (2, 3),
    // index 1 the empty one at (3, 3).
    auto empty = TakeRecord<MergeCellData>();
    empty->X = 3;
    empty->Y = 3;
    grid->Cells.push_back(std::move(empty));

    // With the item on the first cell these four make five items in all, the number the pool test
    // counts.
    grid->Inventory.push_back(Entity(1001, 0));
    grid->PrivilegeInventory.push_back(Entity(1002, 1));
    grid->Cache.push_back(Entity(1003, 2));
    grid->Cache.push_back(Entity(1004, 3));
    return grid;
}

// Wrapping the result at once hands it to an owner on every path. The expectation reports the
// reader's reason but does not stop the test, so callers still have to assert the result before
// they dereference it.
BoardRecord<MergeGridData> Parse(const std::string& text) {
    std::string error;
    BoardRecord<MergeGridData> data(BoardSaveData::FromText(text, &error));
    EXPECT_TRUE(data) << error;
    return data;
}

// Comparing text with text covers every written field without naming each one. It cannot notice a
// field that the writer itself leaves out, as both texts would lack it; the single checks further
// down look at the record for that.
TEST(BoardSaveData, AFullBoardIsWrittenAndReadBackIdentically) {
    auto board = FullBoard();
    const std::string text = BoardSaveData::ToText(*board);
    auto back = Parse(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(BoardSaveData::ToText(*back), text);

    ASSERT_EQ(back->Cells.size(), 2u);
    const MergeEntityData& e = *back->Cells[0]->Entity;
    EXPECT_EQ(e.EntityId, 9801);
    EXPECT_EQ(e.LockTime, 12.5f);
    EXPECT_EQ(e.Guid, "0f8fad5b-d9cb-469f-a165-70867728950e");
    EXPECT_EQ(e.SpawnTime, 1767000000.25);
    ASSERT_TRUE(e.MergeCreator);
    EXPECT_EQ(e.MergeCreator->SpawnInLifetime, -2);
    ASSERT_EQ(e.MergeCreator->Formulas.size(), 2u);
    EXPECT_EQ(e.MergeCreator->Formulas[1].lv(), 1);
    ASSERT_TRUE(e.MergeBubble);
    EXPECT_EQ(e.MergeBubble->Time, 33.75f);
    // The cell without an item must not gain a default one on the way through the file.
    EXPECT_FALSE(back->Cells[1]->Entity);
    EXPECT_EQ(back->Cache[1]->EntityId, 1004);
    EXPECT_EQ(back->LastUpdateTime, 1767000123.5);
}

// The file is written straight, without the JSON document: it must be the document's JSON, and a file of the
// document's own text (every save written before) must read as the same record.
TEST(BoardSaveData, TheWrittenTextIsTheJsonFormAndOldFilesReadTheSame) {
    // One board serves all cases and the changes add up: the text to escape is still in place when
    // the awkward numbers are written. The reference below points into the board, and the lambdas
    // change the item through it.
    auto board = FullBoard();
    MergeEntityData& e = *board->Cells[0]->Entity;
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"every field set", [] {}},
        {"a text to escape", [&] { e.Guid = "quote \" backslash \\ newline \n tab \t \x01 \x1f Grüße 你好"; }},
        {"awkward numbers",
         [&] {
             e.LockTime = 7.038531e-26f; // its shortest text reads as another float through a double
             e.MergeCreator->CycleCd = 0.1f;
             // Minus zero equals zero when compared as a number, so only the comparison of the
             // written texts can notice a lost sign.
             e.MergeCreator->SubCycleCd = -0.0f;
             // Without a fraction or an exponent in the text, 3 would be parsed as an integer,
             // which the float check in the loop refuses.
             e.MergeBox->Cd = 3.0f;
             // The lowest int has no positive counterpart, so a writer that negates the number
             // before printing its digits would overflow here.
             e.MergeCreator->SpawnInLifetime = std::numeric_limits<int>::min();
             e.SpawnTime = 1767000000.123456789;
             board->LastUpdateTime = 1e300;
         }},
    };
    for (const auto& [name, change] : cases) {
        SCOPED_TRACE(name);
        change();
        const std::string text = BoardSaveData::ToText(*board);
        // The same JSON (numbers compared as the floats and doubles the record holds).
        auto back = Parse(text);
        ASSERT_TRUE(back);
        // Both sides are built from records, so this compares the values held after reading and
        // not the way the digits were written.
        EXPECT_EQ(BoardSaveData::ToJson(*back), BoardSaveData::ToJson(*board));
        const json parsed = json::parse(text);
        EXPECT_EQ(parsed["Cells"][0]["Entity"]["Guid"], e.Guid);
        EXPECT_TRUE(parsed["Cells"][0]["Entity"]["MergeBox"]["Cd"].is_number_float()) << "a whole float stays a float";
        // A component the item does not have is written as an explicit null; the key is not left
        // out.
        EXPECT_TRUE(parsed["Inventory"][0]["MergeBubble"].is_null());
        // A file written by the document reads as the same record.
        auto old = Parse(BoardSaveData::ToJson(*board).dump());
        ASSERT_TRUE(old);
        // The two writers may format a number differently, so the document's text is read first
        // and then written again. Only that second text has to match byte for byte.
        EXPECT_EQ(BoardSaveData::ToText(*old), text);
    }
    // A number the file cannot hold is written as 0, so that the file stays readable.
    e.LockTime = std::numeric_limits<float>::quiet_NaN();
    auto back = Parse(BoardSaveData::ToText(*board));
    // NaN has no notation in JSON; written as it is, it would make the whole board unreadable
    // because of one field.
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Cells[0]->Entity->LockTime, 0.0f);
}

TEST(BoardSaveData, KeysComeInFieldOrderAndEmptyRecordsAreNull) {
    auto board = FullBoard();
    // The ordered document keeps keys in the order they were inserted. The library's default type
    // sorts them by name, and the lists below would then not match.
    const json j = BoardSaveData::ToJson(*board);
    std::vector<std::string> keys;
    for (const auto& [key, value] : j.items())
        keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"Cells", "Inventory", "PrivilegeInventory", "Cache", "InventorySlots",
                                              "LastUpdateTime"}));

    std::vector<std::string> entityKeys;
    // This item has no components at all, yet all eleven component keys are expected: the set of
    // keys does not depend on what the item carries.
    for (const auto& [key, value] : j["Inventory"][0].items())
        entityKeys.push_back(key);
    EXPECT_EQ(entityKeys, (std::vector<std::string>{"EntityId", "EntityLv", "Disable", "LockTime", "LockMax", "Guid",
                                                    "SpawnTime", "MergeDefault", "MergeCreator", "MergeBox",
                                                    "MergeDeform", "MergeResource", "MergeBooster", "MergeBubble",
                                                    "MergeDivide", "MergeEtower", "MergeTimer", "MergeUpgrade"}));
    EXPECT_TRUE(j["Inventory"][0]["MergeBubble"].is_null());
    EXPECT_TRUE(j["Cells"][1]["Entity"].is_null());
    // An empty object means the component is there but has nothing to store, while null means the
    // item has no such component.
    EXPECT_EQ(j["Cells"][0]["Entity"]["MergeDefault"], json::object());
    // The inner braces each start with a string, so the library builds an object from them and not
    // a list of pairs.
    EXPECT_EQ(j["Cells"][0]["Entity"]["MergeBox"], (json{{"Cd", 99.5}, {"State", 1}}));
}

// Partial or old contents read field by field: what is missing keeps its default.
TEST(BoardSaveData, MissingMembersKeepTheirDefaults) {
    struct Case {
        const char* name;
        const char* text;
        int slots;
        std::size_t cells;
        std::size_t cache;
    };
    // The slot count works out as the larger of five and the saved number: nothing gives 5, 3
    // gives 5, 12 stays 12. A null in a list adds no entry, so two listed cells become one, while
    // an empty object does count and becomes an entry with defaults.
    const Case cases[] = {
        {"empty object", R"({})", 5, 0, 0},
        {"few slots are raised to five", R"({"InventorySlots":3})", 5, 0, 0},
        {"more slots are kept", R"({"InventorySlots":12})", 12, 0, 0},
        {"null lists are empty", R"({"Cells":null,"Cache":null})", 5, 0, 0},
        {"null entries are skipped", R"({"Cells":[null,{"X":1}],"Cache":[null,{}]})", 5, 1, 1},
        {"unknown members are skipped", R"({"Extra":[1,2],"Cells":[{"X":0,"Y":0,"Unlock":true,"Z":1}]})", 5, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto data = Parse(c.text);
        ASSERT_TRUE(data);
        EXPECT_EQ(data->InventorySlots, c.slots);
        EXPECT_EQ(data->Cells.size(), c.cells);
        EXPECT_EQ(data->Cache.size(), c.cache);
        // None of the texts gives a time, so it has to be 0 in every case.
        EXPECT_EQ(data->LastUpdateTime, 0);
    }
}

TEST(BoardSaveData, FieldsOfAnItemReadWithTheirTypes) {
    // The text mixes forms on purpose: whole numbers for float fields, floats for integer fields,
    // and null for a text, a component and a list entry.
    auto data = Parse(R"({"Cells":[{"X":4,"Y":1.75,"Unlock":true,"Entity":{"EntityId":12,"EntityLv":2.0,
        "Disable":true,"LockTime":3,"Guid":null,"MergeBubble":{"Time":8},"MergeBox":null,
        "MergeCreator":{"Count":2,"Formulas":[{"Id":5,"Lv":1,"Count":3},null]}}}]})");
    ASSERT_TRUE(data);
    const MergeCellData& cell = *data->Cells[0];
    EXPECT_EQ(cell.X, 4);
    EXPECT_EQ(cell.Y, 1); // a float where an integer belongs is cut towards zero
    EXPECT_TRUE(cell.Unlock);
    ASSERT_TRUE(cell.Entity);
    const MergeEntityData& e = *cell.Entity;
    EXPECT_EQ(e.EntityId, 12);
    EXPECT_EQ(e.EntityLv, 2);
    EXPECT_TRUE(e.Disable);
    EXPECT_EQ(e.LockTime, 3.0f);
    // Null is accepted for a text and reads as empty, whereas a number in the same place makes the
    // file unreadable.
    EXPECT_EQ(e.Guid, "");
    ASSERT_TRUE(e.MergeBubble); // in a bubble again after the load
    EXPECT_EQ(e.MergeBubble->Time, 8.0f);
    EXPECT_FALSE(e.MergeBox);
    ASSERT_TRUE(e.MergeCreator);
    EXPECT_EQ(e.MergeCreator->Count, 2);
    // The null after the first formula is dropped, so two listed entries give one.
    ASSERT_EQ(e.MergeCreator->Formulas.size(), 1u);
    EXPECT_EQ(e.MergeCreator->Formulas[0].count(), 3);
}

// A member of the wrong type makes the file unreadable, named by its path, rather than half read (and then saved
// over with what could be read).
TEST(BoardSaveData, AMemberOfTheWrongTypeMakesTheBoardUnreadable) {
    // The brackets are balanced, so the syntax is valid and only the depth can be refused. An
    // array is also the wrong type for a cell, but the expected message shows that the depth is
    // reported first.
    const std::string deep = std::string(200, '[') + std::string(200, ']');
    struct Case {
        std::string text;
        const char* error;
    };
    // The index in a path is the position in the file, with skipped nulls counted: the 1 in
    // [null,1] is reported as Cells[1]. The value 1e12 is a proper number but lies beyond
    // 2147483647, so it is refused and not cut to fit.
    const Case cases[] = {
        {R"({"Cells":{}})", "Cells: an array was expected, found object"},
        {R"({"Cache":3})", "Cache: an array was expected, found number"},
        {R"({"InventorySlots":"9"})", "InventorySlots: a number was expected, found string"},
        {R"({"Cells":[null,1]})", "Cells[1]: an object was expected, found number"},
        {R"({"Cells":[{"X":4,"Y":"1"}]})", "Cells[0].Y: a number was expected, found string"},
        {R"({"Cells":[{"Unlock":1}]})", "Cells[0].Unlock: true or false was expected, found number"},
        {R"({"Cells":[{"Entity":[]}]})", "Cells[0].Entity: an object was expected, found array"},
        {R"({"Inventory":[{"Guid":7}]})", "Inventory[0].Guid: a text was expected, found number"},
        {R"({"Cache":[{"EntityId":1e12}]})", "Cache[0].EntityId: 1000000000000.0 does not fit a 32-bit integer"},
        {R"({"Cache":[{"MergeBox":3}]})", "Cache[0].MergeBox: an object was expected, found number"},
        {R"({"Cache":[{"MergeCreator":{"Formulas":[{"Id":5},"bad"]}}]})",
         "Cache[0].MergeCreator.Formulas[1]: an object was expected, found string"},
        {R"({"Cells":[{"Entity":{"MergeTimer":{"Time":true}}}]})",
         "Cells[0].Entity.MergeTimer.Time: a number was expected, found boolean"},
        {R"({"Cells":)" + deep + "}", "nested deeper than 128 levels"},
    };
    for (const Case& c : cases) {
        // Cutting the text keeps the trace short for the deeply nested case, which is over 400
        // characters long.
        SCOPED_TRACE(c.text.substr(0, 60));
        std::string error;
        EXPECT_EQ(BoardSaveData::FromText(c.text, &error), nullptr);
        // Searching for a part of the message leaves the reader free to put more words around it.
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

// Some of these are broken JSON, others are valid JSON whose top level is not an object. A null is
// refused here, although a null member inside a board reads as missing.
TEST(BoardSaveData, TextsThatAreNoBoardRecordGiveNothing) {
    for (const char* text : {"", "{", "[]", "42", "\"main\"", "null", "{\"Cells\":[}"}) {
        SCOPED_TRACE(text);
        std::string error;
        EXPECT_EQ(BoardSaveData::FromText(text, &error), nullptr);
        EXPECT_FALSE(error.empty());
    }
}

TEST(BoardSaveData, DisposeGivesEveryNestedRecordBackToItsPool) {
    auto board = FullBoard();
    // The counts are taken while the board still holds its records. Only the difference is
    // checked, because the pools may already hold idle records from earlier use.
    const int entities = ObjectPool::IdleCount<MergeEntityData>();
    const int cells = ObjectPool::IdleCount<MergeCellData>();
    const int creators = ObjectPool::IdleCount<MergeCreatorComponentData>();
    board.reset();
    // One item on a cell, one in each inventory, two in the cache.
    EXPECT_EQ(ObjectPool::IdleCount<MergeEntityData>(), entities + 5);
    EXPECT_EQ(ObjectPool::IdleCount<MergeCellData>(), cells + 2);
    EXPECT_EQ(ObjectPool::IdleCount<MergeCreatorComponentData>(), creators + 1);

    // A reused record starts clean, except SpawnTime, which every user overwrites.
    auto reused = TakeRecord<MergeEntityData>();
    // The items given back had ids, a Guid and in one case components, so zero, empty and null
    // here show that the record was cleared.
    EXPECT_EQ(reused->EntityId, 0);
    EXPECT_TRUE(reused->Guid.empty());
    EXPECT_FALSE(reused->MergeCreator);
    auto grid = TakeRecord<MergeGridData>();
    EXPECT_TRUE(grid->Cells.empty());
    // A fresh record has 0 slots. The minimum of five comes from reading a file, not from the
    // record, so code that makes a new board sets the count itself.
    EXPECT_EQ(grid->InventorySlots, 0);
    auto creator = TakeRecord<MergeCreatorComponentData>();
    EXPECT_EQ(creator->Count, 0);
    EXPECT_TRUE(creator->Formulas.empty());
}

TEST(BoardSaveData, FindCellSearchesTheSavedCells) {
    auto board = FullBoard();
    // The result points to a record the list still owns; it is not a copy and must not be released
    // by the caller.
    EXPECT_EQ(board->FindCell(3, 3), board->Cells[1].get());
    EXPECT_EQ(board->FindCell(2, 3), board->Cells[0].get());
    // This is the first cell's position with the coordinates swapped, so a search that mixed up X
    // and Y would find a cell here.
    EXPECT_EQ(board->FindCell(3, 2), nullptr);
}

class BoardFileTest : public Engine::Testing::EngineFixture {
protected:
    // The override replaces the engine fixture's set-up, so that has to be called explicitly, and
    // it comes before the save manager starts.
    void SetUp() override {
        EngineFixture::SetUp();
        SaveMgr::Init();
    }
    // Gives the full path, so that a test can look at the files directly and not through the save
    // code it is checking.
    std::string Path(std::string_view name) const { return SaveMgr::SaveFolder() + "/" + std::string(name); }
};

TEST_F(BoardFileTest, ABoardWrittenToItsFileReadsBack) {
    auto board = FullBoard();
    ASSERT_TRUE(BoardSaveData::WriteBoardFile("main", *board));
    BoardRecord<MergeGridData> back(BoardSaveData::ReadBoardFile("main"));
    ASSERT_TRUE(back);
    EXPECT_EQ(BoardSaveData::ToText(*back), BoardSaveData::ToText(*board));
    // A missing file and a damaged one both give null, so the caller cannot tell them apart by the
    // result. Only the damaged one logs an error, which the next check rules out.
    EXPECT_EQ(BoardSaveData::ReadBoardFile("massion"), nullptr); // no file: a new board, no error
    EXPECT_FALSE(Logs().Contains("MergeGridData", Engine::LogLevel::Error));
}

// Every kind of damage: logged with the file's name and why, kept aside as it was, and the board starts as new.
TEST_F(BoardFileTest, DamagedBoardFilesAreLoggedAndKeptAside) {
    // The cases fail at different stages: some are valid JSON with a wrong member type, one is too
    // deep, and the rest do not parse at all. All of them must end the same way.
    const std::string cases[] = {
        R"({"Cells":{}})",                                                     // a list of the wrong type
        R"({"Cells":[{"X":0,"Y":0,"Entity":{"EntityLv":"2"}}]})",              // a number of the wrong type
        "{\"Cells\":" + std::string(5000, '[') + std::string(5000, ']') + "}", // nested too deep
        R"({"Cells":[{"X":0)",                                                 // cut short
        "\x89PNG\r\n\x1a\n",                                                   // not JSON at all
    };
    for (const std::string& damaged : cases) {
        SCOPED_TRACE(damaged.substr(0, 40));
        // The log is emptied for each case, since the exact count of two errors would otherwise
        // include those of the cases before.
        Logs().Clear();
        ASSERT_TRUE(SaveMgr::WriteText("main", damaged));
        EXPECT_EQ(BoardSaveData::ReadBoardFile("main"), nullptr);
        EXPECT_EQ(Logs().Errors(), 2) << Logs().Dump(); // the reason, and where the file went
        EXPECT_TRUE(Logs().Contains("解析MergeGridData失败，fileName:main", Engine::LogLevel::Error));
        // The file is moved and not copied: its old name has to be free for the new board.
        EXPECT_FALSE(Engine::Files::Exists(Path("main")));
        // A missing copy turns into an empty text and fails the comparison, and the loop goes on
        // to the next case. The bytes must match exactly, line ends included.
        EXPECT_EQ(Engine::Files::ReadText(Path("main.bad")).value_or(""), damaged);
        // Without this, a copy left by one case would still be there for the next one.
        ASSERT_TRUE(Engine::Files::DeleteFile(Path("main.bad")));
    }
}

// The player's only copy survives: the damaged file is kept aside and named in the log, so the new board's
// first save cannot overwrite it.
TEST_F(BoardFileTest, AnUnreadableBoardFileIsKeptAsideBeforeTheBoardStartsAsNew) {
    const std::string damaged = R"({"Cells":[{"X":0,"Y":0,"Unlock":tru)";
    ASSERT_TRUE(SaveMgr::WriteText("main", damaged));

    EXPECT_EQ(BoardSaveData::ReadBoardFile("main"), nullptr);
    EXPECT_TRUE(Logs().Contains("解析MergeGridData失败，fileName:main", Engine::LogLevel::Error));
    EXPECT_TRUE(Logs().Contains("main.bad"));
    EXPECT_FALSE(Engine::Files::Exists(Path("main")));
    EXPECT_EQ(Engine::Files::ReadText(Path("main.bad")).value_or(""), damaged);

    // A record from the pool has 0 slots, which would read back as five; writing five makes the
    // value the same before and after.
    auto fresh = TakeRecord<MergeGridData>();
    fresh->InventorySlots = 5;
    ASSERT_TRUE(BoardSaveData::WriteBoardFile("main", *fresh));
    // Checked again after the save, because that is the moment at which the damaged text would be
    // lost if it were still under the board's name.
    EXPECT_EQ(Engine::Files::ReadText(Path("main.bad")).value_or(""), damaged);
    BoardRecord<MergeGridData> back(BoardSaveData::ReadBoardFile("main"));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->InventorySlots, 5);
}

} // namespace
} // namespace Game
