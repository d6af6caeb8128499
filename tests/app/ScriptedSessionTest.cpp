// Automated sessions: the scripted wall clock, the play script's board and player-value commands, and the
// board mode's once-a-second order refresh.
#include "tests/app/AppFixture.h"

#include "app/BoardMode.h"
#include "app/Launcher.h"
#include "app/PlayScript.h"
#include "board/MergeCell.h"
#include "board/MergeEntity.h"
#include "board/MergeGameMgr.h"
#include "board/MergeGrid.h"
#include "core/GameClock.h"
#include "core/PlayerDataMgr.h"
#include "core/SaveMgr.h"
#include "core/StaticHelpers.h"
#include "engine/platform/Clock.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "systems/props/PropMgr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace Game::Testing {
namespace {

using Key = PlayerDataKey;
using Kind = PlayCommand::Kind;

// Counts captured lines, not occurrences: a line that contains the fragment twice adds one. Lines
// of any log level count, so a caller needs a word that no other message uses, such as "holds" for
// the checks that passed.
int LinesWith(const Engine::LogCapture& logs, std::string_view fragment) {
    return static_cast<int>(std::count_if(logs.Lines().begin(), logs.Lines().end(), [&](const Engine::LogLine& line) {
        return line.text.find(fragment) != std::string::npos;
    }));
}

// Reads the time through GameClock and not from the ScriptedWallClock, so the assertions also show
// that an installed scripted clock reaches the game's own clock.
std::string NowText() {
    return StaticHelpers::FormatDateTime(GameClock::Now());
}

TEST(ScriptedClockParse, ReadsLocalTimesWithAnOptionalZone) {
    struct Case {
        const char* text;
        std::int64_t utcMillis;
        int offset;
    };
    // The text is local time and the offset is in minutes east of UTC, so utcMillis is the local
    // time less the offset. 23:58 at +08:00 is 15:58 UTC, 480 x 60000 = 28800000 ms below the
    // first row; at -05:30 it is 05:28 on the next day, 19800000 ms above it. Without a zone the
    // text counts as UTC.
    const Case good[] = {
        {"2027-01-05T23:58", 1799193480000, 0},         {"2027-01-05T23:58:30Z", 1799193510000, 0},
        {"2027-01-05T23:58+08:00", 1799164680000, 480}, {"2027-01-05T23:58:00-05:30", 1799213280000, -330},
        {"2024-02-29T00:00", 1709164800000, 0},
    };
    for (const Case& c : good) {
        std::optional<ClockStart> start = ParseClockStart(c.text);
        // Fatal, because the lines below dereference the optional.
        ASSERT_TRUE(start) << c.text;
        EXPECT_EQ(start->utcMillis, c.utcMillis) << c.text;
        EXPECT_EQ(start->offsetMinutes, c.offset) << c.text;
    }
    // The refusals cover a missing time, fields without both digits, dates and times outside the
    // calendar, an offset of 15 hours and leftovers at the end, even a single space. 2027-02-29
    // fails where 2024-02-29 passed above, since 2027 is no leap year.
    for (const char* bad :
         {"", "2027-01-05", "2027-01-05 23:58", "2027-1-05T23:58", "2027-02-29T10:00", "2027-13-01T10:00",
          "2027-01-05T24:00", "2027-01-05T23:60", "2027-01-05T23:58:", "2027-01-05T23:58:61", "2027-01-05T23:58+8",
          "2027-01-05T23:58+15:00", "2027-01-05T23:58Zx", "2027-01-05T23:58 "})
        EXPECT_FALSE(ParseClockStart(bad)) << bad;
}

TEST(ScriptedClockArgs, TheClockOptionIsTakenOutOfTheEngineArguments) {
    GameOptions options;
    std::string error;
    std::vector<std::string> args{"--fast", "--clock", "2027-01-05T23:58", "--frames", "3"};
    ASSERT_TRUE(ParseGameArgs(args, options, error)) << error;
    ASSERT_TRUE(options.clock);
    EXPECT_EQ(options.clock->utcMillis, 1799193480000);
    // ParseGameArgs edits the vector in place: the option and its value both go, and the others
    // keep their order.
    EXPECT_EQ(args, (std::vector<std::string>{"--fast", "--frames", "3"}));

    // One call lacks the value, the other has one that is no date. Each vector is a copy that the
    // parser may change.
    for (std::vector<std::string> bad : {std::vector<std::string>{"--clock"}, {"--clock", "tomorrow"}}) {
        GameOptions none;
        error.clear();
        EXPECT_FALSE(ParseGameArgs(bad, none, error));
        EXPECT_NE(error.find("--clock"), std::string::npos) << error;
    }
}

TEST(PlayScriptParse, ReadsTheBoardAndPlayerValueCommands) {
    std::string error;
    auto ok = ParsePlayScript(
        "clock +120\nclaim 90001\nclaim-any\nrefresh-orders\nexpect-orders 3\n"
        "expect-key CompleteOrderCount 2 # two so far\nset-key CurVersion 1.0 beta\nexpect-order 90002\n",
        error);
    ASSERT_TRUE(ok) << error;
    // Must stop the test on a mismatch: the loop indexes kinds, which has eight entries, by the
    // number of parsed commands, and the checks after it read up to index 7.
    ASSERT_EQ(ok->size(), 8u);
    const Kind kinds[] = {Kind::ClockJump,    Kind::Claim,     Kind::ClaimAny, Kind::RefreshOrders,
                          Kind::ExpectOrders, Kind::ExpectKey, Kind::SetKey,   Kind::ExpectOrder};
    for (std::size_t i = 0; i < ok->size(); ++i)
        EXPECT_EQ((*ok)[i].kind, kinds[i]) << i;
    EXPECT_EQ((*ok)[0].number, 120);
    EXPECT_EQ((*ok)[1].number, 90001);
    EXPECT_EQ((*ok)[4].number, 3);
    EXPECT_EQ((*ok)[5].key, Key::CompleteOrderCount);
    // Values stay text after parsing; whether they must be a number is settled against the key's
    // stored type when the script runs.
    EXPECT_EQ((*ok)[5].value, "2");
    EXPECT_EQ((*ok)[6].key, Key::CurVersion);
    EXPECT_EQ((*ok)[6].value, "1.0 beta"); // the rest of the line
    EXPECT_EQ((*ok)[7].number, 90002);

    // A jump needs a plus sign and a whole number of seconds within range, an order id must be
    // above zero, and claim-any and refresh-orders take no argument. Key names are looked up while
    // parsing, so an unknown one fails before any command has run.
    for (const char* bad : {"clock 5", "clock +", "clock +-1", "clock +1.5", "clock +99999999999", "claim", "claim x",
                            "claim 0", "claim 1 2", "expect-order", "claim-any 1", "refresh-orders now",
                            "expect-orders", "expect-orders -1", "expect-key NoSuchKey 1", "expect-key None 0",
                            "expect-key CompleteOrderCount", "set-key AppOpenTimesToday"}) {
        error.clear();
        EXPECT_FALSE(ParsePlayScript(bad, error)) << bad;
        EXPECT_NE(error.find("line 1"), std::string::npos) << bad << ": " << error;
    }
}

// Starts the demo in a folder of its own and drives it frame by frame. Play hands a text to the
// parser, gives the commands to a runner on a new node and steps frames until the runner is done;
// the tests then read the log, the saved values and the order lists. No board is shown until
// StartMainBoard is called. Much of what the scripts touch is static, so TearDown has to undo it
// for the next test.
class ScriptedSessionTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        // The board reads "./Config/" first: each test runs in its own folder.
        previousFolder = std::filesystem::current_path();
        std::filesystem::current_path(DataDir());
        // An anchor is static state of GameClock; one left from before would shift the times this
        // test reads.
        GameClock::ResetAnchor();
        ASSERT_TRUE(StartDemo(Ctx()));
        StepFrames(2);
    }
    // The game stops first, while the managers it uses are still in place; then the static state
    // is reset. The working folder goes back before the base class runs its own TearDown, so the
    // process no longer stands in the test's data folder by then.
    void TearDown() override {
        StopGame();
        PlayScriptRunner::SetCellLocator({});
        PropMgr::Instance().Stop();
        PlayerDataMgr::ResetCaches();
        GameClock::ResetAnchor();
        std::filesystem::current_path(previousFolder);
        AppFixture::TearDown();
    }
    // The parse check is an EXPECT because gtest's ASSERT macros need a function that returns
    // void. After a parse error the runner gets an empty list, so callers still receive a valid
    // pointer and the test is already marked as failed.
    PlayScriptRunner* Start(const std::string& text) {
        std::string error;
        auto commands = ParsePlayScript(text, error);
        EXPECT_TRUE(commands) << error;
        auto* runner = Ctx().scenes->Persistent()->CreateNode("PlayScript")->Add<PlayScriptRunner>();
        runner->Run(commands ? std::move(*commands) : std::vector<PlayCommand>{});
        return runner;
    }
    // Runs a script to its end.
    void Play(const std::string& text, int maxFrames = 2000) {
        PlayScriptRunner* runner = Start(text);
        // The limit turns a script that never ends into a failure below. At 60 frames a second the
        // default of 2000 frames is about 33 seconds of game time.
        for (int i = 0; i < maxFrames && !runner->Finished(); ++i)
            StepFrames(1);
        EXPECT_TRUE(runner->Finished());
        // One more frame lets the game update once after the last command before the test looks at
        // the result.
        StepFrames(1);
    }
    // The board's first order refresh falls within these two frames, so Refreshes() is 1 on
    // return.
    void StartMainBoard() {
        ASSERT_TRUE(StartBoard(Ctx(), "main"));
        StepFrames(2);
    }
    // Null while no node of that name exists, so callers check the result before using it.
    BoardOrderRefresher* Refresher() {
        Engine::Node* node = Ctx().scenes->FindNode("board_orders");
        return node ? node->Get<BoardOrderRefresher>() : nullptr;
    }

    std::filesystem::path previousFolder;
};

