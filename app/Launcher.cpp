#include "app/Launcher.h"

#include "app/BoardMode.h"
#include "app/GameServices.h"
#include "app/PlayScript.h"
#include "app/Registration.h"
#include "board/MergeGameMgr.h"
#include "board/MergeGrid.h"
#include "core/Log.h"
#include "core/ParamDocumentStore.h"
#include "engine/app/App.h"
#include "engine/audio/SilentAudio.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/backend/headless/NullPlatform.h"
#include "engine/backend/sdl/SdlHeadlessBackend.h"
#include "engine/backend/sdl/SdlWindowBackend.h"
#include "engine/io/Files.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "systems/props/PropMgr.h"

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

bool StartGame(Context& ctx) {
    // The built-in defaults of the parameter documents come first: every service reads its values from them.
    ParamDocumentStore::Instance().LoadBuiltInDocuments();
    InstallGameServices();
    PropMgr::Instance().Start();
    // Until the game's own start-up exists, the first scene of the build list is the demo.
    Scene* first = ctx.scenes->Load(0, LoadMode::Replace);
    return first != nullptr;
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
    App app(cfg, MakeBackend(cfg));
    if (!app.Init()) {
        if (!cfg.headless) std::fputs("merge-game: no window could be opened; try --headless\n", stderr);
        return 1;
    }
    {
        ContextScope scope(app.Ctx());
        RegisterComponents(*app.Ctx().components);
        if (options.clock) InstallScriptedClock(app.Ctx(), *options.clock);
        if (!StartGame(app.Ctx())) return 1;
        if (options.showBoard && !StartBoard(app.Ctx(), options.board)) return 1;
        if (!options.playScript.empty() && !StartPlayScript(app.Ctx(), options.playScript)) return 1;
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
