// The scene switcher between the shipped scenes: one switch at a time, a scene not in this build refused before
// anything is left, the board saved before the editor's scene loads, and the development switches that keep the
// guide and the idle prompts off.
#include "board/SceneSwitcher.h"
#include "board/BoardSaveData.h"
#include "board/MergeGameMgr.h"
#include "board/MergeGrid.h"
#include "core/ResMgr.h"
#include "core/RoutineTask.h"
#include "core/SaveMgr.h"
#include "core/ZEventSystem.h"
#include "core/config/ConfigMgr.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "testkit/EngineFixture.h"
#include "ui/UIController.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Game::Testing {
namespace {

// Drives the real switcher over the shipped scenes and replaces what surrounds it with hooks that
// count their calls. The switcher's state and hooks are static, so they are reset before and after
// each test.
class SceneSwitcherTest : public Engine::Testing::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        previousFolder = std::filesystem::current_path();
        // The working folder belongs to the whole process, which is why the previous one is kept
        // and restored in TearDown.
        std::filesystem::current_path(DataDir());
        SceneSwitcher::Reset();
        Ctx().scenes->Persistent()->CreateNode("res_mgr")->Add<ResMgr>();
        ConfigMgr::Instance().Reload();
        SaveMgr::Init();
        SceneSwitcher::Hooks hooks;
        hooks.showFirstBoard = [this] {
            ++boards;
            MergeGameMgr::Instance().SwitchBoard("");
        };
        hooks.startGuide = [this] { ++guides; };
        hooks.startIdlePrompts = [this] { ++prompts; };
        // The list is searched on each call, so a test can change switchesOn later without
        // installing the hooks again.
        hooks.globalSwitch = [this](std::string_view name) {
            for (const std::string& on : switchesOn)
                if (on == name) return true;
            return false;
        };
        hooks.switched = [this](SceneId scene) { switched.push_back(scene); };
        SceneSwitcher::SetHooks(std::move(hooks));
    }
    void TearDown() override {
        // HasInstance is asked first so that tearing down a test that never reached the board does
        // not create a manager just to leave it.
        if (MergeGameMgr::HasInstance()) MergeGameMgr::Instance().LeaveBoardScene();
        // The hooks capture this fixture; left in place, they would point to a destroyed object in
        // the next test.
        SceneSwitcher::SetHooks({});
        SceneSwitcher::Reset();
        ZEventSystem::Reset();
        std::filesystem::current_path(previousFolder);
        EngineFixture::TearDown();
    }
    // Runs frames until the switch has ended (at most maxFrames).
    void Finish(int maxFrames = 60) {
        // The limit makes a switch that never ends fail the check below instead of hanging the
        // run.
        for (int i = 0; i < maxFrames && SceneSwitcher::IsSwitching(); ++i)
            StepFrames(1);
        EXPECT_FALSE(SceneSwitcher::IsSwitching());
    }

    std::filesystem::path previousFolder;
    std::vector<std::string> switchesOn;
    std::vector<SceneId> switched;
    int boards = 0, guides = 0, prompts = 0;
};

// The shipped assets with a stand-in for the editor's screen, so that the editor's scene can be entered.
class SceneSwitcherEditorTest : public SceneSwitcherTest {
protected:
    // GoogleTest runs the constructor before SetUp, so the assets folder is already set when the
    // engine fixture is set up.
    SceneSwitcherEditorTest() {
        assets = Engine::Testing::MakeLinkedAssets("merge-switcher-assets");
        Engine::Testing::OwnFile(assets / "templates" / "UI_EDITOR.json")
            << R"({"name": "UI_EDITOR", "components": [{"type": "Canvas"}]})";
        config.assetsDir = assets.string();
        UIControllers::Register<UIController<UIViewBase>>(UIId::Editor);
    }
    ~SceneSwitcherEditorTest() override {
        // The registration is static and would otherwise make the editor's screen available to
        // later tests that expect it to be refused.
        UIControllers::Register(UIId::Editor, nullptr);
        std::error_code ec;
        // With the error code passed in, a failed removal does not throw out of the destructor.
        std::filesystem::remove_all(assets, ec);
    }
    std::filesystem::path assets;
};

