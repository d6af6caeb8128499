// The attribution events: the token table read from the settings file, the once-per-install and once-per-day
// rules, the order, level, payment and play-time milestones, and the send hook.
#include "systems/services/AttributionLogger.h"
#include "systems/services/AttributionTable.h"

#include "core/GameClock.h"
#include "core/PlayerDataKey.h"
#include "core/PlayerDataMgr.h"
#include "core/SaveMgr.h"
#include "engine/base/Log.h"
#include "engine/io/Assets.h"
#include "engine/platform/Clock.h"
#include "testkit/EngineFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace Game {
namespace {

using Key = PlayerDataKey;

// The event names the attribution service knows, in the table's order.
std::vector<std::string> KnownNames() {
    // The list is built here without asking the table, so a name the settings lack, or one they
    // have in excess, shows up as a difference. It comes to 1 + 30 + 15 + 2 + 6 + 5 + 6 + 4 + 6 +
    // 6 + 17 + 15 = 113 names, the number the first test expects.
    std::vector<std::string> names{"1_star_game_act"};
    for (int id = 100001; id <= 100030; ++id)
        names.push_back(fmt::format("1_complete_guide{0}_act", id));
    for (int n = 1; n <= 15; ++n)
        names.push_back(fmt::format("1_complete_mergeorder{0}_act", n));
    names.insert(names.end(), {"1_24h_free_energy_0_act", "2_24h_diamond_buy_energy_act"});
    for (int m : {10, 20, 30, 40, 50, 60})
        names.push_back(fmt::format("1_24h_reach{0}min_act", m));
    // These first-day order counts run from 15 to 35, while the family below runs from 5 to 30. A
    // count of 35 therefore has a name here and none there.
    for (int n : {15, 20, 25, 30, 35})
        names.push_back(fmt::format("1_24h_reach_{0}order_act", n));
    for (int n : {5, 10, 15, 20, 25, 30})
        names.push_back(fmt::format("1_reach_order{0}_act", n));
    names.insert(names.end(), {"2_diamond_buy_energy_act", "2_diamond_buy_bubble_act", "2_diamond_bug_CD_act",
                               "2_diamond_buy_item_act"});
    // The minutes are the same as in the 1_24h_reach names above, but these follow the play time
    // of the day and those the total play time.
    for (int m : {10, 20, 30, 40, 50, 60})
        names.push_back(fmt::format("1_gaming_reach{0}min_act", m));
    for (const char* p : {"1.99", "7.99", "14.99", "29.99", "54.99", "99.99"})
        names.push_back(fmt::format("2_diamond_iap_pay_{0}", p));
    names.insert(names.end(),
                 {"2_beginner_iap_page_imp", "2_beginner_iap_pay_1.99", "2_gem_iap_page_imp", "2_gem_iap_pay_4.99",
                  "2_booster_normal_iap_page_imp", "2_booster_normal_iap_pay_17.99", "2_booster_iap_page_imp",
                  "2_booster_iap_pay_9.99", "2_open_shop_page_act", "2_complete_merge_act", "2_complete_building_act",
                  "2_add_energy_video_button_imp", "2_add_energy_video_button_click", "2_add_energy_video_imp",
                  "2_blast_bubble_video_button_imp", "2_blast_bubble_video_button_click", "2_blast_bubble_video_imp"});
    for (int n = 1; n <= 15; ++n)
        names.push_back(fmt::format("1_reach_level{0}_act", n));
    return names;
}

// A headless app with the shipped settings, a fake device clock, a fresh save and a logger whose tokens are
// recorded and whose play times are set by the test.
class AttributionTest : public Engine::Testing::EngineFixture {
protected:
    // The fake clock goes in first, because FirstOpenTime is stamped from GameClock::Now(). With
    // both at the same moment, each test starts inside the first day after the install, until
    // AfterFirstDay() ends it.
    void SetUp() override {
        EngineFixture::SetUp();
        auto fake = std::make_unique<Engine::FakeWallClock>();
        fake->Set(1'700'000'000'000);
        Ctx().wallClock = std::move(fake);
        GameClock::ResetAnchor();
        SaveMgr::Init();
        PlayerDataMgr::ResetCaches();
        SaveMgr::SetDateTime(Key::FirstOpenTime, GameClock::Now());
        // After this reset the settings are read again at the first token lookup, so most tests
        // can log events without calling Load() themselves.
        AttributionTable::Reset();
        Logger().SetSendHook([this](const std::string& token) { tokens.push_back(token); });
        // The hooks read the two fields through this at each call, so a test changes the play
        // time, in seconds, by assigning to total or daily.
        Logger().SetPlayTimeHooks([this] { return total; }, [this] { return daily; });
    }
    // The logger is a single instance that outlives the fixture, and its hooks hold a pointer to
    // the fixture. They have to be emptied here, or a later event would write into a destroyed
    // object.
    void TearDown() override {
        Logger().Stop();
        Logger().SetSendHook({});
        Logger().SetPlayTimeHooks({}, {});
        AttributionTable::Reset();
        PlayerDataMgr::ResetCaches();
        GameClock::ResetAnchor();
        EngineFixture::TearDown();
    }

