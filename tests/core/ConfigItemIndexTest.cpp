// The item group index of the configuration manager: it answers exactly what a scan of Items in file order answers
// (the first group of a repeated id), after the table is read, edited, saved, replaced or read again.
#include "core/config/ConfigMgr.h"
#include "core/config/MergeProtoUtils.h"

#include "testkit/ContextFixture.h"
#include "tests/engine/IoTestDir.h"

#include <google/protobuf/text_format.h>

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

namespace Game {
namespace {

using Engine::Testing::IoTestDir;

// Checks that ConfigMgr::GetItemGroup returns the very group object that a plain walk over Items
// finds first. ItemTable turns text into a table, Serialize turns that into the entity.bytes a
// manager reads, and ExpectScanAnswers compares lookup and walk for the ids in the table and a few
// others. The first test drives one manager through a chain of edits, each building on the one
// before; the others cover Reload and the phone's filtered table.
MergeProto::MergeEntityConfigGroupList ItemTable(const std::string& text) {
    MergeProto::MergeEntityConfigGroupList table;
    EXPECT_TRUE(google::protobuf::TextFormat::ParseFromString(text, &table)) << text;
    return table;
}

// Id 1001 stands at positions 0, 2 and 4, so an index that kept the last position would answer
// "third" instead of "wood". The temporary group 1002 sits early in the list, so leaving it out
// shifts the positions of the groups after it.
const char* const Items = R"(
  List { Id: 1001 Name: "wood" Group { Name: "twig" } Group { Name: "log" } }
  List { Id: 1002 Name: "temp" TempGroup: true }
  List { Id: 1001 Name: "shadowed" Group { Name: "never" } }
  List { Id: 1003 Name: "stone" Group { Name: "pebble" } }
  List { Id: 1001 Name: "third" }
)";

class ConfigItemIndexTest : public Engine::Testing::ContextFixture {
protected:
    IoTestDir folder;
    IoTestDir builtin;

    ConfigMgr::Options Desktop() {
        ConfigMgr::Options options;
        options.configFolder = folder.Path();
        options.builtinTablesDir = builtin.Path();
        options.mobile = false;
        options.desktopOrEditor = true;
        return options;
    }

    // What a scan in file order answers.
    static const MergeProto::MergeEntityConfigGroup* FirstMatch(const ConfigMgr& mgr, int id) {
        if (!mgr.Items) return nullptr;
        // The loop must bind by reference: the returned address points into Items, and a copy
        // would dangle and never equal the manager's answer.
        for (const auto& group : mgr.Items->list())
            if (group.id() == id) return &group;
        return nullptr;
    }

    // Every id of the table and a few missing ones answer the scan's group.
    static void ExpectScanAnswers(const ConfigMgr& mgr, const std::set<int>& extraIds, const char* what) {
        std::set<int> ids = extraIds;
        // Ids outside the table must give null on both sides; 0 and -1 also cover values that are
        // no ordinary id.
        ids.insert({0, -1, 4242});
        if (mgr.Items)
            for (const auto& group : mgr.Items->list())
                ids.insert(group.id());
        // Both sides are pointers, so an equal group at another position, such as a second 1001,
        // still fails.
        for (int id : ids)
            EXPECT_EQ(mgr.GetItemGroup(id), FirstMatch(mgr, id)) << what << ", id " << id;
    }

