/*
 * These tests drive PlayerDataMgr through its static functions and check the result three ways: by
 * its own getters, by the raw text or bytes that SaveMgr holds, and by the files in the save
 * folder. A typical test changes something, drops the caches to stand for a restart, and reads it
 * back, so a value that lived only in memory is found out. Damaged input is planted beneath
 * PlayerDataMgr, as raw preference text or raw files, before the read that has to cope with it.
 * Since the caches are static, they must be dropped between planting and reading whenever the same
 * record was read before.
 */
#include "core/GameClock.h"
#include "core/OnlineParamMgr.h"
#include "core/PlayerDataMgr.h"
#include "core/SaveMgr.h"
#include "core/config/ConfigMgr.h"
#include "engine/io/Files.h"
#include "engine/io/PrefStore.h"
#include "testkit/EngineFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace Game {
namespace {

using Key = PlayerDataKey;

// PlayerDataMgr keeps its state in statics, which would carry over from one test to the next, so
// the caches are dropped on both sides of each test. The engine fixture is set up first and torn
// down last, so SaveMgr::Init and both resets run while it is in place.
class PlayerDataTestBase : public Engine::Testing::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        SaveMgr::Init();
        PlayerDataMgr::ResetCaches();
    }
    void TearDown() override {
        PlayerDataMgr::ResetCaches();
        EngineFixture::TearDown();
    }
    // What a restart of the game sees: only what reached the store.
    static void Reload() { PlayerDataMgr::ResetCaches(); }
    // Writes a file into the save folder past SaveMgr, creating the folder first because a test
    // may not have saved anything yet. The asserts end only this helper, not the calling test, so
    // a failure here is recorded and the test runs on.
    void PutRaw(std::string_view name, std::string_view text) {
        ASSERT_TRUE(Engine::Files::CreateDir(SaveMgr::SaveFolder()));
        ASSERT_TRUE(Engine::Files::WriteText(SaveMgr::SaveFolder() + "/" + std::string(name), text));
    }
};

class PlayerDataTest : public PlayerDataTestBase {};

// Each getter has to work on an empty store. The starting value of lastUpgradableBuildings is -1,
// not 0, so it can't be mistaken for a count of zero.
TEST_F(PlayerDataTest, FirstRunReadsDefaults) {
    EXPECT_EQ(PlayerDataMgr::GetKnowState(5, 2), KnowState::NotKnown);
    EXPECT_TRUE(PlayerDataMgr::GetOrders("main").empty());
    EXPECT_TRUE(PlayerDataMgr::GetPastOrders("massion").empty());
    EXPECT_FALSE(PlayerDataMgr::IsGuideStepDone(1));
    EXPECT_EQ(PlayerDataMgr::GetBuildingLevel(7), 0);
    EXPECT_EQ(PlayerDataMgr::GetEnergyGiftState(3), 0);
    EXPECT_FALSE(PlayerDataMgr::GetDailyTask().SubTasks.has_value());
    EXPECT_EQ(PlayerDataMgr::lastUpgradableBuildings, -1);
    EXPECT_FALSE(PlayerDataMgr::AlwaysFalse());
    // Pins the enumerator's number: putting a new language in front of it would shift the value
    // and fail here.
    EXPECT_EQ(static_cast<int>(GameLanguage::Korean), 9);
}

// A call returns one number and leaves the following one in the store: 910001 is returned, 910002
// stored, and the next call returns 910003. Each board counts on its own, so "massion" starts at
// 910001 again and an id is unique only within its board.
TEST_F(PlayerDataTest, DynamicOrderIdsStepByTwoPerBoard) {
    EXPECT_EQ(PlayerDataMgr::NextDynamicOrderId("main"), 910001);
    EXPECT_EQ(SaveMgr::GetInt(Key::DynamicOrderIdMain), 910002);
    EXPECT_EQ(PlayerDataMgr::NextDynamicOrderId("main"), 910003);
    EXPECT_EQ(PlayerDataMgr::NextDynamicOrderId("massion"), 910001);
    EXPECT_EQ(PlayerDataMgr::NextDynamicOrderId(""), 910005); // the current board is "main"
}

TEST_F(PlayerDataTest, KnowledgeOnlyRisesAndSurvivesAReload) {
    PlayerDataMgr::SetKnowState(5, 2, KnowState::Known);
    // A lower state than the one held is ignored, with no error, so the entry stays Known.
    PlayerDataMgr::SetKnowState(5, 2, KnowState::OrderKnown);
    EXPECT_EQ(PlayerDataMgr::GetKnowState(5, 2), KnowState::Known);
    PlayerDataMgr::SetKnowState(7, 1, KnowState::OrderKnown);
    Reload();
    EXPECT_EQ(PlayerDataMgr::GetKnowState(5, 2), KnowState::Known);
    PlayerDataMgr::SetKnowState(5, 2, KnowState::Award);
    Reload();
    EXPECT_EQ(PlayerDataMgr::GetKnowState(5, 2), KnowState::Award);
    // Entry (7, 1) was written before two reloads and a change to (5, 2), so saving one entry must
    // carry the others along. Both numbers form the key: (7, 2) stays unknown.
    EXPECT_EQ(PlayerDataMgr::GetKnowState(7, 1), KnowState::OrderKnown);
    EXPECT_EQ(PlayerDataMgr::GetKnowState(7, 2), KnowState::NotKnown);
}

