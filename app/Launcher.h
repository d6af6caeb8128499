#pragma once
#include "app/PlayScript.h"
#include "engine/app/AppConfig.h"
#include "engine/app/Backend.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine {
struct Context;
}

namespace Game {

// The game's own command-line options, taken out before the engine's are parsed.
struct GameOptions {
    std::string playScript; // --play FILE: a scripted series of taps and drags (app/PlayScript.h)
    bool showBoard = false; // --board NAME: the board on its own (app/BoardMode.h)
    std::string board;
    std::optional<ClockStart> clock; // --clock TIME: a scripted wall clock starting there (app/PlayScript.h)
};
inline constexpr const char* GameUsage =
    "  --board NAME        show the board NAME (main, massion) on its own\n"
    "  --play FILE         play a script of taps and drags (see app/PlayScript.h)\n"
    "  --clock TIME        start the calendar time at TIME (2027-01-05T23:58[:SS][Z|+HH:MM]) and move it\n"
    "                      on with the game time; without it the device clock is used\n";
bool ParseGameArgs(std::vector<std::string>& args, GameOptions& options, std::string& error);
// Starts the script of that file on a kept node; false (logged) when it cannot be read.
bool StartPlayScript(Engine::Context& ctx, const std::string& path);

// Parses the command line, picks the backend, builds the app and runs it. Returns the exit code.
int Launch(const std::vector<std::string>& args);

// The backend for a configuration: the SDL window; headless with a screenshot, the software renderer;
// plain headless, the recording renderer.
std::unique_ptr<Engine::IBackend> MakeBackend(const Engine::AppConfig& cfg);
// Loads the first scene. Components must be registered first.
bool StartGame(Engine::Context& ctx);
// What must end while the engine is still up (the board's scene objects); the context must be installed.
void StopGame();

} // namespace Game
