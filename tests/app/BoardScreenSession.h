#pragma once
// The whole game in a headless app of its own on a data folder the test chooses, run until the board screen is
// open over a laid-out board. Its end stops the game, writes the preferences and resets the game's process-wide
// state, so a second session on the same folder is a restart of the game. With pictures it draws through the
// software renderer (Shot writes PNG files), else through the recording renderer.
#include "app/Entry.h"
#include "app/Launcher.h"
#include "app/Registration.h"
#include "board/MergeCell.h"
#include "board/MergeGameMgr.h"
#include "board/MergeGrid.h"
#include "board/SceneSwitcher.h"
#include "core/GameClock.h"
#include "core/PlayerDataMgr.h"
#include "core/SaveMgr.h"
#include "core/ZEventSystem.h"
#include "engine/app/App.h"
#include "engine/app/Context.h"
#include "engine/audio/SilentAudio.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/backend/headless/NullPlatform.h"
#include "engine/backend/sdl/SdlHeadlessBackend.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/UiRect.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "screens/board/UIGameView.h"
#include "systems/props/PropMgr.h"
#include "systems/services/NativeBridges.h"
#include "systems/services/desktop/DesktopNative.h"
#include "ui/GameUtil.h"
#include "testkit/EngineFixture.h"
#include "tests/app/AppFixture.h"
#include "ui/UIMgr.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Game::Testing {

class BoardScreenSession {
public:
    struct Options {
        std::filesystem::path data;
        std::string lang = "en";
        bool pictures = false;
        // The screen in pixels.
        int width = 720;
        int height = 1280;
        // The guide starts as for a new player; off, the board is free to play (the sessions that test the board,
        // the map and the screens).
        bool guide = false;
        // Assets in place of the shipped ones, and what the game needs registered before it starts (screens of
        // a test's own).
        std::filesystem::path assets{};
        std::function<void(Engine::Context&)> beforeStart{};
    };

    // whileStarting: called after each frame of the start until the board screen is open (pictures of the
    // loading screen).
    explicit BoardScreenSession(const Options& options,
                                const std::function<void(BoardScreenSession&)>& whileStarting = {})
        : previousFolder(std::filesystem::current_path()) {
        // The board reads "./Config/" first: the game runs in its data folder.
        std::filesystem::create_directories(options.data);
        std::filesystem::current_path(options.data);
        ResetGameBeforeStart();
        Engine::AppConfig cfg = HeadlessGameConfig(options.data, options.lang);
        cfg.windowWidth = options.width;
        cfg.windowHeight = options.height;
        if (!options.assets.empty()) cfg.assetsDir = options.assets.string();
        std::unique_ptr<Engine::IBackend> backend;
        if (options.pictures) {
            cfg.screenshot = (options.data / "unused.png").string();
            backend = std::make_unique<Engine::SdlHeadlessBackend>(std::make_unique<Engine::NullPlatform>(cfg),
                                                                   std::make_unique<Engine::SilentAudioDevice>());
        } else {
            backend = std::make_unique<Engine::HeadlessBackend>();
        }
        app = std::make_unique<Engine::App>(cfg, std::move(backend));
        if (!app->Init()) return;
        scope = std::make_unique<Engine::ContextScope>(app->Ctx());
        RegisterComponents(*app->Ctx().components);
        if (options.beforeStart) options.beforeStart(app->Ctx());
        GameOptions game;
        game.guide = options.guide;
        if (!StartGame(app->Ctx(), game)) return;
        for (int i = 0; i < 900 && !OnBoardScreen(); ++i) {
            app->Step();
            if (whileStarting) whileStarting(*this);
        }
        if (!OnBoardScreen()) return;
        Frames(60);
        ready = true;
    }

    ~BoardScreenSession() {
        if (scope) {
            StopGame();
            SaveMgr::Flush();
            PropMgr::Instance().Stop();
        }
        ResetGameAfterStop();
        scope.reset();
        app.reset();
        std::filesystem::current_path(previousFolder);
    }

