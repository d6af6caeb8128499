/*
 * Drives SaveMgr against a real save folder and preference store. Typed values go into the
 * preferences under their key's name, while records go into files in the save folder. A write can
 * be read back through SaveMgr at once, and Flush is what commits pending changes to disk. Files
 * that cannot be used are kept under a .bad name, and a failed write shows a notice through a
 * hook. SaveMgr is used through static functions, so its hooks have to be cleared after a test.
 * The last tests run the start-up steps for a first start and for an update.
 */
#include "core/GameClock.h"
#include "core/SaveMgr.h"
#include "core/StaticHelpers.h"
#include "engine/io/Files.h"
#include "engine/io/PrefStore.h"
#include "testkit/EngineFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>

namespace Game {
namespace {

namespace fs = std::filesystem;
using Key = PlayerDataKey;

class SaveStoreTest : public Engine::Testing::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        SaveMgr::Init();
        // The hook captures this and records the key of every notice, so tests can check both
        // which notice was shown and how often.
        SaveMgr::SetNoticeHook([this](std::string_view key) { notices.emplace_back(key); });
    }
    // The hooks refer to this fixture or to a recorder that lived inside the test body and is gone
    // by now. They are emptied before the base tears down, so nothing can call into them.
    void TearDown() override {
        SaveMgr::SetNoticeHook({});
        SaveMgr::SetStartHooks({});
        EngineFixture::TearDown();
    }

    // Joins the path by hand and touches nothing, whereas SaveMgr::GetFilePath also needs the
    // folder to be available and refuses some names.
    std::string Path(std::string_view name) const { return SaveMgr::SaveFolder() + "/" + std::string(name); }
    static std::string Contents(const std::string& path) { return Engine::Files::ReadText(path).value_or("<none>"); }
    // Places a file without going through SaveMgr, as if an earlier run had left it there.
    void PutRaw(std::string_view name, std::string_view text) {
        ASSERT_TRUE(Engine::Files::CreateDir(SaveMgr::SaveFolder()));
        ASSERT_TRUE(Engine::Files::WriteText(Path(name), text));
    }

    std::vector<std::string> notices;
};

TEST_F(SaveStoreTest, KeyNamesAreTheKeysNames) {
    EXPECT_EQ(SaveMgr::KeyName(Key::CurLevel), "CurLevel");
    EXPECT_EQ(SaveMgr::KeyName(Key::EnergyRecoverTime), "EnergyRecoverTime");
    EXPECT_EQ(SaveMgr::KeyName(Key::CostBuildingMaterial4), "CostBuildingMaterial4");
    // Two of the numbers are pinned, so a key inserted in front of them is noticed.
    EXPECT_EQ(static_cast<int>(Key::CurVersion), 114);
    EXPECT_EQ(static_cast<int>(Key::DailyCostDiamond), 187);
    SaveMgr::SetInt(Key::CurLevel, 3);
    // The key's name is what the value is stored under. Renaming a key would leave a player's
    // saved value behind under the old name.
    EXPECT_EQ(Ctx().prefs->ReadInt("CurLevel"), 3);
}

