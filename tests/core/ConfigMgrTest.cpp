// The configuration manager: where tables come from (working folder, built-in resources, the compiled tables),
// first-match lookups, damaged tables, unsafe board names and tables written back by the editor.
#include "core/config/ConfigMgr.h"
#include "core/config/MergeProtoUtils.h"

#include "engine/io/Assets.h"
#include "testkit/ContextFixture.h"
#include "tests/engine/IoTestDir.h"

#include <google/protobuf/text_format.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace Game {
namespace {

using Engine::Testing::IoTestDir;

// Exercises ConfigMgr against temporary folders that stand for the editor's working folder and the
// built-in tables. Table turns text into the bytes of a table file, the fixture places them as a
// folder file, a registered text resource or a compiled table, and Make builds a manager that
// loads from them. Files normally have to be in place before Make or before the first lookup,
// since the manager keeps what it has read, including that something was missing. Many tests also
// count log entries, because bad input is reported through the log and not by exceptions.
template <class T> std::string Table(const std::string& text) {
    T message;
    EXPECT_TRUE(google::protobuf::TextFormat::ParseFromString(text, &message)) << text;
    return MergeProtoUtils::Serialize(message);
}

// Both folders belong to one test, so several managers made in it see the same files. This is how
// tests compare platforms or read back what another manager wrote.
class ConfigMgrTest : public Engine::Testing::ContextFixture {
protected:
    IoTestDir folder;  // the working configuration folder
    IoTestDir builtin; // files of built-in text resources

    ConfigMgr::Options Desktop() {
        ConfigMgr::Options options;
        options.configFolder = folder.Path();
        options.builtinTablesDir = builtin.Path();
        options.mobile = false;
        options.desktopOrEditor = true;
        return options;
    }
    ConfigMgr::Options Phone() {
        // Only the two platform flags differ from Desktop; the working folder is still passed, so
        // a test can show that a phone ignores it.
        ConfigMgr::Options options = Desktop();
        options.mobile = true;
        options.desktopOrEditor = false;
        return options;
    }
    std::unique_ptr<ConfigMgr> Make(ConfigMgr::Options options) { return std::make_unique<ConfigMgr>(options); }
    std::unique_ptr<ConfigMgr> Make() { return Make(Desktop()); }

    // Registers a built-in text resource "Config/<stem>" the way the manifest's texts list does.
    void AddResource(const std::string& stem, const std::string& bytes) {
        // The file lies under res/ with another ending, so it cannot be found as a compiled table
        // by name. A hit must come through the registered resource.
        builtin.Put("res/" + stem + ".bin", bytes);
        ctx.assets->AddText({"Config/" + stem, builtin / ("res/" + stem + ".bin")});
    }
};

// Tags in a group are positions in the table's own tag list: "wood" has 1, which is "Rare", and
// "stone" has 0, which is "Upgrade". Id 1001 appears twice, so first-match lookups can be told
// from last-match ones.
const char* const ItemTable = R"(
  Tags: "Upgrade" Tags: "Rare"
  List { Id: 1001 Name: "wood" Tags: 1 Group { Name: "twig" } Group { Name: "log" Desc: "heavy" CreatorComp {} } }
  List { Id: 1002 Name: "temp" TempGroup: true Group { Name: "draft" } }
  List { Id: 1001 Name: "shadowed" Group { Name: "never" } }
  List { Id: 1003 Name: "stone" Tags: 0 Group { Name: "pebble" } }
)";

