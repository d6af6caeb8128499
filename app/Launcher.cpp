#include "app/Launcher.h"

#include "app/BoardMode.h"
#include "app/GameServices.h"
#include "app/PlayScript.h"
#include "app/Registration.h"
#include "board/MergeGameMgr.h"
#include "board/MergeGrid.h"
#include "board/SceneSwitcher.h"
#include "core/Log.h"
#include "core/ParamDocumentStore.h"
#include "engine/app/App.h"
#include "engine/audio/SilentAudio.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/backend/headless/NullPlatform.h"
#include "engine/backend/sdl/SdlHeadlessBackend.h"
#include "engine/backend/sdl/SdlWindowBackend.h"
#include "engine/io/Files.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "screens/board/UIGameView.h"
#include "systems/props/PropMgr.h"
#include "ui/UIMgr.h"

#include <cstdio>

namespace Game {

using namespace Engine;

std::unique_ptr<IBackend> MakeBackend(const AppConfig& cfg) {
    if (!cfg.headless) return std::make_unique<SdlWindowBackend>(std::make_unique<SilentAudioDevice>());
    // Headless with a screenshot draws through the software renderer; without one nothing is drawn
    // for real and the recording renderer keeps the draw lists.
    if (!cfg.screenshot.empty()) {
        return std::make_unique<SdlHeadlessBackend>(std::make_unique<NullPlatform>(cfg),
                                                    std::make_unique<SilentAudioDevice>());
    }
    return std::make_unique<HeadlessBackend>();
}

namespace {

// What happens once the "Game" scene has been entered the first time: the play script starts, and a start-up
// benchmark ends.
void OnSwitched(SceneId scene, const GameOptions& options, bool& first) {
    if (scene != SceneId::Game || !first) return;
    first = false;
    Context& ctx = Ctx();
    if (!options.playScript.empty() && !StartPlayScript(ctx, options.playScript)) ctx.platform->RequestQuit();
    if (options.quitAfterStart) {
        Log::Info("start-up done: the Game scene is shown (frame {0})", ctx.clock->Frame());
        ctx.platform->RequestQuit();
    }
}

} // namespace

void InstallSceneHooks(const GameOptions& options) {
    SceneSwitcher::Hooks hooks = SceneSwitcher::GetHooks();
    // The board screen has laid the first board out when it opened; a board named on the command line is
    // shown through it. Without the board screen the board is laid out on its own.
    hooks.showFirstBoard = [board = options.board] {
        UIMgr& ui = UIMgr::Instance();
        UIGameView* view = ui.IsOpen(UIId::Game) ? ui.GetView<UIGameView>(UIId::Game) : nullptr;
        if (!view) {
            if (!LayOutBoard(Ctx(), board)) Log::Error("the first board could not be shown");
            return;
        }
        if (!board.empty() && board != MergeGameMgr::Instance().BoardName()) view->ShowGrid(board);
        InstallCellLocator();
    };
    hooks.vsyncAllowed = options.vsync;
    // Scripted play of the boards runs without the guide, which would hold every item but the ones it points at.
    if (!options.guide) hooks.startGuide = nullptr;
    hooks.switched = [options, first = true](SceneId scene) mutable { OnSwitched(scene, options, first); };
    SceneSwitcher::SetHooks(std::move(hooks));
}

bool StartGame(Context& ctx, const GameOptions& options) {
    // The desktop native layer reports this as the app's version name; it becomes the save's version.
    ctx.platform->SetAppVersion(std::string(GameVersion));
    InstallGameServices();
    InstallPlatformServices(options);
    InstallSceneHooks(options);
    // The splash scene (build index 0) loads the main scene with the entry, which runs the start-up.
    Scene* first = ctx.scenes->Load(0, LoadMode::Replace);
    if (!first) Log::Error("the splash scene could not be loaded");
    return first != nullptr;
}

bool StartDemo(Context& ctx) {
    ParamDocumentStore::Instance().LoadBuiltInDocuments();
    InstallGameServices();
    PropMgr::Instance().Start();
    Scene* demo = ctx.scenes->Load("Demo", LoadMode::Replace);
    return demo != nullptr;
}

bool ParseGameArgs(std::vector<std::string>& args, GameOptions& options, std::string& error) {
    std::vector<std::string> rest;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--board") {
            if (i + 1 >= args.size()) {
                error = "--board needs a board name";
                return false;
            }
            options.board = args[++i];
            options.showBoard = true;
        } else if (a == "--play") {
            if (i + 1 >= args.size()) {
                error = "--play needs a file";
                return false;
            }
            options.playScript = args[++i];
        } else if (a == "--store-answer") {
            const std::string value = i + 1 < args.size() ? args[i + 1] : std::string();
            if (value != "yes" && value != "no") {
                error = "--store-answer needs yes or no";
                return false;
            }
            options.storeAnswer = value == "yes";
            ++i;
        } else if (a == "--ads-fail") {
            options.adsFail = true;
        } else if (a == "--quit-after-start") {
            options.quitAfterStart = true;
        } else if (a == "--no-guide") {
            options.guide = false;
        } else if (a == "--art-labels") {
            options.artLabels = true;
        } else if (a == "--clock") {
            if (i + 1 >= args.size()) {
                error = "--clock needs a time like 2027-01-05T23:58";
                return false;
            }
            options.clock = ParseClockStart(args[++i]);
            if (!options.clock) {
                error = "--clock: cannot read \"" + args[i] + "\" (a time like 2027-01-05T23:58)";
                return false;
            }
        } else {
            rest.push_back(a);
        }
    }
    args = std::move(rest);
    return true;
}