TEST_F(PlayerDataTest, KnowledgeFirstEntryOfAPairCounts) {
    // The table is a flat run of threes: two key numbers, then the state. Here the pair (5, 2)
    // occurs twice, first with state 2 and then with state 1.
    const std::vector<std::int32_t> table = {5, 2, 2, 5, 2, 1};
    ASSERT_TRUE(SaveMgr::WriteKnowEntity(SaveMgr::IntsToBytes(table)));
    EXPECT_EQ(PlayerDataMgr::GetKnowState(5, 2), KnowState::Known);
    PlayerDataMgr::SetKnowState(5, 2, KnowState::Award);
    Reload();
    // Read as raw numbers because the getter would show only the first entry. Raising the state
    // turns the first 2 into 3 and leaves the duplicate 5, 2, 1 where it was, neither merged nor
    // removed.
    auto bytes = SaveMgr::ReadKnowEntity();
    ASSERT_TRUE(bytes);
    EXPECT_EQ(SaveMgr::BytesToInts(*bytes), (std::vector<std::int32_t>{5, 2, 3, 5, 2, 1}));
}

TEST_F(PlayerDataTest, OrdersRoundTripPerBoard) {
    // GetOrders hands out the live list, so these additions change the board directly. Ids may
    // repeat: 11 is added twice, with Money 5 and 9 to tell the two apart.
    PlayerDataMgr::GetOrders("main").push_back({.ID = 11, .Money = 5});
    PlayerDataMgr::GetOrders("main").push_back({.ID = 12});
    PlayerDataMgr::GetOrders("main").push_back({.ID = 11, .Money = 9});
    PlayerDataMgr::SaveOrders("main");
    PlayerDataMgr::GetOrders("massion").push_back({.ID = 40});
    PlayerDataMgr::SaveOrders("massion");
    Reload();
    ASSERT_EQ(PlayerDataMgr::GetOrders("main").size(), 3u);
    // The search runs from the front and stops at the first match, so it gives Money 5, while the
    // removal below takes the match nearest the end, Money 9. Code that finds an order and then
    // removes it by id can therefore touch two different orders.
    EXPECT_EQ(PlayerDataMgr::FindOrder(11, "main")->Money, 5);
    EXPECT_FALSE(PlayerDataMgr::FindOrder(40, "main"));
    EXPECT_TRUE(PlayerDataMgr::FindOrder(40, "massion"));
    auto removed = PlayerDataMgr::RemoveOrder(11); // the last one with that id
    ASSERT_TRUE(removed);
    EXPECT_EQ(removed->Money, 9);
    EXPECT_EQ(PlayerDataMgr::FindOrder(11, "main")->Money, 5);
}

TEST_F(PlayerDataTest, UnreadableOrderTextIsKeptUnderItsSideKey) {
    SaveMgr::SetString(Key::CurOrderMain, "{broken");
    // This read is what notices the broken text and copies it to the side key; the caller just
    // gets an empty list.
    EXPECT_TRUE(PlayerDataMgr::GetOrders("main").empty());
    EXPECT_EQ(Ctx().prefs->ReadString("CurOrderMain.bad"), "{broken");
    // Saving now replaces the broken text under the main key, which leaves the side key as the
    // only place where the original survives.
    PlayerDataMgr::SaveOrders("main");
    EXPECT_EQ(Ctx().prefs->ReadString("CurOrderMain.bad"), "{broken");
    // A second broken text later on does not write over the first copy.
    SaveMgr::SetString(Key::CurOrderMain, "[2");
    // The empty list from the first read is still cached, so without this the second broken text
    // would not be parsed at all.
    Reload();
    EXPECT_TRUE(PlayerDataMgr::GetOrders("main").empty());
    EXPECT_EQ(Ctx().prefs->ReadString("CurOrderMain.bad"), "{broken");
    EXPECT_EQ(Ctx().prefs->ReadString("CurOrderMain.bad.2"), "[2");
}