TEST_F(SaveStoreTest, TypedValuesRoundTripAndDefaults) {
    EXPECT_FALSE(SaveMgr::HasKey(Key::CurMoney));
    EXPECT_EQ(SaveMgr::GetInt(Key::CurMoney), 0);
    EXPECT_FALSE(SaveMgr::GetBool(Key::UnlockBubble));
    EXPECT_EQ(SaveMgr::GetFloat(Key::GameTime), 0.0f);
    EXPECT_EQ(SaveMgr::GetString(Key::CurVersion), "");
    EXPECT_EQ(SaveMgr::GetDateTime(Key::PayTime), DateTime::MinValue());

    SaveMgr::SetInt(Key::CurMoney, -12);
    SaveMgr::SetBool(Key::UnlockBubble, true);
    SaveMgr::SetFloat(Key::GameTime, 12.5f);
    SaveMgr::SetString(Key::CurVersion, "1.9.2");
    // The three extra ticks make sure that the full precision is stored, and not only whole
    // seconds or milliseconds.
    const DateTime when = DateTime::Make(2024, 2, 29, 23, 59, 58, 7).AddTicks(3);
    SaveMgr::SetDateTime(Key::PayTime, when);
    EXPECT_TRUE(SaveMgr::HasKey(Key::CurMoney));
    EXPECT_EQ(SaveMgr::GetInt(Key::CurMoney), -12);
    EXPECT_TRUE(SaveMgr::GetBool(Key::UnlockBubble));
    // A bool has no form of its own in the preferences: true is stored as the integer 1.
    EXPECT_EQ(Ctx().prefs->ReadInt("UnlockBubble"), 1);
    EXPECT_EQ(SaveMgr::GetFloat(Key::GameTime), 12.5f);
    EXPECT_EQ(SaveMgr::GetString(Key::CurVersion), "1.9.2");
    EXPECT_EQ(SaveMgr::GetDateTime(Key::PayTime).Ticks(), when.Ticks());
    EXPECT_EQ(Ctx().prefs->ReadString("PayTime"), when.ToTickText());

    SaveMgr::DeleteKey(Key::CurMoney);
    EXPECT_FALSE(SaveMgr::HasKey(Key::CurMoney));
}

TEST_F(SaveStoreTest, ValuesOfTheWrongFormReadAsDefaults) {
    // The stored type counts, not what the text looks like: the text 7 under an integer key reads
    // as 0.
    Ctx().prefs->WriteString("CurLevel", "7");
    Ctx().prefs->WriteInt("CurVersion", 3);
    Ctx().prefs->WriteInt("DisableGuide", 2);
    Ctx().prefs->WriteString("GameTime", "1.5");
    EXPECT_EQ(SaveMgr::GetInt(Key::CurLevel), 0);
    EXPECT_EQ(SaveMgr::GetString(Key::CurVersion), "");
    // The stored 2 reads as true, although SetBool itself writes 1.
    EXPECT_TRUE(SaveMgr::GetBool(Key::DisableGuide));
    EXPECT_EQ(SaveMgr::GetFloat(Key::GameTime), 0.0f);
    // A negative number, trailing letters and a number too large for 64 bits all count as no date
    // and read as MinValue.
    for (const char* text : {"abc", "", "-5", "12x", "99999999999999999999"}) {
        Ctx().prefs->WriteString("PayTime", text);
        EXPECT_EQ(SaveMgr::GetDateTime(Key::PayTime), DateTime::MinValue()) << text;
        EXPECT_EQ(Ctx().prefs->ReadString("PayTime"), text) << "never repaired in place";
    }
}

TEST_F(SaveStoreTest, IntListsParsePiecesAsZeroWhenBad) {
    struct Case {
        const char* stored;
        std::vector<std::int32_t> expected;
    };
    // A bad piece becomes 0 and keeps its place, so 3,,x,5 gives 3, 0, 0, 5. Spaces around a
    // number are accepted. 2147483648 is one past the 32-bit maximum and becomes 0. An empty text
    // gives no pieces, while a lone comma gives two.
    const Case cases[] = {{"3,,x,5", {3, 0, 0, 5}},
                          {"", {}},
                          {"42", {42}},
                          {",", {0, 0}},
                          {"-7, 8 ,2147483648", {-7, 8, 0}},
                          {"-2147483648,2147483647", {INT32_MIN, INT32_MAX}}};
    // The list starts with old content and is used again for each case, so a load that appended
    // without clearing first would fail.
    std::vector<std::int32_t> list{9, 9};
    for (const Case& c : cases) {
        Ctx().prefs->WriteString("PastOrderMain", c.stored);
        SaveMgr::LoadIntList(list, Key::PastOrderMain, ',');
        EXPECT_EQ(list, c.expected) << c.stored;
    }
    SaveMgr::LoadIntList(list, Key::PastOrderMassion, ',');
    EXPECT_TRUE(list.empty()) << "a missing key";

    const std::vector<std::int32_t> saved{1, -2, 30};
    SaveMgr::SaveIntList(&saved, Key::PastOrderMain, ",");
    EXPECT_EQ(Ctx().prefs->ReadString("PastOrderMain"), "1,-2,30");
    const std::vector<std::int32_t> empty;
    SaveMgr::SaveIntList(&empty, Key::PastOrderMain, ",");
    // An empty list is stored as an empty text and its key exists, whereas a null list leaves the
    // store untouched.
    EXPECT_TRUE(SaveMgr::HasKey(Key::PastOrderMain));
    EXPECT_EQ(Ctx().prefs->ReadString("PastOrderMain"), "");
    SaveMgr::SaveIntList(nullptr, Key::PastOrderMain, ",");
    EXPECT_EQ(Ctx().prefs->ReadString("PastOrderMain"), "");
    SaveMgr::SaveIntList(nullptr, Key::CacheMain, ",");
    EXPECT_FALSE(SaveMgr::HasKey(Key::CacheMain)) << "an absent list stores nothing";
}