bool StartPlayScript(Context& ctx, const std::string& path) {
    std::optional<std::string> text = Files::ReadText(path);
    if (!text) {
        Log::Error("play script {0} cannot be read", path);
        return false;
    }
    std::string error;
    auto commands = ParsePlayScript(*text, error);
    if (!commands) {
        Log::Error("play script {0}: {1}", path, error);
        return false;
    }
    Node* node = ctx.scenes->Persistent()->CreateNode("PlayScript");
    node->Add<PlayScriptRunner>()->Run(std::move(*commands));
    return true;
}

int Launch(const std::vector<std::string>& argv) {
    AppConfig cfg;
    GameOptions options;
    std::string error;
    bool help = false;
    std::vector<std::string> args = argv;
    if (!ParseGameArgs(args, options, error)) {
        std::fprintf(stderr, "%s\nTry --help.\n", error.c_str());
        return 64;
    }
    if (!ParseArgs(args, cfg, error, help)) {
        std::fputs(error.c_str(), help ? stdout : stderr);
        if (help) std::fputs(GameUsage, stdout);
        if (!help) std::fputs("\nTry --help.\n", stderr);
        return help ? 0 : 64;
    }
    options.vsync = cfg.vsync;
    cfg.artLabels = options.artLabels;
    App app(cfg, MakeBackend(cfg));
    if (!app.Init()) {
        if (!cfg.headless) std::fputs("merge-game: no window could be opened; try --headless\n", stderr);
        return 1;
    }
    {
        ContextScope scope(app.Ctx());
        RegisterComponents(*app.Ctx().components);
        if (options.clock) InstallScriptedClock(app.Ctx(), *options.clock);
        if (!StartGame(app.Ctx(), options)) return 1;
    }
    const int code = app.Run();
    {
        // The board leaves while its scene and the engine still exist: its grid gives its views back to the
        // pools and writes its file, which cannot happen once the process is tearing its statics down.
        ContextScope scope(app.Ctx());
        StopGame();
    }
    return code;
}

void StopGame() {
    if (MergeGameMgr::HasInstance()) MergeGameMgr::Instance().LeaveBoardScene();
}

} // namespace Game