// A bad piece becomes 0 but keeps its place. "3,x,4,7" reads as the pairs (3, 0) and (4, 7);
// dropping the x instead would pair 3 with 4 and leave the 7 alone. "1,,2" reads as 1, 0, 2, so
// step 0 counts as done.
TEST_F(PlayerDataTest, CommaListsReadBadPiecesAsZero) {
    SaveMgr::SetString(Key::BuildingLevelData, "3,x,4,7");
    SaveMgr::SetString(Key::NewCompleteGuide, "1,,2");
    EXPECT_EQ(PlayerDataMgr::GetBuildingLevel(3), 0);
    EXPECT_EQ(PlayerDataMgr::GetBuildingLevel(4), 7);
    EXPECT_TRUE(PlayerDataMgr::IsGuideStepDone(0));
    EXPECT_TRUE(PlayerDataMgr::IsGuideStepDone(2));
}

// Repeated calls must not grow the lists. Step 4 is added twice and cleared once, yet only "6"
// remains; the creator pair is stored once; and a second level for building 3 replaces the first,
// giving "3,2" and not "3,1,3,2".
TEST_F(PlayerDataTest, IdAndPairListsAddOnceAndSave) {
    PlayerDataMgr::SetGuideStepDone(4);
    PlayerDataMgr::SetGuideStepDone(4);
    PlayerDataMgr::SetGuideStepDone(6);
    PlayerDataMgr::ClearGuideStepDone(4);
    PlayerDataMgr::UnlockCloud(9);
    PlayerDataMgr::SetCreatorSeen(101, 2);
    PlayerDataMgr::SetCreatorSeen(101, 2);
    PlayerDataMgr::SetBuildingLevel(3, 1);
    PlayerDataMgr::SetBuildingLevel(3, 2);
    PlayerDataMgr::SetBuildingStage(3, 5);
    PlayerDataMgr::MarkEventOnce("first_merge");
    PlayerDataMgr::MarkEventToday("open");
    // Clears the events of the day only: "first_merge" is still marked after the reload, "open" is
    // not.
    PlayerDataMgr::ClearEventsToday();
    Reload();
    EXPECT_EQ(SaveMgr::GetString(Key::NewCompleteGuide), "6");
    EXPECT_TRUE(PlayerDataMgr::IsCloudUnlocked(9));
    EXPECT_EQ(SaveMgr::GetString(Key::NewCreators), "101,2");
    EXPECT_EQ(SaveMgr::GetString(Key::BuildingLevelData), "3,2");
    EXPECT_EQ(PlayerDataMgr::GetBuildingStage(3), 5);
    EXPECT_TRUE(PlayerDataMgr::HasSentEventOnce("first_merge"));
    EXPECT_FALSE(PlayerDataMgr::HasSentEventToday("open"));
    PlayerDataMgr::ClearClouds();
    Reload();
    EXPECT_FALSE(PlayerDataMgr::IsCloudUnlocked(9));
}

TEST_F(PlayerDataTest, IndexedAndGroupedLists) {
    // The position in this list is the index itself, so setting index 3 in an empty list first
    // fills 0 to 2 with zeros.
    PlayerDataMgr::SetEnergyGiftState(3, 2);
    EXPECT_EQ(SaveMgr::GetString(Key::EnergyGiftData), "0,0,0,2");
    // The argument is how many indexes to look at. Index 0 still has state 0 and is the first one
    // free; once all four hold 2, the answer is -1.
    EXPECT_EQ(PlayerDataMgr::NextEnergyGiftIndex(4), 0);
    for (int i = 0; i < 3; ++i)
        PlayerDataMgr::SetEnergyGiftState(i, 2);
    EXPECT_EQ(PlayerDataMgr::NextEnergyGiftIndex(4), -1);
    PlayerDataMgr::ClearEnergyGift();
    EXPECT_EQ(PlayerDataMgr::GetEnergyGiftState(3), 0);

    // The flag chooses which of two marks of entry 2 is meant, and both live in one number, so
    // setting one mark must leave the other unset.
    PlayerDataMgr::SetGrowUpAwardTaken(2, false);
    EXPECT_FALSE(PlayerDataMgr::IsGrowUpAwardTaken(2, true));
    EXPECT_TRUE(PlayerDataMgr::IsGrowUpAwardTaken(2, false));
    EXPECT_EQ(SaveMgr::GetString(Key::GrowUpActivityAwardState), "0,0,2");

    // A count is written out as repeated pairs, so two of (101, 3) become "101,3,101,3". A count
    // of 0 adds nothing.
    PlayerDataMgr::AddPendingReward(101, 3, 2, "main");
    PlayerDataMgr::AddPendingReward(101, 4, 0, "main");
    EXPECT_EQ(SaveMgr::GetString(Key::CacheMain), "101,3,101,3");

    auto product = [](int type, int id, int lv) {
        ShopProductData p;
        p.Type = type;
        p.ID = id;
        p.Lv = lv;
        return p;
    };
    // The two products differ only in Lv. Their counts come back as 1 and 2, so Lv is part of what
    // identifies a purchase.
    const ShopProductData a = product(1, 10, 1);
    const ShopProductData b = product(1, 10, 2);
    PlayerDataMgr::AddLifetimeBuy(a);
    PlayerDataMgr::AddLifetimeBuy(b);
    PlayerDataMgr::AddLifetimeBuy(b);
    Reload();
    EXPECT_EQ(PlayerDataMgr::GetLifetimeBuyCount(a), 1);
    EXPECT_EQ(PlayerDataMgr::GetLifetimeBuyCount(b), 2);
}

