// Pictures of the board screen in the whole game, drawn by the software renderer at 720 x 1280, to be looked at
// by eye: on a fresh start, after a few merges, with the information panel showing a generator, and while an
// order's rewards fly, in English and in Chinese. They go to $MERGE_UI_SHOT_DIR, else ./ui-shots (under
// build/tests when run by ctest): board-fresh-en.png, board-merged-en.png, board-generator-en.png,
// board-reward-flight-en.png and the same with -zh.
#include "tests/app/AppFixture.h"

#include "app/Entry.h"
#include "app/Launcher.h"
#include "app/Registration.h"
#include "board/MergeCell.h"
#include "board/MergeEntity.h"
#include "board/MergeGameMgr.h"
#include "board/MergeGrid.h"
#include "board/SceneSwitcher.h"
#include "core/GameClock.h"
#include "core/PlayerDataMgr.h"
#include "core/ZEventSystem.h"
#include "engine/app/App.h"
#include "engine/app/Context.h"
#include "engine/audio/SilentAudio.h"
#include "engine/backend/headless/NullPlatform.h"
#include "engine/backend/sdl/SdlHeadlessBackend.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/UiRect.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"
#include "screens/board/UIGameOrderNodeWidget.h"
#include "screens/board/UIGameView.h"
#include "systems/props/PropMgr.h"
#include "systems/services/NativeBridges.h"
#include "testkit/EngineFixture.h"
#include "ui/UIMgr.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Game::Testing {
namespace {

namespace fs = std::filesystem;

// Steps the whole game frame by frame without a window and saves what the renderer drew at four
// points of one play-through. SetUp makes an empty data folder, starts the game in the parameter's
// language and steps until the board can be used. The test body puts items on the grid directly
// but merges, selects and claims through scripted touches, which take effect only as frames are
// stepped. The game's state sits in process-wide singletons and statics, so TearDown has to reset
// them before the app goes.
class BoardScreenShotTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        previousFolder = fs::current_path();
        data = fs::temp_directory_path() / ("merge-board-shots-" + std::string(GetParam()) + "-" +
                                            std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
        // The folder name can repeat between runs, so a save left by an earlier one is deleted
        // first; otherwise the board would not be fresh.
        fs::remove_all(data);
        fs::create_directories(data);
        // Done before the working folder changes, so a relative picture folder is created under
        // the folder the test started in.
        shots = ShotDir();
        fs::create_directories(shots);
        fs::current_path(data);
        // Statics may still hold values from another test in the same process, so they are cleared
        // before the app is built.
        GameClock::ResetAnchor();
        Entry::Reset();
        SceneSwitcher::Reset();
        Engine::AppConfig cfg = HeadlessGameConfig(data, GetParam());
        cfg.screenshot = (data / "unused.png").string();
        app = std::make_unique<Engine::App>(
            cfg, std::make_unique<Engine::SdlHeadlessBackend>(std::make_unique<Engine::NullPlatform>(cfg),
                                                              std::make_unique<Engine::SilentAudioDevice>()));
        ASSERT_TRUE(app->Init());
        scope = std::make_unique<Engine::ContextScope>(app->Ctx());
        RegisterComponents(*app->Ctx().components);
        ASSERT_TRUE(StartGame(app->Ctx()));
        // The frame limit turns a start that never finishes into a failed assertion instead of an
        // endless loop.
        for (int i = 0; i < 900 && !Ready(); ++i)
            app->Step();
        ASSERT_TRUE(Ready());
        Frames(90);
    }
    void TearDown() override {
        // A failed Init leaves scope null, and TearDown still runs after a fatal failure in SetUp;
        // StopGame is then skipped because the game was never started.
        if (scope) StopGame();
        PropMgr::Instance().Stop();
        SceneSwitcher::SetHooks({});
        SceneSwitcher::Reset();
        Entry::Reset();
        NativeLayer::Clear();
        PlayerDataMgr::ResetCaches();
        ZEventSystem::Reset();
        GameClock::ResetAnchor();
        // The scope was made from the app's context, so it is released first, after the resets
        // above.
        scope.reset();
        app.reset();
        // Leave the data folder before deleting it, since some systems refuse to remove the
        // current folder.
        fs::current_path(previousFolder);
        std::error_code ec;
        // With an error code the call does not throw, so a folder that cannot be deleted does not
        // fail the test.
        fs::remove_all(data, ec);
    }