TEST_F(ScriptedSessionTest, TheScriptedClockMovesWithTheGameTimeAndItsJumps) {
    ScriptedWallClock& clock = InstallScriptedClock(Ctx(), *ParseClockStart("2027-01-05T23:58"));
    EXPECT_EQ(InstalledScriptedClock(), &clock);
    EXPECT_EQ(NowText(), "2027-01-05 23:58:00");
    StepFrames(60); // the fast clock: exactly one second
    EXPECT_EQ(NowText(), "2027-01-05 23:58:01");

    // The game clock anchored to it follows a scripted jump; a step back is refused.
    GameClock::AnchorClock();
    Play("clock +120\n");
    // Only the part up to the minute is compared, since Play steps some frames of its own.
    // 23:58:01 plus 120 s is 00:00:01 on the next day, so the jump also crosses midnight.
    EXPECT_EQ(NowText().substr(0, 16), "2027-01-06 00:00");
    EXPECT_TRUE(Logs().Contains("clock moved 120 s on, now 2027-01-06 00:00"));
    const std::int64_t before = clock.UtcMillis();
    clock.Jump(-1000);
    EXPECT_EQ(clock.UtcMillis(), before);
    EXPECT_TRUE(Logs().Contains("ScriptedWallClock.Jump refused", Engine::LogLevel::Error));
    Logs().Clear();
}

