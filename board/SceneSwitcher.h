#pragma once
// Moves the game between its engine scenes ("Start", "Game", "Editor") and sets up and tears down what each
// needs: the board, the town map, the music, the shop and the guide for "Game", the editor screen for "Editor".
//
//   SceneSwitcher::SwitchTo(SceneId::Game);   // closes the screens, loads "Game", enters it, hides the loading
//
// A switch runs as a routine on the game's routine host over several frames; a second SwitchTo while one runs is
// dropped. A switch to a scene that is not in this build yet (not in the build list, no scene file, or the screen
// its enter opens not built) is refused before anything is closed: it is logged and the player sees the notice
// UIMgr::NotReadyNotice. What lives above the board (the town map, the guide, the idle prompts, the first board's layout until
// the board screen exists) is reached through hooks that app/ installs; an unset hook does nothing.
#include "core/UIId.h"
#include "core/Variant.h"
#include "engine/anim/Routine.h"

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace Game {

// The game's scenes; a member's name is the name of the engine scene loaded for it.
enum class SceneId : std::int32_t {
    Init = -1,
    Start = 0,
    Game = 1,
    Editor = 2,
};

// "Init", "Start", "Game", "Editor"; "" for a value outside the enumeration.
std::string_view SceneName(SceneId id);

class SceneSwitcher {
public:
    struct Hooks {
        // The town map's set-up when the board scene is entered and its tear-down when it is left.
        std::function<void()> setUpMap;
        std::function<void()> tearDownMap;
        // Stands in for the board screen's first job: lays out the first board (called right after the screens
        // "GameBackground" and "Game" are opened).
        std::function<void()> showFirstBoard;
        // The guide's start (the board-start routine) and the idle prompts' start (the board scene's enter).
        std::function<void()> startGuide;
        std::function<void()> startIdlePrompts;
        // A development switch of the global configuration by name; unset: GlobalConfig (always off).
        std::function<bool(std::string_view name)> globalSwitch;
        // The board scene turns vertical sync on exactly on a desktop, unless the command line refused it.
        bool vsyncAllowed = true;
        // Told once a switch has ended (the loading panel hidden), with the scene entered.
        std::function<void(SceneId)> switched;
    };

    // Ignored while a switch runs; refused (see above) for a scene that cannot be entered. Otherwise stops every
    // routine of the game's routine host and starts the switch routine on a routine task.
    static void SwitchTo(SceneId target, EventArgs args = {});
    // The scene is in the build list, its file is among the assets and the screen its enter opens is built.
    static bool CanEnter(SceneId target);
    static SceneId GetCurrent() { return current; }
    static bool IsSwitching() { return switching; }
    static void SetSwitching(bool value) { switching = value; }

    // The screens opened again after every switch.
    static const std::vector<UIId>& KeepScreens();

    static void SetHooks(Hooks value);
    static const Hooks& GetHooks();

    // Back to the state of a new process (tests).
    static void Reset();

private:
    static Engine::Routine Switch(SceneId target, EventArgs args);
    static Engine::Routine BoardStart();
    static void Leave(SceneId scene);
    static void Enter(SceneId scene, SceneId previous, const EventArgs& args);
    static void EnterGame();
    static bool SwitchOn(std::string_view name);

    static inline SceneId current = SceneId::Init;
    static inline bool switching = false;
};

} // namespace Game