TEST_F(PlayerDataTest, NewDailyTaskCopiesTheConfigurationAndIsWritten) {
    // Without a configuration no task is made and nothing is written, so the file still reads as
    // empty text.
    PlayerDataMgr::NewDailyTask(nullptr, 4);
    EXPECT_FALSE(PlayerDataMgr::GetDailyTask().SubTasks.has_value());
    EXPECT_EQ(SaveMgr::ReadDailyTask(), "");

    // Set on the live task so that the new one has something to clear; a flag carried over would
    // make the new award look taken.
    PlayerDataMgr::GetDailyTask().ClaimAward = true; // yesterday's task, claimed
    // The unnamed values of a sub task are, in order, its type, the target, the prop flag, then
    // the award's id, level and count. The first one therefore asks for 140 and gives one of 1013
    // at level 2.
    const DailyTaskConfig config{.subTasks = {{DailyTaskType::Merge, 140, false, 1013, 2, 1},
                                              {DailyTaskType::UseDiamond, 10, true, 1004, 0, 25}},
                                 .awardProp = false,
                                 .awardId = 1012,
                                 .awardLevel = 2,
                                 .awardCount = 3};
    // The reset time is taken inside the call, so the clock is read on both sides of it. The lower
    // bound allows one second less because fractions are dropped: a time of 10.7 seconds is read
    // back as 10.
    const DateTime before = GameClock::Now();
    PlayerDataMgr::NewDailyTask(&config, 6);
    const DateTime after = GameClock::Now();

    Reload(); // what reached "daily_task.save"
    const DailyTaskData& task = PlayerDataMgr::GetDailyTask();
    EXPECT_EQ(task.Portrait, 6);
    EXPECT_FALSE(task.AwardProp);
    EXPECT_EQ(task.EntityId, 1012);
    EXPECT_EQ(task.EntityLv, 2);
    EXPECT_EQ(task.Count, 3);
    EXPECT_FALSE(task.ClaimAward);
    // The record keeps whole seconds.
    EXPECT_GE(task.ResetTime.Ticks(), before.Ticks() - DateTime::TicksPerSecond);
    EXPECT_LE(task.ResetTime.Ticks(), after.Ticks());
    ASSERT_TRUE(task.SubTasks.has_value());
    ASSERT_EQ(task.SubTasks->size(), 2u);
    const DailyTaskSubData& merge = (*task.SubTasks)[0];
    EXPECT_EQ(merge.Type, static_cast<int>(DailyTaskType::Merge));
    EXPECT_EQ(merge.Cur, 0);
    EXPECT_EQ(merge.Max, 140);
    EXPECT_FALSE(merge.AwardProp);
    EXPECT_EQ(merge.EntityId, 1013);
    EXPECT_EQ(merge.EntityLv, 2);
    EXPECT_EQ(merge.Count, 1);
    const DailyTaskSubData& diamond = (*task.SubTasks)[1];
    EXPECT_EQ(diamond.Type, static_cast<int>(DailyTaskType::UseDiamond));
    EXPECT_EQ(diamond.Max, 10);
    EXPECT_TRUE(diamond.AwardProp);
    EXPECT_EQ(diamond.EntityId, 1004);
    EXPECT_EQ(diamond.Count, 25);

    // A missing configuration leaves the task as it is.
    PlayerDataMgr::NewDailyTask(nullptr, 1);
    // The reload shows that the stored task is untouched too: Portrait is still 6, not the 1
    // passed with the null configuration.
    Reload();
    EXPECT_EQ(PlayerDataMgr::GetDailyTask().Portrait, 6);
}

TEST_F(PlayerDataTest, BrokenDailyTaskIsKeptAsideAndGivesAnEmptyTask) {
    PutRaw(SaveMgr::DailyTaskFile, "{not json");
    EXPECT_FALSE(PlayerDataMgr::GetDailyTask().SubTasks.has_value());
    EXPECT_TRUE(Engine::Files::Exists(SaveMgr::SaveFolder() + "/daily_task.save.bad"));
    // The empty task that stands in for the broken file is an ordinary one: it can be changed,
    // saved and read back, so damage does not block later progress.
    PlayerDataMgr::GetDailyTask().Portrait = 3;
    PlayerDataMgr::SaveDailyTask();
    Reload();
    EXPECT_EQ(PlayerDataMgr::GetDailyTask().Portrait, 3);
}

} // namespace
} // namespace Game