TEST_F(ConfigMgrTest, ShippedTablesAndDefaultsWithoutAnyFile) {
    ConfigMgr::Options options = Desktop();
    // The working folder stays empty, so everything checked below comes from the built tables or
    // from defaults.
    options.builtinTablesDir = ConfigMgr::DefaultBuiltinTablesDir(); // the build's compiled tables
    auto mgr = Make(options);

    ASSERT_TRUE(mgr->Boards);
    ASSERT_EQ(mgr->Boards->list_size(), 2);
    EXPECT_EQ(mgr->Boards->list(0), "main");
    EXPECT_EQ(mgr->Boards->list(1), "massion");

    ASSERT_TRUE(mgr->Map);
    ASSERT_EQ(mgr->Map->blocks_size(), 24);
    EXPECT_EQ(mgr->Map->blocksize(), 1543);
    EXPECT_EQ(mgr->Map->blocks(0).resname(), "map_bg_0_0");
    EXPECT_EQ(mgr->Map->blocks(3).resname(), "map_bg_0_3");
    // Names run through the second number first, four to a row: block 3 is 0_3 and block 4 is 1_0,
    // which makes six rows of the 24 blocks.
    EXPECT_EQ(mgr->Map->blocks(4).resname(), "map_bg_1_0");
    ASSERT_TRUE(mgr->Items && mgr->Buildings);
    EXPECT_EQ(mgr->Items->serial(), 1067); // the shipped item table
    EXPECT_EQ(mgr->Buildings->groups_size(), 9);
    ASSERT_TRUE(mgr->Decorations && mgr->MapTexts && mgr->MiniGames && mgr->UnknownArea);
    // Joins two tables: the building group gives the key, and the map text table gives the text
    // for language position 3.
    EXPECT_EQ(mgr->GetMapText(mgr->GetBuildingGroup(99)->namekey(), 3), "奶奶的面包房");
    EXPECT_EQ(mgr->GetMiniGame(99)->role(), "Chef");
    // Also shows that starting with an empty working folder is a normal case and not an error.
    EXPECT_EQ(logs.Errors(), 0) << logs.Dump();
}

TEST_F(ConfigMgrTest, SourceOfATableByPlatform) {
    // The same table is placed in all three sources with different content, so the name read back
    // tells which source was used.
    folder.Put("grid_list.bytes", Table<MergeProto::GridNames>(R"(List: "folder")"));
    AddResource("grid_list", Table<MergeProto::GridNames>(R"(List: "resource")"));
    builtin.Put("grid_list.bytes", Table<MergeProto::GridNames>(R"(List: "compiled")"));
    builtin.Put("entity.bytes", Table<MergeProto::MergeEntityConfigGroupList>("List { Id: 7 }"));

    auto desktop = Make(Desktop());
    // The order on desktop is folder, then resource, then compiled table; a phone starts at the
    // resource.
    EXPECT_EQ(desktop->Boards->list(0), "folder");
    auto phone = Make(Phone());
    EXPECT_EQ(phone->Boards->list(0), "resource"); // the folder is never read on a phone
    // A table the manifest does not list comes from the compiled tables.
    EXPECT_NE(phone->GetItemGroup(7), nullptr);
    // preferFolder false skips the folder on desktop too.
    EXPECT_EQ(MergeProtoUtils::DeSerialize<MergeProto::GridNames>(*desktop->ReadConfigBytes("grid_list.bytes", false))
                  ->list(0),
              "resource");
    // A missing table is nullopt as bytes but an empty string as text, so only the first form
    // tells missing from empty.
    EXPECT_EQ(desktop->ReadConfigBytes("nothing.bytes", true), std::nullopt);
    EXPECT_EQ(desktop->ReadConfigText("nothing.bytes", true), "");
}

TEST_F(ConfigMgrTest, TempGroupsOnlyOnDesktop) {
    // Both sources hold the same table, so a difference between the managers can come only from
    // the platform.
    folder.Put("entity.bytes", Table<MergeProto::MergeEntityConfigGroupList>(ItemTable));
    AddResource("entity", Table<MergeProto::MergeEntityConfigGroupList>(ItemTable));
    auto desktop = Make(Desktop());
    auto phone = Make(Phone());
    EXPECT_NE(desktop->GetItemGroup(1002), nullptr);
    EXPECT_EQ(phone->GetItemGroup(1002), nullptr);
    // Four groups less the temporary one. The repeated 1001 stays and the order is kept, so
    // filtering does not also remove duplicates.
    ASSERT_EQ(phone->Items->list_size(), 3);
    EXPECT_EQ(phone->Items->list(0).name(), "wood");
    EXPECT_EQ(phone->Items->list(1).name(), "shadowed");
    EXPECT_EQ(phone->Items->list(2).name(), "stone");
}