    // The checks short-circuit from left to right: the view is asked for only once its screen is
    // open.
    static bool Ready() {
        return SceneSwitcher::GetCurrent() == SceneId::Game && !SceneSwitcher::IsSwitching() &&
               UIMgr::Instance().IsOpen(UIId::Game) && View() && Grid();
    }
    static UIGameView* View() { return UIMgr::Instance().GetView<UIGameView>(UIId::Game); }
    static MergeGrid* Grid() { return MergeGameMgr::HasInstance() ? MergeGameMgr::Instance().Grid() : nullptr; }

    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            app->Step();
    }
    // Returns when the script is empty or after 600 frames. Animations set off by the touch may
    // still be running, so callers step more frames before they take a picture.
    void RunScript() {
        for (int i = 0; i < 600 && !app->Ctx().input->Script().Empty(); ++i)
            app->Step();
    }
    void Tap(Engine::Vec2 at) {
        app->Ctx().input->Script().Tap(at);
        RunScript();
    }
    void Drag(Engine::Vec2 from, Engine::Vec2 to) {
        app->Ctx().input->Script().Drag(from, to, 12);
        RunScript();
    }
    void Shot(const std::string& name) {
        const fs::path file = shots / (name + "-" + GetParam() + ".png");
        // A failure here returns from Shot only; the test is marked failed but its body carries
        // on.
        ASSERT_TRUE(app->Ctx().renderer->SaveScreenshot(file.string())) << file;
    }

    static Engine::Vec2 CellPoint(const MergeCell* cell) { return MergeGameMgr::Instance().CellToScreen(cell); }
    // Lists free cells from the highest row index down, left to right. The list is a snapshot: it
    // does not change as cells fill.
    static std::vector<MergeCell*> FreeCells() {
        std::vector<MergeCell*> cells;
        for (int y = Grid()->Height() - 1; y >= 0; --y)
            for (int x = 0; x < Grid()->Width(); ++x)
                if (MergeCell* cell = Grid()->GetCell(x, y); cell && cell->IsFree()) cells.push_back(cell);
        return cells;
    }
    static MergeEntity* Place(MergeCell* cell, int id, int level) {
        MergeProto::MergeSpawnInfoConfig info;
        info.set_id(id);
        info.set_lv(level);
        return Grid()->SpawnAt(info, cell->X(), cell->Y(), EntityCreateReason::Debug, 0);
    }

    fs::path previousFolder, data, shots;
    std::unique_ptr<Engine::App> app;
    std::unique_ptr<Engine::ContextScope> scope;
};

TEST_P(BoardScreenShotTest, FreshMergedGeneratorAndRewardFlight) {
    Shot("board-fresh");

    // Three merges: pairs of the first two chains dragged together.
    std::vector<MergeCell*> free = FreeCells();
    ASSERT_GE(free.size(), 6u);
    // Each entry is an id and a level. Pair i takes free[2i] and free[2i + 1], so the last pair,
    // two 1001 items of level 1, lies on free[4] and free[5].
    const int pairs[][2] = {{1001, 0}, {1002, 0}, {1001, 1}};
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(Place(free[2 * i], pairs[i][0], pairs[i][1]), nullptr);
        ASSERT_NE(Place(free[2 * i + 1], pairs[i][0], pairs[i][1]), nullptr);
    }
    Frames(30);
    for (int i = 0; i < 3; ++i) {
        Drag(CellPoint(free[2 * i]), CellPoint(free[2 * i + 1]));
        Frames(20);
    }
    Frames(60);
    Shot("board-merged");

    // The information panel with a generator selected.
    MergeCell* generator = nullptr;
    // The visit is not cut short; the null test keeps the first match.
    Grid()->ForEachCell([&generator](MergeCell* cell) {
        if (!generator && cell->IsOpen() && cell->GetEntity() && cell->GetEntity()->CreatorComp()) generator = cell;
    });
    ASSERT_NE(generator, nullptr);
    Tap(CellPoint(generator));
    Frames(30);
    Shot("board-generator");

    // An order claimed: its items fly into the node, its coin to the counter.
    UIGameOrderNodeWidget* node = nullptr;
    for (UIGameOrderNodeWidget* n : View()->OrderNodes())
        if (!node && n->OrderConfig() && n->State != OrderState::InActive) node = n;
    ASSERT_NE(node, nullptr);
    // The merges changed which cells are occupied, so the list is built again.
    free = FreeCells();
    std::size_t next = 0;
    // A count of 0 still places one item, and a count of 2 fills two cells.
    for (const auto& demand : node->OrderConfig()->demands())
        for (int i = 0; i < std::max(1, demand.count()); ++i)
            ASSERT_NE(Place(free[next++], demand.id(), demand.lv()), nullptr);
    MergeGameMgr::Instance().RequestOrderCheck();
    Frames(40);
    // The claim tap below relies on the order having reached this state.
    ASSERT_EQ(node->State, OrderState::Finish);
    Engine::UiRect* claim = node->ClaimBtn()->GetNode()->GetOrAdd<Engine::UiRect>();
    Tap(claim->LocalToScreen(claim->LocalRect().Center()));
    // Kept to a few frames because the picture must catch the rewards still in flight.
    Frames(12);
    Shot("board-reward-flight");
}

INSTANTIATE_TEST_SUITE_P(Languages, BoardScreenShotTest, ::testing::Values("en", "zh"));

} // namespace
} // namespace Game::Testing