namespace Game {
namespace {

class PlayerRecordsTest : public PlayerDataTestBase {};

// Type 0 and a null configuration are both refused before anything is written, which is why the
// key must not exist until the third call. The demands are then stored in order under type 2, and
// type 1 still has no entry.
TEST_F(PlayerRecordsTest, LastCompletedDynamicOrderSurvivesARestart) {
    MergeProto::MergeOrderConfig config;
    auto* d = config.add_demands();
    d->set_id(101);
    d->set_lv(3);
    d = config.add_demands();
    d->set_id(205);
    d->set_lv(1);
    PlayerDataMgr::SetLastCompletedDynamicOrder(0, &config);
    PlayerDataMgr::SetLastCompletedDynamicOrder(2, nullptr);
    EXPECT_FALSE(SaveMgr::HasKey(PlayerDataKey::LastCompleteDynamicOrderRecord));
    PlayerDataMgr::SetLastCompletedDynamicOrder(2, &config);
    PlayerDataMgr::ResetCaches();
    auto back = PlayerDataMgr::GetLastCompletedDynamicOrder(2);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->Entities.size(), 2u);
    EXPECT_EQ(back->Entities[0].EntityId, 101);
    EXPECT_EQ(back->Entities[1].EntityLv, 1);
    EXPECT_FALSE(PlayerDataMgr::GetLastCompletedDynamicOrder(1));
}

TEST_F(PlayerRecordsTest, DynamicOrdersAndRecordFilesRoundTrip) {
    MergeProto::MergeOrderConfig config;
    config.set_id(910001);
    PlayerDataMgr::GetDynamicOrders("main").push_back(config);
    PlayerDataMgr::SaveDynamicOrders("main");
    PlayerDataMgr::AddDynamicOrderRecord(910001, 2, 3, 1.5f, "101-3", "", 40, "2026-01-02 03:04:05");
    // The id already has a record, so this call changes nothing that a lookup shows: the Type read
    // later is 2, not 9.
    PlayerDataMgr::AddDynamicOrderRecord(910001, 9, 9, 9, "", "", 0, "");
    PlayerDataMgr::AddMaterialSpawnRecord("u1", 300, "Merge");
    PlayerDataMgr::AppendMaterialSpawn("u1", 301, 0);
    PlayerDataMgr::AppendMaterialSpawn("nobody", 301, 0);
    PlayerDataMgr::ResetCaches();
    ASSERT_EQ(PlayerDataMgr::GetDynamicOrders("main").size(), 1u);
    EXPECT_EQ(PlayerDataMgr::GetDynamicOrders("main")[0].id(), 910001);
    ASSERT_TRUE(PlayerDataMgr::FindDynamicOrderRecord(910001));
    EXPECT_EQ(PlayerDataMgr::FindDynamicOrderRecord(910001)->Type, 2);
    // The claim button's time is kept across a reload; an order without a record changes nothing.
    EXPECT_TRUE(PlayerDataMgr::SetDynamicOrderShowClaim(910001, true, "2026-01-02 04:00:00"));
    EXPECT_FALSE(PlayerDataMgr::SetDynamicOrderShowClaim(910002, true, "2026-01-02 04:00:00"));
    PlayerDataMgr::ResetCaches();
    EXPECT_TRUE(PlayerDataMgr::FindDynamicOrderRecord(910001)->ShowClaim);
    EXPECT_EQ(PlayerDataMgr::FindDynamicOrderRecord(910001)->ShowClaimTime.value_or(""), "2026-01-02 04:00:00");
    EXPECT_FALSE(PlayerDataMgr::FindDynamicOrderRecord(910002));
    auto spawn = PlayerDataMgr::FindMaterialSpawnRecord("u1");
    ASSERT_TRUE(spawn);
    EXPECT_EQ(spawn->Origin.value_or(""), "Merge");
    // The appended pair (301, 0) is kept as the text "301-1". The 300 given when the record was
    // made does not appear in this list.
    EXPECT_EQ(spawn->SpawnRecord, (std::vector<std::string>{"301-1"}));
    PlayerDataMgr::RemoveDynamicOrderRecord(910001);
    PlayerDataMgr::RemoveMaterialSpawnRecord("u1");
    PlayerDataMgr::ResetCaches();
    EXPECT_FALSE(PlayerDataMgr::FindDynamicOrderRecord(910001));
    EXPECT_FALSE(PlayerDataMgr::FindMaterialSpawnRecord("u1"));
}

// Damage of every kind in every record file: logged with the file's name, kept aside as it was, the default read,
// and the next write leaves the kept copy alone.
TEST_F(PlayerRecordsTest, DamagedRecordFilesAreLoggedKeptAsideAndReadAsTheDefault) {
    // The brackets match, so the text is well formed and only its depth of 300 can make the reader
    // refuse it.
    const std::string deep = std::string(300, '[') + std::string(300, ']');
    // Six numbers fill exactly two entries of three, so the length gives no hint of damage and the
    // values have to. The first two serve below as the key of the lookup, which would find an
    // entry if the table were accepted.
    const std::vector<std::int32_t> randomInts = {0x1f2e3d4c, 0x5b6a7988, 0x0badf00d, 0x7fffffff, -9, 123456789};
    const std::vector<std::uint8_t> randomBytes = SaveMgr::IntsToBytes(randomInts);
    // readsDefault does more than check: it makes the first read of the damaged file, which sets
    // off the logging and the copy. write then changes the same record so that its file is written
    // anew.
    struct Case {
        const char* what;
        std::string_view file;
        std::string content;
        std::function<bool()> readsDefault;
        std::function<void()> write;
    };
    const std::vector<Case> cases = {
        {"daily task of the wrong type", SaveMgr::DailyTaskFile, R"({"SubTasks":{},"Portrait":4})",
         [] { return !PlayerDataMgr::GetDailyTask().SubTasks && PlayerDataMgr::GetDailyTask().Portrait == 0; },
         [] { PlayerDataMgr::SaveDailyTask(); }},
        {"daily task nested too deep", SaveMgr::DailyTaskFile, R"({"SubTasks":)" + deep + "}",
         [] { return !PlayerDataMgr::GetDailyTask().SubTasks; }, [] { PlayerDataMgr::SaveDailyTask(); }},
        {"order records of the wrong type", SaveMgr::DynamicOrderRecordsFile, R"({"Records":[{"OrderId":"7"}]})",
         [] { return !PlayerDataMgr::FindDynamicOrderRecord(7); },
         [] { PlayerDataMgr::AddDynamicOrderRecord(8, 1, 1, 1, "", "", 0, ""); }},
        {"spawn records of the wrong type", SaveMgr::MaterialSpawnRecordsFile,
         R"({"List":[{"UUID":"u","SpawnRecord":"1001-1"}]})",
         [] { return !PlayerDataMgr::FindMaterialSpawnRecord("u"); },
         [] { PlayerDataMgr::AddMaterialSpawnRecord("v", 1, "Merge"); }},
        {"parameters with a field the record does not have", SaveMgr::OnlineParamTestFile,
         std::string("\x0a\x01k\x18\x05", 5), [] { return PlayerDataMgr::GetParamOverride("k").empty(); },
         [] { PlayerDataMgr::SetParamOverride("a", "1"); }},
        {"knowledge of random bytes", SaveMgr::KnowEntityFile, std::string(randomBytes.begin(), randomBytes.end()),
         [] { return PlayerDataMgr::GetKnowState(0x1f2e3d4c, 0x5b6a7988) == KnowState::NotKnown; },
         [] { PlayerDataMgr::SetKnowState(5, 0, KnowState::Known); }},
    };
    const std::string folder = SaveMgr::SaveFolder() + "/";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Several cases share a record, so what the last case left in the cache must go or the
        // planted file would not be read.
        Reload();
        PutRaw(c.file, c.content);
        // Cleared just before the read, so an error found afterwards can only come from this case.
        Logs().Clear();
        EXPECT_TRUE(c.readsDefault());
        EXPECT_TRUE(Logs().Contains(std::string(c.file), Engine::LogLevel::Error)) << Logs().Dump();
        const std::string bad = folder + std::string(c.file) + ".bad";
        // The whole content is compared, so a cut or rewritten copy fails. No content here is
        // empty, so a missing copy, read as "", fails as well.
        EXPECT_EQ(Engine::Files::ReadText(bad).value_or(""), c.content);
        c.write();
        // Commits the write so that the checks on the folder see its outcome.
        ASSERT_TRUE(SaveMgr::Flush());
        EXPECT_TRUE(Engine::Files::Exists(folder + std::string(c.file)));
        EXPECT_EQ(Engine::Files::ReadText(bad).value_or(""), c.content);
        // Both daily task cases look for the same ".bad" name, so the first copy must be gone
        // before the second case runs.
        ASSERT_TRUE(Engine::Files::DeleteFile(bad));
    }
}