TEST_F(SaveStoreTest, StringListsKeepPiecesAsTheyAre) {
    struct Case {
        const char* stored;
        std::vector<std::string> expected;
    };
    // Text pieces are not trimmed, and a separator at the end gives one more, empty piece. An
    // empty text still gives no pieces at all.
    const Case cases[] = {{"", {}}, {"a", {"a"}}, {"a,,b", {"a", "", "b"}}, {" x ,y,", {" x ", "y", ""}}};
    std::vector<std::string> list{"old"};
    for (const Case& c : cases) {
        Ctx().prefs->WriteString("AttributionEventSingle", c.stored);
        SaveMgr::LoadStringList(list, Key::AttributionEventSingle, ',');
        EXPECT_EQ(list, c.expected) << c.stored;
    }
    const std::vector<std::string> saved{"first_open", "level_5"};
    SaveMgr::SaveStringList(&saved, Key::AttributionEventDaily, ",");
    SaveMgr::LoadStringList(list, Key::AttributionEventDaily, ',');
    EXPECT_EQ(list, saved);
}

TEST_F(SaveStoreTest, GroupsIgnoreATrailingIncompleteGroup) {
    Ctx().prefs->WriteString("CacheMain", "1,2,3,4,5");
    // Five numbers make two pairs. The 5 is left over, so it is dropped and the log names the key.
    EXPECT_EQ(SaveMgr::LoadIntGroups<2>(Key::CacheMain), (std::vector<std::array<std::int32_t, 2>>{{1, 2}, {3, 4}}));
    EXPECT_TRUE(Logs().Contains("CacheMain"));
    Ctx().prefs->WriteString("ShopBuyRecord", "1,2,3,4,5,6,7");
    EXPECT_EQ(SaveMgr::LoadIntGroups<4>(Key::ShopBuyRecord), (std::vector<std::array<std::int32_t, 4>>{{1, 2, 3, 4}}));
    Ctx().prefs->WriteString("ShopBuyRecord", "1,2,3");
    EXPECT_TRUE(SaveMgr::LoadIntGroups<4>(Key::ShopBuyRecord).empty());
    EXPECT_TRUE(SaveMgr::LoadIntGroups<3>(Key::NewCreators).empty());
    const std::vector<std::int32_t> six{1, 2, 3, 4, 5, 6};
    EXPECT_EQ(SaveMgr::Group<3>(six).size(), 2u);
}

TEST_F(SaveStoreTest, CompareVersionComparesIntegerParts) {
    struct Case {
        const char* a;
        const char* b;
        int sign;
    };
    // The parts are compared as numbers, so 1.10.0 is above 1.8.0 although it would sort below it
    // as text. Missing parts and parts that are not numbers count as 0, which makes 1.8, 1.8.x and
    // 1.8.0 equal.
    const Case cases[] = {{"1.7.9", "1.8.0", -1}, {"1.8.0", "1.8.0", 0},  {"1.8", "1.8.0", 0},
                          {"1.10.0", "1.8.0", 1}, {"2", "1.99.99", 1},    {"1.8.x", "1.8.0", 0},
                          {"", "1.8.0", -1},      {"1.08.0", "1.8.0", 0}, {"1.8.0.1", "1.8.0", 1}};
    for (const Case& c : cases) {
        const int r = SaveMgr::CompareVersion(c.a, c.b);
        // Reduces the result to -1, 0 or 1, because its sign is what matters and not its size.
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " vs " << c.b;
    }
}