TEST_F(ScriptedSessionTest, AClockJumpWithoutTheScriptedClockIsAnError) {
    // Makes sure that no clock installed by another test is still there, which would let the jump
    // succeed.
    ASSERT_EQ(InstalledScriptedClock(), nullptr);
    Play("clock +60\n");
    EXPECT_TRUE(Logs().Contains("clock +60 needs a scripted clock (--clock)", Engine::LogLevel::Error));
    Logs().Clear();
}

TEST_F(ScriptedSessionTest, PlayerValuesAreSetAndCheckedInTheirStoredType) {
    // The stored types are set up first: a float and a string. AppOpenTimesToday is left
    // unwritten, so the script's first command creates it.
    SaveMgr::SetFloat(Key::EnterMergeTimePerDay, 12.5f);
    SaveMgr::SetString(Key::CurVersion, "1.2.0");
    Play("set-key AppOpenTimesToday 3\n"        // new: an integer
         "set-key EnterMergeTimePerDay -1\n"    // keeps its float
         "expect-key AppOpenTimesToday 3\n"     // 1: holds
         "expect-key EnterMergeTimePerDay -1\n" // 2: holds
         "expect-key CurVersion 1.2.0\n"        // 3: holds
         "expect-key CompleteOrderCount 0\n"    // 4: never written, reads 0
         "expect-key AppOpenTimesToday 4\n"     // fails
         "expect-key CurVersion 1.2\n"          // fails
         "expect-key EnterMergeTimePerDay x\n"  // fails
         "set-key AppOpenTimesToday many\n");   // refused: an integer value
    EXPECT_EQ(SaveMgr::GetInt(Key::AppOpenTimesToday), 3);
    EXPECT_FLOAT_EQ(SaveMgr::GetFloat(Key::EnterMergeTimePerDay), -1.f);
    EXPECT_EQ(LinesWith(Logs(), "holds"), 4) << Logs().Dump();
    EXPECT_TRUE(Logs().Contains("line 7: expect-key AppOpenTimesToday 4 failed, the value is 3"));
    EXPECT_TRUE(Logs().Contains("line 8: expect-key CurVersion 1.2 failed, the value is \"1.2.0\""));
    EXPECT_TRUE(Logs().Contains("line 9: expect-key EnterMergeTimePerDay x failed, the value is -1"));
    EXPECT_TRUE(Logs().Contains("set-key AppOpenTimesToday: many is no integer"));
    // Three failed checks and one refused set-key make four errors; the refusal also left the
    // value at 3.
    EXPECT_EQ(Logs().Errors(), 4) << Logs().Dump();
    Logs().Clear();
}