    static std::string NameOf(const ConfigMgr& mgr, int id) {
        const auto* group = mgr.GetItemGroup(id);
        return group ? group->name() : "none";
    }
};

TEST_F(ConfigItemIndexTest, AnswersTheFirstMatchAfterEveryEdit) {
    folder.Put("entity.bytes", MergeProtoUtils::Serialize(ItemTable(Items)));
    ConfigMgr mgr(Desktop());

    struct Step {
        const char* what;
        std::function<void(ConfigMgr&)> edit;
        int id;
        const char* name; // the answer for id after the edit
    };
    // The steps share one manager and run in order, so inserting or moving one changes the table
    // that later steps expect.
    const Step steps[] = {
        {"as read: the first of three groups 1001", [](ConfigMgr&) {}, 1001, "wood"},
        {"a group appended with a repeated id does not shadow the earlier one",
         [](ConfigMgr& m) {
             auto* group = m.Items->add_list();
             group->set_id(1003);
             group->set_name("late stone");
         },
         1003, "stone"},
        {"a group moved to the front (appended, then swapped) answers first",
         [](ConfigMgr& m) {
             auto* list = m.Items->mutable_list();
             auto* group = list->Add();
             group->set_id(1001);
             group->set_name("front");
             // Swapping neighbours from the end down to 0 carries the new group to the front and
             // shifts the others back by one, keeping their order.
             for (int i = list->size() - 1; i > 0; --i)
                 list->SwapElements(i, i - 1);
         },
         1001, "front"},
        {"the first group removed: the next one answers",
         [](ConfigMgr& m) { m.Items->mutable_list()->DeleteSubrange(0, 1); }, 1001, "wood"},
        {"an id changed in place, then saved",
         [](ConfigMgr& m) {
             // Changing an id in place leaves the list size as it was; the save that follows must
             // make the lookup see the new id.
             m.Items->mutable_list(0)->set_id(2001);
             m.SaveItemTable();
         },
         1001, "shadowed"},
        {"the changed id is found", [](ConfigMgr&) {}, 2001, "wood"},
        {"an earlier group given a later group's id in place, then invalidated",
         [](ConfigMgr& m) {
             // Position 0 now comes before "stone", the earlier answer for 1003.
             // InvalidateItemIndex is called here without a save.
             m.Items->mutable_list(0)->set_id(1003);
             m.InvalidateItemIndex();
         },
         1003, "wood"},
        {"a table of the same size assigned over Items, then saved",
         [](ConfigMgr& m) {
             auto table = *m.Items;
             // Adding 5000 keeps size and order, so 1001 becomes 6001, first held by "shadowed",
             // while "wood", now 1003, becomes 6003.
             for (auto& group : *table.mutable_list())
                 group.set_id(group.id() + 5000);
             *m.Items = table;
             m.SaveItemTable();
         },
         6001, "shadowed"},
        {"the old ids are gone", [](ConfigMgr&) {}, 1001, "none"},
        {"the table cleared", [](ConfigMgr& m) { m.Items->clear_list(); }, 6001, "none"},
        {"no table at all", [](ConfigMgr& m) { m.Items.reset(); }, 6001, "none"},
    };
    for (const Step& step : steps) {
        step.edit(mgr);
        EXPECT_EQ(NameOf(mgr, step.id), step.name) << step.what;
        // The step's id is passed in because the edit may have removed it from the table, and a
        // stale index entry would show just there.
        ExpectScanAnswers(mgr, {step.id}, step.what);
    }
    EXPECT_EQ(logs.Errors(), 0) << logs.Dump();
}

TEST_F(ConfigItemIndexTest, ReloadReadsEveryTableAgain) {
    folder.Put("entity.bytes", MergeProtoUtils::Serialize(ItemTable(Items)));
    folder.Put("level.bytes", MergeProtoUtils::Serialize(MergeProto::MergeLevelsConfig()));
    ConfigMgr mgr(Desktop());
    EXPECT_EQ(NameOf(mgr, 1001), "wood");
    // Levels count from 0, so level 1 is the second Group of "wood".
    EXPECT_EQ(mgr.GetItemConfig(1001, 1)->name(), "log");
    EXPECT_EQ(mgr.GetLevelConfig(1), nullptr); // read now and kept

    // The editor's file is replaced behind the manager's back: nothing changes until the reload.
    folder.Put("entity.bytes", MergeProtoUtils::Serialize(ItemTable(R"(
        List { Id: 1003 Name: "new stone" }
        List { Id: 1001 Name: "new wood" Group { Name: "plank" } }
        List { Id: 1001 Name: "new shadowed" })")));
    MergeProto::MergeLevelsConfig levels;
    levels.add_levels()->set_lv(1);
    folder.Put("level.bytes", MergeProtoUtils::Serialize(levels));
    // The file already holds the new table, yet the answer comes from the one in memory.
    EXPECT_EQ(NameOf(mgr, 1001), "wood");

    mgr.Reload();
    EXPECT_EQ(NameOf(mgr, 1001), "new wood");
    EXPECT_EQ(NameOf(mgr, 1003), "new stone");
    EXPECT_EQ(NameOf(mgr, 1002), "none");
    EXPECT_EQ(mgr.GetItemConfig(1001, 0)->name(), "plank");
    // The new group 1001 has a single level, so level 1 must not reach the old "log".
    EXPECT_EQ(mgr.GetItemConfig(1001, 1), nullptr);
    // The level table was first read empty; a non-null answer shows that Reload also drops tables
    // read on demand.
    EXPECT_NE(mgr.GetLevelConfig(1), nullptr);
    ExpectScanAnswers(mgr, {}, "after the reload");
}

TEST_F(ConfigItemIndexTest, PhoneLeavesOutTemporaryGroups) {
    // The table goes to the built-in folder because a phone does not read the working folder.
    builtin.Put("entity.bytes", MergeProtoUtils::Serialize(ItemTable(Items)));
    ConfigMgr::Options options = Desktop();
    options.mobile = true;
    options.desktopOrEditor = false;
    ConfigMgr mgr(options);
    EXPECT_EQ(NameOf(mgr, 1002), "none");
    EXPECT_EQ(NameOf(mgr, 1003), "stone"); // positions after the removed group are right
    // 1002 is named explicitly: its group has left Items, so the walk that collects ids no longer
    // finds it.
    ExpectScanAnswers(mgr, {1002}, "phone");
}

} // namespace
} // namespace Game