TEST_F(ConfigMgrTest, LookupsAnswerTheFirstMatchOrNothing) {
    folder.Put("entity.bytes", Table<MergeProto::MergeEntityConfigGroupList>(ItemTable));
    folder.Put("level.bytes",
               Table<MergeProto::MergeLevelsConfig>("Levels { Lv: 2 Exp: 10 } Levels { Lv: 2 Exp: 99 }"));
    // The later node for the same item has more names than the first. Asking for position 2 must
    // give nothing rather than borrow the third name from it.
    folder.Put("entity_lan.bytes", Table<MergeProto::MergeEntityLanguage>(R"(
        Lans { EntityId: 1001 EntityLv: 0 Names: "Twig" Names: "Zweig" Descs: "small" }
        Lans { EntityId: 1001 EntityLv: 0 Names: "later" Names: "later" Names: "later" })"));
    folder.Put("group_lan.bytes", Table<MergeProto::MergeGroupLanguage>(R"(Groups { GroupId: 1001 Lans: "Wood" })"));
    folder.Put("guide_lan.bytes", Table<MergeProto::MergeGuideLanguage>(R"(
        Lans { Key: "g1" Descs: "en" } Lans { Key: "g1" Descs: "en2" Descs: "de2" })"));
    folder.Put("category_lan.bytes",
               Table<MergeProto::MergeCategoryLanguage>(R"(Lans { Key: "c" Names: "Cat" Descs: "Desc" })"));
    // Map texts follow another rule than the other texts: a node with too few translations is
    // passed over, so position 1 comes from the second node, while position 0 still comes from the
    // first.
    folder.Put("map_language.bytes", Table<MergeProto::MapLanguage>(R"(
        Nodes { Key: "m" Translation: "short" } Nodes { Key: "m" Translation: "a" Translation: "b" })"));
    folder.Put("guide.bytes", Table<MergeProto::MergeGuideList>("List { ID: 5 Name: \"first\" } List { ID: 5 }"));
    // Dialogs 1 and 3 share group 3 although dialog 2 stands between them, so grouping must not
    // rely on neighbours.
    folder.Put("dialog.bytes", Table<MergeProto::DialogList>(
                                   "List { ID: 1 GroupId: 3 } List { ID: 2 GroupId: 4 } List { ID: 3 GroupId: 3 }"));
    folder.Put("mini_game.bytes", Table<MergeProto::MiniGameConfigList>(R"(List { ID: 9 Res: "a" } List { ID: 9 })"));
    auto mgr = Make();
    const auto text = [](std::string s) { return s; };

    struct Case {
        const char* what;
        std::string got;
        std::string want;
    };
    // The answers are collected while this array is built, before the first comparison. No file
    // exists for guide groups, orders, categories or buildings, so those rows cover lookups in
    // missing tables. Item names fall back to the item table when there is no translation, but
    // group names do not: 1003 gives "" although its group is called "stone". An empty CreatorComp
    // {} is enough to make an item a generator, because its presence counts.
    const Case cases[] = {
        {"group first match", mgr->GetItemGroup(1001) ? mgr->GetItemGroup(1001)->name() : "none", "wood"},
        {"missing group", mgr->GetItemGroup(4242) ? "found" : "none", "none"},
        {"item level", mgr->GetItemConfig(1001, 1) ? mgr->GetItemConfig(1001, 1)->name() : "none", "log"},
        {"level past the chain", mgr->GetItemConfig(1001, 2) ? "found" : "none", "none"},
        {"negative level", mgr->GetItemConfig(1001, -1) ? "found" : "none", "none"},
        {"player level first match", mgr->GetLevelConfig(2) ? std::to_string(mgr->GetLevelConfig(2)->exp()) : "none",
         "10"},
        {"missing player level", mgr->GetLevelConfig(3) ? "found" : "none", "none"},
        {"translation", mgr->GetItemTranslation(1001, 0, 1, true), "Zweig"},
        {"translation too short, later node not used", mgr->GetItemTranslation(1001, 0, 2, true), ""},
        {"name from translation", mgr->GetItemName(1001, 0), "Twig"},
        {"name falls back to config", mgr->GetItemName(1001, 1), "log"},
        {"desc falls back to config", mgr->GetItemDesc(1001, 1), "heavy"},
        {"name of missing item", mgr->GetItemName(5, 5), ""},
        {"group name", mgr->GetGroupName(1001, 0), "Wood"},
        {"group name, no fallback", mgr->GetGroupName(1003, 0), ""},
        {"guide text first node only", mgr->GetGuideText("g1", 1), ""},
        {"guide text", mgr->GetGuideText("g1", 0), "en"},
        {"category desc", mgr->GetCategoryText("c", 0, false), "Desc"},
        {"category missing language", mgr->GetCategoryText("c", 1, true), ""},
        {"map text skips short node", mgr->GetMapText("m", 1), "b"},
        {"map text first match", mgr->GetMapText("m", 0), "short"},
        {"map text missing key", mgr->GetMapText("x", 0), ""},
        {"guide first match", mgr->GetGuide(5) ? mgr->GetGuide(5)->name() : "none", "first"},
        {"missing table: guide groups", mgr->GetGuideGroups() ? "found" : "none", "none"},
        {"missing table: order list", mgr->GetOrderList("nope") ? "found" : "none", "none"},
        {"missing table: category", std::to_string(mgr->GetCategories().size()), "0"},
        {"missing table: building", mgr->GetBuilding(1, 0) ? "found" : "none", "none"},
        {"dialogue group", std::to_string(mgr->GetDialogs(3) ? mgr->GetDialogs(3)->size() : 0), "2"},
        {"missing dialogue group", mgr->GetDialogs(8) ? "found" : "none", "none"},
        {"mini game first match", mgr->GetMiniGame(9) ? mgr->GetMiniGame(9)->res() : "none", "a"},
        {"tag name", mgr->GetTagName(1), "Rare"},
        {"tag name out of range", mgr->GetTagName(2), ""},
        {"upgrade chain", text(mgr->IsUpgradeChain(1003) ? "yes" : "no"), "yes"},
        {"not an upgrade chain", text(mgr->IsUpgradeChain(1001) ? "yes" : "no"), "no"},
        {"unknown tag", text(mgr->HasTag(1001, "Gone") ? "yes" : "no"), "no"},
        {"generator", text(ConfigMgr::IsGenerator(mgr->GetItemConfig(1001, 1)) ? "yes" : "no"), "yes"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.want) << c.what;

    // Starting at -1 shows that a hit writes both outputs and, below, that a miss sets both to 0.
    // Level 0 is also a valid answer, so callers must go by the returned bool.
    int id = -1, level = -1;
    EXPECT_TRUE(mgr->FindItemKey(mgr->GetItemConfig(1003, 0), id, level));
    EXPECT_EQ(id, 1003);
    EXPECT_EQ(level, 0);
    MergeProto::MergeEntityConfig copy = *mgr->GetItemConfig(1003, 0);
    EXPECT_FALSE(mgr->FindItemKey(&copy, id, level)); // the same object, not an equal one
    EXPECT_EQ(id, 0);
    EXPECT_EQ(level, 0);

    int visits = 0;
    mgr->ForEachItemConfig([&](int, int, const MergeProto::MergeEntityConfig&) {
        if (++visits == 2) throw std::runtime_error("bad visitor");
    });
    // The table has five levels: two in "wood" and one in each of the other three groups.
    EXPECT_EQ(visits, 5); // a throwing action is logged and the walk goes on
    // The visitor's exception is the only error of the whole test, so the missing tables and
    // failed lookups above log none.
    EXPECT_EQ(logs.Errors(), 1) << logs.Dump();
}

TEST_F(ConfigMgrTest, TownMapBuildings) {
    folder.Put("building.bytes", Table<MergeProto::MapBuildingConfigGroupList>(R"(
        Groups { ID: 1
          List { ID: 10 Stages { DialogID: 100 } Stages { DialogID: 101 CostMoney: 5 CostMaterial3: 2 } }
          List { ID: 11 Stages { DialogID: 110 } Stages { DialogID: 0 } Stages { DialogID: 112 } }
          List { ID: 12 Stages { DialogID: 120 } } })"));
    auto mgr = Make();
    // Building positions are clamped to the list: 99 gives the last building and -1 the first.
    EXPECT_EQ(mgr->GetBuilding(1, 99)->id(), 12);
    EXPECT_EQ(mgr->GetBuilding(1, -1)->id(), 10);
    // Stage positions are not clamped: the first building has stages 0 and 1, so 2 gives null.
    EXPECT_EQ(mgr->GetBuildingStage(1, 0, 2), nullptr);
    // Asking for building 1, stage 0 lists the dialogs up to and including that point: both stages
    // of building 0, then the first of building 1. Each entry holds group, building, stage and
    // dialog id.
    EXPECT_EQ(mgr->GetBuildingDialogs(1, 1, 0),
              (std::vector<BuildingDialogRef>{{1, 0, 0, 100}, {1, 0, 1, 101}, {1, 1, 0, 110}}));
    EXPECT_TRUE(mgr->GetBuildingDialogs(2, 1, 0).empty());
    // Only resources with a cost appear, so the caller gets two entries and not one for each kind
    // of material.
    EXPECT_EQ(ConfigMgr::GetStageCosts(mgr->GetBuildingStage(1, 0, 1)),
              (std::vector<StageCost>{{ResourceType::Money, 5}, {ResourceType::BuildingMaterial3, 2}}));
    EXPECT_TRUE(ConfigMgr::GetStageCosts(nullptr).empty());
}

TEST_F(ConfigMgrTest, OrderListsAreCachedPerName) {
    auto mgr = Make();
    EXPECT_EQ(mgr->GetOrderList("first"), nullptr);
    // The file is written after the first request, which has already stored the list as missing;
    // only ReloadOrders makes the manager look again.
    folder.Put("first.order.bytes", Table<MergeProto::MergeOrderListConfig>(R"(
        Orders { ID: 1 Demands { ID: 1001 Lv: 2 Count: 1 } Demands { ID: 1003 Lv: 0 Count: 0 } }
        Orders { ID: 2 Demands { ID: 1001 Lv: 2 Count: 3 } Demands { ID: 1001 Lv: 1 Count: 1 } })"));
    EXPECT_EQ(mgr->GetOrderList("first"), nullptr); // the missing list is remembered
    mgr->ReloadOrders("first");
    ASSERT_NE(mgr->GetOrderList("first"), nullptr);
    EXPECT_EQ(mgr->GetOrderList("first")->size(), 2);
    // Each item and level pair appears once, in the order first met. The second demand for (1001,
    // 2) adds nothing, and 1003 with a count of 0 is left out.
    EXPECT_EQ(mgr->GetOrderDemandItems("first"), (std::vector<IntPoint2>{{1001, 2}, {1001, 1}}));
}

TEST_F(ConfigMgrTest, DamagedTableIsLoggedAndReadAsEmpty) {
    const std::string good = Table<MergeProto::MergeEntityConfigGroupList>(ItemTable);
    struct Case {
        const char* what;
        std::string bytes;
        bool logged;
    };
    const Case cases[] = {
        {"garbage", std::string("\xff\xff\xff\xff\x0f garbage", 14), true},
        {"truncated", good.substr(0, good.size() / 2), true},
        {"empty", "", true}, // a table never serialises to nothing: emptied or cut at its start
    };
    for (const Case& c : cases) {
        // The same bytes go into a table read at start-up and one read on first use, so both ways
        // of loading are covered.
        folder.Put("entity.bytes", c.bytes);
        folder.Put("level.bytes", c.bytes);
        // Clearing has to come before Make, because the item table is read and reported during
        // construction.
        logs.Clear();
        std::unique_ptr<ConfigMgr> mgr;
        ASSERT_NO_THROW(mgr = Make()) << c.what;
        // A damaged table becomes an empty one and not a missing one, so code that uses Items
        // needs no extra check after a failed read.
        ASSERT_TRUE(mgr->Items) << c.what;
        EXPECT_EQ(mgr->Items->list_size(), 0) << c.what;
        // This lookup triggers the reading of level.bytes, so it has to stand before the log check
        // for that file.
        EXPECT_EQ(mgr->GetLevelConfig(1), nullptr) << c.what;
        EXPECT_EQ(logs.Contains("entity.bytes"), c.logged) << c.what << "\n" << logs.Dump();
        EXPECT_EQ(logs.Contains("level.bytes"), c.logged) << c.what << "\n" << logs.Dump();
        EXPECT_NE(mgr->Boards, std::nullopt) << c.what; // the rest of the start-up goes on
    }
}

TEST_F(ConfigMgrTest, UnsafeBoardNamesAreRefused) {
    IoTestDir outside;
    ConfigMgr::Options options = Desktop();
    // The configuration folder lies one level below the temporary folder, so "../victim" would
    // point at the file written next.
    options.configFolder = outside.Path() + "Config/";
    outside.Put("victim.grid.bytes", "keep");
    auto mgr = Make(options);
    // The names cover a parent path, a slash, empty text, a space, bare dots and a dot inside an
    // otherwise ordinary name.
    const std::string names[] = {"../victim", "a/b", "", "sp ace", "..", "main.grid"};
    for (const std::string& name : names) {
        logs.Clear();
        EXPECT_FALSE(mgr->AddBoard(name)) << name;
        mgr->RemoveBoard(name);
        EXPECT_EQ(mgr->GetGridConfig(name, true), std::nullopt) << name;
        MergeProto::MergeGridConfig grid;
        mgr->SaveGridConfig(&grid, name);
        EXPECT_EQ(mgr->GetOrderList(name), nullptr) << name;
        // Five calls take the name, and each of them has to report the refusal itself.
        EXPECT_GE(logs.Errors(), 5) << name << "\n" << logs.Dump();
        EXPECT_TRUE(logs.Contains("unsafe name")) << name;
    }
    // The content is compared, so both deleting and overwriting the file would show.
    EXPECT_EQ(outside.Get("victim.grid.bytes"), "keep");
    EXPECT_EQ(mgr->Boards->list_size(), 0);
    // is_empty throws for a path that does not exist, so the folder has to be there and hold
    // nothing.
    EXPECT_TRUE(std::filesystem::is_empty(outside.Path() + "Config/"));
}

TEST_F(ConfigMgrTest, EditorWritesReadBack) {
    AddResource("old.grid", Table<MergeProto::MergeGridConfig>("Width: 1 Height: 1"));
    auto mgr = Make();
    // A name already used by a built-in grid is refused even though the working folder has no such
    // file, and the board list stays as it was.
    EXPECT_FALSE(mgr->AddBoard("old")); // the built-in resource exists
    EXPECT_EQ(mgr->Boards->list_size(), 0);

    ASSERT_TRUE(mgr->AddBoard("extra"));
    // AddBoard writes a grid file at once, so the name is taken before the first SaveGridConfig.
    EXPECT_FALSE(mgr->AddBoard("extra")); // its grid file now exists
    MergeProto::MergeGridConfig grid;
    grid.set_width(2);
    grid.set_height(2);
    // Only the last of the four cells is blocked, so a grid read back in the wrong order shows up.
    for (int i = 0; i < 4; ++i)
        grid.add_cells()->set_block(i == 3);
    mgr->SaveGridConfig(&grid, "extra");

    // With no item file, Items is present but empty, so the new group lands at position 0, which
    // the next line relies on.
    mgr->Items->add_list()->set_id(2001);
    mgr->Items->mutable_list(0)->add_group()->set_name("new item");
    mgr->SaveItemTable();

    // A second manager on the same folder has to read the files, since the first one would answer
    // from memory.
    auto again = Make();
    ASSERT_EQ(again->Boards->list_size(), 1);
    EXPECT_EQ(again->Boards->list(0), "extra");
    auto read = again->GetGridConfig("extra", true);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->width(), 2);
    // Cells are stored row by row: row 1, column 1 at width 2 is position 3, the blocked one.
    EXPECT_TRUE(read->cells(1 * read->width() + 1).block()); // cell (1, 1)
    EXPECT_EQ(again->GetItemName(2001, 0), "new item");

    again->RemoveBoard("extra");
    EXPECT_FALSE(folder.Has("extra.grid.bytes"));
    // This has to come before the next Make, which logs an error on purpose. The refused AddBoard
    // calls above do not count as errors.
    EXPECT_EQ(logs.Errors(), 0) << logs.Dump();
    // The last board removed leaves an empty board list: a game with no board, which is logged.
    EXPECT_EQ(Make()->Boards->list_size(), 0);
    EXPECT_TRUE(logs.Contains("grid_list.bytes is empty", Engine::LogLevel::Error)) << logs.Dump();
}

TEST_F(ConfigMgrTest, FailedWriteIsReportedAndKeepsTheTable) {
    ConfigMgr::Options options = Desktop();
    // A plain file takes the place of a parent folder, so creating the configuration folder under
    // it fails, and so does every write there.
    folder.Put("blocker", "a file where the folder should be");
    options.configFolder = folder / "blocker/Config/";
    auto mgr = Make(options);
    // Messages from start-up are dropped, so the notice checked below must come from AddBoard.
    logs.Clear();
    // The return value tells whether the name was accepted and not whether the file was written;
    // the failed write shows only in the log.
    EXPECT_TRUE(mgr->AddBoard("extra")); // the in-memory list keeps the board
    EXPECT_EQ(mgr->Boards->list(0), "extra");
    EXPECT_TRUE(logs.Contains("DeviceNoSpaceNotice")) << logs.Dump();
}

} // namespace
} // namespace Game
