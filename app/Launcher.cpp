#include "app/Launcher.h"

#include "app/GameServices.h"
#include "app/Registration.h"
#include "core/ParamDocumentStore.h"
#include "engine/app/App.h"
#include "engine/audio/SilentAudio.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/backend/headless/NullPlatform.h"
#include "engine/backend/sdl/SdlHeadlessBackend.h"
#include "engine/backend/sdl/SdlWindowBackend.h"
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

int Launch(const std::vector<std::string>& args) {
    AppConfig cfg;
    std::string error;
    bool help = false;
    if (!ParseArgs(args, cfg, error, help)) {
        std::fputs(error.c_str(), help ? stdout : stderr);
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
        if (!StartGame(app.Ctx())) return 1;
    }
    return app.Run();
}

} // namespace Game