    static AttributionLogger& Logger() { return AttributionLogger::Instance(); }

    // The names of the tokens sent since the last call.
    std::vector<std::string> Sent() {
        // Tokens are turned back into names by asking the table for the token of each known name.
        // One that matches none is kept as "?" plus the token, so a wrong token shows in the
        // failure text instead of vanishing.
        std::vector<std::string> names;
        for (const std::string& token : tokens) {
            std::string found = "?" + token;
            for (const std::string& name : KnownNames())
                if (AttributionTable::GetToken(name) == token) found = name;
            names.push_back(found);
        }
        // Emptying the record makes each expectation cover just the events since the previous one.
        tokens.clear();
        return names;
    }

    // The counters must be written before the call, since OnOrderCompleted() takes no numbers and
    // finds them in the save. Nothing is added up here, so a test may jump from 1 order to 20.
    void FinishOrder(int total, int today) {
        SaveMgr::SetInt(Key::CompleteOrderCount, total);
        SaveMgr::SetInt(Key::CompleteOrderCountDaily, today);
        Logger().OnOrderCompleted();
    }
    // One check interval of engine time, in frames shorter than the clock's longest step.
    void Second() { Step(0.25, 4); }
    // Moving the first opening two days back ends the first day without touching the clock, so the
    // date of today, and with it the daily list, stays as it was.
    void AfterFirstDay() { SaveMgr::SetDateTime(Key::FirstOpenTime, GameClock::Now().AddDays(-2)); }