// The same for the records held in the preferences: the text is kept under its side key.
TEST_F(PlayerRecordsTest, DamagedRecordTextsAreKeptUnderTheirSideKeys) {
    struct Case {
        Key key;
        std::string text;
        std::function<bool()> readsDefault;
    };
    // All of these are well-formed JSON with a value of the wrong type or too much nesting. One
    // wrong field is enough to lose the whole list: Money given as the text "5" is not converted,
    // and the order holding it is not kept in part.
    const Case cases[] = {
        {Key::CurOrderMain, R"({"Orders":{"ID":1}})", [] { return PlayerDataMgr::GetOrders("main").empty(); }},
        {Key::CurOrderMain, R"({"Orders":[{"ID":1,"Money":"5"}]})",
         [] { return PlayerDataMgr::GetOrders("main").empty(); }},
        {Key::DynamicOrderMain, R"({"Orders":[{"ID":910001,"Demands":[{"ID":"1001"}]}]})",
         [] { return PlayerDataMgr::GetDynamicOrders("main").empty(); }},
        {Key::DynamicOrderMassion, R"({"Orders":[{"Award":)" + std::string(200, '[') + std::string(200, ']') + "}]}",
         [] { return PlayerDataMgr::GetDynamicOrders("massion").empty(); }},
        {Key::LastCompleteDynamicOrderRecord, R"({"List":[{"Type":2,"Entities":[{"EntityId":true}]}]})",
         [] { return !PlayerDataMgr::GetLastCompletedDynamicOrder(2); }},
    };
    for (const Case& c : cases) {
        const std::string& name = SaveMgr::KeyName(c.key);
        SCOPED_TRACE(name);
        Reload();
        // Two cases use CurOrderMain. With the first copy still there, the second text would go to
        // ".bad.2" and the check below would read the old one.
        Ctx().prefs->Remove(name + ".bad");
        SaveMgr::SetString(c.key, c.text);
        Logs().Clear();
        EXPECT_TRUE(c.readsDefault());
        EXPECT_EQ(Ctx().prefs->ReadString(name + ".bad"), c.text);
        EXPECT_TRUE(Logs().Contains("unreadable record " + name, Engine::LogLevel::Error)) << Logs().Dump();
    }
}