TEST_F(SaveStoreTest, RecordFilesRoundTrip) {
    EXPECT_FALSE(fs::exists(SaveMgr::SaveFolder())) << "the folder is made on first access, not at start-up";
    // A missing daily task reads as an empty text, while the other records below give nullopt.
    // This first read also creates the folder.
    EXPECT_EQ(SaveMgr::ReadDailyTask(), "");
    EXPECT_TRUE(fs::is_directory(SaveMgr::SaveFolder()));
    EXPECT_FALSE(SaveMgr::ReadKnowEntity());
    EXPECT_FALSE(SaveMgr::ReadOnlineParamTest());
    EXPECT_FALSE(SaveMgr::ReadMaterialSpawnRecords());
    EXPECT_FALSE(SaveMgr::ReadDynamicOrderRecords());

    EXPECT_TRUE(SaveMgr::WriteDailyTask("{\"Cur\":1}"));
    EXPECT_TRUE(SaveMgr::WriteMaterialSpawnRecords(std::string("{\"List\":[]}")));
    EXPECT_TRUE(SaveMgr::WriteDynamicOrderRecords(std::string("")));
    EXPECT_TRUE(SaveMgr::WriteText("main", "棋盘"));
    const std::vector<std::int32_t> ints{5, 0, -1, INT32_MIN};
    EXPECT_TRUE(SaveMgr::WriteKnowEntity(SaveMgr::IntsToBytes(ints)));
    // The zero byte at the end must survive, so the data has to be handled as bytes with a length
    // and not as a terminated text.
    const std::vector<std::uint8_t> proto{0x0A, 0x01, 0x41, 0x00};
    EXPECT_TRUE(SaveMgr::WriteOnlineParamTest(proto));

    EXPECT_EQ(SaveMgr::ReadDailyTask(), "{\"Cur\":1}");
    EXPECT_EQ(SaveMgr::ReadMaterialSpawnRecords(), "{\"List\":[]}");
    EXPECT_EQ(SaveMgr::ReadDynamicOrderRecords(), "") << "an empty file is text, not a missing one";
    EXPECT_EQ(SaveMgr::ReadText("main"), "棋盘");
    EXPECT_EQ(SaveMgr::BytesToInts(SaveMgr::ReadKnowEntity().value()), ints);
    // Integers are stored as four bytes with the lowest first: 5 becomes 5, 0, 0, 0 and INT32_MIN
    // becomes 0, 0, 0, 0x80.
    EXPECT_EQ(SaveMgr::ReadKnowEntity().value(),
              (std::vector<std::uint8_t>{5, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0x80}));
    EXPECT_EQ(SaveMgr::ReadOnlineParamTest(), proto);

    EXPECT_FALSE(SaveMgr::WriteMaterialSpawnRecords(std::nullopt));
    EXPECT_FALSE(SaveMgr::WriteOnlineParamTest(std::nullopt));
    EXPECT_EQ(SaveMgr::ReadMaterialSpawnRecords(), "{\"List\":[]}") << "absent data writes nothing";
    // Absent data makes the write return false without a notice, because the disk has not failed.
    EXPECT_TRUE(notices.empty());
    EXPECT_EQ(SaveMgr::GetFilePath("main"), Path("main"));

    // A file name has to be a single name inside the save folder. Separators of either kind, the
    // parent folder and an empty name give an empty path, and a write under them is refused.
    for (const char* name : {"../prefs.json", "a/b", "..", "", "a\\b"}) {
        EXPECT_EQ(SaveMgr::GetFilePath(name), "") << name;
        EXPECT_FALSE(SaveMgr::WriteText(name, "x")) << name;
    }
}