TEST_F(ScriptedSessionTest, TheActiveOrderCountIsChecked) {
    // This is the live list, not a copy. With no board shown, no refresher changes it between
    // these lines and the script.
    auto& orders = PlayerDataMgr::GetOrders("main");
    orders.clear();
    for (int id : {90001, 90002}) {
        MergeOrderData order;
        order.ID = id;
        orders.push_back(order);
    }
    Play("expect-orders 2\nexpect-orders 3\nexpect-order 90002\nexpect-order 90003\n");
    EXPECT_TRUE(Logs().Contains("line 1: expect-orders 2 holds [90001 90002]"));
    EXPECT_TRUE(
        Logs().Contains("line 2: expect-orders 3 failed, 2 active order(s) [90001 90002]", Engine::LogLevel::Error));
    Logs().Clear();
}

TEST_F(ScriptedSessionTest, OrdersCannotBeClaimedWithoutABoardOrTheirItems) {
    Play("claim 90001\nclaim-any\nrefresh-orders\n");
    EXPECT_TRUE(Logs().Contains("claim 90001 refused, no board is shown", Engine::LogLevel::Warn));
    EXPECT_TRUE(Logs().Contains("claim-any found no board", Engine::LogLevel::Warn));
    EXPECT_TRUE(Logs().Contains("refresh-orders found no board", Engine::LogLevel::Warn));

    // The fresh main board holds no item of the 3rd bread level yet, nor anything an unknown order wants.
    StartMainBoard();
    Logs().Clear();
    Play("claim 90001\nclaim 12345\n");
    EXPECT_TRUE(Logs().Contains("line 1: claim 90001 refused", Engine::LogLevel::Warn));
    EXPECT_TRUE(Logs().Contains("line 2: claim 12345 refused", Engine::LogLevel::Warn));
    EXPECT_EQ(SaveMgr::GetInt(Key::CompleteOrderCount), 0);
    // A refused claim is a warning, not an error, and leaves the counter of completed orders at 0.
    EXPECT_EQ(Logs().Errors(), 0) << Logs().Dump();
}

TEST_F(ScriptedSessionTest, TheBoardRefreshesItsOrdersOnceASecondOfGameTime) {
    StartMainBoard();
    BoardOrderRefresher* refresher = Refresher();
    ASSERT_NE(refresher, nullptr);
    EXPECT_EQ(refresher->Refreshes(), 1); // at once when the board shows
    // One refresh when the board shows plus three in three seconds make 4; the extra 0.01 s
    // carries the time past the third one.
    RunFor(3.01);
    EXPECT_EQ(refresher->Refreshes(), 4);
    // Stopped game time stops the refreshes.
    Ctx().clock->SetTimeScale(0);
    // 240 frames would be four seconds and four more refreshes if game time were running.
    StepFrames(240);
    EXPECT_EQ(refresher->Refreshes(), 4);
    Ctx().clock->SetTimeScale(1);
    EXPECT_EQ(Logs().Errors(), 0) << Logs().Dump();
}

// Needs the board orders: the first order shows on the fresh main board, two merges make its bread and the
// claim hands it in, after which the orders that follow it show.
TEST_F(ScriptedSessionTest, AMergedOrderIsClaimedAndItsFollowersShow) {
    StartMainBoard();
    ASSERT_TRUE(PlayerDataMgr::FindOrder(90001, "main"));
    // The first drag merges into cell 2 7, and the second takes that result on to 4 7, where the
    // finished bread is then read.
    Play("drag-cell 1 7 2 7\nwait 30\ndrag-cell 2 7 4 7\nwait 30\n");
    MergeEntity* bread = MergeGameMgr::Instance().Grid()->GetCell(4, 7)->GetEntity();
    ASSERT_NE(bread, nullptr);
    EXPECT_EQ(bread->Id(), 1001);
    // Levels count from zero, so 2 is the third bread level.
    EXPECT_EQ(bread->Level(), 2);
    // The explicit refresh brings in the following orders without waiting for the board's next
    // one.
    Play("claim-any\nrefresh-orders\n");
    EXPECT_TRUE(Logs().Contains("claim-any: order 90001, 1 item(s) handed in")) << Logs().Dump();
    EXPECT_EQ(SaveMgr::GetInt(Key::CompleteOrderCount), 1);
    const auto& past = PlayerDataMgr::GetPastOrders("main");
    EXPECT_NE(std::find(past.begin(), past.end(), 90001), past.end());
    // A claimed order leaves the active list for the past orders, and 90002 becomes active in its
    // place.
    EXPECT_FALSE(PlayerDataMgr::FindOrder(90001, "main"));
    EXPECT_TRUE(PlayerDataMgr::FindOrder(90002, "main"));
    EXPECT_EQ(Logs().Errors(), 0) << Logs().Dump();
}

} // namespace
} // namespace Game::Testing