// One text breaks off midway and the other is not JSON at all. Each lookup reads its own file, so
// both must run before the two copies are looked for.
TEST_F(PlayerRecordsTest, BrokenRecordFilesAreKeptAside) {
    PutRaw(SaveMgr::DynamicOrderRecordsFile, "[1,");
    PutRaw(SaveMgr::MaterialSpawnRecordsFile, "oops");
    EXPECT_FALSE(PlayerDataMgr::FindDynamicOrderRecord(1));
    EXPECT_FALSE(PlayerDataMgr::FindMaterialSpawnRecord("x"));
    const std::string folder = SaveMgr::SaveFolder() + "/";
    EXPECT_TRUE(Engine::Files::Exists(folder + std::string(SaveMgr::DynamicOrderRecordsFile) + ".bad"));
    EXPECT_TRUE(Engine::Files::Exists(folder + std::string(SaveMgr::MaterialSpawnRecordsFile) + ".bad"));
}

} // namespace
} // namespace Game

namespace Game {
namespace {

// Hooks are static as well, and one of them captures a local of its test by reference. They are
// cleared after each test, or a later one could call into a variable that no longer exists.
class PlayerServicesTest : public PlayerDataTestBase {
protected:
    void TearDown() override {
        PlayerDataMgr::SetHooks({});
        PlayerDataTestBase::TearDown();
    }
};

TEST_F(PlayerServicesTest, ParamOverridesRoundTripAndABrokenFileStartsEmpty) {
    EXPECT_EQ(PlayerDataMgr::GetParamOverride("a"), "");
    PlayerDataMgr::SetParamOverride("a", "1");
    PlayerDataMgr::SetParamOverride("b", "2");
    // Setting a name again replaces its value, so "a" reads as 3 after the reload while "b" is
    // untouched.
    PlayerDataMgr::SetParamOverride("a", "3");
    PlayerDataMgr::ResetCaches();
    EXPECT_EQ(PlayerDataMgr::GetParamOverride("a"), "3");
    EXPECT_EQ(PlayerDataMgr::GetParamOverride("b"), "2");

    // Committed, then damaged on the device.
    ASSERT_TRUE(SaveMgr::Flush());
    // Planted after the flush so that no pending write can land on top of it, and before the reset
    // so that the next read takes it from the file.
    PutRaw(SaveMgr::OnlineParamTestFile, "\xff\xff\xff");
    PlayerDataMgr::ResetCaches();
    EXPECT_EQ(PlayerDataMgr::GetParamOverride("a"), "");
    EXPECT_TRUE(Engine::Files::Exists(SaveMgr::SaveFolder() + "/online_param_test.save.bad"));
}

TEST_F(PlayerServicesTest, VideoAppearCountsOnlyWhenAnAdvertMayBeOffered) {
    PlayerDataMgr::AddVideoAppear(4); // no advert service: nothing counted
    EXPECT_EQ(PlayerDataMgr::GetVideoAppearCount(4), 0);
    // The hook is asked about each placement and turns down 5 alone. Placement 4 reaches 2, stored
    // as the pair "4,2", and 5 leaves no pair behind, not even one with a zero.
    PlayerDataMgr::SetHooks({.mayOfferVideo = [](int placement) { return placement != 5; }});
    PlayerDataMgr::AddVideoAppear(4);
    PlayerDataMgr::AddVideoAppear(4);
    PlayerDataMgr::AddVideoAppear(5);
    EXPECT_EQ(PlayerDataMgr::GetVideoAppearCount(4), 2);
    EXPECT_EQ(SaveMgr::GetString(PlayerDataKey::VideoAppearRecord), "4,2");
}

TEST_F(PlayerServicesTest, AttributionValuesStoreAndReport) {
    std::vector<std::string> sent;
    PlayerDataMgr::SetHooks({.userPropertyOnce = [&](std::string_view n, std::string_view v) {
        sent.push_back(fmt::format("{0}={1}", n, v));
    }});
    // Starts with a value to show that a failed lookup empties the output and does not leave the
    // old text in it.
    std::string out = "x";
    EXPECT_FALSE(PlayerDataMgr::TryGetCampaign(out));
    EXPECT_EQ(out, "");
    PlayerDataMgr::SetCampaign("spring");
    PlayerDataMgr::SetNetwork("web");
    // An empty value is still reported, as "attribution_id=", and the reports arrive in the order
    // of the calls.
    PlayerDataMgr::SetAttributionId("");
    EXPECT_TRUE(PlayerDataMgr::TryGetCampaign(out));
    EXPECT_EQ(out, "spring");
    EXPECT_TRUE(PlayerDataMgr::TryGetNetwork(out));
    EXPECT_EQ(out, "web");
    EXPECT_EQ(sent, (std::vector<std::string>{"campaign=spring", "network=web", "attribution_id="}));
    // The campaign was weighed for the player layer: no paying sign in it, so the layer stays free.
    EXPECT_TRUE(Logs().Contains("广告归因信息:spring"));
    EXPECT_EQ(OnlineParamMgr::GetPlayerLayer(), PlayerLayer::free);
}

// Two days are taken as 48 hours since the first opening: 47 hours ago is inside, 49 is outside.
// The hour of margin on either side keeps the time the test itself takes from mattering.
TEST_F(PlayerServicesTest, WithinDaysOfFirstOpen) {
    const DateTime now = GameClock::Now();
    SaveMgr::SetDateTime(PlayerDataKey::FirstOpenTime, now.AddTicks(-47 * DateTime::TicksPerHour));
    EXPECT_TRUE(PlayerDataMgr::WithinDaysOfFirstOpen(2));
    SaveMgr::SetDateTime(PlayerDataKey::FirstOpenTime, now.AddTicks(-49 * DateTime::TicksPerHour));
    EXPECT_FALSE(PlayerDataMgr::WithinDaysOfFirstOpen(2));
}

} // namespace
} // namespace Game

