#include "app/Launcher.h"

#include "engine/app/App.h"

#include <cstdio>

namespace Game {

int Launch(const std::vector<std::string>& args) {
    Engine::AppConfig cfg;
    std::string error;
    bool help = false;
    if (!Engine::ParseArgs(args, cfg, error, help)) {
        std::fputs(error.c_str(), help ? stdout : stderr);
        if (!help) std::fputs("\n", stderr);
        return help ? 0 : 64;
    }
    Engine::Log::Error("Launch: no backend yet");
    return 1;
}

} // namespace Game
