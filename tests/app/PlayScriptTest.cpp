// Scripted play: the script text is read strictly, and its taps and drags reach the game through the
// platform's input like a player's.
#include "tests/app/AppFixture.h"

#include "app/DemoController.h"
#include "app/Launcher.h"
#include "app/PlayScript.h"
#include "engine/canvas/UiRect.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

namespace Game::Testing {
namespace {

// Only the parser runs here, so no game is started. The first part pins what a valid script
// yields, the second that each malformed line is refused with its line number in the error.
TEST(PlayScriptParse, ReadsEveryCommandAndRejectsBadLines) {
    std::string error;
    auto ok = ParsePlayScript("# warm up\nwait 5\ntap 10 20\n\ndrag 1 2 3 4\ndrag-cell 2 4 3 4 6 # merge\n"
                              "tap-cell 0 1\r\n",
                              error);
    ASSERT_TRUE(ok) << error;
    ASSERT_EQ(ok->size(), 5u);
    EXPECT_EQ((*ok)[0].kind, PlayCommand::Kind::Wait);
    EXPECT_EQ((*ok)[0].frames, 5);
    EXPECT_EQ((*ok)[1].kind, PlayCommand::Kind::Tap);
    EXPECT_EQ((*ok)[1].a.y, 20.f);
    EXPECT_EQ((*ok)[2].frames, 12); // default moves
    EXPECT_EQ((*ok)[3].kind, PlayCommand::Kind::DragCell);
    // The fifth number of a drag is its count of moves, here 6; the four before it are the start
    // and end cells, so b.x is the third number, 3.
    EXPECT_EQ((*ok)[3].frames, 6);
    EXPECT_EQ((*ok)[3].b.x, 3.f);
    EXPECT_EQ((*ok)[4].line, 7);

    struct Case {
        const char* text;
        const char* line;
    };
    // Covers an unknown command, missing, surplus, negative and non-numeric arguments, and a drag
    // of zero moves. The two-line case shows that the reported line is the faulty one, not the
    // first.
    const Case bad[] = {
        {"jump 1 2", "line 1"},   {"tap 1", "line 1"},          {"wait\n", "line 1"},
        {"wait -3", "line 1"},    {"tap 1 nan", "line 1"},      {"wait 1\ntap x 2", "line 2"},
        {"drag 1 2 3", "line 1"}, {"drag 1 2 3 4 0", "line 1"}, {"tap 1 2 3", "line 1"},
    };
    for (const Case& c : bad) {
        // Emptied for each case, or the message left by the previous one could satisfy the search
        // below.
        error.clear();
        EXPECT_FALSE(ParsePlayScript(c.text, error)) << c.text;
        EXPECT_NE(error.find(c.line), std::string::npos) << c.text << ": " << error;
    }
}

// Runs scripts against the started demo, whose controller counts the taps that arrive.
class PlayScriptTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        ASSERT_TRUE(StartDemo(Ctx()));
        StepFrames(3);
    }
    void TearDown() override {
        // The locator is static and would otherwise outlast the test that set it.
        PlayScriptRunner::SetCellLocator({});
        AppFixture::TearDown();
    }
    PlayScriptRunner* Start(const std::string& text) {
        std::string error;
        auto commands = ParsePlayScript(text, error);
        // ASSERT_TRUE needs a void function, so a parse failure is only recorded here and the
        // runner gets an empty list instead of a dereferenced empty result.
        EXPECT_TRUE(commands) << error;
        auto* runner = Ctx().scenes->Persistent()->CreateNode("PlayScript")->Add<PlayScriptRunner>();
        runner->Run(commands ? std::move(*commands) : std::vector<PlayCommand>{});
        return runner;
    }
    Engine::Vec2 ButtonCentre() {
        auto* rect = Ctx().scenes->FindNode("tap_btn")->Get<Engine::UiRect>();
        return rect->LocalToScreen(rect->LocalRect().Center());
    }
    DemoController* Demo() { return Ctx().scenes->FindNode("Demo")->Get<DemoController>(); }
};

TEST_F(PlayScriptTest, TapsWaitsAndCellTapsReachTheGame) {
    const Engine::Vec2 b = ButtonCentre();
    // The button lies in the lower part of the screen; script points count from the top left, as the window's.
    const float fromTop = Ctx().platform->ScreenSize().y - b.y;
    // Keeps the two readings of y more than 200 apart, so a script point taken as counted from the
    // bottom would land well away from the button's centre.
    ASSERT_GT(fromTop, b.y + 200);
    // Cell (1, 2) lies on the button; cell (9, 9) is unknown and is skipped with a warning.
    PlayScriptRunner::SetCellLocator([b](int column, int row) -> std::optional<Engine::Vec2> {
        if (column == 1 && row == 2) return b;
        return std::nullopt;
    });
    // A drag that ends where it started is a tap as well.
    auto* runner = Start(fmt::format("tap {0} {1}\nwait 10\ntap {0} {1}\ntap-cell 1 2\ntap-cell 9 9\n"
                                     "drag {0} {1} {0} {1} 2\n",
                                     b.x, fromTop));
    StepFrames(5);
    EXPECT_EQ(Demo()->Taps(), 1); // the second tap waits for the ten frames
    StepFrames(40);
    EXPECT_TRUE(runner->Finished());
    // Two taps, the tap on cell (1, 2) and the drag in place make four; the unknown cell adds
    // none.
    EXPECT_EQ(Demo()->Taps(), 4);
    EXPECT_TRUE(Logs().Contains("no board cell (9, 9)", Engine::LogLevel::Warn));
    EXPECT_TRUE(Logs().Contains("play script finished"));
}

TEST_F(PlayScriptTest, AScriptFileThatCannotBeReadStopsTheStart) {
    EXPECT_FALSE(StartPlayScript(Ctx(), "/nonexistent/play.txt"));
    EXPECT_TRUE(Logs().Contains("cannot be read", Engine::LogLevel::Error));
    Logs().Clear();
}

TEST(PlayScriptArgs, ThePlayOptionIsTakenOutOfTheEngineArguments) {
    GameOptions options;
    std::string error;
    std::vector<std::string> args{"--headless", "--play", "p.txt", "--frames", "3"};
    // The argument list is edited in place: the option and its value both go, and the rest keep
    // their order for the engine.
    ASSERT_TRUE(ParseGameArgs(args, options, error));
    EXPECT_EQ(options.playScript, "p.txt");
    EXPECT_EQ(args, (std::vector<std::string>{"--headless", "--frames", "3"}));
    // As the last argument the option has no value to take, which fails the parse.
    std::vector<std::string> missing{"--play"};
    EXPECT_FALSE(ParseGameArgs(missing, options, error));
}

} // namespace
} // namespace Game::Testing