TEST_F(SaveStoreTest, TruncatedKnowledgeReadsWholeIntegersAndKeepsACopy) {
    std::vector<std::uint8_t> bytes = SaveMgr::IntsToBytes(std::vector<std::int32_t>{101, 2, 3});
    // Three integers take 12 bytes. The 13th is the start of a fourth that was never finished.
    bytes.push_back(0x7F);
    ASSERT_EQ(bytes.size(), 13u);
    ASSERT_TRUE(Engine::Files::CreateDir(SaveMgr::SaveFolder()));
    ASSERT_TRUE(Engine::Files::WriteBytes(Path(SaveMgr::KnowEntityFile), bytes));

    const auto read = SaveMgr::ReadKnowEntity();
    ASSERT_TRUE(read);
    EXPECT_EQ(SaveMgr::BytesToInts(*read), (std::vector<std::int32_t>{101, 2, 3}));
    EXPECT_EQ(SaveMgr::Group<3>(SaveMgr::BytesToInts(*read)).size(), 1u);
    EXPECT_TRUE(Logs().Contains("know_entity.save.bad"));

    // The next write replaces the record; the kept copy stays as it was.
    EXPECT_TRUE(SaveMgr::WriteKnowEntity(SaveMgr::IntsToBytes(std::vector<std::int32_t>{101, 2, 2})));
    // The copy holds all 13 bytes, including the loose one that is ignored when the integers are
    // read.
    EXPECT_EQ(Engine::Files::ReadBytes(Path("know_entity.save.bad")), bytes);
    EXPECT_EQ(SaveMgr::ReadKnowEntity()->size(), 12u);
}

TEST_F(SaveStoreTest, UnreadableFilesAreMovedAsideAndNeverOverwritten) {
    // A folder where the record should be cannot be read as a file.
    ASSERT_TRUE(Engine::Files::CreateDir(Path(SaveMgr::DailyTaskFile) + "/inner"));
    // The file inside makes the folder's content traceable: it must turn up unchanged under the
    // .bad name.
    ASSERT_TRUE(Engine::Files::WriteText(Path(SaveMgr::DailyTaskFile) + "/inner/keep", "data"));
    EXPECT_EQ(SaveMgr::ReadDailyTask(), "");
    EXPECT_TRUE(Logs().Contains("daily_task.save.bad"));
    EXPECT_EQ(Contents(Path("daily_task.save.bad/inner/keep")), "data");
    // Moving the folder aside freed the record's name, so the same record can be written again.
    EXPECT_TRUE(SaveMgr::WriteDailyTask("{}"));
    EXPECT_EQ(SaveMgr::ReadDailyTask(), "{}");

    ASSERT_TRUE(Engine::Files::CreateDir(Path(SaveMgr::DynamicOrderRecordsFile)));
    EXPECT_FALSE(SaveMgr::ReadDynamicOrderRecords()) << "unreadable reads as missing";
    EXPECT_TRUE(fs::is_directory(Path("dynamic_order_records.save.bad")));
    EXPECT_FALSE(fs::exists(Path(SaveMgr::DynamicOrderRecordsFile)));
}

TEST_F(SaveStoreTest, KeepAsideNeverReusesAKeptName) {
    // A record owner that cannot parse a file keeps it aside before writing its default.
    PutRaw(SaveMgr::MaterialSpawnRecordsFile, "{broken");
    EXPECT_EQ(SaveMgr::KeepAside(SaveMgr::MaterialSpawnRecordsFile, "not JSON"),
              Path("building_material_spawn_records.save.bad"));
    // There is no Flush between this write and the next KeepAside, which must still find the new
    // text and keep it.
    EXPECT_TRUE(SaveMgr::WriteMaterialSpawnRecords(std::string("{broken again")));
    EXPECT_EQ(SaveMgr::KeepAside(SaveMgr::MaterialSpawnRecordsFile, "not JSON"),
              Path("building_material_spawn_records.save.bad.2"));
    EXPECT_TRUE(SaveMgr::WriteMaterialSpawnRecords(std::string("{}")));
    EXPECT_EQ(Contents(Path("building_material_spawn_records.save.bad")), "{broken");
    EXPECT_EQ(Contents(Path("building_material_spawn_records.save.bad.2")), "{broken again");
    EXPECT_EQ(SaveMgr::ReadMaterialSpawnRecords(), "{}");
    EXPECT_TRUE(Logs().Contains("not JSON"));
    // With no file to move there is nothing to keep, and the empty path reports that.
    EXPECT_EQ(SaveMgr::KeepAside("missing.save", "nothing"), "");
}