    std::vector<std::string> tokens;
    float total = 0;
    float daily = 0;
};

using Names = std::vector<std::string>;

TEST_F(AttributionTest, TheShippedSettingsGiveEveryKnownNameItsOwnToken) {
    ASSERT_TRUE(AttributionTable::Load());
    std::set<std::string> distinct;
    for (const std::string& name : KnownNames()) {
        const std::string token = AttributionTable::GetToken(name);
        EXPECT_TRUE(AttributionTable::IsValidToken(token)) << name << " -> \"" << token << "\"";
        EXPECT_EQ(AttributionTable::GetName(token), name);
        distinct.insert(token);
    }
    // 113 distinct tokens mean that no two names share one. The table size of 113 means that the
    // settings hold no entry beyond KnownNames().
    EXPECT_EQ(distinct.size(), 113u);
    EXPECT_EQ(AttributionTable::Size(), 113u);
    // A name without an entry gives an empty string, and so does a token without a name. Neither
    // lookup throws.
    EXPECT_EQ(AttributionTable::GetToken("1_24h_video_accelerate_builder_cd_act"), "");
    EXPECT_EQ(AttributionTable::GetToken("1_reach_order35_act"), "");
    EXPECT_EQ(AttributionTable::GetName("zzzzzz"), "");
}

// One settings text with its outcome. size is the number of entries that survive, and it also
// gives the expected return value: loading succeeds when at least one entry is left.
struct SettingsCase {
    const char* name;
    const char* text;
    std::size_t size;
    const char* logged;
};

TEST_F(AttributionTest, BadSettingsAreLoggedAndLeaveTheTableEmptyOrWithoutTheBadEntry) {
    // In the last case "a" alone has six characters, all lower-case letters or digits. "b" has
    // capitals, "c" has five characters, "d" is a number and not a string, and "e" has a dash. One
    // bad entry costs just itself, so the size is 1.
    const SettingsCase cases[] = {
        {"not json", "{\"tokens\": ", 0, "are not a JSON object"},
        {"an array", "[1, 2]", 0, "are not a JSON object"},
        {"no tokens", "{\"other\": {}}", 0, "have no \"tokens\" object"},
        {"tokens not an object", "{\"tokens\": [\"abc123\"]}", 0, "have no \"tokens\" object"},
        {"bad entries skipped",
         "{\"tokens\": {\"a\": \"abc123\", \"b\": \"ABC123\", \"c\": \"abc12\", \"d\": 123456, \"e\": \"abc-12\"}}", 1,
         "the token of \"b\""},
    };
    for (const SettingsCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The first two cases expect the same message, so the log is emptied each time. Otherwise
        // the second could pass on the line of the first.
        Logs().Clear();
        EXPECT_EQ(AttributionTable::LoadFromText(c.text, "test"), c.size > 0);
        EXPECT_EQ(AttributionTable::Size(), c.size);
        EXPECT_TRUE(Logs().Contains(c.logged));
        // Read once: the file is not read again over the loaded table.
        EXPECT_EQ(AttributionTable::Load(), c.size > 0);
        EXPECT_EQ(AttributionTable::Size(), c.size);
    }
    // These lookups see the table left by the last case, so the case with the good entry "a" has
    // to stay at the end of the list.
    EXPECT_EQ(AttributionTable::GetToken("a"), "abc123");
    EXPECT_EQ(AttributionTable::GetToken("b"), "");
}

TEST_F(AttributionTest, AMissingOrUnreadableSettingsFileIsLoggedAndNothingIsSent) {
    struct Case {
        const char* name;
        const char* file; // the manifest entry's file; null: no entry
        const char* logged;
    };
    const Case cases[] = {
        {"no manifest entry", nullptr, "are not in the manifest"},
        {"file missing", "/nonexistent/attribution.json", "cannot be read"},
    };
    // The shipped asset lists are set aside and put back at the end of the test. The checks in
    // between are EXPECTs, which do not leave the function, so the last line is reached even after
    // a failed one.
    auto shipped = std::move(Ctx().assets);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ctx().assets = std::make_unique<Engine::AssetLists>();
        if (c.file) Ctx().assets->AddText({"attribution", c.file});
        // Without the reset the second case would keep the outcome of the first, because the
        // settings are read once.
        AttributionTable::Reset();
        Logs().Clear();
        EXPECT_FALSE(AttributionTable::Load());
        EXPECT_TRUE(Logs().Contains(c.logged, Engine::LogLevel::Error));
        Logger().LogRepeat("2_complete_merge_act");
        Logger().LogSingle("1_star_game_act");
        EXPECT_TRUE(tokens.empty());
        // An event dropped for want of a token must not use up its one chance per install, so it
        // is not on the list of sent events.
        EXPECT_FALSE(PlayerDataMgr::HasSentEventOnce("1_star_game_act"));
    }
    Ctx().assets = std::move(shipped);
}