    BoardScreenSession(const BoardScreenSession&) = delete;
    BoardScreenSession& operator=(const BoardScreenSession&) = delete;

    // The game reached its board screen.
    bool Ready() const { return ready; }
    Engine::Context& Ctx() { return app->Ctx(); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            app->Step();
    }
    // Runs frames until the condition holds (at most maxFrames); false when it never did.
    bool RunUntil(const std::function<bool()>& condition, int maxFrames = 1200) {
        for (int i = 0; i < maxFrames && !condition(); ++i)
            app->Step();
        return condition();
    }
    void RunFor(double seconds) {
        const double until = Ctx().clock->GameTime() + seconds - 1e-9;
        for (int guard = 0; Ctx().clock->GameTime() < until && guard < 100000; ++guard)
            app->Step();
    }
    // A pointer press and release at a screen point (bottom left, y up), run to the end.
    void Tap(Engine::Vec2 at) {
        Ctx().input->Script().Tap(at);
        RunScript();
    }
    // A tap on the middle of the node's rect; false when it has no rect on screen.
    bool TapNode(Engine::Node* node) {
        Engine::UiRect* rect = node ? node->Get<Engine::UiRect>() : nullptr;
        Engine::Vec2 at;
        if (!rect || !GameUtil::ScreenPointOf(rect, at)) return false;
        Tap(at + (Engine::Vec2{0.5f, 0.5f} - rect->Pivot()) * rect->Size());
        return true;
    }
    void Drag(Engine::Vec2 from, Engine::Vec2 to) {
        Ctx().input->Script().Drag(from, to, 12);
        RunScript();
    }
    // Unlocks the board's map button as the guide does and taps it (the loading curtain then leads to the town
    // map); false when there is no button.
    bool TapMapButton() {
        SaveMgr::SetInt(PlayerDataKey::UnlockDressEntry, 1);
        ZEventSystem::Dispatch(ZEventType::OnExcuteGuideAction, Args(std::string("OpenMap")));
        Engine::Button* button = View() ? View()->MapBtn() : nullptr;
        Engine::Vec2 point;
        if (!button || !GameUtil::ScreenPointOf(button->GetNode()->Get<Engine::UiRect>(), point)) return false;
        Tap(point);
        return true;
    }
    // Opens a screen and runs past its opening; false when it is not open then.
    bool OpenScreen(UIId screen, const EventArgs& args = {}) {
        if (!UIMgr::Instance().Open(screen, args)) return false;
        RunFor(0.8);
        return UIMgr::Instance().IsOpen(screen);
    }
    // Closes a screen and runs past its closing.
    void CloseScreen(UIId screen) {
        UIMgr::Instance().Close(screen);
        RunFor(0.8);
    }
    // The last frame as a PNG file (sessions with pictures only).
    bool Shot(const std::filesystem::path& file) {
        return Ctx().renderer && Ctx().renderer->SaveScreenshot(file.string());
    }

    static UIGameView* View() { return UIMgr::Instance().GetView<UIGameView>(UIId::Game); }
    static MergeGrid* Grid() { return MergeGameMgr::HasInstance() ? MergeGameMgr::Instance().Grid() : nullptr; }
    static Engine::Vec2 CellPoint(const MergeCell* cell) { return MergeGameMgr::Instance().CellToScreen(cell); }

private:
    static bool OnBoardScreen() {
        return SceneSwitcher::GetCurrent() == SceneId::Game && !SceneSwitcher::IsSwitching() &&
               UIMgr::Instance().IsOpen(UIId::Game) && View() != nullptr && Grid() != nullptr;
    }
    void RunScript() {
        for (int i = 0; i < 600 && !Ctx().input->Script().Empty(); ++i)
            app->Step();
    }

    std::filesystem::path previousFolder;
    std::unique_ptr<Engine::App> app;
    std::unique_ptr<Engine::ContextScope> scope;
    bool ready = false;
};

} // namespace Game::Testing