TEST_F(SceneSwitcherTest, ASceneNotInThisBuildIsRefusedBeforeAnythingIsLeft) {
    SceneSwitcher::SwitchTo(SceneId::Game);
    Finish();
    ASSERT_NE(MergeGameMgr::Instance().Grid(), nullptr);
    // A routine of the game's routine host: a switch that went ahead would stop it.
    auto ticks = std::make_shared<int>(0);
    // The counter is a parameter and not a capture: the lambda is a temporary that is gone after
    // this statement, while parameters are copied into the coroutine's own frame and live as long
    // as it runs.
    RoutineTask::Get()->Run([](std::shared_ptr<int> count) -> Engine::Routine {
        for (;;) {
            ++*count;
            co_await Engine::WaitFrame();
        }
    }(ticks));
    // The editor's screen is not built, and "Init" is no scene of the build list.
    for (SceneId target : {SceneId::Editor, SceneId::Init}) {
        SCOPED_TRACE(SceneName(target));
        Logs().Clear();
        EXPECT_FALSE(SceneSwitcher::CanEnter(target));
        const int before = *ticks;
        SceneSwitcher::SwitchTo(target);
        // A refusal is decided within the call, so no switch may be running even before the next
        // frame.
        EXPECT_FALSE(SceneSwitcher::IsSwitching());
        StepFrames(5);
        // The counter still rising after five frames shows that the game's routines were not
        // stopped on the way to the refusal.
        EXPECT_GT(*ticks, before);
        EXPECT_EQ(SceneSwitcher::GetCurrent(), SceneId::Game);
        EXPECT_EQ(Ctx().scenes->Current()->Name(), "Game");
        EXPECT_NE(MergeGameMgr::Instance().Grid(), nullptr);
        EXPECT_TRUE(Logs().Contains("SceneSwitcher.SwitchTo " + std::string(SceneName(target)) +
                                        " refused, the scene is not in this build yet; staying in Game",
                                    Engine::LogLevel::Warn));
        EXPECT_TRUE(Logs().Contains("notice ComingSoonNotice"));
    }
    EXPECT_TRUE(SceneSwitcher::CanEnter(SceneId::Game));
    EXPECT_TRUE(SceneSwitcher::CanEnter(SceneId::Start));
    // Only the first switch reports itself; the two refused ones must not call the hook.
    EXPECT_EQ(switched, std::vector<SceneId>{SceneId::Game});
}

// The editor can be entered with this fixture, so its switches are turned away only because
// another one is running: once before the first frame and once after it.
TEST_F(SceneSwitcherEditorTest, ASecondSwitchWhileOneRunsIsDropped) {
    SceneSwitcher::SwitchTo(SceneId::Game);
    EXPECT_TRUE(SceneSwitcher::IsSwitching());
    SceneSwitcher::SwitchTo(SceneId::Editor);
    StepFrames(1);
    SceneSwitcher::SwitchTo(SceneId::Editor);
    Finish();

    EXPECT_EQ(SceneSwitcher::GetCurrent(), SceneId::Game);
    EXPECT_EQ(switched, std::vector<SceneId>{SceneId::Game});
    EXPECT_EQ(boards, 1);
    ASSERT_NE(Ctx().scenes->Current(), nullptr);
    EXPECT_EQ(Ctx().scenes->Current()->Name(), "Game");
    ASSERT_NE(MergeGameMgr::Instance().Grid(), nullptr);
    EXPECT_TRUE(Logs().Contains("SceneSwitcher.SwitchTo Editor dropped"));
    // The start of the board scene: the first entry is marked.
    EXPECT_EQ(SaveMgr::GetInt(PlayerDataKey::FirstEnter), 1);
}

