#pragma once
#include "app/PlayScript.h"
#include "engine/app/AppConfig.h"
#include "engine/app/Backend.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
struct Context;
}

namespace Game {

// The version name of this build. Saves of versions before "2.00.000" are offered to be cleared at start-up.
inline constexpr std::string_view GameVersion = "2.00.000";

// The game's own command-line options, taken out before the engine's are parsed.
struct GameOptions {
    std::string playScript; // --play FILE: a scripted series of taps and drags (app/PlayScript.h)
    bool showBoard = false; // --board NAME: the board on its own (app/BoardMode.h)
    std::string board;
    std::optional<ClockStart> clock; // --clock TIME: a scripted wall clock starting there (app/PlayScript.h)
    std::optional<bool> storeAnswer; // --store-answer yes|no: the sandbox store answers at once
    bool adsFail = false;            // --ads-fail: the sandbox adverts fail every load
    bool quitAfterStart = false;     // --quit-after-start: quit in the first frame of the "Game" scene
    bool artLabels = false;          // --art-labels: names on pictures (AppConfig::artLabels)
    bool vsync = true;               // the engine's --no-vsync, kept when the board scene sets vertical sync
    bool guide = true;               // --no-guide: the guide does not start (scripted play of the boards)
};
inline constexpr const char* GameUsage =
    "  --board NAME        show the board NAME (main, massion) first\n"
    "  --play FILE         play a script of taps and drags (see app/PlayScript.h)\n"
    "  --clock TIME        start the calendar time at TIME (2027-01-05T23:58[:SS][Z|+HH:MM]) and move it\n"
    "                      on with the game time; without it the device clock is used\n"
    "  --store-answer yes|no  the sandbox store buys (yes) or cancels (no) without asking\n"
    "  --ads-fail          every sandbox advert load fails\n"
    "  --quit-after-start  quit in the first frame of the Game scene (start-up benchmark)\n"
    "  --art-labels        development: write sprite names on pictures and placeholders\n"
    "  --no-guide          the guide (the tutorial) does not start\n";
bool ParseGameArgs(std::vector<std::string>& args, GameOptions& options, std::string& error);
// Starts the script of that file on a kept node; false (logged) when it cannot be read.
bool StartPlayScript(Engine::Context& ctx, const std::string& path);

// Parses the command line, picks the backend, builds the app and runs it. Returns the exit code.
int Launch(const std::vector<std::string>& args);

// The backend for a configuration: the SDL window; headless with a screenshot, the software renderer;
// plain headless, the recording renderer.
std::unique_ptr<Engine::IBackend> MakeBackend(const Engine::AppConfig& cfg);
// Installs the game's and the platform's services and the scene switcher's hooks, and loads the splash scene
// (the first of the build list): the start-up runs from there to the "Game" scene, where the board
// (options.board) is laid out and the play script (options.playScript) starts. Components must be registered first.
bool StartGame(Engine::Context& ctx, const GameOptions& options = {});
// The scene switcher's hooks of the app: the first board laid out in the "Game" scene's enter, and the play
// script and --quit-after-start once that scene is shown.
void InstallSceneHooks(const GameOptions& options);
// The demo scene alone ("Demo", without the start-up), with the game's services installed (tests).
bool StartDemo(Engine::Context& ctx);
// What must end while the engine is still up (the board's scene objects); the context must be installed.
void StopGame();

} // namespace Game