TEST_F(AttributionTest, SingleAndDailyRulesAndNamesWithoutToken) {
    Logger().LogSingle("1_star_game_act");
    Logger().LogSingle("1_star_game_act");
    Logger().LogDaily("2_diamond_bug_CD_act");
    Logger().LogDaily("2_diamond_bug_CD_act");
    Logger().LogRepeat("2_blast_bubble_video_button_imp");
    Logger().LogRepeat("2_blast_bubble_video_button_imp");
    EXPECT_EQ(Sent(), (Names{"1_star_game_act", "2_diamond_bug_CD_act", "2_blast_bubble_video_button_imp",
                             "2_blast_bubble_video_button_imp"}));
    // A name without a token is dropped and not remembered as sent.
    Logger().LogSingle("1_24h_video_accelerate_builder_cd_act");
    EXPECT_TRUE(Sent().empty());
    EXPECT_FALSE(PlayerDataMgr::HasSentEventOnce("1_24h_video_accelerate_builder_cd_act"));
    // The lists are saved: a restart keeps them; the daily reset empties only the daily one.
    PlayerDataMgr::ResetCaches();
    // With the daily list emptied and the install list read back from the save, the two calls
    // below give one event: the daily one passes again and the single one is still held back.
    PlayerDataMgr::ClearEventsToday();
    Logger().LogSingle("1_star_game_act");
    Logger().LogDaily("2_diamond_bug_CD_act");
    EXPECT_EQ(Sent(), (Names{"2_diamond_bug_CD_act"}));
}

TEST_F(AttributionTest, WithoutASendHookTheEventOnlyReachesTheDebugLog) {
    // The event is written at debug level, so the level has to be lowered before the log can show
    // it.
    Engine::Log::SetLevel(Engine::LogLevel::Debug);
    Logger().SetSendHook({});
    Logger().LogSingle("1_reach_level3_act");
    EXPECT_TRUE(Logs().Contains("1_reach_level3_act"));
    EXPECT_TRUE(Logs().Contains(AttributionTable::GetToken("1_reach_level3_act")));
    // A hook that throws is contained; the event still counts as sent.
    Logger().SetSendHook([](const std::string&) { throw std::runtime_error("bridge down"); });
    Logger().LogSingle("1_reach_level4_act");
    // The name is remembered although the hook threw, so a failing bridge does not lead to the
    // event being tried again.
    EXPECT_TRUE(PlayerDataMgr::HasSentEventOnce("1_reach_level4_act"));
}

TEST_F(AttributionTest, OrdersSendTheirMilestones) {
    // The first order of the install sends the event that comes with every order, then the
    // milestone for a total of 1. The order of the names is checked too.
    FinishOrder(1, 1);
    EXPECT_EQ(Sent(), (Names{"2_complete_merge_act", "1_complete_mergeorder1_act"}));
    // A total of 20 is past the last total milestone, 15, but 20 is a first-day milestone. The
    // same numbers again add nothing, as that milestone goes out once.
    FinishOrder(20, 20);
    EXPECT_EQ(Sent(), (Names{"2_complete_merge_act", "1_24h_reach_20order_act"}));
    FinishOrder(20, 20);
    EXPECT_EQ(Sent(), (Names{"2_complete_merge_act"}));
    // Ten orders today is a milestone of the 1_reach_order family, but that family is silent
    // during the first day. The total of 16 is just past the last total milestone.
    FinishOrder(16, 10);
    EXPECT_EQ(Sent(), (Names{"2_complete_merge_act"}));

    AfterFirstDay();
    FinishOrder(40, 10);
    EXPECT_EQ(Sent(), (Names{"2_complete_merge_act", "1_reach_order10_act"}));
    // Still 10 orders today: the milestone has gone out on this day and is held back until
    // ClearEventsToday() below.
    FinishOrder(41, 10);
    EXPECT_EQ(Sent(), (Names{"2_complete_merge_act"}));
    // 35 orders of a day: no token.
    FinishOrder(70, 35);
    EXPECT_EQ(Sent(), (Names{"2_complete_merge_act"}));
    PlayerDataMgr::ClearEventsToday();
    FinishOrder(80, 10);
    EXPECT_EQ(Sent(), (Names{"2_complete_merge_act", "1_reach_order10_act"}));
}