TEST_F(SaveStoreTest, AFailedWriteShowsTheNoticeAndPlayGoesOn) {
    // A regular file where the save folder should be: the folder cannot be made.
    ASSERT_TRUE(Engine::Files::WriteText(SaveMgr::SaveFolder(), "not a folder"));
    EXPECT_EQ(SaveMgr::GetFilePath("main"), "");
    EXPECT_EQ(SaveMgr::ReadDailyTask(), "");
    EXPECT_FALSE(SaveMgr::ReadKnowEntity());
    EXPECT_FALSE(SaveMgr::ReadMaterialSpawnRecords());
    EXPECT_TRUE(notices.empty()) << "reading is not writing";

    EXPECT_FALSE(SaveMgr::WriteDailyTask("{}"));
    EXPECT_FALSE(SaveMgr::WriteKnowEntity(SaveMgr::IntsToBytes(std::vector<std::int32_t>{1, 2, 3})));
    EXPECT_FALSE(SaveMgr::WriteDynamicOrderRecords(std::string("{}")));
    EXPECT_FALSE(SaveMgr::WriteText("main", "{}"));
    // Four writes failed, so four notices are expected. The reads before them showed none.
    EXPECT_EQ(notices, std::vector<std::string>(4, "DeviceNoSpaceNotice")) << "once per write";
    EXPECT_EQ(Contents(SaveMgr::SaveFolder()), "not a folder");

    // The folder becomes available again: the next write goes through.
    ASSERT_TRUE(Engine::Files::DeleteFile(SaveMgr::SaveFolder()));
    EXPECT_TRUE(SaveMgr::WriteText("main", "{}"));
    EXPECT_EQ(notices.size(), 4u);

    // The write above succeeded in memory. After Flush the text must also be on disk, where
    // Contents looks for it.
    ASSERT_TRUE(SaveMgr::Flush());
    EXPECT_EQ(Contents(Path("main")), "{}");

    // A commit that fails at the rename leaves the old file whole; play goes on with the change in memory, and
    // the next commit writes it.
    Engine::Files::SetBeforeRenameHook([](const std::string&) { return false; });
    // Writing still succeeds although the hook blocks renames, because the rename belongs to the
    // commit in Flush. Until a commit works, the disk holds the old text and ReadText gives the
    // new one.
    EXPECT_TRUE(SaveMgr::WriteText("main", "new"));
    EXPECT_FALSE(SaveMgr::Flush());
    EXPECT_EQ(notices.size(), 5u);
    EXPECT_EQ(Contents(Path("main")), "{}");
    EXPECT_EQ(SaveMgr::ReadText("main"), "new");
    // Replaces the fixture's recording hook, so notices keeps its five entries from here on.
    SaveMgr::SetNoticeHook([](std::string_view) { throw std::runtime_error("ui gone"); });
    EXPECT_FALSE(SaveMgr::Flush()) << "a throwing notice hook does not escape";
    // The rename hook is set on Files and not on the fixture, and TearDown does not clear it, so
    // the test has to remove it itself.
    Engine::Files::SetBeforeRenameHook({});
    EXPECT_TRUE(SaveMgr::Flush());
    EXPECT_EQ(Contents(Path("main")), "new");
}

TEST_F(SaveStoreTest, AFailedFlushShowsTheNotice) {
    SaveMgr::SetInt(Key::CurLevel, 4);
    // Puts a folder where the preference file belongs. The folder inside it keeps it from being
    // empty, so a file cannot simply take its place.
    ASSERT_TRUE(Engine::Files::CreateDir(Ctx().prefs->Path() + "/blocked"));
    EXPECT_FALSE(SaveMgr::Flush());
    EXPECT_EQ(notices, std::vector<std::string>{"DeviceNoSpaceNotice"});
    EXPECT_EQ(SaveMgr::GetInt(Key::CurLevel), 4) << "the value stays in memory";
    // The blocking folder is deleted with its content. The value is still pending, so the second
    // Flush can store it.
    ASSERT_TRUE(Engine::Files::DeleteDir(Ctx().prefs->Path(), true));
    EXPECT_TRUE(SaveMgr::Flush());
}