namespace Game {
namespace {

TEST_F(PlayerServicesTest, BookRewardIsTakeableWhileAnItemIsOwnedButNotAwarded) {
    ConfigMgr::Options options;
    options.configFolder = "/nonexistent-config-folder"; // only the compiled tables
    options.mobile = false;
    options.desktopOrEditor = true;
    // Not used by name again, but it has to live to the end of the test, because everything below
    // reaches the tables through ConfigMgr::Instance().
    auto config = std::make_unique<ConfigMgr>(options);
    int groupId = 0;
    // Picks the first id that has an item group whose category is among the listed ones, so the
    // test depends on no fixed id. 0 means nothing found yet, and the check on it makes the first
    // match stay.
    for (const auto& category : ConfigMgr::Instance().GetCategories()) {
        ConfigMgr::Instance().ForEachItemConfig([&](int id, int, const MergeProto::MergeEntityConfig&) {
            const auto* group = ConfigMgr::Instance().GetItemGroup(id);
            if (groupId == 0 && group && group->category() == category.key()) groupId = id;
        });
    }
    // Stops here if no id was found, since the states below would then be set for an item the book
    // does not have.
    ASSERT_NE(groupId, 0);
    EXPECT_FALSE(PlayerDataMgr::HasTakeableBookReward());
    // The states are set in rising order because a lower one would be ignored. Only the middle
    // one, Known, offers a reward: OrderKnown comes too early for it, and Award means it has been
    // taken.
    PlayerDataMgr::SetKnowState(groupId, 0, KnowState::OrderKnown);
    EXPECT_FALSE(PlayerDataMgr::HasTakeableBookReward());
    PlayerDataMgr::SetKnowState(groupId, 0, KnowState::Known);
    EXPECT_TRUE(PlayerDataMgr::HasTakeableBookReward());
    PlayerDataMgr::SetKnowState(groupId, 0, KnowState::Award);
    EXPECT_FALSE(PlayerDataMgr::HasTakeableBookReward());
}

} // namespace
} // namespace Game