TEST_F(AttributionTest, LevelsAndPayments) {
    // Levels 16 and 0 lie just outside the range 1 to 15 that has names, and send nothing. Level 3
    // is reported twice and sent once.
    Logger().OnLevelReached(16);
    Logger().OnLevelReached(0);
    Logger().OnLevelReached(3);
    Logger().OnLevelReached(3);
    EXPECT_EQ(Sent(), (Names{"1_reach_level3_act"}));

    // Id 1 stands at both ends of the list. Both payments are expected to be sent, since a
    // purchase is an event that repeats.
    const std::pair<int, const char*> payments[] = {
        {1, "2_diamond_iap_pay_1.99"},          {2, "2_diamond_iap_pay_7.99"},  {3, "2_diamond_iap_pay_14.99"},
        {4, "2_diamond_iap_pay_29.99"},         {5, "2_diamond_iap_pay_54.99"}, {6, "2_diamond_iap_pay_99.99"},
        {7, "2_beginner_iap_pay_1.99"},         {22, "2_gem_iap_pay_4.99"},     {24, "2_booster_iap_pay_9.99"},
        {23, "2_booster_normal_iap_pay_17.99"}, {1, "2_diamond_iap_pay_1.99"},
    };
    Names expected;
    for (const auto& [id, name] : payments) {
        Logger().LogPayment(id);
        expected.push_back(name);
    }
    // RemoveAds, a weekday gift, none and an unknown id send nothing.
    for (int id : {15, 8, 0, 99})
        Logger().LogPayment(id);
    EXPECT_EQ(Sent(), expected);
}

TEST_F(AttributionTest, PlayTimeThresholdsAreCheckedOnceASecond) {
    total = 9 * 60;
    daily = 5 * 60;
    Logger().Start();
    // Start() takes the current play time as the last one seen, so the 9 minutes already played
    // are the base for the first comparison.
    EXPECT_FLOAT_EQ(Logger().LastTotalPlayTime(), 9 * 60);
    Step(0.25); // the first frame checks at once
    EXPECT_TRUE(Sent().empty());

    // 9 to 21 minutes between two checks: both the 10- and the 20-minute events.
    total = 21 * 60;
    daily = 11 * 60;
    // Two frames of 0.25 make half a second, too short for a check. The next two complete the
    // second, and the new times are noticed then.
    Step(0.25, 2);
    EXPECT_TRUE(Sent().empty()) << "checked again before a second passed";
    Step(0.25, 2);
    EXPECT_EQ(Sent(), (Names{"1_24h_reach10min_act", "1_24h_reach20min_act", "1_gaming_reach10min_act"}));

    // The daily reset: today's counter starts again and its milestones come again the next day.
    PlayerDataMgr::ClearEventsToday();
    Logger().ResetDailyCounter();
    EXPECT_FLOAT_EQ(Logger().LastDailyPlayTime(), 0);
    // The day's time is now 10 minutes, less than the 11 seen before the reset. It counts as
    // passing 10 because the last value was set to 0, and reaching a threshold exactly is enough.
    daily = 10 * 60;
    Second();
    EXPECT_EQ(Sent(), (Names{"1_gaming_reach10min_act"}));
    // From 21 to 60 minutes the thresholds 30, 40, 50 and 60 are passed in one check, and all four
    // are sent in rising order.
    total = 60 * 60;
    Second();
    EXPECT_EQ(Sent(),
              (Names{"1_24h_reach30min_act", "1_24h_reach40min_act", "1_24h_reach50min_act", "1_24h_reach60min_act"}));
    // Beyond 60 minutes there is no further threshold, so even a large jump sends nothing.
    total = 200 * 60;
    Second();
    EXPECT_TRUE(Sent().empty());
}

TEST_F(AttributionTest, ThresholdsPassedBeforeTheStartAreNotSentAgain) {
    // Without hooks the saved counters are read.
    SaveMgr::SetFloat(Key::GameTime, 25 * 60);
    // Both counters stand at 25 minutes when Init() runs. The thresholds at 10 and 20 lie below
    // that base, so the checks that follow send nothing.
    SaveMgr::SetFloat(Key::DailyGameTime, 25 * 60);
    Logger().SetPlayTimeHooks({}, {});
    Logger().Init();
    Step(0.25);
    Second();
    EXPECT_TRUE(Sent().empty());
    // Only the total moves, from 25 to 30 minutes. The daily counter stays at 25, so no 1_gaming
    // event comes with it.
    SaveMgr::SetFloat(Key::GameTime, 30 * 60);
    Second();
    EXPECT_EQ(Sent(), (Names{"1_24h_reach30min_act"}));
}

} // namespace
} // namespace Game