TEST_F(SaveStoreTest, ClearAllRemovesBoardAndRecordFiles) {
    SaveMgr::SetInt(Key::CurLevel, 9);
    EXPECT_TRUE(SaveMgr::WriteText("main", "{}"));
    EXPECT_TRUE(SaveMgr::WriteText("massion", "{}"));
    EXPECT_TRUE(SaveMgr::WriteDailyTask("{}"));
    bool done = false;
    SaveMgr::ClearAll([&] { done = true; });
    // The callback must have run by the time ClearAll returns, since nothing is stepped or waited
    // for in between.
    EXPECT_TRUE(done);
    EXPECT_TRUE(Logs().Contains("清空数据"));
    EXPECT_FALSE(SaveMgr::HasKey(Key::CurLevel));
    // The cleared preferences are already committed, so ending the game right after this would not
    // bring the old values back.
    EXPECT_FALSE(Ctx().prefs->HasUnsavedChanges());
    EXPECT_FALSE(fs::exists(SaveMgr::SaveFolder()));
    // Files written afterwards recreate the folder.
    EXPECT_TRUE(SaveMgr::WriteDailyTask("{}"));
    EXPECT_EQ(SaveMgr::ReadDailyTask(), "{}");
}

// The services around the start-up steps, recorded.
struct StartRecorder {
    // The version that the appVersion hook reports. The hook reads it at each call, so a test may
    // change it before the start-up steps run.
    std::string version = "1.9.0";
    std::vector<std::pair<std::string, int>> resources;
    std::vector<int> levels;
    std::vector<std::tuple<std::string, nlohmann::json, bool>> properties;
    std::map<int, int> buildings;
    // Counts how often the device is asked, to show that a later start uses the stored answer.
    int deviceAsks = 0;

    // The hooks capture this, so the recorder must outlive every start-up step that runs while
    // they are set.
    SaveMgr::StartHooks Hooks() {
        SaveMgr::StartHooks h;
        h.systemLanguage = [] { return 3; };
        h.appVersion = [this] { return version; };
        h.addStartResource = [this](std::string_view r, int n) { resources.emplace_back(r, n); };
        h.levelReached = [this](int level) { levels.push_back(level); };
        h.userProperty = [this](std::string_view name, const nlohmann::json& v, bool once) {
            properties.emplace_back(name, v, once);
        };
        h.deviceInfo = [this] {
            ++deviceAsks;
            return std::string("phone");
        };
        h.systemMemory = [] { return 4096; };
        h.oaid = [] { return std::string("id-1"); };
        // Building 99 is the one known building and has six levels. Any other number gives nullopt
        // and must lead to no building change.
        h.buildingLevelCount = [](int id) { return id == 99 ? std::optional<int>(6) : std::nullopt; };
        h.setBuildingLevel = [this](int id, int level) { buildings[id] = level; };
        return h;
    }
};

