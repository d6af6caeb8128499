#pragma once
#include "engine/app/AppConfig.h"
#include "engine/app/Backend.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {
struct Context;
}

namespace Game {

// Parses the command line, picks the backend, builds the app and runs it. Returns the exit code.
int Launch(const std::vector<std::string>& args);

// The backend for a configuration: the SDL window; headless with a screenshot, the software renderer;
// plain headless, the recording renderer.
std::unique_ptr<Engine::IBackend> MakeBackend(const Engine::AppConfig& cfg);
// Loads the first scene. Components must be registered first.
bool StartGame(Engine::Context& ctx);

} // namespace Game