TEST_F(SceneSwitcherTest, AStoppedSwitchDoesNotBlockTheNextOne) {
    SceneSwitcher::SwitchTo(SceneId::Game);
    StepFrames(1);
    ASSERT_TRUE(SceneSwitcher::IsSwitching());
    RoutineHost::Instance()->StopAllTasks();
    // Whether a switch is running has to follow the routine itself. A flag cleared only at the end
    // of the routine would stay set here and block each later switch.
    EXPECT_FALSE(SceneSwitcher::IsSwitching());

    SceneSwitcher::SwitchTo(SceneId::Game);
    Finish();
    // One entry, from the second attempt; the stopped one never got as far as reporting itself.
    EXPECT_EQ(switched, std::vector<SceneId>{SceneId::Game});
}

TEST_F(SceneSwitcherEditorTest, TheBoardIsSavedBeforeTheEditorSceneLoads) {
    SceneSwitcher::SwitchTo(SceneId::Game);
    Finish();
    ASSERT_NE(MergeGameMgr::Instance().Grid(), nullptr);
    // The name is taken while the board is still open, since the hook below looks for the saved
    // data after the grid is gone.
    const std::string board = MergeGameMgr::Instance().BoardName();

    // The starting values are the failing ones, so the test also fails if the hook is never
    // called.
    bool editorLoaded = true, gridGone = false, saved = false;
    // Works on a copy of the present hooks, so that the fixture's own ones stay installed beside
    // the added one.
    SceneSwitcher::Hooks hooks = SceneSwitcher::GetHooks();
    hooks.tearDownMap = [&] {
        editorLoaded = Ctx().scenes->ByName("Editor") != nullptr;
        gridGone = MergeGameMgr::Instance().Grid() == nullptr;
        if (MergeGridData* data = MergeGameMgr::Instance().ReadBoardData(board)) {
            saved = true;
            // The data read back belongs to the caller and has to be released.
            MergeGridData::Release(data);
        }
    };
    SceneSwitcher::SetHooks(std::move(hooks));
    SceneSwitcher::SwitchTo(SceneId::Editor);
    Finish();

    EXPECT_FALSE(editorLoaded);
    EXPECT_TRUE(gridGone);
    EXPECT_TRUE(saved);
    EXPECT_EQ(SceneSwitcher::GetCurrent(), SceneId::Editor);
    EXPECT_EQ(Ctx().scenes->Current()->Name(), "Editor");
    EXPECT_EQ(Ctx().scenes->ByName("Game"), nullptr);
}

TEST_F(SceneSwitcherTest, TheDevelopmentSwitchesKeepTheGuideAndThePromptsOff) {
    struct Case {
        std::vector<std::string> on;
        bool disableGuide;
        int guides, prompts;
    };
    // Either named switch alone stops both the guide and the prompts; with none set, each starts
    // once.
    const Case cases[] = {
        {{}, false, 1, 1},
        {{"跳过引导"}, false, 0, 0},
        {{"运营版本"}, false, 0, 0},
        {{}, true, 0, 1}, // the player's own flag stops the guide only
    };
    for (const Case& c : cases) {
        switchesOn = c.on;
        // The cases share one fixture and each enters the game scene again, so the counts must
        // start from zero.
        guides = prompts = 0;
        SaveMgr::SetBool(PlayerDataKey::DisableGuide, c.disableGuide);
        SceneSwitcher::SwitchTo(SceneId::Game);
        Finish();
        // A few frames beyond the end of the switch, so that a guide or prompt started late is
        // counted as well.
        StepFrames(3);
        EXPECT_EQ(guides, c.guides) << (c.on.empty() ? "-" : c.on[0]) << " " << c.disableGuide;
        EXPECT_EQ(prompts, c.prompts) << (c.on.empty() ? "-" : c.on[0]) << " " << c.disableGuide;
    }
}

} // namespace
} // namespace Game::Testing