TEST_F(SaveStoreTest, FirstStartAppliesDefaultsOnce) {
    StartRecorder rec;
    SaveMgr::SetStartHooks(rec.Hooks());
    // SetUp has already called Init once, without these hooks, so it is called again now that they
    // are set.
    SaveMgr::Init();
    SaveMgr::InitPlayerData();
    EXPECT_EQ(SaveMgr::GetInt(Key::CurrentLanguage), 3);
    EXPECT_EQ(SaveMgr::GetInt(Key::CurLevel), 1);
    EXPECT_EQ(SaveMgr::GetInt(Key::HasInit), 1);
    EXPECT_EQ(SaveMgr::GetString(Key::CurVersion), "1.9.0");
    const DateTime first = SaveMgr::GetDateTime(Key::FirstOpenTime);
    // Compared with a margin of five seconds, because the clock moves on between the start-up step
    // and this line.
    EXPECT_LE(std::abs(GameClock::Now().SecondsSince(first)), 5.0);
    EXPECT_EQ(rec.resources,
              (std::vector<std::pair<std::string, int>>{{"Energy", 100}, {"Money", 100}, {"Diamond", 50}}));
    EXPECT_EQ(rec.levels, std::vector<int>{1});
    ASSERT_EQ(rec.properties.size(), 6u);
    const char* names[] = {"first_login_time", "device_info",    "device_memory", "oaid",
                           "current_version",  "last_login_time"};
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(std::get<0>(rec.properties[i]), names[i]);
        // The first four properties carry the once flag. The version and the last login are sent
        // without it, since they change from start to start.
        EXPECT_EQ(std::get<2>(rec.properties[i]), i < 4) << names[i];
    }
    EXPECT_EQ(std::get<1>(rec.properties[0]), StaticHelpers::FormatDateTime(first)) << "the same now";
    EXPECT_EQ(std::get<1>(rec.properties[2]), 4096);
    EXPECT_EQ(std::get<1>(rec.properties[4]), "1.9.0");
    EXPECT_EQ(SaveMgr::GetString(Key::DeviceInfo), "phone");
    EXPECT_FALSE(SaveMgr::GetBool(Key::DisableGuide)) << "a first start runs no upgrade";
    EXPECT_TRUE(rec.buildings.empty());

    // A second start changes none of it.
    SaveMgr::SetInt(Key::CurrentLanguage, 1);
    SaveMgr::SetInt(Key::CurLevel, 5);
    SaveMgr::Init();
    SaveMgr::InitPlayerData();
    EXPECT_EQ(SaveMgr::GetInt(Key::CurrentLanguage), 1);
    EXPECT_EQ(SaveMgr::GetInt(Key::CurLevel), 5);
    EXPECT_EQ(rec.resources.size(), 3u);
    EXPECT_EQ(rec.deviceAsks, 1);
    // The second start adds the two properties that are not sent once, so 6 becomes 8.
    EXPECT_EQ(rec.properties.size(), 8u);
}

TEST_F(SaveStoreTest, UpdatesFromOldVersionsUnlockTheEntries) {
    struct Case {
        const char* stored;
        bool upgraded;
    };
    // The limit is 1.8.0 and lies outside the update: a save from 1.8.0 itself is left alone.
    // 1.10.2 counts as newer because 10 is above 8.
    const Case cases[] = {{"1.7.9", true}, {"1.0", true}, {"1.8.0", false}, {"1.10.2", false}};
    for (const Case& c : cases) {
        Ctx().prefs->Clear();
        // Marks the save as started before. Without it, the steps for a first start would run
        // instead of the update.
        SaveMgr::SetInt(Key::HasInit, 1);
        SaveMgr::SetString(Key::CurVersion, c.stored);
        StartRecorder rec;
        rec.version = "2.0.0";
        SaveMgr::SetStartHooks(rec.Hooks());
        SaveMgr::InitPlayerData();
        EXPECT_EQ(SaveMgr::GetBool(Key::DisableGuide), c.upgraded) << c.stored;
        for (Key k : {Key::UnlockDressEntry, Key::UnlockInventoryEntry, Key::UnlockShopEntry,
                      Key::AutoCheckUpgradeBuilding, Key::UnlockBubble})
            EXPECT_EQ(SaveMgr::GetInt(k), c.upgraded ? 1 : 0) << c.stored << " " << SaveMgr::KeyName(k);
        // The update gives a building its last level, counted from 0: six levels make level 5.
        const std::map<int, int> expected = c.upgraded ? std::map<int, int>{{99, 5}} : std::map<int, int>{};
        EXPECT_EQ(rec.buildings, expected) << c.stored;
        EXPECT_EQ(SaveMgr::GetString(Key::CurVersion), "2.0.0");
        EXPECT_TRUE(rec.resources.empty()) << "not a first start";
    }
    // An unknown running version leaves the stored one alone.
    StartRecorder rec;
    // The store still holds 2.0.0 from the last case of the loop, so an empty version must not
    // replace it.
    rec.version = "";
    SaveMgr::SetStartHooks(rec.Hooks());
    SaveMgr::InitPlayerData();
    EXPECT_EQ(SaveMgr::GetString(Key::CurVersion), "2.0.0");
}

} // namespace
} // namespace Game
